#include "common/TaskScrambler.h"

namespace quovis {

namespace {

// Shared by the writer and both readers; changing any of them makes every
// existing task file unreadable. This is obfuscation of a file format, not
// protection of a secret.
constexpr int32_t kSeed = 0x2F6B1A3D;
constexpr int32_t kMask = 0x5A3C96E1;
constexpr int32_t kModulus = 2147483647;  // 2^31 - 1
constexpr int32_t kMultiplier = 16807;
constexpr int32_t kQ = 127770;
constexpr int32_t kR = 2900;

// One step of the generator in Schrage's form. lo is below Q, so the product
// 16807 * lo must fit in 32 signed bits for every state, and R * hi must stay
// below the modulus so that one addition makes a negative result positive.
static_assert(int64_t(kMultiplier) * (kQ - 1) <= INT32_MAX, "16807 * lo overflows");
static_assert(int64_t(kR) * (INT32_MAX / kQ) < kModulus, "R * hi overflows");

int32_t nextState(int32_t state) {
    state ^= kMask;
    const int32_t hi = state / kQ;
    const int32_t lo = state % kQ;
    state = kMultiplier * lo - kR * hi;
    if (state < 0) state += kModulus;
    return state ^ kMask;
}

}  // namespace

void TaskScrambler::apply(uint8_t* data, std::size_t size) {
    int32_t state = kSeed;
    for (std::size_t i = 0; i < size; ++i) {
        state = nextState(state);
        const auto key = static_cast<uint8_t>(state % 254 + 1);
        data[i] ^= key;
    }
}

}  // namespace quovis
