#include <cstdio>

#include "Cli.h"

namespace quovis::cli {

int checkTask(const std::vector<std::string>&) {
    std::fputs("ruxplayer: --check is not available in this build\n", stderr);
    return 1;
}

}  // namespace quovis::cli
