#include <string_view>

#include "common/CommandLine.h"
#include "taskmanager/TaskManagerCli.h"
#include "taskmanager/app/TaskManagerApp.h"

namespace {

const char* kUsage =
    "Usage: ruxtaskmanager [TASK.tsk]\n"
    "       ruxtaskmanager OPTION ...\n"
    "Quovis task manager: builds assessment tasks and counts their results.\n"
    "\n"
    "Without an option the task manager's window opens, on the task file when\n"
    "one is given. The window needs a display; without one the task manager\n"
    "says so and exits 2.\n"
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

// Options start with "--" (and "-h" asks for help); nothing, or one task
// file, is the window's command line.
bool isOption(std::string_view argument) {
    return argument.starts_with("--") || argument == "-h";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (argc == 2 && !isOption(argv[1]))) return quovis::runTaskManager(argc, argv);
    const quovis::CommandLineProgram program{"ruxtaskmanager", "ruxtaskmanager (Quovis) 1.0",
                                             kUsage, kCommands};
    return quovis::runCommandLine(program, argc, argv);
}
