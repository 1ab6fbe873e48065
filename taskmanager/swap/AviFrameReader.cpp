#include "taskmanager/swap/AviFrameReader.h"

namespace quovis {

const char* frameReaderErrorText(int32_t error) {
    switch (error) {
        case FrameReaderOk:
            return "no error";
        case FrameReaderNoVideoStream:
            return "the file has no video stream that can be opened";
        case FrameReaderUnreadableFormat:
            return "the stream's information or format cannot be read";
        case FrameReaderOutOfMemory:
            return "not enough memory for its frames";
        case FrameReaderEmptyStream:
            return "the stream has no frames or no picture size";
        case FrameReaderNoDecompressor:
            return "no installed decoder handles its format";
        case FrameReaderDecompressorRefused:
            return "the decoder refuses to start";
        default:
            return "unknown error";
    }
}

namespace {

// Pictures larger than this are refused as out of memory rather than
// attempted: 16384 x 16384 pixels.
constexpr int64_t kMaxPictureBytes = int64_t(16384) * 16384 * 3;

}  // namespace

AviFrameReader::AviFrameReader() = default;

AviFrameReader::~AviFrameReader() {
    close();
}

int32_t AviFrameReader::fail(int32_t error, const std::string& why) {
    close();
    failure_ = why.empty() ? frameReaderErrorText(error) : why;
    return error;
}

int32_t AviFrameReader::open(const std::string& filePath) {
    close();
    failure_.clear();
    if (const Result<> opened = stream.open(filePath); !opened) {
        const std::string& why = opened.error();
        switch (stream.failure()) {
            case media::VideoStream::Failure::NoFrames:
                return fail(FrameReaderEmptyStream, why);
            case media::VideoStream::Failure::UnreadableStreams:
                return fail(FrameReaderUnreadableFormat, why);
            case media::VideoStream::Failure::OutOfMemory:
                return fail(FrameReaderOutOfMemory, why);
            default:
                return fail(FrameReaderNoVideoStream, why);
        }
    }
    path = filePath;
    info = stream.info();
    width = info.width();
    height = info.height();
    frameCount = info.length;
    firstFrame = info.start;
    endFrame = firstFrame + frameCount;
    position = firstFrame;
    if (width <= 0 || height <= 0 || frameCount <= 0) return fail(FrameReaderEmptyStream, "");
    if (pictureBytes() > kMaxPictureBytes) return fail(FrameReaderOutOfMemory, "");
    if (!decompressor.locate(stream)) return fail(FrameReaderNoDecompressor, "");
    decompressor.setThreadCount(threads_);
    if (!decompressor.begin()) return fail(FrameReaderDecompressorRefused, "");
    return FrameReaderOk;
}

bool AviFrameReader::canRead() const {
    return decompressor.begun() && outputBuffer && int64_t(outputSize) >= pictureBytes();
}

uint8_t* AviFrameReader::readNextFrame() {
    if (position < firstFrame || position >= endFrame || !canRead()) return nullptr;
    if (position < decompressor.reachableFrom()) {
        // Already passed (after a failure): decode again from a key frame.
        decompressor.restart(position);
        if (!decompressor.skipTo(position, feed_)) return nullptr;
    }
    if (!decompressor.decode(position, feed_, outputBuffer)) return nullptr;
    ++position;
    return outputBuffer;
}

uint8_t* AviFrameReader::readFrame(int32_t n) {
    const int64_t a = int64_t(firstFrame) + n;
    if (a < firstFrame || a >= endFrame || !canRead()) return nullptr;
    const int32_t target = int32_t(a);
    // Decoding on from where the decoder is gives the same picture as starting
    // at the key frame before the target, and is cheaper when the target lies
    // ahead in the same group of pictures.
    const bool onward = target >= decompressor.reachableFrom() &&
                        decompressor.keyFrameAtOrBefore(target) <= decompressor.nextSample();
    if (!onward) decompressor.restart(target);
    if (!decompressor.skipTo(target, feed_)) return nullptr;
    position = target;
    return readNextFrame();
}

void AviFrameReader::close() {
    decompressor.close();
    stream.close();
    path.clear();
    position = -1;
}

}  // namespace quovis
