#include "desktop/HelpDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quovis {

namespace {

QString& programFolderForTesting() {
    static QString folder;
    return folder;
}

QString programFolder() {
    const QString& forTesting = programFolderForTesting();
    return forTesting.isEmpty() ? QCoreApplication::applicationDirPath() : forTesting;
}

// Where the help document lies relative to the program: beside it in the
// build tree, in the share folder once installed.
constexpr const char* kHelpDocumentPlaces[] = {
    "help/quovis-help.html",
    "../share/doc/quovis/help/quovis-help.html",
};

}  // namespace

void setHelpProgramFolderForTesting(const QString& folder) {
    programFolderForTesting() = folder;
}

QString helpDocumentPath() {
    const QDir folder(programFolder());
    for (const char* place : kHelpDocumentPlaces) {
        const QString path = QDir::cleanPath(folder.absoluteFilePath(QString::fromUtf8(place)));
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

}  // namespace quovis
