#pragma once
// Every message and modal question of the task editor's commands: the
// messages of the file list, of saving and of opening, the unsaved-changes
// and quit questions, and the swap-frame step of a save. The Qt shell shows
// message boxes and dialogs (taskmanager/app/EditorMessages.h); tests record
// what is said and script the answers. Each call returns only when the
// organiser has answered.

#include <string>
#include <vector>

namespace quovis {

class Task;

// What the editor says; the shell holds the texts. The arguments each
// message takes are listed beside it, in the order the text uses them.
enum class EditorMessage {
    // The file list.
    NotAvi,           // path
    UnusablePath,     // path, why the task cannot hold it
    AlreadyInTask,    // path
    TooManyFiles,
    SelectFileFirst,
    // Saving: the problems that stop a save, in the order they are checked.
    EnterName,
    WrongSymbols,          // name, the refused character
    NotEnoughFiles,
    RepetitionsRequired,
    RepetitionsZero,
    NoReference,
    RatingSettingsRefused, // what is wrong, naming the video
    DifferentFrameSizes,   // the path that differs, its size, the first path, its size
    // Saving, the rest.
    SamviqWarning,
    SaveFailed,       // why the file was not written
    Saved,
    // Opening.
    NotTaskFile,      // path
    LoadFailed,       // what the reader found
    VideoNotOpened,   // path
    // The task's session file.
    SessionFileRefused,  // what the session reader found, naming the file and line
};

struct EditorNotice {
    EditorMessage message;
    std::vector<std::string> args;  // UTF-8 texts; paths as the file system spells them

    bool operator==(const EditorNotice&) const = default;
};

// The questions with a yes-or-no answer.
enum class EditorConfirmation {
    CloseWindow,  // the close box on a task without changes
    Exit,         // "Exit" on a task without changes
};

// What may happen to changes that are not saved.
enum class UnsavedChanges {
    BeforeOpen,
    BeforeQuit,
};

enum class UnsavedChoice {
    Save,
    Discard,
    Cancel,
};

class EditorQuestions {
public:
    virtual ~EditorQuestions() = default;

    // A message with an OK button.
    virtual void tell(const EditorNotice& notice) = 0;
    // OK and Cancel; true for OK.
    virtual bool confirm(EditorConfirmation question) = 0;
    // Save, Discard or Cancel the changes.
    virtual UnsavedChoice askUnsavedChanges(UnsavedChanges when) = 0;
    // The swap-frame step of a KEVCQE save, after the options are copied into
    // the task: true when the save may go on, with the task's swap frames as
    // the organiser left them.
    virtual bool runSwapFrameStep(Task& task) = 0;
};

}  // namespace quovis
