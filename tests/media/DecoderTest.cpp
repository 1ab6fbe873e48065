#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "media/Decoder.h"
#include "tests/support/TestClips.h"

namespace quovis::media {
namespace {

using testing::Clip;
using testing::clipPath;

struct Opened {
    VideoStream stream;
    Decoder decoder;
    std::size_t pictureBytes = 0;

    explicit Opened(const std::string& path, int threads = 0,
                    PixelFormat format = PixelFormat::Rgb24) {
        EXPECT_TRUE(stream.open(path)) << path;
        EXPECT_TRUE(decoder.locate(stream));
        decoder.setThreadCount(threads);
        decoder.setPixelFormat(format);
        EXPECT_TRUE(decoder.begin());
        pictureBytes = std::size_t(decoder.pictureBytes());
    }
};

// A feed over a stream that can be told to fail or to drop samples.
class TestFeed : public SampleFeed {
public:
    explicit TestFeed(VideoStream& stream) : inner_(stream) {}
    Status sample(int32_t n, const uint8_t*& data, int32_t& size) override {
        if (failures_.erase(n)) return Status::Failed;
        const Status status = inner_.sample(n, data, size);
        if (status == Status::Ok && dropped_.count(n)) size = 0;
        return status;
    }
    std::set<int32_t> failures_;  // fail once at these samples
    std::set<int32_t> dropped_;   // these samples store nothing

private:
    StreamFeed inner_;
};

struct Sequence {
    Clip clip;
    int threads;
};

void PrintTo(const Sequence& s, std::ostream* os) {
    *os << testing::clipName(s.clip) << " with " << s.threads << " threads";
}

class EveryFrame : public ::testing::TestWithParam<Sequence> {};

// The n-th picture must be FFmpeg's own n-th picture: this catches frames lost
// to a decoder's delay, frames out of order and lost frames at the end.
TEST_P(EveryFrame, ComesOutInOrderAsFfmpegDecodesIt) {
    const Sequence s = GetParam();
    Opened v(clipPath(s.clip), s.threads);
    const auto reference =
        testing::ffmpegFrames(s.clip, v.stream.info().width(), v.stream.info().height());
    ASSERT_EQ(int32_t(reference.size()), v.stream.info().length);
    StreamFeed feed(v.stream);
    std::vector<uint8_t> picture(v.pictureBytes);
    for (int32_t n = 0; n < v.stream.endFrame(); ++n) {
        ASSERT_TRUE(v.decoder.decode(n, feed, picture.data())) << n;
        const double own =
            testing::meanDifference(reference[std::size_t(n)], picture.data(), picture.size());
        EXPECT_LT(own, 1.0) << "frame " << n;
        for (int32_t other : {n - 1, n + 1}) {
            if (other < 0 || other >= int32_t(reference.size())) continue;
            EXPECT_LT(own, testing::meanDifference(reference[std::size_t(other)], picture.data(),
                                                   picture.size()))
                << "frame " << n << " looks like frame " << other;
        }
    }
    EXPECT_FALSE(v.decoder.decode(v.stream.endFrame(), feed, picture.data()));
}

INSTANTIATE_TEST_SUITE_P(
    Clips, EveryFrame,
    ::testing::Values(Sequence{Clip::Mpeg4, 1}, Sequence{Clip::Mpeg4BFrames, 1},
                      Sequence{Clip::Mpeg4BFrames, 3}, Sequence{Clip::H264BFrames, 1},
                      Sequence{Clip::H264BFrames, 3}, Sequence{Clip::Mjpeg, 3},
                      Sequence{Clip::Ffv1, 3}, Sequence{Clip::RawOddWidth, 1},
                      Sequence{Clip::Mp4H264, 3}, Sequence{Clip::MkvH264, 3},
                      // The palette comes with the stream, not the frames.
                      Sequence{Clip::Pal8, 1}, Sequence{Clip::Pal4, 1}, Sequence{Clip::Pal1, 1},
                      // Packed 4:2:2 and 10 bits a sample. (10-bit 4:2:0 is
                      // upsampled bilinearly, FFmpeg's own decode bicubically:
                      // the two differ at the test pattern's colour edges.)
                      Sequence{Clip::Uyvy, 1}, Sequence{Clip::Yuy2, 1}, Sequence{Clip::V210, 1},
                      Sequence{Clip::Yuv422p10, 1}));

struct Between {
    Clip clip;
    int32_t frame;
};

void PrintTo(const Between& b, std::ostream* os) {
    *os << testing::clipName(b.clip) << " frame " << b.frame;
}

class FromKeyFrame : public ::testing::TestWithParam<Between> {};

TEST_P(FromKeyFrame, GivesTheSamePictureAsDecodingFromTheStart) {
    const Between b = GetParam();
    Opened whole(clipPath(b.clip), 3);
    StreamFeed wholeFeed(whole.stream);
    std::vector<uint8_t> expected(whole.pictureBytes);
    for (int32_t n = 0; n <= b.frame; ++n)
        ASSERT_TRUE(whole.decoder.decode(n, wholeFeed, expected.data()));

    Opened seek(clipPath(b.clip), 3);
    const int32_t key = seek.stream.keyFrameAtOrBefore(b.frame);
    ASSERT_LE(key, b.frame);
    ASSERT_GT(key, 0);
    StreamFeed feed(seek.stream);
    seek.decoder.restart(b.frame);
    ASSERT_TRUE(seek.decoder.skipTo(b.frame, feed));
    std::vector<uint8_t> picture(seek.pictureBytes);
    ASSERT_TRUE(seek.decoder.decode(b.frame, feed, picture.data()));
    EXPECT_EQ(picture, expected);
    // Going back needs a restart.
    EXPECT_FALSE(seek.decoder.decode(b.frame - 1, feed, picture.data()));
}

INSTANTIATE_TEST_SUITE_P(
    Clips, FromKeyFrame,
    // The B-frame MPEG-4 clip has open groups: the key frame stored
    // at sample 10 is shown as frame 12, frames 10 and 11 come after it.
    ::testing::Values(Between{Clip::Mpeg4, 15}, Between{Clip::Mpeg4BFrames, 10},
                      Between{Clip::Mpeg4BFrames, 11}, Between{Clip::Mpeg4BFrames, 12},
                      Between{Clip::Mpeg4BFrames, 17}, Between{Clip::H264BFrames, 14},
                      Between{Clip::H264BFrames, 29}, Between{Clip::Mp4H264, 17},
                      Between{Clip::MkvH264, 17},
                      // Packed B-frames: the placeholder stored at 14 is marked a key frame.
                      Between{Clip::XvidPacked, 13}, Between{Clip::XvidPacked, 14},
                      Between{Clip::XvidPacked, 15},
                      // Every frame claimed a key frame by the index; the decoder
                      // finds the true ones (every 10th, every 12th) itself.
                      Between{Clip::Mpeg4AllKeys, 15}, Between{Clip::Mpeg4AllKeys, 19},
                      Between{Clip::Mpeg4AllKeys, 29}, Between{Clip::Mpeg4BFramesAllKeys, 11},
                      Between{Clip::Mpeg4BFramesAllKeys, 17}));

TEST(Decoder, AFailedReadCanBeRetriedAndADroppedFrameRepeatsThePictureBeforeIt) {
    Opened v(clipPath(Clip::Mpeg4BFrames), 3);
    const auto reference = testing::ffmpegFrames(Clip::Mpeg4BFrames, 96, 64);
    TestFeed feed(v.stream);
    feed.failures_ = {5};
    std::vector<uint8_t> picture(v.pictureBytes);
    int32_t failures = 0;
    for (int32_t n = 0; n < 30; ++n) {
        while (!v.decoder.decode(n, feed, picture.data())) ASSERT_LT(++failures, 2) << n;
        EXPECT_LT(
            testing::meanDifference(reference[std::size_t(n)], picture.data(), picture.size()), 1.0)
            << n;
    }
    EXPECT_EQ(failures, 1);

    Opened intra(clipPath(Clip::Mjpeg), 1);
    const auto mjpeg = testing::ffmpegFrames(Clip::Mjpeg, 96, 64);
    TestFeed dropping(intra.stream);
    dropping.dropped_ = {3, 4};
    const int32_t shows[] = {0, 1, 2, 2, 2, 5, 6};
    for (int32_t n = 0; n < 7; ++n) {
        ASSERT_TRUE(intra.decoder.decode(n, dropping, picture.data())) << n;
        EXPECT_LT(
            testing::meanDifference(mjpeg[std::size_t(shows[n])], picture.data(), picture.size()),
            1.0)
            << n;
    }
}

class ThirtyTwoBit : public ::testing::TestWithParam<Clip> {};

// The player's pictures are the frame reader's, word for word, opaque: the
// same colours (matrix, range, palette), one 32-bit word a pixel. A stream's
// own alpha is dropped as 24-bit pictures drop it.
TEST_P(ThirtyTwoBit, PicturesAreTheTwentyFourBitOnesOpaque) {
    const Clip clip = GetParam();
    Opened rgb24(clipPath(clip), 1, PixelFormat::Rgb24);
    Opened rgb32(clipPath(clip), 1, PixelFormat::Rgb32);
    const int width = rgb32.decoder.width();
    const int height = rgb32.decoder.height();
    EXPECT_EQ(rgb32.decoder.rowBytes(), int64_t(width) * 4);
    EXPECT_EQ(rgb32.pictureBytes, std::size_t(width) * 4 * std::size_t(height));
    StreamFeed feed24(rgb24.stream);
    StreamFeed feed32(rgb32.stream);
    std::vector<uint8_t> picture24(rgb24.pictureBytes);
    std::vector<uint8_t> picture32(rgb32.pictureBytes);
    for (int32_t n = 0; n < rgb32.stream.endFrame(); ++n) {
        ASSERT_TRUE(rgb24.decoder.decode(n, feed24, picture24.data())) << n;
        ASSERT_TRUE(rgb32.decoder.decode(n, feed32, picture32.data())) << n;
        const auto shown =
            testing::rgb24FromRgb32(picture32.data(), width, height, std::size_t(width) * 4);
        int worst = 0;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            worst = std::max(worst, std::abs(int(shown[i]) - int(picture24[i])));
            if (shown[i] != picture24[i]) ++differ;
        }
        EXPECT_EQ(worst, 0) << "frame " << n << ": " << differ << " of " << shown.size()
                            << " bytes differ";
        EXPECT_TRUE(testing::rgb32Opaque(picture32.data(), width, height, std::size_t(width) * 4))
            << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, ThirtyTwoBit,
                         ::testing::Values(Clip::Mpeg4BFrames, Clip::H264BFrames, Clip::Mjpeg,
                                           Clip::Ffv1, Clip::RawOddWidth, Clip::Pal8, Clip::Pal4,
                                           Clip::Pal1, Clip::Rle8, Clip::Bitfields, Clip::RawAlpha,
                                           Clip::Uyvy, Clip::Yuy2, Clip::V210, Clip::Yuv422p10,
                                           Clip::Yuv420p10));

// A sample that stores nothing, with no picture before it, shows black.
TEST(Decoder, ARepeatWithNothingBeforeItIsBlackAndOpaque) {
    for (PixelFormat format : {PixelFormat::Rgb24, PixelFormat::Rgb32}) {
        Opened v(clipPath(Clip::Mjpeg), 1, format);
        TestFeed dropping(v.stream);
        dropping.dropped_ = {0};
        std::vector<uint8_t> picture(v.pictureBytes, 0x55);
        ASSERT_TRUE(v.decoder.decode(0, dropping, picture.data()));
        std::vector<uint8_t> black(v.pictureBytes, 0);
        if (format == PixelFormat::Rgb32)
            for (std::size_t at = 0; at < black.size(); at += 4) {
                const uint32_t word = 0xFF000000u;
                std::memcpy(&black[at], &word, 4);
            }
        EXPECT_EQ(picture, black) << bytesPerPixel(format) << " bytes a pixel";
    }
}

TEST(Decoder, DescribesItself) {
    Opened raw(clipPath(Clip::RawOddWidth));
    EXPECT_EQ(raw.decoder.describe(), "uncompressed");
    Opened mpeg4(clipPath(Clip::Mpeg4));
    EXPECT_NE(mpeg4.decoder.describe().find("mpeg4"), std::string::npos);
    Decoder none;
    EXPECT_EQ(none.describe(), "unknown");
    VideoStream stream;
    ASSERT_TRUE(stream.open(clipPath(Clip::NoDecoder)));
    EXPECT_FALSE(none.locate(stream));
    EXPECT_FALSE(none.begin());
}

struct Colour {
    const char* name;
    std::string arguments;  // how the clip of colour (200, 100, 50) is made
};

class Colours : public ::testing::TestWithParam<Colour> {};

// The clips are encoded with a known matrix and range; decoding with another
// one shifts this colour by 10 to 30 levels. Every frame is checked, not only
// the first: the conversion must keep its colours from frame to frame.
TEST_P(Colours, FollowTheStreamsMatrixAndRange) {
    const Colour& c = GetParam();
    const std::string path = testing::clipFolderFile(std::string("colour-") + c.name + ".avi");
    ASSERT_TRUE(testing::makeWithFfmpeg(c.arguments, path));
    // The player's 32-bit pictures take the same matrix and range.
    for (PixelFormat format : {PixelFormat::Rgb24, PixelFormat::Rgb32}) {
        SCOPED_TRACE(format == PixelFormat::Rgb24 ? "24-bit" : "32-bit");
        Opened v(path, 1, format);
        StreamFeed feed(v.stream);
        std::vector<uint8_t> picture(v.pictureBytes);
        const int width = v.stream.info().width();
        const int height = v.stream.info().height();
        const std::size_t middle =
            (std::size_t(height / 2) * std::size_t(width) + std::size_t(width / 2)) *
            std::size_t(bytesPerPixel(format));
        const int expected[3] = {200, 100, 50};
        for (int32_t n = 0; n < v.stream.endFrame(); ++n) {
            ASSERT_TRUE(v.decoder.decode(n, feed, picture.data())) << n;
            std::vector<uint8_t> rgb(picture.begin() + long(middle),
                                     picture.begin() + long(middle) + 3);
            if (format == PixelFormat::Rgb32)
                rgb = testing::rgb24FromRgb32(picture.data() + middle, 1, 1, 4);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(rgb[std::size_t(k)], expected[k], 5)
                    << "frame " << n << " channel " << k;
        }
    }
}

const std::string kColour = "-f lavfi -i color=c=0xC86432:rate=25:size=";

INSTANTIATE_TEST_SUITE_P(
    Clips, Colours,
    ::testing::Values(
        Colour{"untagged-576", kColour + "720x576 -frames:v 1 -c:v mpeg4 -q:v 2 "
                                         "-vf scale=out_color_matrix=bt601:out_range=tv"},
        Colour{"untagged-720", kColour + "1280x720 -frames:v 1 -c:v mpeg4 -q:v 2 "
                                         "-vf scale=out_color_matrix=bt709:out_range=tv"},
        Colour{"tagged-709-small", kColour + "320x240 -frames:v 1 -c:v libx264 -qp 10 "
                                             "-vf scale=out_color_matrix=bt709:out_range=tv "
                                             "-colorspace bt709 -pix_fmt yuv420p"},
        Colour{"mjpeg-full-range", kColour + "320x240 -frames:v 1 -c:v mjpeg -q:v 2 "
                                             "-pix_fmt yuvj420p"},
        // Decoded as a full-range ("J") pixel format with the BT.709 matrix.
        Colour{"h264-full-range-709", kColour + "320x240 -frames:v 3 -c:v libx264 -qp 10 "
                                                "-vf scale=out_color_matrix=bt709:out_range=pc "
                                                "-colorspace bt709 -color_range pc "
                                                "-pix_fmt yuvj420p"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

}  // namespace
}  // namespace quovis::media
