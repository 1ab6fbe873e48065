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

constexpr int kReferenceRole = Qt::UserRole + 1;
// The path as the task holds it; the entry's text only shows it.
constexpr int kPathRole = Qt::UserRole + 2;

// An entry is its text on the window colour, in the reference colour when it
// is drawn as the reference, with a focus frame when it is selected; the
// selection gets no highlight fill, so the colour stays visible.
class FileEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem entry = option;
        initStyleOption(&entry, index);
        painter->save();
        painter->fillRect(entry.rect, entry.palette.brush(QPalette::Base));
        const bool reference = index.data(kReferenceRole).toBool();
        painter->setPen(reference ? TaskFileList::referenceColour()
                                  : entry.palette.color(QPalette::Text));
        painter->setFont(entry.font);
        const QRect textRect = entry.rect.adjusted(2, 0, -2, 0);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          entry.text);
        // A frame of its own: some styles draw a focus frame only after
        // keyboard navigation, and the selection must always show.
        if (entry.state & QStyle::State_Selected) {
            painter->setPen(QPen(entry.palette.color(QPalette::Highlight), 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(entry.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
};

bool hasLocalFile(const QMimeData* data) {
    return !localFilesOf(data).empty();
}

}  // namespace

std::vector<std::string> localFilesOf(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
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
    setDragEnabled(false);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (programmaticChanges_ == 0) emit userSelectionChanged();
    });
}

void TaskFileList::rebuild(const Task& task) {
    ++programmaticChanges_;
    const int noted = selectedRow();
    clear();
    const bool referenceShown =
        task.coverage == TaskCoverage::ReferenceToAll || methodFacts(task.method).againstReference;
    for (int i = 0; i < task.videoCount(); ++i) {
        const std::string path = task.pathAt(i).value_or("");
        auto* item = new QListWidgetItem(pathToQString(path));
        item->setData(kPathRole, QByteArray::fromStdString(path));
        item->setData(kReferenceRole, referenceShown && task.isReferenceAt(i));
        addItem(item);
    }
    --programmaticChanges_;
    selectRow(noted < 0 || noted >= count() ? 0 : noted);
}

int TaskFileList::selectedRow() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

void TaskFileList::selectRow(int row) {
    ++programmaticChanges_;
    if (row >= 0 && row < count()) {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
    }
    --programmaticChanges_;
}

std::string TaskFileList::pathAt(int row) const {
    const QListWidgetItem* entry = item(row);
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
    event->acceptProposedAction();
    emit filesDropped(paths);
}

}  // namespace quovis
