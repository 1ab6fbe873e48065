/*
 * Checks the report text that composeAverageReport writes from a task, its expert records and the
 * figures computeAverages derives from them. Each test builds a task through the results fixtures
 * and runs both calls, in that order, through report(). It then looks for exact sections or lines
 * in the text. The choice triple selects the simple, KEV and ITU-R column groups in that order, as
 * the expected headings show. The tests fix section order, number formats, how discarded and
 * rejected experts appear, CSV quoting, each method's opening line and the absence of carriage
 * returns.
 */
#include <gtest/gtest.h>

#include "taskmanager/results/AverageReport.h"
#include "tests/taskmanager/results/ResultsFixtures.h"

namespace quovis {
namespace {

using testing::buildTask;
using testing::everyoneRejectedMarks;
using testing::experts;
using testing::TaskShape;

// Records are passed by non-const reference because computeAverages writes each expert's screening
// verdict into them. The report then shows that verdict as "Expert rejected". The click totals are
// empty, one set per video.
std::string report(const Task& task, std::vector<ExpertResult>& records, AveragingChoice choice) {
    const AverageFigures figures = computeAverages(records, task.videoCount());
    return composeAverageReport(task, records, choice, figures, ClickTotals(task.videoCount()));
}

// The lines of text from the one starting with `first`, up to count lines.
std::vector<std::string> linesFrom(const std::string& text, const std::string& first,
                                   std::size_t count) {
    std::vector<std::string> out;
    // Looking for "\n" + first means only a match at the start of a line counts, so the text's
    // very first line can never be found. A missing line gives an empty result.
    std::size_t pos = text.find("\n" + first);
    if (pos == std::string::npos) return out;
    ++pos;
    while (out.size() < count && pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        out.push_back(text.substr(pos, end - pos));
        // When the last line has no newline, end is npos and substr has already taken the rest of
        // the text, so the loop stops here.
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return out;
}

// Builds a SAMVIQ task holding the given films through the fixture's buildTask.
Task samviqTask(std::vector<std::string> films) {
    TaskShape shape;
    shape.method = TaskMethod::Samviq;
    shape.films = std::move(films);
    Task task;
    buildTask(task, shape);
    return task;
}

TEST(AverageReport, SimpleColumnsOnly) {
    const Task task = samviqTask({"a.avi"});
    auto records = experts({{4.55}, {5.5}, {6.25}, {7.0}, {7.95}});
    // Marks 4.55, 5.5, 6.25, 7.0 and 7.95 give mean 31.25 / 5 = 6.25. The squared deviations sum
    // to 6.905, so s = √(6.905 / 4) = 1.31 with n − 1. The borders are 6.25 ∓ 1.96 × 1.31 / √5 =
    // 5.10 and 7.40. The left border's cell carries a leading space, as its heading does.
    const std::string text = report(task, records, {1, 0, 0});
    EXPECT_NE(text.find("AVERAGE MARKS\nvideo,simple averaged mark, left confidence border, right "
                        "confidence border, std dev,\na.avi,6.25, 5.10,7.40,1.31,\n\nRAW MARKS\n"),
              std::string::npos)
        << text;
    // With only the simple group chosen, neither commentary section is written, and a SAMVIQ task
    // gets no click distribution.
    EXPECT_EQ(text.find("KEV METHOD"), std::string::npos);
    EXPECT_EQ(text.find("ITU METHOD"), std::string::npos);
    EXPECT_EQ(text.find("CLICKS DISTRIBUTION"), std::string::npos);
}

TEST(AverageReport, AllThreeMethodsGiveTenFieldsPerFilm) {
    const Task task = samviqTask({"a.avi", "b.avi"});
    auto records = experts({{1.0, 2.0}, {3.0, 4.0}});
    const std::string text = report(task, records, {1, 1, 1});
    const auto lines = linesFrom(text, "video,", 3);
    // The ASSERT keeps the indexing below from running past a short result.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "video,simple averaged mark, left confidence border, right confidence border, std "
              "dev,KEV averaged mark,ITU-R averaged mark,ITU-R left confidence border,ITU-R right "
              "confidence border,ITU-R std dev,");
    // s = 1.414..., borders m -/+ 1.96.
    EXPECT_EQ(lines[1], "a.avi,2.00, 0.04,3.96,1.41,2.00,2.00,0.04,3.96,1.41,");
    EXPECT_EQ(lines[2], "b.avi,3.00, 1.04,4.96,1.41,3.00,3.00,1.04,4.96,1.41,");
}

TEST(AverageReport, ItuCellsStayEmptyWhenEveryExpertWasRejected) {
    // Ten experts over twenty films whom the screening rejects one and all.
    std::vector<std::string> films;
    for (int f = 0; f < 20; ++f) films.push_back("f" + std::to_string(f));
    const Task task = samviqTask(films);
    auto records = experts(everyoneRejectedMarks());
    // Choice {0, 1, 1}: there are no simple columns, so each film's row starts with the KEV mean.
    const std::string text = report(task, records, {0, 1, 1});
    const auto lines = linesFrom(text, "f0,", 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "f0,4.80,,,,,");  // KEV mean 4.8, then four empty ITU cells
    // With no expert kept, the ITU-R figures are absent rather than computed, so neither nan nor
    // inf is printed anywhere.
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    // Every expert is still listed as rejected, and its P, Q line stays in the report: e9 with one
    // mark above and one below.
    EXPECT_NE(text.find("\ne9,Expert rejected\n"), std::string::npos);
    EXPECT_NE(text.find("\ne9,1,1,\n"), std::string::npos);
}

TEST(AverageReport, DiscardedFilesKeepTheirPlaceInRawMarksAndPQ) {
    const Task task = samviqTask({"a.avi", "b.avi", "c.avi"});
    auto records = experts({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {2, 2, 2}});
    records[1].discard(DiscardReason::FilmCountMismatch);
    // A value outside the DiscardReason enumerators still gets a line in the discarded-files
    // section, as "Internal error!".
    records[3].discard(static_cast<DiscardReason>(42));
    const std::string text = report(task, records, {0, 0, 1});
    // Rows e1 and e3 come out as empty lines in their place, so raw marks keep the order of all
    // records. The P, Q table below still lists every expert, with zero counters for the discarded
    // ones.
    EXPECT_EQ(linesFrom(text, "Tester name", 5),
              (std::vector<std::string>{"Tester name\\film name,a.avi,b.avi,c.avi,",
                                        "e0,1.000000,2.000000,3.000000,", "",
                                        "e2,7.000000,8.000000,9.000000,", ""}));
    EXPECT_EQ(
        linesFrom(text, "expert,P, Q,", 5),
        (std::vector<std::string>{"expert,P, Q,", "e0,0,0,", "e1,0,0,", "e2,0,0,", "e3,0,0,"}));
    EXPECT_NE(text.find("\ninformation about discarded files,\nSkipped file, Skipping reason\n"
                        "e1.csv,wrong number of films in results header\n"
                        "e3.csv,Internal error!,\n\nInformation about processed files,\n"
                        "e0.csv,Processed!\ne2.csv,Processed!\n"),
              std::string::npos);
    // Absent footer texts are written as "(null)".
    EXPECT_NE(text.find("film/expert,a.avi,b.avi,c.avi,\ne0,(null),(null),(null),\ne2,"),
              std::string::npos);
    EXPECT_NE(text.find("\nInformation about screen resolution\ne0, (null)e2, (null)\n"),
              std::string::npos);
}

TEST(AverageReport, NoDiscardedFilesNoDiscardedSection) {
    const Task task = samviqTask({"a.avi"});
    auto records = experts({{1.0}});
    const std::string text = report(task, records, {1, 0, 0});
    // With nothing discarded, GENERAL COMMENTARIES goes straight to the processed-files list.
    EXPECT_EQ(text.find("discarded files"), std::string::npos);
    EXPECT_NE(text.find("\nGENERAL COMMENTARIES\n\nInformation about processed files,\ne0.csv,"),
              std::string::npos);
}

// A name may hold a comma or a double quote, and so may a film path: such a
// field is quoted the CSV way, so every column stays under its heading. Every
// other field, and every section around them, keeps its bytes.
TEST(AverageReport, FieldsWithCommasOrQuotesAreQuoted) {
    TaskShape shape;
    shape.method = TaskMethod::Kevcqe;
    shape.films = {"C:\\clips\\take 1, final.avi", "b \"best\".avi"};
    Task task;
    buildTask(task, shape);
    // The second record is discarded, so each film's figures come from two experts. Film a gets 2
    // and 4: mean 3, s = √2 = 1.41, borders 3 ∓ 1.96 = 1.04 and 4.96. Film b gets 8 and 6: mean 7,
    // borders 5.04 and 8.96.
    auto records = experts({{2.0, 8.0}, {0.0, 0.0}, {4.0, 6.0}});
    records[0].setExpertName("Smith, J");
    records[1].setExpertName("Quote \"Q\"");
    records[1].discard(DiscardReason::FilmNotInTask);
    records[2].setExpertName("plain");
    const std::string text = report(task, records, {1, 1, 1});

    const std::string a = "\"C:\\clips\\take 1, final.avi\"";
    // Inside a quoted field each double quote is doubled, the usual CSV escape.
    const std::string b = "\"b \"\"best\"\".avi\"";
    const std::string smith = "\"Smith, J\"";
    std::string noClicks;
    // One "0," per click bin. No clicks were added, so each film's distribution row is all zeros.
    for (int k = 0; k < kClickBinCount; ++k) noClicks += "0,";
    // The discarded expert is left out of raw marks (an empty line in its place), out of both
    // commentary sections and out of the footer tables. It still appears in the P, Q table and in
    // the discarded-files list. There its file name, the expert name plus ".csv", is quoted as one
    // field.
    const std::string body =
        "AVERAGE MARKS\n"
        "video,simple averaged mark, left confidence border, right confidence border, std dev,"
        "KEV averaged mark,ITU-R averaged mark,ITU-R left confidence border,ITU-R right "
        "confidence border,ITU-R std dev,\n" +
        a + ",3.00, 1.04,4.96,1.41,3.00,3.00,1.04,4.96,1.41,\n" + b +
        ",7.00, 5.04,8.96,1.41,7.00,7.00,5.04,8.96,1.41,\n"
        "\nRAW MARKS\nTester name\\film name," +
        a + "," + b + ",\n" + smith + ",2.000000,8.000000,\n\nplain,4.000000,6.000000,\n" +
        "\nKEV METHOD COMMENTARIES\n\nexpert,mark,\n" + smith + ",1.000000,\nplain,1.000000,\n" +
        "\nITU METHOD COMMENTARIES\n\nexpert,list of videos where opinion was discarded,\n" +
        smith + ",All results processed!\nplain,All results processed!\n" + "\n\nexpert,P, Q,\n" +
        smith + ",0,0,\n\"Quote \"\"Q\"\"\",0,0,\nplain,0,0,\n" + "\nCLICKS DISTRIBUTION\n" +  //
        "\nframe/film," + noClicks + "\n" + a + "," + noClicks + "\n," +                       //
        "\nframe/film," + noClicks + "\n" + b + "," + noClicks + "\n," +                       //
        "\nGENERAL COMMENTARIES\n"
        "\ninformation about discarded files,\nSkipped file, Skipping reason\n"
        "\"Quote \"\"Q\"\".csv\",found files in result that are not present in test!,\n"
        "\nInformation about processed files,\n\"Smith, J.csv\",Processed!\nplain.csv,Processed!\n"
        "\nInformation about drivers used for decompression\nfilm/expert," +
        a + "," + b + ",\n" + smith + ",(null),(null),\nplain,(null),(null),\n" +
        "\nInformation about screen resolution\n" + smith + ", (null)plain, (null)" +
        "\nInformation about assessment time\n" + smith + ", (null)\nplain, (null)\n";
    const std::size_t start = text.find("AVERAGE MARKS\n");
    ASSERT_NE(start, std::string::npos);
    // Comparing everything from AVERAGE MARKS to the end makes any extra or missing byte in a
    // later section fail the test.
    EXPECT_EQ(text.substr(start), body);
}

TEST(AverageReport, EachMethodOpensWithItsDescription) {
    const std::pair<TaskMethod, const char*> cases[] = {
        {TaskMethod::Kevcqe, "Task method, Continuous quality evaluation (KEVCQE)\n"},
        {TaskMethod::Scacj, "Task method, Quality evaluation using categorical scale (SCACJ)\n"},
        {TaskMethod::Dsis, "Task method, Double Stimulus Impairment Scale (DSIS)\n"},
        {TaskMethod::DscqsI,
         "Task method, Double Stimulus Continuous Quality Scale (DSCQS) Type I\n"},
        {TaskMethod::DscqsII,
         "Task method, Double Stimulus Continuous Quality Scale (DSCQS) Type II\n"},
        {TaskMethod::Samviq,
         "Task method, Subjective Assessment Method for Video Quality evaluation (SAMVIQ)\n"
         "Method desription, "},
    };
    for (const auto& [method, opening] : cases) {
        SCOPED_TRACE(opening);
        TaskShape shape;
        shape.method = method;
        shape.films = {"a.avi", "b.avi"};
        Task task;
        buildTask(task, shape);
        auto records = experts({{1.0, 2.0}});
        const std::string text = report(task, records, {1, 0, 0});
        // rfind from position 0 only matches at the very start, so this checks that the text
        // begins with the method's opening line.
        EXPECT_EQ(text.rfind(opening, 0), 0u);
        EXPECT_NE(text.find("\n\nAVERAGE MARKS\n"), std::string::npos);
        // Only a KEVCQE task gets a click distribution section.
        EXPECT_EQ(text.find("CLICKS DISTRIBUTION") != std::string::npos,
                  method == TaskMethod::Kevcqe);
        // Every method's text ends its lines with plain '\n', with no carriage return anywhere.
        EXPECT_EQ(text.find('\r'), std::string::npos);
    }
}

}  // namespace
}  // namespace quovis
