/*
 * Builds the order of tests for a task, keeps each test's marks, frame votes and per-video decoder
 * text, and writes them to a CSV file named after the expert. buildTestPlan and buildRatingPlan
 * return an untouched TestPlan on input they reject; otherwise they size entries_ and results_ per
 * test and decoderInfo_ per video. The accessors pass each index through validTest first and
 * return -1, false or nothing when it fails. The expert name and results folder must be set before
 * composeResultFilePath or writeResultFile can succeed.
 */
#include "player/methods/TestPlan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "common/AtomicFile.h"
#include "common/Paths.h"
#include "player/methods/MethodRunner.h"

namespace quovis {

// Fisher–Yates shuffle of 0..m-1: step i swaps slot i with a slot drawn from i..m-1. With m = 3
// and draws giving j = 2 then j = 1, the order 0 1 2 becomes 2 1 0 and then stays 2 1 0. An m of
// zero or less yields an empty vector, and the loop never takes a modulo by zero.
std::vector<int> shufflePermutation(int m, RandomSource& random) {
    std::vector<int> p(static_cast<std::size_t>(std::max(m, 0)));
    for (int i = 0; i < m; ++i) p[static_cast<std::size_t>(i)] = i;
    for (int i = 0; i < m; ++i) {
        const int j = i + random.next() % (m - i);
        std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(j)]);
    }
    return p;
}

TestPlan buildTestPlan(int videoCount, int testCount, PlanShape shape, TaskCoverage coverage,
                       bool randomOrder, bool fixedFirst, RandomSource& random) {
    TestPlan plan;
    // Rejected input leaves shape, counts and all vectors at their defaults.
    if (videoCount < 1 || testCount < 1 || testCount > kMaxPlanTests) return plan;
    if (shape != PlanShape::Single && shape != PlanShape::Pair) return plan;
    // A pair plan over one video has no candidate to draw copies from.
    if (shape == PlanShape::Pair && videoCount < 2) return plan;

    const auto T = static_cast<std::size_t>(testCount);
    plan.shape_ = shape;
    plan.videoCount_ = videoCount;
    plan.coverage_ = coverage;
    plan.randomOrder_ = randomOrder;
    plan.fixedFirst_ = fixedFirst;

    // Candidates, at most T of them.
    std::vector<TestEntry> q;
    q.reserve(T);
    // Caps the candidates at T in generation order. With 4 videos, all pairs and testCount 3, only
    // (0,1), (0,2) and (0,3) survive.
    auto add = [&](int first, int second) {
        if (q.size() < T) q.push_back({first, second});
    };
    const bool allPairs = shape == PlanShape::Pair && coverage == TaskCoverage::AllPairs;
    if (shape == PlanShape::Pair) {
        if (allPairs) {
            for (int i = 0; i < videoCount; ++i)
                for (int j = i + 1; j < videoCount; ++j) add(i, j);
        } else {
            // Without all-pairs coverage, video 0 is compared with each other video once.
            for (int k = 1; k < videoCount; ++k) add(0, k);
        }
    } else {
        // With fixedFirst, video 0 is queued twice, as the leading candidate and again by the loop
        // below, when T leaves room.
        if (fixedFirst) add(0, -1);
        for (int k = 0; k < videoCount; ++k) add(k, -1);
    }

    // More tests than candidates: copies of earlier candidates (or copies),
    // reversed when every pair is compared, so a repeated pair comes the
    // other way round.
    while (q.size() < T) {
        // The draw may pick an earlier copy, so a candidate can repeat more than once.
        const auto k = static_cast<std::size_t>(random.next()) % q.size();
        TestEntry c = q[k];
        if (allPairs) std::swap(c.first, c.second);
        q.push_back(c);
    }

    const bool singleFixed = shape == PlanShape::Single && fixedFirst;
    // When the first single test is fixed, only the remaining testCount - 1 slots are permuted.
    const int m = singleFixed ? testCount - 1 : testCount;
    const std::vector<int> p = shufflePermutation(m, random);

    plan.entries_.resize(T);
    if (shape == PlanShape::Pair && randomOrder) {
        for (std::size_t i = 0; i < T; ++i) {
            TestEntry e = q[static_cast<std::size_t>(p[i])];
            // Each pair independently has a one-in-two chance of showing its videos swapped left
            // for right.
            if (random.next() % 2 == 0) std::swap(e.first, e.second);
            plan.entries_[i] = e;
        }
    } else if (singleFixed) {
        plan.entries_[0] = q[0];
        // The +1 skips q[0], which was already placed in slot 0. Permutation value 0 therefore
        // maps to candidate 1.
        for (std::size_t i = 1; i < T; ++i)
            plan.entries_[i] = q[static_cast<std::size_t>(p[i - 1]) + 1];
    } else {
        for (std::size_t i = 0; i < T; ++i) plan.entries_[i] = q[static_cast<std::size_t>(p[i])];
    }
    plan.results_.assign(T, TestResult{});
    plan.decoderInfo_.assign(static_cast<std::size_t>(videoCount), std::nullopt);
    return plan;
}

// Each video must be viewed once or twice. First viewings are queued in video order, then second
// viewings, and the queue is shuffled. For viewings {2, 1} the queue starts as 0, 1, 0.
TestPlan buildRatingPlan(const std::vector<int>& viewings, RandomSource& random) {
    TestPlan plan;
    const int videoCount = static_cast<int>(viewings.size());
    if (videoCount < 1 || videoCount > kMaxPlanTests) return plan;
    std::vector<int> shown;
    for (int v = 0; v < videoCount; ++v) {
        const int count = viewings[static_cast<std::size_t>(v)];
        if (count < 1 || count > 2) return plan;
        shown.push_back(v);
    }
    for (int v = 0; v < videoCount; ++v)
        if (viewings[static_cast<std::size_t>(v)] == 2) shown.push_back(v);
    const int testCount = static_cast<int>(shown.size());
    if (testCount > kMaxPlanTests) return plan;

    const std::vector<int> p = shufflePermutation(testCount, random);
    std::vector<int> order;
    order.reserve(shown.size());
    for (const int i : p) order.push_back(shown[static_cast<std::size_t>(i)]);

    // A video is shown at most twice, so moving its second viewing away
    // joins it with a different video and leaves one repeat fewer: the loop
    // ends after at most one move per video.
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (order[i] != order[i - 1]) continue;
        const int video = order[i];
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
        std::vector<std::size_t> allowed;
        for (std::size_t at = 0; at <= order.size(); ++at) {
            const bool afterOther = at == 0 || order[at - 1] != video;
            const bool beforeOther = at == order.size() || order[at] != video;
            if (afterOther && beforeOther) allowed.push_back(at);
        }
        // No place exists when the same video would border every gap. For viewings {2}, removing
        // one 0 leaves [0]; both insert positions touch 0, so an empty plan is returned.
        if (allowed.empty()) return plan;
        const std::size_t at = allowed[static_cast<std::size_t>(random.next()) % allowed.size()];
        // A random allowed gap is chosen, so the moved viewing never sits beside its twin.
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), video);
        // No move makes a new repeat; the test now at i is looked at again.
        --i;
    }

    plan.shape_ = PlanShape::Single;
    plan.videoCount_ = videoCount;
    // Set to AllPairs on every rating plan, whatever the viewings.
    plan.coverage_ = TaskCoverage::AllPairs;
    for (const int v : order) plan.entries_.push_back({v, -1});
    plan.results_.assign(order.size(), TestResult{});
    plan.decoderInfo_.assign(static_cast<std::size_t>(videoCount), std::nullopt);
    return plan;
}

// Side 0 is the first video and side 1 the second. Single plans store -1 as the second.
int TestPlan::videoOf(int test, int side) const {
    if (!validTest(test) || (side != 0 && side != 1)) return -1;
    const TestEntry& e = entries_[static_cast<std::size_t>(test)];
    return side == 0 ? e.first : e.second;
}

void TestPlan::setMark(int test, int side, int value) {
    // Negative values are ignored, so -1 can serve as the "no mark" answer of getMark.
    if (!validTest(test) || (side != 0 && side != 1) || value < 0) return;
    TestResult& r = results_[static_cast<std::size_t>(test)];
    r.value[side] = value;
    r.marked = true;
}

int TestPlan::getMark(int test, int side) const {
    if (!validTest(test) || (side != 0 && side != 1)) return -1;
    return results_[static_cast<std::size_t>(test)].value[side];
}

bool TestPlan::isMarked(int test) const {
    return validTest(test) && results_[static_cast<std::size_t>(test)].marked;
}

// A frame counts once per side: repeated votes on the same frame are dropped. value then counts
// distinct frames, and it shares its slot with setMark's mark.
void TestPlan::addVote(int test, int frame, int side) {
    if (!validTest(test) || (side != 0 && side != 1) || frame <= 0) return;
    TestResult& r = results_[static_cast<std::size_t>(test)];
    std::vector<int>& list = r.frames[side];
    if (std::find(list.begin(), list.end(), frame) != list.end()) return;
    list.push_back(frame);
    ++r.value[side];
}

void TestPlan::clearTest(int test) {
    if (!validTest(test)) return;
    TestResult& r = results_[static_cast<std::size_t>(test)];
    // Only values and frame lists are reset; marked keeps its current value.
    for (int side = 0; side < 2; ++side) {
        r.value[side] = 0;
        r.frames[side].clear();
    }
}

void TestPlan::clearAll() {
    for (int t = 0; t < testCount(); ++t) clearTest(t);
}

void TestPlan::restoreResult(int test, const TestResult& result) {
    if (!validTest(test)) return;
    results_[static_cast<std::size_t>(test)] = result;
}

bool TestPlan::setDecoderInfo(int video, const std::optional<std::string>& text) {
    // An out-of-range video or a nullopt text stores nothing and reports false.
    if (video < 0 || video >= static_cast<int>(decoderInfo_.size()) || !text) return false;
    decoderInfo_[static_cast<std::size_t>(video)] = *text;
    return true;
}

const std::optional<std::string>& TestPlan::decoderInfo(int video) const {
    // A static empty optional gives out-of-range indexes a reference that outlives the call.
    static const std::optional<std::string> none;
    if (video < 0 || video >= static_cast<int>(decoderInfo_.size())) return none;
    return decoderInfo_[static_cast<std::size_t>(video)];
}

void TestPlan::setExpertName(const std::optional<std::string>& name) {
    if (name) expertName_ = *name;
}

void TestPlan::setResultsFolder(const std::optional<std::string>& path) {
    if (path) resultsFolder_ = *path;
}

// Checks run in a fixed order, and the first failure's reason goes to error. For example, a
// missing folder is reported before a missing name.
std::optional<std::string> TestPlan::composeResultFilePath(std::string* error) const {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!resultsFolder_ || resultsFolder_->empty()) return fail("no results folder");
    if (!expertName_) return fail("no expert name");
    if (!isValidExpertName(*expertName_)) return fail("the expert name is not allowed");
    if (resultsFolder_->size() > kMaxResultPathLength)
        return fail("the results folder is too long");
    std::string path = joinPath(*resultsFolder_, *expertName_ + ".csv");
    if (path.size() > kMaxResultPathLength) return fail("the result file path is too long");
    return path;
}

bool TestPlan::resultFileExists() const {
    const auto path = composeResultFilePath();
    if (!path) return false;
    // Anything in the way counts, not only a readable file: a name that is
    // taken is never written over without the expert being asked.
    std::error_code ec;
    // The error_code overload does not throw; an error in the check yields false.
    return std::filesystem::exists(std::filesystem::path(*path), ec);
}

bool TestPlan::writeResultFile(const MethodRunner& runner, const ResultFooter& footer,
                               std::string* error, ResultWriteMode mode) {
    resultNameTaken_ = false;
    std::string why;
    const auto path = composeResultFilePath(&why);
    // The attempted path is kept even when refused, so the failure message
    // can name it; nothing touches the file system before the checks pass.
    resultFilePath_ = path ? *path
                           : joinPath(resultsFolder_.value_or(std::string()),
                                      expertName_.value_or(std::string()) + ".csv");
    if (!path) {
        if (error) *error = resultFilePath_ + ": " + why;
        return false;
    }
    std::error_code ec;
    // Errors are ignored here, and only the last folder level is created; a failing write reports
    // its own error below.
    std::filesystem::create_directory(std::filesystem::path(*resultsFolder_), ec);
    const std::string bytes = composeResultFile(runner, *this, footer);
    // CreateNew writes only when the name is free and sets resultNameTaken_ when it is not. Any
    // other mode replaces the file atomically.
    if (mode == ResultWriteMode::CreateNew) {
        const Result<ExclusiveWrite> written = writeFileExclusively(*path, bytes);
        if (!written) {
            if (error) *error = *path + ": " + written.error();
            return false;
        }
        if (*written == ExclusiveWrite::NameTaken) {
            resultNameTaken_ = true;
            if (error) *error = *path + ": the name is taken";
            return false;
        }
        return true;
    }
    if (const Result<void> written = writeFileAtomically(*path, bytes); !written) {
        if (error) *error = *path + ": " + written.error();
        return false;
    }
    return true;
}

}  // namespace quovis
