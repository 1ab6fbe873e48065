/*
 * Opens a file's video stream, takes its figures from the stream's info and locates a decoder for
 * it, leaving the decoder unbegun for the caller. The decoder is closed first, so nothing from an
 * earlier video survives. The stream is opened before the checks on its figures, and any refusal
 * after that closes the stream again.
 */
#include "media/VideoOpen.h"

namespace quovis::media {
namespace {

// Larger pictures are refused rather than attempted, whatever their layout.
constexpr int64_t kMaxPicturePixels = int64_t(16384) * 16384;

// Any other failure, including CannotOpen, is reported as NoVideoStream.
OpenFailure::Kind kindOf(VideoStream::Failure failure) {
    switch (failure) {
        case VideoStream::Failure::NoFrames:
            return OpenFailure::Kind::NoFrames;
        case VideoStream::Failure::UnreadableStreams:
            return OpenFailure::Kind::UnreadableStreams;
        case VideoStream::Failure::OutOfMemory:
            return OpenFailure::Kind::OutOfMemory;
        default:
            return OpenFailure::Kind::NoVideoStream;
    }
}

}  // namespace

std::expected<VideoFigures, OpenFailure> openVideo(const std::string& path, VideoStream& stream,
                                                   Decoder& decoder, PixelFormat format) {
    decoder.close();
    if (const Result<> opened = stream.open(path); !opened)
        return std::unexpected(OpenFailure{kindOf(stream.failure()), opened.error()});
    VideoFigures figures;
    figures.info = stream.info();
    figures.width = figures.info.width();
    figures.height = figures.info.height();
    figures.frameCount = figures.info.length;
    figures.firstFrame = figures.info.start;
    figures.endFrame = stream.endFrame();
    figures.format = format;
    // The stream opened, so every later refusal must close it; the reason stays empty because the
    // kind says it all.
    const auto refuse = [&](OpenFailure::Kind kind) {
        stream.close();
        return std::unexpected(OpenFailure{kind, ""});
    };
    if (figures.width <= 0 || figures.height <= 0 || figures.frameCount <= 0)
        return refuse(OpenFailure::Kind::NoFrames);
    // 64-bit product: 16384 x 16384 passes, 16385 x 16384 is refused.
    if (int64_t(figures.width) * figures.height > kMaxPicturePixels)
        return refuse(OpenFailure::Kind::TooLarge);
    if (!decoder.locate(stream)) return refuse(OpenFailure::Kind::NoDecoder);
    decoder.setPixelFormat(format);
    return figures;
}

}  // namespace quovis::media
