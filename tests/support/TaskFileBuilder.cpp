/*
 * Builds task files for tests from a Task record: the constructor fills a minimal task for the
 * method, the setters change single fields, and text() or write() hand the record to TaskFile's
 * composer. Coverage and the swap list can be replaced after composing: text() splits the composed
 * lines, overwrites the chosen ones and joins them again. videos() reads the current coverage and
 * method, so coverage() replays the stored paths through it to redo the reference and source
 * marks.
 */
#include "tests/support/TaskFileBuilder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/MethodFacts.h"
#include "common/TaskFile.h"

namespace quovis::testing {

namespace {

// The lines (from 0) a test may set by hand: the coverage after the version
// and the method; the swap list after the six lines every method has, the
// repetitions where the method reads them, the swap flag and both limits.
constexpr std::size_t kCoverageLine = 2;

// Counts the fixed lines before the swap list, plus one when the method reads repetitions: 6 + 1 +
// 3 = 10, or 9 without repetitions.
std::size_t swapListIndex(const MethodFacts& facts) {
    return 6 + (facts.usesRepetitions ? 1 : 0) + 3;
}

// Splits at line feeds and adds no empty entry for a final feed: "a\nb\n" gives "a" and "b", and
// the loop stops at start 4, the text's size.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

TaskFileBuilder::TaskFileBuilder(TaskMethod method) {
    const MethodFacts& facts = methodFacts(method);
    task_.method = method;
    // Asks the method which coverage it actually writes for all-pairs; the method may replace it
    // with its own.
    task_.coverage = facts.coverageOf(TaskCoverage::AllPairs);
    task_.repetitions = facts.usesRepetitions ? 1 : 0;
    task_.setName("t");
    task_.setTestCount(1);
    // Runs last so that the reference mark and the sources follow the method and coverage set just
    // above.
    videos({"a.avi", "b.avi"});
}

TaskFileBuilder& TaskFileBuilder::name(const std::string& name) {
    task_.setName(name, kPlayerTextLimit);
    return *this;
}

TaskFileBuilder& TaskFileBuilder::coverage(TaskCoverage coverage) {
    task_.coverage = coverage;
    std::vector<std::string> paths;
    // The reference mark and the sources depend on coverage, so the same paths are assigned again
    // under the new coverage.
    for (int i = 0; i < task_.videoCount(); ++i) paths.push_back(*task_.video(i).path);
    return videos(paths);
}

TaskFileBuilder& TaskFileBuilder::averageFramerate(bool on) {
    task_.averageFramerate = on;
    return *this;
}

TaskFileBuilder& TaskFileBuilder::pauseAllowed(bool on) {
    task_.pauseAllowed = on;
    return *this;
}

TaskFileBuilder& TaskFileBuilder::rewindAllowed(bool on) {
    task_.rewindAllowed = on;
    return *this;
}

TaskFileBuilder& TaskFileBuilder::repetitions(int32_t count) {
    task_.repetitions = count;
    return *this;
}

TaskFileBuilder& TaskFileBuilder::swapFrames(const std::vector<int32_t>& frames) {
    task_.swapFramesEnabled = true;
    task_.swapFrames = frames;
    return *this;
}

TaskFileBuilder& TaskFileBuilder::swapLimits(int32_t maxSwaps, int32_t minSwapDistance) {
    task_.maxSwaps = maxSwaps;
    task_.minSwapDistance = minSwapDistance;
    return *this;
}

TaskFileBuilder& TaskFileBuilder::videos(const std::vector<std::string>& paths) {
    // The writer puts the marked reference first; marking the first keeps
    // the file order the test gave.
    const bool referenceFirst =
        methodFacts(task_.method).coverageOf(task_.coverage) == TaskCoverage::ReferenceToAll;
    // Each path is assigned before the count is set, so the count matches the paths given.
    for (std::size_t i = 0; i < paths.size(); ++i)
        task_.assignVideo(int(i), paths[i], referenceFirst && i == 0);
    task_.setVideoCount(int32_t(paths.size()));
    // With hidden references, the first video is the source of the others.
    if (methodFacts(task_.method).hiddenReferences) {
        for (std::size_t i = 1; i < paths.size(); ++i)
            task_.mutableVideo(int(i)).sourcePath = paths[0];
    }
    return *this;
}

TaskFileBuilder& TaskFileBuilder::testCount(int32_t count) {
    task_.setTestCount(count);
    return *this;
}

TaskFileBuilder& TaskFileBuilder::coverageLine(int32_t value) {
    coverageLine_ = value;
    return *this;
}

TaskFileBuilder& TaskFileBuilder::swapListLine(const std::string& line) {
    // A wrong method only fails the test; the line is still stored and used.
    EXPECT_TRUE(methodFacts(task_.method).usesSwapFrames) << "the method has no swap list";
    task_.swapFramesEnabled = true;
    swapListLine_ = line;
    return *this;
}

std::string TaskFileBuilder::text() const {
    const std::string written = TaskFile::composeText(task_);
    // Without overrides, the writer's text is returned unchanged.
    if (!coverageLine_ && !swapListLine_) return written;
    std::vector<std::string> lines = splitLines(written);
    // at() throws if the composed text has fewer lines than the index needs.
    if (coverageLine_) lines.at(kCoverageLine) = std::to_string(*coverageLine_);
    if (swapListLine_) lines.at(swapListIndex(methodFacts(task_.method))) = *swapListLine_;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string TaskFileBuilder::write(const std::string& path) const {
    if (!coverageLine_ && !swapListLine_) {
        // The writer gets a copy because this method is const.
        Task task = task_;
        const Result<void> written = TaskFile::write(path, task);
        EXPECT_TRUE(written) << written.error();
        return path;
    }
    // With overrides, the edited text goes out through writeTaskText and not through the writer,
    // so the override lines survive.
    writeTaskText(path, text());
    return path;
}

void writeTaskText(const std::string& path, const std::string& text) {
    // The plain text is scrambled into the file's byte form first and then written in binary mode,
    // so no line endings are translated.
    const std::vector<uint8_t> bytes = TaskFile::scrambleText(text);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write the task file " << path;
}

}  // namespace quovis::testing
