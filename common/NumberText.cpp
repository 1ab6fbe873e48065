/*
 * Reads an integer the way "%i" does, gathering the digits into an unsigned 64-bit magnitude and
 * mapping it onto int64 only at the end. scanInt32 builds on scanInt and refuses anything outside
 * int32 instead of clamping it.
 */
#include "common/NumberText.h"

#include <limits>

namespace quovis {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 is above every base used, so any other character ends the digits.
    return 99;
}

}  // namespace

std::optional<ParsedInt> scanInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // "0x" means hexadecimal only when a hex digit follows; "0x" or "0xg" reads as octal 0,
    // consuming just the "0", and "09" likewise stops at the 9.
    if (i < text.size() && text[i] == '0') {
        if (i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
            digitValue(text[i + 2]) < 16) {
            base = 16;
            i += 2;
        } else {
            base = 8;
        }
    }
    const std::size_t firstDigit = i;
    uint64_t magnitude = 0;
    bool saturated = false;
    // kLimit is 2^63, the magnitude of int64's minimum, so "-9223372036854775808" fits exactly
    // while "9223372036854775808" clamps to the maximum.
    constexpr uint64_t kLimit = uint64_t(std::numeric_limits<int64_t>::max()) + 1;
    while (i < text.size() && digitValue(text[i]) < base) {
        const auto digit = uint64_t(digitValue(text[i]));
        // Checked before multiplying: a product past 64 bits would wrap to a
        // small number (2^63 followed by a 0 wraps to exactly 0).
        if (!saturated && magnitude > (kLimit - digit) / uint64_t(base)) saturated = true;
        if (!saturated) magnitude = magnitude * uint64_t(base) + digit;
        ++i;
    }
    // Blanks or a sign with no digit after them give none rather than zero.
    if (i == firstDigit) return std::nullopt;
    ParsedInt out;
    out.consumed = i;
    if (saturated) {
        out.value =
            negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    } else if (negative) {
        out.value = magnitude == kLimit ? std::numeric_limits<int64_t>::min()
                                        : -static_cast<int64_t>(magnitude);
    } else {
        out.value = magnitude >= kLimit ? std::numeric_limits<int64_t>::max()
                                        : static_cast<int64_t>(magnitude);
    }
    return out;
}

std::optional<int32_t> scanInt32(std::string_view text) {
    const auto parsed = scanInt(text);
    if (!parsed || parsed->value < std::numeric_limits<int32_t>::min() ||
        parsed->value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(parsed->value);
}

}  // namespace quovis
