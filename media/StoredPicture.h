#pragma once
// A decoded picture kept as the decoder made it: its planes back to back,
// rows without padding (8-bit 4:2:0 takes 1.5 bytes a pixel), with what the
// conversion to the windows' layout needs to know of it. Decoder::decodeStored
// makes one; Decoder::convertStored turns it into a picture of the decoder's
// pixel format, as decode would have.

#include <cstdint>
#include <vector>

namespace quovis::media {

struct StoredPicture {
    int32_t format = -1;  // FFmpeg's pixel format; -1: a black picture
    int32_t colorspace = 0;
    int32_t colorRange = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;
};

}  // namespace quovis::media
