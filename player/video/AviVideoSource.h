#pragma once
// The player's video source: the first video stream of a file, read ahead in
// chunks by a reading thread and decoded and drawn on the user-interface
// thread, one frame per nextFrame. Two pictures: the one on screen, which the
// window wraps without copying and which stays unchanged until the next frame
// is shown, and the one prepareNext decodes the next frame into; showing the
// next frame exchanges their roles.
//
// Threads and what they own:
// - The user-interface thread calls every operation. It owns the stream's
//   figures, position, the decoder and the two pictures, and it is the only
//   one that swaps fillChunk_ and playChunk_ - only between taking canPlay_
//   and releasing canRead_, that is while the reader waits for canRead_.
// - The reading thread (one per started source) fills *fillChunk_ after it
//   took canRead_, reading both chunk pointers afresh each time; it reads the
//   stream under the stream's own lock and the end of the stream from its view
//   (ReaderView, set before it starts and never changed while it runs).
//
// Semaphores (maximum count 1): canPlay_ "the fill chunk is complete",
// canRead_ "the reader may fill the new fill chunk, or wake up to finish",
// finish_ "stop request", finished_ "the reader has ended"; and the process's
// disk semaphore, held by a reader during each fill but the first, so that the
// readers of the two sources on screen take turns at the disk.

#include <memory>
#include <thread>
#include <vector>

#include "media/Decoder.h"
#include "media/VideoOpen.h"
#include "media/VideoStream.h"
#include "player/video/FrameChunk.h"
#include "player/video/FramePictures.h"
#include "player/video/Semaphore.h"
#include "player/video/VideoSource.h"

namespace quovis {

class AviVideoSource : public VideoSource {
public:
    // Pictures are decoded in format; the player's windows paint Rgb32.
    explicit AviVideoSource(PixelFormat format = PixelFormat::Rgb32);
    // Stops the reading thread and closes the stream if the owner has not.
    ~AviVideoSource() override;
    AviVideoSource(const AviVideoSource&) = delete;
    AviVideoSource& operator=(const AviVideoSource&) = delete;

    Result<void> open(const std::string& path, FrameSink* window) override;
    bool start(int32_t offset) override;
    bool seekAndShow(int32_t offset, bool draw) override;
    bool nextFrame(bool draw) override;
    bool prepareNext() override;
    bool redraw() override;
    void stop() override;
    bool close() override;
    // The decoder's description, cut to 127 characters.
    std::string describe() const override;

    // The three digits that number this source's semaphores ("001" for the
    // first source of the process, "000" for the 1000th).
    const std::string& nameSuffix() const { return suffix_; }
    const Semaphore& canPlaySemaphore() const { return canPlay_; }
    // Stop waits on it for the reader to end.
    const Semaphore& finishedSemaphore() const { return finished_; }
    // The chunk frames are decoded from (user-interface thread only).
    const FrameChunk& playChunk() const { return *playChunk_; }
    bool readerRunning() const { return threadRunning_; }
    // The picture on screen: the frame before position.
    Picture picture() const;
    PixelFormat pixelFormat() const { return format_; }

private:
    // What the reading thread needs besides the semaphores and chunks.
    struct ReaderView {
        media::VideoStream* stream = nullptr;
        int32_t frameCount = 0;
        int32_t start = 0;
        int32_t firstFrame = 0;
        int32_t endFrame = 0;
    };

    // Gives the decoder its samples from the play chunk, swapping in the
    // reader's next chunk when the decoder needs a sample past it.
    class ChunkFeed : public media::SampleFeed {
    public:
        explicit ChunkFeed(AviVideoSource& source) : source_(source) {}
        Status sample(int32_t n, const uint8_t*& data, int32_t& size) override;

    private:
        AviVideoSource& source_;
        std::vector<uint8_t> direct_;  // a sample read straight from the stream
    };

    void readerLoop();
    void swapChunks();
    // Decodes the frame at position into the picture not on screen.
    // Decodes the frame at position into picture.
    bool decodeInto(uint8_t* picture);
    bool draw();

    // Set at construction, then only read.
    PixelFormat format_;
    std::string suffix_;

    // Used by both threads; a semaphore is safe from either.
    Semaphore canPlay_;
    Semaphore canRead_;
    Semaphore finish_;
    Semaphore finished_;

    // Handed over by canPlay_/canRead_: the reader fills *fillChunk_ after it
    // took canRead_ and releases canPlay_ when it is complete; the
    // user-interface thread reads *playChunk_, and swaps the two pointers only
    // after taking canPlay_ and before releasing canRead_.
    FrameChunk chunks_[2];
    FrameChunk* fillChunk_ = &chunks_[0];
    FrameChunk* playChunk_ = &chunks_[1];

    // Written by the user-interface thread before the reader starts;
    // read-only while it runs.
    ReaderView view_;

    // Guarded by the stream's own mutex for reading samples (the reader's
    // fills and the user-interface thread's reads behind the play chunk);
    // opened, primed and closed by the user-interface thread only while no
    // reader runs.
    media::VideoStream stream_;

    // User-interface thread only.
    std::thread thread_;
    bool threadRunning_ = false;
    media::Decoder decoder_;
    ChunkFeed chunkFeed_{*this};
    FramePictures pictures_;  // in format_
};

// Why a video cannot be played, in words.
std::string openFailureReason(const media::OpenFailure& failure);
// The decoder's description for the result file, cut to 127 characters.
std::string decoderDescription(const media::Decoder& decoder);

}  // namespace quovis
