#pragma once
// The due times of one frame clock: frame n of a sequence is due at
// start + n / framesPerSecond. Due times are computed from the start each
// time, never by adding up periods, so a rate such as 30000/1001 keeps its
// pace over any length. Pausing shifts the start by the time spent paused.

#include <cstdint>

#include "player/control/PlayerClock.h"

namespace quovis {

// A frame painted more than half a period after its due time is late: the
// playback log counts it, and the frame clock starts again from it.
inline bool isLatePaint(ClockTime due, ClockTime painted, ClockTime period) {
    return (painted - due) * 2 > period;
}

class FrameClock {
public:
    FrameClock() = default;
    // A clock at framesPerSecond (> 0), not yet started.
    explicit FrameClock(long double framesPerSecond) : framesPerSecond_(framesPerSecond) {}

    long double framesPerSecond() const { return framesPerSecond_; }
    ClockTime period() const { return offsetOf(1); }

    // Starts (or restarts after a seek) with frame `frameOnScreen` counted as
    // due now; the next frame is due one period later.
    void startAt(ClockTime now, int64_t frameOnScreen);
    // Pause and resume: the start moves on by the time in between.
    void pause(ClockTime now);
    void resume(ClockTime now);
    bool running() const { return running_; }

    ClockTime dueOf(int64_t frame) const { return start_ + offsetOf(frame); }
    // When the tick that shows `frame` should come: its due time, or now when
    // that has passed (a late video plays late; it never skips).
    ClockTime tickTimeOf(int64_t frame, ClockTime now) const;
    // After `frame` was painted at `painted`: when the paint was late (see
    // isLatePaint), the clock starts again from it as after a seek, so the
    // frames after it each stay a full period on screen instead of coming at
    // once until the video is on time again. True when it started again.
    bool reanchorIfLate(int64_t frame, ClockTime painted);

private:
    ClockTime offsetOf(int64_t frame) const;

    long double framesPerSecond_ = 0;
    ClockTime start_{0};
    ClockTime pausedAt_{0};
    bool running_ = false;
};

}  // namespace quovis
