#include "MethodRunner.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Paths.h"
#include "TaskName.h"

namespace quovis {

MethodRunner::MethodRunner(const Task& task, MarkDialogs& dialogs)
    : dialogs_(dialogs),
      taskName_(task.name()),
      videoCount_(task.videoCount()),
      testCount_(task.testCount()),
      pauseAllowed_(task.pauseAllowed != 0),
      rewindAllowed_(task.rewindAllowed != 0) {
    if (videoCount_ < 0 || videoCount_ > kMaxTaskVideos) {
        Refuse();
        videoCount_ = 0;
    }
    for (int i = 0; i < videoCount_; ++i) paths_.push_back(task.pathAt(i).value_or(std::string()));
}

MethodRunner::~MethodRunner() = default;

bool MethodRunner::BuildPlan(PlanShape shape, TaskCoverage coverage, bool randomOrder,
                             bool fixedFirst, RandomSource& random, int minVideos) {
    if (errorCode != 0 || videoCount_ < minVideos || testCount_ < 1 || testCount_ > kMaxTestCount) {
        Refuse();
        return false;
    }
    plan_ =
        BuildTestPlan(videoCount_, testCount_, shape, coverage, randomOrder, fixedFirst, random);
    if (plan_.Empty()) {
        Refuse();
        return false;
    }
    return true;
}

void MethodRunner::RecordVote(int, int, int) {}

std::optional<std::string> MethodRunner::ResultVideoName(int test) const {
    return StepVideoPath(test);
}

std::optional<std::string> MethodRunner::ResultPairVideoName(int test, int side) const {
    return PairVideoPath(test, side);
}

std::optional<std::string> MethodRunner::StepVideoPath(int) const {
    return std::nullopt;
}

std::optional<std::string> MethodRunner::PairVideoPath(int, int) const {
    return std::nullopt;
}

std::optional<std::string> MethodRunner::VideoPath(int video) const {
    if (video < 0 || video >= videoCount_) return std::nullopt;
    return paths_[static_cast<std::size_t>(video)];
}

int MethodRunner::VisibleAtStart() const {
    return SourceCount();
}
bool MethodRunner::AdjacentLayout() const {
    return true;
}
bool MethodRunner::ConfirmRestartSequence() const {
    return false;
}
std::string MethodRunner::TaskName() const {
    return taskName_;
}
int MethodRunner::TestCount() const {
    return testCount_;
}
int MethodRunner::TestOfStep(int step) const {
    return step;
}

bool MethodRunner::SaveResults(const ResultFooter& footer, std::string* error) {
    return plan_.WriteResultFile(*this, footer, error);
}

std::optional<std::string> MethodRunner::Caption(int, bool, bool) const {
    return std::nullopt;
}
int MethodRunner::CaptionCount() const {
    return 1;
}

bool MethodRunner::SequenceText(char* buffer, int size, int step) const {
    return CopyText(buffer, size, Format("%i", step + 1));
}

std::string MethodRunner::ResultFilePath() const {
    return plan_.ResultFilePath();
}
int MethodRunner::FirstStep() const {
    return 0;
}

bool MethodRunner::StoreDecoderInfo(int, const std::optional<std::string>&) {
    return true;
}
bool MethodRunner::StorePairDecoderInfo(int, int, const std::optional<std::string>&) {
    return true;
}

bool MethodRunner::SetTaskPath(const std::string& taskPath) {
    // The task name becomes a folder name: only a name that cannot leave the
    // task's folder is used.
    if (!isValidTaskName(taskName_)) return false;
    const std::string folder = resultsFolderOf(taskPath, taskName_);
    if (folder.size() > kMaxResultPathLength) return false;
    plan_.SetResultsFolder(folder);
    return true;
}

bool MethodRunner::SetExpertName(const std::string& name) {
    plan_.SetExpertName(name);
    return IsValidExpertName(name);
}

void MethodRunner::RestartStep(int step) {
    if (step < 0) return;
    plan_.ClearTest(TestOfStep(step));
}

void MethodRunner::RestartAll() {
    plan_.ClearAll();
}

bool MethodRunner::VotingEnabled() const {
    return false;
}
bool MethodRunner::SwitchingEnabled() const {
    return false;
}
bool MethodRunner::PauseAllowed() const {
    return true;
}
bool MethodRunner::RewindAllowed() const {
    return true;
}
bool MethodRunner::SwapFramesEnabled() const {
    return false;
}
bool MethodRunner::IsSwapFrame(int) const {
    return false;
}

std::optional<std::string> MethodRunner::PlanVideoPath(int test, int side) const {
    return VideoPath(plan_.VideoOf(test, side));
}

bool MethodRunner::StorePlanDecoderInfo(int test, int side,
                                        const std::optional<std::string>& text) {
    return plan_.SetDecoderInfo(plan_.VideoOf(test, side), text);
}

bool MethodRunner::CopyText(char* buffer, int size, std::string_view text) {
    if (buffer == nullptr || size <= 0) return false;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return true;
}

std::string MethodRunner::Format(const char* format, ...) {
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

std::string MethodRunner::Text(int id) {
    const char* text = PlayerString(id);
    return text ? std::string(text) : std::string();
}

void MethodRunner::HeaderLine(std::string& out, std::string_view caption, int value) {
    HeaderLine(out, caption, std::to_string(value));
}

void MethodRunner::HeaderLine(std::string& out, std::string_view caption, std::string_view value) {
    out.append(caption);
    out.append(", ");
    out.append(value);
    out.append("\r\n");
}

void MethodRunner::Line(std::string& out, std::string_view text) {
    out.append(text);
    out.append("\r\n");
}

}  // namespace quovis
