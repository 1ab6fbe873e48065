// The layering scanner: which lines count as including a Qt header or a
// program's window header, and what a scan of a source tree reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/layering/LayeringScan.h"
#include "tests/support/ScratchFolder.h"

namespace quovis::layering {
namespace {

TEST(IncludeScanner, RefusesQtAndAppHeadersOnlyInCode) {
    struct Case {
        const char* line;
        const char* refused;  // nullptr: the line is allowed
    };
    const std::vector<Case> cases{
        {"#include <QString>", "QString"},
        {"#include <QtCore/QString>", "QtCore/QString"},
        {"#include <QtGlobal>", "QtGlobal"},
        {"#include <QtCore>", "QtCore"},
        {"#include \"QString\"", "QString"},
        {"#  include <QFile>", "QFile"},
        {"  #\tinclude\t<QFile>", "QFile"},
        {"#include<QFile>", "QFile"},
        {"#include \"player/app/MainWindow.h\"", "player/app/MainWindow.h"},
        {"#include \"taskmanager/app/Preferences.h\"", "taskmanager/app/Preferences.h"},
        {"#include <player/app/MainWindow.h>", "player/app/MainWindow.h"},
        {"#include <QFile>  // reads the plates", "QFile"},
        {"/* old */ #include <QFile>", "QFile"},
        // Not Qt, not a window header.
        {"#include \"QuovisThing.h\"", nullptr},
        {"#include <QuovisThing.h>", nullptr},
        {"#include <queue>", nullptr},
        {"#include <Q>", nullptr},
        {"#include \"common/Task.h\"", nullptr},
        {"#include \"player/application/Window.h\"", nullptr},
        {"#include \"tests/player/app/AppTestSupport.h\"", nullptr},
        {"#include \"app/Window.h\"", nullptr},
        // Comments and text that only mention an include.
        {"// #include <QString>", nullptr},
        {"   // #include \"player/app/MainWindow.h\"", nullptr},
        {"/* #include <QString> */", nullptr},
        {"const char* text = \"QString\";", nullptr},
        {"#define HEADER <QString>", nullptr},
        {"#include_next <QString>", nullptr},
        {"#include", nullptr},
        {"#include <QString", nullptr},
    };
    // A fresh scanner per case keeps block-comment state from passing between unrelated lines;
    // value_or lets an allowed line fail the comparison as "(allowed)".
    for (const Case& c : cases) {
        IncludeScanner scanner;
        const auto refused = scanner.refusedInclude(c.line);
        if (c.refused)
            EXPECT_EQ(refused.value_or("(allowed)"), c.refused) << c.line;
        else
            EXPECT_FALSE(refused) << c.line << " refused as " << *refused;
    }
}

TEST(IncludeScanner, BlockCommentOverSeveralLines) {
    // One scanner across lines: a comment opened on one line hides the include on the next until
    // it closes, and code after a close on the same line is read again.
    IncludeScanner scanner;
    EXPECT_FALSE(scanner.refusedInclude("/* The Qt side would say"));
    EXPECT_FALSE(scanner.refusedInclude("#include <QString>"));
    EXPECT_FALSE(scanner.refusedInclude("   end of the note */"));
    EXPECT_EQ(scanner.refusedInclude("#include <QString>").value_or(""), "QString");
    // The first comment closes and the second stays open, hiding the window header on the
    // following line.
    EXPECT_FALSE(scanner.refusedInclude("/* one */ /* two"));
    EXPECT_FALSE(scanner.refusedInclude("#include \"player/app/Panels.h\""));
    EXPECT_EQ(scanner.refusedInclude("*/ #include <QFile>").value_or(""), "QFile");
}

class ScanCores : public ::testing::Test {
protected:
    // Creates any missing parent folders, so a test can write a nested path such as core/inner in
    // one call.
    void write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = root.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream is flushed and closed at the end of the statement, before any scan
        // reads the file.
        std::ofstream(path) << text;
    }
    testing::ScratchFolder root{"layering"};
};

TEST_F(ScanCores, NamesEachBreachWithFileAndLine) {
    write("core/Clean.h", "#pragma once\n#include <string>\n");
    write("core/inner/Bad.cpp", "#include \"core/Clean.h\"\n\n#include <QtCore/QString>\n");
    write("core/Bad.h", "// #include <QFile>\n#include \"player/app/MainWindow.h\"\n");
    // Only sources are read.
    write("core/notes.txt", "#include <QString>\n");
    const auto breaches = scanCores(root.path(), {"core"});
    ASSERT_EQ(breaches.size(), 2u);
    EXPECT_EQ(breaches[0].file, "core/Bad.h");
    EXPECT_EQ(breaches[0].line, 2);
    EXPECT_EQ(breaches[0].header, "player/app/MainWindow.h");
    EXPECT_EQ(breaches[1].file, "core/inner/Bad.cpp");
    EXPECT_EQ(breaches[1].line, 3);
    EXPECT_EQ(breaches[1].header, "QtCore/QString");
}

TEST_F(ScanCores, MissingOrEmptyFolderIsABreach) {
    write("clean/Clean.cpp", "#include <vector>\n");
    write("empty/README", "nothing here\n");
    // clean holds a source and gives no breach; empty holds only a README and gone does not exist,
    // so each yields one breach named by the folder as passed, in the given order.
    const auto breaches = scanCores(root.path(), {"clean", "empty", "gone"});
    ASSERT_EQ(breaches.size(), 2u);
    EXPECT_EQ(breaches[0].file, "empty");
    EXPECT_EQ(breaches[1].file, "gone");
    EXPECT_EQ(breaches[0].header, "");
}

}  // namespace
}  // namespace quovis::layering
