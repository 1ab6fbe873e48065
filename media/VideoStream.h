#pragma once
// The first video stream of a file, seen as numbered compressed samples: what
// the player's video source and the task manager's frame reader read. Any file
// FFmpeg opens works; AVI files give their own header figures.
//
// Threads: open and close run while no other thread uses the stream. Reading a
// sample takes the stream's lock, so a reading thread and the user-interface
// thread may read at the same time; the sample table behind sampleSize and
// the key-frame search is built by open and never changes, so it is read
// without the lock.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "common/Result.h"
#include "media/AviHeader.h"

struct AVFormatContext;
struct AVCodecParameters;
struct AVPacket;

namespace quovis::media {

// Packs four characters in file order, first character lowest.
constexpr uint32_t fourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}
std::string fourCCText(uint32_t code);

struct StreamInfo {
    uint32_t handler = 0;      // the stream handler's code, in file order
    uint32_t compression = 0;  // the format's compression code (0: uncompressed RGB)
    int32_t scale = 1;         // frames per second = rate / scale
    int32_t rate = 0;
    int32_t start = 0;   // sample number of the first frame
    int32_t length = 0;  // frames
    // The frames the file's header claims (an AVI stream header's length,
    // another container's frame count); 0 when it names none. It differs
    // from length when the file lost frames its header still counts.
    int32_t declaredLength = 0;
    FrameRect frame;  // never empty once open: filled from the format if the file leaves it so
    int32_t width() const {
        return frame.right >= frame.left ? frame.right - frame.left : frame.left - frame.right;
    }
    int32_t height() const {
        return frame.bottom >= frame.top ? frame.bottom - frame.top : frame.top - frame.bottom;
    }
};

class VideoStream {
public:
    enum class Failure {
        None,
        CannotOpen,
        UnreadableStreams,
        NoVideoStream,
        NoFrames,
        OutOfMemory
    };

    VideoStream();
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // Opens the first video stream. On failure the result says why, failure()
    // tells the kind, and nothing stays open.
    Result<> open(const std::string& path);
    // The kind of the last open's failure.
    Failure failure() const { return failure_; }
    void close();
    bool isOpen() const { return format_ != nullptr; }

    const StreamInfo& info() const { return info_; }
    int32_t firstFrame() const { return info_.start; }
    int32_t endFrame() const { return info_.start + info_.length; }
    // The codec figures FFmpeg found; owned by the stream, valid while open.
    const AVCodecParameters* codecParameters() const;
    // The colours of a palettised stream (AVPALETTE_SIZE bytes, as FFmpeg's
    // decoders take them); empty for other streams.
    const std::vector<uint8_t>& palette() const { return palette_; }

    // Bytes of sample n (0 for a dropped frame); -1 outside the stream.
    int32_t sampleSize(int32_t n) const;
    // The nearest key frame at or before n; firstFrame() when none is marked,
    // -1 outside the stream.
    int32_t keyFrameAtOrBefore(int32_t n) const;
    bool isKeyFrame(int32_t n) const { return n >= 0 && keyFrameAtOrBefore(n) == n; }

    // Copies sample n into buffer (room bytes). Returns its byte count, or -1
    // when it is outside the stream, larger than room, or cannot be read.
    int32_t readSample(int32_t n, uint8_t* buffer, std::size_t room);
    // The same into a vector grown as needed.
    int32_t readSample(int32_t n, std::vector<uint8_t>& buffer);

    // Every packet of the video stream in the order the file stores them,
    // from its start to the end of the file, past whatever length the header
    // and the index give (files joined end to end hold more): for counting
    // what a file really holds. restartFileOrder opens the file afresh at its
    // start; readInFileOrder then gives the next packet's byte count (0 for
    // one that stores nothing), or -1 at the end of the file or at a read
    // error. A readSample afterwards finds its sample again by seeking.
    bool restartFileOrder();
    int32_t readInFileOrder(std::vector<uint8_t>& buffer);

private:
    struct Sample {
        int64_t timestamp = 0;  // the demuxer's decoding timestamp of the sample
        int64_t pos = -1;       // its byte position, when found by scanning; -1 unknown
        int32_t size = 0;       // 0: nothing stored (a dropped frame)
        int32_t keyAtOrBefore = -1;
        bool key = false;
        bool present = false;
    };

    Result<> openFormat();
    Result<> refuse(Failure kind, std::string reason);
    bool buildTableFromIndex();
    bool buildTableByScanning();
    void finishTable();
    void readPalette();
    bool seekTo(int32_t n);
    int32_t readLocked(int32_t n, uint8_t* buffer, std::size_t room, std::vector<uint8_t>* grow);

    std::string path_;
    Failure failure_ = Failure::None;
    AVFormatContext* format_ = nullptr;
    AVPacket* packet_ = nullptr;  // guarded by mutex_
    int streamIndex_ = -1;
    bool isAvi_ = false;
    StreamInfo info_;
    std::vector<Sample> samples_;   // index: sample number - info_.start; fixed while open
    std::vector<uint8_t> palette_;  // set by open, fixed while open
    std::mutex mutex_;              // guards format_'s reading state, packet_, nextRead_, held_
    int32_t nextRead_ = -1;         // the sample the next packet is expected to be; -1 unknown
    bool held_ = false;             // packet_ holds a packet read ahead but not yet used
};

}  // namespace quovis::media
