/*
 * Exercises AviFrameReader through its public calls. It checks that open returns a result code,
 * and that a failed open leaves a failure text, a position of -1 and reads that return nullptr.
 * Sequential readNextFrame and indexed readFrame must give identical pictures that match ffmpeg's
 * decoding. The output buffer must hold at least pictureBytes, and a patched stream start shifts
 * firstFrame and endFrame. Every test opens a reader and passes a buffer to setOutputBuffer before
 * it reads any frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "taskmanager/swap/AviFrameReader.h"
#include "tests/support/TestClips.h"

namespace quovis {
namespace {

using testing::Clip;
using testing::clipPath;

// An empty failure text goes with FrameReaderOk and any other code with a failure text. PrintTo
// names each instance by its clip in the test output.
struct OpenCase {
    Clip clip;
    int32_t result;
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << testing::clipName(c.clip);
}

class OpenResult : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenResult, IsTheDocumentedCodeAndAFailureLeavesNothingOpen) {
    AviFrameReader reader;
    EXPECT_EQ(reader.open(clipPath(GetParam().clip)), GetParam().result);
    if (GetParam().result == FrameReaderOk) {
        EXPECT_TRUE(reader.failure().empty());
        return;
    }
    EXPECT_FALSE(reader.failure().empty());
    // After a failed open no frame is current, so position reports -1 rather than 0.
    EXPECT_EQ(reader.position(), -1);
    // The 64 KiB buffer means a nullptr below comes from the failed open, not from a buffer too
    // small for the picture.
    std::vector<uint8_t> picture(1 << 16);
    reader.setOutputBuffer(picture.data(), int32_t(picture.size()));
    EXPECT_EQ(reader.readNextFrame(), nullptr);
    EXPECT_EQ(reader.readFrame(0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Clips, OpenResult,
                         ::testing::Values(OpenCase{Clip::Mpeg4, FrameReaderOk},
                                           OpenCase{Clip::RawOddWidth, FrameReaderOk},
                                           OpenCase{Clip::AudioOnly, FrameReaderNoVideoStream},
                                           OpenCase{Clip::Garbage, FrameReaderNoVideoStream},
                                           OpenCase{Clip::TruncatedHead, FrameReaderNoVideoStream},
                                           OpenCase{Clip::NoDecoder, FrameReaderNoDecompressor},
                                           OpenCase{Clip::StartNear2To31,
                                                    FrameReaderUnreadableFormat}));

// A path that does not exist gets the same code as a file without a readable video stream.
TEST(AviFrameReader, AMissingFileHasNoVideoStream) {
    AviFrameReader reader;
    EXPECT_EQ(reader.open(testing::clipFolderFile("missing.avi")), FrameReaderNoVideoStream);
}

class Reading : public ::testing::TestWithParam<Clip> {};

// Sequential reading gives every frame once, in order, then nothing; reading
// any frame on its own gives the same picture, in any order.
TEST_P(Reading, ReadFrameEqualsSequentialReading) {
    AviFrameReader reader;
    ASSERT_EQ(reader.open(clipPath(GetParam())), FrameReaderOk);
    // The buffer is exactly pictureBytes. readNextFrame returns a pointer to this buffer, not to
    // storage of its own.
    std::vector<uint8_t> picture(std::size_t(reader.pictureBytes()));
    reader.setOutputBuffer(picture.data(), int32_t(picture.size()));
    std::vector<std::vector<uint8_t>> sequence;
    while (uint8_t* frame = reader.readNextFrame()) {
        EXPECT_EQ(frame, picture.data());
        // The picture is copied because the next read overwrites the same buffer.
        sequence.push_back(picture);
    }
    ASSERT_EQ(int32_t(sequence.size()), reader.frameCount());
    // After the last frame, position equals endFrame. So position is the stream frame to be read
    // next.
    EXPECT_EQ(reader.position(), reader.endFrame());
    const auto ffmpeg = testing::ffmpegFrames(GetParam(), reader.width(), reader.height());
    ASSERT_EQ(ffmpeg.size(), sequence.size());
    // A mean per-byte difference under 1 allows small differences from ffmpeg's decoding of the
    // lossy formats.
    for (std::size_t n = 0; n < sequence.size(); ++n)
        EXPECT_LT(testing::meanDifference(ffmpeg[n], sequence[n].data(), picture.size()), 1.0)
            << "frame " << n;

    std::vector<int32_t> order(sequence.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
    // The fixed seed 11 keeps the shuffled order the same on every run.
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    for (int32_t n : order) {
        ASSERT_NE(reader.readFrame(n), nullptr) << n;
        EXPECT_EQ(picture, sequence[std::size_t(n)]) << "frame " << n;
        // readFrame takes an index from 0, while position counts from firstFrame. After reading
        // index n, position is firstFrame + n + 1.
        EXPECT_EQ(reader.position(), reader.firstFrame() + n + 1);
    }
    // Reading on after readFrame continues with the next frame.
    ASSERT_NE(reader.readFrame(3), nullptr);
    ASSERT_NE(reader.readNextFrame(), nullptr);
    EXPECT_EQ(picture, sequence[4]);
    // Indices -1 and frameCount lie just outside 0 .. frameCount - 1, and both give nullptr.
    for (int32_t n : {-1, reader.frameCount()}) EXPECT_EQ(reader.readFrame(n), nullptr) << n;
}

INSTANTIATE_TEST_SUITE_P(Clips, Reading,
                         ::testing::Values(Clip::Mpeg4, Clip::Mpeg4BFrames, Clip::H264BFrames,
                                           Clip::Mjpeg, Clip::Ffv1, Clip::RawOddWidth,
                                           Clip::MkvH264, Clip::Pal8, Clip::Pal4, Clip::Pal1,
                                           Clip::Mpeg4AllKeys, Clip::Mpeg4BFramesAllKeys));

// Rows are not padded: 35 pixels at 3 bytes is 105 bytes a row, and 21 rows make 2205 bytes.
TEST(AviFrameReader, PicturesHaveExactlyThreeBytesPerPixelAndNeedABigEnoughBuffer) {
    AviFrameReader reader;
    ASSERT_EQ(reader.open(clipPath(Clip::RawOddWidth)), FrameReaderOk);
    EXPECT_EQ(reader.pictureBytes(), 35 * 3 * 21);
    std::vector<uint8_t> picture(35 * 3 * 21 + 1, 0xEE);
    // The declared size, 2206 - 2 = 2204, is one byte short, so the read fails. Position stays 0,
    // which shows the failed read consumed no frame.
    reader.setOutputBuffer(picture.data(), int32_t(picture.size() - 2));
    EXPECT_EQ(reader.readNextFrame(), nullptr);
    EXPECT_EQ(reader.position(), 0);
    reader.setOutputBuffer(picture.data(), 35 * 3 * 21);
    ASSERT_NE(reader.readNextFrame(), nullptr);
    EXPECT_EQ(picture.back(), 0xEE);  // nothing written past the picture
    const auto ffmpeg = testing::ffmpegFrames(Clip::RawOddWidth, 35, 21);
    // Dropping the guard byte leaves exactly the picture for the comparison with ffmpeg.
    picture.pop_back();
    EXPECT_EQ(picture, ffmpeg[0]);
}

TEST(AviFrameReader, AStreamStartingAtFrame10EndsAt110) {
    // The raw clip made longer: 100 frames, its header patched to start at 10.
    const std::string source = testing::clipFolderFile("raw-100.avi");
    ASSERT_TRUE(testing::makeWithFfmpeg(
        "-f lavfi -i testsrc=size=16x16:rate=25 -frames:v 100 -c:v rawvideo -pix_fmt bgr24",
        source));
    std::ifstream in(source, std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), {});
    const std::string tag = "strh";
    // The first strh chunk found is the header of the clip's one video stream.
    auto at = std::search(file.begin(), file.end(), tag.begin(), tag.end());
    ASSERT_NE(at, file.end());
    // The strh data starts 8 bytes after the tag (a 4-byte tag, then a 4-byte size), and dwStart
    // is 28 bytes into it. Writing 10 to its low, little-endian byte makes the start 10.
    at[8 + 28] = 10;  // dwStart
    const std::string path = testing::clipFolderFile("raw-100-start-10.avi");
    std::ofstream(path, std::ios::binary).write(file.data(), std::streamsize(file.size()));

    AviFrameReader reader;
    ASSERT_EQ(reader.open(path), FrameReaderOk);
    EXPECT_EQ(reader.firstFrame(), 10);
    // endFrame is firstFrame plus frameCount: 10 + 100 = 110.
    EXPECT_EQ(reader.endFrame(), 110);
    EXPECT_EQ(reader.frameCount(), 100);
    std::vector<uint8_t> picture(std::size_t(reader.pictureBytes()));
    reader.setOutputBuffer(picture.data(), int32_t(picture.size()));
    const auto ffmpeg = testing::ffmpegFrames(Clip::Long2500, 16, 16);  // the same pattern
    for (int i = 0; i < 100; ++i) {
        ASSERT_NE(reader.readNextFrame(), nullptr) << i;
        EXPECT_EQ(picture, ffmpeg[std::size_t(i)]) << i;
    }
    EXPECT_EQ(reader.position(), 110);
    EXPECT_EQ(reader.readNextFrame(), nullptr);
    // readFrame(99) takes an index, not a stream position, so it reaches stream frame 109.
    ASSERT_NE(reader.readFrame(99), nullptr);
    EXPECT_EQ(picture, ffmpeg[99]);
}

TEST(AviFrameReader, ATruncatedFileGivesTheFramesItHolds) {
    // Cut in the middle of its frames, the file has lost its index.
    AviFrameReader reader;
    ASSERT_EQ(reader.open(clipPath(Clip::TruncatedHalf)), FrameReaderOk);
    // With the index lost, the frame count is only bounded, not checked exactly.
    EXPECT_GE(reader.frameCount(), 5);
    EXPECT_LT(reader.frameCount(), 30);
    std::vector<uint8_t> picture(std::size_t(reader.pictureBytes()));
    reader.setOutputBuffer(picture.data(), int32_t(picture.size()));
    const auto ffmpeg = testing::ffmpegFrames(Clip::Mpeg4BFrames, 96, 64);
    int32_t frames = 0;
    while (reader.readNextFrame()) {
        EXPECT_LT(
            testing::meanDifference(ffmpeg[std::size_t(frames)], picture.data(), picture.size()),
            1.0)
            << frames;
        ++frames;
    }
    // The frame whose reference was cut off cannot come out; all before it do.
    EXPECT_GE(frames, reader.frameCount() - 2);
    // Every third frame is read backwards from the last; the results are not checked, only that
    // each call returns.
    for (int32_t n = reader.frameCount() - 1; n >= 0; n -= 3) reader.readFrame(n);
}

}  // namespace
}  // namespace quovis
