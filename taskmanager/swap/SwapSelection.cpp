#include "taskmanager/swap/SwapSelection.h"

#include <algorithm>
#include <cstdlib>

namespace quovis {

namespace {

// The candidates that keep the distance from both ends, in their order. The
// bounds are taken in 64 bits, so a distance near the int32 limit cannot wrap;
// a negative distance counts as 0, so a pick never equals an end and the
// halves always shrink.
std::vector<int32_t> inside(const std::vector<int32_t>& candidates, int32_t start, int32_t end,
                            int32_t minDistance) {
    const int64_t distance = std::max(minDistance, 0);
    const int64_t low = int64_t(start) + distance;
    const int64_t high = int64_t(end) - distance;
    std::vector<int32_t> kept;
    for (int32_t c : candidates)
        if (low < c && c < high) kept.push_back(c);
    return kept;
}

// The candidate nearest the middle; the earlier one of two at equal distance.
int32_t nearestMiddle(const std::vector<int32_t>& candidates, int32_t start, int32_t end) {
    const int64_t mid = (int64_t(start) + int64_t(end)) / 2;
    int32_t pick = candidates.front();
    int64_t best = std::llabs(pick - mid);
    for (int32_t c : candidates) {
        const int64_t distance = std::llabs(c - mid);
        if (distance < best) {
            best = distance;
            pick = c;
        }
    }
    return pick;
}

}  // namespace

int32_t selectSwapFrames(std::vector<int32_t>& result, const std::vector<int32_t>& candidates,
                         int32_t start, int32_t end, int32_t minDistance, int32_t budget) {
    if (budget == 0) return 0;
    const std::vector<int32_t> kept = inside(candidates, start, end, minDistance);
    if (kept.empty()) return 0;
    const int32_t pick = nearestMiddle(kept, start, end);
    if (budget < 0)
        return 1 + countSwapFrames(kept, start, pick, minDistance) +
               countSwapFrames(kept, pick, end, minDistance);
    result.push_back(pick);
    if (budget == 1) return 1;

    // Share what is left between the halves: each gets all it can take when
    // both fit; otherwise halves that could both take half of it share it
    // evenly, and else the poorer half takes all it can and the other the rest.
    const int32_t m = budget - 1;
    const int32_t left = countSwapFrames(kept, start, pick, minDistance);
    const int32_t right = countSwapFrames(kept, pick, end, minDistance);
    int32_t leftBudget = 0;
    int32_t rightBudget = 0;
    if (int64_t(left) + right <= m) {
        leftBudget = left;
        rightBudget = right;
    } else if (2 * int64_t(std::min(left, right)) > m) {
        leftBudget = m / 2;
        rightBudget = m - m / 2;
    } else if (left < right) {
        leftBudget = left;
        rightBudget = m - left;
    } else {
        leftBudget = m - right;
        rightBudget = right;
    }
    selectSwapFrames(result, kept, start, pick, minDistance, leftBudget);
    selectSwapFrames(result, kept, pick, end, minDistance, rightBudget);
    return 1;
}

int32_t countSwapFrames(const std::vector<int32_t>& candidates, int32_t start, int32_t end,
                        int32_t minDistance) {
    std::vector<int32_t> unused;
    return selectSwapFrames(unused, candidates, start, end, minDistance, -1);
}

}  // namespace quovis
