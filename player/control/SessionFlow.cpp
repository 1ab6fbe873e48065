/*
 * Runs the session around a task's tests. load reads the session settings and, when training clips
 * are named, builds a training runner from a one-pass copy of the task; beginTraining and
 * endTraining then swap it with the parked scored runner. Playing time builds up from playingShown
 * reports, and startBreakIfDue opens a break whose countdown breakTick redraws once a second on
 * the BreakTick timer. Grey and break screens both go through show, and onTimer takes them down
 * and calls the hooks. load calls reset first, so a failed load leaves a plain session.
 */
#include "player/control/SessionFlow.h"

#include <utility>

#include "common/MethodFacts.h"
#include "common/TaskFile.h"
#include "player/methods/StringTable.h"
#include "player/methods/TableText.h"

namespace quovis {

using namespace std::chrono_literals;

namespace {

// duration_cast truncates toward zero in ClockTime's own unit, so 1.5 becomes one and a half
// seconds at that unit's precision.
ClockTime fromSeconds(double seconds) {
    return std::chrono::duration_cast<ClockTime>(std::chrono::duration<double>(seconds));
}

ClockTime fromMinutes(double minutes) {
    return fromSeconds(minutes * 60);
}


// The message names the method and how many clips were given, as read from the method's facts.
std::string unfitTraining(TaskMethod method, int clips) {
    return tableFormat(IdTrainingUnfit, std::string(methodFacts(method).name).c_str(), clips);
}

}  // namespace

Result<Task> trainingTaskOf(const Task& task, const std::vector<std::string>& clipPaths) {
    const MethodFacts& facts = methodFacts(task.method);
    const int clips = static_cast<int>(clipPaths.size());
    // Fewer than two clips cannot make a test, and more than kMaxTaskVideos cannot fit a task;
    // both fail with the same message.
    if (clips < 2 || clips > kMaxTaskVideos) return failure(unfitTraining(task.method, clips));
    Task training = task;
    for (int i = 0; i < clips; ++i) {
        // A rating task has no reference; its training clips are graded
        // once each, with no hidden reference, repeat or known answer.
        training.assignVideo(i, clipPaths[std::size_t(i)], i == 0 && !facts.usesRatingScale);
        // The copy would otherwise carry the scored task's per-video settings over to the training
        // clips.
        TaskVideo& clip = training.mutableVideo(i);
        clip.sourcePath.reset();
        clip.shownTwice = false;
        clip.knownAnswer.reset();
    }
    training.setVideoCount(clips);
    // One pass: every clip once, every pair once, or the first clip against
    // each other one.
    const bool allPairs = facts.coverageOf(task.coverage) == TaskCoverage::AllPairs;
    // Worked example with 4 clips: a rating method gets 4 tests, all pairs gets 4*3/2 = 6, and
    // first-against-each gets 3.
    if (facts.usesRatingScale)
        training.setTestCount(clips);
    else
        training.setTestCount(allPairs ? clips * (clips - 1) / 2 : clips - 1);
    // Only methods that use repetitions have the count forced to one pass.
    if (facts.usesRepetitions) training.repetitions = 1;
    // Swap frames are switched off and their list emptied, so the training never swaps
    // mid-sequence.
    training.swapFramesEnabled = false;
    training.swapFrames.clear();
    return training;
}

std::string countdownText(ClockTime left) {
    // Rounds up to whole seconds: 59.2 s gives 60, shown as 1:00, and 1 ns gives 0:01. Zero or
    // negative time shows 0:00.
    const auto seconds = left <= 0ns ? 0 : (left + 1s - 1ns) / 1s;
    return tableFormat(IdBreakCountdown, static_cast<int>(seconds / 60),
                       static_cast<int>(seconds % 60));
}

SessionFlow::SessionFlow(PlayerView& view, PlayerClock& clock, Hooks hooks)
    : view_(view), clock_(clock), hooks_(std::move(hooks)) {}

SessionFlow::~SessionFlow() = default;

Result<void> SessionFlow::load(const std::string& taskPath, MarkDialogs& dialogs,
                               RandomSource& random) {
    // The previous session's timers, screen, surround and runners are dropped before anything new
    // is read.
    reset();
    Result<SessionSettings> read = readSessionFor(taskPath);
    if (!read) return failure(read.error());
    SessionSettings settings = std::move(*read);
    // The task file is read again with the player's rules only when training clips are listed;
    // each clip's path is resolved against the task's path.
    if (!settings.training.empty()) {
        Task task;
        if (Result<void> t = TaskFile::read(taskPath, task, TaskReadRules::Player); !t)
            return failure(t.error());
        std::vector<std::string> clips;
        for (const std::string& clip : settings.training)
            clips.push_back(trainingPathFor(taskPath, clip));
        Result<Task> trainingTask = trainingTaskOf(task, clips);
        if (!trainingTask) return failure(trainingTask.error());
        auto runner = createMethodRunnerFromTask(*trainingTask, dialogs, random);
        // A runner that cannot be created is reported with the same message as clips that cannot
        // form a test.
        if (!runner) return failure(unfitTraining(task.method, static_cast<int>(clips.size())));
        training_ = std::move(*runner);
    }
    // Settings are stored only after every step succeeded, so a failure leaves the defaults that
    // reset put in place.
    settings_ = std::move(settings);
    view_.setSurround(settings_.greyPercent);
    return {};
}

void SessionFlow::reset() {
    clock_.cancel(TimerId::GreyInterval);
    clock_.cancel(TimerId::BreakTick);
    // Only a grey or break screen is taken down; the usual window is left as it is.
    if (holdsScreen()) show(SessionScreen{});
    // A plain session leaves the window's colour alone.
    if (settings_.greyPercent) view_.setSurround(std::nullopt);
    settings_ = SessionSettings{};
    training_.reset();
    parked_.reset();
    inTraining_ = false;
    repeatOffered_ = false;
    played_ = 0ns;
    playingSince_.reset();
}

std::unique_ptr<MethodRunner> SessionFlow::beginTraining(std::unique_ptr<MethodRunner> scored) {
    // Without training the scored runner comes straight back and inTraining_ stays false.
    if (!training_) return scored;
    parked_ = std::move(scored);
    inTraining_ = true;
    return std::move(training_);
}

std::unique_ptr<MethodRunner> SessionFlow::endTraining(std::unique_ptr<MethodRunner> training) {
    // The training runner passed in is destroyed here; parked_ is left empty by the move.
    training.reset();
    inTraining_ = false;
    return std::move(parked_);
}

void SessionFlow::skipTraining() {
    training_.reset();
    parked_.reset();
    inTraining_ = false;
    // Marking the repeat as offered makes offerRepeat return false from now on.
    repeatOffered_ = true;
}

bool SessionFlow::offerRepeat() {
    // True only on the first call after a load or reset; every later call returns false.
    return !std::exchange(repeatOffered_, true);
}

void SessionFlow::show(SessionScreen screen) {
    screen_ = std::move(screen);
    view_.showSessionScreen(screen_);
}

bool SessionFlow::startGrey(const MethodRunner& runner, int step) {
    // A zero or negative interval means no grey: the caller opens the step at once.
    if (settings_.greyIntervalSeconds <= 0) return false;
    SessionScreen grey;
    grey.kind = SessionScreen::Kind::Grey;
    grey.greyPercent = settings_.greyPercent;
    // The captions DSCQS shows above the sequences: type I the one visible
    // first, type II one over each half.
    const TaskMethod method = runner.facts().method;
    if (method == TaskMethod::DscqsI || method == TaskMethod::DscqsII) {
        // A missing caption shows as empty text on the grey.
        grey.leftText = runner.caption(step, true, false).value_or("");
        if (runner.captionCount() == 2)
            grey.rightText = runner.caption(step, false, true).value_or("");
    }
    show(std::move(grey));
    // greyEnded is raised through onTimer when this timer fires after the interval's length.
    clock_.callAt(TimerId::GreyInterval, clock_.now() + fromSeconds(settings_.greyIntervalSeconds));
    return true;
}

void SessionFlow::playingShown(bool playing) {
    // Only changes between playing and not playing count; repeated reports of the same state leave
    // the timing as it is.
    if (playing && !playingSince_) {
        playingSince_ = clock_.now();
    } else if (!playing && playingSince_) {
        played_ += clock_.now() - *playingSince_;
        playingSince_.reset();
    }
}

ClockTime SessionFlow::playedTime() const {
    // The stretch still running is added, so the value is current while a sequence plays.
    return played_ + (playingSince_ ? clock_.now() - *playingSince_ : 0ns);
}

bool SessionFlow::startBreakIfDue() {
    // No break is due without a limit, or while a grey or break screen is already up.
    if (!settings_.breakAfterMinutes || holdsScreen()) return false;
    if (playedTime() < fromMinutes(*settings_.breakAfterMinutes)) return false;
    breakStart_ = clock_.now();
    // Starting at -1 lets the first tick's increment stand for zero elapsed seconds.
    breakSeconds_ = -1;
    breakTick();
    return true;
}

void SessionFlow::breakTick() {
    ++breakSeconds_;
    const ClockTime elapsed = std::chrono::seconds(breakSeconds_);
    const ClockTime length = fromMinutes(settings_.breakLengthMinutes);
    // With a 5-minute break, ticks 0 to 299 redraw the screen (5:00 down to 0:01), and tick 300
    // ends it.
    if (elapsed >= length) {
        endBreak();
        return;
    }
    SessionScreen pause;
    pause.kind = SessionScreen::Kind::Break;
    pause.greyPercent = settings_.greyPercent;
    pause.countdown = countdownText(length - elapsed);
    // Continue turns on once the elapsed seconds reach the break's minimum.
    pause.continueEnabled = elapsed >= fromMinutes(settings_.breakMinimumMinutes);
    show(std::move(pause));
    // Each tick is scheduled from breakStart_, not from now, so late timer calls do not push the
    // countdown back.
    clock_.callAt(TimerId::BreakTick, breakStart_ + elapsed + 1s);
}

void SessionFlow::continueBreak() {
    // Continue does nothing unless the break screen is up and its minimum has passed.
    if (screen_.kind == SessionScreen::Kind::Break && screen_.continueEnabled) endBreak();
}

void SessionFlow::endBreak() {
    clock_.cancel(TimerId::BreakTick);
    // The playing time counts again from zero; a sequence still playing restarts its stretch at
    // now.
    played_ = 0ns;
    if (playingSince_) playingSince_ = clock_.now();
    show(SessionScreen{});
    if (hooks_.breakEnded) hooks_.breakEnded();
}

bool SessionFlow::onTimer(TimerId id) {
    switch (id) {
        case TimerId::GreyInterval:
            // A grey timer arriving after the grey is gone is still the session's, so it is
            // swallowed.
            if (screen_.kind != SessionScreen::Kind::Grey) return true;
            show(SessionScreen{});
            if (hooks_.greyEnded) hooks_.greyEnded();
            return true;
        case TimerId::BreakTick:
            if (screen_.kind == SessionScreen::Kind::Break) breakTick();
            return true;
        default:
            // Timers other than these two belong to the player.
            return false;
    }
}

}  // namespace quovis
