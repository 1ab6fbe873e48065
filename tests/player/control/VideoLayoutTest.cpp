// Where the videos and their flash strips go, with the figures worked out by
// hand for the usual screens.

#include <gtest/gtest.h>

#include "player/control/VideoLayout.h"

namespace quovis {
namespace {

TEST(VideoLayout, OneVideoIsCentredInTheAreaAboveThePanel) {
    // A 1024x768 window whose control panel takes 100 pixels: 1024x668.
    LayoutRequest r;
    r.area = Size{1024, 668};
    r.video[0] = Size{720, 576};
    const VideoWindows w = layoutVideos(r);
    EXPECT_EQ(w.window[0], (Rect{152, 46, 872, 622}));
    EXPECT_EQ(w.window[1], Rect{});
    // The strip reaches above the area's top edge.
    EXPECT_EQ(w.strip[0].placement, (Rect{152, -4, 872, 46}));
    EXPECT_EQ(w.strip[0].fill, (Rect{0, 0, 720, 50}));
}

TEST(VideoLayout, LargerVideoGetsTheAreaAndIsCropped) {
    LayoutRequest r;
    r.area = Size{640, 400};
    r.video[0] = Size{1920, 1080};
    EXPECT_EQ(layoutVideos(r).window[0], (Rect{0, 0, 640, 400}));
}

TEST(VideoLayout, PairsSideBySide) {
    struct Case {
        const char* what;
        int32_t width;
        bool adjacent;
        Rect first;
        Rect second;
    } cases[] = {
        // half = 640: each 640 wide, cropped by 40 on either side.
        {"adjacent on 1280", 1280, true, {0, 16, 640, 592}, {640, 16, 1280, 592}},
        {"adjacent on 1600", 1600, true, {80, 16, 800, 592}, {800, 16, 1520, 592}},
        // Each centred in its half: 400 - 360 and 1200 - 360.
        {"apart on 1600", 1600, false, {40, 16, 760, 592}, {840, 16, 1560, 592}},
    };
    for (const Case& c : cases) {
        LayoutRequest r;
        r.area = Size{c.width, 608};
        r.video[0] = r.video[1] = Size{720, 576};
        r.sourceCount = 2;
        r.visibleAtStart = 2;
        r.adjacent = c.adjacent;
        const VideoWindows w = layoutVideos(r);
        EXPECT_EQ(w.window[0], c.first) << c.what;
        EXPECT_EQ(w.window[1], c.second) << c.what;
        EXPECT_EQ(w.strip[0].placement.left, c.first.left) << c.what;
        EXPECT_EQ(w.strip[1].placement,
                  (Rect{c.second.left, c.second.top - 51, c.second.right, c.second.top}))
            << c.what;
        EXPECT_EQ(w.strip[1].fill, (Rect{1, 1, c.second.width(), 51})) << c.what;
    }
}

TEST(VideoLayout, OneOfTwoAtATimeEachCentred) {
    LayoutRequest r;
    r.area = Size{1000, 700};
    r.video[0] = Size{400, 300};
    r.video[1] = Size{200, 100};
    r.sourceCount = 2;
    r.visibleAtStart = 1;
    const VideoWindows w = layoutVideos(r);
    EXPECT_EQ(w.window[0], (Rect{300, 200, 700, 500}));
    EXPECT_EQ(w.window[1], (Rect{400, 300, 600, 400}));
    EXPECT_EQ(w.strip[1].placement, (Rect{400, 249, 600, 300}));
    EXPECT_EQ(w.strip[1].fill, (Rect{0, 0, 200, 50}));
}

TEST(VideoLayout, SwappedPairExchangesSidesAndKeepsStripsBySide) {
    LayoutRequest r;
    r.area = Size{1280, 700};
    r.video[0] = Size{640, 480};
    r.video[1] = Size{320, 240};
    r.sourceCount = 2;
    r.visibleAtStart = 2;
    const VideoWindows plain = layoutVideos(r);
    const VideoWindows swapped = layoutVideosSwapped(r);
    // The first video now stands right of the centre line, the second left.
    EXPECT_EQ(swapped.window[0], (Rect{640, 110, 1280, 590}));
    EXPECT_EQ(swapped.window[1], (Rect{320, 230, 640, 470}));
    EXPECT_EQ(plain.window[0], (Rect{0, 110, 640, 590}));
    // The left strip sits over whatever video is on the left.
    EXPECT_EQ(swapped.strip[0].placement, (Rect{320, 180, 640, 230}));
    EXPECT_EQ(swapped.strip[1].placement, (Rect{640, 59, 1280, 110}));
}

TEST(VideoLayout, CaptionStripsSitAboveTheHigherVideo) {
    VideoWindows w;
    w.window[0] = Rect{0, 100, 10, 200};
    w.window[1] = Rect{0, 60, 10, 200};
    EXPECT_EQ(captionStripTop(w, 1, 40), 60);
    EXPECT_EQ(captionStripTop(w, 2, 40), 20);
    EXPECT_EQ(captionStripTop(w, 2, 80), 0);  // never above the area
}

}  // namespace
}  // namespace quovis
