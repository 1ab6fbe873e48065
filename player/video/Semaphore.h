#pragma once
// A counting semaphore with a maximum count, as the video sources' protocol
// uses them: a release beyond the maximum has no effect (which
// std::counting_semaphore does not allow), and a test without waiting takes
// the count when there is one. The semaphores are private to the process; the
// name is kept for diagnostics only.

#include <condition_variable>
#include <mutex>
#include <string>

namespace quovis {

class Semaphore {
public:
    Semaphore(std::string name, int initial, int maximum);
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void release();         // count + 1, capped at the maximum; wakes one waiter
    void acquire();         // waits until the count is above 0, then takes one
    bool tryAcquire();      // takes one if there is one, without waiting
    void reset(int count);  // sets the count; nobody must be waiting
    int count() const;
    const std::string& name() const { return name_; }

    // How many threads wait in acquire right now, and a wait until at least
    // n do: tests use them to know that a thread is blocked on this
    // semaphore instead of guessing from elapsed time.
    int waiting() const;
    void awaitWaiting(int n) const;

private:
    const std::string name_;
    const int maximum_;
    mutable std::mutex mutex_;
    std::condition_variable available_;
    mutable std::condition_variable waitersChanged_;
    int count_;        // guarded by mutex_
    int waiting_ = 0;  // guarded by mutex_
};

// "CanAccessDisk": one reading thread at a time reads from the disk, across
// all video sources of the process. Created on first use, never destroyed.
Semaphore& diskSemaphore();

}  // namespace quovis
