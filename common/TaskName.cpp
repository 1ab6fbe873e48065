/*
 * Checks task-name characters: ASCII letters and digits by range, a fixed set of punctuation by
 * lookup, and a name passes when non-empty with none refused.
 */
#include "common/TaskName.h"

#include <cstring>

namespace quovis {

bool isAllowedTaskNameChar(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // std::strchr also finds the string's terminating null, so '\0' is refused first rather than
    // matched.
    return c != '\0' && std::strchr(" !\"#$'(),-@_{}~", c) != nullptr;
}

std::optional<char> firstRefusedTaskNameChar(std::string_view name) {
    for (char c : name) {
        if (!isAllowedTaskNameChar(c)) return c;
    }
    return std::nullopt;
}

bool isValidTaskName(std::string_view name) {
    return !name.empty() && !firstRefusedTaskNameChar(name);
}

}  // namespace quovis
