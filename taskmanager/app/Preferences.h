#pragma once
// What the task manager remembers between runs (the last folders used for
// task files and for videos, in QSettings under "KEV"/"Quovis"), and the
// three paths the editor's dialogs start from during a run. Paths are kept
// as the file system spells them (bytes, not necessarily UTF-8); only the
// settings hold text, so a folder whose name is not UTF-8 is remembered
// exactly for the run and as near as text allows after it.

#include <QString>
#include <string>

namespace quovis {

// The three remembered paths. Whenever one is read while it is empty, the
// task name as the editor shows it (at most 39 characters) stands in for it.
class RememberedPaths {
public:
    // From the settings: "last_task_dir" and "last_avi_dir", created empty
    // on the first run. The current task file starts empty.
    void load();
    // Writes both folders back (read by the rule above); called when the
    // window is closed with confirmation, never on "Exit".
    void store(const QString& taskName) const;

    std::string lastTaskFolder(const QString& taskName) const;
    std::string lastVideoFolder(const QString& taskName) const;
    std::string currentTaskFile(const QString& taskName) const;
    // The current task file as it is, empty when nothing was saved or opened.
    const std::string& currentTaskFileAsIs() const { return currentTaskFile_; }

    void setLastTaskFolder(const std::string& folder) { lastTaskFolder_ = folder; }
    void setLastVideoFolder(const std::string& folder) { lastVideoFolder_ = folder; }
    void setCurrentTaskFile(const std::string& path) { currentTaskFile_ = path; }

private:
    std::string lastTaskFolder_;
    std::string lastVideoFolder_;
    std::string currentTaskFile_;
};

// A path's folder up to and including its last separator ("" when it has
// none), in the platform's separators.
std::string folderOf(const std::string& path);

}  // namespace quovis
