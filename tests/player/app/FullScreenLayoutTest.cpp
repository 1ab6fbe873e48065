// 1080p videos in a 1920x1080 player window, read back from the window's
// own picture: every pixel of a video window is the frame's, so no strip or
// caption covers a picture; the vote flash shows red inside the video area;
// a method without a caption shows no caption strip.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "player/app/MainWindow.h"
#include "player/app/Panels.h"
#include "player/app/QtPlayerView.h"
#include "player/app/VideoWindow.h"
#include "player/control/TaskPlayer.h"
#include "player/methods/Random.h"
#include "player/video/AviVideoSource.h"
#include "tests/player/app/AppTestSupport.h"
#include "tests/player/app/FullScreenSupport.h"
#include "tests/player/methods/ScriptedMarkDialogs.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestClips.h"

namespace quovis {
namespace {

using testing::differingPixels;
using testing::inWindow;

using Method = testing::FullHdMethod;

class FullScreenLayout : public ::testing::TestWithParam<Method> {};

TEST_P(FullScreenLayout, NothingCoversAPictureAndTheFlashShowsOnScreen) {
    const Method& m = GetParam();
    testing::ScratchFolder folder("fullscreen");
    const std::string task = testing::writeFullHdTask(folder, m);

    MainWindow window;
    QtPlayerView view(window);
    testing::ScriptedQuestions questions;
    testing::ManualClock clock;
    testing::ScriptedMarkDialogs marks;
    TaskQueue queue(std::deque<std::string>{task});
    SeededRandom random(1);
    TaskPlayerParts parts{view, questions, clock, marks, queue};
    parts.random = &random;
    TaskPlayer player(parts);
    ASSERT_EQ(player.state(), PlayerState::Ready);
    window.resize(1920, 1080);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(player.play());
    if (m.votes) {
        player.vote(Side::Left);
        player.vote(Side::Right);
        // The strips' first tick: full red (the next frame shows too).
        clock.runUntil(clock.now() + std::chrono::milliseconds(40));
        ASSERT_EQ(player.state(), PlayerState::Playing);
    }
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = inWindow(window.videoArea(), &window);
    ASSERT_EQ(area.width(), 1920);

    std::vector<QRect> pictures;
    for (int video = 0; video < 2; ++video) {
        const VideoWindow* w = window.videoWindow(video);
        if (!w->isVisible()) continue;
        const QRect r = inWindow(w, &window);
        EXPECT_TRUE(area.contains(r)) << video;
        const auto* source = dynamic_cast<const AviVideoSource*>(player.source(video));
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(differingPixels(shot, r, *source), 0) << "video " << video;
        pictures.push_back(r);
    }
    ASSERT_FALSE(pictures.empty());
    int captions = 0;
    for (int side = 0; side < 2; ++side) {
        const CaptionStrip* caption = window.caption(side);
        if (!caption->isVisible()) continue;
        ++captions;
        EXPECT_FALSE(caption->caption().trimmed().isEmpty()) << side;
        const QRect r = inWindow(caption, &window);
        EXPECT_TRUE(area.contains(r)) << side;
        for (const QRect& picture : pictures) EXPECT_FALSE(r.intersects(picture)) << side;
    }
    EXPECT_EQ(captions, m.captions);
    if (m.votes) {
        for (int side = 0; side < 2; ++side) {
            const VoteFlashStrip* strip = window.flashStrip(side);
            ASSERT_TRUE(strip->isVisible()) << side;
            const QRect r = inWindow(strip, &window);
            EXPECT_TRUE(area.contains(r)) << side;
            for (const QRect& picture : pictures) EXPECT_FALSE(r.intersects(picture)) << side;
            // Full red where the flash fills it, as the window shows it.
            const QPoint middle = r.center();
            EXPECT_EQ(shot.pixel(middle), qRgb(255, 0, 0)) << side;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, FullScreenLayout,
                         ::testing::Values(testing::kFullHdKevcqe, testing::kFullHdDsis,
                                           testing::kFullHdDscqsTypeII),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quovis
