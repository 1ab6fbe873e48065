/*
 * Removes and returns the queue's front path, or nothing when empty.
 */
#include "player/control/PlayerState.h"

namespace quovis {

std::optional<std::string> TaskQueue::takeFront() {
    if (paths_.empty()) return std::nullopt;
    std::string path = std::move(paths_.front());
    paths_.pop_front();
    return path;
}

}  // namespace quovis
