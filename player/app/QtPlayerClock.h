#pragma once
// The playback control's clock on Qt: now() from the monotonic clock, and one
// precise single-shot timer per timer id, started for the due time asked for.
// Timers fire on the user-interface thread, never before their due time.

#include <QElapsedTimer>
#include <QObject>
#include <array>

#include "player/control/PlayerClock.h"

class QTimer;

namespace quovis {

class QtPlayerClock : public QObject, public PlayerClock {
    Q_OBJECT

public:
    explicit QtPlayerClock(QObject* parent = nullptr);

    ClockTime now() const override;
    void callAt(TimerId id, ClockTime due) override;
    void cancel(TimerId id) override;
    void setHandler(Handler handler) override;

private:
    void fire(TimerId id);

    QElapsedTimer elapsed_;
    std::array<QTimer*, kTimerCount> timers_{};
    std::array<ClockTime, kTimerCount> due_{};
    Handler handler_;
};

}  // namespace quovis
