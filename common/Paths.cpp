/*
 * Splits and joins paths on the platform's separators. resultsFolderOf adds no separator of its
 * own: a task at "tasks/a.task" named "t" gives "tasks/t", and a task path with no folder gives
 * just "t".
 */
#include "common/Paths.h"

namespace quovis {

bool isPathSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

char preferredSeparator() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

std::string folderPart(std::string_view path) {
    // Scanning from the end lets the last separator decide: "a/b/c" gives "a/b/".
    for (std::size_t i = path.size(); i > 0; --i) {
        if (isPathSeparator(path[i - 1])) return std::string(path.substr(0, i));
    }
    return {};
}

std::string resultsFolderOf(std::string_view taskPath, std::string_view taskName) {
    return folderPart(taskPath) + std::string(taskName);
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && !isPathSeparator(out.back())) out += preferredSeparator();
    out += name;
    return out;
}

}  // namespace quovis
