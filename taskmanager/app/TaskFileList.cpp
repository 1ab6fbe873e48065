/*
 * Shows a task's videos as a single-selection list whose entries carry the task's path and a
 * reference flag in data roles. A delegate paints them, colouring flagged entries and tinting the
 * selected one. rebuild refills the list from a Task and restores the selected row. It and
 * selectRow raise programmaticChanges_ around their changes, so userSelectionChanged reports only
 * clicks and keys. Drags are accepted only while they carry at least one local file, and a drop
 * emits filesDropped with those files' paths in the drop's order.
 */
#include "taskmanager/app/TaskFileList.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QUrl>

#include "common/MethodFacts.h"
#include "common/Task.h"
#include "desktop/QtText.h"
#include "taskmanager/app/TaskManagerObjectNames.h"

namespace quovis {

namespace {

// Whether the entry is drawn as the reference; rebuild sets it, and the delegate and
// drawnAsReference read it.
constexpr int kReferenceRole = Qt::UserRole + 1;
// The path as the task holds it; the entry's text only shows it.
constexpr int kPathRole = Qt::UserRole + 2;

// An entry is its text on the window colour, in the reference colour when it
// is drawn as the reference. The selected entry is filled with a light tint
// of the highlight colour inside a frame of it: a full highlight would hide
// the reference colour, a frame alone is easily missed.
class FileEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem entry = option;
        // Filled in on a copy, so the text, font and state of this index never touch the caller's
        // option.
        initStyleOption(&entry, index);
        painter->save();
        // The colours follow whether the window is active, so an inactive window draws its entries
        // from the inactive palette.
        const QPalette::ColorGroup group =
            entry.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        const QColor base = entry.palette.color(group, QPalette::Base);
        const bool selected = entry.state & QStyle::State_Selected;
        const QColor highlight = entry.palette.color(group, QPalette::Highlight);
        painter->fillRect(entry.rect, selected ? tint(base, highlight) : base);
        const bool reference = index.data(kReferenceRole).toBool();
        painter->setPen(reference ? TaskFileList::referenceColour()
                                  : entry.palette.color(group, QPalette::Text));
        painter->setFont(entry.font);
        // Two pixels on each side keep the text off the selection frame.
        const QRect textRect = entry.rect.adjusted(2, 0, -2, 0);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          entry.text);
        if (selected) {
            painter->setPen(QPen(highlight, 1));
            painter->setBrush(Qt::NoBrush);
            // The rectangle is one pixel smaller on the right and bottom, so the outline of the
            // 1-pixel pen stays inside the entry.
            painter->drawRect(entry.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    // A third of the way from the window colour to the highlight colour.
    static QColor tint(const QColor& base, const QColor& highlight) {
        // Integer division truncates toward zero. A base of 255 and a highlight of 0 give 255 +
        // (-255)/3 = 170; a base of 0 and a highlight of 120 give 40.
        const auto mix = [](int from, int to) { return from + (to - from) / 3; };
        return QColor(mix(base.red(), highlight.red()), mix(base.green(), highlight.green()),
                      mix(base.blue(), highlight.blue()));
    }
};

// Builds the whole path list only to tell whether it is empty; drag enter and drag move call it on
// every event.
bool hasLocalFile(const QMimeData* data) {
    return !localFilesOf(data).empty();
}

}  // namespace

std::vector<std::string> localFilesOf(const QMimeData* data) {
    std::vector<std::string> paths;
    // Null data, or a drag without URLs, gives an empty list, which every caller here takes as a
    // refusal.
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        // localPathOfUrl decides what counts as local: URLs it gives no path for are left out, and
        // the rest keep their order.
        if (std::optional<std::string> path = localPathOfUrl(url)) paths.push_back(*path);
    }
    return paths;
}

TaskFileList::TaskFileList(QWidget* parent) : QListWidget(parent) {
    setObjectName(taskManagerNames::fileList);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setItemDelegate(new FileEntryDelegate(this));
    // The list is only a drop target, so nothing can be dragged out of it or reordered within it.
    setDragEnabled(false);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        // Selection changes made while the counter is above zero come from rebuild or selectRow
        // and are not passed on.
        if (programmaticChanges_ == 0) emit userSelectionChanged();
    });
}

void TaskFileList::rebuild(const Task& task) {
    // Raised before clear(), which, like addItem, can change the selection and emit
    // itemSelectionChanged.
    ++programmaticChanges_;
    // Read before clear() drops the selection.
    const int noted = selectedRow();
    clear();
    // A rating task has none: ACR-HR's hidden references are its own settings.
    const bool referenceShown =
        methodFacts(task.method).coverageOf(task.coverage) == TaskCoverage::ReferenceToAll;
    for (int i = 0; i < task.videoCount(); ++i) {
        // A video without a path becomes an entry with empty text and an empty stored path.
        const std::string path = task.pathAt(i).value_or("");
        auto* item = new QListWidgetItem(pathToQString(path));
        item->setData(kPathRole, QByteArray::fromStdString(path));
        // Under all-pairs coverage no entry is coloured, not even the one the task marks as its
        // reference.
        item->setData(kReferenceRole, referenceShown && task.isReferenceAt(i));
        addItem(item);
    }
    --programmaticChanges_;
    // The counter is back to zero here, but selectRow raises its own. With row 3 selected and only
    // two videos left, row 0 is selected; an empty list makes selectRow clear the selection.
    selectRow(noted < 0 || noted >= count() ? 0 : noted);
}

int TaskFileList::selectedRow() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    // Single selection keeps this to at most one item.
    return selected.isEmpty() ? -1 : row(selected.front());
}

void TaskFileList::selectRow(int row) {
    ++programmaticChanges_;
    if (row >= 0 && row < count()) {
        // ClearAndSelect also moves the current item to the row.
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
    }
    --programmaticChanges_;
}

std::string TaskFileList::pathAt(int row) const {
    const QListWidgetItem* entry = item(row);
    // Kept as bytes, so the path comes back as the task gave it rather than through the display
    // text; a missing row gives an empty string.
    return entry ? entry->data(kPathRole).toByteArray().toStdString() : std::string();
}

bool TaskFileList::drawnAsReference(int row) const {
    const QListWidgetItem* entry = item(row);
    return entry && entry->data(kReferenceRole).toBool();
}

void TaskFileList::dragEnterEvent(QDragEnterEvent* event) {
    if (hasLocalFile(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TaskFileList::dragMoveEvent(QDragMoveEvent* event) {
    // Move repeats the enter check, so the drop stays accepted while the pointer crosses the
    // entries.
    if (hasLocalFile(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TaskFileList::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = localFilesOf(event->mimeData());
    if (paths.empty()) {
        event->ignore();
        return;
    }
    // The window receives filesDropped through a queued connection, so this event finishes before
    // any adding begins.
    event->acceptProposedAction();
    emit filesDropped(paths);
}

}  // namespace quovis
