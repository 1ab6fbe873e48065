#pragma once
// The subject models of a task's results, fitted to the results counting
// accepts and written one JSON object per model and line to
// "subject models.json" beside the report.

#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "common/Task.h"
#include "taskmanager/results/CountResults.h"
#include "taskmanager/results/SubjectModelInput.h"

namespace quovis {

inline constexpr std::string_view kSubjectModelsFileName = "subject models.json";

// Writes the lines, each with its line end, to "subject models.json" in the
// results folder, replacing the file whole; gives the file's path.
Result<std::string> writeSubjectModels(const std::string& resultsFolder,
                                       const std::vector<std::string>& lines);

struct SubjectModelsOutcome {
    bool written = false;
    // Why nothing was written; empty when the file was.
    std::string message;
    // The cause the failed write gave, beside the message.
    std::string cause;
    std::string path;
    std::vector<std::string> lines;
    // Warnings about the figures written, one line each: the comparisons of
    // some video that never lost (or never won) leave the paired-comparison
    // scales without a finite maximum.
    std::vector<std::string> warnings;
};

// Reads the task's results as counting does (readTaskResults), fits the
// models asked (every fitting one when none is) and writes their lines to
// "subject models.json" in the results folder, replacing it whole. A model
// that does not fit the method, or a method no model fits, is refused before
// anything is read. "average mark.csv" is neither read nor written.
SubjectModelsOutcome fitSubjectModels(const Task& task, std::vector<SubjectModel> models,
                                      ResultFileLister listFolder = listResultFiles);

// The same from a task file, read as counting reads it.
SubjectModelsOutcome fitTaskSubjectModels(const std::string& taskPath,
                                          const std::vector<SubjectModel>& models);

}  // namespace quovis
