// A file dropped on the task manager's list from another program, through the
// X server's drag-and-drop protocol: the path's bytes arrive as Qt's xcb
// platform hands over the text/uri-list, a name that is not UTF-8 included.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <string>

#include "taskmanager/app/TaskFileList.h"
#include "tests/taskmanager/app/WindowTestSupport.h"
#include "tests/x11/PrivateDisplay.h"

namespace quovis {
namespace {

using testing::waitFor;

// Whether a drag has reached the widget (the target's side of the protocol
// runs in this process, on the main thread).
class DragWatch : public QObject {
public:
    explicit DragWatch(QWidget* target) { target->installEventFilter(this); }
    bool entered = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) entered = true;
        return false;
    }
};

// A round trip on Qt's own connection: whatever this process has sent the
// server (the target's answer to the drag) has been handled by it.
void roundTripOfThisProcess() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

class Drop : public testing::EditorWindowTest {
protected:
    // The editor window's fixture without its wait for the keyboard: a drop
    // needs the window on the screen, not active, and a window manager on a
    // busy machine may take its time to activate it.
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_NO_FATAL_FAILURE(testing::useScratchSettings());
        makeWindow();
        ASSERT_TRUE(waitFor([&] { return window->windowHandle()->isExposed(); }));
    }
    void TearDown() override {
        // A failed case lets the button go, so that the next test's pointer is free.
        if (buttonHeld) input.buttonUp();
        EditorWindowTest::TearDown();
    }

    testing::ScratchFolder folder{"x11-drop"};
    testing::XInput input;
    bool buttonHeld = false;
};

TEST_F(Drop, AFileNameThatIsNotUtf8ArrivesByteForByte) {
    // Latin-1 bytes, as an older system or a copied archive leaves them.
    const std::string latin = testing::clipCopy(folder, "lat\xe9in1.avi");
    auto* list = find<TaskFileList>(taskManagerNames::fileList);
    ASSERT_NE(list, nullptr);
    QWidget* viewport = list->viewport();
    DragWatch watch(viewport);

    testing::ChildProgram source({QUOVIS_DRAG_SOURCE, latin});
    unsigned long sourceWindow = 0;
    ASSERT_TRUE(waitFor([&] {
        return (sourceWindow = input.findWindow("quovis drag source")) != 0;
    })) << "the drag source's window never showed";
    const QRect sourcePlace = input.placeOnScreen(sourceWindow);
    // Where the server has the list, whatever frame a window manager added;
    // the target places the drag by what Qt knows of its window, so that
    // must have caught up with the window manager's move.
    const QPoint inWindow = viewport->mapTo(window.get(), viewport->rect().center());
    QPoint to;
    ASSERT_TRUE(waitFor([&] {
        to = input.placeOnScreen(window->winId()).topLeft() + inWindow;
        return window->mapToGlobal(inWindow) == to;
    })) << "Qt never learnt where its window is";
    const QPoint from = sourcePlace.center();
    ASSERT_FALSE(sourcePlace.contains(to));
    ASSERT_FALSE(input.placeOnScreen(window->winId()).contains(from));

    input.moveTo(from);
    input.buttonDown();
    buttonHeld = true;
    // The source has begun the drag once it owns the protocol's selection.
    ASSERT_TRUE(waitFor([&] { return input.selectionOwned("XdndSelection"); }));
    // A hand's path in steps. The source tells the target where the drag is
    // only when it is not waiting for the answer about the last place, so a
    // step can go untold: the pointer keeps stirring within the list until
    // the list has the drag.
    const int steps = 8;
    for (int step = 1; step <= steps; ++step) {
        input.moveTo(from + (to - from) * step / steps);
        QCoreApplication::processEvents();
    }
    int stir = 0;
    ASSERT_TRUE(waitFor([&] {
        if (watch.entered) return true;
        input.moveTo(to + QPoint(++stir % 2, 0));
        return false;
    })) << "the drag never reached the list";
    // The list's answer (the drop is wanted) is with the server before the
    // button comes up, so the source drops instead of cancelling.
    ASSERT_NO_FATAL_FAILURE(roundTripOfThisProcess());
    input.buttonUp();
    buttonHeld = false;

    ASSERT_TRUE(waitFor([&] { return window->task().videoCount() == 1; }));
    EXPECT_EQ(window->task().pathAt(0), latin);
    EXPECT_TRUE(messages.seen.empty());
    ASSERT_TRUE(waitFor([&] { return source.ended(); }));
    EXPECT_EQ(source.exitCode(), 0) << "the source saw its drop refused";
}

}  // namespace
}  // namespace quovis
