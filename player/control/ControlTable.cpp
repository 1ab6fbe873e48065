/*
 * Turns a playback state into what the view shows. controlFactsOf gathers the loaded task's
 * permissions and names from a runner, or keeps defaults without one; controlsFor reads the
 * state's row in kControlTable and fills every cell from those facts; mergeControls lays that
 * result over what the view already shows, so blank cells keep the old values. panelsFor is
 * separate: it picks the state's group from kPanelTable and fills the instruction panel or the
 * caption strips from the runner. None of the functions keeps state between calls.
 */
#include "player/control/ControlTable.h"

#include "player/methods/TableText.h"

namespace quovis {
namespace {

constexpr std::size_t kTestNumberLimit = 50;
constexpr std::size_t kSequenceTextLimit = 100;

// Keeps the first limit bytes of text; shorter text, including an empty string, comes back
// unchanged.
std::string cut(std::string text, std::size_t limit) {
    if (text.size() > limit) text.resize(limit);
    return text;
}

// A Blank cell gives an empty optional, so mergeControls keeps the view's value; the If cells take
// the task's flag, which is false without a runner because ControlFacts defaults it.
std::optional<bool> fill(Cell cell, const ControlFacts& facts) {
    switch (cell) {
        case Cell::Blank:
            return std::nullopt;
        case Cell::Off:
            return false;
        case Cell::On:
            return true;
        case Cell::IfPause:
            return facts.pauseAllowed;
        case Cell::IfRewind:
            return facts.rewindAllowed;
        case Cell::IfVoting:
            return facts.votingEnabled;
    }
    // Only a Cell value outside the enumerators gets here; it is treated as blank.
    return std::nullopt;
}

}  // namespace

ControlFacts controlFactsOf(const MethodRunner* runner, int step, const std::string& expertName) {
    ControlFacts facts;
    facts.expertName = expertName;
    // Without a runner only the expert name is set, so a row that shows names still writes the
    // expert and blanks the task name and test number.
    if (!runner) return facts;
    facts.pauseAllowed = runner->pauseAllowed();
    facts.rewindAllowed = runner->rewindAllowed();
    facts.votingEnabled = runner->votingEnabled();
    facts.taskName = runner->taskName();
    // For example, a 60-byte progress text keeps its first 50 bytes as the test number.
    facts.testNumber = cut(runner->progressText(step), kTestNumberLimit);
    return facts;
}

ControlState controlsFor(PlayerState state, const ControlFacts& facts) {
    const ControlRow& row = controlRow(state);
    ControlState c;
    c.state = state;
    c.openTaskEnabled = fill(row.openTask, facts);
    c.taskMenuEnabled = fill(row.taskMenu, facts);
    c.backEnabled = fill(row.back, facts);
    c.playEnabled = fill(row.play, facts);
    c.pauseEnabled = fill(row.pause, facts);
    c.restartSequenceEnabled = fill(row.restartSequence, facts);
    c.restartTaskEnabled = fill(row.restartTask, facts);
    c.hotKeysEnabled = fill(row.hotKeys, facts);
    c.voteLabelsEnabled = fill(row.voteLabels, facts);
    c.playPauseLabelsEnabled = fill(row.playPauseLabels, facts);
    c.rewindLabelsEnabled = fill(row.rewindLabels, facts);
    // Playing and Paused leave progress empty, so the bar keeps its place; progressText is never
    // set here.
    if (row.resetsProgress) c.progress = 0;
    // Status is filled in every state, so each change of state replaces the status text.
    c.status = tableText(row.status);
    // Without showsNames the three fields stay empty, so after merging, Playing keeps the names
    // and test number that Ready wrote.
    if (row.showsNames) {
        c.expertName = facts.expertName;
        c.taskName = facts.taskName;
        c.testNumber = facts.testNumber;
    }
    return c;
}

// Example: if shown.playEnabled is true and row.playEnabled is empty, the result stays true; if
// row.playEnabled is false, it becomes false.
ControlState mergeControls(ControlState shown, const ControlState& row) {
    auto merge = [](auto& into, const auto& from) {
        if (from) into = from;
    };
    shown.state = row.state;
    merge(shown.openTaskEnabled, row.openTaskEnabled);
    merge(shown.taskMenuEnabled, row.taskMenuEnabled);
    merge(shown.backEnabled, row.backEnabled);
    merge(shown.playEnabled, row.playEnabled);
    merge(shown.pauseEnabled, row.pauseEnabled);
    merge(shown.restartSequenceEnabled, row.restartSequenceEnabled);
    merge(shown.restartTaskEnabled, row.restartTaskEnabled);
    merge(shown.hotKeysEnabled, row.hotKeysEnabled);
    merge(shown.voteLabelsEnabled, row.voteLabelsEnabled);
    merge(shown.playPauseLabelsEnabled, row.playPauseLabelsEnabled);
    merge(shown.rewindLabelsEnabled, row.rewindLabelsEnabled);
    merge(shown.progress, row.progress);
    merge(shown.progressText, row.progressText);
    merge(shown.status, row.status);
    merge(shown.expertName, row.expertName);
    merge(shown.taskName, row.taskName);
    merge(shown.testNumber, row.testNumber);
    return shown;
}

PanelState panelsFor(PlayerState state, const MethodRunner* runner, int step, bool leftShown,
                     bool rightShown) {
    PanelState p;
    // The state indexes the table directly, so it must be one of the five values the table holds.
    switch (kPanelTable[static_cast<std::size_t>(state)].group) {
        case PanelGroup::None:
            break;
        case PanelGroup::Hint:
            p.hintShown = true;
            break;
        case PanelGroup::Instructions:
            // Without a runner the instruction panel stays hidden rather than showing empty.
            if (!runner) break;
            p.instructionsShown = true;
            p.sequenceText = cut(runner->sequenceText(step), kSequenceTextLimit);
            p.taskName = runner->taskName();
            p.testCount = std::to_string(runner->testCount());
            p.instructions = runner->instructions(step);
            break;
        case PanelGroup::Captions:
            if (!runner) break;
            // With more than one caption, each window gets its own: the left caption is asked with
            // only the left window's visibility and the right with only the right's.
            if (runner->captionCount() > 1) {
                p.leftCaption = runner->caption(step, leftShown, false).value_or("");
                p.rightCaption = runner->caption(step, false, rightShown).value_or("");
                p.captionPerWindow = true;
            } else {
                // A single caption is asked with both windows' visibility and goes into the left
                // strip, which the view centres.
                p.leftCaption = runner->caption(step, leftShown, rightShown).value_or("");
            }
            p.leftCaptionShown = !p.leftCaption.empty();
            p.rightCaptionShown = p.captionPerWindow && !p.rightCaption.empty();
            break;
    }
    return p;
}

}  // namespace quovis
