// Key events' time stamps on the player's clock: the offset comes from the
// event handled soonest, stamps wrap around at 32 bits, a clock that jumps
// or stamps that follow no clock fall back to the time of handling.

#include <gtest/gtest.h>

#include <vector>

#include "player/control/EventTimeMap.h"

namespace quovis {
namespace {

using namespace std::chrono_literals;

// Events, each pressed at `pressed` (on the player's clock) and handled
// `delay` later, stamped by a window system whose clock reads `offset` ms
// more (so the stamp is pressed + offset); expected: what the last maps to.
struct Event {
    ClockTime pressed;
    ClockTime delay;
};

std::optional<ClockTime> mapAll(EventTimeMap& map, const std::vector<Event>& events,
                                int64_t stampOffsetMs) {
    std::optional<ClockTime> last;
    for (const Event& e : events) {
        const int64_t stamp =
            std::chrono::floor<std::chrono::milliseconds>(e.pressed).count() + stampOffsetMs;
        last = map.map(uint64_t(stamp), e.pressed + e.delay);
    }
    return last;
}

TEST(EventTimeMap, TheEventHandledSoonestGivesTheOffset) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        ClockTime expected;  // what the last event maps to
    };
    const Case cases[] = {
        // Nothing to compare with yet: handled time.
        {"first event", {{10s, 80ms}}, 10s + 80ms},
        {"a late event after a prompt one", {{10s, 1ms}, {20s, 110ms}}, 20s + 1ms},
        {"a prompt event after a late one", {{10s, 80ms}, {20s, 0ms}}, 20s},
        {"the late one again after both", {{10s, 80ms}, {20s, 0ms}, {30s, 57ms}}, 30s},
        // A minute-long stall of the event loop is more than a jump: taken
        // as the clocks' new offset, so the event counts when handled.
        {"handled over a second late", {{10s, 0ms}, {20s, 1500ms}}, 21500ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int64_t offset : {int64_t(0), int64_t(123'456'789), int64_t(-5000)}) {
            EventTimeMap map;
            EXPECT_EQ(mapAll(map, c.events, offset + 1'000'000), c.expected) << offset;
        }
    }
}

TEST(EventTimeMap, NoStampMapsToNothing) {
    EventTimeMap map;
    EXPECT_EQ(map.map(0, 5s), std::nullopt);
    EXPECT_EQ(map.map(1000, 6s), 6s);
    EXPECT_EQ(map.map(0, 7s), std::nullopt);
    EXPECT_EQ(map.map(1900, 7s), 6900ms);  // the offset survives
}

// X time is 32 bits of milliseconds: after 49.7 days it starts again at 0.
TEST(EventTimeMap, StampsWrapAroundAt32Bits) {
    EventTimeMap map;
    const uint64_t top = (uint64_t(1) << 32) - 100;
    EXPECT_EQ(map.map(top, 50s), 50s);
    EXPECT_EQ(map.map(top + 50, 50s + 60ms), 50s + 50ms);
    // 200 ms after the first stamp: past the wrap.
    EXPECT_EQ(map.map(100, 50s + 260ms), 50s + 200ms);
    EXPECT_EQ(map.map(300, 50s + 450ms), 50s + 400ms);
}

// The window system's clock jumps back an hour (or its stamps follow no
// clock): the event counts when handled, and the events after it map on the
// new offset, not an hour late.
TEST(EventTimeMap, AJumpStartsTheEstimateAgain) {
    EventTimeMap map;
    EXPECT_EQ(map.map(10'000'000, 10s), 10s);
    EXPECT_EQ(map.map(10'001'000, 11s + 30ms), 11s);
    EXPECT_EQ(map.map(6'400'000 + 2000, 12s + 30ms), 12s + 30ms);
    EXPECT_EQ(map.map(6'400'000 + 3000, 13s + 70ms), 13s + 30ms);
    // Stamps that do not move: each is handled when it comes.
    EventTimeMap frozen;
    for (ClockTime t : {1s, 3s, 6s}) EXPECT_EQ(frozen.map(42, t), t);
}

// The smallest difference is looked for among recent events only (the last
// 16, of the last ten minutes), so a step or a drift between the clocks does
// not stay in the estimate: the window system's clock falls 40 ms behind
// after a prompt first event, then events come handled 5 ms late, then one
// handled 100 ms late.
TEST(EventTimeMap, OldEventsLeaveTheEstimate) {
    struct Case {
        const char* name;
        std::vector<ClockTime> gaps;  // before each event after the first
    };
    const Case cases[] = {{"16 events later", std::vector<ClockTime>(17, 2s)},
                          {"eleven minutes later", {11min, 2s}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventTimeMap map;
        // The window system's clock: 1'000'000 ms at 1 s on the player's.
        const auto stampOf = [](ClockTime pressed, ClockTime behind) {
            return uint64_t(1'000'000 + (pressed - 1s - behind) / 1ms);
        };
        EXPECT_EQ(map.map(stampOf(1s, 0ms), 1s), 1s);
        ClockTime pressed = 1s;
        for (std::size_t i = 0; i + 1 < c.gaps.size(); ++i) {
            pressed += c.gaps[i];
            map.map(stampOf(pressed, 40ms), pressed + 5ms);
        }
        pressed += c.gaps.back();
        EXPECT_EQ(map.map(stampOf(pressed, 40ms), pressed + 100ms), pressed + 5ms);
    }
}

}  // namespace
}  // namespace quovis
