// The Qt side of the playback control's interfaces on their own: the real
// dialogs driven as an expert would (no close box, Escape ignored), and the
// clock's timers, which never fire before their due time.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "player/app/ControlPanel.h"
#include "player/app/MainWindow.h"
#include "player/app/ObjectNames.h"
#include "player/app/QtPlayerClock.h"
#include "player/app/QtPlayerQuestions.h"
#include "player/app/QtPlayerView.h"
#include "player/app/SessionScreenWidget.h"
#include "tests/player/app/AppTestSupport.h"

namespace quovis {
namespace {

namespace on = objectNames;
using testing::waitFor;
using testing::whenModal;

// Clicks the push button with the given object name inside the dialog. A button that is not found
// fails the test with its name, and the ASSERT returns only from this helper, not from the test
// that called it.
void click(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Each test gets a fresh questions object, and every dialog it opens has an owner widget that is
// never shown.
class Dialogs : public ::testing::Test {
protected:
    // Declared before questions, so it is built first and destroyed last, because members are
    // constructed in declaration order and questions takes its address.
    QWidget owner;
    QtPlayerQuestions questions{&owner};
};

TEST_F(Dialogs, TheNameDialogIgnoresEscapeAndGivesTheTypedNameOrExit) {
    // The handler is set up before the question is asked because askExpertName only returns once
    // its dialog has been closed, and here that is done by the handler's own click.
    whenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), on::nameDialog);
        EXPECT_EQ(dialog->windowTitle(), "KEV Quovis - enter name");
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        auto* edit = dialog->findChild<QLineEdit*>(on::nameEdit);
        ASSERT_NE(edit, nullptr);
        // The edit caps a name at 30 characters and starts out holding the name passed to
        // askExpertName.
        EXPECT_EQ(edit->maxLength(), 30);
        EXPECT_EQ(edit->text(), "old");
        // Escape is sent to the dialog itself, and the dialog must still be visible afterwards.
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible()) << "Escape does nothing";
        edit->setText("Duva Diziziz");
        click(dialog, on::nameOkButton);
    });
    // The typed text comes back, not the "old" name the edit started with.
    EXPECT_EQ(questions.askExpertName("old"), "Duva Diziziz");

    // The Exit button gives no name at all, std::nullopt, even when the starting name is empty.
    whenModal([](QWidget* dialog) { click(dialog, on::nameExitButton); });
    EXPECT_EQ(questions.askExpertName(""), std::nullopt);
}

TEST_F(Dialogs, TheNamesConflictAndTheFailedSaveAnswerWithTheButtonPressed) {
    whenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "KEV Quovis - names conflict!");
        // As with the name dialog, Escape leaves the conflict question open until one of its
        // buttons is pressed.
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        click(dialog, on::changeNameButton);
    });
    // Each conflict button maps to its own choice, ChangeName here and Overwrite below.
    EXPECT_EQ(questions.askNamesConflict(), NamesConflictChoice::ChangeName);
    whenModal([](QWidget* dialog) { click(dialog, on::overwriteButton); });
    EXPECT_EQ(questions.askNamesConflict(), NamesConflictChoice::Overwrite);

    // Each button name is paired with the choice it must produce, and every pair runs through its
    // own dialog in the loop below.
    const std::pair<const char*, SaveFailedChoice> saveCases[] = {
        {on::retryButton, SaveFailedChoice::Retry},
        {on::saveElsewhereButton, SaveFailedChoice::SaveElsewhere},
        {on::discardButton, SaveFailedChoice::Discard}};
    for (const auto& [button, choice] : saveCases) {
        // The button name is captured by value, so each handler clicks the button of its own case.
        whenModal([button](QWidget* dialog) {
            EXPECT_NE(dynamic_cast<QMessageBox*>(dialog), nullptr);
            click(dialog, button);
        });
        // The message is passed in and the answer is checked against the choice paired with the
        // clicked button.
        EXPECT_EQ(questions.askSaveFailed("Failed to save results to file x.csv!"), choice)
            << button;
    }
    // Escape never drops the answers: it is a retry.
    whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    // With no button pressed, Escape yields Retry, so the answers are kept for another attempt.
    EXPECT_EQ(questions.askSaveFailed("x"), SaveFailedChoice::Retry);
}

// The first argument becomes the box's text and the second labels the resume button, while the
// other button's text is fixed.
TEST_F(Dialogs, TheResumeQuestionNamesTheTestAndNeverSetsAnswersAsideByEscape) {
    const std::pair<const char*, ResumeChoice> cases[] = {
        {on::resumeButton, ResumeChoice::Resume}, {on::startAgainButton, ResumeChoice::StartAgain}};
    for (const auto& [button, choice] : cases) {
        whenModal([button](QWidget* dialog) {
            auto* box = dynamic_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "Kept?");
            auto* resume = box->findChild<QPushButton*>(on::resumeButton);
            auto* again = box->findChild<QPushButton*>(on::startAgainButton);
            // Both buttons must exist in every case, whichever one is clicked.
            ASSERT_TRUE(resume && again);
            EXPECT_EQ(resume->text(), "Resume at test 3 of 8");
            EXPECT_EQ(again->text(), "Start again");
            click(dialog, button);
        });
        EXPECT_EQ(questions.askResume("Kept?", "Resume at test 3 of 8"), choice) << button;
    }
    whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    // As with the save question, Escape falls back to the choice that keeps the answers, Resume.
    EXPECT_EQ(questions.askResume("Kept?", "Resume at test 3 of 8"), ResumeChoice::Resume);
}

TEST_F(Dialogs, ConfirmationsAndMessagesCarryThePlayersCaption) {
    // Runs once for Ok and once for Cancel, so confirm must report both outcomes.
    for (bool ok : {true, false}) {
        whenModal([ok](QWidget* dialog) {
            auto* box = dynamic_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            // The caption is the player's own and does not come from the call's arguments.
            EXPECT_EQ(box->windowTitle(), "KEV Quovis tool ver. 1.0 - player");
            EXPECT_EQ(box->text(), "Sure?");
            // The standard button is clicked directly rather than found by object name.
            box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        });
        // Ok gives true and Cancel gives false. The first argument is passed through and has no
        // checked effect here.
        EXPECT_EQ(questions.confirm(138, "Sure?"), ok);
    }
}

TEST(QtPlayerClockTest, TimersFireOnceNeverBeforeTheirDueTimeAndCancelledOnesNever) {
    QtPlayerClock clock;
    std::vector<std::pair<TimerId, ClockTime>> fired;
    // Records each firing with the clock time at which the handler ran, so the order and the
    // lateness of each timer can be checked.
    clock.setHandler([&](TimerId id) { fired.push_back({id, clock.now()}); });
    using std::chrono::microseconds;
    const ClockTime start = clock.now();
    // 2.5 ms: not a whole number of milliseconds.
    const ClockTime due = start + microseconds(2500);
    // Cancelled before its due time, FirstFrame must never fire. The exact count of two firings
    // below confirms this.
    clock.callAt(TimerId::FirstFrame, start + microseconds(500));
    clock.cancel(TimerId::FirstFrame);
    // Set a minute ahead so it could not fire during the test, then replaced by the call on the
    // next line.
    clock.callAt(TimerId::CommonFrame, start + std::chrono::seconds(60));
    clock.callAt(TimerId::CommonFrame, due);  // replaces the first due time
    clock.callAt(TimerId::LeftFlash, due + microseconds(1000));
    // waitFor polls until both firings are recorded. The ASSERT ends the test if they do not
    // arrive.
    ASSERT_TRUE(waitFor([&] { return fired.size() == 2; }));
    EXPECT_EQ(fired[0].first, TimerId::CommonFrame);
    // Due at 2500 µs after start, so a timer rounded down to 2 ms would fire too early and fail
    // this check.
    EXPECT_GE(fired[0].second, due);
    EXPECT_EQ(fired[1].first, TimerId::LeftFlash);
    // LeftFlash was due at 3500 µs, 1 ms after CommonFrame, and so fires second.
    EXPECT_GE(fired[1].second, due + microseconds(1000));
    // A due time already past fires at the next turn of the loop.
    clock.callAt(TimerId::SecondFrame, clock.now() - microseconds(100));
    // A third entry must appear even though its due time had already passed when it was set.
    ASSERT_TRUE(waitFor([&] { return fired.size() == 3; }));
    EXPECT_EQ(fired[2].first, TimerId::SecondFrame);
}

// While a sequence is decoded into memory the progress bar says so in its
// text; the plain bar shows no text, as before.
TEST(QtPlayerViewTest, TheProgressBarCarriesThePreparationsText) {
    MainWindow window;
    // The view drives the window's widgets, and the bar is looked up on the window by its object
    // name.
    QtPlayerView view(window);
    QProgressBar* bar = window.findChild<QProgressBar*>(on::progressBar);
    ASSERT_NE(bar, nullptr);
    // Before any controls are set, the bar shows no text.
    EXPECT_FALSE(bar->isTextVisible());
    ControlState row;
    // 4000 on the bar's 0 to 10000 range is the 40 % the text states.
    row.progress = 4000;
    row.progressText = "Preparing\u2026 40 %";
    view.setControls(row);
    EXPECT_TRUE(bar->isTextVisible());
    // fromUtf8 because the ellipsis in the literal is stored as UTF-8 bytes.
    EXPECT_EQ(bar->text(), QString::fromUtf8("Preparing\u2026 40 %"));
    EXPECT_EQ(bar->value(), 4000);
    row.progress = 0;
    row.progressText = "";
    // An empty text hides the bar's text again.
    view.setControls(row);
    EXPECT_FALSE(bar->isTextVisible());
    // A row without a text leaves the bar's text alone.
    row.progressText.reset();
    view.setControls(row);
    // Since the optional was reset, the bar keeps what the previous row left, which is no text.
    EXPECT_FALSE(bar->isTextVisible());
}


// The session's grey fills the window around the videos and in the gaps;
// the control panel keeps the window's colour; without a grey everything is
// as before.
TEST(QtPlayerViewTest, TheSurroundIsTheSessionsGrey) {
    MainWindow window;
    window.resize(1000, 760);
    // Shown and sized so that grab renders the real layout with its gaps.
    window.show();
    QtPlayerView view(window);
    QWidget* area = window.videoArea();
    QWidget* panel = window.controlPanel();
    // Three probe points in window coordinates: 4 px into the video area's corner, 3 px below the
    // top in the middle of the panel, and 4 px left of the panel in the gap beside it.
    const QPoint corner = area->mapTo(&window, QPoint(4, 4));
    const QPoint inPanel = panel->mapTo(&window, QPoint(panel->width() / 2, 3));
    const QPoint besidePanel = panel->mapTo(&window, QPoint(-4, panel->height() / 2));
    ASSERT_GT(panel->x(), 4) << "the panel leaves a gap beside it";
    const QImage before = window.grab().toImage();
    // The window's own colour, kept so the case without a grey can be compared with it.
    const QColor windowColour = before.pixelColor(corner);

    // 50 % of 255 is 127.5, drawn as 128 in each channel.
    view.setSurround(50);
    QImage grey = window.grab().toImage();
    EXPECT_EQ(grey.pixelColor(corner), QColor(128, 128, 128));
    EXPECT_EQ(grey.pixelColor(besidePanel), QColor(128, 128, 128));
    // The panel keeps its colour while the surround around it turns grey.
    EXPECT_EQ(grey.pixelColor(inPanel), before.pixelColor(inPanel));
    view.setSurround(0);
    // 0 % gives black.
    EXPECT_EQ(window.grab().toImage().pixelColor(corner), QColor(0, 0, 0));

    // No grey restores the window's own colour.
    view.setSurround(std::nullopt);
    const QImage after = window.grab().toImage();
    EXPECT_EQ(after.pixelColor(corner), windowColour);
    EXPECT_EQ(after.pixelColor(inPanel), before.pixelColor(inPanel));
}

// The grey interval covers the whole window, panels included, with DSCQS's
// announcement on it; the break shows its countdown and a Continue button
// that answers only when enabled.
TEST(QtPlayerViewTest, SessionScreensCoverTheWindow) {
    MainWindow window;
    window.resize(1000, 760);
    window.show();
    QtPlayerView view(window);
    // The session screen already exists, hidden, before any screen is asked for.
    auto* screen = window.findChild<SessionScreenWidget*>(on::sessionScreen);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isVisible());

    SessionScreen grey;
    grey.kind = SessionScreen::Kind::Grey;
    // 20 % of 255 is exactly 51, the colour expected inside the panel below.
    grey.greyPercent = 20;
    grey.leftText = "Sequence A";
    view.showSessionScreen(grey);
    ASSERT_TRUE(screen->isVisible());
    // The screen covers the whole window rect, so the control panel lies under it.
    EXPECT_EQ(screen->geometry(), window.rect());
    QWidget* panel = window.controlPanel();
    const QPoint inPanel = panel->mapTo(&window, QPoint(panel->width() / 2, 3));
    // A point in the panel now shows the screen's grey, not the panel's colour.
    EXPECT_EQ(window.grab().toImage().pixelColor(inPanel), QColor(51, 51, 51));
    auto* left = screen->findChild<QLabel*>(on::sessionLeftText);
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->isVisible());
    EXPECT_EQ(left->text(), "Sequence A");

    SessionScreen pause;
    pause.kind = SessionScreen::Kind::Break;
    pause.greyPercent = 50;
    pause.countdown = "4:59";
    view.showSessionScreen(pause);
    // Switching to a break hides the grey interval's left text.
    EXPECT_FALSE(left->isVisible());
    auto* countdown = screen->findChild<QLabel*>(on::breakCountdown);
    auto* button = screen->findChild<QPushButton*>(on::breakContinueButton);
    ASSERT_NE(countdown, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_EQ(countdown->text(), "4:59");
    // The spy counts continueRequested emissions from the window.
    QSignalSpy continued(&window, &MainWindow::continueRequested);
    QTest::mouseClick(button, Qt::LeftButton);
    // Until continueEnabled is set, a click on Continue emits nothing.
    EXPECT_EQ(continued.count(), 0);
    pause.continueEnabled = true;
    // Showing the same break again with continueEnabled set enables the button, so the next click
    // emits once.
    view.showSessionScreen(pause);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(continued.count(), 1);

    // A default SessionScreen hides the screen.
    view.showSessionScreen(SessionScreen{});
    EXPECT_FALSE(screen->isVisible());
}

}  // namespace
}  // namespace quovis
