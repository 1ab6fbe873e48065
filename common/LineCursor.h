#pragma once
// Hands out the lines of a text one by one, for the readers of the task file
// and of the experts' result files. Each reader keeps its own rule for what
// ends a line; neither cuts a line, whatever its length, so a limit is the
// reader's own check.

#include <cstddef>
#include <optional>
#include <string_view>

namespace quovis {

// What ends a line.
enum class LineEnd {
    // A bare line feed, as the task writer puts it; a carriage return before
    // it stays part of the line.
    BareLineFeed,
    // A carriage return and line feed, as the player writes result files, or
    // a line feed alone, as text-mode reading gives either.
    CrLfOrLineFeed,
};

// One line: its text without the line end, and whether a line end followed
// (the last line of a text may have none).
struct TextLine {
    std::string_view content;
    bool hasBreak = false;
};

class LineCursor {
public:
    LineCursor(std::string_view text, LineEnd lineEnd) : text_(text), lineEnd_(lineEnd) {}

    // The next line; none past the end of the text. A last line without a
    // line end still counts; an empty text has no line.
    std::optional<TextLine> next();

    // Passes over lines, as many as there are up to the end.
    void skip(int lines);

    // How many lines next has handed out.
    int number() const { return number_; }

private:
    std::string_view text_;
    LineEnd lineEnd_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

}  // namespace quovis
