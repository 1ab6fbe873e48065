#pragma once
// What the control panel, the menu and the middle panels show in each state
// of the playback control, as one table of rows (one per PlayerState) and the
// pure functions that fill a row with the loaded task's figures. The task
// player hands their results to the view; tests read the rows themselves.

#include <array>
#include <string>

#include "player/control/ControlState.h"
#include "player/control/PlayerState.h"
#include "player/methods/MethodRunner.h"
#include "player/methods/StringTable.h"

namespace quovis {

// One cell of a row: a fixed value, one of the task's permissions, or blank
// (the view leaves that control as it was).
enum class Cell {
    Blank,
    Off,
    On,
    IfPause,   // the task's PauseAllowed
    IfRewind,  // the task's RewindAllowed
    IfVoting,  // the method votes during playback
};

struct ControlRow {
    PlayerState state;
    Cell openTask;
    Cell taskMenu;
    Cell back;
    Cell play;
    Cell pause;
    Cell restartSequence;
    Cell restartTask;
    Cell hotKeys;
    Cell voteLabels;
    Cell playPauseLabels;
    Cell rewindLabels;
    // The progress bar goes back to 0.
    bool resetsProgress;
    // The string-table id of the status text.
    int status;
    // The expert's name, the task's name and the test number are written
    // (otherwise those fields are left as they were).
    bool showsNames;
};

// Indexed by PlayerState's value.
inline constexpr std::array<ControlRow, 5> kControlTable{{
    {.state = PlayerState::NoTask,
     .openTask = Cell::On,
     .taskMenu = Cell::Off,
     .back = Cell::Off,
     .play = Cell::Off,
     .pause = Cell::Off,
     .restartSequence = Cell::Off,
     .restartTask = Cell::Off,
     .hotKeys = Cell::On,
     .voteLabels = Cell::On,
     .playPauseLabels = Cell::On,
     .rewindLabels = Cell::On,
     .resetsProgress = true,
     .status = IdStatusOpenTask,
     .showsNames = true},
    {.state = PlayerState::Ready,
     .openTask = Cell::Off,
     .taskMenu = Cell::On,
     .back = Cell::Off,
     .play = Cell::On,
     .pause = Cell::Off,
     .restartSequence = Cell::Off,
     .restartTask = Cell::On,
     .hotKeys = Cell::On,
     .voteLabels = Cell::IfVoting,
     .playPauseLabels = Cell::IfPause,
     .rewindLabels = Cell::IfRewind,
     .resetsProgress = true,
     .status = IdStatusStartTest,
     .showsNames = true},
    {.state = PlayerState::Playing,
     .openTask = Cell::Off,
     .taskMenu = Cell::On,
     .back = Cell::IfRewind,
     .play = Cell::Off,
     .pause = Cell::IfPause,
     .restartSequence = Cell::IfRewind,
     .restartTask = Cell::On,
     .hotKeys = Cell::Blank,
     .voteLabels = Cell::Blank,
     .playPauseLabels = Cell::Blank,
     .rewindLabels = Cell::Blank,
     .resetsProgress = false,
     .status = IdStatusPlaying,
     .showsNames = false},
    {.state = PlayerState::Paused,
     .openTask = Cell::Off,
     .taskMenu = Cell::On,
     .back = Cell::IfRewind,
     .play = Cell::On,
     .pause = Cell::Off,
     .restartSequence = Cell::IfRewind,
     .restartTask = Cell::On,
     .hotKeys = Cell::Blank,
     .voteLabels = Cell::Blank,
     .playPauseLabels = Cell::Blank,
     .rewindLabels = Cell::Blank,
     .resetsProgress = false,
     .status = IdStatusPaused,
     .showsNames = false},
    {.state = PlayerState::GivingResults,
     .openTask = Cell::Off,
     .taskMenu = Cell::Off,
     .back = Cell::Off,
     .play = Cell::Off,
     .pause = Cell::Off,
     .restartSequence = Cell::Off,
     .restartTask = Cell::Off,
     .hotKeys = Cell::Off,
     .voteLabels = Cell::Off,
     .playPauseLabels = Cell::Off,
     .rewindLabels = Cell::Off,
     .resetsProgress = false,
     .status = IdStatusGiveResults,
     .showsNames = true},
}};

constexpr const ControlRow& controlRow(PlayerState state) {
    return kControlTable[static_cast<std::size_t>(state)];
}

// What a row's cells are filled with: the loaded task's permissions and the
// names the status fields show (all false and empty without a task).
struct ControlFacts {
    bool pauseAllowed = false;
    bool rewindAllowed = false;
    bool votingEnabled = false;
    std::string expertName;
    std::string taskName;
    std::string testNumber;  // the step's progress text, cut to 50 characters
};

// The facts of the runner (null: no task) at step.
ControlFacts controlFactsOf(const MethodRunner* runner, int step, const std::string& expertName);

// The controls of state: its row with the cells filled from facts.
ControlState controlsFor(PlayerState state, const ControlFacts& facts);

// What the view shows after row has been applied over shown: each filled cell
// replaces the old value, a blank one keeps it.
ControlState mergeControls(ControlState shown, const ControlState& row);

// Which group of the middle panels a state shows.
enum class PanelGroup {
    None,
    Hint,          // "Open a task"
    Instructions,  // the next sequence's instruction panel
    Captions,      // the caption strips above the videos
};

struct PanelRow {
    PlayerState state;
    PanelGroup group;
};

// Indexed by PlayerState's value.
inline constexpr std::array<PanelRow, 5> kPanelTable{{
    {PlayerState::NoTask, PanelGroup::Hint},
    {PlayerState::Ready, PanelGroup::Instructions},
    {PlayerState::Playing, PanelGroup::Captions},
    {PlayerState::Paused, PanelGroup::Captions},
    {PlayerState::GivingResults, PanelGroup::None},
}};

// The panels of state for the runner's step (null: no task; the instruction
// panel and the captions then stay empty), with the video windows shown.
PanelState panelsFor(PlayerState state, const MethodRunner* runner, int step, bool leftShown,
                     bool rightShown);

}  // namespace quovis
