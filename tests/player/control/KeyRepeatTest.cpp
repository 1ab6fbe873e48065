// Which presses of a held key are repeats, as the window systems deliver
// them: X's release/press pairs with one time stamp (flagged or not),
// presses without releases, and synthetic events without time stamps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/control/KeyRepeat.h"

namespace quovis {
namespace {

// One key event: 'P' press, 'R' release, 'F' press the platform flags as a
// repeat, '-' every key up (the program lost the keyboard).
struct Step {
    char kind;
    std::uint64_t key;
    std::uint64_t timestamp;
};

struct Case {
    std::string name;
    std::vector<Step> steps;
    std::vector<bool> repeats;  // one answer per press, in order
};

constexpr std::uint64_t kLeft = 113;
constexpr std::uint64_t kRight = 114;

class KeyRepeatCases : public ::testing::TestWithParam<Case> {};

TEST_P(KeyRepeatCases, TellsFirstPressesFromRepeats) {
    KeyRepeat repeat;
    std::vector<bool> answers;
    for (const Step& step : GetParam().steps) {
        if (step.kind == 'P' || step.kind == 'F')
            answers.push_back(repeat.press(step.key, step.timestamp, step.kind == 'F'));
        else if (step.kind == 'R')
            repeat.release(step.key, step.timestamp);
        else
            repeat.forgetKeys();
    }
    EXPECT_EQ(answers, GetParam().repeats);
    int repeats = 0;
    for (bool a : answers) repeats += a;
    EXPECT_EQ(repeat.repeatsSeen(), repeats);
}

INSTANTIATE_TEST_SUITE_P(
    KeyRepeat, KeyRepeatCases,
    ::testing::Values(
        // A held key on X: after the first press, release/press pairs that
        // share a time stamp, the first pair unflagged.
        Case{"xPairsUnflagged",
             {{'P', kLeft, 1000},
              {'R', kLeft, 1660},
              {'P', kLeft, 1660},
              {'R', kLeft, 1700},
              {'F', kLeft, 1700},
              {'R', kLeft, 2000}},
             {false, true, true}},
        Case{"xPairsNeverFlagged",
             {{'P', kLeft, 1000},
              {'R', kLeft, 1660},
              {'P', kLeft, 1660},
              {'R', kLeft, 1700},
              {'P', kLeft, 1700},
              {'R', kLeft, 1710}},
             {false, true, true}},
        // Two real presses a moment apart act twice; another key between
        // two repeats of the first is a press of its own.
        Case{"separatePressesAct",
             {{'P', kLeft, 1000},
              {'R', kLeft, 1050},
              {'P', kLeft, 1051},
              {'R', kLeft, 1100},
              {'P', kRight, 1100},
              {'R', kRight, 1150}},
             {false, false, false}},
        // Detectable auto-repeat: presses with no release between them.
        Case{"pressesWithoutRelease",
             {{'P', kRight, 10}, {'P', kRight, 700}, {'P', kRight, 740}, {'R', kRight, 760}},
             {false, true, true}},
        // Synthetic clicks carry no time stamp: each click acts.
        Case{"noTimestamps",
             {{'P', kLeft, 0},
              {'R', kLeft, 0},
              {'P', kLeft, 0},
              {'R', kLeft, 0},
              {'P', kLeft, 0},
              {'P', kLeft, 0}},
             {false, false, false, true}},
        // A release that went to another program: the next press acts.
        Case{"keysForgotten",
             {{'P', kLeft, 10}, {'-', 0, 0}, {'P', kLeft, 900}, {'P', kLeft, 940}},
             {false, false, true}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace quovis
