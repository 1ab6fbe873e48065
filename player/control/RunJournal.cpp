/*
 * Keeps the journal of the task being played beside its result file and decides whether an
 * interrupted run can go on. taskLoaded records the task's path, fingerprint and draws; look opens
 * and checks a journal found there; rebuild and resume take up its answers, or start and restart
 * write a fresh header; stepFinished appends a line for each answered step; remove deletes the
 * file once the results are dealt with. Any failed write closes the file, and the run goes on
 * without a journal.
 */
#include "player/control/RunJournal.h"

#include <filesystem>
#include <system_error>

#include "common/AtomicFile.h"

namespace quovis {

namespace {

std::optional<std::string> journalPathOf(const MethodRunner& runner) {
    const std::optional<std::string> result = runner.plan().composeResultFilePath();
    if (!result) return std::nullopt;
    return journalPathFor(*result);
}

}  // namespace

void RunJournal::taskLoaded(const std::string& taskPath, std::vector<int> draws) {
    close();
    taskPath_ = taskPath;
    draws_ = std::move(draws);
    const Result<std::string> bytes = readWholeFile(taskPath);
    // An unreadable task leaves the fingerprint empty, so look then finds nothing and writeAnew
    // writes nothing.
    fingerprint_ = bytes ? taskFingerprint(*bytes) : std::string();
    begun_ = false;
}

void RunJournal::close() {
    file_.close();
    begun_ = true;
}

JournalFound RunJournal::look(const MethodRunner& runner, const std::string& expertName) {
    JournalFound found;
    file_.close();
    const std::optional<std::string> path = journalPathOf(runner);
    if (!path || fingerprint_.empty()) return found;
    std::string text;
    // A missing journal, or one another player holds, counts as none; only a held file is parsed,
    // and one that exists but cannot be read is reported unusable.
    switch (file_.openExisting(*path, text)) {
        case JournalFile::Opened::Missing:
        case JournalFile::Opened::InUse:
            return found;
        case JournalFile::Opened::Failed:
            found.kind = JournalFound::Kind::Unusable;
            found.path = *path;
            found.reason = "the file cannot be read";
            return found;
        case JournalFile::Opened::Held:
            break;
    }
    found.path = *path;
    found.kind = JournalFound::Kind::Unusable;
    Result<Journal> journal = parseJournal(text);
    if (!journal) {
        found.reason = journal.error();
        return found;
    }
    found.journal = std::move(*journal);
    const JournalHeader& h = found.journal.header;
    // Path, fingerprint and expert must all match; a task file changed under the same path differs
    // in fingerprint and is unusable.
    if (h.taskPath != taskPath_ || h.taskFingerprint != fingerprint_ ||
        h.expertName != expertName) {
        found.otherTask = true;
        return found;
    }
    // A journal with a header but no steps holds no answers, so it counts as none while the file
    // stays held.
    found.kind = found.journal.steps.empty() ? JournalFound::Kind::None
                                             : JournalFound::Kind::Resumable;
    return found;
}

Result<ResumedRun> RunJournal::rebuild(const Journal& journal, MarkDialogs& dialogs) const {
    ReplayRandom draws(journal.header.draws);
    auto created = createMethodRunner(taskPath_, dialogs, draws);
    if (!created) return failure(created.error());
    // The same bytes draw the same plan from the same draws, all of them.
    if (draws.exhausted() || !draws.allUsed()) return failure("its test order does not fit the task");
    ResumedRun run;
    run.runner = std::move(*created);
    run.runner->setTaskPath(taskPath_);
    const int tests = run.runner->testCount();
    for (const JournalStep& step : journal.steps) {
        if (step.test < 0 || step.test >= tests) return failure("it names a test the task lacks");
        run.runner->restoreResult(step.test, step.result);
        for (const auto& [video, text] : step.decoderInfo)
            run.runner->restoreDecoderInfo(video, text);
    }
    // The last step's next is where the run goes on; -1 (only the saving left) is accepted, and
    // any other step must map to a test of the task.
    run.step = journal.steps.back().next;
    if (run.step < -1 || run.runner->testOfStep(run.step) >= tests)
        return failure("it names a step the task lacks");
    run.screeningAnswers = journal.header.screeningAnswers;
    return run;
}

void RunJournal::keepAsOld() {
    // The found journal is kept as .old; the file is closed whether the rename worked or not.
    if (file_.isOpen()) (void)file_.rename(oldJournalPath(file_.path()));
    file_.close();
}

void RunJournal::start(const MethodRunner& runner, const std::string& expertName,
                       const std::optional<std::vector<int>>& screeningAnswers) {
    header_ = JournalHeader{taskPath_, fingerprint_, expertName, draws_, screeningAnswers};
    journaled_.assign(static_cast<std::size_t>(runner.testCount()), TestResult{});
    decoderJournaled_.assign(static_cast<std::size_t>(runner.videoCount()), false);
    writeAnew(runner, formatJournalHeader(header_));
}

void RunJournal::resume(const MethodRunner& runner, const Journal& journal) {
    begun_ = true;
    header_ = journal.header;
    journaled_.assign(static_cast<std::size_t>(runner.testCount()), TestResult{});
    decoderJournaled_.assign(static_cast<std::size_t>(runner.videoCount()), false);
    for (const JournalStep& step : journal.steps) {
        journaled_[static_cast<std::size_t>(step.test)] = step.result;
        for (const auto& entry : step.decoderInfo)
            if (entry.first >= 0 && entry.first < runner.videoCount())
                decoderJournaled_[static_cast<std::size_t>(entry.first)] = true;
    }
    // A torn last line must not stay in front of the lines that follow it.
    if (!file_.truncate(journal.usedBytes)) file_.close();
}

void RunJournal::restart(const MethodRunner& runner) {
    if (!file_.isOpen()) return;
    journaled_.assign(journaled_.size(), TestResult{});
    decoderJournaled_.assign(decoderJournaled_.size(), false);
    writeAnew(runner, formatJournalHeader(header_));
}

void RunJournal::writeAnew(const MethodRunner& runner, const std::string& text) {
    begun_ = true;
    // Without a fingerprint nothing is written, though begun_ is still set.
    if (fingerprint_.empty()) return;
    // A journal that cannot be written leaves the run as it was without one.
    if (file_.isOpen()) {
        // A held journal is rewritten in place from its start.
        if (!file_.truncate(0) || !file_.append(text)) file_.close();
        return;
    }
    const std::optional<std::string> path = journalPathOf(runner);
    if (!path) return;
    // The results folder is made here when the run is its first.
    std::error_code ec;
    std::filesystem::create_directory(std::filesystem::path(*path).parent_path(), ec);
    (void)file_.createNew(*path, text);
}

void RunJournal::stepFinished(const MethodRunner& runner, int step, int next) {
    if (!file_.isOpen()) return;
    const int test = runner.testOfStep(step);
    if (test < 0 || test >= static_cast<int>(journaled_.size())) return;
    const TestResult& now = runner.plan().results()[static_cast<std::size_t>(test)];
    TestResult& held = journaled_[static_cast<std::size_t>(test)];
    // An unchanged result is skipped, except for a method that takes answers while playing, where
    // each ended step is written.
    if (now == held && !runner.votingEnabled()) return;
    JournalStep line{step, next, test, now, {}};
    // Each video's decoder info goes into the journal once, on the first line written after the
    // plan has it.
    for (int video = 0; video < static_cast<int>(decoderJournaled_.size()); ++video) {
        const std::optional<std::string>& text = runner.plan().decoderInfo(video);
        if (!text || decoderJournaled_[static_cast<std::size_t>(video)]) continue;
        line.decoderInfo.emplace_back(video, *text);
        decoderJournaled_[static_cast<std::size_t>(video)] = true;
    }
    if (!file_.append(formatJournalStep(line))) {
        // The run goes on without a journal rather than with a wrong one.
        file_.close();
        return;
    }
    held = now;
}

void RunJournal::remove() {
    file_.remove();
}

}  // namespace quovis
