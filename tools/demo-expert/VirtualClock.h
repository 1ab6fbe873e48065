#pragma once
// A player clock on virtual time that runs as fast as the event loop allows:
// the timers fire in the order of their due times, one per turn of the event
// loop, and firing one moves the time to its due time (never back). Decoding
// and drawing take no virtual time, so a clip plays frame by frame exactly as
// on time, only sooner. User-interface thread only.

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

#include "player/control/PlayerClock.h"

namespace quovis::demo {

class VirtualClock : public QObject, public PlayerClock {
    Q_OBJECT

public:
    explicit VirtualClock(QObject* parent = nullptr);

    ClockTime now() const override { return now_; }
    void callAt(TimerId id, ClockTime due) override;
    void cancel(TimerId id) override;
    void setHandler(Handler handler) override { handler_ = std::move(handler); }

    // Called after a timer's handler has returned, with the timer's id: the
    // moment an onlooker reacts to what the tick has put on screen.
    void setAfterTick(std::function<void(TimerId)> observer) { afterTick_ = std::move(observer); }

private:
    void fireNext();

    QTimer pump_;
    ClockTime now_{0};
    std::optional<ClockTime> due_[kTimerCount];
    Handler handler_;
    std::function<void(TimerId)> afterTick_;
    // A handler may open a modal dialog whose own loop turns the pump again;
    // time stands still until that handler has returned.
    bool firing_ = false;
};

}  // namespace quovis::demo
