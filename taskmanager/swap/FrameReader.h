#pragma once
// Decoded frames of a video, one after the other, for the task manager: its
// video properties and the scene-change analysis.

#include <cstdint>
#include <string>

namespace quovis {

// Results of FrameReader::open; callers only tell 0 from the rest.
enum FrameReaderError : int32_t {
    FrameReaderOk = 0,
    FrameReaderNoVideoStream = 3,         // no video stream that can be opened
    FrameReaderUnreadableFormat = 7,      // the stream's information or format cannot be read
    FrameReaderOutOfMemory = 9,           // no memory for the frame buffers
    FrameReaderEmptyStream = 12,          // width, height or length of 0 or less
    FrameReaderNoDecompressor = 14,       // no decoder for this format
    FrameReaderDecompressorRefused = 15,  // the decoder refuses to start
};

// What a result of open means, for messages.
const char* frameReaderErrorText(int32_t error);

class FrameReader {
public:
    virtual ~FrameReader() = default;
    virtual int32_t open(const std::string& path) = 0;
    // Frame n counted from the first frame; null when outside the stream or
    // when it cannot be decoded.
    virtual uint8_t* readFrame(int32_t n) = 0;
    // The frame at position, then position + 1; null at the end or when the
    // frame cannot be decoded (position then stays).
    virtual uint8_t* readNextFrame() = 0;
    virtual void close() = 0;
};

}  // namespace quovis
