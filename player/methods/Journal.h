#pragma once
// The journal of a run: everything needed to take a run up again after the
// program or the machine died, written beside the result file as
// "<expert>.journal" and removed once the result file is safely written.
//
// A text file of lines ending in "\n". The first line names the format and
// its version; then the task (its path, and the size and a fingerprint of
// its bytes, so that a changed task is never resumed), the expert's name,
// every draw the test plan was made from, the colour-vision answers; then
// one line per answered step with the answers of its test as the runner
// holds them, preceded by the decoder texts of the videos opened since the
// line before. Texts (path, name, decoder text) end their line; a "%", CR or
// LF in them is written as %25, %0D, %0A.
//
// A journal is appended to and synced after every answered step; a machine
// that dies meanwhile leaves at most the last line torn, which reading
// ignores.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Result.h"
#include "player/methods/Random.h"
#include "player/methods/TestPlan.h"

namespace quovis {

// The first line of every journal this format writes.
inline constexpr std::string_view kJournalFirstLine = "quovis player journal 1";

// The identity of a task file's bytes: their length and a 64-bit FNV-1a
// hash, as "<length> <16 hex digits>".
std::string taskFingerprint(std::string_view bytes);

// "<folder>/<expert>.journal" for the result file "<folder>/<expert>.csv".
std::string journalPathFor(const std::string& resultFilePath);
// The journal kept after "Start again" or after a journal that cannot be
// resumed: "<journal>.old".
std::string oldJournalPath(const std::string& journalPath);

struct JournalHeader {
    std::string taskPath;
    std::string taskFingerprint;
    std::string expertName;
    // The plan's draws, in the order they were made.
    std::vector<int> draws;
    std::optional<std::vector<int>> screeningAnswers;

    bool operator==(const JournalHeader&) const = default;
};

struct JournalStep {
    int step = 0;   // the step whose answers were given
    int next = 0;   // the step the run went on at; -1 when the task was done
    int test = 0;   // the test whose answers follow
    TestResult result;
    // Decoder texts of videos first opened since the previous line.
    std::vector<std::pair<int, std::string>> decoderInfo;

    bool operator==(const JournalStep&) const = default;
};

struct Journal {
    JournalHeader header;
    std::vector<JournalStep> steps;
    // The last line was cut short (the machine died while it was written)
    // and has been left out.
    bool tornLineDropped = false;
    // The length of the text up to the end of the last step read: where
    // the journal goes on.
    std::size_t usedBytes = 0;
};

std::string formatJournalHeader(const JournalHeader& header);
// The step's decoder lines and its answers line.
std::string formatJournalStep(const JournalStep& step);

// Reads a journal. Fails, saying why, when the first line is not this
// format's, a header line is missing or malformed, or any line but the last
// is malformed; a malformed or unfinished last step line is dropped.
Result<Journal> parseJournal(std::string_view text);

// One journal file held by this player while a run writes it. A held file
// is locked (where the system allows it), so that another player starting
// the same expert on the same task, at another booth on a shared folder,
// neither takes it up nor writes over it; the lock ends with the process,
// however it ends.
class JournalFile {
public:
    enum class Opened {
        Held,     // opened and locked: the text is read
        Missing,  // no file of that name
        InUse,    // another running player holds it
        Failed,   // it cannot be opened or read
    };

    JournalFile() = default;
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Holds an existing journal and reads it into `text`.
    Opened openExisting(const std::string& path, std::string& text);
    // Makes a new journal holding `text`, complete and locked before its
    // name appears; false (and nothing held) when a file of the name exists.
    Result<bool> createNew(const std::string& path, std::string_view text);
    // Cuts the held journal to its first `size` bytes; later appends follow.
    Result<void> truncate(std::size_t size);
    // Appends, flushes and syncs to the disk.
    Result<void> append(std::string_view text);
    // Gives the held journal another name (the lock stays until close).
    Result<void> rename(const std::string& newPath);
    // Removes the held journal's name and lets it go.
    void remove();
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

// Hands out another source's draws and keeps them, so that the same plan can
// be drawn again.
class RecordingRandom final : public RandomSource {
public:
    explicit RecordingRandom(RandomSource& source) : source_(source) {}
    int next() override;
    const std::vector<int>& draws() const { return draws_; }

private:
    RandomSource& source_;
    std::vector<int> draws_;
};

// Hands out recorded draws in their order; 0 once they have run out
// (exhausted then says so).
class ReplayRandom final : public RandomSource {
public:
    explicit ReplayRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
    int next() override;
    bool exhausted() const { return exhausted_; }
    bool allUsed() const { return used_ == draws_.size(); }

private:
    std::vector<int> draws_;
    std::size_t used_ = 0;
    bool exhausted_ = false;
};

}  // namespace quovis
