#include "taskmanager/app/TaskManagerApp.h"

#include <QApplication>
#include <QMetaObject>
#include <filesystem>
#include <system_error>

#include "desktop/FocusKeeper.h"

#include "desktop/DisplayCheck.h"

#include "desktop/DialogFit.h"

namespace quovis {

TaskManagerApp::TaskManagerApp(const std::string& taskPath, TaskManagerParts parts)
    : taskPath_(taskPath), window_(std::make_unique<TaskManagerWindow>(std::move(parts))) {
    new FocusKeeper(window_.get());
}

void TaskManagerApp::start() {
    window_->show();
    if (taskPath_.empty()) return;
    // Made absolute, so that counting and the next dialogs find the task
    // whatever the working folder becomes.
    std::error_code failed;
    std::filesystem::path absolute = std::filesystem::absolute(taskPath_, failed);
    const std::string path = failed ? taskPath_ : absolute.make_preferred().string();
    QMetaObject::invokeMethod(
        window_.get(), [window = window_.get(), path] { window->openTaskFile(path); },
        Qt::QueuedConnection);
}

std::string taskPathArgument(int argc, char** argv) {
    // Not QCoreApplication::arguments(): it decodes the bytes, and a name
    // that is not UTF-8 would name another file.
    return argc > 1 ? std::string(argv[1]) : std::string();
}

void prepareTaskManagerApplication(QApplication& application) {
    QApplication::setOrganizationName(QStringLiteral("KEV"));
    QApplication::setApplicationName(QStringLiteral("Quovis"));
    fitDialogsToTheirTitles(application);
}

int runTaskManager(int argc, char** argv) {
    DisplayCheck display("ruxtaskmanager");
    if (!display.displayNamed()) return kNoDisplayExitCode;
    QApplication application(argc, argv);
    display.made();
    prepareTaskManagerApplication(application);
    TaskManagerApp app(taskPathArgument(argc, argv));
    app.start();
    return QApplication::exec();
}

}  // namespace quovis
