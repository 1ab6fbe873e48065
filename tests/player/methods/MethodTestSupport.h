#pragma once
// Helpers shared by the method tests: draws given by the test, task files
// written from plain text (the factory's refusals of broken lines), and the
// fixed footer.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/TaskFile.h"
#include "player/methods/Random.h"
#include "player/methods/ResultFile.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TaskFileBuilder.h"

namespace quovis::testing {

// Returns the given draws in order; running out fails the test.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
    int next() override {
        if (next_ >= draws_.size()) {
            ADD_FAILURE() << "more draws than scripted";
            return 0;
        }
        return draws_[next_++];
    }
    bool allUsed() const { return next_ == draws_.size(); }

private:
    std::vector<int> draws_;
    std::size_t next_ = 0;
};

// Writes the text as a scrambled task file; tests/support/TaskFileBuilder.h
// makes a valid one from named fields.
inline void writeTaskFile(const std::string& path, const std::string& text) {
    writeTaskText(path, text);
}

// 9:05 on 3 February 2006, a 1920 by 1080 screen, no screening.
inline ResultFooter fixedFooter() {
    ResultFooter f;
    f.screenWidth = 1920;
    f.screenHeight = 1080;
    f.time = LocalTime{9, 5, 3, 2, 2006};
    return f;
}

}  // namespace quovis::testing
