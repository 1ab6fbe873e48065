#include "common/CommandLine.h"
#include "player/Cli.h"

namespace {

const char* kUsage =
    "Usage: ruxplayer OPTION ...\n"
    "Quovis player: runs an assessment task with an expert.\n"
    "\n"
    "  --check TASK.tsk   open and decode every video of the task and tell\n"
    "                     whether this machine plays it in real time\n"
    "  --help             show this help\n"
    "  --version          show the version\n";

const quovis::Command kCommands[] = {
    {"--check", quovis::cli::checkTask},
};

}  // namespace

int main(int argc, char** argv) {
    const quovis::CommandLineProgram program{"ruxplayer", "ruxplayer (Quovis) 1.0", kUsage,
                                             kCommands};
    return quovis::runCommandLine(program, argc, argv);
}
