// Keys on a real X server: a held key acts once (X sends its auto-repeat as
// release/press pairs the toolkit does not always flag), and the keyboard
// reaches the player without a click, window manager or not.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "desktop/FocusKeeper.h"
#include "player/app/KeyRepeatGuard.h"
#include "player/app/MainWindow.h"
#include "player/app/MarkDialogsQt.h"
#include "player/app/ObjectNames.h"
#include "player/app/PlayerApp.h"
#include "player/control/TaskPlayer.h"
#include "tests/player/app/AppTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TaskFileBuilder.h"
#include "tests/support/TestClips.h"
#include "tests/x11/PrivateDisplay.h"
#include "tests/x11/Steps.h"

namespace quovis {
namespace {

using testing::waitFor;

// Counts the key presses the application receives, repeats included, before
// anything else sees them: a press is known by its time stamp, whether a
// shortcut takes it or it is passed on to parent widgets.
class PressCounter : public QObject {
public:
    PressCounter() { QCoreApplication::instance()->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const auto timestamp = static_cast<QKeyEvent*>(event)->timestamp();
            if (timestamp != last_) ++presses;
            last_ = timestamp;
        }
        return false;
    }

private:
    quint64 last_ = 0;
};

// A KEVCQE task of two tiny clips.
std::string makeTask(testing::ScratchFolder& folder) {
    const std::string a = testing::clipFolderFile("x11-a.avi");
    const std::string b = testing::clipFolderFile("x11-b.avi");
    EXPECT_TRUE(testing::makeWithFfmpeg(
        "-f lavfi -i testsrc=size=96x64:rate=25 -frames:v 40 -c:v ffv1", a));
    EXPECT_TRUE(testing::makeWithFfmpeg(
        "-f lavfi -i testsrc=size=96x64:rate=25 -frames:v 40 -vf negate -c:v ffv1", b));
    const std::string task = folder.file("x11.tsk");
    return testing::TaskFileBuilder(TaskMethod::Kevcqe)
        .swapFrames({10})
        .swapLimits(3, 10)
        .name("x11")
        .videos({a, b})
        .testCount(2)
        .write(task);
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        task = makeTask(folder);
        // Repeats soon and often, so that a held key repeats many times in a
        // short hold.
        input.setAutoRepeat(60, 15);
    }
    void TearDown() override { app.reset(); }

    // The player on the task with scripted questions and a still clock,
    // started up to Ready.
    void startPlayer() {
        questions.names.push_back("held_keys");
        questions.confirmAnswer = false;
        PlayerAppParts parts;
        parts.questions = &questions;
        parts.clock = &clock;
        app = std::make_unique<PlayerApp>(classifyArguments(std::vector<std::string>{task}), parts);
        bool startedUp = false;
        QObject::connect(app.get(), &PlayerApp::startedUp, [&] { startedUp = true; });
        app->start();
        ASSERT_TRUE(waitFor([&] { return startedUp; }));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app->mainWindow()));
    }

    // Holds the key down until the application has had several presses of it,
    // then lets it go; returns when the release has been handled, known by a
    // right-arrow vote sent after it.
    void holdKey(const char* name, const char* modifier, QSignalSpy& rightVotes) {
        PressCounter counter;
        if (modifier) input.keyDown(modifier);
        input.keyDown(name);
        ASSERT_TRUE(waitFor([&] { return counter.presses >= 6; }));
        input.keyUp(name);
        if (modifier) input.keyUp(modifier);
        const int votes = int(rightVotes.size());
        input.tap("Right");
        ASSERT_TRUE(waitFor([&] { return rightVotes.size() > votes; }));
    }

    testing::ScratchFolder folder{"x11-keys"};
    std::string task;
    testing::XInput input;
    testing::ScriptedQuestions questions;
    testing::ManualClock clock;
    std::unique_ptr<PlayerApp> app;
};

struct HeldKey {
    const char* name;
    const char* modifier;
    const char* signal;  // of the main window
};

TEST_F(Keyboard, AHeldKeyActsOnce) {
    ASSERT_NO_FATAL_FAILURE(startPlayer());
    MainWindow& window = app->mainWindow();
    QSignalSpy rightVotes(&window, &MainWindow::voteRequested);
    // Playing, so that the votes count.
    input.tap("space");
    ASSERT_TRUE(waitFor([&] { return app->player().state() == PlayerState::Playing; }));

    const HeldKey keys[] = {
        {"Left", nullptr, SIGNAL(voteRequested(int,quint64))},
        {"space", nullptr, SIGNAL(togglePlayRequested())},
        {"BackSpace", nullptr, SIGNAL(backRequested())},
        {"Tab", nullptr, SIGNAL(switchRequested())},
        {"r", "Control_L", SIGNAL(restartSequenceRequested())},
    };
    for (const HeldKey& key : keys) {
        SCOPED_TRACE(key.name);
        QSignalSpy acted(&window, key.signal);
        const int rightBefore = int(rightVotes.size());
        ASSERT_NO_FATAL_FAILURE(holdKey(key.name, key.modifier, rightVotes));
        // The right arrow that marked the end is counted with the votes.
        const int extra = std::string(key.name) == "Left" ? 1 : 0;
        EXPECT_EQ(acted.size(), 1 + extra);
        EXPECT_EQ(rightVotes.size(), rightBefore + 1 + (std::string(key.name) == "Left" ? 1 : 0));
    }
}

// Return held in a mark dialog answers it, and nothing more: the next
// dialog, up while the key is still down, stays up. The dialogs run their own
// loops, so the test drives them from a timer that looks at the state each
// time it fires.
TEST_F(Keyboard, AHeldReturnAnswersOneMarkDialog) {
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    KeyRepeatGuard guard;
    new FocusKeeper(&owner);
    QtMarkDialogs dialogs(&owner);
    int answered = 0;
    QWidget* second = nullptr;
    int repeatsAtSecond = 0;
    bool secondUpAfterRepeats = false;
    enum { WaitFirst, WaitSecond, WaitRepeats, Done } step = WaitFirst;
    QTimer driver;
    // A broken case closes what is up instead of hanging the run.
    const QDeadlineTimer giveUp(60000);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (giveUp.hasExpired() && modal) {
            static_cast<QDialog*>(modal)->done(QDialog::Accepted);
            return;
        }
        switch (step) {
            case WaitFirst:
                if (modal && QApplication::activeWindow() == modal) {
                    input.keyDown("Return");
                    step = WaitSecond;
                }
                break;
            case WaitSecond:
                // The second dialog may take the first one's place in memory.
                if (answered == 1 && modal) {
                    second = modal;
                    repeatsAtSecond = guard.repeatsSeen();
                    step = WaitRepeats;
                }
                break;
            case WaitRepeats:
                if (guard.repeatsSeen() >= repeatsAtSecond + 5) {
                    input.keyUp("Return");
                    secondUpAfterRepeats = answered == 1 && second->isVisible();
                    input.tap("Return");
                    step = Done;
                }
                break;
            case Done:
                break;
        }
    });
    driver.start(5);
    dialogs.askDsis({1, 3});
    ++answered;
    dialogs.askDsis({2, 3});
    ++answered;
    driver.stop();
    EXPECT_EQ(step, Done);
    EXPECT_TRUE(secondUpAfterRepeats);
}

// The rating dialog on a real server: a held digit chooses its grade once,
// Escape leaves the dialog up, and a held Return answers it and nothing
// more, the next dialog (up while the key is still down) taking the digit
// typed after.
TEST_F(Keyboard, AHeldDigitThenReturnRecordsOneGrade) {
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    KeyRepeatGuard guard;
    new FocusKeeper(&owner);
    QtMarkDialogs dialogs(&owner);
    int answered = 0;
    QWidget* first = nullptr;
    QWidget* second = nullptr;
    int repeatsAt = 0;
    bool escapeLeftItUp = false;
    bool secondUpAfterRepeats = false;
    auto grade = [](QWidget* dialog) {
        auto* trackbar = dialog ? dialog->findChild<QSlider*>(objectNames::markTrackbar) : nullptr;
        return trackbar ? trackbar->value() : -1;
    };
    auto activeDialog = [] {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && QApplication::activeWindow() == modal &&
                       modal->objectName() == QLatin1String(objectNames::acrMarkDialog)
                   ? modal
                   : nullptr;
    };
    testing::Steps steps({
        {"the first dialog has the keyboard", [&] { return (first = activeDialog()) != nullptr; },
         [&] {
             repeatsAt = guard.repeatsSeen();
             input.keyDown("4");
         }},
        {"the held 4 repeated", [&] { return guard.repeatsSeen() >= repeatsAt + 5; },
         [&] {
             input.keyUp("4");
             input.tap("Escape");
             input.tap("Up");
         }},
        {"4 and then Up reached the dialog", [&] { return grade(first) == 5; },
         [&] {
             escapeLeftItUp = first->isVisible();
             input.keyDown("Return");
         }},
        {"the second dialog is up", [&] { return answered == 1 && (second = activeDialog()); },
         [&] { repeatsAt = guard.repeatsSeen(); }},
        {"the held Return repeated", [&] { return guard.repeatsSeen() >= repeatsAt + 5; },
         [&] {
             input.keyUp("Return");
             secondUpAfterRepeats = answered == 1 && second->isVisible();
             input.tap("0");
         }},
        {"0 chose the bottom grade", [&] { return grade(second) == 0; },
         [&] { input.tap("Return"); }},
    });
    steps.start();
    const AcrMarkAnswer firstAnswer = dialogs.askAcr({0, RatingScale::Five, 3});
    ++answered;
    const AcrMarkAnswer secondAnswer = dialogs.askAcr({1, RatingScale::Eleven, 5});
    ++answered;
    EXPECT_TRUE(steps.done()) << "waiting on: " << steps.waitingOn();
    EXPECT_TRUE(escapeLeftItUp);
    EXPECT_TRUE(secondUpAfterRepeats);
    EXPECT_EQ(firstAnswer.grade, 5);
    EXPECT_EQ(secondAnswer.grade, 0);
}

// Without a click: the name dialog takes the typed name, and after it and
// after the question Restart Task asks the main window has the keyboard.
TEST_F(Keyboard, TheKeyboardReachesEachWindowWithoutAClick) {
    PlayerAppParts parts;
    parts.clock = &clock;
    app = std::make_unique<PlayerApp>(classifyArguments(std::vector<std::string>{task}), parts);
    bool startedUp = false;
    QObject::connect(app.get(), &PlayerApp::startedUp, [&] { startedUp = true; });
    auto activeModal = [](const char* name) {
        return [name] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && QApplication::activeWindow() == modal &&
                   (!name || modal->objectName() == QLatin1String(name));
        };
    };
    auto mainWindowActive = [&] {
        return !QApplication::activeModalWidget() &&
               QApplication::activeWindow() == &app->mainWindow();
    };
    testing::Steps steps({
        {"the name dialog has the keyboard", activeModal(objectNames::nameDialog),
         [&] {
             input.type("booth");
             input.tap("Return");
         }},
        {"started up", [&] { return startedUp; }, {}},
        {"the main window has the keyboard", mainWindowActive, [&] { input.tap("t", "Control_L"); },
         true},
        {"the restart question has the keyboard", activeModal(nullptr),
         [&] { input.tap("Escape"); }},
        {"the main window has it again", mainWindowActive, [&] { input.tap("space"); }},
        {"playing", [&] { return app->player().state() == PlayerState::Playing; }, {}},
    });
    steps.start();
    app->start();
    EXPECT_TRUE(waitFor([&] { return steps.done() || steps.gaveUp(); }));
    EXPECT_TRUE(steps.done()) << "waiting on: " << steps.waitingOn();
    EXPECT_EQ(app->player().expertName(), "booth");
}

// The processes this one has started (the X server and window manager
// among them), from the kernel's list of each thread's children.
std::set<std::string> childProcesses() {
    std::set<std::string> children;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream list(thread.path() / "children");
        std::string pid;
        while (list >> pid) children.insert(pid);
    }
    return children;
}

// F1 shows the help in a window of the player, which takes the keyboard, and
// starts no program; Escape closes it and the keyboard is the player's again.
TEST_F(Keyboard, F1ShowsTheHelpInAWindowOfTheProgram) {
    ASSERT_NO_FATAL_FAILURE(startPlayer());
    const std::set<std::string> before = childProcesses();
    QWidget* help = nullptr;
    auto mainWindowActive = [&] { return QApplication::activeWindow() == &app->mainWindow(); };
    testing::Steps steps({
        {"the main window has the keyboard", mainWindowActive, [&] { input.tap("F1"); }, true},
        {"the help window has it",
         [&] {
             help = app->mainWindow().findChild<QWidget*>(QStringLiteral("helpWindow"));
             return help && help->isVisible() && QApplication::activeWindow() == help;
         },
         [&] { input.tap("Escape"); }},
        {"the main window has it again", [&] { return !help->isVisible() && mainWindowActive(); },
         [&] { input.tap("space"); }},
        {"playing", [&] { return app->player().state() == PlayerState::Playing; }, {}},
    });
    steps.start();
    EXPECT_TRUE(waitFor([&] { return steps.done() || steps.gaveUp(); }));
    EXPECT_TRUE(steps.done()) << "waiting on: " << steps.waitingOn();
    EXPECT_EQ(childProcesses(), before);
}

}  // namespace
}  // namespace quovis
