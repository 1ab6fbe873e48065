#pragma once
// The help document both programs show with F1: one HTML file shipped beside
// the programs (in the build tree) or in the installed share folder, with
// its pictures beside it.

#include <QString>

namespace quovis {

// The document's path, empty when it is not there.
QString helpDocumentPath();

// Tests place the program's folder where their own help document is (or is
// not); an empty folder goes back to the program's real one.
void setHelpProgramFolderForTesting(const QString& folder);

}  // namespace quovis
