/*
 * Builds the player from the parsed command line and optional replacement parts, and starts it in
 * two steps. start() shows the window, checks the queue and creates the TaskPlayer. A queued
 * startUp() then runs name entry, the optional screening and the resume offer from inside the
 * event loop. The window's signals reach the TaskPlayer through lambdas that hold a reference to
 * it, and results of play, back and toggle become message boxes through showError. start()
 * installs the application's exception handler, which captures this, and the destructor removes
 * it.
 */
#include "player/app/PlayerApp.h"

#include <QGuiApplication>
#include <QMetaObject>

#include "desktop/DisplayCheck.h"
#include "desktop/FocusKeeper.h"
#include "player/app/KeyRepeatGuard.h"
#include "player/app/MainWindow.h"
#include "player/app/MarkDialogsQt.h"
#include "player/app/PlayerApplication.h"
#include "player/app/QtPlayerClock.h"
#include "player/app/QtPlayerQuestions.h"
#include "player/app/QtPlayerView.h"
#include "player/app/ScreeningDialog.h"
#include "player/app/VideoWindow.h"
#include "player/control/TaskPlayer.h"
#include "player/methods/StringTable.h"

namespace quovis {

// Questions, clock and mark dialogs are each taken from parts when given. Otherwise a Qt
// implementation is created and owned by a unique_ptr member, and the raw pointer points at it, so
// the rest of the class uses only the raw pointers. view_ is built from *window_, which works
// because window_ is declared and therefore initialised first.
PlayerApp::PlayerApp(StartArguments arguments, PlayerAppParts parts)
    : window_(std::make_unique<MainWindow>()),
      view_(std::make_unique<QtPlayerView>(*window_)),
      random_(parts.random),
      localTime_(parts.localTime ? std::move(parts.localTime) : localTimeNow),
      screening_(std::move(parts.screening)),
      screeningRequested_(arguments.screeningRequested) {
    keyRepeatGuard_ = std::make_unique<KeyRepeatGuard>();
    new FocusKeeper(window_.get());
    if (parts.questions) {
        questions_ = parts.questions;
    } else {
        qtQuestions_ = std::make_unique<QtPlayerQuestions>(window_.get());
        questions_ = qtQuestions_.get();
    }
    if (parts.clock) {
        clock_ = parts.clock;
    } else {
        qtClock_ = std::make_unique<QtPlayerClock>();
        clock_ = qtClock_.get();
    }
    if (parts.markDialogs) {
        markDialogs_ = parts.markDialogs;
    } else {
        qtMarks_ = std::make_unique<QtMarkDialogs>(window_.get());
        markDialogs_ = qtMarks_.get();
    }
    // The default screening runs the dialog over the main window and captures this, so it is only
    // valid while this PlayerApp lives.
    if (!screening_)
        screening_ = [this] {
            return std::optional<std::vector<int>>(runScreening(window_.get()));
        };
    // The command-line paths are copied in the order given, and the first is the task the player
    // loads first.
    queue_ = TaskQueue(std::deque<std::string>(arguments.queue.begin(), arguments.queue.end()));
}

// The handler is cleared before anything else because it captures this; an exception delivered
// afterwards would otherwise call into a destroyed object.
PlayerApp::~PlayerApp() {
    if (auto* application = qobject_cast<PlayerApplication*>(QCoreApplication::instance()))
        application->setExceptionHandler(nullptr);
    // The task player stops its clocks and closes its sources while the
    // windows they draw into still exist.
    player_.reset();
}

void PlayerApp::start() {
    // The window goes up first, so the error boxes below have their owner on screen.
    window_->showOnWholeScreen();

    std::vector<std::string> paths(queue_.paths().begin(), queue_.paths().end());
    // When checkQueue rejects the list, the whole queue is cleared, not just one entry.
    // queuedAtStart_ is then 0, and startUp opens the Open Task dialog.
    if (!checkQueue(paths)) {
        queue_.clear();
        showError(PlayerError{IdNotTskFile});
    }
    queuedAtStart_ = int(queue_.size());

    // The parts hold references to members of this object; the destructor resets player_ before
    // any of them go.
    TaskPlayerParts parts{*view_, *questions_, *clock_, *markDialogs_, queue_};
    parts.random = random_;
    parts.localTime = localTime_;
    // Sequences this machine cannot decode in real time are decoded into
    // memory before they play.
    parts.preDecode.liveSpeed = measureLiveSpeed;
    player_ = std::make_unique<TaskPlayer>(parts);
    // A failed first load empties the queue and zeroes queuedAtStart_, so start-up also falls back
    // to the Open Task dialog. player_ exists by now, so the player's own box shows the error.
    if (const std::optional<PlayerError> failed = player_->takeStartError()) {
        showError(*failed);
        queue_.clear();
        queuedAtStart_ = 0;
    }

    // connectWindow dereferences player_, so it must run after the player is made.
    connectWindow();
    if (auto* application = qobject_cast<PlayerApplication*>(QCoreApplication::instance()))
        application->setExceptionHandler([this] { handleUnhandledException(); });
    view_->placePanels();
    // Queued so that startUp runs inside application.exec() in runPlayer. QCoreApplication::exit
    // has no effect before the loop is running, so the Exit path below needs that loop.
    QMetaObject::invokeMethod(this, &PlayerApp::startUp, Qt::QueuedConnection);
}

void PlayerApp::startUp() {
    // Errors ask again, and only Accepted or Exit leave the loop; any other entry value also asks
    // again.
    for (;;) {
        const PlayerResult<NameEntry> entry = player_->enterName();
        if (!entry) {
            showError(entry.error());
            continue;
        }
        if (*entry == NameEntry::Accepted) break;
        if (*entry == NameEntry::Exit) {
            // Nothing is saved; the program ends as soon as the loop returns.
            exitRequested_ = true;
            // Without the guard the window closes without asking the player.
            window_->setCloseGuard(nullptr);
            QCoreApplication::exit(0);
            return;
        }
    }
    // The screening runs only when the switch was given; its answers, or nullopt, go to the
    // player.
    if (screeningRequested_) player_->setScreeningAnswers(screening_());
    player_->offerResume();
    player_->updateControls();
    window_->showOnWholeScreen();
    emit startedUp();
    // Queued so that startUp returns before the modal Open Task dialog blocks in its own loop.
    if (queuedAtStart_ == 0)
        QMetaObject::invokeMethod(
            this, [this] { player_->openTaskDialog(); }, Qt::QueuedConnection);
}

void PlayerApp::connectWindow() {
    MainWindow& w = *window_;
    TaskPlayer& p = *player_;
    // Commands that return a PlayerResult go through reportFailure; the others ignore their
    // outcome.
    connect(&w, &MainWindow::openTaskRequested, this, [&p] { p.openTaskDialog(); });
    connect(&w, &MainWindow::restartTaskRequested, this, [&p] { p.restartTask(); });
    connect(&w, &MainWindow::quitTaskRequested, this, [&p] { p.quitTask(); });
    connect(&w, &MainWindow::togglePlayRequested, this,
            [this] { reportFailure(player_->togglePlay()); });
    connect(&w, &MainWindow::playRequested, this, [this] { reportFailure(player_->play()); });
    connect(&w, &MainWindow::pauseRequested, this, [&p] { p.pause(); });
    connect(&w, &MainWindow::backRequested, this, [this] { reportFailure(player_->back()); });
    connect(&w, &MainWindow::restartSequenceRequested, this, [&p] { p.restartSequence(); });
    connect(&w, &MainWindow::switchRequested, this, [&p] { p.switchVideos(); });
    connect(&w, &MainWindow::continueRequested, this, [&p] { p.continueBreak(); });
    connect(&w, &MainWindow::voteRequested, this, [this, &p](int side, quint64 timestamp) {
        // The platforms without a window system stamp no real time.
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            timestamp = 0;
        // Side 1 is Right and any other value Left. eventTimes_ turns the key's time stamp into
        // player-clock time, given the clock's current time.
        p.vote(side == 1 ? Side::Right : Side::Left, eventTimes_.map(timestamp, clock_->now()));
    });
    connect(&w, &MainWindow::videoAreaResized, this, [this] { view_->placePanels(); });
    // A window shown again gets its picture from its source, once the
    // operation that showed it is over.
    for (int video = 0; video < 2; ++video)
        connect(
            w.videoWindow(video), &VideoWindow::exposed, this, [&p] { p.repaint(); },
            Qt::QueuedConnection);
    // Closing the window first asks the player whether that is allowed.
    w.setCloseGuard([&p] { return p.mayClose(); });
}

void PlayerApp::reportFailure(const PlayerResult<>& result) {
    // Success is ignored; only an error opens a box.
    if (!result) showError(result.error());
}

void PlayerApp::showError(const PlayerError& error) {
    // Errors from start() before the player exists, such as IdNotTskFile, go straight to the
    // questions' message box with errorMessage's text.
    if (!player_) {
        questions_->showMessage(error.id, errorMessage(error));
        return;
    }
    // The task player's own box keeps its operations still while it shows.
    player_->showError(error);
}

void PlayerApp::handleUnhandledException() {
    // The flag stops re-entry: an exception thrown while the box shows or the task is abandoned
    // reaches notify again, and the nested call returns at once.
    if (handlingException_ || !player_) return;
    handlingException_ = true;
    showError(PlayerError{IdUnhandledException});
    player_->abandonTask();
    handlingException_ = false;
}

int runPlayer(int argc, char** argv) {
    // argv[0] is left out; everything after it is classified as a player argument.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    DisplayCheck display("ruxplayer");
    if (!display.displayNamed()) return kNoDisplayExitCode;
    // Qt sees only the program's name: every argument is the player's, a
    // task file or the screening switch, whatever it looks like.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    PlayerApplication application(qtArgc, qtArgv);
    display.made();
    PlayerApp app(classifyArguments(arguments));
    app.start();
    // The loop's return value is not used; the run ends with 0 whatever stopped the loop.
    application.exec();
    return 0;
}

}  // namespace quovis
