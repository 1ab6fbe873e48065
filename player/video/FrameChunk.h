#pragma once
// A run of consecutive compressed frames read ahead from a stream.

#include <array>
#include <cstdint>
#include <memory>

namespace quovis {

namespace media {
class VideoStream;
}

struct FrameChunk {
    static constexpr int32_t kMaxFrames = 1024;
    static constexpr int32_t kDataBytes = 10 * 1024 * 1024;

    FrameChunk();

    int32_t count = 0;  // frames in the chunk, 0 to kMaxFrames
    int32_t first = 0;  // sample number of the chunk's first frame
    // The frames back to back. kDataBytes, grown only to hold a first frame
    // larger than that (an uncompressed 4K frame), so that such frames play.
    std::unique_ptr<uint8_t[]> data;
    int64_t capacity = 0;
    // offsets[k] is where frame k starts in data, offsets[k + 1] where it ends.
    std::array<int64_t, kMaxFrames + 1> offsets{};

    const uint8_t* frame(int32_t k) const { return data.get() + offsets[std::size_t(k)]; }
    int32_t frameSize(int32_t k) const {
        return int32_t(offsets[std::size_t(k) + 1] - offsets[std::size_t(k)]);
    }
    bool holds(int32_t sample) const { return sample >= first && sample < first + count; }
};

// Reads frames from..to-1 into the chunk: up to kMaxFrames, and while the
// data stays below kDataBytes; the first frame always goes in, whatever its
// size. Stops early, without counting it, at a frame that cannot be read.
void fillChunk(FrameChunk& chunk, int32_t from, int32_t to, media::VideoStream& stream);

}  // namespace quovis
