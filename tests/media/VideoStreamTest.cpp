/*
 * Checks how VideoStream opens one video stream and reads its compressed samples across a range of
 * test clips. Opening must report the header figures (size, frame rate as rate/scale, length,
 * handler code) and a positive sample size for each frame. It must refuse files with no usable
 * video stream, paths that are not local regular files, and streams whose frame numbers overflow
 * 32 bits. A refused stream is left closed, and reading from it returns -1. Key frames, reading
 * samples in any order and truncated files are also tested, along with readAviStreamHeader on its
 * own and a header patched in a copy of the MPEG-4 clip.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "media/VideoStream.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestClips.h"

namespace quovis::media {
namespace {

using testing::Clip;
using testing::clipPath;

// Expected figures for one clip: rate over scale is the frame rate, length the frame count, and
// handler the four-character code as text.
struct Figures {
    Clip clip;
    int32_t width, height, rate, scale, length;
    std::string handler;
};

// Lets gtest name each parameter by its clip instead of dumping the struct's bytes.
void PrintTo(const Figures& f, std::ostream* os) {
    *os << testing::clipName(f.clip);
}

class StreamFigures : public ::testing::TestWithParam<Figures> {};

TEST_P(StreamFigures, OpenGivesTheStreamHeaderFigures) {
    const Figures& f = GetParam();
    VideoStream stream;
    const Result<> opened = stream.open(clipPath(f.clip));
    ASSERT_TRUE(opened) << opened.error();
    const StreamInfo& info = stream.info();
    EXPECT_EQ(info.width(), f.width);
    EXPECT_EQ(info.height(), f.height);
    // Compared as quotients, so an equal rate stored as another fraction, such as 50/2 against
    // 25/1, still passes.
    EXPECT_EQ(double(info.rate) / info.scale, double(f.rate) / f.scale);
    EXPECT_EQ(info.length, f.length);
    // These clips start at frame 0, so endFrame, one past the last frame, equals the length.
    EXPECT_EQ(stream.firstFrame(), 0);
    EXPECT_EQ(stream.endFrame(), f.length);
    EXPECT_EQ(fourCCText(info.handler), f.handler);
    for (int32_t n = 0; n < f.length; ++n) EXPECT_GT(stream.sampleSize(n), 0) << n;
    // One past the end and a negative frame both give -1 rather than a size.
    EXPECT_EQ(stream.sampleSize(f.length), -1);
    EXPECT_EQ(stream.sampleSize(-1), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, StreamFigures,
    ::testing::Values(Figures{Clip::Mpeg4, 96, 64, 25, 1, 30, "FMP4"},
                      Figures{Clip::Mpeg4BFrames, 96, 64, 25, 1, 30, "FMP4"},
                      Figures{Clip::H264BFrames, 96, 64, 25, 1, 30, "H264"},
                      Figures{Clip::Mjpeg, 96, 64, 25, 1, 20, "MJPG"},
                      Figures{Clip::Ffv1, 96, 64, 25, 1, 20, "FFV1"},
                      // Other containers: their own code, or the AVI code for the codec.
                      Figures{Clip::Mp4H264, 96, 64, 25, 1, 30, "avc1"},
                      Figures{Clip::MkvH264, 96, 64, 25, 1, 30, "H264"},
                      Figures{Clip::TsMpeg2, 96, 64, 25, 1, 30, "mpg2"},
                      // ffmpeg leaves the handler of raw video 0; the stream reports it as it is.
                      Figures{Clip::RawOddWidth, 35, 21, 25, 1, 12, std::string(4, '\0')}));

// Each clip must fail with a non-empty message and leave the stream closed; reading frame 0 with a
// null buffer of size 0 then gives -1.
TEST(VideoStream, FilesWithoutAPlayableVideoStreamFailToOpen) {
    for (Clip clip : {Clip::AudioOnly, Clip::TruncatedHead, Clip::Garbage}) {
        VideoStream stream;
        const Result<> opened = stream.open(clipPath(clip));
        ASSERT_FALSE(opened) << int(clip);
        EXPECT_FALSE(opened.error().empty());
        EXPECT_FALSE(stream.isOpen());
        EXPECT_EQ(stream.readSample(0, nullptr, 0), -1);
    }
    VideoStream stream;
    // A missing path fails to open as well.
    EXPECT_FALSE(stream.open(testing::clipFolderFile("does-not-exist.avi")));
}

// Paths come from task files written by others: only local regular files are
// opened. Each of these would wait for ever (a listening socket, a FIFO
// without a writer) or read something else than a local file; they must be
// refused without being opened.
TEST(VideoStream, OpensLocalRegularFilesOnly) {
    // The FIFO carries an .avi name, so only its file type can be why it is refused.
    testing::ScratchFolder folder("media-paths");
    const std::string fifo = folder.file("clip.avi");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string clip = clipPath(Clip::Mpeg4);
    // "file:" points at the real clip, so its refusal shows that the protocol prefix alone
    // decides, whatever it points to.
    const std::string urls[] = {"file:" + clip, "pipe:0", "tcp://127.0.0.1:45678?listen=1",
                                "udp://127.0.0.1:45679", "unix:" + folder.file("socket")};
    for (const std::string& url : urls) {
        VideoStream stream;
        const Result<> opened = stream.open(url);
        ASSERT_FALSE(opened) << url;
        EXPECT_EQ(opened.error(), "cannot open the file: not a local file") << url;
        // The refusal has an exact message and the CannotOpen failure kind.
        EXPECT_EQ(stream.failure(), VideoStream::Failure::CannotOpen) << url;
    }
    // FFmpeg's other way of naming a protocol is a file name like any other.
    VideoStream subfile;
    // Only the failure is checked here, not its message.
    EXPECT_FALSE(subfile.open("subfile,,start,0,end,0,,:" + clip));
    // A FIFO, a directory and a character device are all local but not regular files, and each
    // gets its own message, unlike the protocol URLs.
    for (const std::string& other : {fifo, folder.path().string(), std::string("/dev/zero")}) {
        VideoStream stream;
        const Result<> opened = stream.open(other);
        ASSERT_FALSE(opened) << other;
        EXPECT_EQ(opened.error(), "cannot open the file: not a regular file") << other;
    }
    // A local name that only looks like a drive letter or holds a colon
    // further on is still a local file.
    std::filesystem::copy_file(clip, folder.file("c:clip.avi"));
    std::filesystem::copy_file(clip, folder.file("take:2.avi"));
    for (const char* name : {"c:clip.avi", "take:2.avi"}) {
        VideoStream stream;
        const Result<> opened = stream.open(folder.file(name));
        EXPECT_TRUE(opened) << name << ": " << (opened ? "" : opened.error());
    }
}

// Refusal here has the UnreadableStreams kind, not CannotOpen, and leaves the stream closed.
TEST(VideoStream, AStreamWhoseEndFrameDoesNotFit32BitsIsRefused) {
    // One frame starting at 2^31 - 1: start + length is past the 32-bit range.
    VideoStream stream;
    const Result<> opened = stream.open(clipPath(Clip::StartNear2To31));
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "the stream's frame numbers do not fit 32 bits");
    EXPECT_EQ(stream.failure(), VideoStream::Failure::UnreadableStreams);
    EXPECT_FALSE(stream.isOpen());
}

TEST(VideoStream, KeyFramesAreFoundAtOrBefore) {
    VideoStream stream;
    ASSERT_TRUE(stream.open(clipPath(Clip::Mpeg4)));  // a key frame every 10 frames
    // Each pair is a frame and its expected key frame. A frame between keys rounds down to the
    // previous key, so 15 gives 10 and 29 gives 20. Frame 30, the end frame, and -1 are out of
    // range and give -1.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},   {1, 0},   {9, 0},   {10, 10},
                                                 {15, 10}, {29, 20}, {30, -1}, {-1, -1}};
    for (auto [n, key] : cases) EXPECT_EQ(stream.keyFrameAtOrBefore(n), key) << n;
    EXPECT_TRUE(stream.isKeyFrame(20));
    EXPECT_FALSE(stream.isKeyFrame(21));
}

// Run on H.264 with B-frames and on MP4, MKV and MPEG-TS clips.
class AnyOrder : public ::testing::TestWithParam<Clip> {};

TEST_P(AnyOrder, SamplesReadInAnyOrderMatchSequentialReading) {
    VideoStream stream;
    ASSERT_TRUE(stream.open(clipPath(GetParam())));
    // Every clip must hold 30 frames, since readSample(30, ...) below relies on 30 being out of
    // range.
    ASSERT_EQ(stream.info().length, 30);
    std::vector<std::vector<uint8_t>> inOrder;
    for (int32_t n = 0; n < stream.endFrame(); ++n) {
        std::vector<uint8_t> bytes;
        // The vector overload returns the sample size; the resize keeps just sampleSize(n) bytes
        // of what it left in the vector.
        ASSERT_EQ(stream.readSample(n, bytes), stream.sampleSize(n)) << n;
        bytes.resize(std::size_t(stream.sampleSize(n)));
        inOrder.push_back(bytes);
    }
    std::vector<int32_t> order(inOrder.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
    // A fixed seed repeats the same shuffled order on every run.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int32_t n : order) {
        std::vector<uint8_t> bytes(inOrder[std::size_t(n)].size());
        // With a buffer of exactly the sample's size, the pointer overload returns that byte
        // count.
        ASSERT_EQ(stream.readSample(n, bytes.data(), bytes.size()), int32_t(bytes.size())) << n;
        EXPECT_EQ(bytes, inOrder[std::size_t(n)]) << n;
    }
    // Too small a buffer is a failure, not an overrun.
    std::vector<uint8_t> small(1);
    EXPECT_EQ(stream.readSample(0, small.data(), small.size()), -1);
    // Frame 30 is the end frame, so the vector overload also gives -1.
    EXPECT_EQ(stream.readSample(30, small), -1);
}

INSTANTIATE_TEST_SUITE_P(Clips, AnyOrder,
                         ::testing::Values(Clip::H264BFrames, Clip::Mp4H264, Clip::MkvH264,
                                           Clip::TsMpeg2));

TEST(VideoStream, ATruncatedFileGivesTheFramesItHoldsAndFailsCleanlyPastThem) {
    VideoStream stream;
    // If it does open, the end frame must fall short of the header's 30, every frame before it
    // must be readable, and reading the end frame itself must give -1.
    if (!stream.open(clipPath(Clip::TruncatedHalf))) return;  // failing to open is clean too
    EXPECT_LT(stream.endFrame(), 30);
    std::vector<uint8_t> bytes;
    for (int32_t n = stream.firstFrame(); n < stream.endFrame(); ++n)
        EXPECT_GE(stream.readSample(n, bytes), 0) << n;
    EXPECT_EQ(stream.readSample(stream.endFrame(), bytes), -1);
}

// Patches the stream header of a copy of the MPEG-4 clip.
std::string patchedClip(const std::string& name, int offsetInStrh, const std::vector<char>& bytes) {
    std::ifstream in(clipPath(Clip::Mpeg4), std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), {});
    const std::string tag = "strh";
    // The search finds the first "strh" tag. In the RIFF chunk layout, the chunk's payload begins
    // 8 bytes after the tag (4 for the tag, 4 for the size), and offsetInStrh counts from there.
    auto at = std::search(file.begin(), file.end(), tag.begin(), tag.end());
    EXPECT_NE(at, file.end());
    std::copy(bytes.begin(), bytes.end(), at + 8 + offsetInStrh);
    // The patched copy is written to the clip folder under the given name, replacing any earlier
    // one.
    const std::string path = testing::clipFolderFile(name);
    std::ofstream(path, std::ios::binary).write(file.data(), std::streamsize(file.size()));
    return path;
}

// Offset 48 of the stream header is rcFrame, four little-endian 16-bit values; the expected size
// 96x64 is the distance between the edges whichever way round they lie.
TEST(VideoStream, AFrameRectangleWithRightBeforeLeftStillGivesAPositiveSize) {
    // rcFrame left 96, top 64, right 0, bottom 0.
    const std::string path =
        patchedClip("rect-reversed.avi", 48, {char(96), 0, char(64), 0, 0, 0, 0, 0});
    VideoStream stream;
    ASSERT_TRUE(stream.open(path));
    EXPECT_EQ(stream.info().width(), 96);
    EXPECT_EQ(stream.info().height(), 64);
}

// The MJPEG clip's handler and format compression both read as MJPG, and formatWidth comes from
// the stream's format. An audio-only file and garbage both make the read return false.
TEST(AviHeader, ReadsTheFirstVideoStreamHeaderAndRefusesOtherFiles) {
    AviStreamHeader header;
    ASSERT_TRUE(readAviStreamHeader(clipPath(Clip::Mjpeg), header));
    EXPECT_EQ(header.handler, fourCC('M', 'J', 'P', 'G'));
    EXPECT_EQ(header.compression, fourCC('M', 'J', 'P', 'G'));
    EXPECT_EQ(header.rate, 25);
    EXPECT_EQ(header.scale, 1);
    EXPECT_EQ(header.length, 20);
    EXPECT_EQ(header.formatWidth, 96);
    for (Clip clip : {Clip::AudioOnly, Clip::Garbage})
        EXPECT_FALSE(readAviStreamHeader(clipPath(clip), header)) << int(clip);
}

}  // namespace
}  // namespace quovis::media
