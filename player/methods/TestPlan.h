#pragma once
// The test plan of a run: which video or pair each test shows, in which order,
// and every answer the expert gives until the result file is written.

#include <optional>
#include <string>
#include <vector>

#include "common/Task.h"
#include "player/methods/Random.h"
#include "player/methods/ResultFile.h"

namespace quovis {

class MethodRunner;

enum class PlanShape : int {
    Single = 0,  // one video per test; the second index of every entry is -1
    Pair = 1,
};

struct TestEntry {
    int first = -1;   // left window, "video 1" of the result line
    int second = -1;  // right window, "video 2"
};

// How a result file is written: over a file of the same name, or only as a
// new file (several booths may save into one folder at once).
enum class ResultWriteMode {
    Replace,
    CreateNew,
};

struct TestResult {
    int value[2] = {0, 0};       // mark, or for KEVCQE the votes against that side
    std::vector<int> frames[2];  // distinct voted frames, in the order given
    bool marked = false;         // a mark has been stored for the test

    bool operator==(const TestResult&) const = default;
};

// Draws a permutation of 0..m-1 (Fisher-Yates with "r mod (m - i)"): one draw
// per position, in order.
std::vector<int> shufflePermutation(int m, RandomSource& random);

class TestPlan {
public:
    TestPlan() = default;  // the empty plan

    PlanShape shape() const { return shape_; }
    int videoCount() const { return videoCount_; }
    int testCount() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    TaskCoverage coverage() const { return coverage_; }
    bool randomOrder() const { return randomOrder_; }
    bool fixedFirst() const { return fixedFirst_; }
    const std::vector<TestEntry>& entries() const { return entries_; }
    const std::vector<TestResult>& results() const { return results_; }

    // -1 when the test or side is out of range or the plan is empty.
    int videoOf(int test, int side) const;

    // Ignored for an out-of-range test or side or a negative value.
    void setMark(int test, int side, int value);
    // -1 when out of range.
    int getMark(int test, int side) const;
    // False when out of range.
    bool isMarked(int test) const;
    // Ignored out of range, for frame <= 0, or for a frame already in the
    // side's list; otherwise the frame joins the list and the count grows.
    void addVote(int test, int frame, int side);
    // Zeroes the values and empties the lists; `marked` stays as it was.
    void clearTest(int test);
    void clearAll();
    // Puts back a test's answers exactly as they were held (resuming a run);
    // ignored out of range.
    void restoreResult(int test, const TestResult& result);

    // Copies the decoder text of video 0..V-1; false and no change otherwise.
    bool setDecoderInfo(int video, const std::optional<std::string>& text);
    // None for a video never opened (or out of range).
    const std::optional<std::string>& decoderInfo(int video) const;

    // A missing text is ignored.
    void setExpertName(const std::optional<std::string>& name);
    void setResultsFolder(const std::optional<std::string>& path);
    const std::optional<std::string>& expertName() const { return expertName_; }
    const std::optional<std::string>& resultsFolder() const { return resultsFolder_; }

    // Result saving. The expert name and the results folder reach the file
    // system only after the checks: a name isValidExpertName refuses, a
    // missing folder or name, or a path over kMaxResultPathLength makes
    // resultFileExists answer false and writeResultFile fail.
    bool resultFileExists() const;
    // Creates the results folder (one level) when needed and writes the
    // whole file or nothing. Every attempt sets resultFilePath (when a path
    // could be formed). On failure the answers stay untouched and error (if
    // given) says why, naming the path.
    // With CreateNew a file of that name is never replaced: when one exists
    // (made since it was last checked, perhaps by another booth), nothing
    // is written, the call fails and resultNameTaken answers true.
    bool writeResultFile(const MethodRunner& runner, const ResultFooter& footer,
                         std::string* error = nullptr,
                         ResultWriteMode mode = ResultWriteMode::Replace);
    bool resultNameTaken() const { return resultNameTaken_; }
    const std::string& resultFilePath() const { return resultFilePath_; }
    // results folder + separator + expert name + ".csv"; none when the name or
    // folder is missing or refused, or the path is too long.
    std::optional<std::string> composeResultFilePath(std::string* error = nullptr) const;

private:
    friend TestPlan buildTestPlan(int, int, PlanShape, TaskCoverage, bool, bool, RandomSource&);
    friend TestPlan buildRatingPlan(const std::vector<int>&, RandomSource&);

    bool validTest(int test) const { return test >= 0 && test < testCount(); }

    PlanShape shape_ = PlanShape::Single;
    int videoCount_ = 0;
    TaskCoverage coverage_ = TaskCoverage::ReferenceToAll;
    bool randomOrder_ = false;
    bool fixedFirst_ = false;
    std::vector<TestEntry> entries_;
    std::vector<TestResult> results_;
    std::vector<std::optional<std::string>> decoderInfo_;
    std::optional<std::string> expertName_;
    std::optional<std::string> resultsFolder_;
    std::string resultFilePath_;
    bool resultNameTaken_ = false;
};

// More tests than any expert could sit through. A task file may ask for any
// number of tests; a plan of more than this many is refused (left empty)
// rather than allocated, so a hand-made file cannot exhaust the memory.
constexpr int kMaxPlanTests = 100000;

// Builds the plan. V < 1, T < 1, T > kMaxPlanTests or an unknown shape give
// the empty plan, and so does a Pair shape over fewer than two videos (no pair
// to draw from).
// Draws: candidates, then the permutation, then (Pair with random order) one
// draw per test for the order within the pair.
TestPlan buildTestPlan(int videoCount, int testCount, PlanShape shape, TaskCoverage coverage,
                       bool randomOrder, bool fixedFirst, RandomSource& random);

// The plan of a rating method: single videos, video v shown viewings[v]
// times (1 or 2), and never twice in a row. The Single shape over every
// video once, then those shown twice once more, in the order of one
// shufflePermutation; then, from the front, each test that shows the video
// of the test before it loses that viewing to a position drawn among those
// where neither neighbour is the same video (one draw, "r mod count";
// positions counted from the front of the plan without it). The same draws
// therefore give the same plan. Empty for no video, a count outside 1..2,
// more than kMaxPlanTests tests, or a video shown twice with no other
// video to put between its viewings.
TestPlan buildRatingPlan(const std::vector<int>& viewings, RandomSource& random);

}  // namespace quovis
