#pragma once
// The task manager's one window: the five steps of building a task (files
// with the name and number of tests, method, options, coverage, save), the
// menus and shortcuts, the file list with the selected video's properties,
// saving and opening task files, and quitting. The window owns the program's
// one Task and keeps its controls and that record in step; everything runs
// on the user-interface thread. The commands on the task (the file list,
// saving, opening) are in TaskManagerWindow_Commands.cpp; their rules are
// the editor's (taskmanager/editor), and every message and question goes
// through the window's EditorQuestions.
//
// Two marks: "modified" (the "*" in the title) is set by every change of a
// field that a save writes and cleared by a successful save or open; "Count
// results" is disabled by every change of the file list and enabled again
// by a successful save or open, since it counts the task file as last saved
// or opened. The task's session settings (taskmanager/editor/TaskSession.h)
// are kept with it: changing them is an edit like any other
// (TaskManagerWindow_Session.cpp), and so is changing the rating settings of
// an ACR or ACR-HR task (TaskManagerWindow_Rating.cpp).

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Task.h"
#include "taskmanager/app/Preferences.h"
#include "taskmanager/editor/EditorQuestions.h"
#include "taskmanager/editor/TaskSession.h"
#include "taskmanager/results/AverageReport.h"
#include "taskmanager/probe/AviPropertiesReader.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace quovis {

struct EditorFields;
class FileChooser;
class FrameCounter;
class TaskFileList;

// What tests replace; a null or empty member is the real one.
struct TaskManagerParts {
    FileChooser* chooser = nullptr;
    // "Count results": counts the task file at the path.
    std::function<void(QWidget* window, const std::string& taskPath, AveragingChoice& choice)>
        countResults;
};

class TaskManagerWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TaskManagerWindow(TaskManagerParts parts = {}, QWidget* parent = nullptr);
    ~TaskManagerWindow() override;

    const Task& task() const { return task_; }
    const RememberedPaths& rememberedPaths() const { return paths_; }
    bool isModified() const { return modified_; }

    // The commands, as the buttons, menus, shortcuts and drops start them.
    void addFiles();
    // Adds chosen or dropped files (as the file system spells them): one
    // file alone, or several in order.
    void addChosenFiles(const std::vector<std::string>& paths);
    void removeSelectedFile();
    void setSelectedAsReference();
    void countResults();
    // Returns whether a file was written.
    bool saveTask();
    // Asks about unsaved changes, then shows the open dialog; returns
    // whether a task was opened.
    bool openTask();
    // The same for a path given without the dialog (the command line, a
    // dropped file), as the file system spells it.
    bool openTaskFile(const std::string& path);
    // "Exit": asks, then closes the window without storing the preferences.
    void exitProgram();
    // "Session...": the session settings of the task in their dialog.
    void editSession();
    const SessionSettings& sessionSettings() const { return session_.settings(); }
    // "Rating...": the rating settings of an ACR or ACR-HR task in their
    // dialog (TaskManagerWindow_Rating.cpp).
    void editRating();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void addShortcut(const char* name, const QList<QKeySequence>& keys,
                     void (TaskManagerWindow::*command)());
    void connectControls();
    void setToolTips();

    // What the window itself does between the commands.
    void updateEnabling(int n);
    void showTestCount(int position);
    // The expected session length beside the test count, with its warning
    // above the session limit.
    void showSessionLength();
    // The rating task's scale and special videos under the method, or
    // nothing for the other methods.
    void showRatingSummary();
    // A training clip's duration, read once per path.
    std::optional<double> trainingSeconds(const std::string& clip);
    void methodChanged();
    void coverageClicked(QRadioButton* button);
    void averageFramerateClicked();
    void refreshFileList();
    // The organiser changed the selection: the selected video's figures, or
    // "Select filename first!" when a list with entries has none selected.
    void showVideoProperties();
    // The selected video's figures, or an empty panel when none is selected.
    void showSelectedProperties();
    // The frames the file at path holds, where its header says another
    // count: known at once, or counted off this thread and shown when the
    // count ends, if the panel still shows that video.
    void showFrameCount(const std::string& path);
    void frameCountEnded(const QByteArray& path, bool counted);
    void selectMethod(TaskMethod method);
    TaskMethod selectedMethod() const;
    // A list change: title mark, "Count results" disabled.
    void markModified();
    // Any other field a save writes: title mark only.
    void markEdited();
    void markSaved();
    void updateTitle();

    // The unsaved-changes question; true when the command may go on (the
    // changes were saved, or the organiser lets them go).
    bool settleUnsavedChanges(UnsavedChanges when);
    // Open steps after the path is known.
    bool loadTaskFile(const std::string& path);
    void showOpenedTask();
    // What the controls hold, for the save's checks.
    EditorFields fieldsShown() const;
    // The task name as the remembered paths' reading rule takes it.
    QString nameForPaths() const;
    // Local files dropped on the file list: videos to add, or one task file.
    void handleDroppedFiles(const std::vector<std::string>& paths);

    AviPropertiesReader propertiesReader_;
    Task task_;
    TaskSession session_;
    std::map<std::string, std::optional<double>> trainingSeconds_;
    std::unique_ptr<EditorQuestions> questions_;
    FrameCounter* frameCounter_ = nullptr;
    std::string propertiesPath_;  // the video the properties panel shows; empty: none
    RememberedPaths paths_;
    AveragingChoice averagingChoice_;
    std::unique_ptr<FileChooser> ownChooser_;
    FileChooser* chooser_ = nullptr;
    std::function<void(QWidget*, const std::string&, AveragingChoice&)> countResults_;
    bool modified_ = false;
    bool leaving_ = false;     // Exit confirmed: the close asks nothing more
    int settingControls_ = 0;  // > 0 while the window sets its controls itself

    QLabel* banner_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QGroupBox* testCountGroup_ = nullptr;
    QSlider* testCountSlider_ = nullptr;
    QLabel* testCountLabel_ = nullptr;
    QLabel* sessionLengthLabel_ = nullptr;
    QPushButton* sessionButton_ = nullptr;
    TaskFileList* fileList_ = nullptr;
    QPushButton* addFileButton_ = nullptr;
    QPushButton* removeFileButton_ = nullptr;
    QPushButton* setReferenceButton_ = nullptr;
    QPushButton* countResultsButton_ = nullptr;
    QComboBox* methodBox_ = nullptr;
    QLabel* repetitionsLabel_ = nullptr;
    QLineEdit* repetitionsEdit_ = nullptr;
    QLabel* methodDescription_ = nullptr;
    QPushButton* ratingButton_ = nullptr;
    QAction* ratingAction_ = nullptr;
    QLabel* ratingSummaryLabel_ = nullptr;
    QCheckBox* averageFramerateBox_ = nullptr;
    QCheckBox* enableRewindBox_ = nullptr;
    QCheckBox* enablePauseBox_ = nullptr;
    QCheckBox* swapFramesBox_ = nullptr;
    QGroupBox* coverageGroup_ = nullptr;
    QRadioButton* allPairsButton_ = nullptr;
    QRadioButton* referenceToAllButton_ = nullptr;
    QPushButton* saveTaskButton_ = nullptr;
    QLabel* widthValue_ = nullptr;
    QLabel* heightValue_ = nullptr;
    QLabel* fpsValue_ = nullptr;
    QLabel* fourccValue_ = nullptr;
    QLabel* framesValue_ = nullptr;
};

}  // namespace quovis
