#pragma once
// A decoder for one video stream: FFmpeg's decoder for the stream's codec, used
// as it is, turned into "sample n gives frame n".
//
// FFmpeg decoders may hold frames back (B-frames are reordered, frame threads
// work on several frames at once), so the picture of frame n may only come out
// after later samples went in. The decoder therefore pulls samples ahead from a
// SampleFeed until frame n has come out, numbers the pictures in the order the
// decoder gives them, and at the end of the stream drains the decoder so that
// the last frames come out too. A sample that stores nothing (a dropped frame)
// or that the decoder refuses repeats the picture before it, so the numbering
// stays in step.
//
// Frame numbers are display positions counted from the stream's first frame,
// as when the whole stream is decoded from its start. Decoding that starts at
// a key frame k further on must find the number of k's picture: with an open
// group of pictures, B-frames that follow k in the file are shown before it
// (and FFmpeg drops them when it starts at k). For codecs that reorder, a
// restart therefore begins at the key frame before k, recognises k's picture
// by its timestamp (each packet carries its sample number), counts the
// pictures that came out before it from samples after k, and numbers from
// there.
//
// Pictures are in the decoder's pixel format (24-bit RGB unless told
// otherwise), rows top-down, exactly width x bytesPerPixel bytes per row,
// never scaled. Colours follow the stream's matrix and range, the same for
// every pixel format; an untagged stream is taken as BT.601 below 720 lines
// and BT.709 from 720 lines up, limited range (full range for the JPEG pixel
// formats). A stream's own alpha is dropped: 32-bit pictures are opaque.
//
// Threads: one thread at a time uses a Decoder.

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>

#include "media/PixelFormat.h"
#include "media/StoredPicture.h"
#include "media/VideoStream.h"

struct AVCodec;
struct AVCodecContext;
struct AVCodecParameters;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace quovis::media {

// Where the decoder gets compressed samples from.
class SampleFeed {
public:
    enum class Status { Ok, End, Failed };
    virtual ~SampleFeed() = default;
    // Sample n: data and size stay valid until the next call. End when n is
    // past the stream, Failed when it cannot be read.
    virtual Status sample(int32_t n, const uint8_t*& data, int32_t& size) = 0;
};

// Feeds straight from a VideoStream into a buffer of its own.
class StreamFeed : public SampleFeed {
public:
    explicit StreamFeed(VideoStream& stream) : stream_(stream) {}
    Status sample(int32_t n, const uint8_t*& data, int32_t& size) override;

private:
    VideoStream& stream_;
    std::vector<uint8_t> buffer_;
};

class Decoder {
public:
    Decoder();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Finds FFmpeg's decoder for the stream's codec; false when there is none.
    // Pictures are made width x height (the stream's frame rectangle).
    bool locate(const VideoStream& stream);
    bool located() const { return codec_ != nullptr; }
    // Opens the decoder; false when it refuses. Decoding then starts at the
    // stream's first frame.
    bool begin();
    void end();
    bool begun() const { return context_ != nullptr; }
    // Closes everything locate and begin acquired.
    void close();

    // Starts over so that frame n (and any after it) can be decoded next:
    // everything held is dropped and feeding begins at a key frame before n.
    void restart(int32_t n);
    // The nearest key frame at or before n that the stream claims and the
    // decoder has not found to be another kind of frame.
    int32_t keyFrameAtOrBefore(int32_t n) const;
    // The sample the next feed asks for.
    int32_t nextSample() const { return nextFeed_; }
    // The lowest frame number the decoder can still give without a restart.
    int32_t reachableFrom() const;

    // Feeds samples up to n - 1 without making pictures (bringing the decoder
    // up to frame n); false when a sample cannot be read.
    bool skipTo(int32_t n, SampleFeed& feed);
    // Decodes frame n into picture (pictureBytes()); a null picture
    // decodes without converting. False when the frame cannot be had: a sample
    // cannot be read, the decoder fails, or n is before reachableFrom().
    bool decode(int32_t n, SampleFeed& feed, uint8_t* picture);
    // Decodes frame n as decode does, but keeps its planes as decoded
    // instead of converting them.
    bool decodeStored(int32_t n, SampleFeed& feed, StoredPicture& stored);
    // Converts a stored picture into picture (pictureBytes()), exactly as
    // decode would have converted the frame.
    bool convertStored(const StoredPicture& stored, uint8_t* picture);
    // The bytes decodeStored keeps of one frame, from the stream's declared
    // pixel format (4 bytes a pixel when it declares none).
    int64_t storedPictureBytes() const;

    // "FFmpeg <codec name> (<long name>)", or "uncompressed" for raw video.
    std::string describe() const;
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    // The layout decode writes; set before decoding (openVideo sets it).
    void setPixelFormat(PixelFormat format);
    PixelFormat pixelFormat() const { return format_; }
    int64_t rowBytes() const { return int64_t(width_) * bytesPerPixel(format_); }
    int64_t pictureBytes() const { return rowBytes() * int64_t(height_); }

    // Frame threads used by begin(); 0 lets FFmpeg choose from the cores.
    void setThreadCount(int threads) { threads_ = threads; }

private:
    // The planes and colours of a frame, decoded or stored.
    struct FrameView {
        const uint8_t* data[4] = {};
        int linesize[4] = {};
        int width = 0;
        int height = 0;
        int format = -1;
        int colorspace = 0;
        int colorRange = 0;
    };
    struct Ready {
        int32_t number;
        AVFrame* frame;  // null: a black picture (a repeat with nothing before it)
    };
    struct Fed {
        int32_t sample;
        bool repeat;  // stores nothing or was refused: repeats the picture before it
    };

    bool feedOne(SampleFeed& feed);
    bool provesKey(const AVFrame* frame, int32_t claimed) const;
    bool checkClaimedKey(const AVFrame* frame);
    void startOver(int32_t n);
    void receiveAll();
    void takeDecoded(AVFrame* frame);
    void putOut(AVFrame* frame);
    void number(AVFrame* frame);
    void resolveAnchor(bool keyPictureSeen);
    void emitRepeats();
    void dropBefore(int32_t n);
    void clearHeld();
    bool decodeWith(int32_t n, SampleFeed& feed, const std::function<bool(const AVFrame*)>& take);
    bool convert(const AVFrame* frame, uint8_t* picture);
    bool convertView(const FrameView& frame, uint8_t* picture);
    void fillBlack(uint8_t* picture, std::size_t rowBytes, int rows) const;

    const AVCodec* codec_ = nullptr;
    AVCodecParameters* parameters_ = nullptr;  // a copy, owned
    AVCodecContext* context_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* received_ = nullptr;
    SwsContext* sws_ = nullptr;
    int swsColourKey_ = -1;  // matrix and range the sws context was set up for
    int swsWidth_ = 0;       // size and pixel format it converts
    int swsHeight_ = 0;
    int swsFormat_ = -1;
    PixelFormat format_ = PixelFormat::Rgb24;
    std::vector<uint8_t> convertBuffer_;  // for a frame whose size differs from the stream's
    std::vector<uint8_t> palette_;        // the stream's colours, given with every sample
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t firstFrame_ = 0;
    int threads_ = 0;
    bool raw_ = false;
    bool reorders_ = false;  // the codec may show pictures in another order than stored
    const VideoStream* stream_ = nullptr;  // for its key frames (read-only, thread-safe)

    // Decoding state since the last restart.
    int32_t nextFeed_ = 0;      // next sample to feed
    int32_t nextOut_ = 0;       // number of the next picture to come out
    bool drained_ = false;      // the end of the stream was fed
    std::deque<Fed> inFlight_;  // fed samples whose picture has not come out, in feed order
    std::deque<Ready> ready_;   // pictures out and not yet taken, in number order
    // While anchor_ >= 0 the numbers are not known yet: pictures wait in
    // unnumbered_ until the picture of key sample anchor_ comes out.
    int32_t anchor_ = -1;
    int32_t asked_ = 0;  // the frame restart was asked for
    // Old writers mark every frame a key frame in the index. The first picture
    // after a restart shows whether decoding began at a true key frame; when
    // not, the claim is noted and decoding starts over from an earlier key
    // frame. For codecs that reorder, the anchor must be a true key frame
    // too: a restart at an anchor not yet proven first decodes from the
    // anchor alone (probing) to see its first picture, then starts over.
    int32_t startedAt_ = -1;  // the claimed key sample feeding began at; -1: checked
    bool probing_ = false;
    bool startOver_ = false;       // a claim was just proven or refuted: restart
    std::set<int32_t> falseKeys_;  // claimed key frames the decoder found to be none
    std::set<int32_t> trueKeys_;   // anchors proven to be key frames
    std::deque<AVFrame*> unnumbered_;
    AVFrame* last_ = nullptr;  // the latest picture out, for repeats
};

}  // namespace quovis::media
