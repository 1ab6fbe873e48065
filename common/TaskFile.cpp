/*
 * Turns a Task into the task file's text and back. TaskReader::run takes lines in a fixed order,
 * asking methodFacts which optional lines the method has (repetitions, swap settings, rating
 * settings, one rating line per video), and composeText writes the same lines in the same order.
 * The text is stored passed through TaskScrambler::apply with a 0 byte appended; readBytes runs
 * the same apply over a copy and drops that byte. TaskReadRules sets how strict a read is: the
 * task manager checks counts and swap limits and keeps shorter texts, the player accepts more and
 * sorts swap frames.
 */
#include "common/TaskFile.h"

#include <algorithm>

#include "common/AtomicFile.h"
#include "common/LineCursor.h"
#include "common/MethodFacts.h"
#include "common/NumberText.h"
#include "common/TaskName.h"
#include "common/TaskScrambler.h"

namespace quovis {

namespace {

constexpr int32_t kFormatVersion = 99;
// Numeric lines are read up to this many characters; the swap list line is
// read whole, because the writer puts every swap frame on it.
constexpr std::size_t kNumberLineLimit = 1023;

class TaskReader {
public:
    TaskReader(std::string_view text, Task& task, TaskReadRules rules)
        : lines_(text, LineEnd::BareLineFeed), task_(task), rules_(rules) {}

    Result<void> run();

private:
    // Reads the next line into `out`; sets error_ and returns false when the
    // file ends early or the line is longer than limit.
    bool takeLine(const char* what, std::size_t limit, std::string_view& out) {
        // Counted before the line is taken, so that a line missing at the end
        // of the file is named by the number it would have had.
        lineNumber_ = lines_.number() + 1;
        auto line = lines_.next();
        if (!line) return failWith(lineLabel(what) + ": missing, the file ends early");
        // The limit is on the line's content; the swap list passes npos, so any length passes.
        if (line->content.size() > limit) {
            return failWith(lineLabel(what) + ": longer than " + std::to_string(limit) +
                            " characters");
        }
        out = line->content;
        return true;
    }

    bool takeNumber(const char* what, int32_t& out) {
        std::string_view line;
        if (!takeLine(what, kNumberLineLimit, line)) return false;
        // When scanInt32 fails but scanInt reads the line, it held a number too large for 32 bits,
        // and the message says so.
        const auto value = scanInt32(line);
        if (!value) {
            return failWith(lineLabel(what) +
                            (scanInt(line) ? ": number outside 32 bits" : ": no number"));
        }
        out = *value;
        return true;
    }

    bool takeRange(const char* what, int32_t low, int32_t high, int32_t& out) {
        if (!takeNumber(what, out)) return false;
        if (out < low || out > high) {
            // Two-value ranges read "must be 0 or 1", wider ones e.g. "must be 0 to 20".
            return failWith(lineLabel(what) + ": must be " + std::to_string(low) +
                            (high == low + 1 ? " or " : " to ") + std::to_string(high));
        }
        return true;
    }

    bool takeAtLeast(const char* what, int32_t low, int32_t& out) {
        if (!takeNumber(what, out)) return false;
        if (out < low) {
            return failWith(lineLabel(what) + ": must be at least " + std::to_string(low));
        }
        return true;
    }

    // A flag line: 0 or 1 in the file, false or true in the record.
    bool takeFlag(const char* what, bool& out) {
        int32_t value = 0;
        if (!takeRange(what, 0, 1, value)) return false;
        out = value == 1;
        return true;
    }

    bool takeSwapList();
    bool takeRatingSettings();
    bool takeVideoRating(int video);

    // "line 7 (repetitions)": the line takeLine took last, or found missing.
    std::string lineLabel(const char* what) const {
        return "line " + std::to_string(lineNumber_) + " (" + what + ")";
    }

    // Keeps the reason for run, which returns it as the failure after any take method returns
    // false.
    bool failWith(std::string rule) {
        error_ = std::move(rule);
        return false;
    }

    std::size_t textLimit() const {
        // A name or path longer than the limit is an error, not cut.
        return rules_ == TaskReadRules::Player ? kPlayerTextLimit : kTaskManagerTextLimit;
    }

    LineCursor lines_;
    int lineNumber_ = 0;  // counted from 1, as the messages name lines
    Task& task_;
    TaskReadRules rules_;
    std::string error_;
};

bool TaskReader::takeSwapList() {
    std::string_view line;
    if (!takeLine("swap frames", std::string_view::npos, line)) return false;
    // Frames from earlier are dropped, so the list holds only this line's.
    task_.swapFrames.clear();
    // Each piece between commas is one number; the final comma may be missing.
    std::size_t start = 0;
    // Example: "10,20,30," gives 10, 20, 30 and ends when start reaches the line's end; "10,20,30"
    // ends at the missing comma. An empty line gives no frames.
    while (start < line.size()) {
        const std::size_t comma = line.find(',', start);
        const std::size_t stop = comma == std::string_view::npos ? line.size() : comma;
        const std::string_view piece = line.substr(start, stop - start);
        const auto value = scanInt32(piece);
        if (!value) {
            return failWith(lineLabel("swap frames") + ": piece " +
                            std::to_string(task_.swapFrames.size() + 1) +
                            (scanInt(piece) ? " is outside 32 bits" : " holds no number"));
        }
        task_.swapFrames.push_back(*value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // The task manager keeps file order; write sorts the record's frames when saving.
    if (rules_ == TaskReadRules::Player)
        std::sort(task_.swapFrames.begin(), task_.swapFrames.end());
    return true;
}

Result<void> TaskReader::run() {
    // The record is cleared first, so a failed read leaves only what was read before the failing
    // line.
    task_.clear();
    int32_t value = 0;
    if (!takeNumber("version", value)) return failure(error_);
    if (value != kFormatVersion) return failure(lineLabel("version") + ": must be 99");
    if (!takeRange("method", 0, kMethodCount - 1, value)) return failure(error_);
    task_.method = static_cast<TaskMethod>(value);
    // facts decides which of the following lines exist for this method.
    const MethodFacts& facts = methodFacts(task_.method);

    int32_t coverage = 0;
    int32_t averageFramerate = 0;
    if (!takeRange("coverage", 0, 1, coverage)) return failure(error_);
    if (!takeRange("average framerate", 0, 1, averageFramerate)) return failure(error_);
    if (!takeFlag("pause", task_.pauseAllowed)) return failure(error_);
    if (!takeFlag("rewind", task_.rewindAllowed)) return failure(error_);
    // Methods that always work against a reference ignore what the file says.
    if (facts.againstReference) coverage = 1;
    // Set after the reference rule, so a method with a rating scale always ends with coverage 0;
    // with alwaysCommonClock the framerate line is read but its value ignored.
    if (facts.usesRatingScale) coverage = 0;
    if (facts.alwaysCommonClock) averageFramerate = 1;
    task_.coverage = static_cast<TaskCoverage>(coverage);
    task_.averageFramerate = averageFramerate == 1;

    task_.repetitions = 0;
    // Methods without repetitions have no such line and keep 0; the others need 1 or more.
    if (facts.usesRepetitions && !takeAtLeast("repetitions", 1, task_.repetitions)) {
        return failure(error_);
    }
    if (facts.usesSwapFrames) {
        if (!takeFlag("swap frames flag", task_.swapFramesEnabled)) return failure(error_);
        // Only the task manager refuses negative swap limits; the player takes any 32-bit number.
        const bool checked = rules_ == TaskReadRules::TaskManager;
        if (checked ? !takeAtLeast("maximum swaps", 0, task_.maxSwaps)
                    : !takeNumber("maximum swaps", task_.maxSwaps)) {
            return failure(error_);
        }
        if (checked ? !takeAtLeast("minimum swap distance", 0, task_.minSwapDistance)
                    : !takeNumber("minimum swap distance", task_.minSwapDistance)) {
            return failure(error_);
        }
        // The list line exists only when swapping is on.
        if (task_.swapFramesEnabled && !takeSwapList()) return failure(error_);
    }
    if (facts.usesRatingScale && !takeRatingSettings()) return failure(error_);

    std::string_view name;
    if (!takeLine("name", textLimit(), name)) return failure(error_);
    // The name becomes a folder name, so only names the editor accepts are read.
    if (name.empty()) return failure(lineLabel("name") + ": empty");
    if (const auto bad = firstRefusedTaskNameChar(name)) {
        return failure(lineLabel("name") + ": character '" + std::string(1, *bad) +
                       "' is not allowed in a task name");
    }
    // takeLine has already refused a longer name, so setName here only cuts at a NUL.
    task_.setName(std::string(name), textLimit());

    int32_t videoCount = 0;
    int32_t testCount = 0;
    if (!takeRange("video count", 0, kMaxTaskVideos, videoCount)) return failure(error_);
    if (!takeAtLeast("test count", 0, testCount)) return failure(error_);
    if (rules_ == TaskReadRules::TaskManager) {
        // Rating tasks count their tests from the videos' settings below.
        if (facts.testCountIsVideoCount || facts.usesRatingScale) testCount = videoCount;
        // The player accepts a task without videos or tests; the task manager refuses both.
        if (videoCount == 0) return failure("the task has no videos");
        if (testCount == 0) return failure("the task has no tests");
    }
    task_.setTestCount(testCount);

    // With coverage 1 the first path read is the reference, which is why composeText writes the
    // reference first.
    const bool referenceFirst = task_.coverage == TaskCoverage::ReferenceToAll;
    for (int i = 0; i < videoCount; ++i) {
        std::string_view path;
        if (!takeLine("video path", textLimit(), path)) return failure(error_);
        task_.assignVideo(i, std::string(path), referenceFirst && i == 0);
        // The count grows with each path, so videoCount and pathAt cover the videos read so far;
        // takeVideoRating relies on them.
        task_.setVideoCount(i + 1);
    }
    if (facts.usesRatingScale) {
        // One rating line per video, after all paths, so any video can be named as a source.
        for (int i = 0; i < videoCount; ++i) {
            if (!takeVideoRating(i)) return failure(error_);
        }
        // Every video once, those shown twice once more, whatever the file says.
        task_.setTestCount(ratingViewingCount(task_));
        // checkRatingSettings runs last, once every video's settings are in.
        if (const Result<void> fits = checkRatingSettings(task_); !fits) {
            return failure(fits.error());
        }
    }
    return {};
}

bool TaskReader::takeRatingSettings() {
    int32_t scale = 0;
    if (!takeNumber("rating scale", scale)) return false;
    const auto named = ratingScaleFromNumber(scale);
    if (!named) return failWith(lineLabel("rating scale") + ": must be 5, 9, 11 or 0 (continuous)");
    task_.ratingScale = *named;
    std::string_view line;
    if (!takeLine("repeat limit", kNumberLineLimit, line)) return false;
    const auto limit = repeatLimitFromText(line);
    // 0 turns the repeat check off; the upper bound is kMaxRepeatLimit.
    if (!limit || *limit < 0.0 || *limit > kMaxRepeatLimit) {
        return failWith(lineLabel("repeat limit") + ": must be a number from 0 (off) to " +
                        repeatLimitText(kMaxRepeatLimit));
    }
    task_.repeatLimit = *limit;
    return takeRange("known-answer share", 0, 100, task_.knownHitPercent);
}

// "source,twice,lowest,highest": the number of the video's hidden reference
// counted from 1 (0: none), 1 when it is shown twice, and the grades a
// known-answer video accepts (-1,-1: none).
bool TaskReader::takeVideoRating(int video) {
    const char* what = "video rating";
    std::string_view line;
    if (!takeLine(what, kNumberLineLimit, line)) return false;
    int32_t fields[4] = {0, 0, 0, 0};
    std::size_t start = 0;
    for (int k = 0; k < 4; ++k) {
        const std::size_t comma = line.find(',', start);
        const bool last = k == 3;
        // The first three pieces must end at a comma and the fourth must not, so "0,1,-1,-1"
        // passes while "0,1,-1" and "0,1,-1,-1,5" fail.
        if (last != (comma == std::string_view::npos)) {
            return failWith(lineLabel(what) + ": must be four numbers: reference,twice,lowest,highest");
        }
        const std::string_view piece =
            line.substr(start, last ? std::string_view::npos : comma - start);
        const auto value = scanInt32(piece);
        if (!value) {
            return failWith(lineLabel(what) + ": piece " + std::to_string(k + 1) +
                            " holds no number");
        }
        fields[k] = *value;
        start = comma + 1;
    }
    const auto [source, twice, lowest, highest] = fields;
    // source counts videos from 1, so 0 means none and 3 names the entry at index 2.
    if (source < 0 || source > task_.videoCount()) {
        return failWith(lineLabel(what) + ": the reference must be 0 (none) to " +
                        std::to_string(task_.videoCount()));
    }
    // Only methods whose facts allow hidden references may name a source; other rating lines need
    // 0.
    if (source > 0 && !methodFacts(task_.method).hiddenReferences) {
        return failWith(lineLabel(what) + ": ACR names no reference videos");
    }
    if (twice != 0 && twice != 1) return failWith(lineLabel(what) + ": twice must be 0 or 1");
    const bool noKnownAnswer = lowest == -1 && highest == -1;
    const GradeRange range = gradeRange(task_.ratingScale);
    // On the five-grade scale "0,0,3,4" passes with grades 3 to 4, while "0,0,0,5" fails because 0
    // is below 1.
    if (!noKnownAnswer && (lowest > highest || !range.holds(lowest) || !range.holds(highest))) {
        return failWith(lineLabel(what) + ": the known answer must be -1,-1 (none) or grades " +
                        std::to_string(range.lowest) + " to " + std::to_string(range.highest) +
                        ", lowest first");
    }
    TaskVideo& entry = task_.mutableVideo(video);
    // The source is kept by its path, so removeVideo can drop it when that video goes.
    if (source > 0) entry.sourcePath = task_.pathAt(source - 1);
    entry.shownTwice = twice == 1;
    if (!noKnownAnswer) entry.knownAnswer = GradeRange{lowest, highest};
    return true;
}

}  // namespace

namespace TaskFile {

Result<void> readText(std::string_view text, Task& task, TaskReadRules rules) {
    return TaskReader(text, task, rules).run();
}

std::string descrambleBytes(const std::vector<uint8_t>& fileBytes) {
    // apply works in place, so a copy leaves the caller's bytes as they were.
    std::vector<uint8_t> copy = fileBytes;
    TaskScrambler::apply(copy.data(), copy.size());
    return std::string(copy.begin(), copy.end());
}

Result<void> readBytes(const std::vector<uint8_t>& fileBytes, Task& task, TaskReadRules rules) {
    // An empty file clears the record before failing, as run does when a read starts.
    if (fileBytes.empty()) {
        task.clear();
        return failure("the file is empty");
    }
    // The data ends at the file's length; the final unscrambled 0x00 is not text.
    std::string text = descrambleBytes(fileBytes);
    // Only a 0 as the raw last byte is dropped; a file without it is read whole.
    if (fileBytes.back() == 0) text.pop_back();
    return readText(text, task, rules);
}

Result<std::vector<uint8_t>> readFileBytes(const std::string& path) {
    const Result<std::string> raw = readWholeFile(path, kMaxTaskFileBytes);
    if (!raw) return failure("the file " + raw.error());
    return std::vector<uint8_t>(raw->begin(), raw->end());
}

Result<void> read(const std::string& path, Task& task, TaskReadRules rules) {
    const Result<std::vector<uint8_t>> bytes = readFileBytes(path);
    // When the file cannot be read the record is cleared and still remembers the path; after a
    // parse, success or not, filePath is set too.
    if (!bytes) {
        task.clear();
        task.filePath = path;
        return failure(bytes.error());
    }
    Result<void> result = readBytes(*bytes, task, rules);
    task.filePath = path;
    return result;
}

std::string composeText(const Task& task) {
    const TaskMethod method = task.method;
    const MethodFacts& facts = methodFacts(method);
    // A method that works against the reference always carries coverage 1
    // and its reference first, whatever the record's coverage says: the
    // readers take the first video as the reference.
    const TaskCoverage coverage = facts.coverageOf(task.coverage);
    std::string text;
    auto line = [&text](const std::string& s) {
        text += s;
        text += '\n';
    };
    auto number = [&line](int32_t v) { line(std::to_string(v)); };
    auto flag = [&number](bool set) { number(set ? 1 : 0); };

    number(kFormatVersion);
    number(static_cast<int32_t>(method));
    number(coverage == TaskCoverage::ReferenceToAll ? 1 : 0);
    flag(task.averageFramerate);
    flag(task.pauseAllowed);
    flag(task.rewindAllowed);
    if (facts.usesRepetitions) number(task.repetitions);
    if (facts.usesSwapFrames) {
        flag(task.swapFramesEnabled);
        number(task.maxSwaps);
        number(task.minSwapDistance);
        if (task.swapFramesEnabled) {
            std::vector<int32_t> frames = task.swapFrames;
            // A sorted copy is written, each frame followed by a comma: 30, 10 gives "10,30,",
            // which takeSwapList accepts with its trailing comma.
            std::stable_sort(frames.begin(), frames.end());
            std::string list;
            for (int32_t f : frames) list += std::to_string(f) + ",";
            line(list);
        }
    }
    if (facts.usesRatingScale) {
        number(static_cast<int32_t>(task.ratingScale));
        // repeatLimitText gives the shortest text that repeatLimitFromText reads back to the same
        // value.
        line(repeatLimitText(task.repeatLimit));
        number(task.knownHitPercent);
    }
    line(task.name());
    number(task.videoCount());
    // Rating tasks write the viewing count, which run recomputes on read.
    number(facts.usesRatingScale ? ratingViewingCount(task) : task.testCount());

    // With a reference, it goes first and the others follow in list order.
    int reference = -1;
    if (coverage == TaskCoverage::ReferenceToAll) {
        // The first flagged video is the reference; with videos A, B (reference), C the paths go
        // B, A, C. Without a flagged video the list order stays.
        for (int i = 0; i < task.videoCount() && reference < 0; ++i) {
            if (task.video(i).isReference) reference = i;
        }
    }
    // A missing path is written as an empty line, so later lines keep their places.
    if (reference >= 0) line(task.video(reference).path.value_or(""));
    for (int i = 0; i < task.videoCount(); ++i) {
        if (i != reference) line(task.video(i).path.value_or(""));
    }
    if (facts.usesRatingScale) {
        // Rated videos keep the list's order (no reference moves first).
        for (int i = 0; i < task.videoCount(); ++i) {
            const TaskVideo& video = task.video(i);
            // indexOf + 1 gives the file's numbering from 1; a source path not in the list, or any
            // source under a method without hidden references, writes 0.
            const int source =
                video.sourcePath && facts.hiddenReferences ? task.indexOf(*video.sourcePath) : -1;
            const GradeRange known = video.knownAnswer.value_or(GradeRange{-1, -1});
            line(std::to_string(source + 1) + "," + (video.shownTwice ? "1" : "0") + "," +
                 std::to_string(known.lowest) + "," + std::to_string(known.highest));
        }
    }
    return text;
}

std::vector<uint8_t> scrambleText(std::string_view text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    TaskScrambler::apply(bytes.data(), bytes.size());
    // The 0 is appended after scrambling, so it stays 0 in the file; readBytes drops it.
    bytes.push_back(0);
    return bytes;
}

Result<void> write(const std::string& path, Task& task) {
    const std::vector<uint8_t> bytes = scrambleText(composeText(task));
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // On a failed write the task, its filePath and swap order included, stays as it was.
    if (auto written = writeFileAtomically(path, view); !written) return written;
    // The record's frames are sorted to match the order just written.
    if (task.swapFramesEnabled) std::stable_sort(task.swapFrames.begin(), task.swapFrames.end());
    task.filePath = path;
    return {};
}

}  // namespace TaskFile

bool hasTaskSuffix(std::string_view path) {
    // Case-sensitive: "a.tsk" matches, "a.TSK" does not.
    return path.size() >= 4 && path.substr(path.size() - 4) == ".tsk";
}

std::string notTaskFileText(std::string_view path) {
    return "File \"" + std::string(path) + "\" is not .tsk! Can't open task.";
}

}  // namespace quovis
