// A KEVCQE task from the command line to the saved result file, through the
// real windows and real decoded clips, on a clock the test runs by hand:
// name entry, Play, votes, Pause, 3 seconds back, restart of the sequence
// with its confirmation, Tab, the next test, and saving. Every vote is
// checked against the picture the window on that side showed at the key
// press, identified among the decoded frames of both clips, so the swap of
// sides at the task's swap frame is seen as the expert sees it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "player/app/MainWindow.h"
#include "player/app/Panels.h"
#include "player/app/PlayerApp.h"
#include "player/app/VideoWindow.h"
#include "player/control/PlaybackLog.h"
#include "player/control/TaskPlayer.h"
#include "player/methods/Random.h"
#include "tests/player/app/AppTestSupport.h"
#include "tests/player/app/ScreeningDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestClips.h"

namespace quovis {
namespace {

using testing::ManualClock;
using testing::ScriptedQuestions;
using testing::waitFor;

constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr int kFrames = 40;
constexpr int kSwapFrame = 10;

// A lossless clip of a moving test pattern; the second one in negative, so
// that every picture tells its clip and its frame.
struct Clip {
    std::string path;
    std::vector<std::vector<uint8_t>> frames;  // as FFmpeg decodes them, RGB
};

Clip makeClip(const std::string& name, const char* filter) {
    Clip clip;
    clip.path = testing::clipFolderFile(name);
    EXPECT_TRUE(testing::makeWithFfmpeg("-f lavfi -i testsrc=size=96x64:rate=25 -frames:v " +
                                            std::to_string(kFrames) + " " + filter + " -c:v ffv1",
                                        clip.path));
    const std::string rgb = clip.path + ".rgb";
    EXPECT_TRUE(
        testing::makeWithFfmpeg("-i \"" + clip.path + "\" -f rawvideo -pix_fmt rgb24", rgb));
    const std::string bytes = testing::readFile(rgb);
    const std::size_t size = std::size_t(kWidth) * kHeight * 3;
    for (std::size_t at = 0; at + size <= bytes.size(); at += size)
        clip.frames.emplace_back(bytes.begin() + long(at), bytes.begin() + long(at + size));
    EXPECT_EQ(clip.frames.size(), std::size_t(kFrames));
    return clip;
}

struct Seen {
    std::string path;  // the clip
    int frame = -1;    // 0-based
};

class KevcqeEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        clips = {makeClip("e2e-positive.avi", ""), makeClip("e2e-negative.avi", "-vf negate")};
        taskPath = folder.file("e2e.tsk");
        // KEVCQE, all pairs, common clock, pause and rewind allowed, swap
        // frames on (at most 3, 10 apart) at frame 10; two tests.
        testing::writeTaskLines(taskPath, {"99", "0", "0", "1", "1", "1", "1", "3", "10",
                                           std::to_string(kSwapFrame) + ",", "e2e", "2", "2",
                                           clips[0].path, clips[1].path});
    }

    TaskPlayer& player() { return app->player(); }
    MainWindow& window() { return app->mainWindow(); }
    int framesShown(int video) {
        const VideoSource* s = player().source(video);
        return s ? s->position() - s->firstFrame() : -1;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&window(), k, modifiers);
    }
    // Runs the clock until the first video has shown n frames.
    void playUntil(int n) {
        ASSERT_TRUE(clock.fireUntil([&] { return framesShown(0) >= n; })) << n;
        ASSERT_EQ(framesShown(0), n);
    }

    // The video window on that side of the screen.
    VideoWindow* seenWindow(Side side) {
        VideoWindow* windows[2] = {window().videoWindow(0), window().videoWindow(1)};
        EXPECT_TRUE(windows[0]->isVisible() && windows[1]->isVisible());
        if (windows[0]->x() > windows[1]->x()) std::swap(windows[0], windows[1]);
        return windows[side == Side::Left ? 0 : 1];
    }

    // The picture the window on that side of the screen shows, identified.
    Seen seenOn(Side side) {
        const QImage shown =
            seenWindow(side)->grab().toImage().convertToFormat(QImage::Format_RGB888);
        EXPECT_EQ(shown.size(), QSize(kWidth, kHeight));
        std::vector<uint8_t> rgb;
        for (int y = 0; y < shown.height(); ++y)
            rgb.insert(rgb.end(), shown.constScanLine(y), shown.constScanLine(y) + kWidth * 3);
        Seen best;
        double bestDifference = 256;
        for (const Clip& clip : clips)
            for (int f = 0; f < int(clip.frames.size()); ++f) {
                const double d = testing::meanDifference(clip.frames[f], rgb.data(), rgb.size());
                if (d < bestDifference) {
                    bestDifference = d;
                    best = Seen{clip.path, f};
                }
            }
        EXPECT_LT(bestDifference, 1.0) << "the window shows no frame of either clip";
        return best;
    }

    // Presses the arrow key and notes the vote the expert means: against the
    // video on that side, at the frame on screen (votes count frames shown,
    // so the first frame is 1).
    void vote(Side side) {
        const Seen seen = seenOn(side);
        key(side == Side::Left ? Qt::Key_Left : Qt::Key_Right);
        votes[player().step()][seen.path].push_back(seen.frame + 1);
    }

    // The result file's line of the test of a step.
    std::string resultLine(const std::string& first, const std::string& second,
                           std::map<std::string, std::vector<int>> stepVotes) {
        std::vector<int>& a = stepVotes[first];
        std::vector<int>& b = stepVotes[second];
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::string line = first + "," + second + "," + std::to_string(a.size()) + "," +
                           std::to_string(b.size()) + ",";
        if (a.empty() && b.empty()) return line;
        line += "left frames clicked,";
        for (int f : a) line += std::to_string(f) + ",";
        line += "right frames clicked,";
        for (int f : b) line += std::to_string(f) + ",";
        return line;
    }

    testing::ScratchFolder folder{"kevcqe-e2e"};
    std::vector<Clip> clips;
    std::string taskPath;
    ScriptedQuestions questions;
    ManualClock clock;
    SeededRandom random{3};
    std::unique_ptr<PlayerApp> app;
    std::map<int, std::map<std::string, std::vector<int>>> votes;  // step -> clip -> frames
    std::map<int, std::pair<std::string, std::string>> pairs;      // step -> first, second
};

TEST_F(KevcqeEndToEnd, VotesAreTheFramesOnScreenAtEachKeyPress) {
    ASSERT_EQ(clips.size(), 2u);
    questions.names.push_back("expert_07");
    PlayerAppParts parts;
    parts.questions = &questions;
    parts.clock = &clock;
    parts.random = &random;
    // With "-c", the screening after the name: its answers end the result file.
    testing::ScreeningDriver screening({"12", "", "5", "74", "0", "3"});
    app = std::make_unique<PlayerApp>(classifyArguments(std::vector<std::string>{"-c", taskPath}),
                                      parts);
    bool startedUp = false;
    QObject::connect(app.get(), &PlayerApp::startedUp, [&] { startedUp = true; });
    app->start();
    ASSERT_TRUE(waitFor([&] { return startedUp; }));
    EXPECT_TRUE(screening.answered());
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    ASSERT_EQ(player().state(), PlayerState::Ready);
    EXPECT_EQ(player().expertName(), "expert_07");

    const int firstStep = player().step();
    const std::string left = *player().runner()->pairVideoPath(firstStep, 0);
    const std::string right = *player().runner()->pairVideoPath(firstStep, 1);
    pairs[firstStep] = {left, right};

    // Play: the first frames show at once, the first video on the left.
    key(Qt::Key_Space);
    ASSERT_EQ(player().state(), PlayerState::Playing);
    EXPECT_EQ(seenOn(Side::Left).path, left);
    EXPECT_EQ(seenOn(Side::Left).frame, 0);
    playUntil(4);
    vote(Side::Left);
    // The strip above the left video flashes full red at the next flash
    // tick, then fades and goes.
    VoteFlashStrip& flash = *window().flashStrip(0);
    ASSERT_TRUE(clock.fireUntil([&] { return flash.isVisible(); }));
    EXPECT_EQ(flash.colour(), QColor(255, 0, 0));
    EXPECT_LT(flash.geometry().bottom(), seenWindow(Side::Left)->geometry().top());
    ASSERT_TRUE(clock.fireUntil([&] { return !flash.isVisible(); }));
    EXPECT_EQ(flash.colour(), QColor(51, 0, 0));

    // Paused, the picture stands and votes still count.
    key(Qt::Key_Space);
    ASSERT_EQ(player().state(), PlayerState::Paused);
    EXPECT_FALSE(clock.pending(TimerId::CommonFrame));
    vote(Side::Right);
    key(Qt::Key_Space);
    ASSERT_EQ(player().state(), PlayerState::Playing);

    // From the swap frame on, the videos have changed sides.
    playUntil(kSwapFrame);
    EXPECT_EQ(seenOn(Side::Left).path, left);
    playUntil(kSwapFrame + 1);
    EXPECT_EQ(seenOn(Side::Left).path, right);
    EXPECT_EQ(seenOn(Side::Left).frame, kSwapFrame);
    playUntil(13);
    vote(Side::Left);

    // 3 seconds back from frame 13 at 25 frames a second: the start, sides
    // as they were.
    key(Qt::Key_Backspace);
    ASSERT_EQ(player().state(), PlayerState::Playing);
    EXPECT_EQ(framesShown(0), 1);
    EXPECT_EQ(seenOn(Side::Left).path, left);
    EXPECT_EQ(seenOn(Side::Left).frame, 0);
    playUntil(6);
    vote(Side::Right);

    // Restart the sequence, confirmed: its votes are gone, the step stays.
    questions.confirms.push_back(true);
    key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(questions.kinds().back(), "confirm 138");
    ASSERT_EQ(player().state(), PlayerState::Ready);
    EXPECT_EQ(player().step(), firstStep);
    votes[firstStep].clear();

    key(Qt::Key_Space);
    playUntil(7);
    vote(Side::Left);
    // Tab switches nothing in KEVCQE: both videos stay on screen.
    key(Qt::Key_Tab);
    EXPECT_TRUE(window().videoWindow(0)->isVisible() && window().videoWindow(1)->isVisible());
    playUntil(15);
    vote(Side::Right);
    vote(Side::Left);
    // To the end of the sequence: the next test waits.
    ASSERT_TRUE(clock.fireUntil([&] { return player().state() != PlayerState::Playing; }));
    ASSERT_EQ(player().state(), PlayerState::Ready);
    const int secondStep = player().step();
    ASSERT_NE(secondStep, firstStep);
    pairs[secondStep] = {*player().runner()->pairVideoPath(secondStep, 0),
                         *player().runner()->pairVideoPath(secondStep, 1)};

    key(Qt::Key_Space);
    playUntil(3);
    vote(Side::Right);
    playUntil(kFrames - 1);
    vote(Side::Left);
    ASSERT_TRUE(clock.fireUntil([&] { return player().state() != PlayerState::Playing; }));

    // Saved, and said so.
    const std::string resultPath = folder.file("e2e/expert_07.csv");
    EXPECT_EQ(player().state(), PlayerState::NoTask);
    EXPECT_EQ(questions.kinds().back(), "message 152");
    EXPECT_EQ(questions.asked.back().text, "Results were saved to " + resultPath +
                                               "!\nThank you for participating in the test!");
    const std::string result = testing::readFile(resultPath);
    const std::string lines = resultLine(pairs[0].first, pairs[0].second, votes[0]) + "\r\n" +
                              resultLine(pairs[1].first, pairs[1].second, votes[1]) + "\r\n";
    EXPECT_NE(result.find("video 1, video 2, clicked on video 1, clicked on video 2\r\n" + lines),
              std::string::npos)
        << "expected\n"
        << lines << "in\n"
        << result;
    EXPECT_TRUE(result.ends_with("\r\ncolor blindess test,12,0,5,74,0,3,")) << result;

    // Beside it, how each sequence played: the restarted one and the two
    // played to their end.
    const std::string log = testing::readFile(folder.file("e2e/expert_07.playback.log"));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
}

}  // namespace
}  // namespace quovis
