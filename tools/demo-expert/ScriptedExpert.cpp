#include "tools/demo-expert/ScriptedExpert.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <csignal>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "player/app/ControlPanel.h"
#include "player/app/MainWindow.h"
#include "player/app/ObjectNames.h"
#include "player/app/PlayerApp.h"
#include "player/app/VideoWindow.h"
#include "player/control/TaskPlayer.h"
#include "player/methods/MethodRunner.h"
#include "player/methods/Random.h"
#include "player/methods/StringTable.h"
#include "tools/demo-expert/VirtualClock.h"

namespace quovis::demo {

namespace {

namespace on = objectNames;

// Far more Play presses than any task of twenty videos needs: a run that
// gets this far is going round in circles.
constexpr int kMaxPlays = 2000;
// DSCQS type I: the expert looks at the other sequence every this many frames.
constexpr int kSwitchEvery = 40;

QString indexedName(const char* name, int index) {
    return QString::fromLatin1(name) + QString::number(index);
}

}  // namespace

ScriptedExpert::ScriptedExpert(Judge& judge, std::string taskPath, ExpertOptions options)
    : judge_(judge), taskPath_(std::move(taskPath)), options_(options) {
    turn_.setInterval(0);
    connect(&turn_, &QTimer::timeout, this, &ScriptedExpert::act);
}

Result<std::string> ScriptedExpert::run() {
    VirtualClock clock;
    SeededRandom draws(judge_.persona().seed);
    PlayerAppParts parts;
    parts.questions = this;
    parts.clock = &clock;
    parts.random = &draws;
    {
        PlayerApp app(classifyArguments(std::vector<std::string>{taskPath_}), parts);
        app_ = &app;
        connect(&app, &PlayerApp::startedUp, this, [this] {
            startedUp_ = true;
            app_->mainWindow().activateWindow();
            // The expert has an opinion of every video of the task.
            if (const MethodRunner* runner = app_->player().runner())
                for (int v = 0; v < runner->videoCount(); ++v)
                    if (auto known = judge_.qualities().of(runner->videoPath(v).value_or(""));
                        !known)
                        fail(known.error());
        });
        clock.setAfterTick([this](TimerId id) { onTick(id); });
        app.start();
        turn_.start();
        QCoreApplication::exec();
        turn_.stop();
        clock.setAfterTick({});
        app_ = nullptr;
    }
    if (!failure_.empty()) return failure(failure_);
    if (!finished_) return failure("the player stopped before the task was finished");
    return resultPath_;
}

// ---- The player's questions -------------------------------------------------

bool ScriptedExpert::confirm(int messageId, const std::string& text) {
    // Only a failed save leads to a confirmation here: dropping the answers;
    // and the end of a training, which this expert does not watch twice.
    if (messageId == IdConfirmDiscardResults) return true;
    if (messageId == IdRepeatTraining) return false;
    fail("unexpected question: " + text);
    return false;
}

void ScriptedExpert::showMessage(int messageId, const std::string& text) {
    if (messageId == IdResultsSaved && app_ && app_->player().runner()) {
        finished_ = true;
        resultPath_ = app_->player().runner()->resultFilePath();
        return;
    }
    fail(text);
}

std::optional<std::string> ScriptedExpert::askExpertName(const std::string&) {
    // A refused name is not typed again: the run has failed already.
    if (!failure_.empty()) return std::nullopt;
    if (newNames_ > 0) return judge_.persona().name + " " + std::to_string(newNames_ + 1);
    return judge_.persona().name;
}

NamesConflictChoice ScriptedExpert::askNamesConflict() {
    // The demo runs again over the same task: the newer answers replace the
    // older ones of the same expert, unless the expert is one of several of
    // the same name, who each keep their own.
    if (!options_.newNameOnConflict) return NamesConflictChoice::Overwrite;
    ++newNames_;
    return NamesConflictChoice::ChangeName;
}

ResumeChoice ScriptedExpert::askResume(const std::string&, const std::string& resumeButton) {
    // Said on standard error, so that whoever runs the expert sees it.
    if (options_.onJournal == ResumeChoice::Resume)
        std::fprintf(stderr, "%s: %s\n", judge_.persona().name.c_str(), resumeButton.c_str());
    return options_.onJournal;
}

SaveFailedChoice ScriptedExpert::askSaveFailed(const std::string& text) {
    fail(text);
    return SaveFailedChoice::Discard;
}

std::optional<std::string> ScriptedExpert::chooseFolder(const std::string&) {
    return std::nullopt;
}

std::optional<std::string> ScriptedExpert::chooseTaskFile() {
    return std::nullopt;
}

// ---- Acting -----------------------------------------------------------------

void ScriptedExpert::fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
}

void ScriptedExpert::act() {
    if (!failure_.empty() || finished_) {
        // Every loop ends, the dialogs' own with the application's.
        if (QWidget* modal = QApplication::activeModalWidget())
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(0);
        if (finished_ && failure_.empty() && app_ && app_->player().state() != PlayerState::NoTask)
            return;  // the save is still being reported
        QCoreApplication::exit(failure_.empty() ? 0 : 1);
        return;
    }
    if (!startedUp_) {
        if (app_ && app_->exitRequested()) fail("the player was left at its name dialog");
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal->property("answered").toBool()) return;
        modal->setProperty("answered", true);
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog || !modal->objectName().endsWith("MarkDialog")) {
            fail("an unexpected dialog came up: " + modal->objectName().toStdString() + " \"" +
                 modal->windowTitle().toStdString() + "\"");
            return;
        }
        answer(*dialog);
        return;
    }
    switch (app_->player().state()) {
        case PlayerState::Ready:
            countAnsweredStep();
            // A grey interval or a break passes on the clock by itself.
            if (!app_->player().session().holdsScreen()) play();
            break;
        case PlayerState::NoTask:
            fail("the player has no task to play");
            break;
        default:
            break;
    }
}

void ScriptedExpert::countAnsweredStep() {
    const MethodRunner* runner = app_->player().runner();
    if (!playedTest_ || !runner) return;
    const int test = *std::exchange(playedTest_, std::nullopt);
    const auto& results = runner->plan().results();
    if (test < 0 || test >= int(results.size())) return;
    // As the player's journal counts them: the test's answers changed, or
    // the method takes its answers while the sequence plays.
    if (results[std::size_t(test)] == answersBefore_ && !runner->votingEnabled()) return;
    if (++answeredSteps_ != options_.killAfter) return;
    // Dies as a machine does: no handler, no saving, no cleaning up.
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), 9);
#else
    ::kill(::getpid(), SIGKILL);
#endif
}

void ScriptedExpert::play() {
    TaskPlayer& player = app_->player();
    const MethodRunner* runner = player.runner();
    if (!runner) return;
    if (++plays_ > kMaxPlays) {
        fail("the task did not end after " + std::to_string(kMaxPlays) + " plays");
        return;
    }
    const int step = player.step();
    const bool training = player.session().inTraining();
    // Training answers are never kept: they are not answered steps.
    playedTest_ = training ? std::nullopt : std::optional<int>(runner->testOfStep(step));
    if (playedTest_ && *playedTest_ >= 0 && *playedTest_ < runner->plan().testCount())
        answersBefore_ = runner->plan().results()[std::size_t(*playedTest_)];
    // The training's steps are counted apart, so that the scored steps are
    // viewed as in a session without training.
    viewing_ = (training ? trainingViewings_ : viewings_)[step]++;
    judge_.beginViewing(step, viewing_);
    if (runner->sourceCount() == 2) {
        for (int side = 0; side < 2; ++side)
            impression_[side] = judge_.view(runner->pairVideoPath(step, side).value_or(""));
    } else {
        const double seen = judge_.view(runner->stepVideoPath(step).value_or(""));
        // DSIS shows a test's reference at its even step.
        if (runner->facts().method == TaskMethod::Dsis && step % 2 == 0)
            referenceImpression_ = seen;
        else
            impression_[0] = seen;
    }
    lastFrame_ = -1;
    QTest::mouseClick(app_->mainWindow().controlPanel()->playButton(), Qt::LeftButton);
}

int ScriptedExpert::videoOnLeft() const {
    const MainWindow& window = app_->mainWindow();
    return window.videoWindow(0)->x() <= window.videoWindow(1)->x() ? 0 : 1;
}

void ScriptedExpert::onTick(TimerId) {
    if (!app_ || !startedUp_ || finished_ || !failure_.empty()) return;
    TaskPlayer& player = app_->player();
    const MethodRunner* runner = player.runner();
    const VideoSource* first = player.source(0);
    if (!runner || !first || player.state() != PlayerState::Playing) return;
    // Flash ticks show no new frame.
    const int frame = first->position() - first->firstFrame();
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    MainWindow& window = app_->mainWindow();
    if (runner->votingEnabled() && player.source(1)) {
        judge_.beginViewing(player.step(), viewing_, frame + 1);
        const int left = videoOnLeft();
        const double leftLooks = impression_[left];
        const double rightLooks = impression_[1 - left];
        if (judge_.chance(Judge::voteChance(leftLooks, rightLooks)))
            QTest::keyClick(&window, Qt::Key_Left);
        if (judge_.chance(Judge::voteChance(rightLooks, leftLooks)))
            QTest::keyClick(&window, Qt::Key_Right);
    }
    if (runner->switchingEnabled() && frame % kSwitchEvery == kSwitchEvery / 2)
        QTest::keyClick(&window, Qt::Key_Tab);
}

// ---- Mark dialogs -----------------------------------------------------------

void ScriptedExpert::answer(QDialog& dialog) {
    judge_.beginViewing(app_->player().step(), viewing_, -1);
    const QString name = dialog.objectName();
    if (name == on::scacjMarkDialog)
        answerScacj(dialog);
    else if (name == on::dsisMarkDialog)
        answerDsis(dialog);
    else if (name == on::dscqsMarkDialog)
        answerDscqs(dialog);
    else if (name == on::samviqMarkDialog)
        answerSamviq(dialog);
    else if (name == on::acrMarkDialog)
        answerAcr(dialog);
    else
        fail("a mark dialog the expert does not know: " + name.toStdString());
}

bool ScriptedExpert::wantsAnotherLook(QDialog& dialog) {
    const TaskPlayer& player = app_->player();
    const int test = player.runner()->testOfStep(player.step());
    if (rewatchedTests_.contains(test) || !judge_.chance(judge_.persona().rewatch)) return false;
    rewatchedTests_.insert(test);
    click(dialog, on::watchAgainButton);
    return true;
}

void ScriptedExpert::answerScacj(QDialog& dialog) {
    if (wantsAnotherLook(dialog)) return;
    setTrackbar(dialog, on::markTrackbar, Judge::scacjPosition(impression_[0], impression_[1]));
    click(dialog, on::markOkButton);
}

void ScriptedExpert::answerDsis(QDialog& dialog) {
    if (wantsAnotherLook(dialog)) return;
    // The trackbar runs from grade 5 at the top (position 1) down to 1.
    setTrackbar(dialog, on::markTrackbar,
                6 - Judge::dsisGrade(referenceImpression_, impression_[0]));
    click(dialog, on::markOkButton);
}

void ScriptedExpert::answerDscqs(QDialog& dialog) {
    if (wantsAnotherLook(dialog)) return;
    setTrackbar(dialog, on::markTrackbarA, 6 - Judge::dscqsGrade(impression_[0]));
    setTrackbar(dialog, on::markTrackbarB, 6 - Judge::dscqsGrade(impression_[1]));
    click(dialog, on::markOkButton);
}

void ScriptedExpert::answerSamviq(QDialog& dialog) {
    const TaskPlayer& player = app_->player();
    const int watched = player.step();  // 0 is the named reference
    const int sequences = player.runner()->testCount() - 1;
    if (watched > 0) {
        // The trackbar's top is 100: the position is the distance from it.
        setTrackbar(dialog, on::markTrackbar, 100 - Judge::samviqMark(impression_[0]));
        samviqMarked_.insert(watched);
    }
    // Choosing another cell keeps the mark just set; the reference may be
    // looked at once more on the way.
    if (watched > 0 && !samviqReferenceAgain_ && int(samviqMarked_.size()) < sequences &&
        judge_.chance(judge_.persona().rewatch)) {
        samviqReferenceAgain_ = true;
        click(dialog, indexedName(on::samviqCellButton, 0));
        click(dialog, on::watchVideoButton);
        return;
    }
    for (int s = 1; s <= sequences; ++s) {
        // A resumed run finds the sequences marked before in the player.
        if (samviqMarked_.contains(s) || player.runner()->plan().isMarked(s)) continue;
        click(dialog, indexedName(on::samviqCellButton, s));
        click(dialog, on::watchVideoButton);
        return;
    }
    click(dialog, on::finishTaskButton);
}

void ScriptedExpert::answerAcr(QDialog& dialog) {
    // Shown once: no second look. The trackbar's value is the grade.
    const RatingScale scale = app_->player().runner()->ratingScale();
    setTrackbar(dialog, on::markTrackbar, Judge::acrGrade(scale, impression_[0]));
    click(dialog, on::markOkButton);
}

void ScriptedExpert::setTrackbar(QDialog& dialog, const char* name, int position) {
    auto* trackbar = dialog.findChild<QSlider*>(QString::fromLatin1(name));
    if (!trackbar || !trackbar->isEnabled()) {
        fail(std::string("no trackbar to move in the mark dialog: ") + name);
        dialog.done(0);
        return;
    }
    trackbar->setValue(position);
}

void ScriptedExpert::click(QDialog& dialog, const QString& name) {
    if (!failure_.empty()) return;
    auto* button = dialog.findChild<QPushButton*>(name);
    if (!button || !button->isEnabled()) {
        fail("no button to press in the mark dialog: " + name.toStdString());
        dialog.done(0);
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace quovis::demo
