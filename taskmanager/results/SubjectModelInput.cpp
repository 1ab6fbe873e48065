/*
 * Turns the expert records of a count into what the subject models are fitted to, then fits them
 * and writes their JSON. subjectModelInput keeps only accepted records and, depending on the
 * task's method, gathers either each expert's own-scale mark per film into a RatingMatrix or the
 * wins summed over all experts into a WinMatrix; films nobody marked or compared are dropped. The
 * kept films' indices then give their paths. subjectModelRefusal is the single test of which model
 * fits which method: fits, subjectModelsFitting and fitSubjectModelInput all rely on it.
 * subjectModelLines fits the asked models over one input and writes one JSON string per model,
 * with the kept paths and expert names.
 */
#include "taskmanager/results/SubjectModelInput.h"

#include <algorithm>
#include <cstddef>

#include "common/MethodFacts.h"

namespace quovis {

namespace {

// The methods whose marks are one grade per expert and film.
bool givesOneMarkPerFilm(TaskMethod method) {
    // Kevcqe is false here as well, so subjectModelInput gathers neither marks nor wins for it;
    // subjectModelRefusal turns it away separately.
    return method != TaskMethod::Kevcqe && method != TaskMethod::Scacj;
}

bool fits(TaskMethod method, SubjectModel model) {
    // A model fits when no refusal text is built.
    return subjectModelRefusal(method, model).empty();
}

// The film's own-scale mark per accepted expert; films no accepted expert
// marked are left out.
void gatherMarks(const Task& task, const std::vector<const ExpertResult*>& accepted,
                 SubjectModelInput& input) {
    // First pass: keep a film only if at least one accepted expert marked it. Matrix rows then
    // follow input.films rather than task indices. For example, with videoCount 4 and marks only
    // on films 1 and 3, films is {1, 3} and row 0 holds film 1.
    for (int32_t f = 0; f < task.videoCount(); ++f) {
        if (std::any_of(accepted.begin(), accepted.end(), [f](const ExpertResult* record) {
                return record->ownMark(f).has_value();
            })) {
            input.films.push_back(f);
        }
    }
    // Columns follow the order of the accepted records, the same order as expertNames. An expert
    // without a mark for a kept film leaves that cell empty.
    input.marks = RatingMatrix(input.films.size(), accepted.size());
    for (std::size_t i = 0; i < input.films.size(); ++i) {
        for (std::size_t e = 0; e < accepted.size(); ++e) {
            if (const std::optional<double> mark = accepted[e]->ownMark(input.films[i])) {
                input.marks.setMark(i, e, *mark);
            }
        }
    }
}

// The wins over the films that took part in a comparison.
void gatherWins(const Task& task, const std::vector<const ExpertResult*>& accepted,
                SubjectModelInput& input) {
    // Every accepted expert's comparisons go into one list, so each win counts once per expert and
    // test.
    std::vector<PairComparison> comparisons;
    for (const ExpertResult* record : accepted) {
        comparisons.insert(comparisons.end(), record->comparisons.begin(),
                           record->comparisons.end());
    }
    const std::size_t filmCount = static_cast<std::size_t>(task.videoCount());
    // The full task-sized matrix. winsFromComparisons skips comparisons whose films are out of
    // range or equal, or whose value is NaN, so its diagonal stays 0.
    const WinMatrix all = winsFromComparisons(filmCount, comparisons);
    for (std::size_t f = 0; f < filmCount; ++f) {
        bool compared = false;
        // A film is kept if it won or lost at least once. Because the diagonal is 0, it can't
        // count as compared with itself.
        for (std::size_t g = 0; g < filmCount && !compared; ++g) {
            compared = all[f][g] > 0.0 || all[g][f] > 0.0;
        }
        if (compared) input.films.push_back(static_cast<int32_t>(f));
    }
    // Re-indexed to the kept films: wins[i][j] is film films[i]'s wins over film films[j]. With
    // films {0, 2}, wins[1][0] is all[2][0].
    input.wins.assign(input.films.size(), std::vector<double>(input.films.size(), 0.0));
    for (std::size_t i = 0; i < input.films.size(); ++i) {
        for (std::size_t j = 0; j < input.films.size(); ++j) {
            input.wins[i][j] = all[static_cast<std::size_t>(input.films[i])]
                                  [static_cast<std::size_t>(input.films[j])];
        }
    }
}

}  // namespace

std::string_view subjectModelName(SubjectModel model) {
    switch (model) {
        case SubjectModel::P913:
            return "p913";
        case SubjectModel::Mle:
            return "mle";
        case SubjectModel::Pairs:
            return "pairs";
    }
    return {};
}

std::optional<SubjectModel> subjectModelNamed(std::string_view name) {
    // Exact, case-sensitive match against each model's name; an unknown name gives nullopt.
    for (const SubjectModel model : kSubjectModels) {
        if (subjectModelName(model) == name) return model;
    }
    return std::nullopt;
}

std::string subjectModelRefusal(TaskMethod method, SubjectModel model) {
    const std::string methodName(methodFacts(method).name);
    // Kevcqe is checked first, so it is refused for every model, pairs included.
    if (method == TaskMethod::Kevcqe) {
        return methodName + " is not a rating method: its votes fit no subject model.";
    }
    const bool pairs = model == SubjectModel::Pairs;
    // The two mismatches: a one-mark method asked for pairs, and Scacj asked for a rating model.
    // The message names the model that would fit.
    if (pairs && givesOneMarkPerFilm(method)) {
        return "The pairs model needs paired comparisons; " + methodName +
               " gives one mark per expert and video (use p913 or mle).";
    }
    if (!pairs && !givesOneMarkPerFilm(method)) {
        return "The " + std::string(subjectModelName(model)) +
               " model needs one mark per expert and video; " + methodName +
               " compares two videos (use pairs).";
    }
    return {};
}

std::vector<SubjectModel> subjectModelsFitting(TaskMethod method) {
    std::vector<SubjectModel> out;
    for (const SubjectModel model : kSubjectModels) {
        if (fits(method, model)) out.push_back(model);
    }
    return out;
}

SubjectModelInput subjectModelInput(const Task& task, const std::vector<ExpertResult>& records) {
    SubjectModelInput input;
    std::vector<const ExpertResult*> accepted;
    for (const ExpertResult& record : records) {
        if (!record.accepted()) continue;
        accepted.push_back(&record);
        // A record without a name still adds an entry, so names stay aligned with the matrix
        // columns.
        input.expertNames.push_back(record.expertName.value_or(std::string()));
    }
    // A method that is neither a rating method nor Scacj leaves films, marks and wins all empty.
    if (givesOneMarkPerFilm(task.method)) {
        gatherMarks(task, accepted, input);
    } else if (task.method == TaskMethod::Scacj) {
        gatherWins(task, accepted, input);
    }
    for (const int32_t f : input.films) {
        // A video without a path gets an empty string, so paths stay aligned with films.
        input.filmPaths.push_back(task.video(f).path.value_or(std::string()));
    }
    return input;
}

std::vector<FittedSubjectModel> fitSubjectModelInput(TaskMethod method,
                                                     const SubjectModelInput& input,
                                                     std::vector<SubjectModel> models) {
    // An empty list means every fitting model. models is taken by value, so replacing it changes
    // only this call.
    if (models.empty()) models = subjectModelsFitting(method);
    std::vector<FittedSubjectModel> fitted;
    for (const SubjectModel model : models) {
        // A model that does not fit is skipped without error, so the result can be shorter than
        // the list asked.
        if (!fits(method, model)) continue;
        switch (model) {
            case SubjectModel::P913:
                fitted.push_back({model, fitP913(input.marks)});
                break;
            case SubjectModel::Mle:
                fitted.push_back({model, fitMle(input.marks)});
                break;
            case SubjectModel::Pairs:
                // Both pairs scales are fitted over the same wins and kept together in one result.
                fitted.push_back(
                    {model, PairScales{fitBradleyTerry(input.wins), fitThurstone(input.wins)}});
                break;
        }
    }
    return fitted;
}

std::vector<std::string> subjectModelLines(TaskMethod method, const SubjectModelInput& input,
                                           const std::vector<SubjectModel>& models) {
    std::vector<std::string> lines;
    // Nothing asked writes nothing (not every fitting model).
    if (models.empty()) return lines;
    // Lines come in the order asked; the type held in the variant picks the JSON writer.
    for (const FittedSubjectModel& fitted : fitSubjectModelInput(method, input, models)) {
        if (const auto* p913 = std::get_if<P913Result>(&fitted.result)) {
            lines.push_back(p913Json(*p913, input.filmPaths, input.expertNames));
        } else if (const auto* mle = std::get_if<MleResult>(&fitted.result)) {
            lines.push_back(mleJson(*mle, input.filmPaths, input.expertNames));
        } else if (const auto* pairs = std::get_if<PairScales>(&fitted.result)) {
            lines.push_back(pairsJson(pairs->bradleyTerry, pairs->thurstone, input.filmPaths));
        }
    }
    return lines;
}

}  // namespace quovis
