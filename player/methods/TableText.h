#pragma once
// Texts of the player's string table, plain or with printf conversions filled
// in: the one formatter of the methods, typed so that only numbers, letters
// and C strings reach the conversions.

#include <cstdio>
#include <string>
#include <type_traits>

#include "player/methods/StringTable.h"

namespace quovis {

// The text of id, or "" when the table has none.
inline std::string tableText(int id) {
    const char* text = playerString(id);
    return text ? text : "";
}

// The text of id with its printf conversions filled from args.
template <class... Args>
std::string tableFormat(int id, Args... args) {
    static_assert(((std::is_integral_v<Args> || std::is_same_v<Args, const char*>)&&...),
                  "the table's conversions take numbers, letters and C strings");
    const std::string format = tableText(id);
    const int length = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), args...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace quovis
