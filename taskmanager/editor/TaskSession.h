#pragma once
// The session settings kept with the task being edited: read when a task
// file opens, written beside it when it is saved, emptied for a new task.
// A session file that cannot be read when its task opens is left as it is
// (the organiser is told which file and line) until the organiser changes
// the settings: saving the task then does not touch it.

#include <optional>
#include <string>

#include "common/SessionFile.h"
#include "taskmanager/editor/EditorQuestions.h"

namespace quovis {

class TaskSession {
public:
    const SessionSettings& settings() const { return settings_; }

    // Reads the session file of the task just opened at taskPath; a file
    // that cannot be read gives plain settings and the message naming its
    // file and line.
    std::optional<EditorNotice> open(const std::string& taskPath);
    // Plain settings, for a new task.
    void clear();
    // The organiser's settings; true when they differ from the ones kept.
    bool change(const SessionSettings& settings);
    // Writes the settings beside the task saved at taskPath (removes the
    // file for plain ones), except a bad file read at open and not changed
    // since. The message says why the file could not be written.
    std::optional<EditorNotice> save(const std::string& taskPath);

private:
    SessionSettings settings_;
    std::string untouchedFile_;  // the bad session file read at open; empty: none
};

}  // namespace quovis
