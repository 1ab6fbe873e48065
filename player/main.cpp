#include <cstdio>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string option = argv[1];
    std::vector<std::string> rest(argv + 2, argv + argc);
    if (option == "--help" || option == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (option == "--version") {
        std::puts("ruxplayer (Quovis) 1.0");
        return 0;
    }
    if (option == "--check") return quovis::cli::checkTask(rest);
    std::fprintf(stderr, "ruxplayer: unknown option '%s'\n%s", option.c_str(), kUsage);
    return 2;
}
