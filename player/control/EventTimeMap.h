#pragma once
// The window system's time stamps of input events on the player's monotonic
// clock. A key event carries the time it happened (milliseconds since some
// epoch of the window system's: on X the server's time, 32 bits, wrapping
// after about 49.7 days); it is handled later, after the events queued
// before it. The offset between the two clocks is estimated from the events
// themselves: handling never comes before the event, so the smallest
// difference (handled - stamped) seen is the best estimate, reached by any
// event handled at once.
//
// The estimate is the smallest difference among the last kWindowEvents
// events of the last kWindowSpan, so that a slow drift between the two clocks
// never builds up. Stamps that cannot be trusted fall back to the time of
// handling: a stamp of 0 (the platform gives none) maps to nothing, and a
// difference more than kJump above the estimate (the window system's clock
// jumped back, or its stamps follow no clock) starts the estimate again from
// that event, which then maps to its handling time.

#include <cstdint>
#include <deque>
#include <optional>

#include "player/control/PlayerClock.h"

namespace quovis {

class EventTimeMap {
public:
    // An event stamped `stamp` (milliseconds, 0: none) handled at
    // `handledAt`: when it happened on the player's clock (never after
    // handledAt), or none without a stamp.
    std::optional<ClockTime> map(uint64_t stamp, ClockTime handledAt);

    static constexpr ClockTime kJump = std::chrono::seconds(1);
    static constexpr std::size_t kWindowEvents = 16;
    static constexpr ClockTime kWindowSpan = std::chrono::minutes(10);

private:
    // Milliseconds on one line: a 32-bit stamp that went back by more than
    // half its range has wrapped around.
    int64_t unwrap(uint64_t stamp);

    struct Seen {
        ClockTime handledAt;
        ClockTime difference;  // handled - stamped
    };
    std::deque<Seen> window_;  // oldest first
    bool stamped_ = false;
    uint64_t lastStamp_ = 0;
    int64_t wraps_ = 0;
};

}  // namespace quovis
