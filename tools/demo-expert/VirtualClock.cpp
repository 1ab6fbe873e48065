/*
 * Keeps at most one due time per timer id and fires them from a zero-interval QTimer: each pump
 * turn picks the earliest due timer, moves now_ to it, clears it, and runs the player's handler
 * and then the onlooker. The pump stops once nothing is due, and callAt starts it again.
 */
#include "tools/demo-expert/VirtualClock.h"

#include <algorithm>

namespace quovis::demo {

VirtualClock::VirtualClock(QObject* parent) : QObject(parent) {
    pump_.setInterval(0);
    connect(&pump_, &QTimer::timeout, this, &VirtualClock::fireNext);
}

void VirtualClock::callAt(TimerId id, ClockTime due) {
    const int i = int(id);
    if (i < 0 || i >= kTimerCount) return;
    // A second callAt for the same id replaces the earlier due time; it does not queue both.
    due_[i] = due;
    if (!pump_.isActive()) pump_.start();
}

void VirtualClock::cancel(TimerId id) {
    const int i = int(id);
    if (i >= 0 && i < kTimerCount) due_[i].reset();
}

void VirtualClock::fireNext() {
    if (firing_) return;
    int next = -1;
    for (int i = 0; i < kTimerCount; ++i)
        if (due_[i] && (next < 0 || *due_[i] < *due_[next])) next = i;
    if (next < 0) {
        pump_.stop();
        return;
    }
    now_ = std::max(now_, *due_[next]);
    due_[next].reset();
    const auto id = TimerId(next);
    {
        // Cleared even when the handler throws (the application carries on).
        struct Firing {
            bool& flag;
            explicit Firing(bool& f) : flag(f) { flag = true; }
            ~Firing() { flag = false; }
        } firing(firing_);
        if (handler_) handler_(id);
    }
    // Runs outside the firing guard, so an onlooker that opens a modal dialog lets the timers go
    // on firing while it waits.
    if (afterTick_) afterTick_(id);
}

}  // namespace quovis::demo
