#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "player/video/AviVideoSource.h"
#include "player/video/MemoryVideoSource.h"
#include "player/video/PreDecoder.h"
#include "tests/player/video/CaptureSink.h"
#include "tests/support/TestClips.h"

namespace quovis {
namespace {

using testing::CaptureSink;
using testing::Clip;
using testing::clipPath;

// Every frame of the clip as the live source draws it, then a seek back to
// frame `seekTo` and the frame after it.
std::vector<std::vector<uint8_t>> playedThrough(VideoSource& source, int32_t seekTo,
                                                CaptureSink& sink) {
    EXPECT_TRUE(source.start(0));
    while (source.nextFrame(true)) {
    }
    EXPECT_EQ(source.position(), source.endFrame());
    EXPECT_TRUE(source.seekAndShow(seekTo, true));
    EXPECT_TRUE(source.nextFrame(true));
    source.stop();
    return sink.pictures;
}

// Decoded into memory and converted when shown, every frame is the picture
// live decoding draws: codecs that reorder, intra-only ones, palettes and
// rows of odd length.
TEST(MemoryVideoSource, DrawsTheFramesLiveDecodingDraws) {
    for (Clip clip : {Clip::H264BFrames, Clip::Mpeg4BFrames, Clip::Ffv1, Clip::Mjpeg,
                      Clip::Pal8, Clip::RawOddWidth, Clip::Mpeg4BFramesAllKeys}) {
        SCOPED_TRACE(clipPath(clip));
        CaptureSink liveSink;
        AviVideoSource live;
        ASSERT_TRUE(live.open(clipPath(clip), &liveSink));
        const auto expected = playedThrough(live, 5, liveSink);

        CaptureSink memorySink;
        MemoryVideoSource memory;
        ASSERT_TRUE(memory.open(clipPath(clip), &memorySink));
        EXPECT_EQ(memory.frameCount(), live.frameCount());
        EXPECT_EQ(memory.describe(), live.describe());
        EXPECT_FALSE(memory.start(0)) << "nothing to play before the frames are decoded";
        std::atomic<bool> cancel{false};
        std::atomic<int64_t> done{0};
        ASSERT_TRUE(memory.decodeAll(cancel, done));
        EXPECT_EQ(done.load(), memory.frameCount());
        // A few kilobytes: within any system's limit of locked memory.
        EXPECT_TRUE(memory.lockedInMemory());
        const auto got = playedThrough(memory, 5, memorySink);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], expected[k]) << "frame " << k;
        EXPECT_TRUE(memorySink.opaque);
    }
}

// Frames are kept as decoded: 4:2:0 takes a byte and a half a pixel, not the
// four of the windows' pictures.
TEST(MemoryVideoSource, KeepsTheDecodersPlanes) {
    MemoryVideoSource h264;
    ASSERT_TRUE(h264.open(clipPath(Clip::H264BFrames), nullptr));
    EXPECT_EQ(h264.memoryBytes(), int64_t(96) * 64 * 3 / 2 * 30);
    MemoryVideoSource raw;
    ASSERT_TRUE(raw.open(clipPath(Clip::RawOddWidth), nullptr));
    EXPECT_EQ(raw.memoryBytes(), int64_t(35) * 21 * 3 * 12);
}

TEST(MemoryVideoSource, CancelledDecodingLeavesNothingToPlay) {
    MemoryVideoSource source;
    ASSERT_TRUE(source.open(clipPath(Clip::Mpeg4), nullptr));
    std::atomic<bool> cancel{true};
    std::atomic<int64_t> done{0};
    EXPECT_FALSE(source.decodeAll(cancel, done));
    EXPECT_EQ(done.load(), 0);
    EXPECT_FALSE(source.start(0));
    EXPECT_FALSE(source.nextFrame(true));
}

// A source whose decoding waits at each frame until the test lets it pass,
// so that the test sees the pre-decoder between frames.
class GatedSource : public PreDecodedSource {
public:
    explicit GatedSource(int32_t frames) {
        StreamFigures f;
        f.frameCount = frames;
        f.endFrame = frames;
        f.rate = 25;
        f.width = 8;
        f.height = 8;
        setOpened(f, nullptr);
    }
    Result<void> open(const std::string&, FrameSink*) override { return {}; }
    int64_t memoryBytes() const override { return 96; }
    bool decodeAll(const std::atomic<bool>& cancel, std::atomic<int64_t>& done) override {
        cancel_ = &cancel;
        for (int32_t k = 0; k < frameCount(); ++k) {
            std::unique_lock lock(mutex_);
            reached_ = k;
            changed_.notify_all();
            changed_.wait(lock, [&] { return k < allowed_ || stop_; });
            if (cancel.load()) {
                sawCancel_ = true;
                return false;
            }
            done.fetch_add(1);
        }
        return true;
    }
    bool start(int32_t) override { return true; }
    bool seekAndShow(int32_t, bool) override { return true; }
    bool nextFrame(bool) override { return true; }
    void stop() override {}
    bool close() override { return true; }

    // Lets frames up to `frames` - 1 through.
    void allow(int32_t frames) {
        std::lock_guard lock(mutex_);
        allowed_ = frames;
        changed_.notify_all();
    }
    // Wakes the decoding so that it sees a cancel.
    void wake() {
        std::lock_guard lock(mutex_);
        stop_ = true;
        changed_.notify_all();
    }
    // Waits until decoding stands at frame k.
    void waitAt(int32_t k) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return reached_ >= k; });
    }
    // The pre-decoder has asked this source's decoding to stop.
    bool cancelRequested() const {
        const std::atomic<bool>* cancel = cancel_.load();
        return cancel && cancel->load();
    }
    bool sawCancel() {
        std::lock_guard lock(mutex_);
        return sawCancel_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int32_t allowed_ = 0;
    int32_t reached_ = -1;
    bool stop_ = false;
    bool sawCancel_ = false;
    std::atomic<const std::atomic<bool>*> cancel_{nullptr};
};

TEST(PreDecoder, ReportsProgressOverAllSourcesUpToAHundred) {
    GatedSource first(30);
    GatedSource second(20);
    PreDecoder decoder({&first, &second});
    first.waitAt(0);
    EXPECT_EQ(decoder.percent(), 0);
    first.allow(30);
    second.allow(10);
    second.waitAt(10);
    EXPECT_EQ(decoder.percent(), 80);
    EXPECT_FALSE(decoder.finished());
    second.allow(20);
    EXPECT_TRUE(decoder.finish());
    EXPECT_TRUE(decoder.finished());
    EXPECT_EQ(decoder.percent(), 100);
}

TEST(PreDecoder, CancelStopsTheThreadMidway) {
    GatedSource first(30);
    GatedSource second(20);
    PreDecoder decoder({&first, &second});
    first.allow(12);
    first.waitAt(12);
    // Cancel waits for the thread, which waits at frame 12 until woken.
    std::thread canceller([&] { decoder.cancel(); });
    while (!first.cancelRequested()) std::this_thread::yield();
    first.wake();
    canceller.join();
    EXPECT_TRUE(first.sawCancel());
    EXPECT_FALSE(second.sawCancel());
    EXPECT_TRUE(decoder.finished());
    EXPECT_FALSE(decoder.finish());
}

}  // namespace
}  // namespace quovis
