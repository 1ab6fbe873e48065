#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "taskmanager/swap/AviSceneSource.h"
#include "taskmanager/swap/SceneAnalysis.h"
#include "tests/support/TestClips.h"
#include "tests/taskmanager/swap/SceneCutClip.h"

namespace quovis {
namespace {

using Steps = std::vector<int64_t>;
using Frames = std::vector<int32_t>;

// Frames of one byte value each; some cannot be decoded.
class FlatFrames : public SceneFrameSource {
public:
    FlatFrames(std::vector<uint8_t> levels, int64_t bytes, std::set<int32_t> broken = {})
        : levels_(std::move(levels)), bytes_(bytes), broken_(std::move(broken)) {}

    int32_t frameCount() const override { return int32_t(levels_.size()); }
    int64_t pictureBytes() const override { return bytes_; }
    bool readNext(uint8_t* picture) override {
        const int32_t n = reads_++;
        if (broken_.count(n)) {
            std::memset(picture, 0xEE, std::size_t(bytes_));  // what a failed decoder leaves
            return false;
        }
        std::memset(picture, levels_.at(std::size_t(n)), std::size_t(bytes_));
        return true;
    }
    int32_t reads() const { return reads_; }

private:
    std::vector<uint8_t> levels_;
    int64_t bytes_;
    std::set<int32_t> broken_;
    std::atomic<int32_t> reads_ = 0;
};

// Two scenes: levels 10, 11, 10, ... then from frame `cut` on 50, 51, 50, ...
std::vector<uint8_t> twoScenes(int32_t frames, int32_t cut) {
    std::vector<uint8_t> levels;
    for (int32_t n = 0; n < frames; ++n) levels.push_back(uint8_t((n < cut ? 10 : 50) + n % 2));
    return levels;
}

SceneDifferences stepsOf(const Steps& differences) {
    SceneDifferences steps;
    for (int64_t a : differences) steps.addStep(a);
    return steps;
}

// The running level: the mean of up to five earlier values, where a jump
// enters at half once five values exist.
TEST(SceneDifferences, RunningLevel) {
    struct Case {
        Steps differences, levels;
    };
    const Case cases[] = {
        {{10, 20, 30, 40, 50, 200, 60}, {0, 10, 15, 20, 25, 30, 51}},
        // At the fifth step the level is still made of four values, but the
        // jump is damped already: C(4) = (100 + 25) / 2.
        {{10, 20, 30, 40, 100, 0}, {0, 10, 15, 20, 25, 32}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        const SceneDifferences steps = stepsOf(c.differences);
        EXPECT_EQ(steps.differences(), c.differences);
        EXPECT_EQ(steps.levels(), c.levels) << ::testing::PrintToString(c.differences);
    }
}

struct DetectionCase {
    const char* what;
    int64_t k;         // every step's difference ...
    int64_t jumpStep;  // ... except this one's
    int64_t jump;
    Frames frames;  // frames that open a new scene
};

void PrintTo(const DetectionCase& c, std::ostream* os) {
    *os << c.what;
}

class Detection : public ::testing::TestWithParam<DetectionCase> {};

// 600 frames, 599 steps.
TEST_P(Detection, FindsTheStepThatStandsOutAndProposesTheFrameAfterIt) {
    const DetectionCase& c = GetParam();
    Steps differences(599, c.k);
    differences.at(std::size_t(c.jumpStep)) = c.jump;
    const SceneDifferences steps = stepsOf(differences);
    EXPECT_EQ(sceneChangeFrames(steps.differences(), steps.levels()), c.frames);
}

constexpr int64_t kK = 1000;
constexpr int64_t kBig = 2'000'000'000;  // a 4K frame's difference is of this size

INSTANTIATE_TEST_SUITE_P(
    Steps, Detection,
    ::testing::Values(
        DetectionCase{"constant differences", kK, 250, kK, {}},
        DetectionCase{"a jump of 3K at step 250", kK, 250, 3 * kK, {251}},
        DetectionCase{"a jump just under 3K", kK, 250, 3 * kK - 1, {}},
        DetectionCase{"a large jump", kK, 250, 50 * kK, {251}},
        DetectionCase{"a drop", kK, 250, 0, {}},
        DetectionCase{"step 1 has too few neighbours", kK, 1, 50 * kK, {}},
        DetectionCase{"step 2 is the first that counts", kK, 2, 50 * kK, {3}},
        DetectionCase{"step 596 is the last that counts", kK, 596, 50 * kK, {597}},
        DetectionCase{"step 597 has too few neighbours", kK, 597, 50 * kK, {}},
        DetectionCase{"differences past 2^31, a jump of 3K", kBig, 250, 3 * kBig, {251}},
        DetectionCase{"differences past 2^31, just under 3K", kBig, 250, 3 * kBig - 1, {}}));

TEST(SceneDetection, AVideoOfFewerThanSixFramesHasNoSceneChange) {
    for (const Steps& differences : {Steps{}, Steps{0, 0, 9000, 0}, Steps{0, 0, 9000, 0, 0}}) {
        const SceneDifferences steps = stepsOf(differences);
        const Frames frames = sceneChangeFrames(steps.differences(), steps.levels());
        EXPECT_EQ(frames, differences.size() == 5 ? Frames{3} : Frames{})
            << differences.size() + 1 << " frames";
    }
}

TEST(SceneDetection, ByteSumsAreSixtyFourBit) {
    std::vector<uint8_t> bytes(std::size_t(20'000'000), 255);
    EXPECT_EQ(byteSum(bytes.data(), bytes.size()), 5'100'000'000u);
    // Any start and length, whatever the blocks the sum is taken in.
    std::vector<uint8_t> varied(300);
    for (std::size_t k = 0; k < varied.size(); ++k) varied[k] = uint8_t(k * 37 + 11);
    for (std::size_t start : {0u, 1u, 7u})
        for (std::size_t length : {0u, 5u, 63u, 64u, 65u, 200u, 293u}) {
            uint64_t expected = 0;
            for (std::size_t k = start; k < start + length; ++k) expected += varied[k];
            EXPECT_EQ(byteSum(varied.data() + start, length), expected)
                << "from " << start << ", " << length << " bytes";
        }
}

// The cut between frames 19 and 20 proposes frame 20, the first of the new
// scene, and only when it keeps the distance from both ends.
TEST(SceneAnalysis, ProposesTheFirstFrameOfTheNewScene) {
    struct Case {
        int32_t minDistance, maxSwaps;
        Frames chosen;
    };
    for (const Case& c : {Case{5, 3, {20}}, Case{19, 3, {20}}, Case{20, 3, {}}, Case{5, 0, {}}}) {
        FlatFrames source(twoScenes(40, 20), 100);
        PauseGate gate;
        const SceneAnalysisOutcome outcome =
            analyseScenes(source, {40, c.minDistance, c.maxSwaps}, gate);
        EXPECT_FALSE(outcome.stopped);
        EXPECT_EQ(outcome.sceneChanges, Frames{20});
        EXPECT_EQ(outcome.swapFrames, c.chosen) << "distance " << c.minDistance;
        EXPECT_EQ(outcome.skippedFrames, 0);
        EXPECT_EQ(source.reads(), 40);
    }
}

// A difference of 2,295,000,000 between two frames of 9,000,000 bytes is
// kept whole.
TEST(SceneAnalysis, DifferencesOfLargeFramesDoNotWrap) {
    FlatFrames source({0, 0, 0, 0, 255, 255, 255, 255}, 9'000'000);
    PauseGate gate;
    const SceneAnalysisOutcome outcome = analyseScenes(source, {8, 1, 5}, gate);
    EXPECT_EQ(outcome.differences, (Steps{0, 0, 0, 2'295'000'000, 0, 0, 0}));
    EXPECT_EQ(outcome.sceneChanges, Frames{4});
    EXPECT_EQ(outcome.swapFrames, Frames{4});
}

// A frame that cannot be decoded is never compared: the step into it has no
// difference, the step out of it compares the frames on either side.
TEST(SceneAnalysis, SkipsFramesThatCannotBeDecoded) {
    struct Case {
        const char* what;
        std::set<int32_t> broken;
        Steps firstSteps;  // the differences of steps 0 .. 11, in units of 100 bytes
        Frames sceneChanges;
    };
    const Case cases[] = {
        {"none", {}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 39, 1, 1}, {10}},
        {"the last of the old scene", {9}, {1, 1, 1, 1, 1, 1, 1, 1, 0, 40, 1, 1}, {10}},
        // The cut that falls on the missing frame is found at the step out of it.
        {"the first of the new scene", {10}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 40, 1}, {11}},
        {"the first frame", {0}, {0, 1, 1, 1, 1, 1, 1, 1, 1, 39, 1, 1}, {10}},
        {"the first two frames", {0, 1}, {0, 0, 1, 1, 1, 1, 1, 1, 1, 39, 1, 1}, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlatFrames source(twoScenes(30, 10), 100, c.broken);
        PauseGate gate;
        const SceneAnalysisOutcome outcome = analyseScenes(source, {30, 3, 1}, gate);
        EXPECT_EQ(outcome.skippedFrames, int32_t(c.broken.size()));
        ASSERT_EQ(outcome.differences.size(), 29u);
        Steps firstSteps;
        for (std::size_t i = 0; i < c.firstSteps.size(); ++i)
            firstSteps.push_back(outcome.differences[i] / 100);
        EXPECT_EQ(firstSteps, c.firstSteps);
        EXPECT_EQ(outcome.sceneChanges, c.sceneChanges);
    }
}

TEST(SceneAnalysis, AVideoNoFrameOfWhichDecodesHasNoSceneChange) {
    FlatFrames source(twoScenes(12, 6), 100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    PauseGate gate;
    const SceneAnalysisOutcome outcome = analyseScenes(source, {12, 1, 5}, gate);
    EXPECT_EQ(outcome.skippedFrames, 12);
    EXPECT_EQ(outcome.differences, Steps(11, 0));
    EXPECT_TRUE(outcome.swapFrames.empty());
}

TEST(SceneAnalysis, ReportsEachNewPercentageOnce) {
    FlatFrames source(twoScenes(40, 20), 10);
    PauseGate gate;
    std::vector<int32_t> shown;
    analyseScenes(source, {40, 5, 1}, gate, [&](int32_t percent) { shown.push_back(percent); });
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 38 * 100 / 40);  // the last step's
    for (std::size_t k = 1; k < shown.size(); ++k) EXPECT_LT(shown[k - 1], shown[k]);
}

// The analysis on a worker thread, driven through the gate as the dialog
// drives it: holding the gate keeps the worker at its next frame; releasing
// it lets the analysis finish; stopping it ends the analysis without a choice.
class GatedAnalysis : public ::testing::Test {
protected:
    void start() {
        worker_ = std::thread([this] { outcome_ = analyseScenes(source_, {40, 5, 3}, gate_); });
    }
    SceneAnalysisOutcome finish() {
        worker_.join();
        return outcome_;
    }

    FlatFrames source_{twoScenes(40, 20), 100};
    PauseGate gate_;
    std::thread worker_;
    SceneAnalysisOutcome outcome_;
};

TEST_F(GatedAnalysis, AHeldGateKeepsTheWorkerAtItsNextFrame) {
    gate_.hold();
    start();
    gate_.awaitWaitingWorker();
    EXPECT_EQ(source_.reads(), 1) << "only the first frame, read before the first step";
    gate_.release();
    const SceneAnalysisOutcome outcome = finish();
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.swapFrames, Frames{20});
    EXPECT_EQ(source_.reads(), 40);
}

TEST_F(GatedAnalysis, StoppingAHeldGateEndsTheAnalysisWithoutAChoice) {
    gate_.hold();
    start();
    gate_.awaitWaitingWorker();
    gate_.stop();
    const SceneAnalysisOutcome outcome = finish();
    EXPECT_TRUE(outcome.stopped);
    EXPECT_FALSE(gate_.keepRunning());
    EXPECT_TRUE(outcome.swapFrames.empty());
    EXPECT_TRUE(outcome.sceneChanges.empty());
    EXPECT_EQ(source_.reads(), 1);
}

TEST_F(GatedAnalysis, AStoppedGateLetsNoStepPass) {
    gate_.stop();
    start();
    const SceneAnalysisOutcome outcome = finish();
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(source_.reads(), 1);
}

// A real clip with cuts at frames 30 and 60, decoded by the frame reader.
TEST(SceneAnalysis, FindsTheCutsOfAGeneratedClip) {
    const std::string path = testing::sceneCutClip();
    ASSERT_FALSE(path.empty());
    auto source = openAviSceneSource(path);
    ASSERT_TRUE(source) << source.error();
    ASSERT_EQ((*source)->frameCount(), testing::kSceneCutClipFrames);
    PauseGate gate;
    const SceneAnalysisOutcome outcome =
        analyseScenes(**source, {testing::kSceneCutClipFrames, 10, 5}, gate);
    EXPECT_EQ(outcome.sceneChanges, testing::kSceneCuts);
    EXPECT_EQ(outcome.swapFrames, testing::kSceneCuts);
    EXPECT_EQ(outcome.skippedFrames, 0);
}

TEST(SceneAnalysis, AFileWithoutVideoDoesNotOpen) {
    const auto source = openAviSceneSource(testing::clipPath(testing::Clip::AudioOnly));
    ASSERT_FALSE(source);
    EXPECT_FALSE(source.error().empty());
}

}  // namespace
}  // namespace quovis
