/*
 * Builds the expert's result file as one string and checks expert names before they become file
 * names. composeResultFile writes the runner's header, then one line per test: for two-source
 * methods both video names, both marks and, when any frame was clicked, each side's sorted frame
 * numbers; otherwise the name and mark, skipping a fixed first entry. A footer follows with the
 * screen size, each video's path and decoder description, the local time and the screening
 * answers. isValidExpertName accepts a fixed ASCII set plus well-formed UTF-8 from U+00A0 up, and
 * refuses the report's name.
 */
#include "player/methods/ResultFile.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "player/methods/MethodRunner.h"
#include "player/methods/TestPlan.h"

namespace quovis {

namespace {

// Every line but the last goes through appendLine and so ends in CR LF.
constexpr const char* kLineEnd = "\r\n";

// A decoder's own description may hold commas or line breaks, which would
// split its field; they become a semicolon and blanks.
std::string asFieldText(std::string text) {
    // Each comma or line break is replaced with a single character, so the text keeps its length.
    for (char& c : text) {
        if (c == ',') c = ';';
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

bool isAllowedAsciiNameChar(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case ' ':
        case '!':
        case '"':
        case '#':
        case '$':
        case '\'':
        case '(':
        case ')':
        case ',':
        case '-':
        case '@':
        case '_':
        case '{':
        case '}':
        case '~':
            return true;
        default:
            return false;
    }
}

// Length of the well-formed UTF-8 sequence at text[i] (a code point from
// U+00A0 up, no surrogate), or 0.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len = 0;
    uint32_t cp = 0;
    // The lead byte fixes the length and its payload bits; C0, C1 and F5..FF are never lead bytes
    // here, and a lone continuation byte (80..BF) also gives 0.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is refused rather than read past the end.
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Per-length lower bounds reject overlong forms. For example, C3 A9 decodes to 0xE9 and passes
    // with length 2, while C2 80 decodes to 0x80, which is below 0xA0 (a C1 control), and gives 0.
    const uint32_t minimum[] = {0, 0, 0xA0, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void appendLine(std::string& out, std::string_view text) {
    out.append(text);
    out.append(kLineEnd);
}

}  // namespace

LocalTime localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
#if defined(_WIN32)
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    // tm_mon counts from 0 and tm_year from 1900, so both are shifted to calendar values.
    return LocalTime{tm.tm_hour, tm.tm_min, tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

bool isValidExpertName(std::string_view name) {
    if (name.empty() || name.size() > kMaxExpertNameLength) return false;
    // The report's name is refused in any letter case: where the file system
    // ignores case, "Average Mark.csv" would be the report.
    constexpr std::string_view report = "average mark";
    // The size test must come first, because the three-iterator std::equal reads as many
    // characters of the report as the name has. Only the name is lowered, since the report text is
    // already lower case.
    if (name.size() == report.size() &&
        std::equal(name.begin(), name.end(), report.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
        return false;
    // ASCII bytes are checked one at a time, and anything from 0x80 up must start a whole valid
    // sequence; a single bad byte refuses the entire name.
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            if (!isAllowedAsciiNameChar(c)) return false;
            ++i;
            continue;
        }
        const std::size_t len = utf8SequenceLength(name, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string composeResultFile(const MethodRunner& runner, const TestPlan& plan,
                              const ResultFooter& footer) {
    std::string out;
    runner.writeHeader(out);

    const int tests = plan.testCount();
    if (runner.sourceCount() == 2) {
        for (int t = 0; t < tests; ++t) {
            const TestResult& r = plan.results()[static_cast<std::size_t>(t)];
            // A missing video name is written as "(null)" so the column count stays the same.
            std::string line = runner.resultPairVideoName(t, 0).value_or("(null)") + "," +
                               runner.resultPairVideoName(t, 1).value_or("(null)") + "," +
                               std::to_string(plan.getMark(t, 0)) + "," +
                               std::to_string(plan.getMark(t, 1)) + ",";
            // The frame captions appear only when at least one side has clicks. For example, left
            // {7,3} and right {} give "left frames clicked,3,7,right frames clicked," with the
            // right list empty.
            if (!r.frames[0].empty() || !r.frames[1].empty()) {
                const char* captions[2] = {"left frames clicked,", "right frames clicked,"};
                for (int side = 0; side < 2; ++side) {
                    // The frames are sorted in a copy, so the plan's own click order is left
                    // untouched.
                    std::vector<int> frames = r.frames[side];
                    std::sort(frames.begin(), frames.end());
                    line += captions[side];
                    for (int f : frames) line += std::to_string(f) + ",";
                }
            }
            appendLine(out, line);
        }
    } else {
        // The fixed first entry (SAMVIQ's named reference) is not assessed.
        for (int t = plan.fixedFirst() ? 1 : 0; t < tests; ++t) {
            appendLine(out, runner.resultVideoName(t).value_or("(null)") + "," +
                                std::to_string(plan.getMark(t, 0)) + ",");
        }
    }

    appendLine(out, "");
    // The time fields are printed without zero padding, so 9:05 on 3 April reads "9:5 3/4/yyyy".
    appendLine(out, "Screen resolution, width, " + std::to_string(footer.screenWidth) +
                        ", height, " + std::to_string(footer.screenHeight) + ",");
    appendLine(out, "");
    appendLine(out, "file, decompressor info,");
    // There is one line per task video in runner order, independent of the plan order used above.
    for (int v = 0; v < runner.videoCount(); ++v) {
        appendLine(out, runner.videoPath(v).value_or("(null)") + "," +
                            asFieldText(plan.decoderInfo(v).value_or("(null)")) + ",");
    }
    appendLine(out, "");
    const LocalTime& tm = footer.time;
    appendLine(out, "time of assessment, " + std::to_string(tm.hour) + ":" +
                        std::to_string(tm.minute) + " " + std::to_string(tm.day) + "/" +
                        std::to_string(tm.month) + "/" + std::to_string(tm.year));
    // This is the file's last line and gets no CR LF. It reads "none" only when no screening took
    // place; an empty answer list leaves nothing after the caption.
    out += "color blindess test,";
    if (!footer.screeningAnswers) {
        out += "none";
    } else {
        for (int n : *footer.screeningAnswers) out += std::to_string(n) + ",";
    }
    return out;
}

}  // namespace quovis
