#include "player/video/FrameChunk.h"

#include <new>

#include "media/VideoStream.h"

namespace quovis {

FrameChunk::FrameChunk()
    // Not cleared: every byte is written by a fill before it is read.
    : data(std::make_unique_for_overwrite<uint8_t[]>(std::size_t(kDataBytes))),
      capacity(kDataBytes) {}

void fillChunk(FrameChunk& chunk, int32_t from, int32_t to, media::VideoStream& stream) {
    chunk.offsets[0] = 0;
    chunk.first = from;
    chunk.count = 0;
    int32_t k = 0;
    for (int32_t i = from; i < to && k < FrameChunk::kMaxFrames; ++i, ++k) {
        const int32_t size = stream.sampleSize(i);
        if (size < 0) break;
        const int64_t start = chunk.offsets[std::size_t(k)];
        if (k > 0 && start + size >= FrameChunk::kDataBytes) break;
        if (k == 0 && size > chunk.capacity) {
            // The reading thread runs this: no exception may leave it.
            std::unique_ptr<uint8_t[]> bigger(new (std::nothrow) uint8_t[std::size_t(size)]);
            if (!bigger) break;
            chunk.data = std::move(bigger);
            chunk.capacity = size;
        }
        const int32_t got =
            stream.readSample(i, chunk.data.get() + start, std::size_t(chunk.capacity - start));
        if (got < 0) break;
        chunk.offsets[std::size_t(k) + 1] = start + got;
    }
    chunk.count = k;
}

}  // namespace quovis
