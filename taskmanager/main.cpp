#include <cstdio>
#include <cstring>
#include <string>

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
    "  --count TASK.tsk [--simple] [--kev] [--itu]\n"
    "                           count the experts' results into \"average mark.csv\"\n"
    "  --probe FILE...          show each video's properties\n"
    "  --help                   show this help\n"
    "  --version                show the version\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string option = argv[1];
    quovis::cli::Args rest(argv + 2, argv + argc);
    if (option == "--help" || option == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (option == "--version") {
        std::puts("ruxtaskmanager (Quovis) 1.0");
        return 0;
    }
    if (option == "--dump") return quovis::cli::dumpTask(rest);
    if (option == "--make") return quovis::cli::makeTask(rest);
    if (option == "--count") return quovis::cli::countResults(rest);
    if (option == "--probe") return quovis::cli::probeVideos(rest);
    std::fprintf(stderr, "ruxtaskmanager: unknown option '%s'\n%s", option.c_str(), kUsage);
    return 2;
}
