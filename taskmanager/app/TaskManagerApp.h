#pragma once
// The task manager as a windowed program: the application's identity (its
// settings live under "KEV"/"Quovis"), the one window, and a task file given
// on the command line, opened as Open Task opens it once the window is up.

#include <QApplication>
#include <QString>
#include <memory>

#include "taskmanager/app/TaskManagerWindow.h"

namespace quovis {

class TaskManagerApp {
public:
    // taskPath: the task file to open at start, empty for none.
    explicit TaskManagerApp(const QString& taskPath, TaskManagerParts parts = {});

    TaskManagerWindow& window() { return *window_; }

    // Shows the window and queues the opening of the task for when the event
    // loop runs.
    void start();

private:
    QString taskPath_;
    std::unique_ptr<TaskManagerWindow> window_;
};

// What the program sets on its application before any window: its identity
// and dialogs at least as wide as their titles. The window tests set up
// their application the same way.
void prepareTaskManagerApplication(QApplication& application);

// The program without an option: the application, with argv[1] as the task
// to open when there is one, until the window closes. Returns the exit code.
int runTaskManager(int argc, char** argv);

}  // namespace quovis
