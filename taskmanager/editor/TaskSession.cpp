/*
 * Keeps one task's session settings and the path of a session file that could not be read. save
 * skips only that path, and only until change or clear empties it.
 */
#include "taskmanager/editor/TaskSession.h"

namespace quovis {

std::optional<EditorNotice> TaskSession::open(const std::string& taskPath) {
    Result<SessionSettings> read = readSessionFor(taskPath);
    if (!read) {
        settings_ = {};
        // Remember which file was refused, so a later save leaves it as it is.
        untouchedFile_ = sessionPathFor(taskPath);
        return EditorNotice{EditorMessage::SessionFileRefused, {read.error()}};
    }
    settings_ = std::move(*read);
    untouchedFile_.clear();
    return std::nullopt;
}

void TaskSession::clear() {
    settings_ = {};
    untouchedFile_.clear();
}

bool TaskSession::change(const SessionSettings& settings) {
    if (settings == settings_) return false;
    settings_ = settings;
    untouchedFile_.clear();
    return true;
}

std::optional<EditorNotice> TaskSession::save(const std::string& taskPath) {
    // The path must also match, so saving the task under another name still writes the settings
    // beside the new file.
    if (!untouchedFile_.empty() && untouchedFile_ == sessionPathFor(taskPath)) return std::nullopt;
    if (const Result<void> written = writeSessionFor(taskPath, settings_); !written)
        return EditorNotice{EditorMessage::SaveFailed, {written.error()}};
    return std::nullopt;
}

}  // namespace quovis
