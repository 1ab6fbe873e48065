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
        outputBuffer = buffer;
        outputSize = size;
    }
    int64_t pictureBytes() const { return int64_t(width) * 3 * int64_t(height); }
    // Why the last open failed, in words (empty after a success).
    const std::string& failure() const { return failure_; }
    // Frame threads for the decoder; 0 lets FFmpeg choose. Takes effect at open.
    void setThreadCount(int threads) { threads_ = threads; }
    std::string describe() const { return decompressor.describe(); }

    uint8_t* outputBuffer = nullptr;  // the caller's
    int32_t outputSize = 0;
    media::VideoStream stream;
    media::StreamInfo info;  // a copy of the stream's figures, kept after close
    std::string path;
    int32_t width = 0;
    int32_t height = 0;
    int32_t frameCount = 0;
    int32_t firstFrame = 0;
    int32_t endFrame = 0;
    int32_t position = -1;  // -1 while nothing is open
    media::Decoder decompressor;

private:
    int32_t fail(int32_t error, const std::string& why);
    bool canRead() const;

    media::StreamFeed feed_{stream};
    std::string failure_;
    int threads_ = 0;
};

}  // namespace quovis
