#pragma once
// What the task manager remembers between runs (the last folders used for
// task files and for videos, in QSettings under "KEV"/"Quovis"), and the
// three paths the editor's dialogs start from during a run.

#include <QString>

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

    QString lastTaskFolder(const QString& taskName) const;
    QString lastVideoFolder(const QString& taskName) const;
    QString currentTaskFile(const QString& taskName) const;
    // The current task file as it is, empty when nothing was saved or opened.
    const QString& currentTaskFileAsIs() const { return currentTaskFile_; }

    void setLastTaskFolder(const QString& folder) { lastTaskFolder_ = folder; }
    void setLastVideoFolder(const QString& folder) { lastVideoFolder_ = folder; }
    void setCurrentTaskFile(const QString& path) { currentTaskFile_ = path; }

private:
    QString lastTaskFolder_;
    QString lastVideoFolder_;
    QString currentTaskFile_;
};

// A path's folder up to and including its last separator ("" when it has
// none), in the platform's separators.
QString folderOf(const QString& path);

}  // namespace quovis
