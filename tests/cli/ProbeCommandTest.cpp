#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestClips.h"

namespace quovis {
namespace {

using testing::Clip;
using testing::clipPath;

TEST(ProbeCommand, PrintsThePanelFiguresOrWhyAFileCannotBeOpened) {
    const std::string good = clipPath(Clip::Mpeg4);
    const std::string bad = clipPath(Clip::NoDecoder);
    auto run =
        testing::runProgram(std::string(QUOVIS_TASKMANAGER_EXE) + " --probe \"" + good + "\"");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(
        run.out.find("  Width: 96\n  Height: 64\n  Fps: 25.000\n  Fourcc: FMP4\n  Frames: 30\n"),
        std::string::npos)
        << run.out;

    run = testing::runProgram(std::string(QUOVIS_TASKMANAGER_EXE) + " --probe \"" + good + "\" \"" +
                              bad + "\"");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("cannot be opened: no installed decoder handles its format (code 14)\n"
                           "  Width: 0\n  Height: 0\n  Fps: -1.000\n  Fourcc: none\n  Frames: 0\n"),
              std::string::npos)
        << run.out;

    EXPECT_EQ(testing::runProgram(std::string(QUOVIS_TASKMANAGER_EXE) + " --probe").exitCode, 2);
}

// A path handed to --probe (or found in a task file) that names standard
// input or a FIFO would be read as a video, or waited on for ever: it cannot
// be opened, and the command says so at once.
TEST(ProbeCommand, OnlyLocalRegularFilesAreOpened) {
    testing::ScratchFolder folder("probe-paths");
    const std::string fifo = folder.file("clip.avi");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string cannot = "  cannot be opened: cannot open the file: ";
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {{"pipe:0", "not a local file (code 3)\n"},
                 {fifo, "not a regular file (code 3)\n"}};
    for (const auto& c : cases) {
        // Standard input holds a whole clip, which pipe:0 would read.
        const auto run = testing::runProgram(std::string(QUOVIS_TASKMANAGER_EXE) + " --probe " +
                                             testing::quoted(c.path) + " < " +
                                             testing::quoted(clipPath(Clip::Mpeg4)));
        ASSERT_EQ(run.exitCode, 1) << c.path;
        EXPECT_EQ(run.out,
                  c.path + "\n" + cannot + c.reason +
                      "  Width: 0\n  Height: 0\n  Fps: -1.000\n  Fourcc: none\n  Frames: 0\n")
            << run.out;
    }
}

}  // namespace
}  // namespace quovis
