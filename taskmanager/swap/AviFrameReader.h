#pragma once
// The frame reader over the media layer: the first video stream of a file,
// decoded by FFmpeg into 24-bit RGB pictures, R G B, rows top-down, exactly
// width x 3 bytes per row (no row padding, whatever the width).
//
// One thread at a time uses a reader.

#include <cstdint>
#include <string>

#include "media/Decoder.h"
#include "media/VideoStream.h"
#include "taskmanager/swap/FrameReader.h"

namespace quovis {

class AviFrameReader : public FrameReader {
public:
    AviFrameReader();
    ~AviFrameReader() override;
    AviFrameReader(const AviFrameReader&) = delete;
    AviFrameReader& operator=(const AviFrameReader&) = delete;

    int32_t open(const std::string& path) override;
    uint8_t* readFrame(int32_t n) override;
    uint8_t* readNextFrame() override;
    void close() override;

    // The caller's picture buffer; reading needs at least pictureBytes().
    void setOutputBuffer(uint8_t* buffer, int32_t size) {
        outputBuffer_ = buffer;
        outputSize_ = size;
    }
    int64_t pictureBytes() const { return int64_t(width_) * 3 * int64_t(height_); }
    // Why the last open failed, in words (empty after a success).
    const std::string& failure() const { return failure_; }
    // Frame threads for the decoder; 0 lets FFmpeg choose. Takes effect at open.
    void setThreadCount(int threads) { threads_ = threads; }
    std::string describe() const { return decompressor_.describe(); }

    // The stream's figures, as open found them; they stay after close.
    const media::StreamInfo& info() const { return info_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t frameCount() const { return frameCount_; }
    int32_t firstFrame() const { return firstFrame_; }
    int32_t endFrame() const { return endFrame_; }  // firstFrame + frameCount
    // The open file's path; empty while nothing is open.
    const std::string& path() const { return path_; }
    // Sample number of the frame readNextFrame gives; -1 while nothing is open.
    int32_t position() const { return position_; }

private:
    int32_t fail(int32_t error, const std::string& why);
    bool canRead() const;

    uint8_t* outputBuffer_ = nullptr;  // the caller's
    int32_t outputSize_ = 0;
    media::VideoStream stream_;
    media::StreamInfo info_;
    std::string path_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t frameCount_ = 0;
    int32_t firstFrame_ = 0;
    int32_t endFrame_ = 0;
    int32_t position_ = -1;
    media::Decoder decompressor_;
    media::StreamFeed feed_{stream_};  // after stream_, which it reads
    std::string failure_;
    int threads_ = 0;
};

}  // namespace quovis
