#include <cstdio>

#include "Cli.h"

namespace quovis::cli {

int countResults(const Args&) {
    std::fputs("ruxtaskmanager: --count is not available in this build\n", stderr);
    return 1;
}

}  // namespace quovis::cli
