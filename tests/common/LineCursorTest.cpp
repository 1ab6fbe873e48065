#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LineCursor.h"

namespace quovis {
namespace {

// The lines a cursor hands out, each with "|" where a line end followed.
std::vector<std::string> linesOf(std::string_view text, LineEnd lineEnd) {
    std::vector<std::string> out;
    LineCursor cursor(text, lineEnd);
    while (const auto line = cursor.next()) {
        out.push_back(std::string(line->content) + (line->hasBreak ? "|" : ""));
    }
    EXPECT_EQ(cursor.number(), static_cast<int>(out.size()));
    return out;
}

using Lines = std::vector<std::string>;

// The task file ends its lines with a bare line feed, so a carriage return
// is part of the line; result files may end theirs in CR LF or LF. Neither
// cuts a long line, and neither invents a line after the last line end.
TEST(LineCursor, EachReaderKeepsItsLineEnds) {
    struct Case {
        const char* text;
        Lines bareLineFeed;
        Lines crLfOrLineFeed;
    };
    const std::string longLine(5000, 'x');
    const Case cases[] = {
        {"", {}, {}},
        {"a", {"a"}, {"a"}},
        {"a\n", {"a|"}, {"a|"}},
        {"\n\n", {"|", "|"}, {"|", "|"}},
        {"a\r\nb", {"a\r|", "b"}, {"a|", "b"}},
        {"a\r\r\n", {"a\r\r|"}, {"a\r|"}},
        {"a\rb\n", {"a\rb|"}, {"a\rb|"}},
        {"\r", {"\r"}, {"\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(linesOf(c.text, LineEnd::BareLineFeed), c.bareLineFeed);
        EXPECT_EQ(linesOf(c.text, LineEnd::CrLfOrLineFeed), c.crLfOrLineFeed);
    }
    EXPECT_EQ(linesOf(longLine + "\r\n", LineEnd::CrLfOrLineFeed), Lines{longLine + "|"});
}

}  // namespace
}  // namespace quovis
