#include "taskmanager/results/ResultFileReader.h"

#include <cstdint>
#include <optional>

#include "common/AtomicFile.h"
#include "common/LineCursor.h"
#include "common/MethodFacts.h"
#include "common/NumberText.h"
#include "taskmanager/results/MarkNormalisation.h"
#include "taskmanager/results/RatingFigures.h"

namespace quovis {

namespace {

// A footer field with the line break its line had, as the record keeps it.
std::string withBreak(const TextLine& line, std::string_view part) {
    std::string out(part);
    if (line.hasBreak) out += '\n';
    return out;
}

// The text behind the first comma; none when the line has no comma.
std::optional<std::string_view> headerField(std::string_view content) {
    const std::size_t comma = content.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    return content.substr(comma + 1);
}

// The number of a test line field. Plain decimal digits, the form the player
// writes, are read directly; any other form goes through the full "%i"
// reading (blanks, signs, octal, hexadecimal, trailing text).
std::optional<int32_t> fieldNumber(std::string_view field) {
    if (!field.empty() && field.size() <= 9 && field[0] >= '1' && field[0] <= '9') {
        int32_t value = 0;
        std::size_t i = 0;
        for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
            value = value * 10 + (field[i] - '0');
        }
        if (i == field.size()) return value;
    }
    if (field == "0") return 0;
    return scanInt32(field);
}

// Walks the comma-separated fields of a test line.
class FieldCursor {
public:
    explicit FieldCursor(std::string_view line) : rest_(line), done_(line.empty()) {}

    bool atEnd() const { return done_; }

    // The next field up to its comma; none past the last field.
    std::optional<std::string_view> next() {
        if (done_) return std::nullopt;
        const std::size_t comma = rest_.find(',');
        std::string_view field;
        if (comma == std::string_view::npos) {
            field = rest_;
            rest_ = {};
            done_ = true;
        } else {
            field = rest_.substr(0, comma);
            rest_.remove_prefix(comma + 1);
        }
        // The comma that ends the line does not start another field.
        if (rest_.empty()) done_ = true;
        return field;
    }

    std::optional<int32_t> nextNumber() {
        if (done_) return std::nullopt;
        // Most fields are frame numbers in plain decimal: read the digits and
        // their comma in one pass.
        std::size_t i = 0;
        int32_t value = 0;
        if (!rest_.empty() && rest_[0] >= '1' && rest_[0] <= '9') {
            for (; i < rest_.size() && i < 9 && rest_[i] >= '0' && rest_[i] <= '9'; ++i) {
                value = value * 10 + (rest_[i] - '0');
            }
            if (i == rest_.size() || rest_[i] == ',') {
                rest_.remove_prefix(i == rest_.size() ? i : i + 1);
                if (rest_.empty()) done_ = true;
                return value;
            }
        }
        const auto field = next();
        if (!field) return std::nullopt;
        return fieldNumber(*field);
    }

    // A film path; paths may themselves hold commas. -1 when no task film
    // starts the rest of the line; none when no field is left.
    std::optional<int> nextFilm(const Task& task) {
        if (done_) return std::nullopt;
        std::size_t length = 0;
        const int film = findFilm(rest_, task, length);
        if (film < 0) return -1;
        rest_.remove_prefix(length);
        if (!rest_.empty()) rest_.remove_prefix(1);  // the comma behind the path
        if (rest_.empty()) done_ = true;
        return film;
    }

    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
    bool done_;
};

// The header's task type names one of the methods, and then it must be
// the task's; any other name passes.
bool taskTypeFits(std::string_view field, TaskMethod taskMethod) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) {
        field.remove_prefix(1);
    }
    const auto named = methodWithResultName(field);
    return !named || *named == taskMethod;
}

class ResultReader {
public:
    ResultReader(std::string_view text, const Task& task, ExpertResult& record)
        : lines_(text, LineEnd::CrLfOrLineFeed),
          task_(task),
          record_(record),
          rating_(methodFacts(task.method).usesRatingScale) {}

    void read() {
        if (!readHeader() || !readTests()) return;
        // A rated video is compared with none, so there are no pairs to miss;
        // every video must have been graded as often as the task shows it.
        const bool complete =
            rating_ ? allGradesPresent()
                    : task_.coverage != TaskCoverage::AllPairs || record_.allPairsPresent();
        if (!complete) {
            record_.discard(DiscardReason::ResultsTooShort);
            return;
        }
        readFooter();
        record_.computeFilmMarks();
        record_.computeWeight();
        if (rating_) {
            record_.reliability = measureReliability(task_, record_.grades);
            const DiscardReason verdict = reliabilityVerdict(task_, record_.reliability);
            if (verdict != DiscardReason::Accepted) record_.discard(verdict);
        }
    }

private:
    bool fail(DiscardReason reason) {
        record_.discard(reason);
        return false;
    }

    // The number of the next header line; a missing line is a short file,
    // a line without a comma or a number fails with the line's own reason.
    std::optional<int32_t> headerNumber(DiscardReason reason) {
        const auto line = lines_.next();
        if (!line) {
            fail(DiscardReason::ResultsTooShort);
            return std::nullopt;
        }
        const auto field = headerField(line->content);
        const auto number = field ? scanInt32(*field) : std::nullopt;
        if (!number) fail(reason);
        return number;
    }

    bool checkNumber(DiscardReason reason, int32_t expected) {
        const auto number = headerNumber(reason);
        if (!number) return false;
        return *number == expected || fail(reason);
    }

    bool readHeader() {
        const MethodFacts& facts = methodFacts(task_.method);
        const auto typeLine = lines_.next();
        if (!typeLine) return fail(DiscardReason::ResultsTooShort);
        const auto typeField = headerField(typeLine->content);
        if (!typeField || !taskTypeFits(*typeField, task_.method)) {
            return fail(DiscardReason::WrongTaskType);
        }
        if (facts.usesRepetitions &&
            !checkNumber(DiscardReason::AverageFramerateMismatch, task_.repetitions)) {
            return false;
        }
        if (!facts.alwaysCommonClock) {
            if (!checkNumber(DiscardReason::AverageFramerateMismatch, task_.averageFramerate)) {
                return false;
            }
        } else if (!lines_.next()) {
            // The other methods always play at an averaged framerate; the line
            // is not checked.
            return fail(DiscardReason::ResultsTooShort);
        }
        if (!checkNumber(DiscardReason::PauseMismatch, task_.pauseAllowed) ||
            !checkNumber(DiscardReason::RewindMismatch, task_.rewindAllowed)) {
            return false;
        }
        const auto coverage = headerNumber(DiscardReason::CoverageMismatch);
        if (!coverage) return false;
        if ((*coverage != 0) != (task_.coverage == TaskCoverage::ReferenceToAll)) {
            return fail(DiscardReason::CoverageMismatch);
        }
        if (!checkNumber(DiscardReason::TestCountMismatch, testCount()) ||
            !checkNumber(DiscardReason::FilmCountMismatch, task_.videoCount())) {
            return false;
        }
        if (rating_ && !checkNumber(DiscardReason::RatingScaleMismatch,
                                    static_cast<int32_t>(task_.ratingScale))) {
            return false;
        }
        // The column header, after the reference line where there is one.
        const int skipped = facts.againstReference ? 2 : 1;
        for (int i = 0; i < skipped; ++i) {
            if (!lines_.next()) return fail(DiscardReason::ResultsTooShort);
        }
        return true;
    }

    // A rating task plays every video once and those shown twice once more,
    // whatever its test count says.
    int32_t testCount() const { return rating_ ? ratingViewingCount(task_) : task_.testCount(); }

    bool allGradesPresent() const {
        if (record_.grades.size() != static_cast<std::size_t>(task_.videoCount())) return false;
        for (int32_t f = 0; f < task_.videoCount(); ++f) {
            const std::size_t expected = task_.video(f).shownTwice ? 2 : 1;
            if (record_.grades[static_cast<std::size_t>(f)].size() != expected) return false;
        }
        return true;
    }

    bool readTests() {
        const int32_t testCount = this->testCount();
        for (int32_t t = 0; t < testCount; ++t) {
            const auto line = lines_.next();
            if (!line) return fail(DiscardReason::ResultsTooShort);
            const bool ok = methodFacts(task_.method).playsPairs ? readPairTest(line->content)
                                                                 : readSingleTest(line->content);
            if (!ok) return false;
        }
        return true;
    }

    // A film field: FilmNotInTask when it names no film of the task,
    // ResultsTooShort when the line has ended.
    std::optional<int> film(FieldCursor& fields) {
        const auto found = fields.nextFilm(task_);
        if (!found) {
            fail(DiscardReason::ResultsTooShort);
            return std::nullopt;
        }
        if (*found < 0) {
            fail(DiscardReason::FilmNotInTask);
            return std::nullopt;
        }
        return found;
    }

    bool readSingleTest(std::string_view content) {
        FieldCursor fields(content);
        const auto filmIndex = film(fields);
        if (!filmIndex) return false;
        const auto mark = fields.nextNumber();
        const bool onScale = mark && (rating_ ? gradeRange(task_.ratingScale).holds(*mark)
                                              : methodFacts(task_.method).scale.holds(*mark));
        if (!onScale) return fail(DiscardReason::ResultsTooShort);
        const TestMarks marks = normaliseTestValues(task_.method, *mark, 0, task_.ratingScale);
        record_.addMarks(*filmIndex, 0, marks.first, -1.0);
        record_.addOwnMark(*filmIndex, *mark);
        if (rating_) record_.addGrade(*filmIndex, *mark);
        return true;
    }

    bool readPairTest(std::string_view content) {
        FieldCursor fields(content);
        const auto first = film(fields);
        if (!first) return false;
        const auto second = film(fields);
        if (!second) return false;
        const auto x = fields.nextNumber();
        const auto y = x ? fields.nextNumber() : std::nullopt;
        const MarkScale scale = methodFacts(task_.method).scale;
        if (!x || !y || !scale.holds(*x) || !scale.holds(*y)) {
            return fail(DiscardReason::ResultsTooShort);
        }
        if (methodFacts(task_.method).votesDuringPlayback &&
            !readClicks(fields, *first, *second, *x, *y)) {
            return false;
        }
        const TestMarks marks = normaliseTestValues(task_.method, *x, *y);
        record_.addMarks(*first, *second, marks.first, marks.second);
        keepForSubjectModels(*first, *second, *x, marks);
        return true;
    }

    // A DSCQS film mark is a grade difference already on its own scale; a
    // SCACJ line that carries a comparison (its values do not add up to 0)
    // is kept as one. KEVCQE votes are no marks of a film.
    void keepForSubjectModels(int first, int second, int32_t x, const TestMarks& marks) {
        switch (task_.method) {
            case TaskMethod::DscqsI:
            case TaskMethod::DscqsII:
                record_.addOwnMark(first, marks.first);
                record_.addOwnMark(second, marks.second);
                break;
            case TaskMethod::Scacj:
                if (!(marks.first < 0.0)) {
                    record_.addComparison(first, second, comparisonFromScalePosition(x));
                }
                break;
            default:
                break;
        }
    }

    // The voted frames behind a KEVCQE test's counts (never negative: the
    // scale saw to that): a label, the frames against the first film, a
    // label, the frames against the second film.
    bool readClicks(FieldCursor& fields, int first, int second, int32_t c1, int32_t c2) {
        if (c1 == 0 && c2 == 0) return true;
        if (!readClickList(fields, first, c1) || !readClickList(fields, second, c2)) {
            return fail(DiscardReason::ResultsTooShort);
        }
        return true;
    }

    bool readClickList(FieldCursor& fields, int film, int32_t count) {
        if (!fields.next()) return false;  // the label
        const int32_t width = clickBinWidth(task_.video(film).frameCount);
        for (int32_t k = 0; k < count; ++k) {
            const auto frame = fields.nextNumber();
            if (!frame) return false;
            // A film of unknown length has no bins to place its clicks in,
            // and a frame before the film's start belongs to no bin.
            if (width > 0 && *frame >= 0) record_.addClick(film, *frame / width);
        }
        return true;
    }

    void readFooter() {
        lines_.skip(1);
        if (const auto line = lines_.next()) {
            if (const auto field = headerField(line->content)) {
                record_.setScreenResolution(withBreak(*line, *field));
            }
        }
        lines_.skip(2);
        for (int32_t v = 0; v < task_.videoCount(); ++v) {
            const auto line = lines_.next();
            if (!line) break;
            readDecompressorLine(line->content);
        }
        lines_.skip(1);
        if (const auto line = lines_.next(); line && !line->content.empty()) {
            if (const auto field = headerField(line->content)) {
                record_.setAssessmentTime(withBreak(*line, *field));
            }
        }
    }

    void readDecompressorLine(std::string_view content) {
        FieldCursor fields(content);
        const auto found = fields.nextFilm(task_);
        if (!found || *found < 0 || fields.atEnd()) return;
        const std::string_view rest = fields.rest();
        record_.setDecompressor(*found, std::string(rest.substr(0, rest.find(','))));
    }

    LineCursor lines_;
    const Task& task_;
    ExpertResult& record_;
    const bool rating_;
};

}  // namespace

int findFilm(std::string_view text, const Task& task, std::size_t& matchedLength) {
    int found = -1;
    std::size_t foundLength = 0;
    for (int v = 0; v < task.videoCount(); ++v) {
        const auto& path = task.video(v).path;
        if (!path) continue;
        const std::string_view p = *path;
        if (text.substr(0, p.size()) != p) continue;
        if (text.size() > p.size() && text[p.size()] != ',') continue;
        if (found < 0 || p.size() >= foundLength) {
            found = v;
            foundLength = p.size();
        }
    }
    matchedLength = foundLength;
    return found;
}

void readResultText(std::string_view text, const Task& task, ExpertResult& record) {
    ResultReader(text, task, record).read();
}

void readResultFile(const std::string& path, const Task& task, ExpertResult& record) {
    const Result<std::string> bytes = readWholeFile(path);
    if (!bytes) {
        record.discard(DiscardReason::ResultsTooShort);
        return;
    }
    readResultText(*bytes, task, record);
}

}  // namespace quovis
