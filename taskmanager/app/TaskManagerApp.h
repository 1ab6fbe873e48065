#pragma once
// The task manager as a windowed program: the application's identity (its
// settings live under "KEV"/"Quovis"), the one window, and a task file given
// on the command line, opened as Open Task opens it once the window is up.

#include <QApplication>
#include <QString>
#include <memory>
#include <string>

#include "taskmanager/app/TaskManagerWindow.h"

namespace quovis {

class TaskManagerApp {
public:
    // taskPath: the task file to open at start, as the file system spells
    // it; empty for none.
    explicit TaskManagerApp(const std::string& taskPath, TaskManagerParts parts = {});

    TaskManagerWindow& window() { return *window_; }

    // Shows the window and queues the opening of the task for when the event
    // loop runs.
    void start();

private:
    std::string taskPath_;
    std::unique_ptr<TaskManagerWindow> window_;
};

// The task file of the window's command line: argv[1] as the shell passed
// it, empty when there is none.
std::string taskPathArgument(int argc, char** argv);
// What the program sets on its application before any window: its identity
// and dialogs at least as wide as their titles. The window tests set up
// their application the same way.
void prepareTaskManagerApplication(QApplication& application);

// The program without an option: the application, with argv[1] as the task
// to open when there is one, until the window closes. Returns the exit code
// (2 without a display, which it says).
int runTaskManager(int argc, char** argv);

}  // namespace quovis
