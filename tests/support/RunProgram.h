#pragma once
// Runs a program of the suite for a command-line test.

#include <cstdio>

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#endif
#include <string>

namespace quovis::testing {

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error
};

inline ProgramRun runProgram(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = status >= 0 && (status & 0x7F) == 0 ? (status >> 8) & 0xFF : -1;
    return run;
}

}  // namespace quovis::testing
