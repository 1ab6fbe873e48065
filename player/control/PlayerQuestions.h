#pragma once
// Every modal question the playback control asks: confirmations, messages,
// the expert's name, the names conflict, what to do with results that could
// not be saved, and the folder and task-file choosers. The Qt shell shows
// dialogs; tests script the answers. Each call returns only when the expert
// has answered.

#include <optional>
#include <string>

namespace quovis {

enum class NamesConflictChoice {
    Overwrite,   // "Yes, owerwrite!"
    ChangeName,  // "Change name"
};

enum class SaveFailedChoice {
    Retry,          // write to the same path again
    SaveElsewhere,  // choose a folder; the file keeps its name
    Discard,        // drop the answers (asks once more first)
};

// An interrupted run of this task by this expert was found.
enum class ResumeChoice {
    Resume,      // "Resume at test k of n"
    StartAgain,  // the kept answers are set aside
};

class PlayerQuestions {
public:
    virtual ~PlayerQuestions() = default;

    // OK and Cancel; true for OK. messageId is the text's id in the string
    // table, text the text itself.
    virtual bool confirm(int messageId, const std::string& text) = 0;
    // An OK box.
    virtual void showMessage(int messageId, const std::string& text) = 0;

    // The enter-name dialog: the text typed when OK was pressed (the task
    // player checks it), or none when Exit was pressed.
    virtual std::optional<std::string> askExpertName(const std::string& current) = 0;
    // A result file of the expert's name exists already.
    virtual NamesConflictChoice askNamesConflict() = 0;
    // Answers of an interrupted run were kept: text is the question,
    // resumeButton the text of the button that takes the run up again.
    virtual ResumeChoice askResume(const std::string& text, const std::string& resumeButton) = 0;
    // The results could not be written; text says where and why.
    virtual SaveFailedChoice askSaveFailed(const std::string& text) = 0;
    // A folder to save the results in, starting at startFolder; none when
    // cancelled.
    virtual std::optional<std::string> chooseFolder(const std::string& startFolder) = 0;
    // The Open Task dialog: a path, or none when cancelled.
    virtual std::optional<std::string> chooseTaskFile() = 0;
};

}  // namespace quovis
