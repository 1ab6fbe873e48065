#include <cstdio>
#include <string>
#include <vector>

#include "taskmanager/TaskManagerCli.h"
#include "taskmanager/results/TaskSubjectModels.h"

namespace quovis::cli {

namespace {

const char* kModelsUsage =
    "Usage: ruxtaskmanager --models TASK.tsk [--model p913|mle|pairs]...\n"
    "  without --model every model that fits the task's method is fitted\n";

int usageError(const char* what, const std::string& arg) {
    std::fprintf(stderr, "ruxtaskmanager: %s '%s'\n%s", what, arg.c_str(), kModelsUsage);
    return 1;
}

}  // namespace

// Fits the subject models to the results --count accepts, prints one JSON
// object per model and line on standard output and writes the same lines to
// "subject models.json" in the results folder. Exit 0 when the file was
// written, 1 with the message on standard error otherwise.
int fitModels(const Args& args) {
    std::string taskPath;
    bool haveTask = false;
    std::vector<SubjectModel> models;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--model") {
            if (i + 1 == args.size()) return usageError("a model must follow", arg);
            const std::optional<SubjectModel> model = subjectModelNamed(args[++i]);
            if (!model) return usageError("unknown model", args[i]);
            models.push_back(*model);
        } else if (!haveTask && !(arg.size() > 2 && arg.compare(0, 2, "--") == 0)) {
            taskPath = arg;
            haveTask = true;
        } else {
            return usageError("unexpected argument", arg);
        }
    }
    if (!haveTask) {
        std::fputs(kModelsUsage, stderr);
        return 1;
    }
    const SubjectModelsOutcome outcome = fitTaskSubjectModels(taskPath, models);
    if (!outcome.written) {
        std::fprintf(stderr, "%s\n", outcome.message.c_str());
        if (!outcome.cause.empty()) std::fprintf(stderr, "%s\n", outcome.cause.c_str());
        return 1;
    }
    for (const std::string& line : outcome.lines) std::printf("%s\n", line.c_str());
    for (const std::string& warning : outcome.warnings)
        std::fprintf(stderr, "%s\n", warning.c_str());
    return 0;
}

}  // namespace quovis::cli
