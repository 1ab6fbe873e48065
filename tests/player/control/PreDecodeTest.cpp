// Playing from memory when live decoding is too slow: the decision, the
// preparation off the user-interface thread and its progress, the refusal of
// a sequence too large for memory, and cancelling a preparation.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>

#include "player/control/PreDecodePlan.h"
#include "player/methods/StringTable.h"
#include "tests/player/control/ControlTestSupport.h"

namespace quovis {
namespace {

using testing::FakeClip;
using testing::FakeRecord;
using testing::FakeVideoSource;
using testing::PlayerHarness;

TEST(PlaybackPlan, SlowLiveDecodingPlaysFromMemoryWhenItFits) {
    struct Case {
        double speed;
        int64_t needed;
        int64_t available;
        PlaybackSource expected;
    };
    const Case cases[] = {
        {2.0, 4'000'000'000, 1'000, PlaybackSource::Live},      // fast: memory is no matter
        {1.2, 100, 1'000, PlaybackSource::Live},                // the margin itself keeps up
        {1.19, 100, 1'000, PlaybackSource::Memory},             // below it
        {0.85, 750, 1'000, PlaybackSource::Memory},             // three quarters of it fit
        {0.85, 751, 1'000, PlaybackSource::LiveTooLarge},       // the rest is headroom
        {0.0, 100, 0, PlaybackSource::LiveTooLarge},            // nothing known to be free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(planPlayback(c.speed, c.needed, 10.0, c.available).source, c.expected);
    }
}

TEST(PlaybackPlan, RefusalSaysWhatWouldFit) {
    const PlaybackPlan plan = planPlayback(0.85, 3'700'000'000, 10.0, 2'100'000'000);
    EXPECT_EQ(plan.budgetBytes, 1'575'000'000);
    EXPECT_NEAR(plan.secondsThatFit, 4.26, 0.01);
    EXPECT_EQ(tooLargeMessage(plan),
              "The videos need 3.7 GB of memory to play at full pace; 2.1 GB are free, of which "
              "1.6 GB may be used: enough for 4.3 s of them. Playing live, which may be slower "
              "than real time.");
    EXPECT_EQ(memoryText(850'000'000), "850 MB");
}

// Lets the fake memory sources' decoding through frame by frame: the test
// holds it at a frame and sees the preparation between frames.
class Gate {
public:
    // Frame `passed` (counted over all sources) waits here until allowed or
    // cancelled; false when cancelled.
    bool pass(const std::atomic<bool>& cancel) {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        // A cancel sets only the flag: look at it again now and then.
        while (passed_ >= allowed_ && !cancel.load())
            changed_.wait_for(lock, std::chrono::milliseconds(1));
        if (cancel.load()) {
            cancelled_ = true;
            return false;
        }
        ++passed_;
        return true;
    }
    void allow(int frames) {
        std::lock_guard lock(mutex_);
        allowed_ = frames;
        changed_.notify_all();
    }
    // Waits until decoding has arrived at frame k (k frames passed).
    void waitArrived(int k) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return arrived_ > k; });
    }
    bool cancelled() {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int allowed_ = INT_MAX;
    int arrived_ = 0;
    int passed_ = 0;
    bool cancelled_ = false;
};

// A fake video decoded into memory: it plays as the live fake does, once its
// decoding has passed the gate for every frame.
class FakeMemorySource : public PreDecodedSource {
public:
    FakeMemorySource(const FakeClip& clip, FakeRecord& record, Gate& gate, int64_t frameBytes,
                     bool fails)
        : inner_(clip, record), gate_(gate), frameBytes_(frameBytes), fails_(fails) {}

    Result<void> open(const std::string& path, FrameSink* window) override {
        if (Result<void> opened = inner_.open(path, window); !opened) return opened;
        setOpened(StreamFigures{inner_.firstFrame(), inner_.endFrame(), inner_.frameCount(),
                                inner_.width(), inner_.height(), inner_.rateScale(),
                                inner_.rate(), inner_.declaredFrameCount()},
                  window);
        return {};
    }
    int64_t memoryBytes() const override { return frameBytes_ * frameCount(); }
    bool lockedInMemory() const override { return locked; }
    bool locked = true;  // what the system's memory lock allowed
    bool decodeAll(const std::atomic<bool>& cancel, std::atomic<int64_t>& done) override {
        for (int32_t k = 0; k < frameCount(); ++k) {
            if (!gate_.pass(cancel)) return false;
            done.fetch_add(1);
        }
        loaded_ = !fails_;
        return loaded_;
    }
    bool start(int32_t offset) override { return loaded_ && sync(inner_.start(offset)); }
    bool seekAndShow(int32_t offset, bool draw) override {
        return sync(inner_.seekAndShow(offset, draw));
    }
    bool prepareNext() override { return sync(inner_.prepareNext()); }
    bool nextFrame(bool draw) override { return sync(inner_.nextFrame(draw)); }
    bool redraw() override { return inner_.redraw(); }
    void stop() override { inner_.stop(); }
    bool close() override { return inner_.close(); }
    std::string describe() const override { return inner_.describe(); }

private:
    bool sync(bool result) {
        setPosition(inner_.position());
        return result;
    }

    FakeVideoSource inner_;
    Gate& gate_;
    int64_t frameBytes_;
    bool fails_;
    bool loaded_ = false;
};

// A KEVCQE pair of two 50-frame videos at 25 frames a second whose live
// decoding runs at `speed` times real time.
struct Rig {
    TaskPlayer& load(double speed) {
        FakeClip clip;
        clip.frames = 50;
        const std::string x = h.video("x.avi", clip);
        const std::string y = h.video("y.avi", clip);
        h.preDecode.liveSpeed = [this, speed](std::span<VideoSource* const> sources, double fps) {
            measuredSources = int(sources.size());
            measuredRate = fps;
            return speed;
        };
        h.preDecode.budget = &budget;
        h.preDecode.makeSource = [this](const std::string& path, FrameSink* window)
            -> Result<std::unique_ptr<PreDecodedSource>> {
            auto source = std::make_unique<FakeMemorySource>(
                h.clips[path], memoryRecords[path], gate, frameBytes, failDecoding);
            source->locked = framesLocked;
            if (Result<void> opened = source->open(path, window); !opened)
                return failure(opened.error());
            return source;
        };
        // Two tests: the log stays after the first (it goes with the results).
        PlayerHarness::KevcqeOptions options;
        options.tests = 2;
        h.queue.push(h.kevcqeTask({x, y}, options));
        TaskPlayer& player = h.start();
        a = *player.runner()->pairVideoPath(0, 0);
        h.questions.asked.clear();
        return player;
    }
    // The progress bar's last text, and its value then.
    std::pair<std::string, int> lastProgress() const {
        for (auto row = h.view.rows.rbegin(); row != h.view.rows.rend(); ++row)
            if (row->progressText) return {*row->progressText, row->progress.value_or(-1)};
        return {"(none)", -1};
    }
    std::vector<std::string> progressTexts() const {
        std::vector<std::string> texts;
        for (const ControlState& row : h.view.rows)
            if (row.progressText) texts.push_back(*row.progressText);
        return texts;
    }

    struct FixedBudget : MemoryBudget {
        int64_t available = 1'000'000'000;
        int64_t availableBytes() const override { return available; }
    };

    FixedBudget budget;
    Gate gate;
    int64_t frameBytes = 1000;
    bool failDecoding = false;
    bool framesLocked = true;
    std::map<std::string, FakeRecord> memoryRecords;
    int measuredSources = 0;
    double measuredRate = 0;
    std::string a;
    // Last: the player goes first, with the preparation that uses the rest.
    PlayerHarness h;
};

TEST(FromMemory, FastLiveDecodingPlaysLive) {
    Rig r;
    TaskPlayer& player = r.load(2.0);
    ASSERT_TRUE(player.play());
    EXPECT_EQ(r.measuredSources, 2);
    EXPECT_DOUBLE_EQ(r.measuredRate, 25.0);
    EXPECT_TRUE(r.memoryRecords.empty());
    r.h.playToEnd();
    EXPECT_EQ(r.h.records[r.a].shown.size(), 50u);
    ASSERT_EQ(player.playbackLog().records().size(), 1u);
    EXPECT_FALSE(player.playbackLog().records()[0].fromMemory);
    EXPECT_EQ(player.playbackLog().text().find("from memory"), std::string::npos);
}

TEST(FromMemory, SlowLiveDecodingPreparesThenPlaysFromMemory) {
    Rig r;
    r.gate.allow(40);  // 40 of the pair's 100 frames
    TaskPlayer& player = r.load(0.85);
    ASSERT_TRUE(player.play());
    EXPECT_EQ(r.lastProgress(), std::make_pair(std::string("Preparing\u2026 0 %"), 0));
    EXPECT_TRUE(r.h.view.windows.empty() || !r.h.view.windows.back().shown[0]);

    r.gate.waitArrived(40);
    ASSERT_TRUE(r.h.clock.fireNext());  // the preparation's poll
    EXPECT_EQ(r.lastProgress(), std::make_pair(std::string("Preparing\u2026 40 %"), 4000));
    // Space and Back wait for the frames; the poll goes on.
    ASSERT_TRUE(player.togglePlay());
    ASSERT_TRUE(player.back());
    EXPECT_EQ(player.state(), PlayerState::Playing);
    EXPECT_TRUE(r.h.clock.pending(TimerId::Preparation));
    EXPECT_TRUE(r.h.records[r.a].shown.empty());

    r.gate.allow(100);
    ASSERT_TRUE(r.h.clock.fireUntil([&] { return !r.h.clock.pending(TimerId::Preparation); }));
    const std::vector<std::string> texts = r.progressTexts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "Preparing\u2026 100 %");
    EXPECT_EQ(texts.back(), "");  // the plain bar again
    r.h.playToEnd();
    EXPECT_EQ(r.memoryRecords[r.a].shown.size(), 50u);
    ASSERT_EQ(player.playbackLog().records().size(), 1u);
    EXPECT_TRUE(player.playbackLog().records()[0].fromMemory);
    const std::string line = player.playbackLog().text();
    EXPECT_TRUE(line.ends_with("; votes none; shown short 0; pair offset max 0 frames 0.0 ms, "
                               "0.0 % of frames; from memory\n"))
        << line;
}

// Frames the system would not lock may be paged out while they play: the log
// says so, for the organiser who finds late frames there.
TEST(FromMemory, FramesNotLockedInMemoryAreSaidInTheLog) {
    Rig r;
    r.framesLocked = false;
    r.gate.allow(100);
    TaskPlayer& player = r.load(0.85);
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(r.h.clock.fireUntil([&] { return !r.h.clock.pending(TimerId::Preparation); }));
    r.h.playToEnd();
    const std::string line = player.playbackLog().text();
    EXPECT_TRUE(line.ends_with("0.0 % of frames; from memory, not locked\n")) << line;
}

TEST(FromMemory, TooLargeForMemorySaysSoAndPlaysLive) {
    Rig r;
    r.frameBytes = 37'000'000;  // 3.7 GB for the pair's 100 frames
    r.budget.available = 2'100'000'000;
    TaskPlayer& player = r.load(0.5);
    ASSERT_TRUE(player.play());
    EXPECT_EQ(r.h.questions.kinds(),
              std::vector<std::string>{"message " + std::to_string(IdPreDecodeTooLarge)});
    EXPECT_EQ(r.h.questions.messageText(IdPreDecodeTooLarge),
              "The videos need 3.7 GB of memory to play at full pace; 2.1 GB are free, of which "
              "1.6 GB may be used: enough for 0.9 s of them. Playing live, which may be slower "
              "than real time.");
    EXPECT_FALSE(r.h.clock.pending(TimerId::Preparation));
    r.h.playToEnd();
    EXPECT_EQ(r.h.records[r.a].shown.size(), 50u);
    ASSERT_EQ(player.playbackLog().records().size(), 1u);
    EXPECT_FALSE(player.playbackLog().records()[0].fromMemory);
}

TEST(FromMemory, PreparationThatFailsSaysSoAndPlaysLive) {
    Rig r;
    r.failDecoding = true;
    TaskPlayer& player = r.load(0.5);
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(r.h.clock.fireUntil([&] { return !r.h.clock.pending(TimerId::Preparation); }));
    EXPECT_EQ(r.h.questions.kinds(),
              std::vector<std::string>{"message " + std::to_string(IdPreDecodeFailed)});
    r.h.playToEnd();
    EXPECT_EQ(r.h.records[r.a].shown.size(), 50u);
    ASSERT_EQ(player.playbackLog().records().size(), 1u);
    EXPECT_FALSE(player.playbackLog().records()[0].fromMemory);
}

// Restarting the sequence or the task, or quitting it, while the frames are
// decoded stops the decoding and joins its thread; nothing played, so the log
// has no line.
TEST(FromMemory, LeavingDuringPreparationCancelsIt) {
    struct Case {
        const char* name;
        std::function<void(TaskPlayer&)> leave;
        PlayerState after;
    };
    const Case cases[] = {
        {"restart sequence", [](TaskPlayer& p) { p.restartSequence(); }, PlayerState::Ready},
        {"restart task", [](TaskPlayer& p) { p.restartTask(); }, PlayerState::Ready},
        {"quit task", [](TaskPlayer& p) { p.quitTask(); }, PlayerState::NoTask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.gate.allow(10);
        TaskPlayer& player = r.load(0.85);
        ASSERT_TRUE(player.play());
        r.gate.waitArrived(10);
        c.leave(player);
        EXPECT_TRUE(r.gate.cancelled());
        EXPECT_EQ(player.state(), c.after);
        EXPECT_FALSE(r.h.clock.pending(TimerId::Preparation));
        EXPECT_EQ(r.memoryRecords[r.a].closes, 1);
        EXPECT_TRUE(player.playbackLog().records().empty());
        EXPECT_EQ(r.progressTexts().back(), "");
    }
}

}  // namespace
}  // namespace quovis
