// Counting ACR and ACR-HR results: the report's rating sections, the DMOS of
// the processed videos against their hidden references, and the experts the
// reliability thresholds reject.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <utility>

#include "taskmanager/results/CountResults.h"
#include "tests/taskmanager/results/ResultsFixtures.h"

namespace quovis {
namespace {

namespace fs = std::filesystem;
using testing::buildTask;
using testing::decodersFor;
using testing::headerFor;
using testing::readFile;
using testing::ResultText;
using testing::ScratchFolder;
using testing::TaskShape;

const AveragingChoice kSimple{1, 0, 0};

class RatingCountTest : public ::testing::Test {
protected:
    RatingCountTest() : scratch_("rating-count") {
        shape_.name = "rated";
        shape_.filePath = (scratch_.path() / "rated.tsk").string();
        folder_ = scratch_.path() / "rated";
    }

    // An expert's result file: the header for the shape, the given test lines.
    void put(const std::string& expert, std::vector<std::string> tests,
             const std::function<void(ResultText&)>& change = {}) const {
        ResultText f;
        f.header = headerFor(shape_);
        f.tests = std::move(tests);
        f.decoders = decodersFor(shape_, "(null)");
        if (change) change(f);
        fs::create_directories(folder_);
        std::ofstream(folder_ / (expert + ".csv"), std::ios::binary) << f.text();
    }

    CountOutcome count(const AveragingChoice& choice = kSimple) {
        buildTask(task_, shape_);
        return countResults(task_, choice);
    }

    std::string report() const { return readFile(folder_ / "average mark.csv"); }

    // The report's text from the line `heading` up to the next empty line.
    std::string section(const std::string& heading) const {
        const std::string text = report();
        const std::size_t start = text.find("\n" + heading + "\n");
        if (start == std::string::npos) return {};
        const std::size_t end = text.find("\n\n", start + 1);
        return text.substr(start + 1, end == std::string::npos ? end : end - start);
    }

    ScratchFolder scratch_;
    TaskShape shape_;
    Task task_;
    fs::path folder_;
};

// A plain ACR task without repeats or known answers: the method block names
// the scale, the marks are the grades on 0..10, and a file on another scale
// is listed with its reason. No DMOS, no reliability section.
TEST_F(RatingCountTest, WholeReportOfAnAcrTask) {
    shape_.method = TaskMethod::Acr;
    shape_.films = {"/v/a.avi", "/v/b.avi"};
    put("Anna", {"/v/b.avi,2,", "/v/a.avi,4,"});
    put("Boris", {"/v/a.avi,4,", "/v/b.avi,2,"},
        [](ResultText& f) { f.header.at(7) = "rating scale, 11"; });
    const CountOutcome outcome = count();
    ASSERT_TRUE(outcome.reportWritten) << outcome.message;
    EXPECT_EQ(report(),
              "Task method, Absolute Category Rating (ACR)\n"
              "Method description, Videos are shown one at a time in random order, and after "
              "each one expert grades its quality on an absolute scale.\n"
              "Rating scale, 5 grades\n"
              "Mark description, Original grade belongs to the task's rating scale and is scaled "
              "to the range 0..10, the higher the better.\n\n"
              "AVERAGE MARKS\n"
              "video,simple averaged mark, left confidence border, right confidence border, std "
              "dev,\n"
              "/v/a.avi,7.50, 7.50,7.50,0.00,\n"
              "/v/b.avi,2.50, 2.50,2.50,0.00,\n"
              "\nRAW MARKS\n"
              "Tester name\\film name,/v/a.avi,/v/b.avi,\n"
              "Anna,7.500000,2.500000,\n"
              "\n"
              "\nGENERAL COMMENTARIES\n"
              "\ninformation about discarded files,\nSkipped file, Skipping reason\n"
              "Boris.csv,wrong rating scale\n"
              "\nInformation about processed files,\n"
              "Anna.csv,Processed!\n"
              "\nInformation about drivers used for decompression\n"
              "film/expert,/v/a.avi,/v/b.avi,\n"
              "Anna,(null),(null),\n"
              "\nInformation about screen resolution\n"
              "Anna,  width, 1024, height, 768,\n"
              "\nInformation about assessment time\n"
              "Anna,  9:5 3/2/2006\n\n");
    ASSERT_TRUE(outcome.summary);
    EXPECT_EQ(outcome.summary->ratingScale, RatingScale::Five);
    EXPECT_TRUE(outcome.summary->reliability.empty());
    for (const FilmSummary& film : outcome.summary->films) EXPECT_FALSE(film.dmos);
}

// Two sources, each with two processed videos, three experts on the five
// grades; s1 is shown twice, so its V is the mean of two grades.
//
//            s1     s2   p1a  p1b  p2a  p2b     (p1* from s1, p2* from s2)
//   Anna    5, 4    4     3    2    4    1      V(s1) = 4.5
//   Boris   5, 5    5     4    2    3    2      V(s1) = 5
//   Cleo    4, 4    3     4    1    4    2      V(s1) = 4
//
// DV = V(p) - V(s) + 5:
//   p1a: 3 - 4.5 + 5 = 3.5,  4 - 5 + 5 = 4,  4 - 4 + 5 = 5   mean 12.5/3 = 4.1667
//   p1b: 2 - 4.5 + 5 = 2.5,  2 - 5 + 5 = 2,  1 - 4 + 5 = 2   mean  6.5/3 = 2.1667
//   p2a: 4 - 4 + 5 = 5,      3 - 5 + 5 = 3,  4 - 3 + 5 = 6   mean 14/3   = 4.6667
//   p2b: 1 - 4 + 5 = 2,      2 - 5 + 5 = 2,  2 - 3 + 5 = 4   mean  8/3   = 2.6667
// Sample deviations (n - 1 = 2): p1a sqrt(7/12) = 0.7638, p1b sqrt(1/12) =
// 0.2887, p2a sqrt(7/3) = 1.5275, p2b sqrt(4/3) = 1.1547; CI half widths
// 1.96 s / sqrt(3): 0.8643, 0.3267, 1.7286, 1.3067. Cleo's 6 for p2a (she
// found it better than its source) stays above the top grade.
TEST_F(RatingCountTest, DmosOfAHandComputedPanel) {
    shape_.method = TaskMethod::AcrHr;
    shape_.films = {"s1.avi", "s2.avi", "p1a.avi", "p1b.avi", "p2a.avi", "p2b.avi"};
    shape_.sources = {
        {"p1a.avi", "s1.avi"}, {"p1b.avi", "s1.avi"}, {"p2a.avi", "s2.avi"}, {"p2b.avi", "s2.avi"}};
    shape_.shownTwice = {"s1.avi"};
    put("Anna", {"s1.avi,5,", "p1a.avi,3,", "s2.avi,4,", "p1b.avi,2,", "p2a.avi,4,", "s1.avi,4,",
                 "p2b.avi,1,"});
    put("Boris", {"p2b.avi,2,", "s1.avi,5,", "p2a.avi,3,", "s2.avi,5,", "s1.avi,5,", "p1b.avi,2,",
                  "p1a.avi,4,"});
    put("Cleo", {"s1.avi,4,", "s2.avi,3,", "s1.avi,4,", "p1a.avi,4,", "p1b.avi,1,", "p2a.avi,4,",
                 "p2b.avi,2,"});
    // Not counted: a grade off the scale.
    put("Dora", {"s1.avi,1,", "s2.avi,1,", "s1.avi,1,", "p1a.avi,5,", "p1b.avi,5,", "p2a.avi,5,",
                 "p2b.avi,9,"});
    const CountOutcome outcome = count();
    ASSERT_TRUE(outcome.reportWritten) << outcome.message;
    EXPECT_EQ(section("DMOS"),
              "DMOS\n"
              "video,reference,DMOS,left confidence border,right confidence border,std dev,\n"
              "p1a.avi,s1.avi,4.17,3.30,5.03,0.76,\n"
              "p1b.avi,s1.avi,2.17,1.84,2.49,0.29,\n"
              "p2a.avi,s2.avi,4.67,2.94,6.40,1.53,\n"
              "p2b.avi,s2.avi,2.67,1.36,3.97,1.15,\n");
    EXPECT_EQ(section("RELIABILITY"),
              "RELIABILITY\n"
              "expert,repeat consistency,known-answer hits,known-answer viewings,\n"
              "Anna,1.00,0,0,\n"
              "Boris,0.00,0,0,\n"
              "Cleo,0.00,0,0,\n");
    EXPECT_NE(report().find("Dora.csv,results are shorter than they must be!\n"),
              std::string::npos);

    ASSERT_TRUE(outcome.summary);
    const CountSummary& summary = *outcome.summary;
    struct Expected {
        std::size_t film;
        int32_t source;
        double mean, left, right, stdDev;
    };
    const Expected expected[] = {
        {2, 0, 4.1666667, 3.3023879, 5.0309454, 0.7637626},
        {3, 0, 2.1666667, 1.8400000, 2.4933333, 0.2886751},
        {4, 1, 4.6666667, 2.9381091, 6.3952242, 1.5275252},
        {5, 1, 2.6666667, 1.3600000, 3.9733333, 1.1547005},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.film);
        const FilmSummary& film = summary.films.at(e.film);
        EXPECT_EQ(film.source, e.source);
        EXPECT_FALSE(film.hiddenReference);
        ASSERT_TRUE(film.dmos);
        EXPECT_NEAR(film.dmos->mean, e.mean, 1e-6);
        EXPECT_NEAR(film.dmos->leftBorder, e.left, 1e-6);
        EXPECT_NEAR(film.dmos->rightBorder, e.right, 1e-6);
        EXPECT_NEAR(film.dmos->stdDev, e.stdDev, 1e-6);
    }
    for (const std::size_t source : {0u, 1u}) {
        EXPECT_TRUE(summary.films[source].hiddenReference);
        EXPECT_EQ(summary.films[source].source, -1);
        EXPECT_FALSE(summary.films[source].dmos);
    }
    EXPECT_EQ(summary.expertsAccepted, 3);
    EXPECT_EQ(summary.expertsDiscarded, 1);
}

// One expert's DMOS has no spread: its interval is the mean itself.
TEST_F(RatingCountTest, DmosOfOneExpertHasNoInterval) {
    shape_.method = TaskMethod::AcrHr;
    shape_.ratingScale = RatingScale::Eleven;
    shape_.films = {"s.avi", "p.avi"};
    shape_.sources = {{"p.avi", "s.avi"}};
    put("Anna", {"p.avi,3,", "s.avi,9,"});
    ASSERT_TRUE(count().reportWritten);
    // 3 - 9 + 10 on the eleven grades.
    EXPECT_EQ(section("DMOS"),
              "DMOS\n"
              "video,reference,DMOS,left confidence border,right confidence border,std dev,\n"
              "p.avi,s.avi,4.00,4.00,4.00,0.00,\n");
    EXPECT_NE(report().find("\nRating scale, 11 grades\n"), std::string::npos);
    EXPECT_EQ(section("RELIABILITY"), "");
}

// Four videos; b shown twice, c a known-answer video (4..5) shown twice.
//   steady: b 3, 3; c 4, 5  -> consistency (0 + 1) / 2 = 0.50, hits 2 of 2
//   shaky:  b 1, 5; c 4, 4  -> (4 + 0) / 2 = 2.00, hits 2 of 2
//   wrong:  b 3, 3; c 5, 2  -> (0 + 3) / 2 = 1.50, hits 1 of 2 (50 %)
TEST_F(RatingCountTest, ReliabilityThresholdsRejectExperts) {
    struct Case {
        const char* what;
        double repeatLimit;
        int32_t knownHitPercent;
        DiscardReason shaky;
        DiscardReason wrong;
    };
    const auto kept = DiscardReason::Accepted;
    const auto repeats = DiscardReason::RepeatsInconsistent;
    const auto known = DiscardReason::KnownAnswersMissed;
    const Case cases[] = {
        {"both off", 0.0, 0, kept, kept},
        {"repeat limit only; equal to it is kept", 1.5, 0, repeats, kept},
        {"known share only; equal to it is kept", 0.0, 50, kept, kept},
        {"known share just above", 0.0, 51, kept, known},
        {"both", 1.5, 51, repeats, known},
        {"both failed: the repeats are named", 1.0, 51, repeats, repeats},
    };
    shape_.method = TaskMethod::Acr;
    shape_.films = {"a.avi", "b.avi", "c.avi", "d.avi"};
    shape_.shownTwice = {"b.avi", "c.avi"};
    shape_.knownAnswers = {{"c.avi", GradeRange{4, 5}}};
    put("steady", {"b.avi,3,", "c.avi,4,", "a.avi,2,", "b.avi,3,", "d.avi,1,", "c.avi,5,"});
    put("shaky", {"c.avi,4,", "b.avi,1,", "a.avi,2,", "c.avi,4,", "d.avi,1,", "b.avi,5,"});
    put("wrong", {"b.avi,3,", "c.avi,5,", "a.avi,2,", "d.avi,1,", "c.avi,2,", "b.avi,3,"});
    const std::string figures =
        "RELIABILITY\n"
        "expert,repeat consistency,known-answer hits,known-answer viewings,\n"
        "shaky,2.00,2,2,\n"
        "steady,0.50,2,2,\n"
        "wrong,1.50,1,2,\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shape_.repeatLimit = c.repeatLimit;
        shape_.knownHitPercent = c.knownHitPercent;
        const CountOutcome outcome = count();
        ASSERT_TRUE(outcome.reportWritten) << outcome.message;
        // Every expert who reached the check is listed, rejected or not.
        EXPECT_EQ(section("RELIABILITY"), figures);
        const std::string text = report();
        const std::pair<const char*, DiscardReason> verdicts[] = {{"shaky", c.shaky},
                                                                  {"wrong", c.wrong}};
        for (const auto& [expert, verdict] : verdicts) {
            const std::string line = std::string(expert) + ".csv," + discardReasonText(verdict);
            EXPECT_EQ(text.find(line) != std::string::npos, verdict != kept) << line;
            EXPECT_EQ(text.find(std::string(expert) + ".csv,Processed!\n") != std::string::npos,
                      verdict == kept);
        }
        ASSERT_TRUE(outcome.summary);
        const auto& listed = outcome.summary->reliability;
        ASSERT_EQ(listed.size(), 3u);
        EXPECT_EQ(listed[0].expert, "shaky");
        EXPECT_EQ(listed[0].verdict, c.shaky);
        EXPECT_EQ(listed[1].verdict, kept);
        EXPECT_EQ(listed[2].verdict, c.wrong);
        EXPECT_DOUBLE_EQ(*listed[2].figures.repeatConsistency, 1.5);
        EXPECT_EQ(listed[2].figures.knownHits, 1);
        EXPECT_EQ(outcome.summary->expertsAccepted,
                  1 + (c.shaky == kept ? 1 : 0) + (c.wrong == kept ? 1 : 0));
    }
}

// Without a video shown twice there is no consistency to give; the known
// answers are still counted.
TEST_F(RatingCountTest, ReliabilityWithoutRepeatsShowsADash) {
    shape_.method = TaskMethod::Acr;
    shape_.ratingScale = RatingScale::Continuous;
    shape_.films = {"a.avi", "b.avi"};
    shape_.knownAnswers = {{"b.avi", GradeRange{0, 20}}};
    shape_.repeatLimit = 0.5;
    put("Anna", {"a.avi,70,", "b.avi,21,"});
    put("Boris", {"b.avi,20,", "a.avi,60,"});
    ASSERT_TRUE(count().reportWritten);
    EXPECT_EQ(section("RELIABILITY"),
              "RELIABILITY\n"
              "expert,repeat consistency,known-answer hits,known-answer viewings,\n"
              "Anna,-,0,1,\n"
              "Boris,-,1,1,\n");
}

}  // namespace
}  // namespace quovis
