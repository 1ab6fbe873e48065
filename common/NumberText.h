#pragma once
// Numbers in the system's text files are read like the "%i" conversion of
// formatted input: blanks skipped, optional sign, "0x" hexadecimal, leading-0
// octal, stop at the first character that does not fit.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quovis {

struct ParsedInt {
    int64_t value = 0;
    std::size_t consumed = 0;  // characters used, leading blanks included
};

// Parses one integer at the start of text. None when no digit is found.
// Values beyond 64 bits saturate.
std::optional<ParsedInt> scanInt(std::string_view text);

// The same, limited to 32-bit values: none when there is no number or the
// number does not fit in int32.
std::optional<int32_t> scanInt32(std::string_view text);

}  // namespace quovis
