/*
 * Tracks the screening's progress as the number of answers given. The plate on show is the entry
 * of plates at that number, and each answer appends one number until all plates are answered.
 */
#include "player/methods/IshiharaTest.h"

#include <charconv>

namespace quovis {

int IshiharaTest::currentPlate() const {
    return finished() ? -1 : plates[answers_.size()];
}

void IshiharaTest::answer(std::string_view typed) {
    if (finished()) return;
    int number = 0;
    const char* end = typed.data() + typed.size();
    const auto [at, error] = std::from_chars(typed.data(), end, number);
    // from_chars fails on an empty box, on non-digits and on values beyond int. The check that at
    // equals end also rejects trailing characters, so "12a" counts as 0.
    if (error != std::errc() || at != end || number < 0) number = 0;
    answers_.push_back(number);
}

}  // namespace quovis
