#pragma once
// The list of swap frames as the organiser types it and as the swap-frame
// dialog shows it: decimal numbers separated by commas ("100,250,400,").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"

namespace quovis {

class Task;

// The frames a swap may fall on: 1 .. frameCount - 1 of the shortest video.
struct SwapFrameLimit {
    int32_t frameCount = 0;
    std::string videoPath;  // the video that sets the limit, for messages
};

// The shortest of the task's videos whose properties are known (the first of
// equally short ones); none when no video's properties are known.
std::optional<SwapFrameLimit> swapFrameLimit(const Task& task);

// Reads a list typed by the organiser: decimal numbers ("0100" is 100)
// separated by commas, blanks (spaces, tabs, line breaks) allowed around each
// number and one comma allowed after the last. Every number must lie in
// 1 .. limit->frameCount - 1 (at least 1 without a limit). Gives the numbers
// sorted ascending, duplicates kept; a failure names the piece that broke a
// rule.
Result<std::vector<int32_t>> parseSwapList(std::string_view text,
                                           const std::optional<SwapFrameLimit>& limit);

// The frames in their order, each followed by a comma: 100,250,400,
std::string formatSwapList(const std::vector<int32_t>& frames);

}  // namespace quovis
