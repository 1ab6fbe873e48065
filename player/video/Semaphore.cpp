/*
 * Keeps count_ and waiting_ under one mutex: acquire sleeps on available_, which release signals,
 * and announces itself on waitersChanged_ so that awaitWaiting can see it blocked.
 */
#include "player/video/Semaphore.h"

#include <algorithm>

namespace quovis {

Semaphore::Semaphore(std::string name, int initial, int maximum)
    : name_(std::move(name)), maximum_(maximum), count_(std::min(initial, maximum)) {}

void Semaphore::release() {
    {
        std::lock_guard lock(mutex_);
        // A release at the maximum adds nothing and so wakes nobody.
        if (count_ >= maximum_) return;
        ++count_;
    }
    // Notified after the lock is dropped, so the woken waiter does not block on the mutex at once.
    available_.notify_one();
}

void Semaphore::acquire() {
    std::unique_lock lock(mutex_);
    if (count_ == 0) {
        ++waiting_;
        // The waiter is counted before it sleeps; the predicate guards against spurious wakeups.
        waitersChanged_.notify_all();
        available_.wait(lock, [this] { return count_ > 0; });
        --waiting_;
    }
    --count_;
}

bool Semaphore::tryAcquire() {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return false;
    --count_;
    return true;
}

void Semaphore::reset(int count) {
    std::lock_guard lock(mutex_);
    // Clamped to [0, maximum]; raising the count wakes no waiter.
    count_ = std::clamp(count, 0, maximum_);
}

int Semaphore::count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

int Semaphore::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

void Semaphore::awaitWaiting(int n) const {
    std::unique_lock lock(mutex_);
    waitersChanged_.wait(lock, [&] { return waiting_ >= n; });
}

Semaphore& diskSemaphore() {
    // Leaked on purpose: a reading thread may still hold it while the process
    // ends, so it must outlive every static destructor.
    static Semaphore* disk = new Semaphore("CanAccessDisk", 1, 1);
    return *disk;
}

}  // namespace quovis
