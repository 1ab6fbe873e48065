#pragma once
// The Help menu of the task manager: the help document shipped beside the
// program, the about box, and the maker's web pages and feedback mail, whose
// addresses are settings of the build.

#include <QString>

class QWidget;

namespace quovis {

// The help document's path, looked for beside the program (and in the
// installed share folder); empty when it is not there.
QString helpDocumentPath();

// F1: opens the help document with the desktop's handler, or says "Help
// file not found!".
void showHelp(QWidget* owner);
// F2: the modal about box.
void showAbout(QWidget* owner);
void openHomepage();
void openMethodsInfo();
void sendFeedback();

// Tests place the program's folder where their own help document is (or is
// not); an empty folder goes back to the program's real one.
void setHelpProgramFolderForTesting(const QString& folder);

}  // namespace quovis
