/*
 * Checks the editor's fields against a task before a save, writes a checked task, opens a task
 * file and prepares the swap-frame step. checkSave fills a copy of the task step by step and stops
 * at the first failing check. It returns the partly filled task with the problem, which the window
 * keeps either way. writeCheckedTask and openTaskInto report through EditorQuestions themselves,
 * so callers only act on the result.
 */
#include "taskmanager/editor/SaveOpenRules.h"

#include <limits>
#include <utility>

#include "common/MethodFacts.h"
#include "common/TaskFile.h"
#include "taskmanager/editor/EditorRules.h"

namespace quovis {

namespace {

// The task in the check keeps everything the earlier steps put into it.
SaveCheck stop(SaveCheck check, EditorMessage message, std::vector<std::string> args = {}) {
    check.problem = EditorNotice{message, std::move(args)};
    return check;
}

std::string sizeOf(const TaskVideo& video) {
    return std::to_string(video.width) + "x" + std::to_string(video.height);
}

// The first video whose picture size differs from the first video's; -1
// when all share it.
int firstOtherFrameSize(const Task& task) {
    // Each video is compared with video 0. A task with fewer than two videos gives -1.
    for (int i = 1; i < task.videoCount(); ++i)
        if (task.video(i).width != task.video(0).width ||
            task.video(i).height != task.video(0).height)
            return i;
    return -1;
}

}  // namespace

std::optional<uint64_t> repetitionsOf(const std::string& text) {
    // Only plain digits are taken, with no sign or spaces, and at most ten of them. Ten digits
    // always fit in 64 bits, so stoull cannot overflow. "4294967295" is accepted and "4294967296"
    // is refused.
    if (text.empty() || text.size() > 10) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    const uint64_t value = std::stoull(text);
    if (value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return value;
}

SaveCheck checkSave(const EditorFields& fields, Task task) {
    // The swap-frame step and the SAMVIQ warning stay false unless every check passes.
    SaveCheck check{std::move(task), std::nullopt, false, false};
    Task& t = check.task;
    if (fields.name.empty()) return stop(std::move(check), EditorMessage::EnterName);
    if (const auto refused = refusedNameSymbol(fields.name))
        return stop(std::move(check), EditorMessage::WrongSymbols, {fields.name, *refused});
    // The name is set before the video count is checked, so a NotEnoughFiles stop still leaves the
    // new name in the task.
    t.setName(fields.name);
    if (t.videoCount() < 2) return stop(std::move(check), EditorMessage::NotEnoughFiles);
    t.method = fields.method;
    const MethodFacts& facts = methodFacts(t.method);
    if (facts.usesRepetitions) {
        const std::optional<uint64_t> repetitions = repetitionsOf(fields.repetitions);
        if (!repetitions) return stop(std::move(check), EditorMessage::RepetitionsRequired);
        // Taken as a signed 32-bit number, 2^31 and above is negative.
        if (*repetitions == 0 || *repetitions > uint64_t(std::numeric_limits<int32_t>::max()))
            return stop(std::move(check), EditorMessage::RepetitionsZero);
        t.repetitions = int32_t(*repetitions);
    }
    // If both buttons report checked, ReferenceToAll wins. If neither does, the task's coverage
    // stands. The method's facts then have the last word through coverageOf.
    TaskCoverage asked = t.coverage;
    if (fields.allPairsChecked) asked = TaskCoverage::AllPairs;
    if (fields.referenceToAllChecked) asked = TaskCoverage::ReferenceToAll;
    t.coverage = facts.coverageOf(asked);
    if (t.coverage == TaskCoverage::ReferenceToAll && !t.hasReference())
        return stop(std::move(check), EditorMessage::NoReference);
    if (const Result<void> rating = checkRatingSettings(t); !rating)
        return stop(std::move(check), EditorMessage::RatingSettingsRefused, {rating.error()});
    // The number of tests comes from the rating viewings, from the video count, or from the
    // slider, in that order of precedence.
    if (facts.usesRatingScale)
        t.setTestCount(ratingViewingCount(t));
    else
        t.setTestCount(facts.testCountIsVideoCount ? t.videoCount() : fields.testCountPosition);
    t.averageFramerate = facts.alwaysCommonClock || fields.averageFramerateChecked;
    t.pauseAllowed = fields.pauseChecked;
    t.rewindAllowed = fields.rewindChecked;
    t.swapFramesEnabled = facts.usesSwapFrames && fields.swapFramesChecked;
    // The swap limits are reset to zero on every save, before the swap-frame step runs.
    t.maxSwaps = 0;
    t.minSwapDistance = 0;
    check.swapFrameStep = facts.usesSwapFrames;
    // The warning is given for ten or more SAMVIQ videos.
    check.samviqWarning = t.method == TaskMethod::Samviq && t.videoCount() > 9;
    return check;
}

SwapFrameStepStart startSwapFrameStep(Task& task) {
    SwapFrameStepStart start;
    // With swap frames off, any stored swap frames are dropped and no list is asked for.
    if (!task.swapFramesEnabled) {
        task.swapFrames.clear();
        return start;
    }
    if (const int other = firstOtherFrameSize(task); other >= 0) {
        // Which video differs and how, so that the organiser knows which one
        // to remove from a long list.
        start.problem = EditorNotice{EditorMessage::DifferentFrameSizes,
                                     {task.pathAt(other).value_or(""), sizeOf(task.video(other)),
                                      task.pathAt(0).value_or(""), sizeOf(task.video(0))}};
        task.swapFrames.clear();
        return start;
    }
    start.listNeeded = true;
    return start;
}

bool writeCheckedTask(const std::string& path, Task& task, EditorQuestions& questions,
                      TaskSession* session) {
    // The task file is written before the session. A session that fails to save returns false,
    // even though the task file is already on disk.
    if (const Result<void> written = TaskFile::write(path, task); !written) {
        questions.tell({EditorMessage::SaveFailed, {written.error()}});
        return false;
    }
    if (session) {
        if (const std::optional<EditorNotice> problem = session->save(path)) {
            questions.tell(*problem);
            return false;
        }
    }
    questions.tell({EditorMessage::Saved, {}});
    return true;
}

OpenEnd openTaskInto(const std::string& path, Task& task, VideoPropertiesReader* reader,
                     EditorQuestions& questions) {
    // Only the suffix is tested here; the file is not read.
    if (!hasTaskSuffix(path)) {
        questions.tell({EditorMessage::NotTaskFile, {path}});
        return OpenEnd::NotTaskFile;
    }
    // Read into a record of its own: a failed read leaves the task as it was.
    Task opened(reader);
    if (const Result<void> read = TaskFile::read(path, opened); !read) {
        questions.tell({EditorMessage::LoadFailed, {read.error()}});
        return OpenEnd::Unreadable;
    }
    task = std::move(opened);
    // Each video whose properties are unknown is reported once, but the open still counts as done.
    for (int i = 0; i < task.videoCount(); ++i) {
        if (!task.video(i).propertiesKnown)
            questions.tell({EditorMessage::VideoNotOpened, {task.pathAt(i).value_or("")}});
    }
    return OpenEnd::Opened;
}

}  // namespace quovis
