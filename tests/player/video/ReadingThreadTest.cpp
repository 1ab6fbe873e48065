// The reading thread, its chunks and semaphores. Run these under the tsan preset.

#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "media/VideoStream.h"
#include "player/video/AviVideoSource.h"
#include "tests/player/video/CaptureSink.h"
#include "tests/support/TestClips.h"

namespace quovis {
namespace {

using testing::CaptureSink;
using testing::Clip;
using testing::clipPath;

struct ChunkCase {
    Clip clip;
    std::vector<int32_t> counts;  // frames per fill, from the first frame on
};

void PrintTo(const ChunkCase& c, std::ostream* os) {
    *os << testing::clipName(c.clip);
}

class Chunks : public ::testing::TestWithParam<ChunkCase> {};

// The fills as the reader makes them, and the chunks the player plays from.
TEST_P(Chunks, HoldUpTo1024FramesAndAtLeastOneFrame) {
    const ChunkCase& c = GetParam();
    media::VideoStream stream;
    ASSERT_TRUE(stream.open(clipPath(c.clip)));
    FrameChunk chunk;
    int32_t from = 0;
    for (int32_t count : c.counts) {
        fillChunk(chunk, from, stream.endFrame(), stream);
        EXPECT_EQ(chunk.first, from);
        ASSERT_EQ(chunk.count, count) << "fill from " << from;
        std::vector<uint8_t> sample;
        const int32_t last = chunk.count - 1;
        ASSERT_EQ(stream.readSample(from + last, sample), chunk.frameSize(last));
        EXPECT_TRUE(std::equal(sample.begin(), sample.end(), chunk.frame(last)));
        from += count;
    }
    fillChunk(chunk, from, stream.endFrame(), stream);
    EXPECT_EQ(chunk.count, 0);  // past the end: an empty chunk
    EXPECT_EQ(chunk.first, from);

    AviVideoSource source;
    ASSERT_TRUE(source.open(clipPath(c.clip), nullptr));
    ASSERT_TRUE(source.start(0));
    std::vector<int32_t> played;
    int32_t lastFirst = -1;
    while (source.nextFrame(true)) {
        if (source.playChunk().first != lastFirst) {
            lastFirst = source.playChunk().first;
            played.push_back(source.playChunk().count);
        }
    }
    EXPECT_EQ(played, c.counts);
    EXPECT_EQ(source.position(), source.endFrame());
    const auto reference = testing::ffmpegFrames(c.clip, source.width(), source.height());
    const Picture p = source.picture();
    ASSERT_EQ(p.format, PixelFormat::Rgb32);
    const auto shown = testing::rgb24FromRgb32(p.pixels, p.width, p.height, std::size_t(p.stride));
    EXPECT_EQ(testing::meanDifference(reference.back(), shown.data(), shown.size()), 0.0);
    source.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Clips, Chunks,
    ::testing::Values(ChunkCase{Clip::Long2500, {1024, 1024, 452}},
                      // 6,000,000-byte frames: one per chunk, nextFrame waits for every one.
                      ChunkCase{Clip::Frames6MB, {1, 1, 1, 1}},
                      // Frames of more than 10 MiB still play, one per chunk.
                      ChunkCase{Clip::Frames11MB, {1, 1, 1}}));

// The other source's reader is simulated by holding the disk semaphore.
TEST(ReadingThread, StopWaitsForAReaderWaitingForTheDiskUntilTheDiskIsFree) {
    AviVideoSource source;
    ASSERT_TRUE(source.open(clipPath(Clip::Long2500), nullptr));
    Semaphore& disk = diskSemaphore();
    disk.acquire();
    ASSERT_TRUE(source.start(0));
    ASSERT_TRUE(source.nextFrame(false));  // takes the first chunk: the reader now wants the disk
    disk.awaitWaiting(1);
    auto stopped = std::async(std::launch::async, [&] { source.stop(); });
    source.finishedSemaphore().awaitWaiting(1);
    // Stop waits for a reader that cannot end before it has had the disk: both
    // are still blocked.
    EXPECT_EQ(disk.waiting(), 1);
    EXPECT_EQ(source.finishedSemaphore().waiting(), 1);
    disk.release();
    stopped.get();
    EXPECT_FALSE(source.readerRunning());
    // The reader gave the disk back on its way out.
    EXPECT_TRUE(disk.tryAcquire());
    disk.release();
    // It starts again from anywhere.
    ASSERT_TRUE(source.start(2000));
    ASSERT_TRUE(source.nextFrame(false));
    source.stop();
}

// Two sources played together as the common clock does, one stopped while
// the other reads: nothing waits forever, every frame of the other comes out.
TEST(ReadingThread, StoppingOneOfTwoSourcesDuringTheOthersFills) {
    for (int round = 0; round < 3; ++round) {
        AviVideoSource a;
        AviVideoSource b;
        ASSERT_TRUE(a.open(clipPath(Clip::Long2500), nullptr));
        ASSERT_TRUE(b.open(clipPath(Clip::Frames6MB), nullptr));
        ASSERT_TRUE(a.start(0));
        ASSERT_TRUE(b.start(0));
        int32_t frames = 0;
        while (a.nextFrame(false)) {
            ++frames;
            if (frames <= 3) {
                ASSERT_TRUE(b.nextFrame(false));
            }
            if (frames == 3 + round) b.stop();
        }
        EXPECT_EQ(frames, 2500);
        a.stop();
        b.stop();
    }
}

// The owner is meant to call Stop first; Close and destruction without it
// must still end the reader before the stream and chunks it reads go away.
TEST(ReadingThread, CloseOrDestructionWhileTheReaderFillsEndsItFirst) {
    for (Clip clip : {Clip::Long2500, Clip::Frames6MB}) {
        for (bool destroy : {false, true}) {
            auto source = std::make_unique<AviVideoSource>();
            ASSERT_TRUE(source->open(clipPath(clip), nullptr));
            ASSERT_TRUE(source->start(0));
            ASSERT_TRUE(source->nextFrame(false));  // the reader now fills the next chunk
            if (destroy) {
                source.reset();
                continue;
            }
            EXPECT_TRUE(source->close());
            EXPECT_FALSE(source->readerRunning());
            EXPECT_FALSE(source->nextFrame(false));
            EXPECT_FALSE(source->start(0));
        }
    }
}

TEST(ReadingThread, StopRightAfterStartAndRepeatedSeeksNeverHang) {
    const auto reference = testing::ffmpegFrames(Clip::Long2500, 16, 16);
    AviVideoSource source;
    CaptureSink sink;
    ASSERT_TRUE(source.open(clipPath(Clip::Long2500), &sink));
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(source.start(i * 120));
        source.stop();
    }
    ASSERT_TRUE(source.start(0));
    for (int32_t offset : {1500, 1020, 2499, 0, 1023}) {
        ASSERT_TRUE(source.seekAndShow(offset, true)) << offset;
        // On across the next chunk boundary.
        for (int k = 0; k < 30 && source.nextFrame(true); ++k) {
        }
        const int32_t shown = source.position() - 1;
        EXPECT_EQ(sink.pictures.back(), reference[std::size_t(shown)]) << offset;
    }
    source.stop();
}

}  // namespace
}  // namespace quovis
