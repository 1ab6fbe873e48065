#include "player/app/QtPlayerClock.h"

#include <QTimer>
#include <chrono>

namespace quovis {

QtPlayerClock::QtPlayerClock(QObject* parent) : QObject(parent) {
    elapsed_.start();
    for (int i = 0; i < kTimerCount; ++i) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        const auto id = TimerId(i);
        connect(timer, &QTimer::timeout, this, [this, id] { fire(id); });
        timers_[i] = timer;
    }
}

ClockTime QtPlayerClock::now() const {
    return ClockTime(elapsed_.nsecsElapsed());
}

void QtPlayerClock::callAt(TimerId id, ClockTime due) {
    const int i = int(id);
    if (i < 0 || i >= kTimerCount) return;
    due_[i] = due;
    // Whole milliseconds, rounded up: a timer never fires before its due
    // time. The due time itself is exact, so rounding never accumulates.
    const ClockTime wait = due - now();
    const auto ms = wait.count() > 0 ? std::chrono::ceil<std::chrono::milliseconds>(wait)
                                     : std::chrono::milliseconds(0);
    timers_[i]->start(ms);
}

void QtPlayerClock::cancel(TimerId id) {
    const int i = int(id);
    if (i >= 0 && i < kTimerCount) timers_[i]->stop();
}

void QtPlayerClock::setHandler(Handler handler) {
    handler_ = std::move(handler);
}

void QtPlayerClock::fire(TimerId id) {
    // A precise timer may still wake a little early; wait out the rest.
    const ClockTime left = due_[int(id)] - now();
    if (left >= std::chrono::milliseconds(1)) {
        callAt(id, due_[int(id)]);
        return;
    }
    if (handler_) handler_(id);
}

}  // namespace quovis
