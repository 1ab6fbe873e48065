#include "taskmanager/results/MarkNormalisation.h"

#include <cstdint>

namespace quovis {

namespace {

// The count times the reciprocal of the sum, rounded to double, then times
// ten: the order of operations the published marks were computed with.
double shareOfTen(int32_t part, int32_t other) {
    const double sum = static_cast<double>(int64_t{part} + int64_t{other});
    const double share = static_cast<double>(part) * (1.0 / sum);
    return 10.0 * share;
}

}  // namespace

TestMarks normaliseTestValues(TaskMethod method, int32_t x, int32_t y, RatingScale ratingScale) {
    TestMarks marks;
    switch (method) {
        case TaskMethod::Kevcqe:
            // The first film's mark grows with the votes against the second one.
            marks.first = int64_t{x} + int64_t{y} == 0 ? 5.0 : shareOfTen(y, x);
            marks.second = 10.0 - marks.first;
            break;
        case TaskMethod::Scacj:
            if (int64_t{x} + int64_t{y} == 0) break;
            marks.first = shareOfTen(x, y);
            marks.second = 10.0 - marks.first;
            break;
        case TaskMethod::DscqsI:
        case TaskMethod::DscqsII:
            marks.first = 5.0 + 1.25 * (static_cast<double>(x) - static_cast<double>(y));
            marks.second = 10.0 - marks.first;
            break;
        case TaskMethod::Dsis:
            marks.first = (static_cast<double>(x) - 1.0) * 2.5;
            break;
        case TaskMethod::Samviq:
            marks.first = static_cast<double>(x) * 0.1;
            break;
        case TaskMethod::Acr:
        case TaskMethod::AcrHr:
            marks.first = normalisedGrade(ratingScale, static_cast<double>(x));
            break;
    }
    return marks;
}

}  // namespace quovis
