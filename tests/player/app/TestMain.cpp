// The player-window tests run inside the player's own QApplication, on Qt's
// offscreen platform unless the environment names another.

#include <gtest/gtest.h>

#include <QByteArray>

#include "player/app/PlayerApplication.h"
#include "tests/support/DialogWidths.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    quovis::PlayerApplication application(qtArgc, qtArgv);
    quovis::testing::DialogWidthWatch dialogWidths;
    application.installEventFilter(&dialogWidths);
    return RUN_ALL_TESTS();
}
