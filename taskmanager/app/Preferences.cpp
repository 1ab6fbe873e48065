/*
 * Keeps the task manager's last task and video folders in QSettings and answers path queries,
 * putting the task name, cut to 39 characters, in place of any kept path that is empty. load
 * creates missing keys as empty strings, reads both folders and clears the current task file.
 * store writes both folders back through the same substitution and then syncs. folderOf cuts a
 * path after its last separator.
 */
#include "taskmanager/app/Preferences.h"

#include <QDir>
#include <QSettings>

#include "desktop/QtText.h"

namespace quovis {

namespace {

const QString kTaskFolderKey = QStringLiteral("last_task_dir");
const QString kVideoFolderKey = QStringLiteral("last_avi_dir");

// The name edit takes 40 characters; what stands in for an empty path is
// read into room for 39.
constexpr qsizetype kNameStandInLimit = 39;

std::string orTaskName(const std::string& path, const QString& taskName) {
    // With an empty path and a 50-character task name, the answer is that name's first 39
    // characters; a non-empty path is returned unchanged.
    return path.empty() ? pathFromQString(taskName.left(kNameStandInLimit)) : path;
}

// A backslash counts as a separator only where the platform's separator is a backslash; a forward
// slash counts everywhere.
bool isSeparator(char c) {
    return c == '/' || (QDir::separator() == QLatin1Char('\\') && c == '\\');
}

}  // namespace

void RememberedPaths::load() {
    QSettings settings;
    for (const QString& key : {kTaskFolderKey, kVideoFolderKey}) {
        if (!settings.contains(key)) settings.setValue(key, QString());
    }
    lastTaskFolder_ = pathFromQString(settings.value(kTaskFolderKey).toString());
    lastVideoFolder_ = pathFromQString(settings.value(kVideoFolderKey).toString());
    currentTaskFile_.clear();
}

void RememberedPaths::store(const QString& taskName) const {
    QSettings settings;
    settings.setValue(kTaskFolderKey, pathToQString(lastTaskFolder(taskName)));
    settings.setValue(kVideoFolderKey, pathToQString(lastVideoFolder(taskName)));
    settings.sync();
}

std::string RememberedPaths::lastTaskFolder(const QString& taskName) const {
    return orTaskName(lastTaskFolder_, taskName);
}

std::string RememberedPaths::lastVideoFolder(const QString& taskName) const {
    return orTaskName(lastVideoFolder_, taskName);
}

std::string RememberedPaths::currentTaskFile(const QString& taskName) const {
    return orTaskName(currentTaskFile_, taskName);
}

// Walks back from the end to the last separator, so "a/b/c.avi" gives "a/b/" and "c.avi" gives "".
std::string folderOf(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && !isSeparator(path[end - 1])) --end;
    std::string folder = path.substr(0, end);
    // On a backslash platform, "a/b\c" becomes "a\b\".
    if (QDir::separator() == QLatin1Char('\\')) {
        for (char& c : folder) {
            if (c == '/') c = '\\';
        }
    }
    return folder;
}

}  // namespace quovis
