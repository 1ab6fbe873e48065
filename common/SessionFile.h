#pragma once
// A task's session settings: what a whole session around the task's tests
// looks like (training clips first, a grey surround and grey intervals,
// breaks). They live in a plain text file beside the task, `<task>.session`
// for `<task>.tsk`: UTF-8 `key = value` lines; blank lines and lines
// starting with `#` are ignored, and `#` starts a comment after a setting's
// value (a training clip's path is taken whole, `#` included). No file, or
// one without settings, means a session as before: the tests alone, on the
// window's own colour, without breaks.
//
//   # Lab session for the night task
//   training = clips/worst.avi        one line per training clip, in order;
//   training = clips/best.avi         a relative path is from the task's folder
//   grey = 50 %                       the surround, % of white (0..100)
//   grey interval = 2 s               full-screen grey before each sequence
//   break after = 30 minutes          a break at the first step after this
//   break length = 5 minutes          the break's countdown
//   break minimum = 1 minute          the expert may go on after this
//   session limit = 30 minutes        the task manager warns above it
//
// Units: s, second(s), min, minute(s); a number alone is in the key's unit
// above. Keys are exact (lower case, single spaces); an unknown key, a
// repeated single-valued key or a bad value is an error naming its line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"

namespace quovis {

struct SessionSettings {
    std::vector<std::string> training;  // as written in the file
    std::optional<int> greyPercent;     // none: the window's own colour
    double greyIntervalSeconds = 0;     // 0: none
    std::optional<double> breakAfterMinutes;
    double breakLengthMinutes = 5;
    double breakMinimumMinutes = 1;
    double sessionLimitMinutes = 30;

    // True when the file changes nothing: a session as before.
    bool isPlain() const;
    bool operator==(const SessionSettings&) const = default;
};

// The session file of a task file: its path with the extension `.session`.
std::string sessionPathFor(std::string_view taskPath);

// Reads settings from text; the error names the line ("line 4: unknown key
// \"trainig\"").
Result<SessionSettings> parseSession(std::string_view text);
// The text of settings, parseSession's inverse: defaults are left out, so a
// plain session gives an empty text.
std::string formatSession(const SessionSettings& settings);

// The settings of the task at taskPath: plain ones when it has no session
// file; an error naming the file and line when the file cannot be read or
// parsed.
Result<SessionSettings> readSessionFor(std::string_view taskPath);
// Writes the task's session file atomically, or removes it when the
// settings are plain. A training path the file cannot hold (empty, with a
// line break, or with a blank at either end) is refused.
Result<void> writeSessionFor(std::string_view taskPath, const SessionSettings& settings);

// A training clip's path as the player opens it: relative paths are from the
// task file's folder.
std::string trainingPathFor(std::string_view taskPath, const std::string& clip);

}  // namespace quovis
