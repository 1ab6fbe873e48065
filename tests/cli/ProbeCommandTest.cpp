#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/RunProgram.h"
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

}  // namespace
}  // namespace quovis
