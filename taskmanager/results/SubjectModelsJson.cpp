// The subject models' results as JSON objects, one line each.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "taskmanager/results/SubjectModels.h"

namespace quovis {

namespace {

// The length of the well-formed UTF-8 sequence starting at s[i], 0 if the
// bytes there do not form one (stray continuation bytes, overlong forms,
// surrogates, values past U+10FFFF, a cut-off sequence).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    // Each byte is read as unsigned char, so the comparisons against 0x80 to 0xF4 hold whether
    // plain char is signed or not.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // low and high bound only the second byte; 0x80..0xBF is the plain continuation range,
    // narrowed below for the lead bytes where an overlong form, a surrogate or a value past
    // U+10FFFF would begin.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only start overlong two-byte forms, and leads 0x80..0xBF are stray
    // continuation bytes, so both fall to the final return 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 9F BF would encode U+07FF, which fits in two bytes, so after E0 the second byte must
        // be at least A0.
        if (lead == 0xE0) low = 0xA0;
        // ED A0..BF would start the surrogates U+D800..U+DFFF.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 needs 90 or more to avoid overlong forms; F4 stops at 8F, so the largest sequence is
        // F4 8F BF BF, which is U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Checked before any later byte is read, so a sequence cut off by the end of the string gives
    // 0 without reading past it.
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    // Bytes after the second need only be plain continuation bytes.
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

// A JSON string: quotes, backslashes and control characters escaped, UTF-8
// passed through, and a byte that is not part of well-formed UTF-8 replaced
// by U+FFFD, so that the output always parses.
void appendString(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(s, i);
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(s.substr(i, length));
                i += length;
            }
            // i has already moved past the sequence, so the ++i at the bottom is skipped.
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

// The shortest form that reads back as the same double; null when not finite.
void appendNumber(std::string& out, double x) {
    // JSON has no NaN or infinity, so a film without marks (NaN) or a Bradley-Terry film that
    // never wins (score -inf) is written as null.
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    char buffer[32];
    // Without a format argument to_chars writes the shortest form that reads back exactly; the
    // longest such form of a double, like -2.2250738585072014e-308, is 24 characters, well inside
    // the buffer.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x);
    out.append(buffer, written.ptr);
}

void appendKey(std::string& out, std::string_view key) {
    appendString(out, key);
    out += ':';
}

// The key of an object's member after its first.
void appendNextKey(std::string& out, std::string_view key) {
    // The comma goes before the key, so the first member is written with appendKey and every later
    // one through here, leaving no trailing comma.
    out += ',';
    appendKey(out, key);
}

void appendInterval(std::string& out, double low, double high) {
    out += '[';
    appendNumber(out, low);
    out += ',';
    appendNumber(out, high);
    out += ']';
}

// The message names the list, as "one name is needed for each of the films".
void requireNames(std::size_t count, const std::vector<std::string>& names, const char* what) {
    if (names.size() != count) {
        throw std::invalid_argument(std::string("one name is needed for each of the ") + what);
    }
}

// [{"film":PATH,"score":x,"ci95":[lo,hi]},...]
void appendFilms(std::string& out, const std::vector<FilmScore>& films,
                 const std::vector<std::string>& paths) {
    // Names are matched to films by index, so the counts must agree before anything is written.
    requireNames(films.size(), paths, "films");
    out += '[';
    for (std::size_t f = 0; f < films.size(); ++f) {
        // A comma before every element after the first keeps the array free of a trailing comma.
        if (f > 0) out += ',';
        out += '{';
        appendKey(out, "film");
        appendString(out, paths[f]);
        appendNextKey(out, "score");
        appendNumber(out, films[f].score);
        appendNextKey(out, "ci95");
        appendInterval(out, films[f].ciLow, films[f].ciHigh);
        out += '}';
    }
    out += ']';
}

// {"model":NAME,"films":[...],"experts":[{"expert":NAME, <fields>},...]}
template <typename Expert, typename AppendFields>
std::string ratingModelJson(std::string_view model, const std::vector<FilmScore>& films,
                            const std::vector<Expert>& experts,
                            const std::vector<std::string>& filmPaths,
                            const std::vector<std::string>& expertNames,
                            AppendFields appendFields) {
    // The expert count is checked here and the film count inside appendFilms; either mismatch
    // throws and the half-built string is dropped with the exception.
    requireNames(experts.size(), expertNames, "experts");
    std::string out = "{";
    appendKey(out, "model");
    appendString(out, model);
    appendNextKey(out, "films");
    appendFilms(out, films, filmPaths);
    appendNextKey(out, "experts");
    out += '[';
    for (std::size_t e = 0; e < experts.size(); ++e) {
        if (e > 0) out += ',';
        out += '{';
        appendKey(out, "expert");
        appendString(out, expertNames[e]);
        // The model's own members follow "expert", which is always first, so each of them is
        // written with appendNextKey.
        appendFields(out, experts[e]);
        out += '}';
    }
    // Closes the experts array and then the outer object.
    out += "]}";
    return out;
}

}  // namespace

std::string p913Json(const P913Result& result, const std::vector<std::string>& filmPaths,
                     const std::vector<std::string>& expertNames) {
    // Each expert reads like {"expert":"A","bias":0.25,"rejected":false}; the bias is null for an
    // expert without marks and rejected is a JSON literal, not a string.
    return ratingModelJson("p913", result.films, result.experts, filmPaths, expertNames,
                           [](std::string& out, const P913Expert& expert) {
                               appendNextKey(out, "bias");
                               appendNumber(out, expert.bias);
                               appendNextKey(out, "rejected");
                               out += expert.rejected ? "true" : "false";
                           });
}

std::string mleJson(const MleResult& result, const std::vector<std::string>& filmPaths,
                    const std::vector<std::string>& expertNames) {
    // Both intervals are written as two-element arrays, matching the films' ci95.
    return ratingModelJson("mle", result.films, result.experts, filmPaths, expertNames,
                           [](std::string& out, const MleExpert& expert) {
                               appendNextKey(out, "bias");
                               appendNumber(out, expert.bias);
                               appendNextKey(out, "bias_ci95");
                               appendInterval(out, expert.biasCiLow, expert.biasCiHigh);
                               appendNextKey(out, "inconsistency");
                               appendNumber(out, expert.inconsistency);
                               appendNextKey(out, "inconsistency_ci95");
                               appendInterval(out, expert.inconsistencyCiLow,
                                              expert.inconsistencyCiHigh);
                           });
}

std::string pairsJson(const BradleyTerryResult& bradleyTerry, const ThurstoneResult& thurstone,
                      const std::vector<std::string>& filmPaths) {
    // The pairs object has no experts, so only film paths are checked, once for each of the two
    // film lists, and both lists must have filmPaths.size() entries:
    // {"model":"pairs","bradley-terry":[...],"thurstone":[...]}.
    std::string out = "{";
    appendKey(out, "model");
    appendString(out, "pairs");
    appendNextKey(out, "bradley-terry");
    appendFilms(out, bradleyTerry.films, filmPaths);
    appendNextKey(out, "thurstone");
    appendFilms(out, thurstone.films, filmPaths);
    out += '}';
    return out;
}

}  // namespace quovis
