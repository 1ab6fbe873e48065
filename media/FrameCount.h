#pragma once
// How many frames a video really holds, found by decoding it to the end of
// its file. A header can be wrong both ways: a file cut short holds fewer
// frames than its header says (the player then ends the sequence early),
// and files joined end to end hold more than the first one's header and
// index, by which the player plays, name. Slow: every frame is decoded (not
// converted); run it off a window's thread.

#include <atomic>
#include <cstdint>
#include <string>

#include "common/Result.h"

namespace quovis::media {

struct FrameCounts {
    // Pictures the decoder gives when every packet of the video stream is
    // fed in file order up to the end of the file; a packet that stores
    // nothing (a dropped frame) counts, as the player shows one for it.
    int64_t decodable = 0;
    // What the header says; 0 when it names no count.
    int32_t declared = 0;
    // What the player plays: the stream's length as it opens it (its
    // index, or the packets found when there is none).
    int32_t playable = 0;

    // The header names a count and the file does not hold it.
    bool headerWrong() const { return declared > 0 && decodable != declared; }
};

// Counts the frames of the video at path. cancel, when given, is looked at
// between frames: set, the count ends with the reason "cancelled".
Result<FrameCounts> countFrames(const std::string& path, const std::atomic<bool>* cancel = nullptr);

// The reason countFrames gives when it was cancelled.
inline constexpr char kCountCancelled[] = "cancelled";

}  // namespace quovis::media
