#include "tests/support/RunProgram.h"

#include <cstdlib>
#include <fstream>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "tests/support/ScratchFolder.h"

namespace quovis::testing {

ProgramRun runProgram(const std::string& commandLine, const std::string& input) {
    // Files rather than pipes: nothing to deadlock on when the program writes
    // a lot to one stream while the test waits on the other.
    const ScratchFolder streams("run");
    const std::string in = streams.file("stdin");
    const std::string out = streams.file("stdout");
    const std::string err = streams.file("stderr");
    std::ofstream(in, std::ios::binary) << input;
    const std::string shell =
        "( " + commandLine + " ) <" + quoted(in) + " >" + quoted(out) + " 2>" + quoted(err);
    const int status = std::system(shell.c_str());
    ProgramRun run;
#ifdef _WIN32
    run.exitCode = status;
#else
    run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

}  // namespace quovis::testing
