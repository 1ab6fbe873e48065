#pragma once
// Driving windows that run loops of their own (modal dialogs): steps, each a
// condition on the state and an action, taken in order by a timer that looks
// at the state each time it fires, so that the test never blocks inside a
// dialog's loop. A run that cannot go on closes whatever modal is up after a
// generous while (less than waitFor's), so that a broken case fails instead of hanging.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace quovis::testing {

class Steps {
public:
    struct Step {
        std::string name;
        std::function<bool()> ready;
        std::function<void()> act;
        // The action may be taken again when the next step's state does not
        // come: a key sent while a window manager is still moving the focus
        // between its own windows can go astray, as a person's would, and a
        // person presses it again. A window that never gets the keyboard
        // still fails.
        bool mayRepeat = false;
    };

    explicit Steps(std::vector<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    }
    void start() {
        giveUp_ = QDeadlineTimer(20000);
        timer_.start(5);
    }
    bool done() const { return next_ == steps_.size(); }
    bool gaveUp() const { return gaveUp_; }
    // The step the run waits on, for a failure message.
    std::string waitingOn() const { return done() ? "nothing" : steps_[next_].name; }

private:
    void look() {
        if (done()) {
            timer_.stop();
            return;
        }
        if (giveUp_.hasExpired()) {
            gaveUp_ = true;
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->done(QDialog::Rejected);
            else
                timer_.stop();
            return;
        }
        Step& step = steps_[next_];
        if (!step.ready()) {
            if (next_ > 0 && steps_[next_ - 1].mayRepeat &&
                ++looksSinceAction_ >= kLooksBeforeRepeat) {
                looksSinceAction_ = 0;
                steps_[next_ - 1].act();
            }
            return;
        }
        ++next_;
        looksSinceAction_ = 0;
        if (step.act) step.act();
    }

    // About a second of looks at an idle machine; far more under load.
    static constexpr int kLooksBeforeRepeat = 200;

    std::vector<Step> steps_;
    int looksSinceAction_ = 0;
    std::size_t next_ = 0;
    QTimer timer_;
    QDeadlineTimer giveUp_;
    bool gaveUp_ = false;
};

}  // namespace quovis::testing
