#pragma once
// A failure of the player as one value: the message the expert is shown (its
// id in the string table), the file it concerns, and why, as far as it is
// known. The message box shows the table's text with the file as it always
// has; the cause is for --check and the logs.

#include <expected>
#include <string>

namespace quovis {

struct PlayerError {
    int id = -1;        // string-table id of the message; -1: none
    std::string path;   // the video or task file concerned; empty for none
    std::string cause;  // why, in words; empty when unknown

    bool operator==(const PlayerError&) const = default;
};

// What play, back and loadTask come to.
template <class T = void>
using PlayerResult = std::expected<T, PlayerError>;

inline std::unexpected<PlayerError> playerFailure(int id, std::string path = {},
                                                  std::string cause = {}) {
    return std::unexpected<PlayerError>(PlayerError{id, std::move(path), std::move(cause)});
}

}  // namespace quovis
