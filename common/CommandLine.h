#pragma once
// What both programs' command lines share: the options every program has
// (--help, --version), the choice of a command by its option, and the end of
// every command, which checks that its output arrived.

#include <span>
#include <string>
#include <vector>

namespace quovis {

using CommandArgs = std::vector<std::string>;

struct Command {
    const char* option;                   // "--dump"
    int (*run)(const CommandArgs& args);  // the arguments after the option; returns the exit code
};

struct CommandLineProgram {
    const char* name;     // in messages: "ruxtaskmanager: unknown option ..."
    const char* version;  // the line --version prints
    const char* usage;    // --help prints it; a wrong command line shows it on standard error
    std::span<const Command> commands;
};

// Runs the command the first argument names and returns the process exit
// code: 2 without an option or for an unknown one, 0 for --help and
// --version, otherwise the command's own code, made non-zero by
// finishOutput when its output was lost.
int runCommandLine(const CommandLineProgram& program, int argc, char** argv);

// Ends a command: flushes standard output and standard error and checks that
// everything written to them arrived. When something was lost (a full disk,
// a closed pipe) it says so on standard error, as far as that still works,
// and turns a successful exit code into 1; a failure's exit code stays.
int finishOutput(int exitCode, const char* program);

}  // namespace quovis
