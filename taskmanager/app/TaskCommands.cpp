// The window's commands on the task: the file list (add, remove, reference,
// the selected video's properties) and saving and opening task files.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <limits>

#include "common/MethodFacts.h"
#include "common/TaskFile.h"
#include "desktop/QtText.h"
#include "taskmanager/app/EditorMessages.h"
#include "taskmanager/app/FileChoosers.h"
#include "taskmanager/app/SwapDialogs.h"
#include "taskmanager/app/TaskFileList.h"
#include "taskmanager/app/TaskManagerTexts.h"
#include "taskmanager/app/TaskManagerWindow.h"
#include "taskmanager/editor/EditorRules.h"

namespace quovis {

namespace {

namespace texts = taskManagerTexts;
using texts::text;

}  // namespace

// ---- The file list ----

void TaskManagerWindow::addFiles() {
    // The chooser opens in the remembered video folder for nameForPaths(), and its result goes
    // straight to addChosenFiles.
    addChosenFiles(chooser_->chooseVideos(this, paths_.lastVideoFolder(nameForPaths())));
}

void TaskManagerWindow::addChosenFiles(const std::vector<std::string>& paths) {
    // An empty choice, such as a cancelled chooser, changes nothing, not even the enabled states.
    if (paths.empty()) return;
    // Why a path cannot go into the task, as the message that says so.
    const auto refusal = [](const std::string& path) -> std::optional<QString> {
        if (!isVideoPath(path)) return text(texts::notAvi).arg(pathToQString(path));
        if (const auto problem = videoPathProblem(path))
            return text(texts::unusablePath)
                .arg(pathToQString(path), QString::fromStdString(*problem));
        return std::nullopt;
    };
    // A single path shows a message only when it is refused, and its folder is remembered only
    // once it passes. With several paths, the folder of the first is remembered even if that path
    // is refused, and each refused or duplicate path is reported and skipped.
    if (paths.size() == 1) {
        const std::string& path = paths.front();
        if (const auto message = refusal(path)) {
            showEditorMessage(this, *message);
            return;
        }
        paths_.setLastVideoFolder(folderOf(path));
        markModified();
        // A refused add (a full list, a path already there) says nothing.
        task_.addVideo(path, false);
        refreshFileList();
    } else {
        paths_.setLastVideoFolder(folderOf(paths.front()));
        for (const std::string& path : paths) {
            if (const auto message = refusal(path)) {
                showEditorMessage(this, *message);
                continue;
            }
            if (task_.indexOf(path) >= 0) {
                showEditorMessage(this, text(texts::alreadyInTask).arg(pathToQString(path)));
                continue;
            }
            markModified();
            // Duplicates were already ruled out, so a refused add here is reported as a full list,
            // and the remaining paths are neither added nor reported.
            if (!task_.addVideo(path, false)) {
                showEditorMessage(this, text(texts::tooManyFiles),
                                  text(texts::tooManyFilesCaption));
                break;
            }
            // The list is rebuilt after each added file.
            refreshFileList();
        }
    }
    updateEnabling(task_.videoCount());
}

void TaskManagerWindow::removeSelectedFile() {
    const int row = fileList_->selectedRow();
    if (row < 0) {
        // On an empty list the removal quietly does nothing; the message is shown only when there
        // are files but none is selected.
        if (fileList_->count() > 0) showEditorMessage(this, text(texts::selectFileFirst));
        return;
    }
    task_.removeVideo(fileList_->pathAt(row));
    markModified();
    refreshFileList();
    // The same row stays selected, or the last one if the removed row was last. Example: removing
    // row 2 of 3 leaves 2 files and selects row 1. Removing the only file gives min(0, −1) = −1.
    fileList_->selectRow(std::min(row, fileList_->count() - 1));
    showSelectedProperties();
    updateEnabling(task_.videoCount());
}

void TaskManagerWindow::setSelectedAsReference() {
    const int row = fileList_->selectedRow();
    if (row < 0) {
        showEditorMessage(this, text(texts::selectFileFirst));
        return;
    }
    // The task is asked for the index of the row's path rather than given the row number itself.
    task_.setReference(task_.indexOf(fileList_->pathAt(row)));
    markModified();
    refreshFileList();
}

void TaskManagerWindow::refreshFileList() {
    fileList_->rebuild(task_);
    showSelectedProperties();
}

void TaskManagerWindow::showVideoProperties() {
    // An empty list just clears the figures; the message is shown only when files exist and none
    // is selected.
    if (fileList_->count() > 0 && fileList_->selectedRow() < 0) {
        showEditorMessage(this, text(texts::selectFileFirst));
        return;
    }
    showSelectedProperties();
}

void TaskManagerWindow::showSelectedProperties() {
    // Figures stay only while their video is the selected one: a list the
    // window changed (a removal, an opened task) must not keep showing the
    // video that was selected before.
    QLabel* const values[] = {widthValue_, heightValue_, fpsValue_, fourccValue_, framesValue_};
    const int row = fileList_->selectedRow();
    // Gives −1 when no row is selected or the row's path is not in the task, and both cases clear
    // the figures.
    const int index = row < 0 ? -1 : task_.indexOf(fileList_->pathAt(row));
    if (index < 0) {
        for (QLabel* value : values) value->clear();
        propertiesPath_.clear();
        return;
    }
    const TaskVideo& video = task_.video(index);
    widthValue_->setText(QString::number(video.width));
    heightValue_->setText(QString::number(video.height));
    // Frames per second are shown with three decimals.
    fpsValue_->setText(QString::asprintf("%.3f", video.framesPerSecond()));
    fourccValue_->setText(QString::fromLatin1(video.fourcc));
    framesValue_->setText(QString::number(video.frameCount));
    propertiesPath_.clear();
    // propertiesPath_ is cleared first, and showFrameCount runs only for a video whose properties
    // are known and which has a path.
    if (video.propertiesKnown && video.path) showFrameCount(*video.path);
}

// ---- Saving ----

std::optional<uint64_t> TaskManagerWindow::repetitionsEntered() const {
    const QString entered = repetitionsEdit_->text().trimmed();
    // At most 10 characters and digits only, so signs, inner spaces and decimal points are
    // refused. Ten digits cannot overflow 64 bits, so the conversion below is exact.
    if (entered.isEmpty() || entered.size() > 10) return std::nullopt;
    for (QChar c : entered) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    const uint64_t value = entered.toULongLong();
    // Example: 9999999999 passes the digit check but exceeds 4294967295, so it gives no value.
    if (value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return value;
}

bool TaskManagerWindow::saveTask() {
    // Each check that fails says so and ends the save; what the steps before
    // it put into the task stays there.
    const QString name = nameEdit_->text();
    if (name.isEmpty()) {
        showEditorMessage(this, text(texts::enterName));
        return false;
    }
    if (const auto refused = refusedNameSymbol(name.toStdString())) {
        showEditorMessage(this,
                          text(texts::wrongSymbols).arg(name, QString::fromStdString(*refused)));
        return false;
    }
    task_.setName(name.toStdString());
    if (task_.videoCount() < 2) {
        showEditorMessage(this, text(texts::notEnoughFiles));
        return false;
    }
    // The method is stored first, because the facts that steer the remaining checks depend on it.
    task_.method = selectedMethod();
    const MethodFacts& facts = methodFacts(task_.method);
    if (facts.usesRepetitions) {
        const std::optional<uint64_t> repetitions = repetitionsEntered();
        if (!repetitions) {
            showEditorMessage(this, text(texts::repetitionsRequired));
            return false;
        }
        // Taken as a signed 32-bit number, 2^31 and above is negative.
        if (*repetitions == 0 || *repetitions > uint64_t(std::numeric_limits<int32_t>::max())) {
            showEditorMessage(this, text(texts::repetitionsZero));
            return false;
        }
        task_.repetitions = int32_t(*repetitions);
    }
    // Methods against a reference always use ReferenceToAll. Otherwise, if neither radio button is
    // checked, the task keeps its previous coverage.
    if (facts.againstReference) {
        task_.coverage = TaskCoverage::ReferenceToAll;
    } else {
        if (allPairsButton_->isChecked()) task_.coverage = TaskCoverage::AllPairs;
        if (referenceToAllButton_->isChecked()) task_.coverage = TaskCoverage::ReferenceToAll;
    }
    if (task_.coverage == TaskCoverage::ReferenceToAll && !task_.hasReference()) {
        showEditorMessage(this, text(texts::noReference));
        return false;
    }
    // The test count is the number of videos for methods whose facts say so, otherwise the
    // slider's value.
    task_.setTestCount(facts.testCountIsVideoCount ? task_.videoCount()
                                                   : testCountSlider_->value());
    // Methods against a reference always average the framerate, whatever the check box says.
    task_.averageFramerate = facts.againstReference || averageFramerateBox_->isChecked();
    task_.pauseAllowed = enablePauseBox_->isChecked();
    task_.rewindAllowed = enableRewindBox_->isChecked();
    task_.swapFramesEnabled = facts.usesSwapFrames && swapFramesBox_->isChecked();
    // Both swap figures are reset before the swap-frame step, which runs only for methods that use
    // swap frames. Its false ends the save.
    task_.maxSwaps = 0;
    task_.minSwapDistance = 0;
    if (facts.usesSwapFrames && !runSwapFrameStep(this, task_)) return false;
    // SAMVIQ with more than 9 videos only warns; the save goes on.
    if (task_.method == TaskMethod::Samviq && task_.videoCount() > 9) {
        showEditorMessage(this, text(texts::samviqWarning), text(texts::samviqWarningCaption),
                          QMessageBox::Warning);
    }
    // The chooser proposes the current task file; an empty path means it was cancelled, and the
    // task keeps the values copied into it above.
    const std::string path = chooser_->chooseTaskToSave(this, paths_.lastTaskFolder(nameForPaths()),
                                                        paths_.currentTaskFile(nameForPaths()));
    if (path.empty()) return false;
    const Result<void> written = TaskFile::write(path, task_);
    if (!written) {
        showEditorMessage(this, text(texts::saveFailed) + QLatin1Char('\n') +
                                    QString::fromStdString(written.error()));
        return false;
    }
    // Path and folder are remembered, and the task marked saved, only after a successful write.
    showEditorMessage(this, text(texts::saved));
    paths_.setCurrentTaskFile(path);
    paths_.setLastTaskFolder(folderOf(path));
    markSaved();
    return true;
}

// ---- Opening ----

bool TaskManagerWindow::openTask() {
    // Unsaved changes are settled before anything else; false leaves the current task open.
    if (!settleUnsavedChanges(texts::unsavedBeforeOpen)) return false;
    const std::string path =
        chooser_->chooseTaskToOpen(this, paths_.lastTaskFolder(nameForPaths()));
    if (path.empty()) return false;
    return loadTaskFile(path);
}

bool TaskManagerWindow::openTaskFile(const std::string& path) {
    if (!settleUnsavedChanges(texts::unsavedBeforeOpen)) return false;
    return loadTaskFile(path);
}

bool TaskManagerWindow::loadTaskFile(const std::string& path) {
    if (!hasTaskSuffix(path)) {
        showEditorMessage(this, text(texts::notTsk).arg(pathToQString(path)));
        // A file with the wrong suffix still updates the last task folder, so the next chooser
        // opens there.
        paths_.setLastTaskFolder(folderOf(path));
        return false;
    }
    // Read into a record of its own: a failed read leaves the window as it was.
    Task opened(&propertiesReader_);
    if (const Result<void> read = TaskFile::read(path, opened); !read) {
        // The message's own lines, then what the reader found.
        showEditorMessage(this, text(texts::loadFailed) + QLatin1Char('\n') +
                                    QString::fromStdString(read.error()));
        return false;
    }
    // The window's task is replaced only after a successful read.
    task_ = std::move(opened);
    // Each video whose properties could not be read gets its own message, so several such videos
    // give several messages.
    for (int i = 0; i < task_.videoCount(); ++i) {
        if (!task_.video(i).propertiesKnown)
            showEditorMessage(this,
                              text(texts::videoNotOpened).arg(pathToQString(*task_.pathAt(i))));
    }
    paths_.setCurrentTaskFile(path);
    paths_.setLastTaskFolder(folderOf(path));
    showOpenedTask();
    markSaved();
    return true;
}

void TaskManagerWindow::showOpenedTask() {
    // Stays raised while the controls are filled from the task. As a counter, it drops back to its
    // earlier value at the end.
    ++settingControls_;
    refreshFileList();
    updateEnabling(task_.videoCount());
    testCountSlider_->setValue(task_.testCount());
    testCountLabel_->setText(QString::number(task_.testCount()));
    nameEdit_->setText(QString::fromStdString(task_.name()));
    averageFramerateBox_->setChecked(task_.averageFramerate);
    enablePauseBox_->setChecked(task_.pauseAllowed);
    enableRewindBox_->setChecked(task_.rewindAllowed);
    swapFramesBox_->setChecked(task_.swapFramesEnabled);
    selectMethod(task_.method);
    methodChanged();
    const MethodFacts& facts = methodFacts(task_.method);
    if (facts.againstReference) {
        // Done after methodChanged, so these disabled states are the ones that remain.
        coverageGroup_->setEnabled(false);
        allPairsButton_->setEnabled(false);
        referenceToAllButton_->setEnabled(false);
    }
    // The radio buttons follow the task's coverage exactly; with neither value, both end
    // unchecked.
    allPairsButton_->setChecked(task_.coverage == TaskCoverage::AllPairs);
    referenceToAllButton_->setChecked(task_.coverage == TaskCoverage::ReferenceToAll);
    // The repetitions box is emptied for methods that do not use repetitions.
    repetitionsEdit_->setText(facts.usesRepetitions ? QString::number(task_.repetitions)
                                                    : QString());
    --settingControls_;
}

}  // namespace quovis
