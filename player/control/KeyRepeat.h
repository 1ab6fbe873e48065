#pragma once
// Tells a key's first press from the presses its auto-repeat makes, so that
// holding a key down acts once. The window system does not always say so
// itself: X sends auto-repeat as a release and a press with the same time
// stamp, unflagged or flagged depending on how quickly the toolkit looked at
// its queue; with detectable auto-repeat it sends presses without releases.
// A press is a repeat when the platform flags it, when its key is already
// down, or when it carries the time stamp of the same key's last release.
// Time stamp 0 means the platform gave none (synthetic events): only the
// other two rules apply then.
//
// A key is named by whatever identifies the physical key (a scan code where
// the platform gives one). Each press is told once: a caller that sees one
// press several times (a shortcut check before it, the press passed on to
// parent widgets) keeps the first answer.

#include <cstdint>
#include <map>

namespace quovis {

class KeyRepeat {
public:
    // True when this press is a repeat and must not act.
    bool press(std::uint64_t key, std::uint64_t timestamp, bool flaggedRepeat);
    void release(std::uint64_t key, std::uint64_t timestamp);
    // Every key counts as up: a release may have gone to another program
    // while this one was inactive.
    void forgetKeys();

    // Repeats recognised since the start, flagged or not.
    int repeatsSeen() const { return repeatsSeen_; }

private:
    struct KeyState {
        bool down = false;
        std::uint64_t releaseTimestamp = 0;
        bool released = false;  // releaseTimestamp holds a release
    };
    std::map<std::uint64_t, KeyState> keys_;
    int repeatsSeen_ = 0;
};

}  // namespace quovis
