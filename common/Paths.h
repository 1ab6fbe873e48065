#pragma once
// Path pieces as the programs build them. A path separator is '/' on every
// platform and also '\\' on Windows.

#include <string>
#include <string_view>

namespace quovis {

bool isPathSeparator(char c);
char preferredSeparator();

// The path up to and including its last separator; empty when it has none.
std::string folderPart(std::string_view path);

// The folder part of a task file's path followed by the task name: where the
// experts' result files go.
std::string resultsFolderOf(std::string_view taskPath, std::string_view taskName);

// folder + separator (left out when folder is empty or already ends in one) + name.
std::string joinPath(std::string_view folder, std::string_view name);

}  // namespace quovis
