// The two videos of a pair on one clock change on the X screen at the same
// instant. Two 1080p clips carry their frame number as a row of black and
// white blocks; while the player plays them side by side, another connection
// reads the row across both windows again and again, each read one request
// that the server answers between the player's requests, and every read must
// show the same frame number on both sides. Painting the sides one after the
// other lets reads fall between the two paints.

#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "player/app/MainWindow.h"
#include "player/app/PlayerApp.h"
#include "player/app/VideoWindow.h"
#include "player/control/TaskPlayer.h"
#include "player/methods/Random.h"
#include "tests/player/app/AppTestSupport.h"
#include "tests/player/app/FullScreenSupport.h"
#include "tests/player/methods/ScriptedMarkDialogs.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestClips.h"
#include "tests/x11/PrivateDisplay.h"

namespace quovis {
namespace {

using testing::waitFor;

constexpr int kFrames = 100;
// The code row: 16 blocks of 40x40 pixels from (640, 520) of the picture, the
// frame number's 8 bits (lowest first), then those of 255 minus it, so that a
// row that is no code (no picture yet, a picture half drawn) reads as none.
constexpr int kBlock = 40;
constexpr int kCodeLeft = 640;
constexpr int kCodeMiddleY = 540;
constexpr int kBlocks = 16;

// Flat pictures, made small and scaled up without smoothing: decoding keeps
// up on a loaded machine.
std::string codeClip(const std::string& name, int grey) {
    const std::string path = testing::clipFolderFile(name);
    const std::string g = std::to_string(grey);
    EXPECT_TRUE(testing::makeWithFfmpeg(
        "-f lavfi -i \"color=c=gray:s=48x27:r=25,format=yuv444p,"
        "geq=lum='if(eq(Y\\,13)*between(X\\,16\\,31)\\,255*mod(floor(if(lt(X\\,24)\\,"
        "N/pow(2\\,X-16)\\,(255-N)/pow(2\\,X-24)))\\,2)\\," +
            g +
            ")':cb=128:cr=128,scale=1920:1080:flags=neighbor,format=yuv420p\" "
            "-frames:v " +
            std::to_string(kFrames) + " -c:v mpeg4 -q:v 2 -g 25",
        path));
    return path;
}

// The frame number of the code whose first block starts at x of the row read;
// -1 when the row shows no code there.
int frameOf(const QImage& row, int x) {
    int bits[kBlocks];
    for (int i = 0; i < kBlocks; ++i) {
        const int red = qRed(row.pixel(x + i * kBlock + kBlock / 2, 0));
        if (red > 64 && red < 192) return -1;
        bits[i] = red >= 192 ? 1 : 0;
    }
    int number = 0, check = 0;
    for (int i = 0; i < 8; ++i) {
        number |= bits[i] << i;
        check |= bits[8 + i] << i;
    }
    return number + check == 255 ? number : -1;
}

QRect onScreen(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

using Method = testing::FullHdMethod;

class PairOnScreen : public ::testing::TestWithParam<Method> {};

TEST_P(PairOnScreen, BothSidesShowTheSameFrameInEveryRead) {
    const Method& m = GetParam();
    testing::ScratchFolder folder("x11-pair");
    const std::string task = folder.file("pair.tsk");
    std::vector<std::string> lines = m.head;
    for (const char* line : {"pair", "2", "1"}) lines.push_back(line);
    lines.push_back(codeClip("code-pair-first.avi", 128));
    lines.push_back(codeClip("code-pair-second.avi", 96));
    testing::writeTaskLines(task, lines);

    testing::ScriptedQuestions questions;
    questions.names.push_back("expert");
    questions.confirmAnswer = true;
    testing::ScriptedMarkDialogs marks;
    marks.okDscqs(50, 50);
    SeededRandom random(1);
    PlayerAppParts parts;
    parts.questions = &questions;
    parts.markDialogs = &marks;
    parts.random = &random;
    // The player's own clock: the pair plays in real time while it is read.
    PlayerApp app(classifyArguments(std::vector<std::string>{task}), parts);
    bool startedUp = false;
    QObject::connect(&app, &PlayerApp::startedUp, [&] { startedUp = true; });
    app.start();
    ASSERT_TRUE(waitFor([&] { return startedUp; }));
    MainWindow& window = app.mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TaskPlayer& player = app.player();
    ASSERT_TRUE(player.play());
    ASSERT_EQ(player.state(), PlayerState::Playing);

    // On a busy machine the pair may be decoded into memory first: the
    // windows appear once that is done.
    ASSERT_TRUE(waitFor([&] {
        return window.videoWindow(0)->isVisible() && window.videoWindow(1)->isVisible();
    }));

    // Where each side's code row is on the screen.
    int codeX[2] = {0, 0};
    int codeY[2] = {0, 0};
    for (int video = 0; video < 2; ++video) {
        const VideoWindow* w = window.videoWindow(video);
        ASSERT_TRUE(w->isVisible()) << video;
        const VideoSource* source = player.source(video);
        ASSERT_NE(source, nullptr);
        const QRect r = onScreen(w);
        codeX[video] = r.left() + source->drawX() + kCodeLeft;
        codeY[video] = r.top() + source->drawY() + kCodeMiddleY;
        ASSERT_TRUE(r.contains(QRect(codeX[video], codeY[video], kBlocks * kBlock, 1))) << video;
    }
    ASSERT_EQ(codeY[0], codeY[1]);
    const int left = std::min(codeX[0], codeX[1]);
    const QRect row(left, codeY[0], std::max(codeX[0], codeX[1]) + kBlocks * kBlock - left, 1);

    // Read until the last frame shows or the sequence is over.
    std::atomic<bool> stop{false};
    std::atomic<bool> readerDone{false};
    int reads = 0, apart = 0, lastSeen = -1;
    std::vector<std::pair<int, int>> examples;
    std::thread reader([&] {
        testing::XInput x;
        while (!stop) {
            const QImage shot = x.grabArea(row);
            if (shot.isNull()) break;
            const int first = frameOf(shot, codeX[0] - left);
            const int second = frameOf(shot, codeX[1] - left);
            if (first < 0 && second < 0) continue;  // no picture on either side
            ++reads;
            if (first != second) {
                ++apart;
                if (examples.size() < 5) examples.emplace_back(first, second);
            }
            lastSeen = std::max({lastSeen, first, second});
            if (first == kFrames - 1 && second == kFrames - 1) break;
        }
        readerDone = true;
    });
    const bool over = waitFor([&] {
        return readerDone.load() || player.state() != PlayerState::Playing ||
               player.source(0) == nullptr;
    });
    stop = true;
    reader.join();
    EXPECT_TRUE(over);

    std::cout << "reads " << reads << ", sides apart in " << apart << " ("
              << (reads > 0 ? 100.0 * apart / reads : 0.0) << " %), last frame seen " << lastSeen
              << "\n";
    EXPECT_GT(reads, 0);
    EXPECT_GT(lastSeen, 0) << "the pair was not seen playing";
    EXPECT_EQ(apart, 0) << "of " << reads << " reads; first: " << [&] {
        std::string text;
        for (const auto& [a, b] : examples)
            text += std::to_string(a) + " | " + std::to_string(b) + "; ";
        return text;
    }();
}

INSTANTIATE_TEST_SUITE_P(CommonClock, PairOnScreen,
                         ::testing::Values(testing::kFullHdKevcqe, testing::kFullHdDscqsTypeII),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quovis
