// The tests' task file builder: its defaults are a valid task of each
// method, its fields land on their lines, and the lines the writer never
// writes come out as set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/MethodFacts.h"
#include "common/TaskFile.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TaskFileBuilder.h"

namespace quovis {
namespace {

using testing::TaskFileBuilder;

// Every line, the last included, ends in a line feed, as the builder's text does.
std::string lines(const std::vector<std::string>& each) {
    std::string text;
    for (const std::string& line : each) text += line + "\n";
    return text;
}

// For every method in kMethodFacts, the builder with no field set must give text that both read
// rules accept, holding two videos with a.avi first.
TEST(TaskFileBuilder, DefaultsAreAValidTaskOfEachMethod) {
    for (const MethodFacts& facts : kMethodFacts) {
        SCOPED_TRACE(std::string(facts.name));
        const TaskFileBuilder builder(facts.method);
        for (TaskReadRules rules : {TaskReadRules::TaskManager, TaskReadRules::Player}) {
            Task read;
            const Result<void> result = TaskFile::readText(builder.text(), read, rules);
            ASSERT_TRUE(result) << result.error();
            EXPECT_EQ(read.method, facts.method);
            EXPECT_EQ(read.videoCount(), 2);
            EXPECT_EQ(read.video(0).path, "a.avi");
        }
    }
}

TEST(TaskFileBuilder, FieldsLandOnTheirLines) {
    struct Case {
        const char* what;
        TaskFileBuilder builder;
        std::string text;
    };
    const std::vector<Case> cases{
        {"KEVCQE defaults", TaskFileBuilder(TaskMethod::Kevcqe),
         lines({"99", "0", "0", "1", "1", "1", "0", "0", "0", "t", "2", "1", "a.avi", "b.avi"})},
        {"DSCQS II defaults", TaskFileBuilder(TaskMethod::DscqsII),
         lines({"99", "5", "1", "1", "1", "1", "1", "t", "2", "1", "a.avi", "b.avi"})},
        {"SCACJ against the reference, without the common clock",
         TaskFileBuilder(TaskMethod::Scacj)
             .coverage(TaskCoverage::ReferenceToAll)
             .averageFramerate(false)
             .name("cmp")
             .videos({"clips/a.avi", "clips/b.avi", "clips/c.avi"})
             .testCount(2),
         lines({"99", "1", "1", "0", "1", "1", "cmp", "3", "2", "clips/a.avi", "clips/b.avi",
                "clips/c.avi"})},
        {"the coverage set after the videos still keeps the first first",
         TaskFileBuilder(TaskMethod::Scacj)
             .videos({"b.avi", "a.avi"})
             .coverage(TaskCoverage::ReferenceToAll),
         lines({"99", "1", "1", "1", "1", "1", "t", "2", "1", "b.avi", "a.avi"})},
        {"swap frames sorted by the writer",
         TaskFileBuilder(TaskMethod::Kevcqe).swapFrames({250, 100}).swapLimits(3, 10),
         lines({"99", "0", "0", "1", "1", "1", "1", "3", "10", "100,250,", "t", "2", "1", "a.avi",
                "b.avi"})},
        {"a swap list as written, unsorted",
         TaskFileBuilder(TaskMethod::Kevcqe)
             .rewindAllowed(false)
             .swapLimits(3, 10)
             .swapListLine("400,100,250,")
             .name("demo")
             .videos({"clips/a.avi", "clips/b.avi", "clips/c.avi"})
             .testCount(4),
         lines({"99", "0", "0", "1", "1", "0", "1", "3", "10", "400,100,250,", "demo", "3", "4",
                "clips/a.avi", "clips/b.avi", "clips/c.avi"})},
        {"a coverage line the method overrides",
         TaskFileBuilder(TaskMethod::Dsis)
             .coverageLine(0)
             .averageFramerate(false)
             .pauseAllowed(false)
             .name("grades")
             .videos({"ref.avi", "b.avi"})
             .testCount(3),
         lines({"99", "2", "0", "0", "0", "1", "grades", "2", "3", "ref.avi", "b.avi"})},
        {"the same path twice, no tests",
         TaskFileBuilder(TaskMethod::Samviq).videos({"a", "a"}).testCount(0),
         lines({"99", "4", "1", "1", "1", "1", "t", "2", "0", "a", "a"})},
    };
    // The builder writes what it is given, so a duplicated path, a test count of 0, or a coverage
    // line that the method overrides on reading all appear as set.
    for (const Case& c : cases) EXPECT_EQ(c.builder.text(), c.text) << c.what;
}

// The file is the scrambled text, byte for byte what the task manager writes.
TEST(TaskFileBuilder, WritesTheScrambledText) {
    testing::ScratchFolder folder("builder");
    // The second builder uses the default method with a hand-written swap line, so text the writer
    // would never produce is scrambled the same way.
    for (const TaskFileBuilder& builder :
         {TaskFileBuilder(TaskMethod::DscqsI), TaskFileBuilder().swapListLine("9,")}) {
        // write stores the file and returns its path, and its bytes must equal scrambleText of the
        // builder's plain text.
        const std::string path = builder.write(folder.file("t.tsk"));
        const std::vector<uint8_t> bytes = TaskFile::scrambleText(builder.text());
        EXPECT_EQ(testing::readFile(path), std::string(bytes.begin(), bytes.end()));
    }
}

}  // namespace
}  // namespace quovis
