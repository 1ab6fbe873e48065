#include "player/control/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace quovis {

ClockTime FrameClock::offsetOf(int64_t frame) const {
    if (framesPerSecond_ <= 0) return ClockTime{0};
    // Long double holds n x 1e9 / rate exactly to well under a nanosecond
    // for any frame count a stream can have.
    const long double nanoseconds = static_cast<long double>(frame) * 1e9L / framesPerSecond_;
    return ClockTime{std::llround(nanoseconds)};
}

void FrameClock::startAt(ClockTime now, int64_t frameOnScreen) {
    start_ = now - offsetOf(frameOnScreen);
    running_ = true;
}

void FrameClock::pause(ClockTime now) {
    if (!running_) return;
    pausedAt_ = now;
    running_ = false;
}

void FrameClock::resume(ClockTime now) {
    if (running_) return;
    start_ += now - pausedAt_;
    running_ = true;
}

ClockTime FrameClock::tickTimeOf(int64_t frame, ClockTime now) const {
    return std::max(dueOf(frame), now);
}

bool FrameClock::reanchorIfLate(int64_t frame, ClockTime painted) {
    if (!running_ || !isLatePaint(dueOf(frame), painted, period())) return false;
    startAt(painted, frame);
    return true;
}

}  // namespace quovis
