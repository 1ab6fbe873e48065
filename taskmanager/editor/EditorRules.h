#pragma once
// The task editor's rules that need no window: which controls are enabled for
// a number of files, a method and a coverage; the range of the number of
// tests; what a task name and a video path may hold.
// Saving and opening: taskmanager/editor/SaveOpenRules.h.

#include <cstdint>
#include <optional>
#include <string>

#include "common/Task.h"
#include "taskmanager/editor/EditorQuestions.h"

namespace quovis {

struct EditorEnabling {
    bool testCount = false;         // slider, its label and the "Amount of tests" group
    bool averageFramerate = false;
    bool rewindAndPause = false;    // "enable rewind", "enable pause"
    bool methodBox = false;
    bool coverage = false;          // group and both radio buttons
    bool repetitions = false;       // "repetitions:" and its edit
    bool swapFrames = false;
    bool setReference = false;
    bool rating = false;            // "Rating..." button and menu item

    bool operator==(const EditorEnabling&) const = default;
};

// The enabling for n files; averageFramerateChecked is the box's state.
EditorEnabling editorEnablingFor(int n, TaskMethod method, TaskCoverage coverage,
                                 bool averageFramerateChecked);

struct TestCountRange {
    int minimum = 0;
    int maximum = 0;

    bool operator==(const TestCountRange&) const = default;
};

// n(n-1)/2 .. +10 for all pairs, n-1 .. n+9 with a reference; 0..0 below 2 files.
TestCountRange testCountRange(int n, TaskCoverage coverage);

// The first character a task name may not hold, if any.
std::optional<char> refusedNameCharacter(const std::string& name);
// The same for a name in UTF-8, the refused character whole: a character
// outside ASCII is refused with all its bytes, so that a message can show it.
std::optional<std::string> refusedNameSymbol(const std::string& utf8Name);

// True for a path longer than three characters ending exactly in ".avi" or ".avs".
bool isVideoPath(const std::string& path);

// Why a task or result file could not hold this video path (too long, a
// comma, a line break or a NUL), in words; none when it can.
std::optional<std::string> videoPathProblem(const std::string& path);

// Why a chosen or dropped file cannot go into the task, as the message that
// says so: not a video path, or one a task file cannot hold.
std::optional<EditorNotice> videoPathRefusal(const std::string& path);

}  // namespace quovis
