#pragma once
// Where a video source draws its frames: the player's window implements it
// (the Qt shell), tests capture the pictures.

#include <cstdint>

#include "media/PixelFormat.h"

namespace quovis {

using media::PixelFormat;

// A decoded picture, rows top-down, stride bytes per row, in format: the
// player's sources make Rgb32 (32-bit words 0xAARRGGBB in native byte order,
// alpha 255), which a window wraps as its native image without copying or
// converting. The bytes belong to the source and change with its next frame.
struct Picture {
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    PixelFormat format = PixelFormat::Rgb24;
};

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Takes the picture to show with its top-left corner at (x, y) of the
    // window (negative when the picture is larger than the window: it is
    // cropped). A window may put it on screen later, when its owner presents
    // the frames of all its windows at once; the bytes stay valid until then.
    virtual bool drawFrame(const Picture& picture, int32_t x, int32_t y) = 0;
    // Takes the last picture again, at (x, y), to be shown like drawFrame's.
    virtual bool redrawLast(int32_t x, int32_t y) = 0;
};

}  // namespace quovis
