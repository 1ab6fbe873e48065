/*
 * Maps the window system's key-event stamps onto the player's clock. unwrap turns a wrapping
 * 32-bit stamp into one running millisecond count, and map keeps a short window of
 * handled-minus-stamped differences whose smallest value is the offset added to the stamp.
 */
#include "player/control/EventTimeMap.h"

#include <algorithm>
#include <chrono>

namespace quovis {

namespace {

constexpr uint64_t kStampRange = uint64_t(1) << 32;

}  // namespace

int64_t EventTimeMap::unwrap(uint64_t stamp) {
    // A wrap is counted only when a 32-bit stamp falls back by more than half the range; for
    // example, 4294967000 followed by 100.
    if (stamped_ && stamp < kStampRange && lastStamp_ < kStampRange && stamp < lastStamp_ &&
        lastStamp_ - stamp > kStampRange / 2)
        ++wraps_;
    stamped_ = true;
    lastStamp_ = stamp;
    return static_cast<int64_t>(stamp) + wraps_ * static_cast<int64_t>(kStampRange);
}

std::optional<ClockTime> EventTimeMap::map(uint64_t stamp, ClockTime handledAt) {
    if (stamp == 0) return std::nullopt;
    const ClockTime stamped = std::chrono::milliseconds(unwrap(stamp));
    const ClockTime difference = handledAt - stamped;
    while (!window_.empty() && (window_.size() >= kWindowEvents ||
                                handledAt - window_.front().handledAt > kWindowSpan))
        window_.pop_front();
    ClockTime offset = difference;
    for (const Seen& seen : window_) offset = std::min(offset, seen.difference);
    if (difference - offset > kJump) {
        window_.clear();
        offset = difference;
    }
    window_.push_back(Seen{handledAt, difference});
    return stamped + offset;
}

}  // namespace quovis
