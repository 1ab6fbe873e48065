// TaskManagerWindow, its commands on the task: the file list (add, remove,
// reference, the selected video's properties) and saving and opening task
// files. The rules are the editor's (taskmanager/editor); what they report
// is said through the window's EditorQuestions.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include "common/MethodFacts.h"
#include "desktop/QtText.h"
#include "taskmanager/app/FileChoosers.h"
#include "taskmanager/app/TaskFileList.h"
#include "taskmanager/app/TaskManagerWindow.h"
#include "taskmanager/editor/EditorRules.h"
#include "taskmanager/editor/SaveOpenRules.h"

namespace quovis {

// ---- The file list ----

void TaskManagerWindow::addFiles() {
    // The chooser starts in the last video folder remembered under nameForPaths(). An empty choice
    // adds nothing.
    addChosenFiles(chooser_->chooseVideos(this, paths_.lastVideoFolder(nameForPaths())));
}

// A single path is refused only for its path, and the add's own result is ignored. Each of several
// paths is also checked for a duplicate. The first add the task refuses is reported as too many
// files and ends the loop, leaving the later paths unadded.
void TaskManagerWindow::addChosenFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    if (paths.size() == 1) {
        const std::string& path = paths.front();
        if (const auto refusal = videoPathRefusal(path)) {
            questions_->tell(*refusal);
            return;
        }
        // The folder is remembered and the task marked modified before the add, so both happen
        // even when addVideo refuses the path.
        paths_.setLastVideoFolder(folderOf(path));
        markModified();
        // A refused add (a full list, a path already there) says nothing.
        task_.addVideo(path, false);
        refreshFileList();
    } else {
        // With several paths only the first path's folder is remembered. It is set before any path
        // is checked, so even a refused first path sets it.
        paths_.setLastVideoFolder(folderOf(paths.front()));
        for (const std::string& path : paths) {
            if (const auto refusal = videoPathRefusal(path)) {
                questions_->tell(*refusal);
                continue;
            }
            // indexOf gives -1 for a path not in the task. Duplicates are skipped before
            // markModified, so a skipped path leaves the task unmarked.
            if (task_.indexOf(path) >= 0) {
                questions_->tell({EditorMessage::AlreadyInTask, {path}});
                continue;
            }
            markModified();
            // After the checks above, a false addVideo is taken as a full list. markModified has
            // already run for this path.
            if (!task_.addVideo(path, false)) {
                questions_->tell({EditorMessage::TooManyFiles, {}});
                break;
            }
            // The list is rebuilt after each add, so the files added before a break are shown.
            refreshFileList();
        }
    }
    // The enabling follows the video count even when every path was refused.
    updateEnabling(task_.videoCount());
}

void TaskManagerWindow::removeSelectedFile() {
    const int row = fileList_->selectedRow();
    if (row < 0) {
        // With an empty list nothing is said; there is nothing to select.
        if (fileList_->count() > 0) questions_->tell({EditorMessage::SelectFileFirst, {}});
        return;
    }
    // The video is removed by the path read from the row, not by the row's number.
    task_.removeVideo(fileList_->pathAt(row));
    markModified();
    refreshFileList();
    // The selection stays on the same row or moves to the new last one. For example, removing row
    // 4 of five rows leaves four, and min(4, 3) selects row 3. The properties are shown again
    // because refreshFileList ran before this selection.
    fileList_->selectRow(std::min(row, fileList_->count() - 1));
    showSelectedProperties();
    updateEnabling(task_.videoCount());
}

void TaskManagerWindow::setSelectedAsReference() {
    // A rating task's list has no reference (its shortcut works all the same).
    if (methodFacts(task_.method).usesRatingScale) return;
    const int row = fileList_->selectedRow();
    if (row < 0) {
        questions_->tell({EditorMessage::SelectFileFirst, {}});
        return;
    }
    // The task's index is found again from the row's path before the reference is set.
    task_.setReference(task_.indexOf(fileList_->pathAt(row)));
    markModified();
    refreshFileList();
}

void TaskManagerWindow::refreshFileList() {
    // Every rebuild is followed by a fresh properties display, so the labels cannot outlive the
    // row they described.
    fileList_->rebuild(task_);
    showSelectedProperties();
}

void TaskManagerWindow::showVideoProperties() {
    // A selection is asked for only when the list has rows. On an empty list the call falls
    // through and the labels are cleared.
    if (fileList_->count() > 0 && fileList_->selectedRow() < 0) {
        questions_->tell({EditorMessage::SelectFileFirst, {}});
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
    // The index is -1 both with no selected row and with a row whose path the task no longer
    // holds. Both cases clear all five labels.
    const int index = row < 0 ? -1 : task_.indexOf(fileList_->pathAt(row));
    if (index < 0) {
        for (QLabel* value : values) value->clear();
        propertiesPath_.clear();
        return;
    }
    const TaskVideo& video = task_.video(index);
    widthValue_->setText(QString::number(video.width));
    heightValue_->setText(QString::number(video.height));
    // The rate is shown with three decimals, for example 25 as "25.000".
    fpsValue_->setText(QString::asprintf("%.3f", video.framesPerSecond()));
    fourccValue_->setText(QString::fromLatin1(video.fourcc));
    framesValue_->setText(QString::number(video.frameCount));
    // propertiesPath_ is cleared for every shown video. showFrameCount runs only when the video's
    // properties are known and it has a path.
    propertiesPath_.clear();
    if (video.propertiesKnown && video.path) showFrameCount(*video.path);
}

// ---- Saving ----

EditorFields TaskManagerWindow::fieldsShown() const {
    EditorFields fields;
    // The controls are read raw; only the repetitions text is trimmed. All checking is left to
    // checkSave.
    fields.name = nameEdit_->text().toStdString();
    fields.method = selectedMethod();
    fields.repetitions = repetitionsEdit_->text().trimmed().toStdString();
    fields.allPairsChecked = allPairsButton_->isChecked();
    fields.referenceToAllChecked = referenceToAllButton_->isChecked();
    fields.testCountPosition = testCountSlider_->value();
    fields.averageFramerateChecked = averageFramerateBox_->isChecked();
    fields.pauseChecked = enablePauseBox_->isChecked();
    fields.rewindChecked = enableRewindBox_->isChecked();
    fields.swapFramesChecked = swapFramesBox_->isChecked();
    return fields;
}

bool TaskManagerWindow::saveTask() {
    // A failed check says so and ends the save; what the steps before it
    // put into the task stays there.
    SaveCheck check = checkSave(fieldsShown(), task_);
    // task_ takes the checked task even when the check fails, so the name and options set before
    // the failing step stay in it.
    task_ = std::move(check.task);
    if (check.problem) {
        questions_->tell(*check.problem);
        return false;
    }
    // A declined swap-frame step ends the save, with the task already changed by the check.
    if (check.swapFrameStep && !questions_->runSwapFrameStep(task_)) return false;
    if (check.samviqWarning) questions_->tell({EditorMessage::SamviqWarning, {}});
    const std::string path = chooser_->chooseTaskToSave(this, paths_.lastTaskFolder(nameForPaths()),
                                                        paths_.currentTaskFile(nameForPaths()));
    // An empty path from the chooser ends the save unwritten, and markSaved is not reached.
    if (path.empty()) return false;
    // writeCheckedTask tells its own failures. The remembered file and folder change only after it
    // succeeds.
    if (!writeCheckedTask(path, task_, *questions_, &session_)) return false;
    paths_.setCurrentTaskFile(path);
    paths_.setLastTaskFolder(folderOf(path));
    markSaved();
    return true;
}

// ---- Opening ----

bool TaskManagerWindow::openTask() {
    // Unsettled changes end the open before any file is chosen.
    if (!settleUnsavedChanges(UnsavedChanges::BeforeOpen)) return false;
    const std::string path =
        chooser_->chooseTaskToOpen(this, paths_.lastTaskFolder(nameForPaths()));
    if (path.empty()) return false;
    return loadTaskFile(path);
}

bool TaskManagerWindow::openTaskFile(const std::string& path) {
    // Same as openTask, for a path given directly instead of chosen.
    if (!settleUnsavedChanges(UnsavedChanges::BeforeOpen)) return false;
    return loadTaskFile(path);
}

bool TaskManagerWindow::loadTaskFile(const std::string& path) {
    const OpenEnd end = openTaskInto(path, task_, &propertiesReader_, *questions_);
    // A path without the task suffix still becomes the last task folder. An unreadable file does
    // not.
    if (end == OpenEnd::NotTaskFile) paths_.setLastTaskFolder(folderOf(path));
    if (end != OpenEnd::Opened) return false;
    paths_.setCurrentTaskFile(path);
    paths_.setLastTaskFolder(folderOf(path));
    // A refused session file is told, but the task stays opened.
    if (const std::optional<EditorNotice> refused = session_.open(path))
        questions_->tell(*refused);
    showOpenedTask();
    // markSaved comes after showOpenedTask, so the control changes made while showing the task
    // leave it unmodified.
    markSaved();
    return true;
}

void TaskManagerWindow::showOpenedTask() {
    // The counter is raised for all the control updates below and lowered only at the end, with no
    // return in between.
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
    // This comes after methodChanged, so it is the last word on these three controls for methods
    // against a reference.
    if (facts.againstReference) {
        coverageGroup_->setEnabled(false);
        allPairsButton_->setEnabled(false);
        referenceToAllButton_->setEnabled(false);
    }
    // A coverage other than these two leaves both buttons unchecked.
    allPairsButton_->setChecked(task_.coverage == TaskCoverage::AllPairs);
    referenceToAllButton_->setChecked(task_.coverage == TaskCoverage::ReferenceToAll);
    // Methods without repetitions show an empty edit, whatever the task holds.
    repetitionsEdit_->setText(facts.usesRepetitions ? QString::number(task_.repetitions)
                                                    : QString());
    --settingControls_;
}

}  // namespace quovis
