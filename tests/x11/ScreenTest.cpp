// 1080p videos on a 1920x1080 X screen, read back from the screen itself:
// every pixel of a video window on screen is the frame's, so no strip or
// caption covers a picture, whatever a window manager does to the window;
// the vote flash is on screen and shows red.

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "player/app/MainWindow.h"
#include "player/app/Panels.h"
#include "player/app/VideoWindow.h"
#include "player/control/TaskPlayer.h"
#include "tests/player/app/AppTestSupport.h"
#include "tests/player/app/FullScreenSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/x11/PrivateDisplay.h"

namespace quovis {
namespace {

using testing::differingPixels;
using testing::waitFor;

// The widget's rectangle in global screen coordinates: its top-left mapped through its parents,
// with its own size, so a 640x360 widget whose corner maps to (100,50) gives
// QRect(100,50,640,360).
QRect onScreen(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

using Method = testing::FullHdMethod;

class FullHeightOnScreen : public ::testing::TestWithParam<Method> {};

TEST_P(FullHeightOnScreen, NothingCoversAPictureAndTheFlashShows) {
    const Method& m = GetParam();
    testing::ScratchFolder folder("x11-fullscreen");
    const std::string task = testing::writeFullHdTask(folder, m);

    testing::FullHdPlayer run(task);
    MainWindow& window = run.window;
    TaskPlayer& player = run.player;
    ASSERT_EQ(player.state(), PlayerState::Ready);
    window.showOnWholeScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    run.view.placePanels();
    ASSERT_NO_FATAL_FAILURE(run.playAndFlash(m));

    testing::XInput input;
    // The screen's size comes from a real grab, so the check below is on what the server shows,
    // not on what Qt believes.
    const QRect screen(QPoint(0, 0), input.grabScreen().size());
    ASSERT_EQ(screen.size(), QSize(1920, 1080));
    const QRect area = onScreen(window.videoArea());

    std::vector<QRect> pictures;
    std::vector<const AviVideoSource*> sources;
    // Hidden video windows are skipped, and pictures and sources are pushed together, so
    // pictures[i] is always compared with sources[i].
    for (int video = 0; video < 2; ++video) {
        const VideoWindow* w = window.videoWindow(video);
        if (!w->isVisible()) continue;
        const QRect r = onScreen(w);
        EXPECT_TRUE(area.contains(r)) << video;
        const auto* source = dynamic_cast<const AviVideoSource*>(player.source(video));
        ASSERT_NE(source, nullptr);
        pictures.push_back(r);
        sources.push_back(source);
    }
    // Without a visible picture every check below would pass without testing anything.
    ASSERT_FALSE(pictures.empty());

    // What the screen shows once the window has been drawn there.
    auto flashRed = [&](const QImage& shot) {
        // When the method has no votes the loop never runs and the lambda returns true, so only
        // the pictures are waited on.
        for (int side = 0; side < 2 && m.votes; ++side)
            if (shot.pixel(onScreen(window.flashStrip(side)).center()) != qRgb(255, 0, 0))
                return false;
        return true;
    };
    QImage shot;
    // Grabs again until every picture matches its frame exactly and the flashes are red; shot
    // keeps the last grab, so on a timeout the checks below report the state last seen.
    const bool drawn = waitFor([&] {
        shot = input.grabScreen();
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (differingPixels(shot, pictures[i], *sources[i]) != 0) return false;
        return flashRed(shot);
    });
    // Reported per video even when the wait succeeded, so a failure names which picture differs
    // and by how many pixels.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(differingPixels(shot, pictures[i], *sources[i]), 0) << "video " << i;
    EXPECT_TRUE(drawn);

    int captions = 0;
    for (int side = 0; side < 2; ++side) {
        const CaptionStrip* caption = window.caption(side);
        // Only visible captions are counted; each must lie inside both the video area and the
        // screen and overlap no picture.
        if (!caption->isVisible()) continue;
        ++captions;
        const QRect r = onScreen(caption);
        EXPECT_TRUE(area.contains(r) && screen.contains(r)) << side;
        for (const QRect& picture : pictures) EXPECT_FALSE(r.intersects(picture)) << side;
    }
    EXPECT_EQ(captions, m.captions);
    if (m.votes) {
        for (int side = 0; side < 2; ++side) {
            const VoteFlashStrip* strip = window.flashStrip(side);
            // With votes both flash strips must be visible, and their centres are read from the
            // same shot the wait accepted.
            ASSERT_TRUE(strip->isVisible()) << side;
            const QRect r = onScreen(strip);
            EXPECT_TRUE(area.contains(r) && screen.contains(r)) << side;
            for (const QRect& picture : pictures) EXPECT_FALSE(r.intersects(picture)) << side;
            EXPECT_EQ(shot.pixel(r.center()), qRgb(255, 0, 0)) << side;
        }
    }
}

// Each instantiation is named by the method's name field, giving one test per method.
INSTANTIATE_TEST_SUITE_P(Methods, FullHeightOnScreen,
                         ::testing::Values(testing::kFullHdKevcqe, testing::kFullHdDscqsTypeII),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quovis
