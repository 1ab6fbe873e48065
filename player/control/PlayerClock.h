#pragma once
// Time for the playback control: a monotonic clock and single-shot timers
// that call back at a given moment. The Qt shell implements it with precise
// timers; tests run it by hand.

#include <chrono>
#include <functional>

namespace quovis {

// Nanoseconds on a monotonic clock; only differences mean anything.
using ClockTime = std::chrono::nanoseconds;

enum class TimerId : int {
    CommonFrame = 0,  // both videos of a pair, one frame each, at the mean rate
    FirstFrame = 1,   // the first (or only) video on its own rate
    SecondFrame = 2,  // the second video on its own rate
    LeftFlash = 3,    // the vote flash above the left-hand video
    RightFlash = 4,   // the vote flash above the right-hand video
    Preparation = 5,  // polls the decoding of a sequence into memory
    GreyInterval = 6, // the end of the grey screen before a sequence
    BreakTick = 7,    // each second of a break's countdown
};
constexpr int kTimerCount = 8;

class PlayerClock {
public:
    using Handler = std::function<void(TimerId)>;
    virtual ~PlayerClock() = default;

    virtual ClockTime now() const = 0;
    // Calls the handler with id once, at due or as soon after it as the event
    // loop allows (at once when due has passed). Scheduling an id again
    // replaces its earlier due time. Called from the user-interface thread;
    // the handler runs there too.
    virtual void callAt(TimerId id, ClockTime due) = 0;
    virtual void cancel(TimerId id) = 0;
    // The one handler of every timer; the task player sets it at construction
    // and clears it (an empty function) when it is destroyed.
    virtual void setHandler(Handler handler) = 0;
};

}  // namespace quovis
