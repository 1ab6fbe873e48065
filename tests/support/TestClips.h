#pragma once
// Tiny video clips for the tests, made on first use with the ffmpeg program
// and cached in the build folder. Every clip is a few dozen frames of a moving
// test pattern, so neighbouring frames differ.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quovis::testing {

enum class Clip {
    Mpeg4,          // MPEG-4 part 2, no B-frames, key frame every 10, 96x64, 30 frames
    Mpeg4BFrames,   // MPEG-4 part 2 with 2 B-frames, key frame every 12, 96x64, 30 frames
    H264BFrames,    // H.264 with 3 B-frames, key frame every 12, 96x64, 30 frames
    Mjpeg,          // MJPEG, 96x64, 20 frames
    Ffv1,           // FFV1, 96x64, 20 frames
    RawOddWidth,    // uncompressed BGR24, 35x21 (rows not a multiple of four bytes), 12 frames
    AudioOnly,      // an AVI holding only a sound stream
    NoDecoder,      // the MPEG-4 clip with a codec code no decoder knows
    TruncatedHead,  // the MPEG-4 clip cut inside its header list
    TruncatedHalf,  // the MPEG-4 B-frame clip cut in the middle of its frames (no index)
    Garbage,        // random bytes named .avi
    Long2500,       // 2500 frames of 16x16 uncompressed BGR24
    Frames6MB,      // 4 frames of 2000x1000 uncompressed BGR24 (6,000,000 bytes each)
    Frames11MB,     // 3 frames of 2400x1600 uncompressed BGR24 (11,520,000 bytes each)
    Mp4H264,        // H.264 with 3 B-frames in an MP4 file, key frame every 12, 96x64, 30 frames
    MkvH264,        // the same H.264 in a Matroska file, whose index lists key frames only
    TsMpeg2,        // MPEG-2 with 2 B-frames in an MPEG-TS file (no index), 96x64, 30 frames
    XvidPacked,     // Xvid with 2 B-frames packed into the frame before them, as AVI writers
                    // store them (placeholder frames follow), key frame every 12, 96x64, 30 frames
    Pal8,           // uncompressed 8-bit palettised (ffmpeg's pal8), 48x32, 12 frames
    Pal4,           // uncompressed 4-bit palettised, 37x20 (rows padded), 12 frames
    Pal1,           // uncompressed 1-bit palettised, 45x20 (rows padded), 12 frames
    Rle8,           // 8-bit run-length coded (compression 1), handler 0, 24x16, 4 frames
    Rle4,           // 4-bit run-length coded (compression 2), handler 0, 24x16, 4 frames
    Bitfields,      // 16-bit with bit-field masks (compression 3), handler 0, 24x16, 4 frames
    Mpeg4AllKeys,   // the MPEG-4 clip with every frame marked as a key frame in its index,
                    // as old writers mark them
    Mpeg4BFramesAllKeys,  // the same for the MPEG-4 clip with B-frames
    StartNear2To31,       // one uncompressed frame whose stream header starts at 2^31 - 1
    RawAlpha,             // uncompressed BGRA with alpha 128, 24x16, 4 frames
    Mpeg4Joined,          // the MPEG-4 clip twice, end to end, as `cat a.avi b.avi` joins
                          // files: the first one's header and index say 30 frames, the file
                          // holds 60
    Uyvy,                 // uncompressed packed 4:2:2 UYVY, BT.601, 64x48, 6 frames
    Yuy2,                 // uncompressed packed 4:2:2 YUY2 (yuyv422), 64x48, 6 frames
    V210,                 // 10-bit packed 4:2:2 v210, 96x48, 6 frames
    Yuv422p10,            // 10-bit planar 4:2:2 (FFV1), 64x48, 6 frames
    Yuv420p10,            // 10-bit planar 4:2:0 H.264, 64x48, 6 frames
};

// The clip's file name; tests print clips by it.
std::string clipName(Clip clip);
inline void PrintTo(Clip clip, std::ostream* os) {
    *os << clipName(clip);
}

// The clip's path, making it first if needed. Fails the test (and returns "")
// when ffmpeg cannot make it.
std::string clipPath(Clip clip);

// Every frame of a clip as FFmpeg itself decodes it, 24-bit RGB, top-down rows.
std::vector<std::vector<uint8_t>> ffmpegFrames(Clip clip, int width, int height);

// Runs ffmpeg with arguments (the output path last) into `path` unless it exists.
bool makeWithFfmpeg(const std::string& arguments, const std::string& path);

// A file in the clip folder, for clips a test makes itself.
std::string clipFolderFile(const std::string& name);

// A picture of 32-bit words 0xAARRGGBB in native byte order (the player's
// layout) as 24-bit RGB, rows packed, for comparing with ffmpegFrames.
std::vector<uint8_t> rgb24FromRgb32(const uint8_t* pixels, int width, int height,
                                    std::size_t stride);
// True when every alpha of such a picture is 255.
bool rgb32Opaque(const uint8_t* pixels, int width, int height, std::size_t stride);

// Mean absolute difference of two pictures of equal size; 255 when the sizes differ.
double meanDifference(const std::vector<uint8_t>& a, const uint8_t* b, std::size_t size);

}  // namespace quovis::testing
