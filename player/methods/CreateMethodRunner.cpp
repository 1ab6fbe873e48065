#include <memory>

#include "common/TaskFile.h"
#include "player/methods/Dscqs2Runner.h"
#include "player/methods/DscqsRunner.h"
#include "player/methods/DsisRunner.h"
#include "player/methods/KevcqeRunner.h"
#include "player/methods/MethodRunner.h"
#include "player/methods/SamviqRunner.h"
#include "player/methods/ScacjRunner.h"

namespace quovis {

std::unique_ptr<MethodRunner> createMethodRunnerFromTask(const Task& task, MarkDialogs& dialogs,
                                                         RandomSource& random) {
    std::unique_ptr<MethodRunner> runner;
    switch (task.method) {
        case TaskMethod::Kevcqe:
            runner = std::make_unique<KevcqeRunner>(task, dialogs, random);
            break;
        case TaskMethod::Scacj:
            runner = std::make_unique<ScacjRunner>(task, dialogs, random);
            break;
        case TaskMethod::Dsis:
            runner = std::make_unique<DsisRunner>(task, dialogs, random);
            break;
        case TaskMethod::DscqsI:
            runner = std::make_unique<DscqsRunner>(task, dialogs, random);
            break;
        case TaskMethod::Samviq:
            runner = std::make_unique<SamviqRunner>(task, dialogs, random);
            break;
        case TaskMethod::DscqsII:
            runner = std::make_unique<Dscqs2Runner>(task, dialogs, random);
            break;
        default:
            return nullptr;
    }
    if (runner->errorCode != 0) return nullptr;
    return runner;
}

std::unique_ptr<MethodRunner> createMethodRunner(const std::string& taskPath, MarkDialogs& dialogs,
                                                 RandomSource& random, std::string* failedRule) {
    Task task;
    const TaskReadResult read = TaskFile::read(taskPath, task, TaskReadRules::Player);
    if (!read) {
        if (failedRule) *failedRule = read.failedRule;
        return nullptr;
    }
    auto runner = createMethodRunnerFromTask(task, dialogs, random);
    if (!runner && failedRule)
        *failedRule =
            "the task does not fit its method (too few videos, no test or too many tests)";
    return runner;
}

}  // namespace quovis
