#pragma once
// What the view shows of the playback control, as data: the control panel
// and the menu (ControlState) and the panels in the middle of the window
// (PanelState). The task player computes both after every change of state or
// step; the view only mirrors them.

#include <cstdint>
#include <optional>
#include <string>

#include "player/control/PlayerState.h"

namespace quovis {

// Every control the playback state touches. An empty optional is a blank
// cell: the view leaves that control as it was.
struct ControlState {
    PlayerState state = PlayerState::NoTask;

    // Menu "File".
    std::optional<bool> openTaskEnabled;
    std::optional<bool> taskMenuEnabled;  // "Restart Task" and "Quit Task"

    // The five buttons.
    std::optional<bool> backEnabled;
    std::optional<bool> playEnabled;
    std::optional<bool> pauseEnabled;
    std::optional<bool> restartSequenceEnabled;
    std::optional<bool> restartTaskEnabled;

    // The hot-key reminder: its group box and the label pairs of each key.
    std::optional<bool> hotKeysEnabled;
    std::optional<bool> voteLabelsEnabled;
    std::optional<bool> playPauseLabelsEnabled;
    std::optional<bool> rewindLabelsEnabled;  // "3 seconds back" and "Restart sequence"

    // Progress bar, 0..kProgressRange.
    std::optional<int> progress;
    // The text on the progress bar; empty shows none.
    std::optional<std::string> progressText;

    // The status fields.
    std::optional<std::string> status;
    std::optional<std::string> expertName;
    std::optional<std::string> taskName;
    std::optional<std::string> testNumber;

    bool operator==(const ControlState&) const = default;
};

constexpr int kProgressRange = 10000;

// Where the progress bar stands after framesShown of frameCount frames, in 64
// bits so that long streams do not overflow.
constexpr int progressOf(int64_t framesShown, int64_t frameCount) {
    if (frameCount <= 0 || framesShown <= 0) return 0;
    const int64_t value = framesShown * kProgressRange / frameCount;
    return static_cast<int>(value < kProgressRange ? value : kProgressRange);
}

// The hint panel, the instruction panel and the caption strips above the
// videos. At most one of the three groups is shown.
struct PanelState {
    bool hintShown = false;
    bool instructionsShown = false;

    // Instruction panel (filled whenever it is shown).
    std::string sequenceText;  // "Current video sequence:"
    std::string taskName;      // "Task name:"
    std::string testCount;     // "Amount of sequences:"
    std::string instructions;

    // Caption strips, while a sequence plays. A method with a caption per
    // window has a strip over each half; otherwise the left strip alone is
    // centred over the videos. A strip shows only with a caption in it: an
    // empty one would only hide what is under it.
    std::string leftCaption;
    std::string rightCaption;
    bool leftCaptionShown = false;
    bool rightCaptionShown = false;
    bool captionPerWindow = false;

    bool operator==(const PanelState&) const = default;
};

}  // namespace quovis
