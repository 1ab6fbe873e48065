#pragma once

#include <optional>
#include <string_view>

namespace quovis {

// A task name also names the results folder, so only letters, digits and
// space ! " # $ ' ( ) , - @ _ { } ~ are allowed.
bool isAllowedTaskNameChar(char c);
// The first character of name that is not allowed, or none.
std::optional<char> firstRefusedTaskNameChar(std::string_view name);
// Not empty and every character allowed.
bool isValidTaskName(std::string_view name);

}  // namespace quovis
