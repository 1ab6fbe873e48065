#include "taskmanager/app/Preferences.h"

namespace quovis {

void RememberedPaths::load() {}
void RememberedPaths::store(const QString&) const {}
QString RememberedPaths::lastTaskFolder(const QString&) const { return lastTaskFolder_; }
QString RememberedPaths::lastVideoFolder(const QString&) const { return lastVideoFolder_; }
QString RememberedPaths::currentTaskFile(const QString&) const { return currentTaskFile_; }
QString folderOf(const QString&) { return {}; }

}  // namespace quovis
