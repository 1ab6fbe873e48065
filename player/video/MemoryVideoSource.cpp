/*
 * Holds the memory source's life cycle: open reads the stream's figures and sizes the pictures
 * without decoding, decodeAll fills frames_ and decoded_ with one slot per frame and then locks or
 * drops them, and playback converts the stored frame at position into pictures_ when asked. A
 * frame's slot is its sample number minus firstFrame, in decodeAll and convertInto alike. Playing
 * hangs on loaded_ and started_: start succeeds only after a decodeAll that kept its frames, and
 * stop or close clears started_. Open and the destructor call close first, since close releases
 * frames, decoder, stream, pictures and window from any state.
 */
#include "player/video/MemoryVideoSource.h"

#include <algorithm>
#include <climits>
#include <new>

#include "media/VideoOpen.h"
#include "player/video/AviVideoSource.h"
#include "player/video/ResidentMemory.h"

namespace quovis {

MemoryVideoSource::MemoryVideoSource(PixelFormat format) : format_(format) {}

MemoryVideoSource::~MemoryVideoSource() {
    close();
}

Result<void> MemoryVideoSource::open(const std::string& path, FrameSink* sink) {
    // Reopening first releases everything the previous stream held.
    close();
    const auto opened = media::openVideo(path, stream_, decoder_, format_);
    if (!opened) return failure(openFailureReason(opened.error()));
    description_ = decoderDescription(decoder_);
    // Kept so that memoryBytes can answer before anything is decoded.
    storedBytes_ = decoder_.storedPictureBytes();
    // Sized for the converted window picture, not for a stored frame.
    pictures_.allocate(std::size_t(opened->pictureBytes()));
    setOpened(StreamFigures{opened->firstFrame, opened->endFrame, opened->frameCount, opened->width,
                            opened->height, opened->info.scale, opened->info.rate,
                            opened->info.declaredLength},
              sink);
    return {};
}

int64_t MemoryVideoSource::memoryBytes() const {
    // One stored frame's bytes times the frame count: 1920x1080 at 1.5 bytes a pixel is 3,110,400
    // bytes, so 100 frames take 311,040,000.
    return storedBytes_ * frameCount();
}

bool MemoryVideoSource::decodeAll(const std::atomic<bool>& cancel,
                                  std::atomic<int64_t>& framesDone) {
    // Cleared first so that a cancelled or failed run leaves start refusing and lockedInMemory
    // false.
    loaded_ = false;
    if (!stream_.isOpen() || !decoder_.begin()) return false;
    // Unlocks and frees the frames of an earlier run before the vectors are filled anew.
    dropFrames();
    try {
        // A failed allocation here or in any decode ends in the bad_alloc handler, which drops
        // everything.
        frames_.assign(std::size_t(frameCount()), {});
        decoded_.assign(std::size_t(frameCount()), false);
        media::StreamFeed feed(stream_);
        for (int32_t n = firstFrame(); n < endFrame(); ++n) {
            if (cancel.load(std::memory_order_relaxed)) break;
            // After a frame the decoder lost, it starts over at the next one.
            if (n < decoder_.reachableFrom()) {
                decoder_.restart(n);
                // A frame the decoder cannot reach again keeps false in decoded_ and is not added
                // to framesDone.
                if (!decoder_.skipTo(n, feed)) continue;
            }
            const std::size_t k = std::size_t(n - firstFrame());
            // A frame that fails to decode keeps false, and convertInto refuses it later.
            decoded_[k] = decoder_.decodeStored(n, feed, frames_[k]);
            framesDone.fetch_add(1, std::memory_order_relaxed);
        }
        // A cancel seen after the loop fails the run even when every frame was decoded.
        loaded_ = !cancel.load(std::memory_order_relaxed);
    } catch (const std::bad_alloc&) {
        loaded_ = false;
    }
    // The decoder is ended on every path, bad_alloc included, before the frames are kept or
    // dropped.
    decoder_.end();
    if (loaded_)
        lockFrames();
    else
        dropFrames();
    // Every sample is in memory now: the file is no longer needed.
    stream_.close();
    return loaded_;
}

void MemoryVideoSource::lockFrames() {
    locked_ = 0;
    // Stops at the first refusal, so the locked frames are a prefix; dropFrames unlocks exactly
    // that prefix.
    while (locked_ < frames_.size() &&
           lockResident(frames_[locked_].bytes.data(), frames_[locked_].bytes.size()))
        ++locked_;
}

void MemoryVideoSource::dropFrames() {
    for (std::size_t k = 0; k < locked_; ++k)
        unlockResident(frames_[k].bytes.data(), frames_[k].bytes.size());
    locked_ = 0;
    frames_.clear();
    // Asks for the vector's own storage back too, not only the frames' bytes.
    frames_.shrink_to_fit();
    decoded_.clear();
}

bool MemoryVideoSource::start(int32_t offset) {
    pictures_.forgetPrepared();
    // Summed in 64 bits so that a large offset cannot overflow; the clamped value only sets
    // position, and the range check uses target.
    const int64_t target = int64_t(firstFrame()) + offset;
    // position moves even when the offset is refused, as a live source's does.
    setPosition(int32_t(std::clamp<int64_t>(target, INT32_MIN, INT32_MAX)));
    // target equal to endFrame is accepted: the source then stands at the end, and prepareNext and
    // nextFrame return false.
    started_ = loaded_ && target >= firstFrame() && target <= endFrame();
    return started_;
}

bool MemoryVideoSource::convertInto(uint8_t* picture) {
    // Callers reach here only with position in [firstFrame, endFrame) after a start that required
    // loaded_.
    const std::size_t k = std::size_t(position() - firstFrame());
    if (!decoded_[k]) return false;
    return decoder_.convertStored(frames_[k], picture);
}

bool MemoryVideoSource::prepareNext() {
    if (!started_ || position() < firstFrame() || position() >= endFrame()) return false;
    return pictures_.prepare([this](uint8_t* picture) { return convertInto(picture); });
}

bool MemoryVideoSource::nextFrame(bool drawIt) {
    if (!started_ || position() < firstFrame() || position() >= endFrame()) return false;
    if (!pictures_.advance([this](uint8_t* picture) { return convertInto(picture); }))
        return false;
    // Position moves only after pictures_ produced the frame; a failed frame leaves it where it
    // was.
    setPosition(position() + 1);
    return drawIt ? draw() : true;
}

Picture MemoryVideoSource::picture() const {
    return pictures_.picture(width(), height(), format_);
}

bool MemoryVideoSource::draw() {
    return pictures_.draw(window(), picture(), drawX(), drawY());
}

bool MemoryVideoSource::seekAndShow(int32_t offset, bool drawIt) {
    // With firstFrame 5, offset 3 and position 8, the frame is next in line already: it is shown
    // by nextFrame and drawn whatever drawIt says, and a prepared picture is kept.
    if (int64_t(firstFrame()) + offset == position()) return nextFrame(true);
    if (!start(offset)) return false;
    return nextFrame(drawIt);
}

bool MemoryVideoSource::redraw() {
    return pictures_.redraw(window(), picture(), drawX(), drawY());
}

void MemoryVideoSource::stop() {
    pictures_.forgetPrepared();
    started_ = false;
}

bool MemoryVideoSource::close() {
    // Playback is stopped before the decoder goes; the stream's figures from setOpened remain.
    stop();
    decoder_.close();
    stream_.close();
    dropFrames();
    loaded_ = false;
    pictures_.release();
    forgetWindow();
    return true;
}

std::string MemoryVideoSource::describe() const {
    return description_;
}

Result<std::unique_ptr<PreDecodedSource>> createMemoryVideoSource(const std::string& path,
                                                                  FrameSink* window) {
    auto source = std::make_unique<MemoryVideoSource>();
    if (Result<void> opened = source->open(path, window); !opened) {
        // The failed source is closed before it is discarded, and only open's reason is returned.
        source->close();
        return failure(opened.error());
    }
    return source;
}

}  // namespace quovis
