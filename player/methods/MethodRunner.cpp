/*
 * Holds what every method shares. The constructor copies the task's counts, paths and flags; a
 * concrete runner then draws its plan through one of the build helpers, which refuse the task on
 * bad counts or an empty plan. Video paths and decoder texts are routed by whether the method
 * plays pairs and resolved through the plan's video index. Saving writes the header here and hands
 * the folder, name and file writing to the plan.
 */
#include "player/methods/MethodRunner.h"

#include "common/Paths.h"
#include "common/TaskName.h"
#include "player/methods/TableText.h"

namespace quovis {

namespace {

// "caption, value" + CR LF.
void headerLine(std::string& out, std::string_view caption, std::string_view value) {
    out.append(caption);
    out.append(", ");
    out.append(value);
    out.append("\r\n");
}

void headerLine(std::string& out, std::string_view caption, int value) {
    headerLine(out, caption, std::to_string(value));
}

}  // namespace

// coverage_ and commonClock_ read facts_, which works only because facts_ is declared, and so
// initialised, before them.
MethodRunner::MethodRunner(const Task& task, MarkDialogs& dialogs)
    : facts_(methodFacts(task.method)),
      dialogs_(dialogs),
      taskName_(task.name()),
      videoCount_(task.videoCount()),
      testCount_(task.testCount()),
      repetitions_(task.repetitions),
      ratingScale_(task.ratingScale),
      coverage_(facts_.coverageOf(task.coverage)),
      commonClock_(facts_.commonClock(task.averageFramerate)),
      pauseAllowed_(task.pauseAllowed),
      rewindAllowed_(task.rewindAllowed) {
    // An out-of-range video count refuses the task and drops to zero, so no paths are copied and
    // every later plan build fails.
    if (videoCount_ < 0 || videoCount_ > kMaxTaskVideos) {
        refuse();
        videoCount_ = 0;
    }
    // A missing path becomes an empty string so paths_ stays index-aligned with the task's videos.
    for (int i = 0; i < videoCount_; ++i) paths_.push_back(task.pathAt(i).value_or(std::string()));
}

MethodRunner::~MethodRunner() = default;

bool MethodRunner::buildPairPlan(bool randomOrderWithinPair, RandomSource& random) {
    return buildPlan(PlanShape::Pair, randomOrderWithinPair, false, 2, random);
}

bool MethodRunner::buildSinglePlanAfterFixedFirst(int testCount, RandomSource& random) {
    // The count is set before buildPlan so its range check sees the method's count, not the
    // task's.
    testCount_ = testCount;
    return buildPlan(PlanShape::Single, false, true, 1, random);
}

bool MethodRunner::buildRatingPlan(const Task& task, RandomSource& random) {
    testCount_ = ratingViewingCount(task);
    if (refused_ || videoCount_ < 1 || testCount_ > kMaxTestCount) {
        refuse();
        return false;
    }
    std::vector<int> viewings;
    // One entry per video: for three videos with only the second shown twice, viewings is {1, 2,
    // 1}.
    for (int i = 0; i < videoCount_; ++i) viewings.push_back(task.video(i).shownTwice ? 2 : 1);
    plan_ = quovis::buildRatingPlan(viewings, random);
    if (plan_.empty()) {
        refuse();
        return false;
    }
    return true;
}

bool MethodRunner::buildPlan(PlanShape shape, bool randomOrder, bool fixedFirst, int minVideos,
                             RandomSource& random) {
    // Checking refused_ keeps a refusal from the constructor in force.
    if (refused_ || videoCount_ < minVideos || testCount_ < 1 || testCount_ > kMaxTestCount) {
        refuse();
        return false;
    }
    plan_ =
        buildTestPlan(videoCount_, testCount_, shape, coverage_, randomOrder, fixedFirst, random);
    if (plan_.empty()) {
        refuse();
        return false;
    }
    return true;
}

std::optional<std::string> MethodRunner::videoPath(int video) const {
    // Also guards planVideoPath, so a plan index outside the task's videos yields none rather than
    // an out-of-range read.
    if (video < 0 || video >= videoCount_) return std::nullopt;
    return paths_[static_cast<std::size_t>(video)];
}

std::optional<std::string> MethodRunner::stepVideoPath(int step) const {
    if (facts_.playsPairs) return std::nullopt;
    return planVideoPath(step, 0);
}

std::optional<std::string> MethodRunner::pairVideoPath(int step, int side) const {
    if (!facts_.playsPairs) return std::nullopt;
    return planVideoPath(step, side);
}

bool MethodRunner::storeDecoderInfo(int step, const std::optional<std::string>& text) {
    // For a pair method the text is dropped but true is returned, so the shell sees no failure.
    if (facts_.playsPairs) return true;
    return storePlanDecoderInfo(step, 0, text);
}

bool MethodRunner::storePairDecoderInfo(int step, int side,
                                        const std::optional<std::string>& text) {
    if (!facts_.playsPairs) return true;
    return storePlanDecoderInfo(step, side, text);
}

std::optional<std::string> MethodRunner::caption(int, bool, bool) const {
    return std::nullopt;
}

std::string MethodRunner::progressText(int step) const {
    // Tests are counted from 1 here: the step of test 0 shows as test 1.
    return tableFormat(IdStepOfCount, testOfStep(step) + 1, testCount_);
}

std::string MethodRunner::sequenceText(int step) const {
    return tableFormat(IdStepNumber, testOfStep(step) + 1);
}

void MethodRunner::recordVote(int, int, int) {}

void MethodRunner::restartStep(int step) {
    // A negative step, as finishStep returns at the end, clears nothing.
    if (step < 0) return;
    plan_.clearTest(testOfStep(step));
}

void MethodRunner::restartAll() {
    plan_.clearAll();
}

bool MethodRunner::setTaskPath(const std::string& taskPath) {
    // The task name becomes a folder name: only a name that cannot leave the
    // task's folder is used.
    if (!isValidTaskName(taskName_)) return false;
    const std::string folder = resultsFolderOf(taskPath, taskName_);
    // A folder longer than kMaxResultPathLength is rejected and the plan keeps its previous
    // folder.
    if (folder.size() > kMaxResultPathLength) return false;
    plan_.setResultsFolder(folder);
    return true;
}

void MethodRunner::setResultsFolder(const std::string& folder) {
    plan_.setResultsFolder(folder);
}

bool MethodRunner::setExpertName(const std::string& name) {
    // The name is stored even when invalid; the caller learns its validity only from the return
    // value.
    plan_.setExpertName(name);
    return isValidExpertName(name);
}

Result<void> MethodRunner::saveResults(const ResultFooter& footer, ResultWriteMode mode) {
    std::string error;
    // The plan fills error on failure and its text becomes the Result's failure message.
    if (!plan_.writeResultFile(*this, footer, &error, mode)) return failure(error);
    return {};
}

std::string MethodRunner::resultFilePath() const {
    return plan_.resultFilePath();
}

void MethodRunner::writeHeader(std::string& out) const {
    headerLine(out, "task type", facts_.resultName);
    if (facts_.usesRepetitions) headerLine(out, "repetitions", repetitions_);
    headerLine(out, "average framerate", commonClock_ ? 1 : 0);
    headerLine(out, "pause allowed", pauseAllowed_ ? 1 : 0);
    headerLine(out, "rewind allowed", rewindAllowed_ ? 1 : 0);
    headerLine(out, "one to each", coverage_ == TaskCoverage::ReferenceToAll ? 1 : 0);
    // SAMVIQ's named reference is a step of its own but no test.
    headerLine(out, "number of tests", facts_.testCountIsVideoCount ? videoCount_ : testCount_);
    headerLine(out, "number of videos", videoCount_);
    if (facts_.againstReference) {
        // Without a path at index 0 the line reads "(null)" instead of being left out.
        headerLine(out, "reference video", videoPath(0).value_or("(null)"));
    }
    // A rating task's grades mean nothing without the scale they were given on.
    if (facts_.usesRatingScale) headerLine(out, "rating scale", static_cast<int>(ratingScale_));
    out.append(facts_.resultColumns);
    out.append("\r\n");
}

std::optional<std::string> MethodRunner::resultVideoName(int test) const {
    return stepVideoPath(test);
}

std::optional<std::string> MethodRunner::resultPairVideoName(int test, int side) const {
    return pairVideoPath(test, side);
}

std::optional<std::string> MethodRunner::planVideoPath(int test, int side) const {
    return videoPath(plan_.videoOf(test, side));
}

bool MethodRunner::storePlanDecoderInfo(int test, int side,
                                        const std::optional<std::string>& text) {
    // Decoder text is kept per video, not per step, so every test showing the same video shares
    // it.
    return plan_.setDecoderInfo(plan_.videoOf(test, side), text);
}

}  // namespace quovis
