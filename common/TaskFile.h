#pragma once
// The scrambled task file: writing, and reading under the task manager's
// rules or the player's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Task.h"

namespace quovis {

enum class TaskReadRules {
    TaskManager,  // the editor's open and the result counting
    Player,       // the player's method factory
};

struct TaskReadResult {
    bool ok = false;
    // Empty on success; otherwise the first rule the file broke, e.g.
    // "line 1: version must be 99".
    std::string failedRule;
    explicit operator bool() const { return ok; }
};

namespace TaskFile {

// Reads and checks a task file. On failure the record is partly filled and
// must not be used.
TaskReadResult read(const std::string& path, Task& task,
                    TaskReadRules rules = TaskReadRules::TaskManager);

// The same over the bytes of a file already in memory (scrambled, with the
// final 0x00 byte).
TaskReadResult readBytes(const std::vector<uint8_t>& fileBytes, Task& task, TaskReadRules rules);

// The same over the plain (descrambled) text lines.
TaskReadResult readText(std::string_view text, Task& task, TaskReadRules rules);

// The plain text the writer scrambles, with the swap list in ascending order.
std::string composeText(const Task& task);

// Scrambles text and appends the final 0x00 byte.
std::vector<uint8_t> scrambleText(std::string_view text);
// Descrambles every byte of a file (the final byte included) into text.
std::string descrambleBytes(const std::vector<uint8_t>& fileBytes);

// Writes the record as a task file, whole or not at all. On success sorts the
// record's swap list (when the swap flag is set) and sets filePath; on failure
// the old file (if any) and the record are unchanged.
bool write(const std::string& path, Task& task, std::string* error = nullptr);

}  // namespace TaskFile

// ".tsk" in lower case at the end of a path of at least four characters.
bool hasTaskSuffix(std::string_view path);

}  // namespace quovis
