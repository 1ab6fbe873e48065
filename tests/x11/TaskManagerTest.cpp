// The task manager on a real X server: a task file whose name is not UTF-8,
// given on the command line, opens in the window; the window has the
// keyboard without a click, and gets it back after a modal dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>

#include "common/Task.h"
#include "common/TaskFile.h"
#include "taskmanager/app/TaskFileList.h"
#include "taskmanager/app/TaskManagerApp.h"
#include "taskmanager/app/TaskManagerObjectNames.h"
#include "tests/support/QtWaiting.h"
#include "tests/support/ScratchFolder.h"
#include "tests/taskmanager/app/WindowTestSupport.h"
#include "tests/x11/PrivateDisplay.h"
#include "tests/x11/Steps.h"

namespace quovis {
namespace {

using testing::waitFor;

TEST(TaskManagerOnX, ATaskNamedInLatin1OpensAndTheKeyboardIsTheWindows) {
    QApplication::setQuitOnLastWindowClosed(false);
    ASSERT_NO_FATAL_FAILURE(testing::useScratchSettings());
    testing::ScratchFolder folder("x11-taskmanager");
    const std::string video = testing::clipCopy(folder, "lat\xe9in1.avi");
    const std::string other = testing::clipCopy(folder, "plain.avi");
    const std::string taskPath = folder.file(
        "t\xe2"
        "che.tsk");
    Task task;
    task.addVideo(video, false);
    task.addVideo(other, false);
    task.setReference(0);
    task.method = TaskMethod::Dsis;
    task.setName("latin");
    task.setTestCount(1);
    ASSERT_TRUE(TaskFile::write(taskPath, task));

    std::string program = "ruxtaskmanager";
    std::string argument = taskPath;
    char* argv[] = {program.data(), argument.data(), nullptr};
    TaskManagerApp app(taskPathArgument(2, argv));
    app.start();
    TaskManagerWindow& window = app.window();
    ASSERT_TRUE(waitFor([&] { return window.task().name() == "latin"; }));
    ASSERT_EQ(window.task().videoCount(), 2);
    EXPECT_EQ(window.task().pathAt(0), video);
    auto* list = window.findChild<TaskFileList*>(QLatin1String(taskManagerNames::fileList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);

    // Ctrl+O opens the Open Task dialog at once, with no click first; after
    // Escape the window has the keyboard again.
    testing::XInput input;
    auto windowActive = [&] {
        return !QApplication::activeModalWidget() && QApplication::activeWindow() == &window;
    };
    bool back = false;
    testing::Steps steps({
        {"the window has the keyboard", windowActive, [&] { input.tap("o", "Control_L"); }, true},
        {"the Open Task dialog has it",
         [] {
             QWidget* modal = QApplication::activeModalWidget();
             return modal && QApplication::activeWindow() == modal;
         },
         [&] { input.tap("Escape"); }},
        {"the window has it again", windowActive, [&] { back = true; }},
    });
    steps.start();
    EXPECT_TRUE(waitFor([&] { return steps.done() || steps.gaveUp(); }));
    EXPECT_TRUE(back) << "waiting on: " << steps.waitingOn();
    // Nothing was opened: the task is the one from the command line.
    EXPECT_EQ(window.task().name(), "latin");
}

}  // namespace
}  // namespace quovis
