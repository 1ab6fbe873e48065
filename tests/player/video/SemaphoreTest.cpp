/*
 * Checks that the semaphore's count never rises above its maximum and that a release wakes a
 * thread blocked in acquire.
 */
#include <gtest/gtest.h>

#include <thread>

#include "player/video/Semaphore.h"

namespace quovis {
namespace {

TEST(Semaphore, AReleaseBeyondTheMaximumHasNoEffectAndATestTakesTheCount) {
    Semaphore s("test", 0, 1);
    EXPECT_FALSE(s.tryAcquire());
    s.release();
    s.release();
    EXPECT_EQ(s.count(), 1);
    EXPECT_TRUE(s.tryAcquire());
    EXPECT_FALSE(s.tryAcquire());
    // With a maximum of 1, resetting to 5 is expected to leave the count at 1.
    s.reset(5);
    EXPECT_EQ(s.count(), 1);
}

TEST(Semaphore, AWaiterWakesOnARelease) {
    Semaphore s("test", 0, 1);
    std::thread waiter([&] { s.acquire(); });
    s.awaitWaiting(1);  // the waiter is blocked before anything is released
    EXPECT_EQ(s.count(), 0);
    s.release();
    waiter.join();
    // The blocked waiter took the one released count, so none is left over.
    EXPECT_EQ(s.count(), 0);
}

}  // namespace
}  // namespace quovis
