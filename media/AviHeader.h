#pragma once
// The stream header of an AVI file's first video stream, read straight from the
// file. FFmpeg reduces the scale and rate and keeps neither the handler code nor
// the frame rectangle, so the figures a user knows from other AVI tools come
// from here.

#include <cstdint>
#include <string>

namespace quovis::media {

struct FrameRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct AviStreamHeader {
    uint32_t handler = 0;      // fccHandler, its four bytes in file order (first byte lowest)
    uint32_t compression = 0;  // biCompression of the stream format
    int32_t scale = 0;
    int32_t rate = 0;
    int32_t start = 0;
    int32_t length = 0;
    FrameRect frame;  // as stored; may be empty
    int32_t formatWidth = 0;
    int32_t formatHeight = 0;  // signed as stored: positive means bottom-up rows
};

// Reads the 'strh' and 'strf' chunks of the first 'vids' stream. False when the
// file is not a RIFF AVI file or has no video stream header.
bool readAviStreamHeader(const std::string& path, AviStreamHeader& out);

}  // namespace quovis::media
