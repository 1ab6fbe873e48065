#pragma once
// The two pictures of a video source: the frame on screen, which its window
// paints straight from these bytes, and the next frame, made ahead into the
// other one. Made ahead means decoded (a live source) or converted from the
// frames kept in memory; the source hands that work in as `make`, which
// writes one frame into the picture it is given. Owned by one source, on the
// user-interface thread.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/video/FrameSink.h"

namespace quovis {

class FramePictures {
public:
    // Two zeroed pictures of `bytes` each; nothing on screen or made ahead.
    void allocate(std::size_t bytes) {
        for (auto& picture : pictures_) picture.assign(bytes, 0);
        shown_ = 0;
        forgetShown();
        forgetPrepared();
    }
    void release() {
        for (auto& picture : pictures_) {
            picture.clear();
            picture.shrink_to_fit();
        }
        forgetShown();
        forgetPrepared();
    }

    // Makes the next frame ahead, once; a frame that cannot be made is
    // remembered, so that the next advance fails without trying it again.
    template <class Make>
    bool prepare(Make make) {
        if (prepared_) return true;
        prepared_ = make(ahead());
        prepareFailed_ = !prepared_;
        return prepared_;
    }
    // Puts the next frame on screen: the one made ahead, or else one made
    // now. False when it cannot be made; after a failure found ahead this
    // fails once, and the next prepare tries the frame anew.
    template <class Make>
    bool advance(Make make) {
        if (!prepared_) {
            if (prepareFailed_) {
                prepareFailed_ = false;
                return false;
            }
            if (!make(ahead())) return false;
        }
        prepared_ = false;
        shown_ = 1 - shown_;
        valid_ = true;
        windowCurrent_ = false;
        return true;
    }
    // The frame made ahead no longer belongs to the position (a seek, a stop).
    void forgetPrepared() { prepared_ = prepareFailed_ = false; }

    Picture picture(int32_t width, int32_t height, PixelFormat format) const {
        return Picture{pictures_[shown_].data(), width, height, width * bytesPerPixel(format),
                       format};
    }
    // Hands the picture on screen to the window, if there is one.
    bool draw(FrameSink* window, const Picture& picture, int32_t x, int32_t y) {
        if (!window) return true;
        windowCurrent_ = true;
        return window->drawFrame(picture, x, y);
    }
    // The window shows its last picture again; a frame shown without
    // drawing (a seek) is in the other picture, so that one is handed over.
    bool redraw(FrameSink* window, const Picture& picture, int32_t x, int32_t y) {
        if (!window || !valid_) return true;
        if (!windowCurrent_) return draw(window, picture, x, y);
        return window->redrawLast(x, y);
    }

private:
    // Never the picture on screen: the window paints it from these bytes.
    uint8_t* ahead() { return pictures_[1 - shown_].data(); }
    void forgetShown() { valid_ = windowCurrent_ = false; }

    std::vector<uint8_t> pictures_[2];
    int shown_ = 0;               // the one on screen; the other is made into
    bool valid_ = false;          // a frame has been shown since allocate
    bool prepared_ = false;       // the other picture holds the frame at position
    bool prepareFailed_ = false;  // the frame at position could not be made ahead
    bool windowCurrent_ = false;  // the window's last picture is the one on screen
};

}  // namespace quovis
