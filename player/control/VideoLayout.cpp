#include "player/control/VideoLayout.h"

#include <algorithm>

namespace quovis {

namespace {

Rect rectAt(int32_t x, int32_t y, int32_t w, int32_t h) {
    return Rect{x, y, x + w, y + h};
}

// The rows a video gets: its own, or what the area leaves below the room
// kept above it.
int32_t shownHeight(Size video, Size area, int32_t room) {
    return std::max(0, std::min(video.height, area.height - room));
}

// Centred in the area's height, unless that leaves less than the room above
// it: then just below the room.
int32_t topOf(int32_t height, Size area, int32_t room) {
    return std::max(room, (area.height - height) / 2);
}

// A video centred in the whole area, cropped to it.
Rect centred(Size video, Size area, int32_t room) {
    const int32_t w = std::min(video.width, area.width);
    const int32_t h = shownHeight(video, area, room);
    return rectAt((area.width - w) / 2, topOf(h, area, room), w, h);
}

// The left strip sits on the left-hand video, 50 high; the right one is one
// pixel taller and fills from (1, 1) when the videos stand side by side.
FlashStrip leftStrip(const Rect& video) {
    return FlashStrip{
        rectAt(video.left, video.top - kFlashStripHeight, video.width(), kFlashStripHeight),
        Rect{0, 0, video.width(), kFlashStripHeight}};
}

FlashStrip rightStrip(const Rect& video, bool sideBySide) {
    const int32_t h = kFlashStripHeight + 1;
    const Rect fill = sideBySide ? Rect{1, 1, video.width(), kFlashStripHeight + 1}
                                 : Rect{0, 0, video.width(), kFlashStripHeight};
    return FlashStrip{rectAt(video.left, video.top - h, video.width(), h), fill};
}

}  // namespace

VideoWindows layoutVideos(const LayoutRequest& r) {
    VideoWindows out;
    const Size area = r.area;
    const int32_t room = roomAbove(r);
    if (r.sourceCount < 2) {
        out.window[0] = centred(r.video[0], area, room);
        out.strip[0] = leftStrip(out.window[0]);
        return out;
    }
    if (r.visibleAtStart == 1) {
        for (int i = 0; i < 2; ++i) out.window[i] = centred(r.video[i], area, room);
        out.strip[0] = leftStrip(out.window[0]);
        out.strip[1] = rightStrip(out.window[1], false);
        return out;
    }
    const int32_t half = area.width / 2;
    int32_t w[2], h[2], y[2];
    for (int i = 0; i < 2; ++i) {
        w[i] = std::min(r.video[i].width, half);
        h[i] = shownHeight(r.video[i], area, room);
        y[i] = topOf(h[i], area, room);
    }
    const int32_t x0 = r.adjacent ? half - w[0] : area.width / 4 - w[0] / 2;
    const int32_t x1 = r.adjacent ? half : 3 * area.width / 4 - w[1] / 2;
    out.window[0] = rectAt(x0, y[0], w[0], h[0]);
    out.window[1] = rectAt(x1, y[1], w[1], h[1]);
    out.strip[0] = leftStrip(out.window[0]);
    out.strip[1] = rightStrip(out.window[1], true);
    return out;
}

VideoWindows layoutVideosSwapped(const LayoutRequest& request) {
    if (request.sourceCount < 2) return layoutVideos(request);
    LayoutRequest exchanged = request;
    std::swap(exchanged.video[0], exchanged.video[1]);
    VideoWindows onScreen = layoutVideos(exchanged);
    // The layout is by screen side; windows stay with their videos.
    std::swap(onScreen.window[0], onScreen.window[1]);
    return onScreen;
}

int32_t roomAbove(const LayoutRequest& r) {
    int32_t room = std::max(0, r.captionHeight);
    if (r.flashStrips)
        room = std::max(room, r.sourceCount > 1 ? kFlashStripHeight + 1 : kFlashStripHeight);
    return room;
}

Crop cropOf(Size video, const Rect& window) {
    Crop crop;
    if (video.width > window.width()) {
        crop.left = (video.width - window.width()) / 2;
        crop.right = video.width - window.width() - crop.left;
    }
    if (video.height > window.height()) {
        crop.top = (video.height - window.height()) / 2;
        crop.bottom = video.height - window.height() - crop.top;
    }
    return crop;
}

int32_t captionStripTop(const VideoWindows& windows, int sourceCount, int32_t stripHeight) {
    int32_t top = std::max(0, windows.window[0].top - stripHeight);
    if (sourceCount > 1) top = std::min(top, std::max(0, windows.window[1].top - stripHeight));
    return top;
}

}  // namespace quovis
