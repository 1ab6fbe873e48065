// The tests on a real X server: each test program run starts an Xvfb of its
// own (1920x1080, the screen of the full-height cases), with openbox when
// given --wm, and runs the programs' windows on it through Qt's xcb platform,
// inside the player's own QApplication.

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>
#include <iostream>
#include <string>

#include "player/app/PlayerApplication.h"
#include "tests/x11/PrivateDisplay.h"

int main(int argc, char** argv) {
    bool windowManager = false;
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wm") == 0) windowManager = true;
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) listing = true;
    }
    ::testing::InitGoogleTest(&argc, argv);
    if (listing) return RUN_ALL_TESTS();

    const std::string failed = quovis::testing::startPrivateDisplay(1920, 1080, windowManager);
    if (!failed.empty()) {
        std::cerr << "x11 tests: " << failed << "\n";
        quovis::testing::stopPrivateDisplay();
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        int qtArgc = 1;
        char* qtArgv[] = {argv[0], nullptr};
        quovis::PlayerApplication application(qtArgc, qtArgv);
        result = RUN_ALL_TESTS();
    }
    quovis::testing::stopPrivateDisplay();
    return result;
}
