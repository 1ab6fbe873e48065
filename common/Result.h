#pragma once
// How a module reports failure across its boundary: a value, or the reason it
// could not be had, as text the user or the command line is shown. No
// exception leaves a module; numeric message ids stay where a message box
// shows them.

#include <expected>
#include <string>
#include <utility>

namespace quovis {

template <class T = void>
using Result = std::expected<T, std::string>;

// The failure of any Result, from its reason.
inline std::unexpected<std::string> failure(std::string reason) {
    return std::unexpected<std::string>(std::move(reason));
}

}  // namespace quovis
