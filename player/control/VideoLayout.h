#pragma once
// Where the one or two videos of a test sit, with the flash strips above
// them: plain arithmetic over the area the view offers (the main window's
// client area above the control panel, origin at its top-left corner). A
// video larger than its share is never scaled: its window gets the smaller
// size and the source crops the frame.
//
// What shows above the videos (the vote flash of a method that votes, the
// caption of a method that has one) never covers a picture and never leaves
// the area: a video that would leave too little room above it is moved down,
// and one too tall for the area less that room is cropped by as much more.

#include <cstdint>

namespace quovis {

struct Size {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// A flash strip: where it sits and the part of it the flash fills, in the
// strip's own coordinates.
struct FlashStrip {
    Rect placement;
    Rect fill;
    bool operator==(const FlashStrip&) const = default;
};

enum class Side : int { Left = 0, Right = 1 };

// What the view needs to place and show the video windows. Windows are
// indexed by video (0 the first source's window, 1 the second's); strips by
// screen side. When the two videos have exchanged sides (swap frames), the
// first video's window holds the right-hand rectangle.
struct VideoWindows {
    Rect window[2];
    bool shown[2] = {false, false};
    FlashStrip strip[2];  // Side::Left, Side::Right
    bool operator==(const VideoWindows&) const = default;
};

// How the runner wants a test shown.
struct LayoutRequest {
    Size area;               // what the view offers
    Size video[2];           // the videos' sizes; the second is 0x0 for one video
    int sourceCount = 1;     // 1 or 2
    int visibleAtStart = 1;  // 1: one of the two at a time, each centred in the area
    bool adjacent = true;    // two side by side: touching at the centre line
    // What shows above the videos: the flash strips when votes are given
    // during playback; the caption strip when its height is not 0.
    bool flashStrips = false;
    int32_t captionHeight = 0;
};

constexpr int32_t kFlashStripHeight = 50;

// The rows kept free above every video window: the tallest of what shows
// there (the right flash strip is a pixel taller than the left one).
int32_t roomAbove(const LayoutRequest& request);

// What of a frame does not show in its window: the source centres a larger
// frame and crops it equally on both sides (the odd pixel on the right or at
// the bottom).
struct Crop {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
    bool operator==(const Crop&) const = default;
};
Crop cropOf(Size video, const Rect& window);

// The rectangles of both windows and both strips for videos in their own
// order (first on the left). shown flags are left false.
VideoWindows layoutVideos(const LayoutRequest& request);

// The same with the sides exchanged: the second video on the left, the first
// on the right. Windows stay indexed by video.
VideoWindows layoutVideosSwapped(const LayoutRequest& request);

// The top of the caption strips: stripHeight above the highest video window
// that will show, not above the area's top.
int32_t captionStripTop(const VideoWindows& windows, int sourceCount, int32_t stripHeight);

}  // namespace quovis
