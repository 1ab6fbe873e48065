#pragma once
// Turning the values of one test line into marks on the common 0 to 10 scale,
// the higher the better.

#include <cstdint>

#include "common/Task.h"

namespace quovis {

// The two marks of a test line; a negative mark means "no mark". For the
// single-stimulus methods (DSIS, SAMVIQ) only first is set and y is unused.
struct TestMarks {
    double first = -1.0;
    double second = -1.0;
};

// The values a method's runner writes, and so the values read here, are its
// scale in common/MethodFacts.h.
// KEVCQE: x and y are the votes against the first and the second film.
// SCACJ: x is the comparison position 0..6 and y its complement.
// DSCQS type I and II: the marks 1..5 of the first and the second film.
// DSIS: x is the impairment mark 1..5. SAMVIQ: x is the mark 0..100.
// ACR and ACR-HR: x is the grade on the task's rating scale (ratingScale),
// mapped onto 0..10 by normalisedGrade; the other methods ignore ratingScale.
// A SCACJ line whose two values add up to 0 carries no comparison and gives
// no marks.
TestMarks normaliseTestValues(TaskMethod method, int32_t x, int32_t y,
                              RatingScale ratingScale = RatingScale::Five);

}  // namespace quovis
