// The expected length of a session: each method's playing time per test, the
// grey intervals, the training clips, the breaks and the limit.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "taskmanager/editor/SessionLength.h"

namespace quovis {
namespace {

using M = TaskMethod;
using C = TaskCoverage;

// "d20.avi" lasts 20 s (500 frames at 25 per second); any other path cannot
// be opened.
class SecondsFromName : public VideoPropertiesReader {
public:
    // Resets out before looking at the name, so a failed read leaves default properties and not
    // those of an earlier path. std::stoi reads the digits after the 'd' and stops at ".avi". They
    // are kept as seconds × 25 frames at rate 25/1, so "d30.avi" gives 750 frames.
    bool read(const std::string& path, VideoProperties& out) override {
        out = VideoProperties{};
        if (!path.starts_with('d')) return false;
        out.rate = 25;
        out.scale = 1;
        out.frameCount = 25 * std::stoi(path.substr(1));
        return true;
    }
};

// Builds settings from a grey interval in seconds, an optional break period in minutes and a list
// of training clip paths. Every other field keeps SessionSettings' defaults.
SessionSettings settingsWith(double interval, std::optional<double> breakAfter = {},
                             std::vector<std::string> training = {}) {
    SessionSettings s;
    s.greyIntervalSeconds = interval;
    s.breakAfterMinutes = breakAfter;
    s.training = std::move(training);
    return s;
}

TEST(SessionLength, AddsWhatASessionPlays) {
    // One row per scenario. The last four fields have defaults, so a row only names breaks,
    // unknown counts and overLimit when they differ from zero or false. reference is the index of
    // the video added as the reference. training holds the durations handed to
    // expectedSessionLength alongside settings.training, with std::nullopt for a clip of unknown
    // length.
    struct Case {
        const char* what;
        M method;
        C coverage;
        std::vector<std::string> videos;
        int reference;  // -1: none
        int tests;
        int repetitions;
        SessionSettings settings;
        std::vector<std::optional<double>> training;
        double seconds;
        int breaks = 0;
        int unknownVideos = 0;
        int unknownTraining = 0;
        bool overLimit = false;
    };
    const std::vector<std::string> three = {"d10.avi", "d20.avi", "d30.avi"};
    const C toAll = C::ReferenceToAll;
    const C pairs = C::AllPairs;
    // Worked totals with clips of 10, 20 and 30 s. DSCQS takes max(10,20) = 20 and max(10,30) =
    // 30, or 25 s per repetition, so 3 tests × 2 repetitions × 25 = 150. KEVCQE over all pairs
    // plays 20 + 30 + 30 = 80 in three tests. At 90 tests that gives 2400 s, and two 300 s breaks
    // make 3000. With d10 and d20 only, 90 × 20 s is exactly 1800 s. That is not over the limit,
    // but one 300 s break makes it over.
    const Case cases[] = {
        // The reference against (20 s) or (30 s): 35 s a test on average.
        {"DSIS plays the reference then the other", M::Dsis, toAll, three, 0, 4, 0, {}, {}, 140},
        {"DSCQS I plays the longer of the pair per repetition", M::DscqsI, toAll, three, 0, 3, 2,
         {}, {}, 150},
        {"DSCQS II the same", M::DscqsII, toAll, three, 0, 2, 3, {}, {}, 150},
        {"KEVCQE over all pairs: 20, 30 and 30 s", M::Kevcqe, pairs, three, -1, 3, 0, {}, {}, 80},
        {"SCACJ against a reference in the middle of the list", M::Scacj, toAll, three, 1, 2, 0,
         {}, {}, 50},
        {"SAMVIQ: the named reference, then every video", M::Samviq, toAll, three, 0, 1, 0, {},
         {}, 70},
        {"DSIS: a grey interval before each of the two sequences", M::Dsis, toAll, three, 0, 4, 0,
         settingsWith(2), {}, 156},
        {"DSCQS I: an interval before each repetition", M::DscqsI, toAll, three, 0, 3, 2,
         settingsWith(1), {}, 156},
        {"SAMVIQ: an interval before each of its four sequences", M::Samviq, toAll, three, 0, 1, 0,
         settingsWith(2), {}, 78},
        {"training clips, each after an interval", M::Kevcqe, pairs, three, -1, 3, 0,
         settingsWith(1, {}, {"a.avi", "b.avi"}), {5.0, 15.0}, 80 + 3 * 1 + 20 + 2},
        {"a training clip of unknown length", M::Kevcqe, pairs, three, -1, 3, 0,
         settingsWith(0, {}, {"a.avi", "b.avi"}), {std::nullopt, 15.0}, 95, 0, 0, 1},
        {"a video of unknown length counts as none", M::Dsis, toAll,
         {"d10.avi", "d20.avi", "lost.avi"}, 0, 2, 0, {}, {}, 40, 0, 1},
        {"30 minutes exactly is not above the limit", M::Kevcqe, pairs, {"d10.avi", "d20.avi"},
         -1, 90, 0, {}, {}, 1800},
        {"40 minutes, a break after each 15: two breaks of 5", M::Kevcqe, pairs, three, -1, 90, 0,
         settingsWith(0, 15), {}, 3000, 2, 0, 0, true},
        {"30 minutes, a break after each 15: none after the last step", M::Kevcqe, pairs,
         {"d10.avi", "d20.avi"}, -1, 90, 0, settingsWith(0, 15), {}, 2100, 1, 0, 0, true},
        {"one video: no test to play", M::Dsis, toAll, {"d10.avi"}, 0, 1, 0, {}, {}, 0},
    };
    SecondsFromName reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Task task(&reader);
        task.method = c.method;
        task.coverage = c.coverage;
        task.repetitions = c.repetitions;
        // A reference of -1 matches no index, so every video is added as an ordinary one.
        for (int i = 0; i < int(c.videos.size()); ++i)
            task.addVideo(c.videos[std::size_t(i)], i == c.reference);
        task.setTestCount(c.tests);
        // settings.training and c.training pair up by position. In the unknown-length row the
        // first clip adds nothing to seconds (95 = 80 + 15) and is counted in unknownTraining
        // instead.
        const SessionLength length = expectedSessionLength(task, c.settings, c.training);
        EXPECT_NEAR(length.seconds, c.seconds, 1e-6);
        EXPECT_EQ(length.breaks, c.breaks);
        EXPECT_EQ(length.unknownVideos, c.unknownVideos);
        EXPECT_EQ(length.unknownTraining, c.unknownTraining);
        // complete() is not set per row. It must be true exactly when no video and no training
        // clip lacked a duration.
        EXPECT_EQ(length.complete(), c.unknownVideos == 0 && c.unknownTraining == 0);
        EXPECT_EQ(length.overLimit, c.overLimit);
    }
}

TEST(SessionLength, ARatingTaskPlaysEveryViewingWithTimeToGrade) {
    struct Case {
        const char* what;
        TaskMethod method;
        std::vector<std::string> videos;
        std::vector<int> shownTwice;
        double interval;
        double seconds;
        int unknownVideos = 0;
    };
    const double grade = kRatingGradeSeconds;
    // Worked viewings: with d10, d20 and d30, and videos 0 and 2 shown twice, AcrHr plays 10 + 10
    // + 20 + 30 + 30 = 100 s over five viewings. Each viewing adds a grade and a 2 s interval. In
    // the last row, "lost.avi" shown twice adds no seconds but still two grades, and unknownVideos
    // stays 1.
    const Case cases[] = {
        {"ACR: each video once, then its grade", M::Acr, {"d10.avi", "d20.avi"}, {}, 0,
         30 + 2 * grade},
        {"a video shown twice plays and is graded twice", M::Acr, {"d10.avi", "d20.avi"}, {1}, 0,
         50 + 3 * grade},
        {"a grey interval before each viewing", M::AcrHr, {"d10.avi", "d20.avi", "d30.avi"},
         {0, 2}, 2, 100 + 5 * (grade + 2)},
        {"a video of unknown length is still graded", M::AcrHr, {"d10.avi", "lost.avi"}, {1}, 0,
         10 + 3 * grade, 1},
    };
    SecondsFromName reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Task task(&reader);
        task.method = c.method;
        for (const std::string& video : c.videos) task.addVideo(video, false);
        // mutableVideo takes the index in the order of adding, so the numbers in shownTwice are
        // positions in c.videos.
        for (const int twice : c.shownTwice) task.mutableVideo(twice).shownTwice = true;
        // What the record's test count says plays no part.
        task.setTestCount(1);
        const SessionLength length = expectedSessionLength(task, settingsWith(c.interval), {});
        EXPECT_NEAR(length.seconds, c.seconds, 1e-6);
        EXPECT_EQ(length.unknownVideos, c.unknownVideos);
    }
}

TEST(SessionLength, AVideosDurationIsItsFramesOverItsRate) {
    struct Case {
        int32_t rate, scale, frames;
        bool known;
        std::optional<double> seconds;
    };
    // Duration is frames × scale / rate: 300 × 1001 / 30000 = 10.01 s. Zero frames, a negative
    // rate, a zero scale or propertiesKnown false each give no duration, even when the other
    // fields would allow one.
    const Case cases[] = {
        {30000, 1001, 300, true, 10.01},
        {25, 1, 0, true, std::nullopt},
        {-1, 1, 100, true, std::nullopt},  // a video that does not open
        {25, 0, 100, true, std::nullopt},
        {25, 1, 100, false, std::nullopt},
    };
    for (const Case& c : cases) {
        TaskVideo video;
        video.rate = c.rate;
        video.scale = c.scale;
        video.frameCount = c.frames;
        video.propertiesKnown = c.known;
        const std::optional<double> seconds = videoSeconds(video);
        // The ASSERT ends the test when only one side holds a value, so the dereference of
        // c.seconds below only runs when both do.
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << c.rate << "/" << c.scale;
        if (seconds) {
            EXPECT_NEAR(*seconds, *c.seconds, 1e-9);
        }
    }
}

}  // namespace
}  // namespace quovis
