#pragma once
// Texts between the cores (UTF-8 std::string) and Qt. Paths go through the
// file system's own encoding, as the task and result files hold them.
//
// A path is bytes, and need not be valid UTF-8 (a name copied from an older
// system often is Latin-1). QString cannot hold such bytes: decoding turns
// each into U+FFFD and encoding cannot bring it back. So a path travels as
// std::string from where the desktop hands it over to the file it is
// written to, and becomes a QString only to be shown.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QUrl>
#include <optional>
#include <string>

namespace quovis {

inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

// For text a person typed or a path known to be UTF-8; lossy otherwise.
inline std::string pathFromQString(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// For showing a path; lossy for bytes that are not UTF-8.
inline QString pathToQString(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The local file a URL names (a drop's "file:" URL), as the file system
// spells it, or nothing when the URL names no local file. The bytes come
// from the URL's percent-encoded form: QUrl::toLocalFile() decodes them as
// UTF-8 and loses every byte that is not.
inline std::optional<std::string> localPathOfUrl(const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // file://server/share/... names a file on another machine's share.
    if (!url.host().isEmpty()) path.prepend("//" + url.host(QUrl::FullyEncoded).toLatin1());
    return path.toStdString();
}

}  // namespace quovis
