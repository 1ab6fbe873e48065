#pragma once
// The Help menu of the task manager: the help document shipped beside the
// program, the about box, and the maker's web pages and feedback mail, whose
// addresses are settings of the build.

#include <QString>

#include "desktop/HelpDocument.h"

class QWidget;

namespace quovis {

// F1: shows the help document in the program's own help window, or says
// "Help file not found!".
void showHelp(QWidget* owner);
// F2: the modal about box.
void showAbout(QWidget* owner);
void openHomepage();
void openMethodsInfo();
void sendFeedback();

}  // namespace quovis
