#include <cstdio>

#include "Cli.h"

namespace quovis::cli {

int probeVideos(const Args&) {
    std::fputs("ruxtaskmanager: --probe is not available in this build\n", stderr);
    return 1;
}

}  // namespace quovis::cli
