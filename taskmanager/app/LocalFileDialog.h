#pragma once
// The task manager's file dialog: one folder at a time, its subfolders and
// the files its filter takes, listed from the folder's own directory
// entries. Qt's file dialog lists folders through QDir, which leaves out
// every name that is not valid UTF-8 and answers with decoded names only;
// this one keeps each entry's bytes, shows their decoded form, and answers
// with the bytes, so a file named in an older encoding can be chosen and
// comes back as the file system spells it. Runs on the user-interface
// thread, like every dialog.

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace quovis {

class LocalFileDialog : public QDialog {
    Q_OBJECT

public:
    enum class Mode {
        OpenFiles,  // one or more existing files
        OpenFile,   // one existing file
        Save,       // a name typed or chosen; asks before replacing a file
    };

    // filterName is what the filter box shows; a file is listed when its
    // name ends in one of the suffixes (".avi"), whatever their case.
    LocalFileDialog(QWidget* parent, Mode mode, const QString& title, const QString& filterName,
                    std::vector<std::string> suffixes);

    // The folder shown first; one that is not a folder leaves the working
    // folder shown.
    void startIn(const std::string& folder);
    // Save: the name (without its folder) the file name field starts with,
    // as the file system spells it.
    void proposeName(const std::string& name);
    // Save: added (after a dot) to a typed name that has no dot.
    void setDefaultSuffix(const std::string& suffix) { defaultSuffix_ = suffix; }

    // The folder shown.
    const std::string& folder() const { return folder_; }
    // After the dialog was accepted: the chosen files' full paths, in the
    // list's order.
    const std::vector<std::string>& chosenPaths() const { return chosen_; }

private:
    void showFolder(const std::string& folder);
    void entryActivated(QListWidgetItem* entry);
    void selectionChanged();
    void goUp();
    void folderTyped();
    void choose();
    // Save: the path the name field names, as bytes.
    std::string typedPath() const;
    void updateAcceptButton();
    std::string pathOf(const QListWidgetItem* entry) const;
    static bool isFolder(const QListWidgetItem* entry);

    const Mode mode_;
    const std::vector<std::string> suffixes_;
    std::string folder_;
    std::string proposed_;  // Save: the name proposed or chosen, kept byte for byte
    std::string defaultSuffix_;
    std::vector<std::string> chosen_;

    QLineEdit* folderEdit_ = nullptr;
    QToolButton* upButton_ = nullptr;
    QListWidget* list_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QComboBox* filterBox_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace quovis
