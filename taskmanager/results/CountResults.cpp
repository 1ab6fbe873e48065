/*
 * Runs a whole count: it lists the task's results folder, reads each expert file into a record,
 * averages the accepted records, writes the report and gathers a summary for display.
 * readTaskResults fills TaskResults with the records, the accepted names and the click totals.
 * countResults passes these to computeAverages, then computeDmos, then composeAverageReport, and
 * writes the report atomically. Only after that does it build the summary and the playback check.
 * Each early stop returns a CountOutcome whose end names the stage that stopped it, and
 * countTaskResults is the entry from a task path with the real folder lister.
 */
#include "taskmanager/results/CountResults.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/MethodFacts.h"
#include "common/Paths.h"
#include "common/TaskFile.h"
#include "taskmanager/results/Averaging.h"
#include "taskmanager/results/ExpertResult.h"
#include "taskmanager/results/PlaybackCheck.h"
#include "taskmanager/results/RatingFigures.h"
#include "taskmanager/results/ResultFileReader.h"

namespace quovis {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kResultSuffix = ".csv";

// reportWritten is derived from end, so the two always agree for outcomes built here.
CountOutcome message(CountEnd end, std::string text) {
    CountOutcome out;
    out.end = end;
    out.reportWritten = end == CountEnd::ReportWritten;
    out.message = std::move(text);
    return out;
}

CountOutcome noResults(const std::string& shown) {
    return message(CountEnd::NoResults, "No results found for task \"" + shown + "\"!");
}

CountSummary summarise(const Task& task, const AveragingChoice& choice,
                       const std::vector<ExpertResult>& records, const AverageFigures& figures,
                       const ClickTotals& clicks, const std::string& folder) {
    CountSummary summary;
    summary.method = task.method;
    summary.choice = choice;
    summary.taskName = task.name();
    summary.resultsFolder = folder;
    summary.expertsAccepted = figures.acceptedCount;
    // Every record that is not accepted counts as discarded, whatever its reason; expertsKept
    // comes from the screening.
    summary.expertsDiscarded = static_cast<int32_t>(records.size()) - figures.acceptedCount;
    summary.expertsKept = figures.keptByScreening;
    summary.hasClicks = methodFacts(task.method).votesDuringPlayback;
    // figures.films follows the task's video order, so film f of the summary matches video f.
    // Clicks are copied only for methods that vote during playback.
    for (int32_t f = 0; f < task.videoCount(); ++f) {
        const TaskVideo& video = task.video(f);
        const FilmAverages& averages = figures.films.at(static_cast<std::size_t>(f));
        FilmSummary& film = summary.films.emplace_back();
        film.path = video.path.value_or(std::string());
        film.frameCount = video.frameCount;
        film.simple = averages.simple;
        film.kevMean = averages.kevMean;
        film.itu = averages.itu;
        if (summary.hasClicks) film.clicks = clicks.of(f);
    }
    summary.ratingScale = task.ratingScale;
    // The video and reference of each DMOS entry are film indices. The processed film gets its
    // source and its DMOS, and its reference is flagged; a reference shared by several processed
    // films is simply flagged again.
    for (const DmosFigures& d : figures.dmos) {
        FilmSummary& processed = summary.films.at(static_cast<std::size_t>(d.video));
        processed.source = d.reference;
        processed.dmos = d.dmos;
        summary.films.at(static_cast<std::size_t>(d.reference)).hiddenReference = true;
    }
    // Only rating methods whose task has reliability checks list experts here, and only the
    // records that reached the check. Accepted records show Accepted rather than their stored
    // reason.
    if (methodFacts(task.method).usesRatingScale && hasReliabilityChecks(task)) {
        for (const ExpertResult& record : records) {
            if (!record.reliability.checked) continue;
            summary.reliability.push_back(
                {record.expertName.value_or(std::string()), record.reliability,
                 record.accepted() ? DiscardReason::Accepted : record.discardReason});
        }
    }
    if (!subjectModelsFitting(task.method).empty()) {
        summary.subjectModels = subjectModelInput(task, records);
    }
    return summary;
}

}  // namespace

Result<std::vector<std::string>> listResultFiles(const std::string& resultsFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    // This constructor reports a missing or unreadable folder in ec instead of throwing.
    fs::directory_iterator it(fs::path(resultsFolder), ec);
    if (ec) return failure("cannot list \"" + resultsFolder + "\": " + ec.message());
    try {
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            std::error_code typeError;
            // An entry whose type cannot be read is skipped rather than failing the whole listing.
            if (!it->is_regular_file(typeError)) continue;
            std::string name = it->path().filename().string();
            // The suffix test is byte-exact and case-sensitive: "anna.csv" is listed, "anna.CSV"
            // is not.
            if (name.size() >= kResultSuffix.size() &&
                std::string_view(name).substr(name.size() - kResultSuffix.size()) ==
                    kResultSuffix) {
                names.push_back(std::move(name));
            }
        }
    } catch (const std::exception&) {
        // A name the narrow character set cannot hold, or no memory: the
        // folder cannot be listed as a whole.
        ec = std::make_error_code(std::errc::illegal_byte_sequence);
    }
    // An error left in ec by increment or by the catch discards the partial list.
    if (ec) return failure("cannot list \"" + resultsFolder + "\": " + ec.message());
    // directory_iterator gives no order of its own; sorting keeps the records
    // and the report in the same order on every count and every platform.
    std::sort(names.begin(), names.end());
    return names;
}

std::string expertNameOf(const std::string& fileName) {
    // Example: "anna.b.csv" gives "anna.b", and a name without a dot is returned whole.
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::expected<TaskResults, CountOutcome> readTaskResults(const Task& task,
                                                         ResultFileLister listFolder,
                                                         const CountProgress& progress) {
    const std::string folder = resultsFolderOf(task.filePath, task.name());
    std::error_code ec;
    // The error_code overload does not throw; a folder whose status cannot be read sets ec.
    const fs::file_status status = fs::status(fs::path(folder), ec);
    // Without a folder there is nothing to count; none is created. A folder
    // that cannot be looked at is named by the task file instead.
    if (status.type() == fs::file_type::not_found) return std::unexpected(noResults(task.name()));
    if (ec || status.type() == fs::file_type::none) {
        return std::unexpected(noResults(task.filePath));
    }
    if (!fs::is_directory(status)) return std::unexpected(noResults(task.name()));

    // A listing failure is reported against the task file path, the same way as an unreadable
    // folder.
    const Result<std::vector<std::string>> names = listFolder(folder);
    if (!names) return std::unexpected(noResults(task.filePath));
    if (names->empty()) return std::unexpected(noResults(task.name()));

    const int32_t filmCount = task.videoCount();
    // The report of an earlier count lives in the same folder.
    const int32_t filesFound = static_cast<int32_t>(
        std::count_if(names->begin(), names->end(),
                      [](const std::string& name) { return name != kAverageReportName; }));
    int32_t filesRead = 0;
    if (progress) progress(filesRead, filesFound);
    TaskResults read;
    read.folder = folder;
    // TaskResults starts with zero films, so the totals are sized to the task's film count before
    // any record is added.
    read.clicks = ClickTotals(filmCount);
    for (const std::string& name : *names) {
        if (name == kAverageReportName) continue;
        // Every file yields a record, accepted or not, so records follow the listing order and the
        // rejected ones still count as discarded.
        ExpertResult& record = read.records.emplace_back(filmCount);
        record.setExpertName(expertNameOf(name));
        readResultFile(joinPath(folder, name), task, record);
        if (record.accepted()) {
            // Only the film marks, the weight, the footer texts and what the
            // subject models take are needed from here on; the per-test data
            // goes as soon as it is summed.
            read.clicks.add(record);
            record.releaseWorkingData();
            // This is the same name the record was given, gathered for the playback check.
            read.acceptedExperts.push_back(expertNameOf(name));
        }
        // The counter also advances for rejected files, so the last call reports filesFound of
        // filesFound.
        if (progress) progress(++filesRead, filesFound);
    }
    if (read.acceptedExperts.empty()) {
        return std::unexpected(message(CountEnd::NoValidResults, "No valid results found!"));
    }
    return read;
}

CountOutcome countResults(const Task& task, const AveragingChoice& choice,
                          ResultFileLister listFolder, const CountProgress& progress) {
    // This is checked before the folder is read, so with no method chosen no file is touched.
    if (!choice.any()) return message(CountEnd::NoMethodChosen, "Choose at least one averaging method!");

    std::expected<TaskResults, CountOutcome> read = readTaskResults(task, listFolder, progress);
    if (!read) return std::move(read.error());
    const std::string& folder = read->folder;
    std::vector<ExpertResult>& records = read->records;
    const ClickTotals& clicks = read->clicks;
    const int32_t filmCount = task.videoCount();

    // computeAverages marks the screened-out experts inside records, so computeDmos and the report
    // see the records after screening.
    AverageFigures figures = computeAverages(records, filmCount);
    figures.dmos = computeDmos(task, records);
    const std::string report = composeAverageReport(task, records, choice, figures, clicks);

    const std::string reportPath = joinPath(folder, kAverageReportName);
    // reportPath comes from joinPath and is used for writing; shownPath uses the platform's
    // preferred separator and only goes into the message.
    const std::string shownPath = folder + preferredSeparator() + kAverageReportName;
    // Written to a temporary file and renamed over the old report, so a
    // failed write never leaves half a report nor destroys the previous one.
    if (const Result<void> written = writeFileAtomically(reportPath, report); !written) {
        CountOutcome out =
            message(CountEnd::ReportNotWritten, "Failed to open file " + shownPath + " !");
        out.reportPath = reportPath;
        out.cause = written.error();
        return out;
    }
    CountOutcome out = message(CountEnd::ReportWritten,
                               "Results for the task \"" + task.name() +
                                   "\" calculated!\nResults were saved to \"" + shownPath + "\"");
    out.reportPath = reportPath;
    // The summary is attached only after a successful write, so it is present exactly when end is
    // ReportWritten.
    out.summary = summarise(task, choice, records, figures, clicks, folder);
    // If the playback check fails, only playbackCheckError is set; the outcome stays
    // ReportWritten.
    if (const Result<PlaybackCheckOutcome> check =
            writePlaybackCheck(folder, read->acceptedExperts)) {
        out.summary->playbackShortSequences = check->sequences;
        out.summary->playbackCheckPath = check->path;
    } else {
        out.summary->playbackCheckError = check.error();
    }
    return out;
}

Result<void> readTaskForCount(const std::string& taskPath, Task& task) {
    // A wrong suffix is refused before the file is opened.
    if (!hasTaskSuffix(taskPath)) {
        return failure(notTaskFileText(taskPath));
    }
    if (!TaskFile::read(taskPath, task, TaskReadRules::TaskManager)) {
        return failure("Failed to open \"" + taskPath +
                       "\"!\nFile of incompatible version or corrupted.");
    }
    return {};
}

CountOutcome countTaskResults(const std::string& taskPath, const AveragingChoice& choice,
                              VideoPropertiesReader* reader, const CountProgress& progress) {
    // The task gets its own record tied to reader, which is used for the videos' frame counts.
    Task task(reader);
    if (const Result<void> read = readTaskForCount(taskPath, task); !read) {
        return message(CountEnd::TaskNotRead, read.error());
    }
    return countResults(task, choice, listResultFiles, progress);
}

}  // namespace quovis
