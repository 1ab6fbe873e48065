#pragma once
// The source of every draw the test plan makes. Values are 0..32767, like the
// C library's rand on the platform the task files come from, so that "r mod k"
// behaves the same everywhere. The program seeds a generator from the clock;
// tests seed it themselves so an order can be reproduced.

#include <cstdint>

namespace quovis {

class RandomSource {
public:
    static constexpr int kMax = 32767;
    virtual ~RandomSource() = default;
    // The next draw, 0..kMax.
    virtual int next() = 0;
};

// A linear congruential generator returning bits 16..30 of its state
// (multiplier 214013, increment 2531011): the classic desktop rand.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(uint32_t seed) : state_(seed) {}
    int next() override;

private:
    uint32_t state_;
};

// The current calendar time in whole seconds, the seed the player uses.
uint32_t clockSeed();

}  // namespace quovis
