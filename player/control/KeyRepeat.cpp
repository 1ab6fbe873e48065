/*
 * Keeps each key's down flag and last release stamp in a map, with an entry made the first time a
 * key is seen. press decides from this state whether a press is a repeat; release records the
 * stamp that a following press with the same stamp matches.
 */
#include "player/control/KeyRepeat.h"

namespace quovis {

bool KeyRepeat::press(std::uint64_t key, std::uint64_t timestamp, bool flaggedRepeat) {
    KeyState& state = keys_[key];
    const bool sameAsRelease =
        timestamp != 0 && state.released && timestamp == state.releaseTimestamp;
    const bool repeat = flaggedRepeat || state.down || sameAsRelease;
    if (repeat) ++repeatsSeen_;
    state.down = true;
    return repeat;
}

void KeyRepeat::release(std::uint64_t key, std::uint64_t timestamp) {
    KeyState& state = keys_[key];
    state.down = false;
    state.released = true;
    state.releaseTimestamp = timestamp;
}

void KeyRepeat::forgetKeys() {
    for (auto& entry : keys_) entry.second.down = false;
}

}  // namespace quovis
