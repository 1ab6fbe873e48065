#pragma once
// The task manager's window-less commands. Each takes the arguments after its
// option, writes results to standard output and messages to standard error,
// and returns the process exit code.

#include "common/CommandLine.h"

namespace quovis::cli {

using Args = CommandArgs;

int dumpTask(const Args& args);      // --dump TASK.tsk
int makeTask(const Args& args);      // --make TASK.tsk (text lines on standard input)
int countResults(const Args& args);  // --count TASK.tsk [--simple] [--kev] [--itu]
int probeVideos(const Args& args);   // --probe FILE...
int fitModels(const Args& args);     // --models TASK.tsk [--model NAME]...

}  // namespace quovis::cli
