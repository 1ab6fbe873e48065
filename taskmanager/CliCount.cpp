#include <cstdio>

#include "taskmanager/Cli.h"
#include "taskmanager/results/CountResults.h"
#include "taskmanager/swap/AviPropertiesReader.h"

namespace quovis::cli {

namespace {

const char* kCountUsage = "Usage: ruxtaskmanager --count TASK.tsk [--simple] [--kev] [--itu]\n";

}  // namespace

// Counts a task's results without any window and prints the message the
// editor would show: the success message on standard output, any other on
// standard error. Exit 0 when the report was written, 1 otherwise.
int countResults(const Args& args) {
    AveragingChoice choice;
    std::string taskPath;
    bool haveTask = false;
    for (const std::string& arg : args) {
        if (arg == "--simple") {
            choice.simpleAveraging = true;
        } else if (arg == "--kev") {
            choice.kevAveraging = true;
        } else if (arg == "--itu") {
            choice.ituAveraging = true;
        } else if (!haveTask && !(arg.size() > 2 && arg.compare(0, 2, "--") == 0)) {
            taskPath = arg;
            haveTask = true;
        } else {
            std::fprintf(stderr, "ruxtaskmanager: unexpected argument '%s'\n%s", arg.c_str(),
                         kCountUsage);
            return 1;
        }
    }
    if (!haveTask) {
        std::fputs(kCountUsage, stderr);
        return 1;
    }
    if (!choice.any()) {
        std::fputs("Choose at least one averaging method!\n", stderr);
        return 1;
    }
    // The videos' lengths place the KEVCQE clicks in their bins.
    AviPropertiesReader videos;
    const CountOutcome outcome = countTaskResults(taskPath, choice, &videos);
    std::FILE* out = outcome.reportWritten ? stdout : stderr;
    std::fprintf(out, "%s\n", outcome.message.c_str());
    if (!outcome.cause.empty()) std::fprintf(stderr, "%s\n", outcome.cause.c_str());
    return outcome.reportWritten ? 0 : 1;
}

}  // namespace quovis::cli
