// Rating tasks (ACR and ACR-HR) in the task file: their scale, thresholds and
// per-video settings written and read back, and the files both readers refuse.

#include <gtest/gtest.h>

#include <string>

#include "common/MethodFacts.h"
#include "common/RatingScale.h"
#include "common/TaskFile.h"

namespace quovis {
namespace {

// Two sources, two processed videos each; one processed video shown twice,
// the first source a known-answer video.
Task acrHrTask() {
    Task task;
    task.method = TaskMethod::AcrHr;
    task.setName("rating");
    // Indices 0 and 3 are the sources; 1, 2, 4 and 5 are the processed videos, linked to them by
    // sourcePath below.
    for (const char* path : {"src1.avi", "a1.avi", "a2.avi", "src2.avi", "b1.avi", "b2.avi"})
        task.addVideo(std::string(path), false);
    for (int i : {1, 2}) task.mutableVideo(i).sourcePath = "src1.avi";
    for (int i : {4, 5}) task.mutableVideo(i).sourcePath = "src2.avi";
    task.mutableVideo(2).shownTwice = true;
    task.mutableVideo(0).knownAnswer = GradeRange{4, 5};
    task.ratingScale = RatingScale::Nine;
    task.mutableVideo(0).knownAnswer = GradeRange{7, 9};
    task.repeatLimit = 1.5;
    task.knownHitPercent = 80;
    return task;
}

TEST(RatingTaskFile, WritesItsSettingsAfterThePathsAndReadsThemBack) {
    const Task written = acrHrTask();
    const std::string text = TaskFile::composeText(written);
    EXPECT_EQ(text,
              "99\n7\n0\n1\n1\n1\n9\n1.5\n80\nrating\n6\n7\n"
              "src1.avi\na1.avi\na2.avi\nsrc2.avi\nb1.avi\nb2.avi\n"
              "0,0,7,9\n1,0,-1,-1\n1,1,-1,-1\n0,0,-1,-1\n4,0,-1,-1\n4,0,-1,-1\n");
    // Both read rules must give the same fields, and composing the read task again must reproduce
    // the text byte for byte.
    for (const TaskReadRules rules : {TaskReadRules::TaskManager, TaskReadRules::Player}) {
        Task read;
        ASSERT_TRUE(TaskFile::readText(text, read, rules));
        EXPECT_EQ(read.method, TaskMethod::AcrHr);
        EXPECT_EQ(read.ratingScale, RatingScale::Nine);
        EXPECT_EQ(read.repeatLimit, 1.5);
        EXPECT_EQ(read.knownHitPercent, 80);
        EXPECT_EQ(read.testCount(), 7);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(read.video(i).path, written.video(i).path);
            EXPECT_EQ(read.video(i).sourcePath, written.video(i).sourcePath);
            EXPECT_EQ(read.video(i).shownTwice, written.video(i).shownTwice);
            EXPECT_EQ(read.video(i).knownAnswer, written.video(i).knownAnswer);
            // No video carries the reference flag; the source relation lives only in sourcePath.
            EXPECT_FALSE(read.video(i).isReference);
        }
        EXPECT_EQ(TaskFile::composeText(read), text);
    }
}

TEST(RatingTaskFile, PlainAcrWritesNoReferencesAndTakesTheTestCountFromTheVideos) {
    Task task = acrHrTask();
    // The record still holds its source links, yet the writer puts 0 in every reference column,
    // and the continuous scale is written as 0.
    task.method = TaskMethod::Acr;
    task.ratingScale = RatingScale::Continuous;
    task.mutableVideo(0).knownAnswer = GradeRange{60, 100};
    task.setTestCount(3);  // what the editor held; the file counts viewings
    const std::string text = TaskFile::composeText(task);
    EXPECT_NE(text.find("\n0\n1.5\n80\nrating\n6\n7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n0,0,60,100\n0,0,-1,-1\n0,1,-1,-1\n"), std::string::npos) << text;
    Task read;
    ASSERT_TRUE(TaskFile::readText(text, read, TaskReadRules::TaskManager));
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(read.video(i).sourcePath);
}

TEST(RatingTaskFile, RefusesBrokenSettingsNamingTheLine) {
    const std::string good = TaskFile::composeText(acrHrTask());
    struct Case {
        const char* what;
        std::string from;
        std::string to;
        std::string message;
    };
    const Case cases[] = {
        {"unknown scale", "\n9\n1.5\n", "\n7\n1.5\n", "line 7 (rating scale): must be 5, 9, 11"},
        {"negative limit", "\n1.5\n80\n", "\n-1\n80\n", "line 8 (repeat limit)"},
        {"limit not a number", "\n1.5\n80\n", "\nabc\n80\n", "line 8 (repeat limit)"},
        {"share over 100", "\n80\nrating", "\n101\nrating", "line 9 (known-answer share)"},
        {"three pieces", "\n0,0,7,9\n", "\n0,0,7\n", "line 19 (video rating): must be four"},
        {"reference past the list", "\n1,0,-1,-1\n1,1", "\n7,0,-1,-1\n1,1",
         "line 20 (video rating): the reference must be 0 (none) to 6"},
        {"twice not a flag", "\n1,1,-1,-1\n", "\n1,2,-1,-1\n", "line 21 (video rating): twice"},
        {"known answer off the scale", "\n0,0,7,9\n", "\n0,0,7,10\n",
         "line 19 (video rating): the known answer"},
        {"known answer upside down", "\n0,0,7,9\n", "\n0,0,9,7\n", "line 19 (video rating)"},
        {"own reference", "\n1,0,-1,-1\n1,1", "\n2,0,-1,-1\n1,1",
         "video 2 (a1.avi): a video cannot be its own reference"},
        {"reference of a reference", "\n4,0,-1,-1\n4,0,-1,-1\n", "\n4,0,-1,-1\n2,0,-1,-1\n",
         "video 6 (b2.avi): its reference is itself a processed video"},
        {"missing lines", "\n4,0,-1,-1\n4,0,-1,-1\n", "\n4,0,-1,-1\n",
         "line 24 (video rating): missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = good;
        // find takes the first match, so some from strings carry a neighbouring line to land on
        // the intended one; the two 4,0 lines together reach video 6.
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        for (const TaskReadRules rules : {TaskReadRules::TaskManager, TaskReadRules::Player}) {
            Task read;
            const Result<void> result = TaskFile::readText(text, read, rules);
            ASSERT_FALSE(result);
            EXPECT_NE(result.error().find(c.message), std::string::npos) << result.error();
        }
    }
}

TEST(RatingTaskFile, MethodRulesOfTheSettings) {
    // ACR-HR without a processed video has nothing to compare.
    Task sourcesOnly = acrHrTask();
    for (int i = 0; i < 6; ++i) sourcesOnly.mutableVideo(i).sourcePath.reset();
    EXPECT_FALSE(checkRatingSettings(sourcesOnly));
    // The same task as plain ACR is fine, and a plain ACR file naming a
    // reference is refused.
    sourcesOnly.method = TaskMethod::Acr;
    EXPECT_TRUE(checkRatingSettings(sourcesOnly));
    std::string text = TaskFile::composeText(sourcesOnly);
    // 11 is the length of "\n0,0,-1,-1\n". Its first match is a1.avi's line, since src1.avi still
    // holds the known answer 7,9, so a1.avi gets reference 1.
    text.replace(text.find("\n0,0,-1,-1\n"), 11, "\n1,0,-1,-1\n");
    Task read;
    const Result<void> refused = TaskFile::readText(text, read, TaskReadRules::Player);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("ACR names no reference videos"), std::string::npos);
    // A single video shown twice would follow itself.
    Task single;
    single.method = TaskMethod::Acr;
    single.setName("one");
    single.addVideo(std::string("a.avi"), false);
    single.mutableVideo(0).shownTwice = true;
    EXPECT_FALSE(checkRatingSettings(single));
}

TEST(RatingTaskFile, AMethodNumberPastTheTableIsRefused) {
    // A method number past the table is refused with its reason.
    std::string text = TaskFile::composeText(acrHrTask());
    // The first five characters are the version and method lines; method 8 lies one past the last
    // allowed number.
    text.replace(0, 5, "99\n8\n");
    Task read;
    const Result<void> refused = TaskFile::readText(text, read, TaskReadRules::TaskManager);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "line 2 (method): must be 0 to 7");
}

// The cases fit each scale mapped onto 0 to 10. Five-grade 4 gives (4 − 1) / 4 × 10 = 7.5,
// eleven-grade 7 stays 7, and continuous 64 becomes 6.4.
TEST(RatingScale, GradesNormaliseAndDifferentialScoresTakeTheTopGrade) {
    struct Case {
        RatingScale scale;
        double grade;
        double normalised;
    };
    for (const Case c : {Case{RatingScale::Five, 1, 0}, Case{RatingScale::Five, 4, 7.5},
                         Case{RatingScale::Nine, 5, 5}, Case{RatingScale::Eleven, 7, 7},
                         Case{RatingScale::Continuous, 64, 6.4}}) {
        EXPECT_DOUBLE_EQ(normalisedGrade(c.scale, c.grade), c.normalised);
    }
    // Each result is the first grade minus the second plus the scale's top grade: 3 − 5 + 5 = 3, 6
    // − 9 + 10 = 7, and 70 − 60 + 100 = 110.
    EXPECT_DOUBLE_EQ(differentialScore(RatingScale::Five, 3, 5), 3);
    EXPECT_DOUBLE_EQ(differentialScore(RatingScale::Eleven, 6, 9), 7);
    EXPECT_DOUBLE_EQ(differentialScore(RatingScale::Continuous, 70, 60), 110);
    // The repeat limit text takes only a full stop as its decimal point, so a comma or empty text
    // gives no value; 0 is written without a fraction.
    EXPECT_EQ(repeatLimitText(0.0), "0");
    EXPECT_EQ(repeatLimitFromText("2.25"), 2.25);
    EXPECT_FALSE(repeatLimitFromText("2,5"));
    EXPECT_FALSE(repeatLimitFromText(""));
}

}  // namespace
}  // namespace quovis
