#pragma once
// "Count results": gathers every expert's result file of a task, checks it
// against the task, averages the accepted ones and writes "average mark.csv"
// into the task's results folder. The messages are returned to the caller,
// who shows them.

#include <string>
#include <vector>

#include "common/Result.h"
#include "common/Task.h"
#include "taskmanager/results/AverageReport.h"

namespace quovis {

// The program's title, the caption of most task manager messages.
constexpr const char* kTaskManagerTitle = "KEV Quovis tool 1.0 - task manager";

struct CountOutcome {
    // What the count returns to the averaging dialog: true when the dialog
    // may close (a report was written, or there was nothing to count).
    bool closeDialog = false;
    bool reportWritten = false;
    std::string message;
    std::string caption;
    // Where the report went (or was meant to go).
    std::string reportPath;
    // Why the report could not be written, as the step that failed gave it
    // ("... No space left on device"); empty otherwise. The message keeps
    // its own text, so this goes beside it.
    std::string cause;
};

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

// Counts the results of a task that was read from task.filePath. Nothing is
// done (and the dialog stays) when no averaging method is chosen.
CountOutcome countResults(const Task& task, const AveragingChoice& choice,
                          ResultFileLister listFolder = listResultFiles);

// The whole command from a task file: checks the ".tsk" suffix, reads the
// task into a record of its own (reader gives the videos' frame counts; null
// leaves them unknown) and counts its results.
CountOutcome countTaskResults(const std::string& taskPath, const AveragingChoice& choice,
                              VideoPropertiesReader* reader = nullptr);

}  // namespace quovis
