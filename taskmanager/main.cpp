#include "common/CommandLine.h"
#include "taskmanager/Cli.h"

namespace {

const char* kUsage =
    "Usage: ruxtaskmanager OPTION ...\n"
    "Quovis task manager: builds assessment tasks and counts their results.\n"
    "\n"
    "  --dump TASK.tsk          print the task's text lines and whether both\n"
    "                           programs can read it\n"
    "  --make TASK.tsk          read a task's text lines from standard input and\n"
    "                           write them as a task file\n"
    "  --count TASK.tsk [--simple] [--kev] [--itu] [--plot]\n"
    "                           count the experts' results into \"average mark.csv\"\n"
    "                           (--plot: also chart them as \"average mark.png\", \".svg\")\n"
    "  --probe FILE...          show each video's properties\n"
    "  --help                   show this help\n"
    "  --version                show the version\n";

const quovis::Command kCommands[] = {
    {"--dump", quovis::cli::dumpTask},
    {"--make", quovis::cli::makeTask},
    {"--count", quovis::cli::countResults},
    {"--probe", quovis::cli::probeVideos},
};

}  // namespace

int main(int argc, char** argv) {
    const quovis::CommandLineProgram program{"ruxtaskmanager", "ruxtaskmanager (Quovis) 1.0",
                                             kUsage, kCommands};
    return quovis::runCommandLine(program, argc, argv);
}
