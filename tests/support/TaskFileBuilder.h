#pragma once
// Task files for tests, from named fields instead of a list of positional
// lines. The builder starts from a minimal valid task of its method and
// composes the text with the task file writer, so a test gets the bytes the
// task manager writes; the few lines the writer never writes as a test
// wants them (a coverage the method overrides, an unsorted swap list) are
// set through the "...Line" setters.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Task.h"

namespace quovis::testing {

class TaskFileBuilder {
public:
    // Named "t"; videos a.avi and b.avi, the first of them the reference
    // where the method plays against one; one test; average framerate,
    // pause and rewind allowed; one repetition where the method reads
    // repetitions; no swap frames.
    explicit TaskFileBuilder(TaskMethod method = TaskMethod::Kevcqe);

    TaskFileBuilder& name(const std::string& name);
    // Methods that play against the reference always write ReferenceToAll.
    TaskFileBuilder& coverage(TaskCoverage coverage);
    TaskFileBuilder& averageFramerate(bool on);
    TaskFileBuilder& pauseAllowed(bool on);
    TaskFileBuilder& rewindAllowed(bool on);
    TaskFileBuilder& repetitions(int32_t count);
    // Turns swapping on with these frames (the writer sorts them).
    TaskFileBuilder& swapFrames(const std::vector<int32_t>& frames);
    TaskFileBuilder& swapLimits(int32_t maxSwaps, int32_t minSwapDistance);
    // The paths in file order; with reference-to-all coverage the first is
    // the reference, with hidden references the first is the source of the
    // others. The same path may come twice.
    TaskFileBuilder& videos(const std::vector<std::string>& paths);
    TaskFileBuilder& testCount(int32_t count);

    // The coverage line as given, though the method writes its own.
    TaskFileBuilder& coverageLine(int32_t value);
    // The swap list line as given (unsorted, empty, ...); turns swapping on.
    TaskFileBuilder& swapListLine(const std::string& line);

    // The record the writer composes from.
    const Task& task() const { return task_; }
    // The plain lines, each ending in a line feed, as the task manager's
    // --make reads them.
    std::string text() const;
    // Writes the scrambled file; a failure fails the test. Gives the path.
    std::string write(const std::string& path) const;

private:
    Task task_;
    std::optional<int32_t> coverageLine_;
    std::optional<std::string> swapListLine_;
};

// Writes plain task text as a scrambled task file, whatever its lines say;
// a failure fails the test.
void writeTaskText(const std::string& path, const std::string& text);

}  // namespace quovis::testing
