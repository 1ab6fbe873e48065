#include "media/FrameCount.h"

#include <vector>

#include "media/Decoder.h"
#include "media/VideoOpen.h"

namespace quovis::media {

namespace {

// The packets in file order, whatever sample number the decoder asks for:
// the decoder numbers what comes out in order, and that order is all a
// count needs.
class FileOrderFeed : public SampleFeed {
public:
    explicit FileOrderFeed(VideoStream& stream) : stream_(stream) {}
    Status sample(int32_t, const uint8_t*& data, int32_t& size) override {
        const int32_t got = stream_.readInFileOrder(buffer_);
        // A read error ends the file as far as any reader gets.
        if (got < 0) return Status::End;
        data = buffer_.data();
        size = got;
        return Status::Ok;
    }

private:
    VideoStream& stream_;
    std::vector<uint8_t> buffer_;
};

bool cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

}  // namespace

Result<FrameCounts> countFrames(const std::string& path, const std::atomic<bool>* cancel) {
    VideoStream stream;
    Decoder decoder;
    const auto opened = openVideo(path, stream, decoder);
    if (!opened) {
        return failure(opened.error().reason.empty() ? "cannot be opened" : opened.error().reason);
    }
    FrameCounts counts;
    counts.declared = opened->info.declaredLength;
    counts.playable = opened->frameCount;
    if (!stream.restartFileOrder() || !decoder.begin()) return failure("cannot start decoding");
    FileOrderFeed feed(stream);
    int32_t n = stream.firstFrame();
    while (!cancelled(cancel)) {
        if (decoder.decode(n, feed, nullptr)) {
            ++counts.decodable;
            ++n;
            continue;
        }
        // A picture the decoder could not make leaves a gap in the numbers;
        // the count goes on with the pictures after it.
        const int32_t next = decoder.reachableFrom();
        if (next <= n) return counts;
        n = next;
    }
    return failure(kCountCancelled);
}

}  // namespace quovis::media
