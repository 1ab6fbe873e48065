/*
 * Fits the asked subject models for one task and writes their JSON lines into one file in the
 * task's results folder. fitTaskSubjectModels reads the task from its path and hands it to
 * fitSubjectModels, which checks the method and each model, reads the result records, builds the
 * models' input, makes one line per model and writes them with writeSubjectModels. A refusal or a
 * failed read gives an outcome with only a message; a failed write keeps the lines and adds a
 * message and cause, and path and written stay unset.
 */
#include "taskmanager/results/TaskSubjectModels.h"

#include <algorithm>
#include <utility>

#include "common/AtomicFile.h"
#include "common/Paths.h"

namespace quovis {

namespace {

// Only the message is set; every other field keeps its default.
SubjectModelsOutcome refused(std::string message) {
    SubjectModelsOutcome out;
    out.message = std::move(message);
    return out;
}

}  // namespace

Result<std::string> writeSubjectModels(const std::string& resultsFolder,
                                       const std::vector<std::string>& lines) {
    std::string text;
    // Every line ends with '\n', an empty list giving an empty file.
    for (const std::string& line : lines) text += line + '\n';
    std::string path = joinPath(resultsFolder, kSubjectModelsFileName);
    if (const Result<void> written = writeFileAtomically(path, text); !written) {
        return failure(written.error());
    }
    return path;
}

SubjectModelsOutcome fitSubjectModels(const Task& task, std::vector<SubjectModel> models,
                                      ResultFileLister listFolder) {
    // This method is refused before the models are looked at, with P913's refusal text, even when
    // no model was asked.
    if (task.method == TaskMethod::Kevcqe) {
        return refused(subjectModelRefusal(task.method, SubjectModel::P913));
    }
    if (models.empty()) models = subjectModelsFitting(task.method);
    std::vector<SubjectModel> asked;
    for (const SubjectModel model : models) {
        // Duplicates are dropped in first-seen order, so {Pairs, P913, Pairs} fits Pairs and P913
        // once each; any refused model ends the whole call before anything is read or written.
        if (std::find(asked.begin(), asked.end(), model) != asked.end()) continue;
        if (std::string why = subjectModelRefusal(task.method, model); !why.empty()) {
            return refused(std::move(why));
        }
        asked.push_back(model);
    }

    std::expected<TaskResults, CountOutcome> read = readTaskResults(task, listFolder);
    if (!read) return refused(std::move(read.error().message));
    const SubjectModelInput input = subjectModelInput(task, read->records);

    SubjectModelsOutcome out;
    // The lines are made before the wins check; a scale without a finite maximum only adds a
    // warning and the file is still written.
    out.lines = subjectModelLines(task.method, input, asked);
    if (std::find(asked.begin(), asked.end(), SubjectModel::Pairs) != asked.end() &&
        !winsTieTheScale(input.wins)) {
        out.warnings.push_back(
            "Some video never lost (or never won) against the others: the paired-comparison "
            "scales have no finite maximum and their scores did not settle.");
    }
    const Result<std::string> written = writeSubjectModels(read->folder, out.lines);
    if (!written) {
        out.message = "Failed to write " + read->folder + preferredSeparator() +
                      std::string(kSubjectModelsFileName) + " !";
        out.cause = written.error();
        return out;
    }
    out.path = *written;
    out.written = true;
    return out;
}

SubjectModelsOutcome fitTaskSubjectModels(const std::string& taskPath,
                                          const std::vector<SubjectModel>& models) {
    Task task;
    if (const Result<void> read = readTaskForCount(taskPath, task); !read) {
        return refused(read.error());
    }
    return fitSubjectModels(task, models);
}

}  // namespace quovis
