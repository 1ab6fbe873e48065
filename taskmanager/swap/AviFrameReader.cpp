/*
 * Decodes the first video stream of a file, frame by frame, into the caller's RGB buffer. open
 * passes the path to the media layer, keeps the stream's figures, sets position to the first frame
 * and starts the decoder; any failure closes everything and keeps a message. readNextFrame decodes
 * the frame at position and steps on. readFrame moves the decoder to a numbered frame and then
 * reads through readNextFrame. A buffer of at least pictureBytes must be set before any frame can
 * be read.
 */
#include "taskmanager/swap/AviFrameReader.h"

#include "media/VideoOpen.h"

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

// Several media failures share one code: a stream that is too large is reported as out of memory.
// The return after the switch covers a kind value outside the listed ones.
int32_t errorOf(media::OpenFailure::Kind kind) {
    switch (kind) {
        case media::OpenFailure::Kind::NoVideoStream:
            return FrameReaderNoVideoStream;
        case media::OpenFailure::Kind::UnreadableStreams:
            return FrameReaderUnreadableFormat;
        case media::OpenFailure::Kind::OutOfMemory:
        case media::OpenFailure::Kind::TooLarge:
            return FrameReaderOutOfMemory;
        case media::OpenFailure::Kind::NoFrames:
            return FrameReaderEmptyStream;
        case media::OpenFailure::Kind::NoDecoder:
            return FrameReaderNoDecompressor;
    }
    return FrameReaderNoVideoStream;
}

}  // namespace

AviFrameReader::AviFrameReader() = default;

AviFrameReader::~AviFrameReader() {
    close();
}

// Closing first means a failed open leaves nothing half open. The media layer's own reason is used
// over the fixed text when it gives one.
int32_t AviFrameReader::fail(int32_t error, const std::string& why) {
    close();
    failure_ = why.empty() ? frameReaderErrorText(error) : why;
    return error;
}

int32_t AviFrameReader::open(const std::string& filePath) {
    close();
    failure_.clear();
    const auto opened = media::openVideo(filePath, stream_, decompressor_);
    if (!opened) return fail(errorOf(opened.error().kind), opened.error().reason);
    path_ = filePath;
    info_ = opened->info;
    width_ = opened->width;
    height_ = opened->height;
    frameCount_ = opened->frameCount;
    firstFrame_ = opened->firstFrame;
    endFrame_ = opened->endFrame;
    position_ = firstFrame_;
    // The thread count is set before begin because it takes effect when the decoder starts.
    decompressor_.setThreadCount(threads_);
    if (!decompressor_.begin()) return fail(FrameReaderDecompressorRefused, "");
    return FrameReaderOk;
}

bool AviFrameReader::canRead() const {
    // Example: a 1920 x 1080 stream needs 1920 * 3 * 1080 = 6,220,800 bytes of buffer.
    return decompressor_.begun() && outputBuffer_ && int64_t(outputSize_) >= pictureBytes();
}

uint8_t* AviFrameReader::readNextFrame() {
    if (position_ < firstFrame_ || position_ >= endFrame_ || !canRead()) return nullptr;
    if (position_ < decompressor_.reachableFrom()) {
        // Already passed (after a failure): decode again from a key frame.
        decompressor_.restart(position_);
        if (!decompressor_.skipTo(position_, feed_)) return nullptr;
    }
    if (!decompressor_.decode(position_, feed_, outputBuffer_)) return nullptr;
    ++position_;
    return outputBuffer_;
}

uint8_t* AviFrameReader::readFrame(int32_t n) {
    // The sum is worked in 64 bits, so a large n cannot wrap, and a negative n falls below
    // firstFrame and gives null. Example: firstFrame 0, endFrame 100 and n 100 give a = 100, which
    // returns null.
    const int64_t a = int64_t(firstFrame_) + n;
    if (a < firstFrame_ || a >= endFrame_ || !canRead()) return nullptr;
    const int32_t target = int32_t(a);
    // Decoding on from where the decoder is gives the same picture as starting
    // at the key frame before the target, and is cheaper when the target lies
    // ahead in the same group of pictures.
    const bool onward = target >= decompressor_.reachableFrom() &&
                        decompressor_.keyFrameAtOrBefore(target) <= decompressor_.nextSample();
    if (!onward) decompressor_.restart(target);
    if (!decompressor_.skipTo(target, feed_)) return nullptr;
    position_ = target;
    return readNextFrame();
}

void AviFrameReader::close() {
    // The width, height and other stream figures are not cleared, so they can still be read after
    // close.
    decompressor_.close();
    stream_.close();
    path_.clear();
    position_ = -1;
}

}  // namespace quovis
