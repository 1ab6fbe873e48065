#pragma once
// Paths between Qt and the task record: the record holds them as the file
// system spells them (QFile's encoding), the window shows them as QStrings.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

namespace quovis {

inline std::string recordPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

inline QString shownPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace quovis
