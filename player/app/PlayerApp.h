#pragma once
// The player application: the command line's queue and screening switch,
// the main window, the task player and the start-up sequence (name entry,
// screening, then the first task or the Open Task dialog). It connects the
// window's keys, clicks and commands to the task player and shows the
// player's errors. One lives for the whole run, on the user-interface
// thread.

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/app/StartArguments.h"
#include "player/control/EventTimeMap.h"
#include "player/control/PlayerError.h"
#include "player/control/PlayerState.h"
#include "player/methods/ResultFile.h"

namespace quovis {

class MainWindow;
class MarkDialogs;
class QtMarkDialogs;
class PlayerClock;
class PlayerQuestions;
class QtPlayerClock;
class QtPlayerQuestions;
class QtPlayerView;
class KeyRepeatGuard;
class FocusKeeper;
class RandomSource;
class TaskPlayer;

// The colour-vision screening: the answers, or none when it was not run.
using Screening = std::function<std::optional<std::vector<int>>()>;

// What tests replace; every null or empty member is the real one.
struct PlayerAppParts {
    PlayerQuestions* questions = nullptr;
    PlayerClock* clock = nullptr;
    MarkDialogs* markDialogs = nullptr;
    RandomSource* random = nullptr;
    std::function<LocalTime()> localTime;
    Screening screening;
};

class PlayerApp : public QObject {
    Q_OBJECT

public:
    explicit PlayerApp(StartArguments arguments, PlayerAppParts parts = {});
    ~PlayerApp() override;

    // Shows the main window, checks the queue (IdNotTskFile empties it),
    // makes the task player (which loads the first queued task;
    // IdTaskUnreadable when it cannot) and queues the start-up call for when the event loop runs.
    void start();

    MainWindow& mainWindow() { return *window_; }
    TaskPlayer& player() { return *player_; }
    TaskQueue& queue() { return queue_; }
    const KeyRepeatGuard& keyRepeatGuard() const { return *keyRepeatGuard_; }
    bool screeningRequested() const { return screeningRequested_; }
    int queuedAtStart() const { return queuedAtStart_; }
    // Shows the error's message box, with the video's path for the messages
    // that name a file.
    void showError(const PlayerError& error);
    // An exception reached the event loop: IdUnhandledException, the task
    // abandoned.
    void handleUnhandledException();
    // Exit was pressed in the enter-name dialog at start-up.
    bool exitRequested() const { return exitRequested_; }

signals:
    // The start-up call has run (name entry, screening, first controls).
    void startedUp();

private:
    void startUp();
    void connectWindow();
    // Play or Back failed: the message names the file; the player stays
    // ready on the same step.
    void reportFailure(const PlayerResult<>& result);

    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<QtPlayerView> view_;
    std::unique_ptr<QtPlayerQuestions> qtQuestions_;
    std::unique_ptr<QtPlayerClock> qtClock_;
    std::unique_ptr<QtMarkDialogs> qtMarks_;
    std::unique_ptr<KeyRepeatGuard> keyRepeatGuard_;
    PlayerQuestions* questions_ = nullptr;
    PlayerClock* clock_ = nullptr;
    MarkDialogs* markDialogs_ = nullptr;
    RandomSource* random_ = nullptr;
    std::function<LocalTime()> localTime_;
    Screening screening_;

    TaskQueue queue_;
    // The vote keys' time stamps on the player's clock.
    EventTimeMap eventTimes_;
    std::unique_ptr<TaskPlayer> player_;
    bool screeningRequested_ = false;
    int queuedAtStart_ = 0;
    bool exitRequested_ = false;
    bool handlingException_ = false;
};

// The program without an option: the application over argv's arguments,
// until the main window closes. Returns 0 once the window has opened;
// without a display it says so and returns 2.
int runPlayer(int argc, char** argv);

}  // namespace quovis
