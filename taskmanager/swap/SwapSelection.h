#pragma once
// Choosing swap frames among scene changes: spread over the video, the middle
// first, every two chosen frames and every chosen frame and either end of the
// video more than a minimum distance apart.

#include <cstdint>
#include <vector>

namespace quovis {

// Appends to `result` at most `budget` of `candidates` (frame numbers,
// ascending) that lie strictly between start + minDistance and
// end - minDistance: the one nearest the middle of start..end (the earlier
// one on a tie), then the choices of the left half start..pick, then those
// of the right half pick..end, each half chosen the same way with a share of
// what is left of the budget. A budget below 0 adds nothing and returns how
// many frames could be chosen without a limit; otherwise the return value
// has no meaning.
int32_t selectSwapFrames(std::vector<int32_t>& result, const std::vector<int32_t>& candidates,
                         int32_t start, int32_t end, int32_t minDistance, int32_t budget);

// How many frames selectSwapFrames could choose between start and end with no
// limit on their number.
int32_t countSwapFrames(const std::vector<int32_t>& candidates, int32_t start, int32_t end,
                        int32_t minDistance);

}  // namespace quovis
