/*
 * Turns a task into the runner of its method. The task is read from its file under the player's
 * rules, and a runner of the matching class is built. A missing runner, or one that refused the
 * task in its constructor, becomes a failure with one message for every cause. ACR and ACR-HR
 * share one runner class.
 */
#include <memory>

#include "common/TaskFile.h"
#include "player/methods/AcrRunner.h"
#include "player/methods/DscqsRunner.h"
#include "player/methods/DsisRunner.h"
#include "player/methods/KevcqeRunner.h"
#include "player/methods/MethodRunner.h"
#include "player/methods/SamviqRunner.h"
#include "player/methods/ScacjRunner.h"

namespace quovis {

namespace {

std::unique_ptr<MethodRunner> runnerOfMethod(const Task& task, MarkDialogs& dialogs,
                                             RandomSource& random) {
    switch (task.method) {
        case TaskMethod::Kevcqe:
            return std::make_unique<KevcqeRunner>(task, dialogs, random);
        case TaskMethod::Scacj:
            return std::make_unique<ScacjRunner>(task, dialogs, random);
        case TaskMethod::Dsis:
            return std::make_unique<DsisRunner>(task, dialogs, random);
        case TaskMethod::DscqsI:
            return std::make_unique<DscqsRunner>(task, dialogs, random);
        case TaskMethod::DscqsII:
            return std::make_unique<Dscqs2Runner>(task, dialogs, random);
        case TaskMethod::Samviq:
            return std::make_unique<SamviqRunner>(task, dialogs, random);
        case TaskMethod::Acr:
        case TaskMethod::AcrHr:
            return std::make_unique<AcrRunner>(task, dialogs, random);
    }
    // Reached only for a method value outside the listed cases. The null result is turned into a
    // failure by the caller below.
    return nullptr;
}

}  // namespace

Result<std::unique_ptr<MethodRunner>> createMethodRunnerFromTask(const Task& task,
                                                                 MarkDialogs& dialogs,
                                                                 RandomSource& random) {
    std::unique_ptr<MethodRunner> runner = runnerOfMethod(task, dialogs, random);
    // A runner's constructor can mark a task it cannot run; the DSCQS runners do this for fewer
    // than one repetition. Checking the mark here means no caller ever receives such a runner.
    if (!runner || runner->refused_) {
        return failure(
            "the task does not fit its method (too few videos, no test or too many tests)");
    }
    return runner;
}

Result<std::unique_ptr<MethodRunner>> createMethodRunner(const std::string& taskPath,
                                                         MarkDialogs& dialogs,
                                                         RandomSource& random) {
    Task task;
    const Result<void> read = TaskFile::read(taskPath, task, TaskReadRules::Player);
    // A read error is passed on unchanged, and no runner is built.
    if (!read) return failure(read.error());
    return createMethodRunnerFromTask(task, dialogs, random);
}

}  // namespace quovis
