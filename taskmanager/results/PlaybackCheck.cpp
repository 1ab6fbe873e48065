/*
 * Gathers the sequences whose playback fell short from each expert's "<expert>.playback.log" in
 * the results folder and lists them per expert in the check file. shortPlaybacksIn splits a log
 * into lines, parseLine splits each line into "; "-separated fields, and fieldValue matches a
 * field by its name. composePlaybackCheck formats what was collected. writePlaybackCheck ties
 * reading, counting and writing together, and removes the check file when nothing fell short.
 */
#include "taskmanager/results/PlaybackCheck.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/Paths.h"

namespace quovis {

namespace {

namespace fs = std::filesystem;

// A playback log is a line per sequence; anything far larger is no log.
constexpr std::size_t kLogLimit = std::size_t(64) << 20;

// The value of a field "<name> <value>", or false when field is another.
bool fieldValue(std::string_view field, std::string_view name, std::string_view& value) {
    // The name must be followed by a space, so "steps 3" does not match "step" and a bare "step"
    // yields nothing. Example: "videos a.avi | b.avi" with name "videos" gives "a.avi | b.avi".
    if (field.size() <= name.size() || field.substr(0, name.size()) != name ||
        field[name.size()] != ' ')
        return false;
    value = field.substr(name.size() + 1);
    return true;
}

// A repeated field overwrites its earlier value. The line counts as marked only when the
// short-playback value is wrapped in parentheses. step and videos stay empty when the line lacks
// them.
ShortPlayback parseLine(std::string_view line, bool& marked) {
    ShortPlayback sequence;
    marked = false;
    while (!line.empty()) {
        const std::size_t end = line.find("; ");
        const std::string_view field = line.substr(0, end);
        // With no separator left, the last field runs to the end and the loop stops; otherwise end
        // + 2 skips the "; ".
        line = end == std::string_view::npos ? std::string_view() : line.substr(end + 2);
        std::string_view value;
        if (fieldValue(field, "step", value)) {
            sequence.step = std::string(value);
        } else if (fieldValue(field, "videos", value)) {
            sequence.videos = std::string(value);
        } else if (fieldValue(field, "playback short", value) && value.size() >= 2 &&
                   value.front() == '(' && value.back() == ')') {
            sequence.reason = std::string(value.substr(1, value.size() - 2));
            marked = true;
        }
    }
    return sequence;
}

}  // namespace

// Dropping a trailing '\r' lets logs with CRLF endings parse the same way. A last line without a
// line feed is still read.
std::vector<ShortPlayback> shortPlaybacksIn(const std::string& logText) {
    std::vector<ShortPlayback> out;
    std::string_view text = logText;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        bool marked = false;
        ShortPlayback sequence = parseLine(line, marked);
        if (marked) out.push_back(std::move(sequence));
    }
    return out;
}

// The singular is used only for exactly one sequence.
std::string playbackShortWarning(int32_t sequences) {
    return "Playback fell short in " + std::to_string(sequences) +
           (sequences == 1 ? " sequence" : " sequences") + ": see " + kPlaybackCheckName;
}

// The total is counted first so the text stays empty when nothing fell short. Experts without
// sequences are left out of the list.
std::string composePlaybackCheck(const std::vector<ExpertPlaybackCheck>& experts) {
    std::size_t count = 0;
    for (const ExpertPlaybackCheck& e : experts) count += e.sequences.size();
    if (count == 0) return {};
    std::string text = "Playback fell short in " + std::to_string(count) +
                       (count == 1 ? " sequence" : " sequences") +
                       ", as the experts' playback logs mark them.\n";
    for (const ExpertPlaybackCheck& e : experts) {
        if (e.sequences.empty()) continue;
        text += "\n" + e.expert + "\n";
        for (const ShortPlayback& s : e.sequences)
            text += "  step " + s.step + "; videos " + s.videos + "; " + s.reason + "\n";
    }
    return text;
}

// An expert whose log readWholeFile does not return, within kLogLimit, is skipped without an
// error. outcome.path is filled whether the file ends up written or removed.
Result<PlaybackCheckOutcome> writePlaybackCheck(const std::string& folder,
                                                const std::vector<std::string>& experts) {
    std::vector<ExpertPlaybackCheck> checks;
    PlaybackCheckOutcome outcome;
    outcome.path = joinPath(folder, kPlaybackCheckName);
    for (const std::string& expert : experts) {
        const Result<std::string> log =
            readWholeFile(joinPath(folder, expert + ".playback.log"), kLogLimit);
        if (!log) continue;
        ExpertPlaybackCheck& check = checks.emplace_back();
        check.expert = expert;
        check.sequences = shortPlaybacksIn(*log);
        outcome.sequences += static_cast<int32_t>(check.sequences.size());
    }
    if (outcome.sequences == 0) {
        std::error_code ec;
        // std::filesystem::remove reports no error when the file does not exist, so only a failed
        // removal of an existing file becomes a failure.
        fs::remove(fs::path(outcome.path), ec);
        if (ec) return failure("The old " + outcome.path + " cannot be removed: " + ec.message());
        return outcome;
    }
    if (Result<void> written = writeFileAtomically(outcome.path, composePlaybackCheck(checks));
        !written)
        return failure(written.error());
    return outcome;
}

}  // namespace quovis
