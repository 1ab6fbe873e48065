/*
 * Keeps a line-based journal of a run beside its result file. A six-line heading holds the task
 * path, the task's size and hash, the expert, the random draws and the screening answers. Each
 * answered step follows as optional decoder lines and one answered line. parseJournal reads back
 * every complete line and reports the byte length up to the last whole step, which suits
 * JournalFile::truncate before new steps are appended. JournalFile holds the open, locked file;
 * RecordingRandom keeps every draw and ReplayRandom hands them back in order.
 */
#include "player/methods/Journal.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quovis {

namespace {

constexpr std::string_view kTaskPath = "task path ";
constexpr std::string_view kTaskBytes = "task bytes ";
constexpr std::string_view kExpert = "expert ";
constexpr std::string_view kDraws = "draws";
constexpr std::string_view kScreening = "screening";
constexpr std::string_view kDecoder = "decoder ";
constexpr std::string_view kAnswered = "answered";

// Only '%', CR and LF are escaped, which is enough to keep any value on one line. For example,
// "a%b\n" becomes "a%25b%0A".
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '%')
            out += "%25";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

// Any other code after '%' fails the whole text, including a '%' with fewer than two characters
// after it. For example, "50%25" reads back as "50%", while "50%2" fails.
std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const std::string_view code = text.substr(i + 1, 2);
        if (code == "25")
            out += '%';
        else if (code == "0D")
            out += '\r';
        else if (code == "0A")
            out += '\n';
        else
            return std::nullopt;
        // Skips the two code characters; the loop's ++i then skips past the '%'.
        i += 2;
    }
    return out;
}

void appendNumbers(std::string& out, const std::vector<int>& numbers) {
    // Writes the count first, then each number: {3, 7} becomes " 2 3 7".
    out += ' ' + std::to_string(numbers.size());
    for (int n : numbers) out += ' ' + std::to_string(n);
}

// Reads the space-separated integers of a line, one after the other.
class Numbers {
public:
    explicit Numbers(std::string_view text) : text_(text) {}

    std::optional<int> next() {
        // Each number must follow exactly one space, so "1  2" stops after the 1. from_chars also
        // accepts a leading '-', so negative values read back.
        if (text_.empty() || text_.front() != ' ') return std::nullopt;
        text_.remove_prefix(1);
        int value = 0;
        const auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), value);
        if (error != std::errc() || end == text_.data()) return std::nullopt;
        text_.remove_prefix(static_cast<std::size_t>(end - text_.data()));
        return value;
    }
    // A count followed by that many numbers.
    std::optional<std::vector<int>> list() {
        const std::optional<int> count = next();
        // No list in a journal is longer than its line could be.
        if (!count || *count < 0 || static_cast<std::size_t>(*count) > text_.size())
            return std::nullopt;
        std::vector<int> out;
        for (int i = 0; i < *count; ++i) {
            const std::optional<int> n = next();
            if (!n) return std::nullopt;
            out.push_back(*n);
        }
        return out;
    }
    bool atEnd() const { return text_.empty(); }

private:
    std::string_view text_;
};

// The prefix must match exactly, and the rest of the line must unescape.
std::optional<std::string> textAfter(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return std::nullopt;
    return unescaped(line.substr(prefix.size()));
}

// The layout is "answered", then step, next, test, marked (0 or 1), and the two values, followed
// by two counted frame lists. Nothing may follow the lists.
std::optional<JournalStep> parseAnswered(std::string_view line) {
    if (!line.starts_with(kAnswered)) return std::nullopt;
    Numbers numbers(line.substr(kAnswered.size()));
    JournalStep step;
    const auto s = numbers.next();
    const auto next = numbers.next();
    const auto test = numbers.next();
    const auto marked = numbers.next();
    const auto v0 = numbers.next();
    const auto v1 = numbers.next();
    if (!s || !next || !test || !marked || !v0 || !v1 || (*marked != 0 && *marked != 1))
        return std::nullopt;
    auto frames0 = numbers.list();
    // The second list is read only if the first one parsed.
    auto frames1 = frames0 ? numbers.list() : std::nullopt;
    if (!frames1 || !numbers.atEnd()) return std::nullopt;
    step.step = *s;
    step.next = *next;
    step.test = *test;
    step.result.marked = *marked == 1;
    step.result.value[0] = *v0;
    step.result.value[1] = *v1;
    step.result.frames[0] = std::move(*frames0);
    step.result.frames[1] = std::move(*frames1);
    return step;
}

std::optional<std::pair<int, std::string>> parseDecoder(std::string_view line) {
    if (!line.starts_with(kDecoder)) return std::nullopt;
    line.remove_prefix(kDecoder.size());
    // The video number runs up to the first space; the text after it may hold spaces of its own.
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    int video = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + space, video);
    // The number must fill the whole part before the space and must not be negative.
    if (error != std::errc() || end != line.data() + space || video < 0) return std::nullopt;
    auto text = unescaped(line.substr(space + 1));
    if (!text) return std::nullopt;
    return std::pair{video, std::move(*text)};
}

}  // namespace

// 64-bit FNV-1a over the task's bytes, written as the byte count, a space and 16 lowercase hex
// digits, so both the size and the content must match.
std::string taskFingerprint(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::to_string(bytes.size()) + " " + hex;
}

std::string journalPathFor(const std::string& resultFilePath) {
    std::string path = resultFilePath;
    // Only a lowercase ".csv" is removed: "r.csv" gives "r.journal", and "r.CSV" gives
    // "r.CSV.journal".
    if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".csv") == 0)
        path.resize(path.size() - 4);
    return path + ".journal";
}

std::string oldJournalPath(const std::string& journalPath) {
    return journalPath + ".old";
}

std::string formatJournalHeader(const JournalHeader& header) {
    // The heading lines are written in the order parseJournal checks them.
    std::string out(kJournalFirstLine);
    out += '\n';
    out += std::string(kTaskPath) + escaped(header.taskPath) + '\n';
    out += std::string(kTaskBytes) + header.taskFingerprint + '\n';
    out += std::string(kExpert) + escaped(header.expertName) + '\n';
    out += kDraws;
    appendNumbers(out, header.draws);
    out += '\n';
    out += kScreening;
    if (header.screeningAnswers)
        appendNumbers(out, *header.screeningAnswers);
    else
        out += " none";
    out += '\n';
    return out;
}

std::string formatJournalStep(const JournalStep& step) {
    std::string out;
    // Decoder lines are written before their answered line, and the parser attaches them to the
    // step that follows.
    for (const auto& [video, text] : step.decoderInfo)
        out += std::string(kDecoder) + std::to_string(video) + ' ' + escaped(text) + '\n';
    out += kAnswered;
    // The fields are written in the order parseAnswered reads them.
    for (int n : {step.step, step.next, step.test, step.result.marked ? 1 : 0,
                  step.result.value[0], step.result.value[1]})
        out += ' ' + std::to_string(n);
    appendNumbers(out, step.result.frames[0]);
    appendNumbers(out, step.result.frames[1]);
    out += '\n';
    return out;
}

Result<Journal> parseJournal(std::string_view text) {
    // Complete lines; what follows the last line break is a torn line.
    std::vector<std::string_view> lines;
    std::vector<std::size_t> ends;  // the offset after each line's break
    std::string_view rest = text;
    for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
        // ends[i] is the offset just after line i's line break, measured from the start of the
        // text.
        ends.push_back(text.size() - rest.size());
    }
    Journal journal;
    // Text that does not end in a line break leaves a torn line.
    journal.tornLineDropped = !rest.empty();

    constexpr std::size_t kHeaderLines = 6;
    // The first line must match exactly; otherwise the text is not taken for a journal at all.
    if (lines.empty() || lines[0] != kJournalFirstLine)
        return failure("it is not a journal of this version");
    if (lines.size() < kHeaderLines) return failure("its heading is incomplete");
    JournalHeader& h = journal.header;
    auto path = textAfter(lines[1], kTaskPath);
    auto fingerprint = textAfter(lines[2], kTaskBytes);
    auto expert = textAfter(lines[3], kExpert);
    if (!path || !fingerprint || !expert) return failure("its heading is malformed");
    h.taskPath = std::move(*path);
    h.taskFingerprint = std::move(*fingerprint);
    h.expertName = std::move(*expert);
    if (!lines[4].starts_with(kDraws)) return failure("its heading is malformed");
    Numbers draws(lines[4].substr(kDraws.size()));
    auto drawList = draws.list();
    if (!drawList || !draws.atEnd()) return failure("its heading is malformed");
    h.draws = std::move(*drawList);
    // The exact text "screening none" means no screening; anything else must be a counted list.
    if (lines[5] != std::string(kScreening) + " none") {
        if (!lines[5].starts_with(kScreening)) return failure("its heading is malformed");
        Numbers answers(lines[5].substr(kScreening.size()));
        h.screeningAnswers = answers.list();
        if (!h.screeningAnswers || !answers.atEnd()) return failure("its heading is malformed");
    }
    // usedBytes starts at the end of the heading, which is the result for a journal without steps.
    journal.usedBytes = ends[kHeaderLines - 1];

    std::vector<std::pair<int, std::string>> decoders;
    for (std::size_t i = kHeaderLines; i < lines.size(); ++i) {
        // last is true only for the final complete line, and only when nothing torn follows it.
        const bool last = i + 1 == lines.size() && rest.empty();
        if (auto decoder = parseDecoder(lines[i])) {
            decoders.push_back(std::move(*decoder));
            continue;
        }
        if (auto step = parseAnswered(lines[i])) {
            step->decoderInfo = std::move(decoders);
            decoders.clear();
            journal.steps.push_back(std::move(*step));
            // usedBytes advances only at answered lines, so the decoder lines of a step that never
            // got its answered line lie beyond it.
            journal.usedBytes = ends[i];
            continue;
        }
        // A malformed line anywhere else fails the whole journal. The final complete line, when
        // nothing follows it, is dropped as torn instead.
        if (!last) return failure("line " + std::to_string(i + 1) + " is malformed");
        journal.tornLineDropped = true;
    }
    // Decoder lines whose answers line never got written.
    if (!decoders.empty()) journal.tornLineDropped = true;
    return journal;
}

// ---- The file ---------------------------------------------------------------

namespace {

#ifdef _WIN32
// No locks: a second player of the same expert and task meets the file only
// through the exclusive creation.
int openFile(const std::string& path, int flags) {
    // _O_BINARY keeps the bytes as written, without CR LF translation.
    return ::_open(path.c_str(), flags | _O_BINARY, _S_IREAD | _S_IWRITE);
}
constexpr int kReadWrite = _O_RDWR;
constexpr int kCreateNew = _O_RDWR | _O_CREAT | _O_EXCL;
bool lockFile(int) {
    return true;
}
bool sameFile(int, const std::string&) {
    return true;
}
int syncFile(int fd) {
    return ::_commit(fd);
}
int cutFile(int fd, std::size_t size) {
    return ::_chsize_s(fd, static_cast<long long>(size));
}
long long seekEnd(int fd) {
    return ::_lseeki64(fd, 0, SEEK_END);
}
long long seekStart(int fd) {
    return ::_lseeki64(fd, 0, SEEK_SET);
}
long long readSome(int fd, char* buf, std::size_t n) {
    return ::_read(fd, buf, static_cast<unsigned>(n));
}
long long writeSome(int fd, const char* buf, std::size_t n) {
    return ::_write(fd, buf, static_cast<unsigned>(n));
}
void closeFile(int fd) {
    ::_close(fd);
}
#else
int openFile(const std::string& path, int flags) {
    // O_CLOEXEC keeps the descriptor out of child processes. 0644 applies only when the call
    // creates the file.
    return ::open(path.c_str(), flags | O_CLOEXEC, 0644);
}
constexpr int kReadWrite = O_RDWR;
constexpr int kCreateNew = O_RDWR | O_CREAT | O_EXCL;
// A lock of the whole file that ends with the process holding it.
bool lockFile(int fd) {
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}
// The name still leads to the open file (it was not moved aside meanwhile).
bool sameFile(int fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    // The same device and inode mean the path and the descriptor name one file.
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}
int syncFile(int fd) {
    return ::fsync(fd);
}
int cutFile(int fd, std::size_t size) {
    return ::ftruncate(fd, static_cast<off_t>(size));
}
long long seekEnd(int fd) {
    return ::lseek(fd, 0, SEEK_END);
}
long long seekStart(int fd) {
    return ::lseek(fd, 0, SEEK_SET);
}
long long readSome(int fd, char* buf, std::size_t n) {
    return ::read(fd, buf, n);
}
long long writeSome(int fd, const char* buf, std::size_t n) {
    return ::write(fd, buf, n);
}
void closeFile(int fd) {
    ::close(fd);
}
#endif

// Far more than any journal of the most tests a task may have.
constexpr std::size_t kMaxJournalBytes = 64u << 20;

// Repeats after partial writes. A result of 0 or less stops with false, leaving errno as the write
// set it.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const long long n = writeSome(fd, text.data(), text.size());
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// EIO stands in when errno is 0, so the message is never a "success" text.
std::string causeOf(int error) {
    return std::strerror(error != 0 ? error : EIO);
}

}  // namespace

JournalFile::~JournalFile() {
    close();
}

// Reads the whole journal into text and keeps it open and locked, returning Held. Otherwise it
// returns Missing, InUse (locked elsewhere, or renamed since opening) or Failed.
JournalFile::Opened JournalFile::openExisting(const std::string& path, std::string& text) {
    close();
    // errno is cleared so that its value afterwards belongs to this open.
    errno = 0;
    const int fd = openFile(path, kReadWrite);
    if (fd < 0) {
        const int error = errno;
        std::error_code ec;
        // A failure counts as Missing when the error names a missing path, or when the filesystem
        // does not report the path as existing, including when that check itself fails.
        return error == ENOENT || error == ENOTDIR || !std::filesystem::exists(path, ec)
                   ? Opened::Missing
                   : Opened::Failed;
    }
    // The lock is taken first and the name checked afterwards; a file moved aside between the open
    // and the lock is then given up as in use.
    if (!lockFile(fd) || !sameFile(fd, path)) {
        closeFile(fd);
        return Opened::InUse;
    }
    text.clear();
    char buf[65536];
    long long n = 0;
    // A failed seek sets n to -1, which skips the reading loop and fails below.
    if (seekStart(fd) < 0) n = -1;
    // Reading stops at end of file, on an error, or once text has passed the limit. Since the size
    // is checked after each append, text can pass the limit by up to one buffer before it is
    // rejected below.
    while (n >= 0 && (n = readSome(fd, buf, sizeof buf)) > 0 && text.size() <= kMaxJournalBytes)
        text.append(buf, static_cast<std::size_t>(n));
    // Leaves the position at the end, so that append writes after the existing lines.
    if (n < 0 || text.size() > kMaxJournalBytes || seekEnd(fd) < 0) {
        closeFile(fd);
        return Opened::Failed;
    }
    fd_ = fd;
    path_ = path;
    return Opened::Held;
}

// Returns true when the journal was created and is held, and false when a journal already exists
// at path. On false nothing is held.
Result<bool> JournalFile::createNew(const std::string& path, std::string_view text) {
    close();
    // Written and locked under a name of its own first, so that nobody
    // finds the journal before it holds its whole heading.
    static const unsigned salt = std::random_device{}();
    static unsigned counter = 0;
    const std::string temp =
        path + "." + std::to_string(salt) + "-" + std::to_string(++counter) + ".tmp";
    errno = 0;
    int fd = openFile(temp, kCreateNew);
    if (fd < 0) return failure("cannot create \"" + temp + "\": " + causeOf(errno));
    // The heading is synced before the name is published, so a journal found under its name always
    // holds its whole heading.
    if (!writeAll(fd, text) || syncFile(fd) != 0) {
        const int error = errno;
        closeFile(fd);
        std::remove(temp.c_str());
        return failure("cannot write \"" + temp + "\": " + causeOf(error));
    }
    // The lock is taken before the link, so the journal is already locked when its name appears.
    // The result is not checked.
    lockFile(fd);
    std::error_code ec;
    // Linking fails with file_exists when a journal is already there, so at most one creator wins.
    // The temporary name is removed in every case, and fd still refers to the file.
    std::filesystem::create_hard_link(temp, path, ec);
    std::remove(temp.c_str());
    // Another journal already exists, so false is returned and nothing is held.
    if (ec == std::errc::file_exists) {
        closeFile(fd);
        return false;
    }
    // This path covers any other link error. Here the journal is created directly, and the heading
    // is written only after the name exists.
    if (ec) {
        // No links here: the journal itself is created exclusively.
        closeFile(fd);
        errno = 0;
        fd = openFile(path, kCreateNew);
        // Losing the exclusive creation to another player also gives false.
        if (fd < 0 && errno == EEXIST) return false;
        if (fd < 0) return failure("cannot create \"" + path + "\": " + causeOf(errno));
        lockFile(fd);
        if (!writeAll(fd, text) || syncFile(fd) != 0) {
            const int error = errno;
            closeFile(fd);
            std::remove(path.c_str());
            return failure("cannot write \"" + path + "\": " + causeOf(error));
        }
    }
    // Positions at the end so that appends follow the heading.
    if (seekEnd(fd) < 0) {
        closeFile(fd);
        return failure("cannot write \"" + path + "\"");
    }
    fd_ = fd;
    path_ = path;
    return true;
}

Result<void> JournalFile::truncate(std::size_t size) {
    if (fd_ < 0) return failure("no journal is open");
    errno = 0;
    // Cuts, moves to the new end and syncs. Without the seek, the next append would write at the
    // old offset and leave a gap.
    if (cutFile(fd_, size) != 0 || seekEnd(fd_) < 0 || syncFile(fd_) != 0)
        return failure("cannot write \"" + path_ + "\": " + causeOf(errno));
    return {};
}

Result<void> JournalFile::append(std::string_view text) {
    if (fd_ < 0) return failure("no journal is open");
    errno = 0;
    // Each append is synced before it returns.
    if (!writeAll(fd_, text) || syncFile(fd_) != 0)
        return failure("cannot write \"" + path_ + "\": " + causeOf(errno));
    return {};
}

Result<void> JournalFile::rename(const std::string& newPath) {
    if (fd_ < 0) return failure("no journal is open");
    std::error_code ec;
    // The descriptor stays open and the lock stays held; only the recorded path changes.
    std::filesystem::rename(path_, newPath, ec);
    if (ec) return failure("cannot rename \"" + path_ + "\": " + ec.message());
    path_ = newPath;
    return {};
}

void JournalFile::remove() {
    if (fd_ < 0) return;
    // The name is removed before the descriptor is closed, so the lock is still held until the
    // name is gone.
    std::remove(path_.c_str());
    close();
}

void JournalFile::close() {
    if (fd_ >= 0) closeFile(fd_);
    // Resets fd_ and path_ even when nothing was open, so calling close twice does nothing the
    // second time.
    fd_ = -1;
    path_.clear();
}

// ---- Draws ------------------------------------------------------------------

int RecordingRandom::next() {
    // Every draw is kept in the order drawn, for the journal's heading.
    const int draw = source_.next();
    draws_.push_back(draw);
    return draw;
}

int ReplayRandom::next() {
    // Once the recorded draws are used up, it marks itself exhausted and returns 0 instead of
    // reading past the end.
    if (used_ == draws_.size()) {
        exhausted_ = true;
        return 0;
    }
    return draws_[used_++];
}

}  // namespace quovis
