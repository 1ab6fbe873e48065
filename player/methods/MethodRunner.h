#pragma once
// The abstract method runner: everything about a task that depends on its
// assessment method, behind the operations the player shell drives a run
// with. What every method answers the same way, or straight from its facts
// (common/MethodFacts.h), is answered here once; a concrete runner adds only
// what its method does differently.
//
// Steps: for most methods a step is a test index; DSIS has two steps per test
// (2t the reference, 2t + 1 the impaired video); SAMVIQ step 0 is the named
// reference and steps 1..videoCount the lettered sequences.
//
// Runners are built by the factory below from a task read with the player's
// rules; a task that does not fit its method is reported by the factory
// alone. The dialogs must outlive the runner; the generator is used only
// while constructing. A runner and its plan are owned and used by the
// user-interface thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/MethodFacts.h"
#include "common/Result.h"
#include "common/Task.h"
#include "player/methods/MarkDialogs.h"
#include "player/methods/Random.h"
#include "player/methods/ResultFile.h"
#include "player/methods/TestPlan.h"

namespace quovis {

// The most tests a runner takes on. The editor never writes more than every
// pair of twenty videos and ten more; a task file asking for more is refused
// like a corrupt one instead of having its plan allocated.
constexpr int kMaxTestCount = 10000;

class MethodRunner;

// Reads a task file with the player's rules and builds the runner of its
// method. Fails, naming the reason, when the file cannot be read, breaks a
// rule, or does not fit its method.
Result<std::unique_ptr<MethodRunner>> createMethodRunner(const std::string& taskPath,
                                                         MarkDialogs& dialogs,
                                                         RandomSource& random);

// The same from a task already read with the player's rules.
Result<std::unique_ptr<MethodRunner>> createMethodRunnerFromTask(const Task& task,
                                                                 MarkDialogs& dialogs,
                                                                 RandomSource& random);

class MethodRunner {
public:
    MethodRunner(const MethodRunner&) = delete;
    MethodRunner& operator=(const MethodRunner&) = delete;
    virtual ~MethodRunner();

    // The task, as the instruction panel and the result file name it.
    const MethodFacts& facts() const { return facts_; }
    const std::string& taskName() const { return taskName_; }
    // Shown as "Amount of sequences:".
    int testCount() const { return testCount_; }
    int videoCount() const { return videoCount_; }
    // Task video i, in task-file order; none outside 0..videoCount-1.
    std::optional<std::string> videoPath(int video) const;
    // Read access for the shell's result handling and for tests.
    const TestPlan& plan() const { return plan_; }

    // Walking the steps. A run starts at firstStep; when playback of a step
    // has ended, finishStep asks the mark dialog where the method has one
    // and returns the next step, or -1 when the task is finished.
    int firstStep() const { return 0; }
    virtual int finishStep(int step) = 0;
    // Test index of a step: the step itself except for DSIS.
    virtual int testOfStep(int step) const { return step; }

    // What plays at a step. Single-video methods open stepVideoPath, pair
    // methods pairVideoPath on each side; the shell hands the decoder text
    // of each opened video back. The pair operations answer none (and
    // ignore the text) for a single-video method, and the other way round.
    int sourceCount() const { return facts_.playsPairs ? 2 : 1; }
    virtual std::optional<std::string> stepVideoPath(int step) const;
    std::optional<std::string> pairVideoPath(int step, int side) const;
    virtual bool storeDecoderInfo(int step, const std::optional<std::string>& text);
    bool storePairDecoderInfo(int step, int side, const std::optional<std::string>& text);

    // How the windows show it: how many are visible when playback starts,
    // whether the two touch at the screen's centre (else each is centred in
    // its half), and whether both videos advance on one clock at the mean of
    // their rates.
    virtual int visibleAtStart() const { return sourceCount(); }
    virtual bool adjacentLayout() const { return true; }
    bool commonClock() const { return commonClock_; }
    // The rating methods' scale (the task's; five grades for the others).
    RatingScale ratingScale() const { return ratingScale_; }

    // Texts around a step: the instruction panel before it plays, the
    // caption above the video while it plays (one per window when
    // captionCount is 2), and the texts beside "Test number:" and
    // "Current video sequence:".
    virtual std::string instructions(int step) const = 0;
    virtual std::optional<std::string> caption(int step, bool leftVisible, bool rightVisible) const;
    virtual int captionCount() const { return 1; }
    virtual std::string progressText(int step) const;
    virtual std::string sequenceText(int step) const;

    // What the expert may do during playback: pause, rewind ("3 seconds
    // back" and "Restart sequence", which may ask for a confirmation first),
    // vote with the arrow keys, switch between the two videos with TAB; and
    // where the two videos exchange places.
    bool pauseAllowed() const { return pauseAllowed_; }
    bool rewindAllowed() const { return rewindAllowed_; }
    virtual bool confirmRestartSequence() const { return false; }
    bool votingEnabled() const { return facts_.votesDuringPlayback; }
    virtual bool switchingEnabled() const { return false; }
    virtual bool swapFramesEnabled() const { return false; }
    virtual bool isSwapFrame(int /*frame*/) const { return false; }
    // A vote against the video on `side` at `frame`.
    virtual void recordVote(int step, int frame, int side);

    // Restarting discards answers (each test's marked flag stays): those of
    // the test of one step, or all of the run.
    void restartStep(int step);
    virtual void restartAll();

    // Saving the results. setTaskPath derives the results folder from the
    // task file's path and the task name (false, and no folder, when the
    // name is not a valid folder name); setExpertName gives the file's base
    // name, stored as given and checked before it reaches the file system.
    // On a failed save every answer is kept, so the caller may retry or save
    // elsewhere; resultFilePath is the path of the last attempt.
    bool setTaskPath(const std::string& taskPath);
    // Saves into another folder from now on (the expert chose one after a
    // failed save); the file keeps its name.
    void setResultsFolder(const std::string& folder);
    bool setExpertName(const std::string& name);
    // CreateNew never replaces a file: see TestPlan::writeResultFile.
    Result<void> saveResults(const ResultFooter& footer,
                             ResultWriteMode mode = ResultWriteMode::Replace);
    bool resultNameTaken() const { return plan_.resultNameTaken(); }
    std::string resultFilePath() const;

    // Resuming an interrupted run: a test's answers and a video's decoder
    // text put back as they were held.
    void restoreResult(int test, const TestResult& result) { plan_.restoreResult(test, result); }
    void restoreDecoderInfo(int video, const std::string& text) {
        plan_.setDecoderInfo(video, text);
    }

    // What the result file is made of: the header lines (each ending in
    // CR LF), and the paths written on a test line.
    void writeHeader(std::string& out) const;
    virtual std::optional<std::string> resultVideoName(int test) const;
    std::optional<std::string> resultPairVideoName(int test, int side) const;

protected:
    // Copies what the methods read from a task: name, paths, counts, the
    // pause and rewind flags, and the coverage, clock and repetitions as the
    // method's facts make them.
    MethodRunner(const Task& task, MarkDialogs& dialogs);

    // Draw the plan (see buildTestPlan) with the task's coverage as the
    // method plays it, or refuse the task (and return false) when it has too
    // few videos, no test or more than kMaxTestCount tests.
    // Pairs over at least two videos, the task's number of tests.
    bool buildPairPlan(bool randomOrderWithinPair, RandomSource& random);
    // Single videos, at least one, behind a fixed first entry, testCount
    // tests whatever the task says.
    bool buildSinglePlanAfterFixedFirst(int testCount, RandomSource& random);
    // The rating methods' plan (see buildRatingPlan): every video of the
    // task once and those shown twice once more, ratingViewingCount tests
    // whatever the task says.
    bool buildRatingPlan(const Task& task, RandomSource& random);
    // The task does not fit the method; the factory discards the runner.
    void refuse() { refused_ = true; }

    MarkDialogs& dialogs() const { return dialogs_; }
    TestPlan& mutablePlan() { return plan_; }
    TaskCoverage coverage() const { return coverage_; }

    // Path of the plan's video for (test, side); none when out of range.
    std::optional<std::string> planVideoPath(int test, int side) const;
    bool storePlanDecoderInfo(int test, int side, const std::optional<std::string>& text);

private:
    bool buildPlan(PlanShape shape, bool randomOrder, bool fixedFirst, int minVideos,
                   RandomSource& random);

    friend Result<std::unique_ptr<MethodRunner>> createMethodRunnerFromTask(const Task&,
                                                                            MarkDialogs&,
                                                                            RandomSource&);

    const MethodFacts& facts_;
    MarkDialogs& dialogs_;
    TestPlan plan_;
    std::string taskName_;
    std::vector<std::string> paths_;  // videoCount_ entries, task-file order
    int videoCount_ = 0;
    int testCount_ = 0;
    int repetitions_ = 0;
    RatingScale ratingScale_ = RatingScale::Five;
    TaskCoverage coverage_ = TaskCoverage::AllPairs;
    bool commonClock_ = true;
    bool pauseAllowed_ = true;
    bool rewindAllowed_ = true;
    bool refused_ = false;
};

}  // namespace quovis
