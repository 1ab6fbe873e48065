// The frame clocks run by hand: frames come at their due times, computed from
// the start, a pause shifts them, and a late video plays late without
// skipping a frame.

#include <gtest/gtest.h>

#include "player/control/FrameClock.h"
#include "tests/player/control/ControlTestSupport.h"

namespace quovis {
namespace {

using testing::FakeClip;
using testing::PlayerHarness;
using namespace std::chrono_literals;

TEST(FrameClock, DueTimesComeFromTheStartNotFromAddedPeriods) {
    FrameClock clock(30000.0L / 1001.0L);
    clock.startAt(ClockTime{0}, 0);
    EXPECT_EQ(clock.period(), ClockTime{33366667});
    // 18000 frames of 29.97 fps are 600.6 s; whole-millisecond periods would
    // have made them 594 s.
    EXPECT_EQ(clock.dueOf(18000), ClockTime{600'600'000'000});
    clock.pause(10s);
    clock.resume(25s);
    EXPECT_EQ(clock.dueOf(18000), ClockTime{615'600'000'000});
    EXPECT_EQ(clock.tickTimeOf(3, 20s), 20s);  // passed: now
}

// A KEVCQE pair played through the task player on the clock run by hand.
class Clocks : public ::testing::Test {
protected:
    TaskPlayer& playPair(FakeClip first, FakeClip second, bool commonClock) {
        PlayerHarness::KevcqeOptions options;
        options.commonClock = commonClock;
        a = h.video("a.avi", first);
        b = h.video("b.avi", second);
        h.queue.push(h.kevcqeTask({a, b}, options));
        TaskPlayer& player = h.start();
        // The plan may put either video first; name them as played.
        a = *player.runner()->pairVideoPath(0, 0);
        b = *player.runner()->pairVideoPath(0, 1);
        EXPECT_TRUE(player.play());
        return player;
    }
    PlayerHarness h;
    std::string a, b;
};

TEST_F(Clocks, NtscRatePlaysEighteenThousandFramesInSixHundredPointSixSeconds) {
    FakeClip clip;
    clip.frames = 18000;
    clip.rate = 30000;
    clip.scale = 1001;
    TaskPlayer& player = playPair(clip, clip, true);
    ClockTime lastTick{0};
    h.clock.runWhile([&] {
        lastTick = h.clock.now();
        return player.state() == PlayerState::Playing;
    });
    // Every frame of both videos, once, in order.
    for (const std::string& video : {a, b}) {
        const auto& shown = h.records[video].shown;
        ASSERT_EQ(shown.size(), 18000u);
        for (int32_t i = 0; i < 18000; ++i) ASSERT_EQ(shown[std::size_t(i)], i);
    }
    // The last frame is due at 17999 periods; the sequence ends on its tick.
    const ClockTime period = FrameClock(30000.0L / 1001.0L).period();
    EXPECT_LE(std::chrono::abs(h.clock.now() - 600'600ms), period);
    EXPECT_EQ(player.state(), PlayerState::NoTask);  // the one test done and saved
}

TEST_F(Clocks, PairWithoutCommonClockRunsEachVideoAtItsOwnRate) {
    FakeClip slow;
    slow.rate = 25;
    slow.frames = 100;
    FakeClip fast = slow;
    fast.rate = 30;
    playPair(slow, fast, false);
    h.clock.runUntil(1s);
    const std::size_t firstShown = h.records[a].shown.size();
    const std::size_t secondShown = h.records[b].shown.size();
    // The first frames at 0 s, then one per period up to and including 1 s.
    const bool aIsSlow = h.clips[a].rate == 25;
    EXPECT_EQ(aIsSlow ? firstShown : secondShown, 26u);
    EXPECT_EQ(aIsSlow ? secondShown : firstShown, 31u);
    EXPECT_FALSE(h.clock.pending(TimerId::CommonFrame));
}

TEST_F(Clocks, CommonClockRunsBothAtTheMeanRate) {
    FakeClip slow;
    slow.rate = 25;
    slow.frames = 100;
    FakeClip fast = slow;
    fast.rate = 30;
    playPair(slow, fast, true);
    // The mean of 25 and 30 is 27.5 frames per second.
    h.clock.runUntil(2s);
    EXPECT_EQ(h.records[a].shown.size(), 56u);
    EXPECT_EQ(h.records[b].shown.size(), 56u);
}

TEST_F(Clocks, PauseAndResumeShiftTheDueTimes) {
    FakeClip clip;
    clip.frames = 100;
    TaskPlayer& player = playPair(clip, clip, true);
    h.clock.runUntil(100ms);  // frames 0..2 shown; frame 3 due at 120 ms
    player.pause();
    EXPECT_FALSE(h.clock.pending(TimerId::CommonFrame));
    h.clock.runUntil(10s);
    EXPECT_EQ(h.records[a].shown.size(), 3u);
    player.play();
    EXPECT_EQ(h.clock.dueOf(TimerId::CommonFrame), 10s + 20ms);
    h.clock.runUntil(10s + 20ms);
    EXPECT_EQ(h.records[a].shown.size(), 4u);
    EXPECT_EQ(h.clock.dueOf(TimerId::CommonFrame), 10s + 60ms);
}

TEST_F(Clocks, LateFramePlaysLateAndNothingIsSkipped) {
    FakeClip slowDecode;
    slowDecode.frames = 20;
    // Frame 5 takes 130 ms to decode, decoded ahead from 160 ms, when frame 4
    // is shown: frames 5 to 7 are due by the time it is ready.
    slowDecode.onDecode = [this](int32_t frame) {
        if (frame == 5 && h.clock.now() < 1s) h.clock.spend(130ms);
    };
    FakeClip clip;
    clip.frames = 20;
    TaskPlayer& player = playPair(slowDecode, clip, true);
    const std::string slow = h.clips[a].onDecode ? a : b;
    // Frame 19 is due at 760 ms and ends the sequence; the log is read just
    // before (it goes with the task once the results are saved).
    h.clock.runUntil(750ms);
    const auto& log = player.playbackLog().records();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].framesShown, 19);
    EXPECT_EQ(log[0].lateFrames, 2);  // frames 5 (90 ms), 6 (50 ms) late; 7 by 10 ms
    EXPECT_EQ(log[0].worstLateness, 90ms);
    h.playToEnd();
    std::vector<int32_t> expected(20);
    for (int32_t i = 0; i < 20; ++i) expected[std::size_t(i)] = i;
    EXPECT_EQ(h.records[slow].shown, expected);
    // After the late frame the next ticks came at once until the video was
    // on time again, one frame each, then at the due times.
    EXPECT_EQ(h.clock.now(), 19 * 40ms);
}

// Each video's next frame is decoded right after the frames on screen were
// shown, so a tick only shows: decoding that takes most of a period for the
// pair together never makes a paint late, after a pause and after "3 seconds
// back" too, on the common clock and on the videos' own clocks.
TEST(DecodingAhead, KeepsEveryPaintOnItsDueTime) {
    for (bool commonClock : {true, false}) {
        SCOPED_TRACE(commonClock ? "common clock" : "own clocks");
        PlayerHarness h;
        FakeClip clip;
        clip.frames = 200;
        // 30 ms of 40 for the pair; free for the first frames at Play, which
        // are shown before the clocks start.
        clip.onDecode = [&h](int32_t) {
            if (h.player->state() == PlayerState::Playing) h.clock.spend(15ms);
        };
        PlayerHarness::KevcqeOptions options;
        options.commonClock = commonClock;
        h.queue.push(h.kevcqeTask({h.video("a.avi", clip), h.video("b.avi", clip)}, options));
        TaskPlayer& player = h.start();
        ASSERT_TRUE(player.play());
        h.clock.runUntil(1s);
        player.pause();
        h.clock.runUntil(2s);
        ASSERT_TRUE(player.play());
        h.clock.runUntil(3500ms);
        ASSERT_TRUE(player.back());
        h.clock.runUntil(5s);
        ASSERT_EQ(player.state(), PlayerState::Playing);
        const auto& log = player.playbackLog().records();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_GT(log[0].framesShown, 60);
        EXPECT_EQ(log[0].lateFrames, 0);
        EXPECT_EQ(log[0].worstLateness, 0ms);
    }
}

}  // namespace
}  // namespace quovis
