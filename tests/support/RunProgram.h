#pragma once
// Runs a program of the suite as a user runs it from a shell, for the
// command-line tests.

#include <string>

namespace quovis::testing {

struct ProgramRun {
    int exitCode = -1;  // -1 when the program did not exit by itself
    std::string out;    // standard output
    std::string err;    // standard error
};

// Runs a shell command line with `input` as its standard input and collects
// what it writes. Redirections inside the command line win over the
// collection, so "... > /dev/full" reaches the program.
ProgramRun runProgram(const std::string& commandLine, const std::string& input = "");

// A path in double quotes, for a command line.
std::string quoted(const std::string& path);

}  // namespace quovis::testing
