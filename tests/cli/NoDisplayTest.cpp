// Both programs started where no window can open: the window uses say so in
// one line and exit 2; the command-line uses work as anywhere else.
#include <gtest/gtest.h>

#include "common/Task.h"
#include "common/TaskFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestClips.h"

namespace quovis {
namespace {

using testing::ProgramRun;
using testing::quoted;

// No display named at all; and one named that no X server answers (display
// 7391 of this machine: a number no test or desktop uses).
const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
const std::string kGoneDisplay = "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:7391 ";

class NoDisplay : public ::testing::Test {
protected:
    std::string taskPath() {
        Task task;
        task.setName("nodisplay");
        task.method = TaskMethod::Dsis;
        task.coverage = TaskCoverage::ReferenceToAll;
        task.addVideo(testing::clipPath(testing::Clip::Mpeg4), true);
        task.addVideo(testing::clipPath(testing::Clip::Mjpeg), false);
        task.setTestCount(2);
        const std::string path = scratch_.file("nodisplay.tsk");
        EXPECT_TRUE(TaskFile::write(path, task));
        return path;
    }
    testing::ScratchFolder scratch_{"nodisplay"};
};

TEST_F(NoDisplay, WindowUsesSayItInOneLineAndExit2) {
    const std::string task = quoted(taskPath());
    const std::string player = quoted(QUOVIS_PLAYER_EXE);
    const std::string manager = quoted(QUOVIS_TASKMANAGER_EXE);
    const std::string playerLine =
        "ruxplayer: needs a display; see --help for the command-line uses\n";
    const std::string managerLine =
        "ruxtaskmanager: needs a display; see --help for the command-line uses\n";
    struct Case {
        std::string commandLine;
        const std::string& line;
    } cases[] = {
        {kNoDisplay + player, playerLine},
        {kNoDisplay + player + " -c " + task, playerLine},
        {kNoDisplay + manager, managerLine},
        {kNoDisplay + manager + " " + task, managerLine},
        // Named but not there: only Qt's platform plugin finds that out.
        {kGoneDisplay + player + " " + task, playerLine},
        {kGoneDisplay + manager, managerLine},
    };
    for (const Case& c : cases) {
        const ProgramRun run = testing::runProgram(c.commandLine);
        EXPECT_EQ(run.exitCode, 2) << c.commandLine << "\n" << run.err;
        EXPECT_EQ(run.err, c.line) << c.commandLine;
        EXPECT_EQ(run.out, "") << c.commandLine;
    }
}

TEST_F(NoDisplay, CommandLineUsesNeedNone) {
    const std::string task = quoted(taskPath());
    const std::string player = quoted(QUOVIS_PLAYER_EXE);
    const std::string manager = quoted(QUOVIS_TASKMANAGER_EXE);
    struct Case {
        std::string commandLine;
        const char* expected;  // in standard output
    } cases[] = {
        {kNoDisplay + player + " --check " + task, "every video opens and decodes"},
        {kNoDisplay + player + " --help", "--check TASK.tsk"},
        {kNoDisplay + manager + " --dump " + task, "player: accepted"},
        {kNoDisplay + manager + " --probe " + quoted(testing::clipPath(testing::Clip::Mjpeg)),
         "96"},
        {kGoneDisplay + manager + " --dump " + task, "player: accepted"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = testing::runProgram(c.commandLine);
        EXPECT_EQ(run.exitCode, 0) << c.commandLine << "\n" << run.err;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.commandLine << "\n" << run.out;
        EXPECT_EQ(run.err.find("display"), std::string::npos) << c.commandLine << "\n" << run.err;
    }
}

}  // namespace
}  // namespace quovis
