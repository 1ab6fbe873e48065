#pragma once
// The task manager as a windowed program: the application's identity (its
// settings live under "KEV"/"Quovis"), the one window, and a task file given
// on the command line, opened as Open Task opens it once the window is up.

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

// The program without an option: the application, with argv[1] as the task
// to open when there is one, until the window closes. Returns the exit code
// (2 without a display, which it says).
int runTaskManager(int argc, char** argv);

}  // namespace quovis
