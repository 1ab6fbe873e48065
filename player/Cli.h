#pragma once
// The player's window-less commands; results to standard output, messages to
// standard error, the return value is the exit code.

#include <string>
#include <vector>

namespace quovis::cli {

int checkTask(const std::vector<std::string>& args);  // --check TASK.tsk

}  // namespace quovis::cli
