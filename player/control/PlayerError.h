#pragma once
// A failure of the player as one value: the message the expert is shown (its
// id in the string table), the file it concerns, and why, as far as it is
// known. The message box shows the table's text with the file as it always
// has; the cause is for --check and the logs.

#include <expected>
#include <string>
#include <utility>

namespace quovis {

struct PlayerError {
    PlayerError() = default;
    PlayerError(int id, std::string path = {}, std::string cause = {})
        : id(id), path(std::move(path)), cause(std::move(cause)) {}

    int id = -1;        // string-table id of the message; -1: none
    std::string path;   // the video or task file concerned; empty for none
    std::string cause;  // why, in words; empty when unknown

    bool operator==(const PlayerError&) const = default;
};

// What play, back and loadTask come to.
template <class T = void>
using PlayerResult = std::expected<T, PlayerError>;

// The message box's text: the table's text of the id (No error! for -1,
// Unrecognized error! for an id without text); for the video messages the
// video's path after "Error while reading file"; for an unreadable task the
// task's path and the reader's reason on a line of their own.
std::string errorMessage(const PlayerError& error);

inline std::unexpected<PlayerError> playerFailure(int id, std::string path = {},
                                                  std::string cause = {}) {
    return std::unexpected<PlayerError>(PlayerError{id, std::move(path), std::move(cause)});
}

}  // namespace quovis
