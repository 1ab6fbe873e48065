#pragma once
// Saving and opening a task from the editor, without the window: the checks
// a save makes on the editor's fields (each failure is the message that says
// so), the frame-size rule of the swap-frame step, writing the checked task
// and opening a task file. The window reads its controls into EditorFields,
// calls these, and shows what they report through EditorQuestions.

#include <cstdint>
#include <optional>
#include <string>

#include "common/Task.h"
#include "taskmanager/editor/EditorQuestions.h"
#include "taskmanager/editor/TaskSession.h"

namespace quovis {

// What the editor window holds when "Save task" is pressed.
struct EditorFields {
    std::string name;  // the task name as typed, UTF-8
    TaskMethod method = TaskMethod::Dsis;
    // The repetitions edit's text with the white space at both ends taken off.
    std::string repetitions;
    bool allPairsChecked = false;
    bool referenceToAllChecked = false;
    int testCountPosition = 0;  // the number-of-tests slider
    bool averageFramerateChecked = false;
    bool pauseChecked = false;
    bool rewindChecked = false;
    bool swapFramesChecked = false;
};

struct SaveCheck {
    // The task with the fields copied in. When a check failed, it holds what
    // the steps before that check put in, as the window's record keeps it.
    Task task;
    // The first check that failed, as the message to show; none when the
    // task may be saved.
    std::optional<EditorNotice> problem;
    // The method swaps frames: the swap-frame step comes next.
    bool swapFrameStep = false;
    // More SAMVIQ videos than recommended: a warning before the file dialog.
    bool samviqWarning = false;
};

// The save's checks in order: a name, a name of allowed characters, at least
// two videos, for the DSCQS methods repetitions from 1 to 2^31-1, a
// reference when the reference is played against all, for the rating
// methods their settings (checkRatingSettings); then the options.
SaveCheck checkSave(const EditorFields& fields, Task task);

// The repetitions text as an unsigned decimal number of at most ten digits
// that fits 32 bits; none otherwise.
std::optional<uint64_t> repetitionsOf(const std::string& text);

struct SwapFrameStepStart {
    // The organiser enters the list next.
    bool listNeeded = false;
    // Why the save stops: every video must have the first video's size.
    std::optional<EditorNotice> problem;
};

// The start of the swap-frame step: without swapping, or when the sizes
// differ, the task's list is emptied and no list is entered.
SwapFrameStepStart startSwapFrameStep(Task& task);

// Writes the checked task to path (the file dialog's answer), then its
// session settings (when given) beside it, and says whether both were saved;
// true when they were.
bool writeCheckedTask(const std::string& path, Task& task, EditorQuestions& questions,
                      TaskSession* session = nullptr);

enum class OpenEnd {
    Opened,
    NotTaskFile,  // refused by its name, nothing read
    Unreadable,   // the reader refused the file
};

// Opens the task file at path into task, saying what went wrong: a name not
// ending in ".tsk", a file the reader refuses (task is then left as it
// was), and each video of the opened task that cannot be opened. The opened
// task reads its videos' properties with reader.
OpenEnd openTaskInto(const std::string& path, Task& task, VideoPropertiesReader* reader,
                     EditorQuestions& questions);

}  // namespace quovis
