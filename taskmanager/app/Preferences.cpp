#include "taskmanager/app/Preferences.h"

#include <QDir>
#include <QSettings>

namespace quovis {

namespace {

const QString kTaskFolderKey = QStringLiteral("last_task_dir");
const QString kVideoFolderKey = QStringLiteral("last_avi_dir");

// The name edit takes 40 characters; what stands in for an empty path is
// read into room for 39.
constexpr qsizetype kNameStandInLimit = 39;

QString orTaskName(const QString& path, const QString& taskName) {
    return path.isEmpty() ? taskName.left(kNameStandInLimit) : path;
}

}  // namespace

void RememberedPaths::load() {
    QSettings settings;
    for (const QString& key : {kTaskFolderKey, kVideoFolderKey}) {
        if (!settings.contains(key)) settings.setValue(key, QString());
    }
    lastTaskFolder_ = settings.value(kTaskFolderKey).toString();
    lastVideoFolder_ = settings.value(kVideoFolderKey).toString();
    currentTaskFile_.clear();
}

void RememberedPaths::store(const QString& taskName) const {
    QSettings settings;
    settings.setValue(kTaskFolderKey, lastTaskFolder(taskName));
    settings.setValue(kVideoFolderKey, lastVideoFolder(taskName));
    settings.sync();
}

QString RememberedPaths::lastTaskFolder(const QString& taskName) const {
    return orTaskName(lastTaskFolder_, taskName);
}

QString RememberedPaths::lastVideoFolder(const QString& taskName) const {
    return orTaskName(lastVideoFolder_, taskName);
}

QString RememberedPaths::currentTaskFile(const QString& taskName) const {
    return orTaskName(currentTaskFile_, taskName);
}

QString folderOf(const QString& path) {
    const qsizetype last = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QDir::separator()));
    if (last < 0) return {};
    return QDir::toNativeSeparators(path.left(last + 1));
}

}  // namespace quovis
