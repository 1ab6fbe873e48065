// 1080p videos in a 1920x1080 player window, read back from the window's
// own picture: every pixel of a video window is the frame's, so no strip or
// caption covers a picture; the vote flash shows red inside the video area;
// a method without a caption shows no caption strip.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <string>
#include <vector>

#include "player/app/MainWindow.h"
#include "player/app/Panels.h"
#include "player/app/VideoWindow.h"
#include "player/control/TaskPlayer.h"
#include "player/video/AviVideoSource.h"
#include "tests/player/app/AppTestSupport.h"
#include "tests/player/app/FullScreenSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestClips.h"

namespace quovis {
namespace {

using testing::differingPixels;
using testing::inWindow;

using Method = testing::FullHdMethod;

// Runs once for each of the three full-HD method cases.
class FullScreenLayout : public ::testing::TestWithParam<Method> {};

TEST_P(FullScreenLayout, NothingCoversAPictureAndTheFlashShowsOnScreen) {
    const Method& m = GetParam();
    testing::ScratchFolder folder("fullscreen");
    const std::string task = testing::writeFullHdTask(folder, m);

    testing::FullHdPlayer run(task);
    MainWindow& window = run.window;
    TaskPlayer& player = run.player;
    ASSERT_EQ(player.state(), PlayerState::Ready);
    // At 1920x1080 the video area must be exactly 1920 wide, as asserted below.
    window.resize(1920, 1080);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // For voting methods this votes on both sides and advances the manual clock 40 ms, so the
    // flash strips are lit.
    ASSERT_NO_FATAL_FAILURE(run.playAndFlash(m));
    // Pending repaints run before the grab, so the shot shows the played frame and the flash.
    QCoreApplication::processEvents();
    // RGB32 pixels compare directly with the source's 32-bit words, which differingPixels sets to
    // full alpha.
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = inWindow(window.videoArea(), &window);
    ASSERT_EQ(area.width(), 1920);

    std::vector<QRect> pictures;
    // A hidden video window is skipped, but at least one must show.
    for (int video = 0; video < 2; ++video) {
        const VideoWindow* w = window.videoWindow(video);
        if (!w->isVisible()) continue;
        const QRect r = inWindow(w, &window);
        EXPECT_TRUE(area.contains(r)) << video;
        // The AviVideoSource gives the frame's pixels and its draw offset in the window.
        const auto* source = dynamic_cast<const AviVideoSource*>(player.source(video));
        ASSERT_NE(source, nullptr);
        // Zero differing pixels means no strip or caption is painted over the picture.
        EXPECT_EQ(differingPixels(shot, r, *source), 0) << "video " << video;
        pictures.push_back(r);
    }
    ASSERT_FALSE(pictures.empty());
    // Visible caption strips must carry text, stay inside the video area and miss every picture.
    // Their count must match the method's: 0 for Kevcqe, 1 for Dsis, 2 for DscqsTypeII.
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
    // Flash strips are checked only for methods that vote; both must then show beside the
    // pictures.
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

// Tests are named by method, for example
// Methods/FullScreenLayout.NothingCoversAPictureAndTheFlashShowsOnScreen/Dsis.
INSTANTIATE_TEST_SUITE_P(Methods, FullScreenLayout,
                         ::testing::Values(testing::kFullHdKevcqe, testing::kFullHdDsis,
                                           testing::kFullHdDscqsTypeII),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quovis
