/*
 * Builds the whole average report as one string. composeAverageReport writes the method block, the
 * averaged marks and the raw marks, then only the sections that the averaging choice and the
 * method's facts call for, and ends with the general commentaries. Everything is written into one
 * ReportText, which appends plain text, printf-formatted numbers and CSV cells (each ending with
 * its comma), and take hands out the result. An absent name, path or text prints as "(null)".
 * Sections walk the task's videos by index and the records in list order, so the figures' vectors
 * must follow those same orders.
 */
#include "taskmanager/results/AverageReport.h"

#include <cstdarg>
#include <cstdio>

#include "common/MethodFacts.h"
#include "taskmanager/results/RatingFigures.h"

#if defined(__GNUC__) || defined(__clang__)
// Lets GCC and Clang check format's arguments against its pattern. The hidden this is argument 1,
// so the pattern is argument 2 and the variable arguments start at 3.
#define QUOVIS_PRINTF_LIKE(fmt, args) __attribute__((format(printf, fmt, args)))
#else
// Other compilers get no format check.
#define QUOVIS_PRINTF_LIKE(fmt, args)
#endif

namespace quovis {

namespace {

class ReportText {
public:
    void put(const char* text) { out_ += text; }
    void put(const std::string& text) { out_ += text; }

    // printf-style formatting into the report; the C library's number forms
    // are the ones the report is read with.
    QUOVIS_PRINTF_LIKE(2, 3) void format(const char* pattern, ...) {
        // Most pieces are a few numbers and fit in this buffer. A longer result is formatted a
        // second time into a string of exactly the right size.
        char buffer[128];
        va_list args;
        va_start(args, pattern);
        // vsnprintf returns the length the whole text needs, not the part it wrote, which is how a
        // cut-off result is recognised.
        const int n = std::vsnprintf(buffer, sizeof buffer, pattern, args);
        va_end(args);
        // A negative result means a formatting error, and nothing is appended.
        if (n < 0) return;
        if (static_cast<std::size_t>(n) < sizeof buffer) {
            out_.append(buffer, static_cast<std::size_t>(n));
            return;
        }
        // The extra byte is room for the NUL that vsnprintf writes; only the n text characters are
        // appended.
        std::string big(static_cast<std::size_t>(n) + 1, '\0');
        // The first vsnprintf call used up the va_list, so it must be started again before the
        // second call.
        va_start(args, pattern);
        std::vsnprintf(big.data(), big.size(), pattern, args);
        va_end(args);
        out_.append(big.data(), static_cast<std::size_t>(n));
    }

    // A name or a path as one CSV field and the comma that ends it. A field
    // holding a comma, a double quote or a line break goes in double quotes
    // with its quotes doubled, so that it stays in its column; any other is
    // written as it stands. The text ends at a NUL byte, as it did when it
    // went through "%s".
    void cell(const std::string& text) {
        // A view built from c_str takes its length up to the first NUL byte, which is where the
        // cut happens.
        const std::string_view plain(text.c_str());
        if (plain.find_first_of(",\"\r\n") == std::string_view::npos) {
            out_ += plain;
            out_ += ',';
            return;
        }
        out_ += '"';
        for (const char c : plain) {
            // Example: the text a"b is written as "a""b", and the comma after it ends the cell.
            if (c == '"') out_ += '"';
            out_ += c;
        }
        out_ += "\",";
    }

    // Moves the text out, leaving this object's string unspecified, so composeAverageReport calls
    // take once, at the very end.
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Every absent text shares this one string. textOr returns a reference to it, which stays valid
// for the whole run.
const std::string kNull = "(null)";

const std::string& textOr(const std::optional<std::string>& text) {
    return text ? *text : kNull;
}

const std::string& filmPath(const Task& task, int32_t film) {
    return textOr(task.video(film).path);
}

const std::string& expertOf(const ExpertResult& record) {
    return textOr(record.expertName);
}

// The expert's result file, as the general commentaries name it.
std::string resultFileOf(const ExpertResult& record) {
    // c_str cuts the name at a NUL byte before ".csv" is added. An absent name gives "(null).csv".
    return std::string(expertOf(record).c_str()) + ".csv";
}

void writeMethodBlock(ReportText& r, const Task& task) {
    const MethodFacts& facts = methodFacts(task.method);
    r.put(std::string(facts.reportMethodLine));
    r.put(std::string(facts.reportMethodDescription));
    // Only methods that use a rating scale get the line naming their scale.
    if (facts.usesRatingScale) {
        r.put("Rating scale, " + std::string(ratingScaleName(task.ratingScale)) + "\n");
    }
    r.put(std::string(facts.reportMarkDescription));
}

// The header row names the columns of each chosen averaging in the same order that each row fills
// them. With no averaging chosen, each row holds only the video's cell.
void writeAveragedMarks(ReportText& r, const Task& task, const AveragingChoice& choice,
                        const AverageFigures& figures) {
    r.put("AVERAGE MARKS\nvideo,");
    if (choice.simpleAveraging) {
        r.put("simple averaged mark, left confidence border, right confidence border, std dev,");
    }
    if (choice.kevAveraging) r.put("KEV averaged mark,");
    if (choice.ituAveraging) {
        r.put(
            "ITU-R averaged mark,ITU-R left confidence border,ITU-R right confidence border,"
            "ITU-R std dev,");
    }
    r.put("\n");
    for (int32_t f = 0; f < task.videoCount(); ++f) {
        // at() throws std::out_of_range if figures holds fewer films than the task has videos.
        const FilmAverages& film = figures.films.at(static_cast<std::size_t>(f));
        r.cell(filmPath(task, f));
        if (choice.simpleAveraging) {
            r.format("%.2f, %.2f,%.2f,%.2f,", film.simple.mean, film.simple.leftBorder,
                     film.simple.rightBorder, film.simple.stdDev);
        }
        if (choice.kevAveraging) r.format("%.2f,", film.kevMean);
        if (choice.ituAveraging) {
            if (film.itu) {
                r.format("%.2f,%.2f,%.2f,%.2f,", film.itu->mean, film.itu->leftBorder,
                         film.itu->rightBorder, film.itu->stdDev);
            } else {
                // Every accepted expert was rejected: there is no ITU-R mean,
                // and the cells stay empty rather than show a made-up figure.
                r.put(",,,,");
            }
        }
        r.put("\n");
    }
}

void writeRawMarks(ReportText& r, const Task& task, const std::vector<ExpertResult>& records) {
    r.put("\nRAW MARKS\nTester name\\film name,");
    for (int32_t f = 0; f < task.videoCount(); ++f) r.cell(filmPath(task, f));
    r.put("\n");
    // There is one line per record, in list order. A discarded record still gets an empty line, so
    // rows keep the records' positions. An accepted row gives the record's film marks with six
    // decimals each.
    for (const ExpertResult& record : records) {
        if (record.accepted()) {
            r.cell(expertOf(record));
            for (double mark : record.filmMarks) r.format("%f,", mark);
        }
        r.put("\n");
    }
}

// One row per accepted expert, giving the record's weight with six decimals under the column
// headed "mark".
void writeKevCommentaries(ReportText& r, const std::vector<ExpertResult>& records) {
    r.put("\nKEV METHOD COMMENTARIES\n\nexpert,mark,\n");
    for (const ExpertResult& record : records) {
        if (!record.accepted()) continue;
        r.cell(expertOf(record));
        r.format("%f,\n", record.weight);
    }
}

void writeItuCommentaries(ReportText& r, const std::vector<ExpertResult>& records,
                          const AverageFigures& figures) {
    r.put("\nITU METHOD COMMENTARIES\n\nexpert,list of videos where opinion was discarded,\n");
    for (const ExpertResult& record : records) {
        if (!record.accepted()) continue;
        r.cell(expertOf(record));
        r.put(record.rejected ? "Expert rejected\n" : "All results processed!\n");
    }
    r.put("\n\nexpert,P, Q,\n");
    // Unlike the list above, the P and Q table covers every record, discarded ones included.
    // figures.p and figures.q therefore need one entry per record, or at() throws.
    for (std::size_t e = 0; e < records.size(); ++e) {
        r.cell(expertOf(records[e]));
        r.format("%i,%i,\n", figures.p.at(e), figures.q.at(e));
    }
}

void writeClickDistribution(ReportText& r, const Task& task, const ClickTotals& clicks) {
    r.put("\nCLICKS DISTRIBUTION\n");
    for (int32_t f = 0; f < task.videoCount(); ++f) {
        // Bin width depends on each film's frame count, so the header row of bin starts is rebuilt
        // for every film. With a width of 25 it reads 0,25,50,… across kClickBinCount bins.
        const int32_t width = clickBinWidth(task.video(f).frameCount);
        r.put("\nframe/film,");
        for (int32_t k = 0; k < kClickBinCount; ++k) r.format("%i,", k * width);
        r.put("\n");
        r.cell(filmPath(task, f));
        for (int32_t count : clicks.of(f)) r.format("%i,", count);
        // Ends the counts row and starts a line holding only a comma. The next block's leading
        // line feed closes that line.
        r.put("\n,");
    }
}

// ACR-HR: the differential mean opinion score of each processed video
// against its hidden reference, on the grade scale.
void writeDmos(ReportText& r, const Task& task, const AverageFigures& figures) {
    // One row per entry of figures.dmos. Each entry's video and reference are indices into the
    // task's videos.
    r.put("\nDMOS\nvideo,reference,DMOS,left confidence border,right confidence border,std dev,\n");
    for (const DmosFigures& d : figures.dmos) {
        r.cell(filmPath(task, d.video));
        r.cell(filmPath(task, d.reference));
        r.format("%.2f,%.2f,%.2f,%.2f,\n", d.dmos.mean, d.dmos.leftBorder, d.dmos.rightBorder,
                 d.dmos.stdDev);
    }
}

// The rating methods: how consistently each expert whose file was read to
// the end graded the videos shown twice, and how many known-answer viewings
// fell inside their range; the experts rejected for them are listed among
// the discarded files.
void writeReliability(ReportText& r, const std::vector<ExpertResult>& records) {
    r.put("\nRELIABILITY\nexpert,repeat consistency,known-answer hits,known-answer viewings,\n");
    for (const ExpertResult& record : records) {
        const RatingReliability& figures = record.reliability;
        if (!figures.checked) continue;
        r.cell(expertOf(record));
        // An expert with no repeat-consistency figure gets "-" in that column.
        if (figures.repeatConsistency) {
            r.format("%.2f,", *figures.repeatConsistency);
        } else {
            r.put("-,");
        }
        r.format("%i,%i,\n", figures.knownHits, figures.knownViewings);
    }
}

void writeGeneralCommentaries(ReportText& r, const Task& task,
                              const std::vector<ExpertResult>& records) {
    r.put("\nGENERAL COMMENTARIES\n");
    bool anyDiscarded = false;
    for (const ExpertResult& record : records) {
        if (record.accepted()) continue;
        // Each list's heading is written once, just before its first record, so a list with no
        // records has no heading at all.
        if (!anyDiscarded)
            r.put("\ninformation about discarded files,\nSkipped file, Skipping reason\n");
        anyDiscarded = true;
        r.cell(resultFileOf(record));
        r.put(discardReasonText(record.discardReason));
    }
    bool anyProcessed = false;
    for (const ExpertResult& record : records) {
        if (!record.accepted()) continue;
        if (!anyProcessed) r.put("\nInformation about processed files,\n");
        anyProcessed = true;
        r.cell(resultFileOf(record));
        r.put("Processed!\n");
    }

    // One column per film. Each accepted expert's row then gives one cell for each of the record's
    // decompressor texts. These are written through "%s" as they stand, with an absent text
    // printing "(null)".
    r.put("\nInformation about drivers used for decompression\nfilm/expert,");
    for (int32_t f = 0; f < task.videoCount(); ++f) r.cell(filmPath(task, f));
    r.put("\n");
    for (const ExpertResult& record : records) {
        if (!record.accepted()) continue;
        r.cell(expertOf(record));
        for (const auto& text : record.decompressors) r.format("%s,", textOr(text).c_str());
        r.put("\n");
    }

    r.put("\nInformation about screen resolution\n");
    for (const ExpertResult& record : records) {
        if (!record.accepted()) continue;
        r.cell(expertOf(record));
        r.format(" %s", textOr(record.screenResolution).c_str());
    }

    r.put("\nInformation about assessment time\n");
    for (const ExpertResult& record : records) {
        if (!record.accepted()) continue;
        r.cell(expertOf(record));
        r.format(" %s\n", textOr(record.assessmentTime).c_str());
    }
}

}  // namespace

std::string composeAverageReport(const Task& task, const std::vector<ExpertResult>& records,
                                 const AveragingChoice& choice, const AverageFigures& figures,
                                 const ClickTotals& clicks) {
    ReportText r;
    const MethodFacts& facts = methodFacts(task.method);
    writeMethodBlock(r, task);
    writeAveragedMarks(r, task, choice, figures);
    writeRawMarks(r, task, records);
    // The optional sections are chosen here: KEV and ITU-R commentaries by the averaging choice,
    // clicks for methods that vote during playback, DMOS for hidden references, and reliability
    // for rating tasks that have reliability checks.
    if (choice.kevAveraging) writeKevCommentaries(r, records);
    if (choice.ituAveraging) writeItuCommentaries(r, records, figures);
    if (facts.votesDuringPlayback) writeClickDistribution(r, task, clicks);
    if (facts.hiddenReferences) writeDmos(r, task, figures);
    if (facts.usesRatingScale && hasReliabilityChecks(task)) writeReliability(r, records);
    writeGeneralCommentaries(r, task, records);
    return r.take();
}

}  // namespace quovis
