/*
 * Checks how text becomes numbers and how task names and paths are judged. scanInt32 and scanInt
 * read an integer the way formatted stream input does: leading blanks are skipped, then an
 * optional sign, 0x for hex or a leading 0 for octal, and the scan stops at the first character
 * that does not fit. scanInt32 refuses a value outside 32 bits. scanInt instead pins an
 * overflowing value at the 64-bit limit and still reports how many characters it took. The last
 * tests pin the .tsk suffix check, the allowed name characters, and how folders and paths are
 * joined with the platform separator.
 */
#include <gtest/gtest.h>

#include "common/NumberText.h"
#include "common/Paths.h"
#include "common/TaskFile.h"
#include "common/TaskName.h"

namespace quovis {
namespace {

TEST(NumberText, ReadsLikeFormattedInput) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // "08" gives 0 because the leading 0 chooses octal and 8 is no octal digit, so the scan ends
    // after the 0. "5abc" and "99\r" show that trailing text is left in place, not refused.
    const Case cases[] = {
        {"42", 42},
        {"  \t12", 12},
        {"-7", -7},
        {"+3", 3},
        {"0x1A", 26},
        {"0X1a", 26},
        {"010", 8},
        {"08", 0},
        {"5abc", 5},
        {"99\r", 99},
        {"0", 0},
        {"-0x10", -16},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" ,", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", INT32_MIN},
        {"99999999999999999999999", std::nullopt},
        // Past 64 bits: must not wrap around to a small number.
        {"92233720368547758080", std::nullopt},
        {"0x100000000000000000", std::nullopt},
        {"-0x80000000000000000", std::nullopt},
        {"01000000000000000000000000", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scanInt32(c.text), c.value) << "text \"" << c.text << "\"";
    }
}

// An overflowing number is clamped, not refused: the 20 digits of 92233720368547758080 give
// INT64_MAX with consumed 20.
TEST(NumberText, SixtyFourBitEdges) {
    struct Case {
        const char* text;
        int64_t value;
    };
    const Case cases[] = {
        {"9223372036854775807", INT64_MAX},   {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", INT64_MAX},   {"92233720368547758080", INT64_MAX},
        {"-92233720368547758080", INT64_MIN}, {"0x100000000000000000", INT64_MAX},
    };
    for (const Case& c : cases) {
        const auto parsed = scanInt(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->value, c.value) << c.text;
        EXPECT_EQ(parsed->consumed, std::string_view(c.text).size()) << c.text;
    }
}

// The two blanks plus the four characters of 0x1f make consumed 6; the z is not counted, and 0x1f
// is 31.
TEST(NumberText, ReportsWhereTheNumberStops) {
    const auto parsed = scanInt("  0x1fz");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value, 31);
    EXPECT_EQ(parsed->consumed, 6u);
}

TEST(TaskSuffix, OnlyLowerCaseTskAtTheEnd) {
    EXPECT_TRUE(hasTaskSuffix(".tsk"));
    EXPECT_TRUE(hasTaskSuffix("/data/study.tsk"));
    EXPECT_FALSE(hasTaskSuffix("tsk"));
    EXPECT_FALSE(hasTaskSuffix("study.TSK"));
    EXPECT_FALSE(hasTaskSuffix("study.tsk.bak"));
    EXPECT_FALSE(hasTaskSuffix(""));
}

TEST(TaskName, AllowsOnlyTheEditorsCharacters) {
    EXPECT_TRUE(isValidTaskName("Study 1 (final) {a}~@_-,!#$'\""));
    for (const char* bad : {"", "a.b", "a/b", "a\\b", "a:b", "a*b", "a%b", "a&b", "a|b", "a\tb",
                            "a?b", "a<b", "a[b", "\xe9t\xe9"}) {
        EXPECT_FALSE(isValidTaskName(bad)) << bad;
    }
    // The first refused character in reading order is reported: the blank before it is allowed,
    // and '.' comes before '/'.
    EXPECT_EQ(firstRefusedTaskNameChar("ok name.v2/x"), '.');
}

TEST(Paths, ResultsFolderIsBesideTheTaskFile) {
    const std::string sep(1, preferredSeparator());
    EXPECT_EQ(resultsFolderOf("tasks" + sep + "demo.tsk", "demo"), "tasks" + sep + "demo");
    EXPECT_EQ(resultsFolderOf("demo.tsk", "demo"), "demo");
    EXPECT_EQ(joinPath("a", "b.csv"), "a" + sep + "b.csv");
    EXPECT_EQ(joinPath("a" + sep, "b.csv"), "a" + sep + "b.csv");
    EXPECT_EQ(joinPath("", "b.csv"), "b.csv");
}

}  // namespace
}  // namespace quovis
