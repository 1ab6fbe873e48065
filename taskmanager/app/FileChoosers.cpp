#include "taskmanager/app/FileChoosers.h"

#include "taskmanager/app/LocalFileDialog.h"
#include "taskmanager/app/Preferences.h"
#include "taskmanager/app/TaskManagerObjectNames.h"
#include "taskmanager/app/TaskManagerTexts.h"

namespace quovis {

namespace {

namespace names = taskManagerNames;
namespace texts = taskManagerTexts;

// The dialogs list the folder's entries themselves (see LocalFileDialog):
// Qt's own file dialog cannot show a name that is not UTF-8, nor answer
// with its bytes.
std::vector<std::string> run(LocalFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.chosenPaths();
}

std::string runForOne(LocalFileDialog& dialog) {
    const std::vector<std::string> chosen = run(dialog);
    return chosen.empty() ? std::string() : chosen.front();
}

}  // namespace

std::vector<std::string> QtFileChooser::chooseVideos(QWidget* owner,
                                                     const std::string& startFolder) {
    LocalFileDialog dialog(owner, LocalFileDialog::Mode::OpenFiles,
                           texts::text(texts::videoDialogTitle), texts::text(texts::videoFilter),
                           {".avi", ".avs"});
    dialog.setObjectName(names::videoFileDialog);
    dialog.startIn(startFolder);
    return run(dialog);
}

std::string QtFileChooser::chooseTaskToSave(QWidget* owner, const std::string& startFolder,
                                            const std::string& proposedFile) {
    LocalFileDialog dialog(owner, LocalFileDialog::Mode::Save, texts::text(texts::saveDialogTitle),
                           texts::text(texts::taskDialogFilter), {".tsk"});
    dialog.setObjectName(names::taskFileDialog);
    dialog.setDefaultSuffix("tsk");
    // A path proposes its own folder too; a bare name goes into the start folder.
    const std::string proposedFolder = folderOf(proposedFile);
    dialog.startIn(proposedFolder.empty() ? startFolder : proposedFolder);
    dialog.proposeName(proposedFile.substr(proposedFolder.size()));
    return runForOne(dialog);
}

std::string QtFileChooser::chooseTaskToOpen(QWidget* owner, const std::string& startFolder) {
    LocalFileDialog dialog(owner, LocalFileDialog::Mode::OpenFile,
                           texts::text(texts::openDialogTitle),
                           texts::text(texts::taskDialogFilter), {".tsk"});
    dialog.setObjectName(names::taskFileDialog);
    dialog.startIn(startFolder);
    return runForOne(dialog);
}

}  // namespace quovis
