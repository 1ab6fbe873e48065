#include "player/video/AviVideoSource.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <system_error>

#include "media/VideoOpen.h"

namespace quovis {
namespace {

constexpr std::size_t kDescriptionLimit = 127;

std::string nextSuffix() {
    // The process-wide instance counter: the first source gets 001, the
    // 1000th 000, the next 001 again.
    static std::mutex mutex;
    static int counter = 0;
    std::lock_guard lock(mutex);
    if (counter == 0) diskSemaphore();
    counter = (counter + 1) % 1000;
    const std::string digits = std::to_string(counter);
    return std::string(3 - digits.size(), '0') + digits;
}

}  // namespace

std::string openFailureReason(const media::OpenFailure& failure) {
    if (!failure.reason.empty()) return failure.reason;
    switch (failure.kind) {
        case media::OpenFailure::Kind::NoVideoStream:
            return "no video stream";
        case media::OpenFailure::Kind::UnreadableStreams:
            return "its streams cannot be read";
        case media::OpenFailure::Kind::OutOfMemory:
            return "out of memory";
        case media::OpenFailure::Kind::NoFrames:
            return "no frames, or a width or height of 0";
        case media::OpenFailure::Kind::TooLarge:
            return "pictures of more than 16384 x 16384 pixels";
        case media::OpenFailure::Kind::NoDecoder:
            return "no decoder for its format";
    }
    return "it cannot be opened";
}

AviVideoSource::AviVideoSource(PixelFormat format)
    : format_(format),
      suffix_(nextSuffix()),
      canPlay_("CanPlay" + suffix_, 0, 1),
      canRead_("CanRead" + suffix_, 1, 1),
      finish_("Finish" + suffix_, 0, 1),
      finished_("Finished" + suffix_, 0, 1) {}

AviVideoSource::~AviVideoSource() {
    stop();
    close();
}

Result<void> AviVideoSource::open(const std::string& path, FrameSink* sink) {
    stop();
    close();
    const auto opened = media::openVideo(path, stream_, decoder_, format_);
    if (!opened) return failure(openFailureReason(opened.error()));
    pictures_.allocate(std::size_t(opened->pictureBytes()));
    setOpened(StreamFigures{opened->firstFrame, opened->endFrame, opened->frameCount, opened->width,
                            opened->height, opened->info.scale, opened->info.rate,
                            opened->info.declaredLength},
              sink);
    return {};
}

bool AviVideoSource::start(int32_t offset) {
    if (threadRunning_) stop();  // Start is meant for a stopped source; never run two readers
    pictures_.forgetPrepared();
    const int64_t target = int64_t(firstFrame()) + offset;
    // position moves even when the offset is refused: the player counts the
    // frames shown from it, and nextFrame then says the sequence is over.
    setPosition(int32_t(std::clamp<int64_t>(target, INT32_MIN, INT32_MAX)));
    if (target < firstFrame() || target > endFrame() || !stream_.isOpen()) return false;

    // Prime the decoder: decode from the key frame before position up to
    // position - 1 without making pictures.
    if (!decoder_.begun() && !decoder_.begin()) return false;
    decoder_.restart(position());
    media::StreamFeed priming(stream_);
    if (!decoder_.skipTo(position(), priming)) {
        decoder_.end();
        return false;
    }

    // Nothing waits on the semaphores now: set them to the protocol's start.
    canRead_.reset(0);
    canPlay_.reset(0);
    finish_.reset(0);
    finished_.reset(0);

    view_ = ReaderView{&stream_, frameCount(), position(), firstFrame(), endFrame()};
    for (FrameChunk& chunk : chunks_) {
        chunk.count = 0;
        chunk.first = 0;
    }
    fillChunk_->offsets.fill(0);
    // The first chunk is read here, without the disk semaphore, so the first
    // frame shows at once.
    fillChunk(*fillChunk_, position(), endFrame(), stream_);
    try {
        thread_ = std::thread([this] { readerLoop(); });
    } catch (const std::system_error&) {  // no thread to be had: Start fails
        decoder_.end();
        return false;
    }
    threadRunning_ = true;
    return true;
}

void AviVideoSource::readerLoop() {
    const ReaderView view = view_;  // written before the thread started
    Semaphore& disk = diskSemaphore();
    while (true) {
        canPlay_.release();
        canRead_.acquire();
        if (finish_.tryAcquire()) break;
        disk.acquire();
        if (finish_.tryAcquire()) {
            disk.release();
            break;
        }
        // The pointers are read now, after the swap that released canRead_.
        const FrameChunk& play = *playChunk_;
        fillChunk(*fillChunk_, play.first + play.count, view.endFrame, *view.stream);
        if (finish_.tryAcquire()) {
            disk.release();
            break;
        }
        disk.release();
    }
    finished_.release();
}

void AviVideoSource::swapChunks() {
    canPlay_.acquire();
    std::swap(fillChunk_, playChunk_);
    canRead_.release();
}

media::SampleFeed::Status AviVideoSource::ChunkFeed::sample(int32_t n, const uint8_t*& data,
                                                            int32_t& size) {
    AviVideoSource& s = source_;
    if (n >= s.endFrame()) return Status::End;
    if (n >= s.playChunk_->first + s.playChunk_->count) s.swapChunks();
    const FrameChunk& play = *s.playChunk_;
    if (n < play.first) {
        // Behind the play chunk (a decoder started over after a failure, or at
        // an earlier key frame than the index claimed): read it straight from
        // the stream, which takes its own lock.
        const int32_t got = s.stream_.readSample(n, direct_);
        if (got < 0) return Status::Failed;
        data = direct_.data();
        size = got;
        return Status::Ok;
    }
    // A chunk the reader could not fill (a read error) holds nothing: the
    // frame fails now, and the next call asks the reader again.
    if (!play.holds(n)) return Status::Failed;
    data = play.frame(n - play.first);
    size = play.frameSize(n - play.first);
    return Status::Ok;
}

bool AviVideoSource::decodeInto(uint8_t* picture) {
    if (position() < decoder_.reachableFrom()) {
        decoder_.restart(position());
        media::StreamFeed direct(stream_);
        if (!decoder_.skipTo(position(), direct)) return false;
    }
    return decoder_.decode(position(), chunkFeed_, picture);
}

bool AviVideoSource::prepareNext() {
    if (position() < firstFrame() || position() >= endFrame()) return false;
    if (!threadRunning_) return false;  // no Start succeeded: no reader to wait for
    return pictures_.prepare([this](uint8_t* picture) { return decodeInto(picture); });
}

bool AviVideoSource::nextFrame(bool drawIt) {
    if (position() < firstFrame() || position() >= endFrame()) return false;
    if (!threadRunning_) return false;  // no Start succeeded: no reader to wait for
    if (!pictures_.advance([this](uint8_t* picture) { return decodeInto(picture); }))
        return false;
    setPosition(position() + 1);
    return drawIt ? draw() : true;
}

Picture AviVideoSource::picture() const {
    return pictures_.picture(width(), height(), format_);
}

bool AviVideoSource::draw() {
    return pictures_.draw(window(), picture(), drawX(), drawY());
}

bool AviVideoSource::seekAndShow(int32_t offset, bool drawIt) {
    if (int64_t(firstFrame()) + offset == position()) return nextFrame(true);
    stop();
    if (!start(offset)) return false;
    return nextFrame(drawIt);
}

bool AviVideoSource::redraw() {
    return pictures_.redraw(window(), picture(), drawX(), drawY());
}

void AviVideoSource::stop() {
    decoder_.end();
    pictures_.forgetPrepared();
    if (!threadRunning_) return;  // no reader: nothing to wait for
    finish_.release();
    canRead_.release();
    finished_.acquire();
    thread_.join();
    threadRunning_ = false;
}

bool AviVideoSource::close() {
    stop();  // the reader reads the stream: it must be gone first
    decoder_.close();
    stream_.close();
    pictures_.release();
    forgetWindow();
    return true;
}

std::string AviVideoSource::describe() const {
    return decoderDescription(decoder_);
}

std::string decoderDescription(const media::Decoder& decoder) {
    std::string text = decoder.located() ? decoder.describe() : "uncompressed";
    if (text.size() > kDescriptionLimit) text.resize(kDescriptionLimit);
    return text;
}

}  // namespace quovis
