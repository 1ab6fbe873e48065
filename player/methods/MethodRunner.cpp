#include "player/methods/MethodRunner.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/Paths.h"
#include "common/TaskName.h"

namespace quovis {

MethodRunner::MethodRunner(const Task& task, MarkDialogs& dialogs)
    : dialogs_(dialogs),
      taskName_(task.name()),
      videoCount_(task.videoCount()),
      testCount_(task.testCount()),
      pauseAllowed_(task.pauseAllowed != 0),
      rewindAllowed_(task.rewindAllowed != 0) {
    if (videoCount_ < 0 || videoCount_ > kMaxTaskVideos) {
        refuse();
        videoCount_ = 0;
    }
    for (int i = 0; i < videoCount_; ++i) paths_.push_back(task.pathAt(i).value_or(std::string()));
}

MethodRunner::~MethodRunner() = default;

bool MethodRunner::buildPlan(PlanShape shape, TaskCoverage coverage, bool randomOrder,
                             bool fixedFirst, RandomSource& random, int minVideos) {
    if (errorCode != 0 || videoCount_ < minVideos || testCount_ < 1 || testCount_ > kMaxTestCount) {
        refuse();
        return false;
    }
    plan_ =
        buildTestPlan(videoCount_, testCount_, shape, coverage, randomOrder, fixedFirst, random);
    if (plan_.empty()) {
        refuse();
        return false;
    }
    return true;
}

void MethodRunner::recordVote(int, int, int) {}

std::optional<std::string> MethodRunner::resultVideoName(int test) const {
    return stepVideoPath(test);
}

std::optional<std::string> MethodRunner::resultPairVideoName(int test, int side) const {
    return pairVideoPath(test, side);
}

std::optional<std::string> MethodRunner::stepVideoPath(int) const {
    return std::nullopt;
}

std::optional<std::string> MethodRunner::pairVideoPath(int, int) const {
    return std::nullopt;
}

std::optional<std::string> MethodRunner::videoPath(int video) const {
    if (video < 0 || video >= videoCount_) return std::nullopt;
    return paths_[static_cast<std::size_t>(video)];
}

int MethodRunner::visibleAtStart() const {
    return sourceCount();
}
bool MethodRunner::adjacentLayout() const {
    return true;
}
bool MethodRunner::confirmRestartSequence() const {
    return false;
}
std::string MethodRunner::taskName() const {
    return taskName_;
}
int MethodRunner::testCount() const {
    return testCount_;
}
int MethodRunner::testOfStep(int step) const {
    return step;
}

bool MethodRunner::saveResults(const ResultFooter& footer, std::string* error) {
    return plan_.writeResultFile(*this, footer, error);
}

std::optional<std::string> MethodRunner::caption(int, bool, bool) const {
    return std::nullopt;
}
int MethodRunner::captionCount() const {
    return 1;
}

bool MethodRunner::sequenceText(char* buffer, int size, int step) const {
    return copyText(buffer, size, format("%i", step + 1));
}

std::string MethodRunner::resultFilePath() const {
    return plan_.resultFilePath();
}
int MethodRunner::firstStep() const {
    return 0;
}

bool MethodRunner::storeDecoderInfo(int, const std::optional<std::string>&) {
    return true;
}
bool MethodRunner::storePairDecoderInfo(int, int, const std::optional<std::string>&) {
    return true;
}

bool MethodRunner::setTaskPath(const std::string& taskPath) {
    // The task name becomes a folder name: only a name that cannot leave the
    // task's folder is used.
    if (!isValidTaskName(taskName_)) return false;
    const std::string folder = resultsFolderOf(taskPath, taskName_);
    if (folder.size() > kMaxResultPathLength) return false;
    plan_.setResultsFolder(folder);
    return true;
}

bool MethodRunner::setExpertName(const std::string& name) {
    plan_.setExpertName(name);
    return isValidExpertName(name);
}

void MethodRunner::restartStep(int step) {
    if (step < 0) return;
    plan_.clearTest(testOfStep(step));
}

void MethodRunner::restartAll() {
    plan_.clearAll();
}

bool MethodRunner::votingEnabled() const {
    return false;
}
bool MethodRunner::switchingEnabled() const {
    return false;
}
bool MethodRunner::pauseAllowed() const {
    return true;
}
bool MethodRunner::rewindAllowed() const {
    return true;
}
bool MethodRunner::swapFramesEnabled() const {
    return false;
}
bool MethodRunner::isSwapFrame(int) const {
    return false;
}

std::optional<std::string> MethodRunner::planVideoPath(int test, int side) const {
    return videoPath(plan_.videoOf(test, side));
}

bool MethodRunner::storePlanDecoderInfo(int test, int side,
                                        const std::optional<std::string>& text) {
    return plan_.setDecoderInfo(plan_.videoOf(test, side), text);
}

bool MethodRunner::copyText(char* buffer, int size, std::string_view text) {
    if (buffer == nullptr || size <= 0) return false;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return true;
}

std::string MethodRunner::format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(n));
    }
    va_end(args);
    return text;
}

std::string MethodRunner::text(int id) {
    const char* text = playerString(id);
    return text ? std::string(text) : std::string();
}

void MethodRunner::headerLine(std::string& out, std::string_view caption, int value) {
    headerLine(out, caption, std::to_string(value));
}

void MethodRunner::headerLine(std::string& out, std::string_view caption, std::string_view value) {
    out.append(caption);
    out.append(", ");
    out.append(value);
    out.append("\r\n");
}

void MethodRunner::line(std::string& out, std::string_view text) {
    out.append(text);
    out.append("\r\n");
}

}  // namespace quovis
