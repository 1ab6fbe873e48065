/*
 * Routes the first argument to --help, --version or the first command in the program's table whose
 * option matches it exactly. Whatever ran, runCommandLine passes its exit code through
 * finishOutput, so a command that returned 0 while its output was lost still exits with 1.
 */
#include "common/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quovis {

namespace {

// The usage text goes to standard error for a missing option and to standard output only when
// asked for; the command's arguments are argv from the third entry on.
int dispatch(const CommandLineProgram& program, int argc, char** argv) {
    if (argc < 2) {
        std::fputs(program.usage, stderr);
        return 2;
    }
    const std::string option = argv[1];
    if (option == "--help" || option == "-h") {
        std::fputs(program.usage, stdout);
        return 0;
    }
    if (option == "--version") {
        std::puts(program.version);
        return 0;
    }
    const CommandArgs rest(argv + 2, argv + argc);
    for (const Command& command : program.commands) {
        if (option == command.option) return command.run(rest);
    }
    std::fprintf(stderr, "%s: unknown option '%s'\n%s", program.name, option.c_str(),
                 program.usage);
    return 2;
}

// True when everything written to the stream has reached the system.
// errorNumber gets the cause when the final flush gives one, else 0.
bool flushed(std::FILE* stream, int& errorNumber) {
    // errno is cleared first so that a flush failing without setting it reports 0, and the message
    // then names no cause.
    errno = 0;
    const bool flushFailed = std::fflush(stream) != 0;
    errorNumber = flushFailed ? errno : 0;
    return !flushFailed && !std::ferror(stream);
}

}  // namespace

int runCommandLine(const CommandLineProgram& program, int argc, char** argv) {
    return finishOutput(dispatch(program, argc, argv), program.name);
}

int finishOutput(int exitCode, const char* program) {
    int outError = 0;
    // Standard output is checked before standard error so that a report of lost output can still
    // go to standard error and be flushed with it.
    const bool outArrived = flushed(stdout, outError);
    if (!outArrived) {
        std::fprintf(stderr, "%s: the output could not be written%s%s\n", program,
                     outError != 0 ? ": " : "", outError != 0 ? std::strerror(outError) : "");
    }
    int errError = 0;
    const bool errArrived = flushed(stderr, errError);
    // Only a success becomes 1; a lost standard error changes the code but is reported nowhere,
    // since that stream is the one that failed.
    if (exitCode == 0 && !(outArrived && errArrived)) return 1;
    return exitCode;
}

}  // namespace quovis
