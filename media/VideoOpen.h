#pragma once
// Opening a video for decoding, the one way the player's video source and the
// task manager's frame reader do it: the file's first video stream, the
// figures both take from it, and a decoder for its format.

#include <cstdint>
#include <expected>
#include <string>

#include "media/Decoder.h"
#include "media/PixelFormat.h"
#include "media/VideoStream.h"

namespace quovis::media {

// The figures of an opened video.
struct VideoFigures {
    StreamInfo info;
    int32_t width = 0;
    int32_t height = 0;
    int32_t frameCount = 0;
    int32_t firstFrame = 0;                   // sample number of the first frame
    int32_t endFrame = 0;                     // firstFrame + frameCount
    PixelFormat format = PixelFormat::Rgb24;  // the layout the decoder makes
    // Bytes of one decoded picture row and of the whole picture.
    int64_t rowBytes() const { return int64_t(width) * bytesPerPixel(format); }
    int64_t pictureBytes() const { return rowBytes() * int64_t(height); }
};

// Why a video cannot be decoded: the kind, for the frame reader, which numbers
// its failures, and the reason in words (empty when the kind says it all).
struct OpenFailure {
    enum class Kind {
        NoVideoStream,      // not a local file, unreadable, or without a video stream
        UnreadableStreams,  // the streams or their figures cannot be read
        OutOfMemory,
        NoFrames,   // no frames, or a width or height of 0
        TooLarge,   // pictures of more than 16384 x 16384 pixels
        NoDecoder,  // no decoder for the stream's format
    };
    Kind kind;
    std::string reason;
};

// Opens the first video stream of the local file at path into stream and
// locates a decoder for it (not yet begun) that makes pictures in format. On
// failure nothing stays open.
std::expected<VideoFigures, OpenFailure> openVideo(const std::string& path, VideoStream& stream,
                                                   Decoder& decoder,
                                                   PixelFormat format = PixelFormat::Rgb24);

}  // namespace quovis::media
