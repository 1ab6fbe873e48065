// Both programs' windows in one test program: the player's own
// QApplication (the task manager's windows run in it as well), on Qt's
// offscreen platform unless the environment names another, with the
// organisation and application names both programs keep their settings
// under.

#include <gtest/gtest.h>

#include <QByteArray>

#include "player/app/PlayerApplication.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    quovis::PlayerApplication application(qtArgc, qtArgv);
    quovis::PlayerApplication::setOrganizationName(QStringLiteral("KEV"));
    quovis::PlayerApplication::setApplicationName(QStringLiteral("Quovis"));
    return RUN_ALL_TESTS();
}
