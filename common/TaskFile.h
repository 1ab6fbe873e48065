#pragma once
// The scrambled task file: writing, and reading under the task manager's
// rules or the player's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "common/Task.h"

namespace quovis {

enum class TaskReadRules {
    TaskManager,  // the editor's open and the result counting
    Player,       // the player's method factory
};

namespace TaskFile {

// No task file is longer than this. The longest the editor writes holds 20
// paths and a name of 319 characters each, a dozen number lines and a swap
// list; even a swap at each of a million frames (six digits and a comma
// each) makes about 7 MB. Anything longer is no task file, and is refused
// rather than read into memory.
constexpr std::size_t kMaxTaskFileBytes = 16 * 1024 * 1024;

// A task file's raw bytes. Only a regular file of at most kMaxTaskFileBytes
// is read; anything else fails with "the file ..." saying why ("the file
// cannot be opened", "the file is not a regular file", ...).
Result<std::vector<uint8_t>> readFileBytes(const std::string& path);

// Reads and checks a task file. A failure's reason is the first rule the file
// broke, e.g. "line 7 (repetitions): must be at least 1"; the record is then
// partly filled and must not be used.
Result<void> read(const std::string& path, Task& task,
                  TaskReadRules rules = TaskReadRules::TaskManager);

// The same over the bytes of a file already in memory (scrambled, with the
// final 0x00 byte).
Result<void> readBytes(const std::vector<uint8_t>& fileBytes, Task& task, TaskReadRules rules);

// The same over the plain (descrambled) text lines.
Result<void> readText(std::string_view text, Task& task, TaskReadRules rules);

// The plain text the writer scrambles, with the swap list in ascending order.
std::string composeText(const Task& task);

// Scrambles text and appends the final 0x00 byte.
std::vector<uint8_t> scrambleText(std::string_view text);
// Descrambles every byte of a file (the final byte included) into text.
std::string descrambleBytes(const std::vector<uint8_t>& fileBytes);

// Writes the record as a task file, whole or not at all. On success sorts the
// record's swap list (when the swap flag is set) and sets filePath; on failure
// the old file (if any) and the record are unchanged, and the reason names
// the cause.
Result<void> write(const std::string& path, Task& task);

}  // namespace TaskFile

// ".tsk" in lower case at the end of a path of at least four characters.
bool hasTaskSuffix(std::string_view path);

// What the task manager says of a path refused by hasTaskSuffix, the path
// as given: File "<path>" is not .tsk! Can't open task.
std::string notTaskFileText(std::string_view path);

}  // namespace quovis
