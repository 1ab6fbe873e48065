#pragma once
// Video sources that decode their whole stream into memory before they play,
// for machines whose live decoding cannot keep up: the frames are kept as the
// decoder made them (8-bit 4:2:0 takes 1.5 bytes a pixel) and converted to
// the window's picture when shown, so that playing costs only the conversion
// and the paint. The frames are locked in memory where the system allows it:
// a frame the system has paged out, or is scanning to reclaim, stalls the
// paint that needs it.
//
// Threads: decodeAll runs on one thread (the pre-decoder's) while no other
// operation of the source runs; every other operation runs on the
// user-interface thread, before decodeAll starts or after it has returned
// (the pre-decoder's join hands the frames over).

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "media/Decoder.h"
#include "media/StoredPicture.h"
#include "media/VideoStream.h"
#include "player/video/FramePictures.h"
#include "player/video/VideoSource.h"

namespace quovis {

class PreDecodedSource : public VideoSource {
public:
    // The bytes the decoded stream takes in memory, known from open.
    virtual int64_t memoryBytes() const = 0;
    // Decodes every frame into memory, adding one to framesDone per frame.
    // A frame that cannot be decoded is kept as such (showing it fails, as a
    // live source's does). False when cancel was set (the frames decoded so
    // far are dropped) or memory ran out.
    virtual bool decodeAll(const std::atomic<bool>& cancel, std::atomic<int64_t>& framesDone) = 0;
    // Whether every decoded frame is locked in memory, safe from the
    // system's paging while it plays (true where nothing needs locking).
    virtual bool lockedInMemory() const { return true; }
};

class MemoryVideoSource : public PreDecodedSource {
public:
    explicit MemoryVideoSource(PixelFormat format = PixelFormat::Rgb32);
    ~MemoryVideoSource() override;
    MemoryVideoSource(const MemoryVideoSource&) = delete;
    MemoryVideoSource& operator=(const MemoryVideoSource&) = delete;

    // Opens the stream and finds its decoder; nothing is decoded yet.
    Result<void> open(const std::string& path, FrameSink* window) override;
    int64_t memoryBytes() const override;
    bool decodeAll(const std::atomic<bool>& cancel, std::atomic<int64_t>& framesDone) override;
    bool lockedInMemory() const override { return locked_ == frames_.size() && loaded_; }

    // Fails until decodeAll has succeeded.
    bool start(int32_t offset) override;
    bool seekAndShow(int32_t offset, bool draw) override;
    bool nextFrame(bool draw) override;
    bool prepareNext() override;
    bool redraw() override;
    void stop() override;
    bool close() override;
    std::string describe() const override;

    // The picture on screen: the frame before position.
    Picture picture() const;

private:
    // Converts the stored frame at position into picture.
    bool convertInto(uint8_t* picture);
    bool draw();
    // Locks the decoded frames in memory, as many as the system allows.
    void lockFrames();
    void dropFrames();

    PixelFormat format_;
    media::VideoStream stream_;
    media::Decoder decoder_;  // decodes in decodeAll, converts afterwards
    std::string description_;
    int64_t storedBytes_ = 0;  // of one frame

    std::vector<media::StoredPicture> frames_;  // by frame from firstFrame
    std::vector<bool> decoded_;                 // which of frames_ hold a picture
    bool loaded_ = false;                       // decodeAll succeeded
    std::size_t locked_ = 0;                    // frames_[0, locked_) are locked

    FramePictures pictures_;  // in format_
    bool started_ = false;
};

// A MemoryVideoSource opened on path, or the reason it cannot be opened.
Result<std::unique_ptr<PreDecodedSource>> createMemoryVideoSource(const std::string& path,
                                                                  FrameSink* window);

}  // namespace quovis
