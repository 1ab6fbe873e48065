#pragma once
// Holding a key down acts once, in every window and dialog of the player:
// an application-wide event filter that swallows the presses a key's
// auto-repeat makes (and the shortcut checks before them), whether or not
// the platform flags them. Text fields keep their repeats, so a held
// Backspace still deletes a name. Lives on the user-interface thread.

#include <QObject>

#include "player/control/KeyRepeat.h"

class QKeyEvent;

namespace quovis {

class KeyRepeatGuard : public QObject {
    Q_OBJECT

public:
    // Watches every event of the application while it lives.
    explicit KeyRepeatGuard(QObject* parent = nullptr);
    ~KeyRepeatGuard() override;

    // Repeats recognised so far, let through or not.
    int repeatsSeen() const { return repeat_.repeatsSeen(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when this press (or its shortcut check) is a repeat.
    bool isRepeat(const QKeyEvent* event);

    KeyRepeat repeat_;
    // The press answered last, so that the same press delivered again (to a
    // parent widget, or after its shortcut check) keeps its answer. Cleared
    // by any release.
    struct Answered {
        const QKeyEvent* event = nullptr;
        int type = 0;
        std::uint64_t key = 0;
        std::uint64_t timestamp = 0;
        bool repeat = false;
    };
    bool haveAnswered_ = false;
    Answered answered_;
};

}  // namespace quovis
