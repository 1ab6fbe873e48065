#pragma once
// Texts of the player's string table, plain or printf-formatted, for the
// classes that are not runners (the runners have MethodRunner::text/Format).

#include <cstdio>
#include <string>

#include "player/methods/StringTable.h"

namespace quovis {

// The text of id, or "" when the table has none.
inline std::string tableText(int id) {
    const char* text = playerString(id);
    return text ? text : "";
}

// The text of id with printf conversions filled from args (ints and chars).
template <class... Args>
std::string tableFormat(int id, Args... args) {
    const std::string format = tableText(id);
    const int length = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), args...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace quovis
