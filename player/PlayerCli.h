#pragma once
// The player's window-less commands; results to standard output, messages to
// standard error, the return value is the exit code.

#include "common/CommandLine.h"

namespace quovis::cli {

int checkTask(const CommandArgs& args);  // --check TASK.tsk

}  // namespace quovis::cli
