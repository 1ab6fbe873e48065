/*
 * Implements the dialog that keeps each name's bytes. The constructor builds the folder row, the
 * list, the name and filter form and the buttons, connects their signals, and shows the process's
 * working folder; startIn and proposeName then adjust that before exec. showFolder is the only
 * code that fills the list: it normalizes the path, reads the directory, keeps folders and files
 * with a listed suffix, sorts them, and stores each entry's raw name and folder flag in item data.
 * choose is the single way to accept. It fills chosen_ before accept(), and typedPath turns a save
 * name into a path by preferring bytes that are already known over re-encoding the typed text.
 */
#include "taskmanager/app/LocalFileDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "desktop/QtText.h"
#include "taskmanager/app/TaskManagerTexts.h"

namespace quovis {

namespace {

namespace fs = std::filesystem;
namespace texts = taskManagerTexts;

// These roles lie above Qt::UserRole, so they never collide with the display text. Stored as a
// QByteArray, the name keeps bytes that are not UTF-8.
constexpr int kNameRole = Qt::UserRole + 1;    // the entry's name as bytes
constexpr int kFolderRole = Qt::UserRole + 2;  // the entry is a folder

// Folds case byte by byte with std::tolower on unsigned char. For example, "CLIP.AVI" ends with
// ".avi", while "avi" is shorter than ".avi" and fails at the size check.
bool endsWithIgnoringCase(const std::string& name, const std::string& suffix) {
    if (name.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - std::ptrdiff_t(suffix.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

bool isFolderPath(const std::string& path) {
    std::error_code failed;
    // Missing or unreadable paths set the error code and give false instead of throwing.
    return !path.empty() && fs::is_directory(path, failed);
}

std::string joined(const std::string& folder, const std::string& name) {
    // make_preferred gives the platform's native separators, which FileChooser promises to its
    // callers.
    return (fs::path(folder) / name).make_preferred().string();
}

// name holds the directory entry's bytes; shown is their decoded form, used for display and
// sorting.
struct Entry {
    std::string name;
    QString shown;
    bool folder;
};

// Subfolders first, then files; each group by the name as shown, ignoring
// case, and by the bytes where two names show alike.
bool listedBefore(const Entry& a, const Entry& b) {
    // When exactly one of the two is a folder, that one comes first.
    if (a.folder != b.folder) return a.folder;
    const int order = QString::compare(a.shown, b.shown, Qt::CaseInsensitive);
    // The byte tie-break gives names that decode to the same text a fixed order, so std::sort gets
    // a strict ordering.
    return order != 0 ? order < 0 : a.name < b.name;
}

}  // namespace

LocalFileDialog::LocalFileDialog(QWidget* parent, Mode mode, const QString& title,
                                 const QString& filterName, std::vector<std::string> suffixes)
    : QDialog(parent), mode_(mode), suffixes_(std::move(suffixes)) {
    setWindowTitle(title);

    folderEdit_ = new QLineEdit;
    folderEdit_->setObjectName(QStringLiteral("folderEdit"));
    upButton_ = new QToolButton;
    upButton_->setObjectName(QStringLiteral("upButton"));
    upButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    upButton_->setToolTip(texts::text(texts::parentFolder));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(texts::text(texts::lookIn)));
    folderRow->addWidget(folderEdit_, 1);
    folderRow->addWidget(upButton_);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("listView"));
    // Only OpenFiles lets the organiser pick several entries.
    list_->setSelectionMode(mode == Mode::OpenFiles ? QAbstractItemView::ExtendedSelection
                                                    : QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);

    // Owned by the dialog even where no row shows it.
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName(QStringLiteral("fileNameEdit"));
    filterBox_ = new QComboBox;
    filterBox_->setObjectName(QStringLiteral("fileTypeCombo"));
    // This box only shows filterName; suffixes_ is what decides which files are listed.
    filterBox_->addItem(filterName);
    auto* form = new QFormLayout;
    // Opening takes what the list selects; only a save needs a typed name.
    if (mode == Mode::Save) {
        form->addRow(texts::text(texts::fileName), nameEdit_);
    } else {
        // The field's parent is the dialog, but it sits in no layout here; without hide() it would
        // show as a stray child of the dialog.
        nameEdit_->hide();
    }
    form->addRow(texts::text(texts::filesOfType), filterBox_);

    buttons_ = new QDialogButtonBox(
        (mode == Mode::Save ? QDialogButtonBox::Save : QDialogButtonBox::Open) |
        QDialogButtonBox::Cancel);
    buttons_->setObjectName(QStringLiteral("buttonBox"));
    // Because the accept button is the default, Return anywhere reaches choose, which ignores
    // Return from the folder field.
    buttons_->button(mode == Mode::Save ? QDialogButtonBox::Save : QDialogButtonBox::Open)
        ->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(list_, 1);
    layout->addLayout(form);
    layout->addWidget(buttons_);
    resize(560, 400);

    connect(upButton_, &QToolButton::clicked, this, &LocalFileDialog::goUp);
    connect(folderEdit_, &QLineEdit::returnPressed, this, &LocalFileDialog::folderTyped);
    // Return reaches the dialog's default button (choose); a double click
    // opens a folder or chooses a file.
    connect(list_, &QListWidget::itemDoubleClicked, this, &LocalFileDialog::entryActivated);
    connect(list_, &QListWidget::itemSelectionChanged, this, &LocalFileDialog::selectionChanged);
    connect(nameEdit_, &QLineEdit::textChanged, this, &LocalFileDialog::updateAcceptButton);
    connect(buttons_, &QDialogButtonBox::accepted, this, &LocalFileDialog::choose);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    std::error_code failed;
    // If current_path fails it gives an empty path: the list stays empty and Up is disabled until
    // startIn supplies a folder.
    showFolder(fs::current_path(failed).string());
    // The keys go where the choice is made: the list, or a save's name.
    if (mode == Mode::Save) {
        nameEdit_->setFocus();
    } else {
        list_->setFocus();
    }
}

void LocalFileDialog::startIn(const std::string& folder) {
    // An empty string or a path that is not a folder leaves the current listing in place.
    if (isFolderPath(folder)) showFolder(folder);
}

void LocalFileDialog::proposeName(const std::string& name) {
    // proposed_ keeps the exact bytes, so typedPath can return them even though the field only
    // shows the decoded form.
    proposed_ = name;
    nameEdit_->setText(pathToQString(name));
}

void LocalFileDialog::showFolder(const std::string& folder) {
    fs::path normal = fs::path(folder).lexically_normal();
    // "/data/videos/" normalizes to a path with an empty filename, and parent_path turns it into
    // "/data/videos". A root such as "/" has no relative path and is kept as it is.
    if (normal.has_relative_path() && !normal.has_filename()) normal = normal.parent_path();
    folder_ = normal.make_preferred().string();
    folderEdit_->setText(pathToQString(folder_));
    // Up is disabled at a root, where there is no relative path left to climb.
    upButton_->setEnabled(normal.has_relative_path());

    std::vector<Entry> entries;
    std::error_code failed;
    // Skipping unreadable entries and using the error-code increment make a failure end the
    // listing with what has been read, rather than throw.
    for (fs::directory_iterator it(folder_, fs::directory_options::skip_permission_denied, failed),
         end;
         !failed && it != end; it.increment(failed)) {
        const std::string name = it->path().filename().string();
        // Hidden entries stay hidden, as in the desktop's own dialogs.
        if (name.empty() || name.front() == '.') continue;
        std::error_code unreadable;
        // A type that cannot be read counts as a file, so such an entry needs a listed suffix to
        // appear.
        const bool folderEntry = it->is_directory(unreadable);
        if (!folderEntry) {
            const bool taken = std::any_of(
                suffixes_.begin(), suffixes_.end(),
                [&name](const std::string& suffix) { return endsWithIgnoringCase(name, suffix); });
            // Folders are always listed so the organiser can move through them; files are listed
            // only with a suffix.
            if (!taken) continue;
        }
        entries.push_back({name, pathToQString(name), folderEntry});
    }
    std::sort(entries.begin(), entries.end(), listedBefore);

    list_->clear();
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const Entry& entry : entries) {
        auto* item = new QListWidgetItem(entry.folder ? folderIcon : fileIcon, entry.shown);
        item->setData(kNameRole, QByteArray::fromStdString(entry.name));
        item->setData(kFolderRole, entry.folder);
        list_->addItem(item);
    }
    // The new list has no selection, so in the open modes the accept button becomes disabled.
    updateAcceptButton();
}

std::string LocalFileDialog::pathOf(const QListWidgetItem* entry) const {
    // The path is built from the stored bytes, never from the shown text.
    return joined(folder_, entry->data(kNameRole).toByteArray().toStdString());
}

bool LocalFileDialog::isFolder(const QListWidgetItem* entry) {
    return entry->data(kFolderRole).toBool();
}

void LocalFileDialog::entryActivated(QListWidgetItem* entry) {
    if (isFolder(entry)) {
        showFolder(pathOf(entry));
        return;
    }
    choose();
}

void LocalFileDialog::selectionChanged() {
    if (mode_ == Mode::Save) {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        // The name field changes only when a single file is selected; selecting a folder or
        // several entries leaves the typed name alone.
        if (selected.size() == 1 && !isFolder(selected.front())) {
            proposed_ = selected.front()->data(kNameRole).toByteArray().toStdString();
            nameEdit_->setText(selected.front()->text());
        }
    }
    updateAcceptButton();
}

void LocalFileDialog::goUp() {
    // For example, "/data/videos" goes to "/data".
    showFolder(fs::path(folder_).parent_path().string());
}

void LocalFileDialog::folderTyped() {
    // The field shows a name that is not UTF-8 in a form that names no
    // folder; left as shown, it still means the folder shown.
    if (folderEdit_->text() == pathToQString(folder_)) return;
    // Text that does not name a folder puts the shown folder back into the field.
    const std::string typed = pathFromQString(folderEdit_->text());
    if (isFolderPath(typed)) {
        showFolder(typed);
    } else {
        folderEdit_->setText(pathToQString(folder_));
    }
}

std::string LocalFileDialog::typedPath() const {
    const QString typed = nameEdit_->text().trimmed();
    if (typed.isEmpty()) return {};
    // A name shown as it was proposed or chosen keeps that file's bytes.
    if (!proposed_.empty() && typed == pathToQString(proposed_)) return joined(folder_, proposed_);
    // Next comes a listed file whose shown text equals the typed name; its stored bytes win over
    // re-encoding the text.
    for (int row = 0; row < list_->count(); ++row) {
        const QListWidgetItem* entry = list_->item(row);
        if (!isFolder(entry) && entry->text() == typed) return pathOf(entry);
    }
    const std::string name = pathFromQString(typed);
    // A relative name goes under the shown folder; an absolute path is kept as typed.
    const std::string path = fs::path(name).is_absolute() ? name : joined(folder_, name);
    // A folder's name is where to go, not a file to make.
    if (defaultSuffix_.empty() || typed.contains(QLatin1Char('.')) || isFolderPath(path))
        return path;
    // With suffix "tsk", "clip" becomes "<folder>/clip.tsk", while "clip.old" stays as typed
    // because it already has a dot.
    return path + "." + defaultSuffix_;
}

void LocalFileDialog::updateAcceptButton() {
    QPushButton* accept =
        buttons_->button(mode_ == Mode::Save ? QDialogButtonBox::Save : QDialogButtonBox::Open);
    // Open accepts any selection, including a folder alone, because choose then opens that folder.
    accept->setEnabled(mode_ == Mode::Save ? !nameEdit_->text().trimmed().isEmpty()
                                           : !list_->selectedItems().isEmpty());
}

void LocalFileDialog::choose() {
    // Return in the folder field went to folderTyped; the default button
    // hears it too.
    if (folderEdit_->hasFocus()) return;
    // A folder alone selected in the list is opened, as a double click
    // opens it (a save's name field keeps its own meaning).
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // In Save, a selected folder is entered only while the list has the focus; when the name field
    // has the focus, the typed name is what counts.
    if (selected.size() == 1 && isFolder(selected.front()) &&
        (mode_ != Mode::Save || list_->hasFocus())) {
        showFolder(pathOf(selected.front()));
        return;
    }
    if (mode_ == Mode::Save) {
        const std::string path = typedPath();
        if (path.empty()) return;
        // A typed name that names a folder moves the listing there and clears the name instead of
        // choosing the folder.
        if (isFolderPath(path)) {
            nameEdit_->clear();
            proposed_.clear();
            showFolder(path);
            return;
        }
        std::error_code failed;
        if (fs::exists(path, failed)) {
            const QMessageBox::StandardButton answer =
                QMessageBox::question(this, windowTitle(),
                                      texts::text(texts::replaceQuestion)
                                          .arg(pathToQString(fs::path(path).filename().string())),
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes) return;
        }
        chosen_ = {path};
        accept();
        return;
    }
    if (selected.isEmpty()) return;
    chosen_.clear();
    // Walking the rows keeps chosen_ in list order, as chosenPaths promises; selected folders are
    // skipped.
    for (int row = 0; row < list_->count(); ++row) {
        const QListWidgetItem* entry = list_->item(row);
        if (entry->isSelected() && !isFolder(entry)) chosen_.push_back(pathOf(entry));
    }
    // A selection of folders only adds no paths and leaves the dialog open.
    if (!chosen_.empty()) accept();
}

}  // namespace quovis
