// Where the videos and their flash strips go, with the figures worked out by
// hand for the usual screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

// How each method asks for its videos: one video, a pair side by side
// (touching or each in its half), or two of which one shows at a time; and
// what shows above them. Captions are 38 pixels high, as the large font
// makes them.
struct MethodShape {
    const char* name;
    int sourceCount;
    int visibleAtStart;
    bool adjacent;
    bool flashStrips;
    int32_t captionHeight;
};
constexpr MethodShape kMethods[] = {
    {"KEVCQE", 2, 2, true, true, 0},      {"SCACJ", 2, 2, true, false, 0},
    {"DSIS", 1, 1, true, false, 38},      {"DSCQS I", 2, 1, true, false, 38},
    {"DSCQS II", 2, 2, false, false, 38}, {"SAMVIQ", 1, 1, true, false, 38},
};

bool overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside(const Rect& r, Size area) {
    return r.left >= 0 && r.top >= 0 && r.right <= area.width && r.bottom <= area.height;
}

// On every usual screen, with videos up to twice the screen: a strip or a
// caption that shows lies inside the area and covers no picture shown with
// it, and a video is cropped only by what the area and that room take.
TEST(VideoLayout, NothingCoversAPictureAndEverythingStaysOnScreen) {
    // The window's menu bar and control panel take about 130 rows.
    const Size screens[] = {{1024, 768}, {1280, 1024}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
    const Size videos[] = {{352, 288}, {720, 576}, {1280, 720}, {1920, 1080}, {3840, 2160}};
    for (const MethodShape& m : kMethods) {
        for (Size screen : screens) {
            for (Size video : videos) {
                const std::string what = std::string(m.name) + " " + std::to_string(video.width) +
                                         "x" + std::to_string(video.height) + " on " +
                                         std::to_string(screen.width) + "x" +
                                         std::to_string(screen.height);
                LayoutRequest r;
                r.area = Size{screen.width, screen.height - 130};
                r.video[0] = video;
                // The second video of a pair a little smaller, as an impaired
                // copy scaled down may be.
                if (m.sourceCount == 2)
                    r.video[1] = Size{video.width * 3 / 4, video.height * 3 / 4};
                r.sourceCount = m.sourceCount;
                r.visibleAtStart = m.visibleAtStart;
                r.adjacent = m.adjacent;
                r.flashStrips = m.flashStrips;
                r.captionHeight = m.captionHeight;
                for (bool swapped : {false, true}) {
                    const VideoWindows w = swapped ? layoutVideosSwapped(r) : layoutVideos(r);
                    const int count = m.sourceCount;
                    for (int i = 0; i < count; ++i) {
                        EXPECT_TRUE(inside(w.window[i], r.area)) << what;
                        const int32_t share =
                            m.visibleAtStart == 2 ? r.area.width / 2 : r.area.width;
                        EXPECT_EQ(w.window[i].width(), std::min(r.video[i].width, share)) << what;
                        EXPECT_EQ(w.window[i].height(),
                                  std::min(r.video[i].height, r.area.height - roomAbove(r)))
                            << what;
                    }
                    if (m.flashStrips) {
                        // The strips sit by side: strip 0 over the left-hand video.
                        for (int side = 0; side < count; ++side) {
                            EXPECT_TRUE(inside(w.strip[side].placement, r.area)) << what;
                            for (int i = 0; i < count; ++i)
                                EXPECT_FALSE(overlaps(w.strip[side].placement, w.window[i]))
                                    << what << " strip " << side << " window " << i;
                        }
                    }
                    if (m.captionHeight > 0) {
                        for (int i = 0; i < count; ++i) {
                            const int32_t top = captionStripTop(w, count, m.captionHeight);
                            EXPECT_GE(top, 0) << what;
                            // Whatever its width, a caption ending above every
                            // window's top covers none of them.
                            EXPECT_LE(top + m.captionHeight, w.window[i].top) << what;
                        }
                    }
                }
            }
        }
    }
}

TEST(VideoLayout, FullHeightPairMakesRoomForTheFlashStrips) {
    // A 1080p pair on a 1920x1080 screen: 950 rows above the panel. The
    // videos keep 899 of them, below the 51 rows of the right strip.
    LayoutRequest r;
    r.area = Size{1920, 950};
    r.video[0] = r.video[1] = Size{1920, 1080};
    r.sourceCount = 2;
    r.visibleAtStart = 2;
    r.flashStrips = true;
    EXPECT_EQ(roomAbove(r), 51);
    const VideoWindows w = layoutVideos(r);
    EXPECT_EQ(w.window[0], (Rect{0, 51, 960, 950}));
    EXPECT_EQ(w.window[1], (Rect{960, 51, 1920, 950}));
    EXPECT_EQ(w.strip[0].placement, (Rect{0, 1, 960, 51}));
    EXPECT_EQ(w.strip[1].placement, (Rect{960, 0, 1920, 51}));
    // Cropped by 480 columns on either side and 90 + 91 rows.
    EXPECT_EQ(cropOf(r.video[0], w.window[0]), (Crop{480, 90, 480, 91}));
    // Without votes nothing needs the room: the plain centred figures stand.
    r.flashStrips = false;
    EXPECT_EQ(roomAbove(r), 0);
    EXPECT_EQ(layoutVideos(r).window[0], (Rect{0, 0, 960, 950}));
    // A small video with room enough above it stays centred.
    r.flashStrips = true;
    r.video[0] = r.video[1] = Size{720, 576};
    EXPECT_EQ(layoutVideos(r).window[0], (Rect{240, 187, 960, 763}));
}

TEST(VideoLayout, CropIsWhatTheSourceLeavesOutOnEachSide) {
    EXPECT_EQ(cropOf(Size{720, 576}, Rect{0, 0, 720, 576}), Crop{});
    EXPECT_FALSE(cropOf(Size{720, 576}, Rect{10, 10, 730, 586}).any());
    // The source draws at (w - width) / 2 rounded toward zero: the odd pixel
    // is cut on the right and at the bottom.
    EXPECT_EQ(cropOf(Size{725, 581}, Rect{0, 0, 720, 576}), (Crop{2, 2, 3, 3}));
    EXPECT_TRUE(cropOf(Size{725, 576}, Rect{0, 0, 720, 576}).any());
}

}  // namespace
}  // namespace quovis
