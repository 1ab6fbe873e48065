#include "taskmanager/app/TaskManagerApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include "desktop/DialogFit.h"

namespace quovis {

TaskManagerApp::TaskManagerApp(const QString& taskPath, TaskManagerParts parts)
    : taskPath_(taskPath), window_(std::make_unique<TaskManagerWindow>(std::move(parts))) {}

void TaskManagerApp::start() {
    window_->show();
    if (taskPath_.isEmpty()) return;
    // Made absolute, so that counting and the next dialogs find the task
    // whatever the working folder becomes.
    const QString path = QDir::toNativeSeparators(QFileInfo(taskPath_).absoluteFilePath());
    QMetaObject::invokeMethod(
        window_.get(), [window = window_.get(), path] { window->openTaskFile(path); },
        Qt::QueuedConnection);
}

void prepareTaskManagerApplication(QApplication& application) {
    QApplication::setOrganizationName(QStringLiteral("KEV"));
    QApplication::setApplicationName(QStringLiteral("Quovis"));
    fitDialogsToTheirTitles(application);
}

int runTaskManager(int argc, char** argv) {
    QApplication application(argc, argv);
    prepareTaskManagerApplication(application);
    const QStringList arguments = QApplication::arguments();
    TaskManagerApp app(arguments.size() > 1 ? arguments.at(1) : QString());
    app.start();
    return QApplication::exec();
}

}  // namespace quovis
