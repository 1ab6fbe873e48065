#pragma once
// A window for tests: keeps every picture drawn, as 24-bit RGB whatever the
// source made, and counts redraws. Like the player's windows it also keeps
// the last picture as the source handed it, without copying: what a repaint
// would show now.

#include <vector>

#include "player/video/FrameSink.h"
#include "tests/support/TestClips.h"

namespace quovis::testing {

class CaptureSink : public FrameSink {
public:
    bool drawFrame(const Picture& p, int32_t x, int32_t y) override {
        std::vector<uint8_t> bytes;
        if (p.format == PixelFormat::Rgb32) {
            bytes = rgb24FromRgb32(p.pixels, p.width, p.height, std::size_t(p.stride));
            opaque = opaque && rgb32Opaque(p.pixels, p.width, p.height, std::size_t(p.stride));
        } else {
            for (int32_t row = 0; row < p.height; ++row) {
                const uint8_t* line = p.pixels + std::size_t(row) * std::size_t(p.stride);
                bytes.insert(bytes.end(), line, line + std::size_t(p.width) * 3);
            }
        }
        pictures.push_back(std::move(bytes));
        held = p;
        formats.push_back(p.format);
        strides.push_back(p.stride);
        lastX = x;
        lastY = y;
        return true;
    }
    bool redrawLast(int32_t x, int32_t y) override {
        ++redraws;
        lastX = x;
        lastY = y;
        return true;
    }
    // The bytes of the last picture handed over, as they are now, in 24-bit RGB.
    std::vector<uint8_t> heldNow() const {
        if (held.format == PixelFormat::Rgb32)
            return rgb24FromRgb32(held.pixels, held.width, held.height, std::size_t(held.stride));
        std::vector<uint8_t> bytes;
        for (int32_t row = 0; row < held.height; ++row) {
            const uint8_t* line = held.pixels + std::size_t(row) * std::size_t(held.stride);
            bytes.insert(bytes.end(), line, line + std::size_t(held.width) * 3);
        }
        return bytes;
    }

    std::vector<std::vector<uint8_t>> pictures;  // 24-bit RGB, rows packed
    Picture held;                                // the source's, not copied
    std::vector<PixelFormat> formats;            // as drawn
    std::vector<int32_t> strides;
    bool opaque = true;  // every 32-bit picture had alpha 255
    int redraws = 0;
    int32_t lastX = 0;
    int32_t lastY = 0;
};

}  // namespace quovis::testing
