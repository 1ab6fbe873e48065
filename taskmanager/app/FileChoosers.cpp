#include "taskmanager/app/FileChoosers.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "taskmanager/app/TaskManagerObjectNames.h"
#include "taskmanager/app/TaskManagerTexts.h"

namespace quovis {

namespace {

namespace names = taskManagerNames;
namespace texts = taskManagerTexts;

QStringList nativePaths(const QStringList& paths) {
    QStringList out;
    out.reserve(paths.size());
    for (const QString& path : paths) out << QDir::toNativeSeparators(path);
    return out;
}

// A folder the dialog can start in: one that does not exist (a task name
// standing in for a folder never set, say) leaves the dialog where Qt starts.
void startIn(QFileDialog& dialog, const QString& folder) {
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog.setDirectory(folder);
}

QStringList run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return {};
    return nativePaths(dialog.selectedFiles());
}

void makeTaskDialog(QFileDialog& dialog, const char* title, const QString& startFolder) {
    dialog.setObjectName(names::taskFileDialog);
    dialog.setWindowTitle(texts::text(title));
    dialog.setNameFilter(texts::text(texts::taskDialogFilter));
    dialog.setDefaultSuffix(QStringLiteral("tsk"));
    startIn(dialog, startFolder);
}

}  // namespace

QStringList QtFileChooser::chooseVideos(QWidget* owner, const QString& startFolder) {
    QFileDialog dialog(owner);
    dialog.setObjectName(names::videoFileDialog);
    dialog.setWindowTitle(texts::text(texts::videoDialogTitle));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(texts::text(texts::videoFilter));
    dialog.setDefaultSuffix(QStringLiteral("avi"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    startIn(dialog, startFolder);
    return run(dialog);
}

QString QtFileChooser::chooseTaskToSave(QWidget* owner, const QString& startFolder,
                                        const QString& proposedFile) {
    QFileDialog dialog(owner);
    makeTaskDialog(dialog, texts::saveDialogTitle, startFolder);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A path proposes its own folder too; a bare name goes into the start folder.
    if (!proposedFile.isEmpty()) dialog.selectFile(proposedFile);
    const QStringList chosen = run(dialog);
    return chosen.isEmpty() ? QString() : chosen.front();
}

QString QtFileChooser::chooseTaskToOpen(QWidget* owner, const QString& startFolder) {
    QFileDialog dialog(owner);
    makeTaskDialog(dialog, texts::openDialogTitle, startFolder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList chosen = run(dialog);
    return chosen.isEmpty() ? QString() : chosen.front();
}

}  // namespace quovis
