#pragma once
// What the subject models take from a count: the marks of the accepted
// experts per film on the method's own scale (or, for a comparison method,
// their wins), which model fits which method, and the models' JSON lines.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/Task.h"
#include "taskmanager/results/ExpertResult.h"
#include "taskmanager/results/SubjectModels.h"

namespace quovis {

enum class SubjectModel : int32_t {
    P913,   // bias removal with the screening
    Mle,    // the maximum-likelihood model
    Pairs,  // Bradley-Terry and Thurstone scales of a comparison method
};

inline constexpr SubjectModel kSubjectModels[] = {SubjectModel::P913, SubjectModel::Mle,
                                                  SubjectModel::Pairs};

// "p913", "mle", "pairs": the name on the command line and in the JSON.
std::string_view subjectModelName(SubjectModel model);
std::optional<SubjectModel> subjectModelNamed(std::string_view name);

// Why the model does not fit the task's method; empty when it does. The
// rating models take one mark per expert and film (DSIS, SAMVIQ, DSCQS with
// the film marks the report forms, ACR, ACR-HR), the pairs model the
// comparisons of SCACJ; KEVCQE's votes fit none.
std::string subjectModelRefusal(TaskMethod method, SubjectModel model);
// Every model that fits the method, in the order of kSubjectModels.
std::vector<SubjectModel> subjectModelsFitting(TaskMethod method);

// What the models are fitted to. Films nobody marked (or, for a comparison
// method, compared) are left out; experts are the accepted ones.
struct SubjectModelInput {
    // The kept films' paths as in the task, and their indices in it.
    std::vector<std::string> filmPaths;
    std::vector<int32_t> films;
    // The accepted experts' names, in the order of the records.
    std::vector<std::string> expertNames;
    // The rating methods: each kept film's mark per expert, on the method's
    // own scale (a video graded twice by its mean); empty where the expert
    // did not mark the film.
    RatingMatrix marks;
    // A comparison method: the wins over the kept films, summed over the
    // experts and their tests.
    WinMatrix wins;
};

// From the records of a count (discarded records are passed over).
SubjectModelInput subjectModelInput(const Task& task, const std::vector<ExpertResult>& records);

// The two scales of the pairs model over the same wins.
struct PairScales {
    BradleyTerryResult bradleyTerry;
    ThurstoneResult thurstone;
};

// One model fitted to the input: which model, and its result.
struct FittedSubjectModel {
    SubjectModel model = SubjectModel::P913;
    std::variant<P913Result, MleResult, PairScales> result;

    std::string_view name() const { return subjectModelName(model); }
};

// The models asked (every model that fits the method when none is) fitted
// to the input, in the order asked; a model that does not fit the method is
// passed over.
std::vector<FittedSubjectModel> fitSubjectModelInput(TaskMethod method,
                                                     const SubjectModelInput& input,
                                                     std::vector<SubjectModel> models = {});

// The models fitted to the input, one JSON object per model without its
// line end, in the order asked. The models must fit the method.
std::vector<std::string> subjectModelLines(TaskMethod method, const SubjectModelInput& input,
                                           const std::vector<SubjectModel>& models);

}  // namespace quovis
