// The frame clocks run by hand: frames come at their due times, computed from
// the start, a pause shifts them, and a late video plays late without
// skipping a frame.

#include <gtest/gtest.h>

#include <map>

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
    h.clock.runUntil(750ms + 90ms);
    const auto& log = player.playbackLog().records();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].framesShown, 19);
    EXPECT_EQ(log[0].lateFrames, 1);  // frame 5, by 90 ms; the clock starts again from it
    EXPECT_EQ(log[0].worstLateness, 90ms);
    h.playToEnd();
    std::vector<int32_t> expected(20);
    for (int32_t i = 0; i < 20; ++i) expected[std::size_t(i)] = i;
    EXPECT_EQ(h.records[slow].shown, expected);
    // After the late frame the next ones came a period apart, each 90 ms
    // after its first due time.
    EXPECT_EQ(h.clock.now(), 19 * 40ms + 90ms);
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

// A pair at 25 frames per second, the first video of 60 frames, its
// decoding ahead stalling once before each frame in `stalls` (by that long),
// the second of 100 (so that on their own clocks the first, played late, ends
// the sequence), on the common clock or the videos' own: when each frame of
// each video was shown.
struct StalledRun {
    std::map<int32_t, ClockTime> shownAt[2];
    std::vector<int32_t> shown[2];
    SequenceRecord log;
    bool stalledPlaysFirst = false;  // the log follows the first video played
};
StalledRun playStalled(bool commonClock, std::map<int32_t, ClockTime> stalls) {
    PlayerHarness h;
    StalledRun run;
    FakeClip clips[2];
    for (int video = 0; video < 2; ++video) {
        clips[video].frames = video == 0 ? 60 : 100;
        clips[video].onShow = [&h, &run, video](int32_t frame) {
            run.shownAt[video][frame] = h.clock.now();
        };
    }
    clips[0].onDecode = [&h, &stalls](int32_t frame) {
        auto stall = stalls.find(frame);
        if (stall == stalls.end() || h.player->state() != PlayerState::Playing) return;
        h.clock.spend(stall->second);
        stalls.erase(stall);
    };
    PlayerHarness::KevcqeOptions options;
    options.commonClock = commonClock;
    const std::string paths[2] = {h.video("a.avi", clips[0]), h.video("b.avi", clips[1])};
    h.queue.push(h.kevcqeTask({paths[0], paths[1]}, options));
    TaskPlayer& player = h.start();
    run.stalledPlaysFirst = *player.runner()->pairVideoPath(0, 0) == paths[0];
    EXPECT_TRUE(player.play());
    // Up to the last tick; the log is read before the last frame ends the
    // sequence and the results are saved.
    h.clock.runWhile([&] {
        return player.state() == PlayerState::Playing && h.records[paths[0]].shown.size() < 59;
    });
    run.log = player.playbackLog().records().at(0);
    h.playToEnd();
    // Named by the clip they played, whichever the plan put first.
    for (int video = 0; video < 2; ++video) run.shown[video] = h.records[paths[video]].shown;
    return run;
}

// After a stall the late frame stays a full period and the clock starts
// again from it: no burst of overdue frames, none skipped; the video plays
// late from there.
TEST(Reanchoring, AfterAStallEveryFrameStaysAFullPeriodAndNoneIsSkipped) {
    std::vector<int32_t> all(100);
    for (int32_t i = 0; i < 100; ++i) all[std::size_t(i)] = i;
    for (bool commonClock : {true, false}) {
        SCOPED_TRACE(commonClock ? "common clock" : "own clocks");
        // 2.5, 3.25 and 10 periods: each makes its frame late by more than
        // half a period.
        const StalledRun run = playStalled(commonClock, {{5, 100ms}, {20, 130ms}, {40, 400ms}});
        for (int video = 0; video < 2; ++video) {
            SCOPED_TRACE(video);
            // The other video, on its own clock, stood still during the
            // stalls as well (they held the whole thread) and ends with the
            // first at some frame of its 100.
            const std::size_t count = run.shown[video].size();
            ASSERT_GE(count, 50u);
            EXPECT_EQ(run.shown[video], std::vector<int32_t>(all.begin(), all.begin() + count));
            for (int32_t frame = 0; frame + 1 < int32_t(count); ++frame)
                EXPECT_GE(run.shownAt[video].at(frame + 1) - run.shownAt[video].at(frame), 40ms)
                    << "frame " << frame;
        }
        // The stalled video's frames after the last stall: each at the late
        // frame's paint plus whole periods.
        const ClockTime lastLate = run.shownAt[0].at(40);
        for (int32_t frame = 41; frame < 60; ++frame)
            EXPECT_EQ(run.shownAt[0].at(frame), lastLate + (frame - 40) * 40ms);
        if (commonClock) {
            EXPECT_EQ(run.shownAt[1], run.shownAt[0]);
        }
        // Three late frames judged, none shown short, when the log follows
        // the stalled video.
        EXPECT_EQ(run.log.shortShownFrames, 0);
        EXPECT_EQ(run.log.judgedLateFrames, commonClock || run.stalledPlaysFirst ? 3 : 0);
    }
}

// Decoding that runs a little over a period makes its frame late by less
// than half a period: the clock keeps its start, and every other frame is
// shown at exactly the due time it had without the stall.
TEST(Reanchoring, SmallDelaysKeepTheDueTimes) {
    for (bool commonClock : {true, false}) {
        SCOPED_TRACE(commonClock ? "common clock" : "own clocks");
        const StalledRun run = playStalled(commonClock, {{5, 50ms}, {30, 55ms}});
        const std::map<int32_t, ClockTime> late{{5, 10ms}, {30, 15ms}};
        for (int32_t frame = 0; frame < 60; ++frame) {
            const auto delay = late.find(frame);
            EXPECT_EQ(run.shownAt[0].at(frame),
                      frame * 40ms + (delay == late.end() ? 0ms : delay->second))
                << "frame " << frame;
        }
        EXPECT_EQ(run.shown[0].size(), 60u);
    }
}

}  // namespace
}  // namespace quovis
