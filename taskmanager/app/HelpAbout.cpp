#include "taskmanager/app/HelpAbout.h"

namespace quovis {

QString helpDocumentPath() { return {}; }
void showHelp(QWidget*) {}
void showAbout(QWidget*) {}
void openHomepage() {}
void openMethodsInfo() {}
void sendFeedback() {}

}  // namespace quovis
