#pragma once
// Texts between the cores (UTF-8 std::string) and Qt, and the string table's
// texts as Qt strings. Paths go through the file system's own encoding.

#include <QFile>
#include <QString>
#include <string>

#include "player/methods/TableText.h"

namespace quovis {

inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

inline QString qtTableText(int id) {
    return toQString(tableText(id));
}

inline std::string pathFromQString(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

inline QString pathToQString(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace quovis
