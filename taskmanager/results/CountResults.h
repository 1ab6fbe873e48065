#pragma once
// "Count results": gathers every expert's result file of a task, checks it
// against the task, averages the accepted ones and writes "average mark.csv"
// into the task's results folder. The messages are returned to the caller,
// who shows them.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Result.h"
#include "common/Task.h"
#include "taskmanager/results/AverageReport.h"
#include "taskmanager/results/Averaging.h"
#include "taskmanager/results/ExpertResult.h"
#include "taskmanager/results/SubjectModelInput.h"

namespace quovis {

// One film's averaged figures as the report gives them, for showing and
// plotting them.
struct FilmSummary {
    std::string path;
    int32_t frameCount = 0;  // 0 when the video's length is unknown
    MeanFigures simple;
    double kevMean = 0.0;
    // None when the screening rejected every accepted expert.
    std::optional<MeanFigures> itu;
    // Votes during playback only: the clicks against the film per
    // twenty-fifth of its length, summed over the accepted experts.
    ClickBins clicks{};
    // ACR-HR: the film (index into films) this processed film was made
    // from, -1 for a source; whether some processed film names this one as
    // its hidden reference; and, for a processed film, its DMOS on the
    // grade scale with its 95 % confidence interval.
    int32_t source = -1;
    bool hiddenReference = false;
    std::optional<MeanFigures> dmos;
};

// A rating task's expert whose file was read up to the reliability check.
struct ExpertReliability {
    std::string expert;
    RatingReliability figures;
    // Accepted, or the reason the check rejected the expert.
    DiscardReason verdict = DiscardReason::Accepted;
};

// What a count that wrote its report found.
struct CountSummary {
    TaskMethod method = TaskMethod::Kevcqe;
    AveragingChoice choice;
    std::string taskName;
    std::string resultsFolder;
    std::vector<FilmSummary> films;  // in the task's order
    int32_t expertsAccepted = 0;
    int32_t expertsDiscarded = 0;
    // The accepted experts the ITU-R screening did not reject.
    int32_t expertsKept = 0;
    // Whether the films' clicks were counted (the experts voted during playback).
    bool hasClicks = false;
    // The accepted experts' sequences whose playback fell short, listed in
    // the playback check file beside the report (see PlaybackCheck.h); the
    // file is there only when there are any.
    int32_t playbackShortSequences = 0;
    std::string playbackCheckPath;
    // Why the check file could not be written or an old one removed; empty
    // when it was. The report stands either way.
    std::string playbackCheckError;
    // The rating methods: the scale the grades were given on, and per expert
    // who reached the reliability check the figures, when the task shows a
    // video twice or has known-answer videos (empty otherwise).
    RatingScale ratingScale = RatingScale::Five;
    std::vector<ExpertReliability> reliability;
    // What the subject models are fitted to, from the same accepted records
    // (subjectModelLines fits them); empty for a method no model fits.
    SubjectModelInput subjectModels;
};

// How a count ended. Whoever shows the message (the averaging dialog, the
// command line) decides from this how to show it.
enum class CountEnd {
    NoMethodChosen,    // no averaging method chosen: nothing done
    TaskNotRead,       // the task file was refused
    NoResults,         // no results folder, or no result file in it
    NoValidResults,    // result files, none of them accepted
    ReportNotWritten,  // the report could not be written
    ReportWritten,
};

struct CountOutcome {
    CountEnd end = CountEnd::NoMethodChosen;
    bool reportWritten = false;  // end is ReportWritten
    std::string message;
    // Where the report went (or was meant to go).
    std::string reportPath;
    // Why the report could not be written, as the step that failed gave it
    // ("... No space left on device"); empty otherwise. The message keeps
    // its own text, so this goes beside it.
    std::string cause;
    // Present exactly when the report was written.
    std::optional<CountSummary> summary;
};

// Told, on the counting thread, how far a count has got: after the folder has
// been listed (0 of the expert files found) and after each file read. The
// report of an earlier count is not among the files found.
using CountProgress = std::function<void(int32_t filesRead, int32_t filesFound)>;

// Every regular file of the folder whose name ends in ".csv" (the report of
// an earlier count included), sorted by name byte by byte: the order in which
// the results are counted and reported. Fails when the folder cannot be
// listed.
Result<std::vector<std::string>> listResultFiles(const std::string& resultsFolder);

// How a count lists the results folder: listResultFiles, unless a test puts a
// folder that cannot be listed in its place.
using ResultFileLister = Result<std::vector<std::string>> (*)(const std::string& resultsFolder);

// The expert a result file belongs to: its name up to the last ".".
std::string expertNameOf(const std::string& fileName);

// Every result file of a task's results folder as counting reads it.
struct TaskResults {
    std::string folder;
    // One record per result file, in the order they are counted; the
    // accepted ones keep their film marks, weight, footer texts, rating
    // grades and what the subject models take, not their per-test cells.
    std::vector<ExpertResult> records;
    // The accepted experts' names, in the same order.
    std::vector<std::string> acceptedExperts;
    // The accepted experts' clicks per film and bin.
    ClickTotals clicks{0};
};

// Reads the results of a task that was read from task.filePath: lists its
// results folder, reads and checks every result file but the report of an
// earlier count. Fails with the outcome to give when there is no folder, no
// result file or no accepted one (NoResults, NoValidResults).
std::expected<TaskResults, CountOutcome> readTaskResults(
    const Task& task, ResultFileLister listFolder = listResultFiles,
    const CountProgress& progress = {});

// Counts the results of a task that was read from task.filePath. Nothing is
// done (and the dialog stays) when no averaging method is chosen.
CountOutcome countResults(const Task& task, const AveragingChoice& choice,
                          ResultFileLister listFolder = listResultFiles,
                          const CountProgress& progress = {});

// Reads a task file as counting does: checks the ".tsk" suffix, then reads
// the task into `task`. Fails with the message to show.
Result<void> readTaskForCount(const std::string& taskPath, Task& task);

// The whole command from a task file: readTaskForCount into a record of its
// own (reader gives the videos' frame counts; null leaves them unknown), then
// countResults.
CountOutcome countTaskResults(const std::string& taskPath, const AveragingChoice& choice,
                              VideoPropertiesReader* reader = nullptr,
                              const CountProgress& progress = {});

}  // namespace quovis
