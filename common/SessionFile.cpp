/*
 * Reads, writes and locates a task's session file. parseSession takes the text one line at a time,
 * trims it, skips comments and blanks, refuses repeated keys and reads values through quantity;
 * break minimum is checked against break length only after the last line. formatSession writes
 * back only what differs from a default-constructed SessionSettings, with times through
 * minutesText so they parse back to the same value. readSessionFor and writeSessionFor find the
 * file through sessionPathFor.
 */
#include "common/SessionFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "common/AtomicFile.h"

namespace quovis {

namespace {

namespace fs = std::filesystem;

// A session file is a few lines; anything larger is not one.
constexpr std::size_t kMaxSessionBytes = 1 << 20;

// Strips spaces, tabs and carriage returns at both ends, so a line ending in "\r\n" reads like one
// ending in "\n".
std::string_view trimmed(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

enum class Unit { Percent, Seconds, Minutes };

// A number with an optional unit word after it, in `unit`: a time given in
// the other time unit is converted.
std::optional<double> quantity(std::string_view text, Unit unit) {
    text = trimmed(text);
    double value = 0;
    // from_chars stops where the number ends and takes no leading '+'; infinities, NaN and
    // negatives are refused, so every quantity is finite and at least 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value) || value < 0) return std::nullopt;
    const std::string_view word = trimmed(std::string_view(end, text.data() + text.size() - end));
    if (word.empty()) return value;
    switch (unit) {
        case Unit::Percent:
            return word == "%" ? std::optional(value) : std::nullopt;
        case Unit::Seconds:
        case Unit::Minutes: {
            double seconds;
            if (word == "s" || word == "second" || word == "seconds")
                seconds = value;
            else if (word == "min" || word == "minute" || word == "minutes")
                seconds = value * 60;
            else
                return std::nullopt;
            // A time is first turned into seconds, then into the wanted unit: "90 s" for a minutes
            // key gives 1.5, and "2 min" for a seconds key gives 120.
            return unit == Unit::Seconds ? seconds : seconds / 60;
        }
    }
    return std::nullopt;
}

// The shortest text that reads back as exactly the same number.
std::string numberText(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// A time kept in minutes, as the file writes it: in minutes, or in seconds
// when that is the shorter exact text (100 s rather than 1.6666666666666667
// minutes).
std::string minutesText(double minutes) {
    const std::string inMinutes = numberText(minutes);
    const std::string inSeconds = numberText(minutes * 60);
    // Example: 1.5 minutes gives "1.5" and "90"; "90" is shorter and 90 / 60 is 1.5 again, so the
    // text is "90 s". 30 minutes stays "30 minutes" against "1800". The division check keeps
    // seconds only when parsing divides back to the same minutes.
    if (inSeconds.size() < inMinutes.size() && (minutes * 60) / 60 == minutes)
        return inSeconds + " s";
    return inMinutes + (minutes == 1 ? " minute" : " minutes");
}

}  // namespace

bool SessionSettings::isPlain() const {
    return *this == SessionSettings{};
}

std::string sessionPathFor(std::string_view taskPath) {
    fs::path path = fs::path(std::string(taskPath));
    // "lab/night.tsk" becomes "lab/night.session"; a path without an extension gets one added.
    path.replace_extension(".session");
    return path.string();
}

Result<SessionSettings> parseSession(std::string_view text) {
    SessionSettings s;
    std::vector<std::string> seen;
    int lineNumber = 0;
    int breakLengthLine = 0;
    int breakMinimumLine = 0;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
    // The loop runs at least once, so an empty text gives default settings; each pass cuts one
    // line off text and the loop ends with the last line, so a final line break adds no line.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        line = trimmed(line);
        if (line.starts_with('#')) line = {};
        if (line.empty()) {
            if (text.empty()) break;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return failure(where + "\"" + std::string(line) + "\" is not a \"key = value\" line");
        // Only the first '=' splits, so a value may hold '='; the key is trimmed at its ends but
        // otherwise compared exactly.
        const std::string key(trimmed(line.substr(0, equals)));
        std::string_view value = trimmed(line.substr(equals + 1));
        // A comment may follow a setting; a training clip's path is taken
        // whole, since a file name may hold a '#'.
        if (key != "training") {
            if (const std::size_t hash = value.find('#'); hash != std::string_view::npos)
                value = trimmed(value.substr(0, hash));
            // training may repeat, one clip per line; any other key may appear once.
            for (const std::string& before : seen)
                if (before == key) return failure(where + "\"" + key + "\" is given twice");
            seen.push_back(key);
        }
        const auto bad = [&](const char* expected) {
            return failure(where + "\"" + key + "\" needs " + expected + ", not \"" +
                           std::string(value) + "\"");
        };
        if (key == "training") {
            if (value.empty()) return bad("a video's path");
            s.training.emplace_back(value);
        } else if (key == "grey") {
            const auto percent = quantity(value, Unit::Percent);
            // "50 %" and "50" give 50; "50.5 %" and "101 %" fail.
            if (!percent || *percent > 100 || *percent != std::floor(*percent))
                return bad("a whole percentage of white from 0 to 100");
            s.greyPercent = int(*percent);
        } else if (key == "grey interval") {
            const auto seconds = quantity(value, Unit::Seconds);
            if (!seconds || *seconds > 600) return bad("a time from 0 to 600 s");
            s.greyIntervalSeconds = *seconds;
        } else if (key == "break after" || key == "break length" || key == "break minimum" ||
                   key == "session limit") {
            const auto minutes = quantity(value, Unit::Minutes);
            // All four allow 0..1440 minutes; break after and session limit must also be above 0,
            // while break length and break minimum may be 0.
            if (!minutes || *minutes > 24 * 60) return bad("a time from 0 to 1440 minutes");
            if (key == "break after") {
                if (*minutes <= 0) return bad("a time above 0");
                s.breakAfterMinutes = *minutes;
            } else if (key == "break length") {
                s.breakLengthMinutes = *minutes;
                breakLengthLine = lineNumber;
            } else if (key == "break minimum") {
                s.breakMinimumMinutes = *minutes;
                breakMinimumLine = lineNumber;
            } else {
                if (*minutes <= 0) return bad("a time above 0");
                s.sessionLimitMinutes = *minutes;
            }
        } else {
            return failure(where + "unknown key \"" + key + "\"");
        }
        if (text.empty()) break;
    }
    if (s.breakMinimumMinutes > s.breakLengthMinutes)
        return failure("line " + std::to_string(std::max(breakLengthLine, breakMinimumLine)) +
                       ": \"break minimum\" (" + minutesText(s.breakMinimumMinutes) +
                       ") is longer than \"break length\" (" +
                       minutesText(s.breakLengthMinutes) + ")");
    return s;
}

std::string formatSession(const SessionSettings& s) {
    // Training lines come first, in order; other keys are written only when they differ from a
    // default-constructed SessionSettings.
    const SessionSettings defaults;
    std::string out;
    for (const std::string& clip : s.training) out += "training = " + clip + "\n";
    if (s.greyPercent) out += "grey = " + std::to_string(*s.greyPercent) + " %\n";
    if (s.greyIntervalSeconds != defaults.greyIntervalSeconds)
        out += "grey interval = " + numberText(s.greyIntervalSeconds) + " s\n";
    if (s.breakAfterMinutes)
        out += "break after = " + minutesText(*s.breakAfterMinutes) + "\n";
    if (s.breakLengthMinutes != defaults.breakLengthMinutes)
        out += "break length = " + minutesText(s.breakLengthMinutes) + "\n";
    if (s.breakMinimumMinutes != defaults.breakMinimumMinutes)
        out += "break minimum = " + minutesText(s.breakMinimumMinutes) + "\n";
    if (s.sessionLimitMinutes != defaults.sessionLimitMinutes)
        out += "session limit = " + minutesText(s.sessionLimitMinutes) + "\n";
    return out;
}

Result<SessionSettings> readSessionFor(std::string_view taskPath) {
    const std::string path = sessionPathFor(taskPath);
    std::error_code error;
    // A session file that cannot even be looked at is read, to say why.
    if (!fs::exists(fs::path(path), error) && !error) return SessionSettings{};
    const Result<std::string> text = readWholeFile(path, kMaxSessionBytes);
    if (!text) return failure("The session file " + path + " " + text.error());
    Result<SessionSettings> settings = parseSession(*text);
    if (!settings) return failure("The session file " + path + ", " + settings.error());
    return settings;
}

Result<void> writeSessionFor(std::string_view taskPath, const SessionSettings& settings) {
    const std::string path = sessionPathFor(taskPath);
    // fs::remove with an error code reports no error when the file is already absent, so plain
    // settings with no file succeed.
    if (settings.isPlain()) {
        std::error_code error;
        fs::remove(fs::path(path), error);
        if (error)
            return failure("The session file " + path + " cannot be removed: " + error.message());
        return {};
    }
    // A clip is refused when parseSession would read it back differently: a line break splits the
    // line, and the parser trims values and refuses empty ones. A '#' is fine, as training values
    // are taken whole.
    for (const std::string& clip : settings.training) {
        if (clip.empty() || clip.find_first_of("\r\n") != std::string::npos ||
            trimmed(clip) != clip)
            return failure("The training clip \"" + clip + "\" cannot be written in " + path +
                           ": its path is empty or starts or ends with a blank or holds a line break");
    }
    return writeFileAtomically(path, "# Quovis session settings\n" + formatSession(settings));
}

std::string trainingPathFor(std::string_view taskPath, const std::string& clip) {
    const fs::path path(clip);
    // Absolute paths are used as written; a relative one joins the task file's folder:
    // "clips/a.avi" with "lab/night.tsk" gives "lab/clips/a.avi".
    if (path.is_absolute()) return clip;
    return (fs::path(std::string(taskPath)).parent_path() / path).string();
}

}  // namespace quovis
