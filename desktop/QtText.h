#pragma once
// Texts between the cores (UTF-8 std::string) and Qt. Paths go through the
// file system's own encoding, as the task and result files hold them.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

namespace quovis {

inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

inline std::string pathFromQString(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

inline QString pathToQString(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace quovis
