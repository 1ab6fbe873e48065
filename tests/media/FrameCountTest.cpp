// Counting the frames a file really holds, against what its header says and
// what FFmpeg's own tool counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "media/FrameCount.h"
#include "tests/support/TestClips.h"

namespace quovis::media {
namespace {

using testing::Clip;
using testing::clipPath;

// ffprobe's count of the frames it decodes from the first video stream.
int64_t ffprobeCount(const std::string& path) {
    const std::string command =
        "ffprobe -v error -count_frames -select_streams v:0 "
        "-show_entries stream=nb_read_frames -of csv=p=0 \"" +
        path + "\"";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    return read ? std::stoll(line) : -1;
}

struct Counted {
    Clip clip;
    int32_t declared;  // what the header says
    int32_t playable;  // what the player plays by
    bool headerWrong;
};

void PrintTo(const Counted& c, std::ostream* os) {
    *os << testing::clipName(c.clip);
}

class FrameCount : public ::testing::TestWithParam<Counted> {};

TEST_P(FrameCount, IsWhatTheFileHoldsWhateverItsHeaderSays) {
    const Counted c = GetParam();
    const std::string path = clipPath(c.clip);
    const Result<FrameCounts> counted = countFrames(path);
    ASSERT_TRUE(counted) << counted.error();
    EXPECT_EQ(counted->decodable, ffprobeCount(path));
    EXPECT_EQ(counted->declared, c.declared);
    EXPECT_EQ(counted->playable, c.playable);
    EXPECT_EQ(counted->headerWrong(), c.headerWrong);
}

INSTANTIATE_TEST_SUITE_P(Clips, FrameCount,
                         ::testing::Values(Counted{Clip::Mpeg4, 30, 30, false},
                                           Counted{Clip::H264BFrames, 30, 30, false},
                                           // Two files joined end to end: the first one's header
                                           // and index, by which the player plays, say 30.
                                           Counted{Clip::Mpeg4Joined, 30, 30, true},
                                           // Cut in the middle: the player finds 7 whole packets;
                                           // FFmpeg decodes the cut one after them too.
                                           Counted{Clip::TruncatedHalf, 30, 7, true},
                                           Counted{Clip::MkvH264, 0, 30, false}));

TEST(FrameCountFailures, NameTheirCauseAndStopWhenCancelled) {
    const Result<FrameCounts> none = countFrames(clipPath(Clip::NoDecoder));
    EXPECT_FALSE(none);
    const Result<FrameCounts> audio = countFrames(clipPath(Clip::AudioOnly));
    ASSERT_FALSE(audio);
    EXPECT_NE(audio.error().find("no video stream"), std::string::npos) << audio.error();
    std::atomic<bool> cancel{true};
    const Result<FrameCounts> cancelled = countFrames(clipPath(Clip::Mpeg4), &cancel);
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error(), kCountCancelled);
}

}  // namespace
}  // namespace quovis::media
