#pragma once
// The layouts a decoder can make its pictures in. The task manager's frame
// reader and its analysis work on 24-bit RGB; the player's windows paint
// 32-bit words without converting, so the player's sources decode into those.

#include <cstdint>

namespace quovis::media {

enum class PixelFormat {
    // Three bytes a pixel: R, G, B.
    Rgb24,
    // One 32-bit word a pixel, 0xAARRGGBB in the machine's byte order (B, G,
    // R, A in memory on a little-endian machine), alpha always 255: the
    // window system's native image layout, painted without conversion.
    Rgb32,
};

constexpr int32_t bytesPerPixel(PixelFormat format) {
    return format == PixelFormat::Rgb32 ? 4 : 3;
}

}  // namespace quovis::media
