/*
 * Implements the seeded linear congruential draw, returning 0..32767, and the clock seed in whole
 * seconds.
 */
#include "player/methods/Random.h"

#include <ctime>

namespace quovis {

int SeededRandom::next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7fffu);
}

uint32_t clockSeed() {
    return static_cast<uint32_t>(std::time(nullptr));
}

}  // namespace quovis
