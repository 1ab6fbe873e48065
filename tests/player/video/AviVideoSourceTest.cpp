/*
 * Tests the AVI video source against the test clips: opening reads the stream's size, frame count
 * and rate; unplayable files give no source but a reason; and playback, starting at an offset,
 * seeking, decoding ahead, placement and naming all behave as checked. Each source draws into a
 * CaptureSink passed as its window, which records every drawn picture with its format and stride,
 * the count of repaint-only redraws, the last drawing position and the picture it holds now.
 * Decoded frames are compared with ffmpegFrames references to a mean difference below one level,
 * or byte for byte with the media Decoder. Most tests call open, start, nextFrame or seekAndShow,
 * then stop before close.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "media/Decoder.h"
#include "player/video/AviVideoSource.h"
#include "tests/player/video/CaptureSink.h"
#include "tests/support/TestClips.h"

namespace quovis {
namespace {

using testing::CaptureSink;
using testing::Clip;
using testing::clipPath;

// The source createVideoSource opens on path, or null (a failure naming the
// reason) when it cannot.
std::unique_ptr<VideoSource> openSource(const std::string& path, FrameSink* sink) {
    auto opened = createVideoSource(path, sink);
    // A failure is recorded without ending the test, so every caller still checks the result
    // against null before using it.
    if (!opened) {
        ADD_FAILURE() << path << ": " << opened.error();
        return nullptr;
    }
    return std::move(*opened);
}

TEST(AviVideoSource, OpenTakesTheStreamFigures) {
    CaptureSink sink;
    auto source = openSource(clipPath(Clip::Mpeg4BFrames), &sink);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->width(), 96);
    EXPECT_EQ(source->height(), 64);
    EXPECT_EQ(source->frameCount(), 30);
    EXPECT_EQ(source->firstFrame(), 0);
    // endFrame is firstFrame plus frameCount here: 0 + 30.
    EXPECT_EQ(source->endFrame(), 30);
    EXPECT_EQ(source->position(), 0);
    EXPECT_EQ(source->rate(), 25);
    EXPECT_EQ(source->rateScale(), 1);
    EXPECT_EQ(source->window(), &sink);
    // The source is stopped before close, the order every test here keeps.
    source->stop();
    EXPECT_TRUE(source->close());
}

// The windows wrap the source's picture as their native 32-bit image; the
// 24-bit layout stays to be had, with the same pictures.
TEST(AviVideoSource, DrawsThirtyTwoBitPicturesUnlessToldOtherwise) {
    struct Case {
        PixelFormat format;
        int32_t bytesPerPixel;
    };
    // One list of captured pictures per pixel format, so the two runs can be compared after the
    // loop.
    std::vector<std::vector<uint8_t>> drawn[2];
    int run = 0;
    for (const Case& c : {Case{PixelFormat::Rgb32, 4}, Case{PixelFormat::Rgb24, 3}}) {
        CaptureSink sink;
        AviVideoSource source(c.format);
        // The 35-pixel width leaves rows that are not a multiple of four bytes in the 24-bit
        // layout: 35 x 3 = 105.
        ASSERT_TRUE(source.open(clipPath(Clip::RawOddWidth), &sink));  // 35 x 21
        ASSERT_TRUE(source.start(0));
        ASSERT_TRUE(source.nextFrame(true));
        ASSERT_TRUE(source.nextFrame(true));
        source.stop();
        EXPECT_EQ(source.picture().format, c.format);
        // The stride is width times bytes per pixel with no padding: 140 for Rgb32 and 105 for
        // Rgb24.
        EXPECT_EQ(source.picture().stride, 35 * c.bytesPerPixel);
        EXPECT_EQ(sink.formats, std::vector<PixelFormat>(2, c.format));
        EXPECT_EQ(sink.strides, std::vector<int32_t>(2, 35 * c.bytesPerPixel));
        // Two frames were drawn in each run, so each entry of drawn holds two pictures.
        drawn[run++] = sink.pictures;
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    CaptureSink sink;
    // A source from createVideoSource, with no format given, draws Rgb32, as the sink's single
    // recorded format shows.
    auto player = openSource(clipPath(Clip::Mpeg4), &sink);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->start(0));
    ASSERT_TRUE(player->nextFrame(true));
    player->stop();
    EXPECT_EQ(sink.formats, std::vector<PixelFormat>{PixelFormat::Rgb32});
    EXPECT_TRUE(sink.opaque);
}

TEST(AviVideoSource, FilesThatCannotPlayGiveNoSourceButTheReason) {
    for (Clip clip : {Clip::NoDecoder, Clip::AudioOnly, Clip::Garbage, Clip::TruncatedHead,
                      Clip::StartNear2To31}) {
        const auto opened = createVideoSource(clipPath(clip), nullptr);
        ASSERT_FALSE(opened) << int(clip);
        // The reason must be non-empty for every clip, not only for the one whose text is checked
        // exactly below.
        EXPECT_NE(opened.error(), "") << int(clip);
    }
    EXPECT_EQ(createVideoSource(clipPath(Clip::NoDecoder), nullptr).error(),
              "no decoder for its format");
    // A file that does not exist fails as well; only the failure is checked, not its text.
    EXPECT_FALSE(createVideoSource(testing::clipFolderFile("missing.avi"), nullptr));
}

class Playback : public ::testing::TestWithParam<Clip> {};

// Every frame comes out once and in order, the last ones of a delayed decoder
// included, then nextFrame says the sequence is over; the same when each
// next frame is decoded ahead, which leaves the picture on screen as it is
// and the position where it is.
TEST_P(Playback, ShowsEveryFrameInOrder) {
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoding ahead" : "decoding when shown");
        CaptureSink sink;
        auto source = openSource(clipPath(GetParam()), &sink);
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(source->start(0));
        if (ahead) {
            // Decoding ahead starts before the first frame is shown, so the first nextFrame
            // already has its frame waiting.
            EXPECT_TRUE(source->prepareNext());
        }
        while (source->nextFrame(true)) {
            if (!ahead) continue;
            const int32_t next = source->position();
            // prepareNext succeeds only while frames remain; after the last frame, position equals
            // endFrame and it must return false.
            EXPECT_EQ(source->prepareNext(), next < source->endFrame()) << next;
            EXPECT_EQ(source->position(), next);
            // Decoding ahead must not disturb the window, which still holds the picture the last
            // nextFrame drew.
            ASSERT_TRUE(sink.heldNow() == sink.pictures.back()) << "on screen: " << next - 1;
        }
        EXPECT_EQ(source->position(), source->endFrame());
        source->stop();
        source->close();
        const auto reference = testing::ffmpegFrames(GetParam(), source->width(), source->height());
        // Equal counts show that no frame was dropped or shown twice, including the frames a
        // decoder with delay gives out at the end.
        ASSERT_EQ(sink.pictures.size(), reference.size());
        EXPECT_TRUE(sink.opaque);
        for (std::size_t n = 0; n < reference.size(); ++n) {
            const auto& p = sink.pictures[n];
            EXPECT_LT(testing::meanDifference(reference[n], p.data(), p.size()), 1.0) << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, Playback,
                         ::testing::Values(Clip::Mpeg4BFrames, Clip::H264BFrames, Clip::Mjpeg,
                                           Clip::Ffv1, Clip::RawOddWidth, Clip::Pal8, Clip::Pal4,
                                           Clip::Pal1, Clip::Uyvy, Clip::Yuy2, Clip::V210,
                                           Clip::Yuv422p10));

class SameColours : public ::testing::TestWithParam<Clip> {};

// What the expert sees is what the task manager's frame reader analyses: the
// same bytes, pixel for pixel, whatever the stream's pixel format.
TEST_P(SameColours, AsTheFrameReadersPictures) {
    const std::string path = clipPath(GetParam());
    media::VideoStream stream;
    media::Decoder reader;
    ASSERT_TRUE(stream.open(path));
    ASSERT_TRUE(reader.locate(stream));
    ASSERT_TRUE(reader.begin());
    media::StreamFeed feed(stream);
    CaptureSink sink;
    auto source = openSource(path, &sink);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->start(0));
    // One buffer of the reader's picture size, refilled for each frame.
    std::vector<uint8_t> expected(std::size_t(reader.pictureBytes()));
    for (int32_t n = 0; source->nextFrame(true); ++n) {
        // The reader decodes frame n in step with the source, so both describe the same frame.
        ASSERT_TRUE(reader.decode(n, feed, expected.data())) << n;
        const std::vector<uint8_t>& shown = sink.pictures.back();
        ASSERT_EQ(shown.size(), expected.size());
        std::size_t differ = 0;
        int worst = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == expected[i]) continue;
            ++differ;
            // worst only feeds the failure message, so a mismatch shows how many levels apart the
            // bytes are.
            worst = std::max(worst, std::abs(int(shown[i]) - int(expected[i])));
        }
        EXPECT_EQ(differ, 0u) << "frame " << n << ": up to " << worst << " levels off";
    }
    // Reaching endFrame shows the source gave out as many frames as the loop compared.
    EXPECT_EQ(source->position(), source->endFrame());
}

INSTANTIATE_TEST_SUITE_P(Clips, SameColours,
                         ::testing::Values(Clip::Mpeg4BFrames, Clip::H264BFrames, Clip::Mjpeg,
                                           Clip::Ffv1, Clip::RawOddWidth, Clip::Pal8, Clip::Pal4,
                                           Clip::Pal1, Clip::Rle8, Clip::Bitfields, Clip::RawAlpha,
                                           Clip::Uyvy, Clip::Yuy2, Clip::V210, Clip::Yuv422p10,
                                           Clip::Yuv420p10));

// A clip and the frame to start at, printed by PrintTo so each instance names its clip and offset.
struct Between {
    Clip clip;
    int32_t offset;
};

void PrintTo(const Between& b, std::ostream* os) {
    *os << testing::clipName(b.clip) << " offset " << b.offset;
}

class StartBetweenKeyFrames : public ::testing::TestWithParam<Between> {};

TEST_P(StartBetweenKeyFrames, ShowsTheSamePictureAsPlayingFromTheStart) {
    const Between b = GetParam();
    CaptureSink whole;
    auto a = openSource(clipPath(b.clip), &whole);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->start(0));
    // The loop runs offset + 1 times, so the last picture drawn is frame offset: with offset 15,
    // frames 0 to 15.
    for (int32_t n = 0; n <= b.offset; ++n) ASSERT_TRUE(a->nextFrame(true));
    a->stop();

    CaptureSink seek;
    auto s = openSource(clipPath(b.clip), &seek);
    ASSERT_NE(s, nullptr);
    // Starting between key frames decodes the frames before offset without drawing them.
    ASSERT_TRUE(s->start(b.offset));
    EXPECT_TRUE(seek.pictures.empty());  // priming frames are not drawn
    ASSERT_TRUE(s->nextFrame(true));
    ASSERT_EQ(seek.pictures.size(), 1u);
    EXPECT_EQ(seek.pictures[0], whole.pictures.back());
    // After showing frame offset the position is one past it.
    EXPECT_EQ(s->position(), b.offset + 1);
    s->stop();
}

INSTANTIATE_TEST_SUITE_P(
    Clips, StartBetweenKeyFrames,
    ::testing::Values(Between{Clip::Mpeg4, 15}, Between{Clip::Mpeg4BFrames, 11},
                      Between{Clip::Mpeg4BFrames, 17}, Between{Clip::H264BFrames, 14},
                      Between{Clip::H264BFrames, 29}, Between{Clip::Mpeg4AllKeys, 15},
                      Between{Clip::Mpeg4BFramesAllKeys, 17}));

TEST(AviVideoSource, StartChecksItsOffsetAndAFailedStartLeavesNothingToWaitFor) {
    CaptureSink sink;
    auto source = openSource(clipPath(Clip::Mpeg4), &sink);
    ASSERT_NE(source, nullptr);
    // Starting exactly at frameCount is accepted, but it leaves no frame to show.
    ASSERT_TRUE(source->start(source->frameCount()));
    EXPECT_FALSE(source->nextFrame(true));
    source->stop();

    // frameCount + 1 is one past the end, and -1 is before the first frame; both must be refused.
    for (int32_t offset : {source->frameCount() + 1, -1}) {
        EXPECT_FALSE(source->start(offset)) << offset;
        // The position moves there all the same, past either end of the stream.
        EXPECT_EQ(source->position(), source->firstFrame() + offset);
        // None of these may wait for a reading thread that does not run.
        EXPECT_FALSE(source->nextFrame(true));
        source->stop();
        EXPECT_FALSE(source->seekAndShow(offset, true));
        source->stop();
    }
    // No failed start, nextFrame or seekAndShow drew any picture.
    EXPECT_TRUE(sink.pictures.empty());
    // A source never started behaves the same.
    auto fresh = openSource(clipPath(Clip::Mpeg4), &sink);
    // nextFrame on a source that was opened but never started fails rather than waiting.
    EXPECT_FALSE(fresh->nextFrame(true));
    fresh->stop();
    EXPECT_TRUE(fresh->close());
}

TEST(AviVideoSource, SeekAndShowRestartsElsewhereAndShowsTheCurrentFrameInPlace) {
    // Reference frames at the clip's 96 x 64 size, indexed by frame number.
    const auto reference = testing::ffmpegFrames(Clip::Mpeg4BFrames, 96, 64);
    CaptureSink sink;
    auto source = openSource(clipPath(Clip::Mpeg4BFrames), &sink);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->start(0));
    // Two frames are taken without drawing, so the sink stays empty and the position is 2.
    ASSERT_TRUE(source->nextFrame(false));
    ASSERT_TRUE(source->nextFrame(false));
    // At the current position the next frame is drawn even when not asked to.
    ASSERT_TRUE(source->seekAndShow(2, false));
    // The picture comes from seekAndShow alone, because neither nextFrame(false) drew.
    ASSERT_EQ(sink.pictures.size(), 1u);
    EXPECT_LT(
        testing::meanDifference(reference[2], sink.pictures[0].data(), sink.pictures[0].size()),
        1.0);
    // Elsewhere: stop, start there and decode; drawn only when asked.
    ASSERT_TRUE(source->seekAndShow(20, true));
    ASSERT_EQ(sink.pictures.size(), 2u);
    EXPECT_LT(
        testing::meanDifference(reference[20], sink.pictures[1].data(), sink.pictures[1].size()),
        1.0);
    // Seeking back without drawing decodes frame 5 and moves past it, so the next nextFrame shows
    // frame 6.
    ASSERT_TRUE(source->seekAndShow(5, false));
    EXPECT_EQ(sink.pictures.size(), 2u);
    EXPECT_EQ(source->position(), 6);
    ASSERT_TRUE(source->nextFrame(true));
    EXPECT_LT(
        testing::meanDifference(reference[6], sink.pictures[2].data(), sink.pictures[2].size()),
        1.0);
    // Past the end: refused, and the frames shown so far count up to there.
    EXPECT_FALSE(source->seekAndShow(31, true));
    EXPECT_EQ(source->position(), 31);
    EXPECT_FALSE(source->nextFrame(true));
    source->stop();
}

// A frame decoded ahead is dropped by a seek elsewhere; a frame shown without
// drawing reaches the window at the next redraw, and the window's picture
// stays the frame it showed until then.
TEST(AviVideoSource, SeeksAfterDecodingAheadShowTheSoughtFrame) {
    const auto reference = testing::ffmpegFrames(Clip::Mpeg4BFrames, 96, 64);
    // A shown picture counts as frame n when its mean difference from the reference is below one
    // level.
    auto near = [&](std::size_t frame, const std::vector<uint8_t>& shown) {
        return testing::meanDifference(reference[frame], shown.data(), shown.size()) < 1.0;
    };
    CaptureSink sink;
    auto source = openSource(clipPath(Clip::Mpeg4BFrames), &sink);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->start(0));
    ASSERT_TRUE(source->nextFrame(true));
    // Frame 1 is decoded ahead while frame 0 is on screen.
    ASSERT_TRUE(source->prepareNext());
    // At the current position: the frame decoded ahead, drawn.
    ASSERT_TRUE(source->seekAndShow(1, false));
    ASSERT_EQ(sink.pictures.size(), 2u);
    EXPECT_TRUE(near(1, sink.pictures[1]));
    ASSERT_TRUE(source->prepareNext());  // frame 2

    // The frame decoded ahead, frame 2, is dropped; frame 20 is decoded, the position moves to 21
    // and nothing is drawn.
    ASSERT_TRUE(source->seekAndShow(20, false));
    EXPECT_EQ(source->position(), 21);
    EXPECT_EQ(sink.pictures.size(), 2u);
    EXPECT_TRUE(near(1, sink.heldNow()));  // a repaint still shows frame 1
    // This redraw delivers frame 20 as a new picture, so it counts in pictures and not in redraws.
    EXPECT_TRUE(source->redraw());
    ASSERT_EQ(sink.pictures.size(), 3u);
    EXPECT_TRUE(near(20, sink.pictures[2]));
    EXPECT_TRUE(near(20, sink.heldNow()));
    ASSERT_TRUE(source->nextFrame(true));
    EXPECT_TRUE(near(21, sink.pictures.back()));
    // The window has the picture on screen now: a redraw only repaints it.
    EXPECT_TRUE(source->redraw());
    // Only the second redraw is a repaint of the picture the window already has.
    EXPECT_EQ(sink.redraws, 1);
    EXPECT_EQ(sink.pictures.size(), 4u);
    source->stop();
    // Once stopped, nothing can be decoded ahead.
    EXPECT_FALSE(source->prepareNext());
}

TEST(AviVideoSource, PlacementCentresLargeFramesAndRedrawUsesIt) {
    CaptureSink sink;
    auto source = openSource(clipPath(Clip::Mpeg4), &sink);  // 96 x 64
    ASSERT_NE(source, nullptr);
    struct Case {
        int32_t w, h, x, y;
    } cases[] = {
        {200, 100, 0, 0}, {96, 64, 0, 0}, {50, 30, -23, -17}, {95, 200, 0, 0}, {45, 63, -25, 0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(source->setPlacement(c.w, c.h));
        EXPECT_EQ(source->drawX(), c.x) << c.w;
        EXPECT_EQ(source->drawY(), c.y) << c.h;
    }
    ASSERT_TRUE(source->start(0));
    ASSERT_TRUE(source->nextFrame(true));
    // The frame is drawn at the last placement set, 45 x 63, so x is -25.
    EXPECT_EQ(sink.lastX, -25);
    source->setPlacement(50, 30);
    // A redraw uses the placement set after the frame was shown: 50 x 30 gives -23 and -17.
    EXPECT_TRUE(source->redraw());
    EXPECT_EQ(sink.redraws, 1);
    EXPECT_EQ(sink.lastX, -23);
    EXPECT_EQ(sink.lastY, -17);
    source->stop();
}

TEST(AviVideoSource, DescribeNamesTheDecoder) {
    auto raw = openSource(clipPath(Clip::RawOddWidth), nullptr);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->describe(), "uncompressed");
    auto mpeg4 = openSource(clipPath(Clip::Mpeg4), nullptr);
    ASSERT_NE(mpeg4, nullptr);
    EXPECT_NE(mpeg4->describe().find("MPEG-4"), std::string::npos);
    // The description is kept to at most 127 characters.
    EXPECT_LE(mpeg4->describe().size(), 127u);
    // Plain overrides only these six members, so describe and rateScale come from VideoSource
    // itself.
    struct Plain : VideoSource {
        Result<void> open(const std::string&, FrameSink*) override { return {}; }
        bool start(int32_t) override { return true; }
        bool seekAndShow(int32_t, bool) override { return true; }
        bool nextFrame(bool) override { return true; }
        void stop() override {}
        bool close() override { return true; }
    } plain;
    EXPECT_EQ(plain.describe(), "unknown");
    EXPECT_EQ(plain.rateScale(), 1);
}

TEST(AviVideoSource, ThousandSourcesInARowReuseTheirSuffixes) {
    // A throwaway source gives the starting suffix; every later source must take the next one.
    int previous = std::stoi(AviVideoSource().nameSuffix());
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        AviVideoSource source;
        const int suffix = std::stoi(source.nameSuffix());
        // Suffixes count up and wrap at 1000, so 999 is followed by 0.
        EXPECT_EQ(suffix, (previous + 1) % 1000);
        // The suffix is always three characters, so 7 appears as 007.
        EXPECT_EQ(source.nameSuffix().size(), 3u);
        // The semaphore name is built from the same suffix, so sources alive at the same time get
        // different names.
        EXPECT_EQ(source.canPlaySemaphore().name(), "CanPlay" + source.nameSuffix());
        seen.insert(source.nameSuffix());
        previous = suffix;
    }
    EXPECT_EQ(seen.size(), 1000u);  // 000 to 999, each once
}

}  // namespace
}  // namespace quovis
