/*
 * Turns the organiser's comma-separated text into sorted frame numbers and back, checking each
 * number against the shortest video whose properties are known. parseSwapList splits the text at
 * commas, trims each piece and hands it to frameNumber, which reports the first rule broken in a
 * message that names the piece. formatSwapList writes each frame followed by a comma, a form that
 * parseSwapList reads back.
 */
#include "taskmanager/swap/SwapList.h"

#include <algorithm>
#include <limits>

#include "common/Task.h"

namespace quovis {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view piece) {
    while (!piece.empty() && isBlank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && isBlank(piece.back())) piece.remove_suffix(1);
    return piece;
}

std::string quoted(std::string_view piece) {
    return "\"" + std::string(piece) + "\"";
}

// One piece, trimmed of its blanks: a decimal number within the limit.
Result<int32_t> frameNumber(std::string_view piece, const std::optional<SwapFrameLimit>& limit) {
    // A piece of digits with blanks inside, such as "100 200", is told apart from one with other
    // characters and gets a message asking for commas.
    if (!std::all_of(piece.begin(), piece.end(), isDigit)) {
        const bool digitsAndBlanks = std::all_of(piece.begin(), piece.end(),
                                                 [](char c) { return isDigit(c) || isBlank(c); });
        if (digitsAndBlanks)
            return failure(quoted(piece) +
                           " is not one frame number: separate the numbers with commas.");
        return failure(quoted(piece) + " is not a frame number: use decimal digits only.");
    }
    int64_t value = 0;
    for (char c : piece) {
        value = value * 10 + (c - '0');
        // The check runs after each digit, so a long run of digits fails before the 64-bit value
        // can overflow.
        if (value > std::numeric_limits<int32_t>::max())
            return failure(quoted(piece) + " is too large for a frame number.");
    }
    // Leading zeros are accepted, so "000" reaches this check as 0 and fails.
    if (value < 1) return failure(quoted(piece) + " is not a frame number: frames count from 1.");
    // The upper bound is taken in 64 bits. Example: a shortest video of 300 frames allows 1 ..
    // 299, and one of 0 frames allows none.
    if (limit && value > int64_t(limit->frameCount) - 1)
        return failure(quoted(piece) + " is not a frame of every video: swap frames lie in 1 .. " +
                       std::to_string(int64_t(limit->frameCount) - 1) + ", as \"" +
                       limit->videoPath + "\", the shortest video, has " +
                       std::to_string(limit->frameCount) + " frames.");
    return int32_t(value);
}

}  // namespace

std::optional<SwapFrameLimit> swapFrameLimit(const Task& task) {
    std::optional<SwapFrameLimit> shortest;
    for (int i = 0; i < task.videoCount(); ++i) {
        const TaskVideo& video = task.video(i);
        if (!video.propertiesKnown) continue;
        // The strict comparison keeps the first of several equally short videos.
        if (!shortest || video.frameCount < shortest->frameCount)
            shortest = SwapFrameLimit{video.frameCount, video.path.value_or("")};
    }
    return shortest;
}

Result<std::vector<int32_t>> parseSwapList(std::string_view text,
                                           const std::optional<SwapFrameLimit>& limit) {
    // This is checked first so that an all-blank text gets this message rather than the
    // empty-piece one.
    if (trimmed(text).empty()) return failure("The list is empty.");
    std::vector<int32_t> frames;
    int pieceNumber = 0;
    std::size_t begin = 0;
    while (true) {
        const std::size_t comma = text.find(',', begin);
        const bool last = comma == std::string_view::npos;
        const std::string_view piece =
            trimmed(text.substr(begin, last ? std::string_view::npos : comma - begin));
        ++pieceNumber;
        // Example: "5,6," ends with an empty last piece and passes, while "," fails at piece 1 and
        // "5,,6" fails at piece 2.
        if (piece.empty()) {
            // Only the end after a final comma may be empty, as the dialog
            // itself writes the list.
            if (!(last && pieceNumber > 1))
                return failure("Piece " + std::to_string(pieceNumber) +
                               " of the list is empty: write one number between two commas.");
        } else {
            const Result<int32_t> frame = frameNumber(piece, limit);
            if (!frame) return failure(frame.error());
            frames.push_back(*frame);
        }
        if (last) break;
        begin = comma + 1;
    }
    // Duplicates are kept, so "300,100,100" gives 100, 100, 300.
    std::stable_sort(frames.begin(), frames.end());
    return frames;
}

std::string formatSwapList(const std::vector<int32_t>& frames) {
    std::string text;
    // An empty vector gives an empty text, which parseSwapList refuses.
    for (int32_t frame : frames) text += std::to_string(frame) + ",";
    return text;
}

}  // namespace quovis
