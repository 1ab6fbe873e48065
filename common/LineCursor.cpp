/*
 * Splits a text into lines on demand, advancing one position and one line count together on each
 * call to next.
 */
#include "common/LineCursor.h"

namespace quovis {

std::optional<TextLine> LineCursor::next() {
    if (pos_ >= text_.size()) return std::nullopt;
    TextLine line;
    const std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) {
        line.content = text_.substr(pos_);
        pos_ = text_.size();
    } else {
        line.content = text_.substr(pos_, end - pos_);
        line.hasBreak = true;
        pos_ = end + 1;
        // The carriage return is dropped only when a line feed followed: "a\r\n" gives "a", but a
        // last line "a\r" with no line feed keeps it.
        if (lineEnd_ == LineEnd::CrLfOrLineFeed && !line.content.empty() &&
            line.content.back() == '\r') {
            line.content.remove_suffix(1);
        }
    }
    ++number_;
    return line;
}

void LineCursor::skip(int lines) {
    for (int i = 0; i < lines; ++i) next();
}

}  // namespace quovis
