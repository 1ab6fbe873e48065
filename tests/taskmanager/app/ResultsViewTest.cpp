// The results view and the chart files: what the tables and charts show is
// what the count reported, and "Save chart" writes the two pictures beside
// the report, whole or not at all.
#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <fstream>

#include "taskmanager/app/ResultsChart.h"
#include "taskmanager/app/ResultsView.h"
#include "taskmanager/results/SubjectModels.h"
#include "tests/support/FailingWrite.h"
#include "tests/support/QtWaiting.h"
#include "tests/taskmanager/app/CountFixtures.h"

namespace quovis {
namespace {

namespace fs = std::filesystem;
using testing::entriesOf;
using testing::Study;
using testing::whenModal;

const AveragingChoice kAll{true, true, true};

CountSummary countedSummary(const Study& study, const AveragingChoice& choice) {
    const CountOutcome outcome = countTaskResults(study.taskPath(), choice);
    EXPECT_TRUE(outcome.reportWritten) << outcome.message;
    return outcome.summary.value_or(CountSummary{});
}

QString cellText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QStringLiteral("(no cell)");
}

// The tables hold, per film, the numbers the report gives: the simple mean
// and its borders, the KEV mean, the ITU-R mean and its borders after the
// screening dropped one expert of ten.
TEST(ResultsView, TablesShowTheReportsFigures) {
    Study study(testing::samviqShape(), "results-view");
    testing::putScreenedExperts(study);
    ResultsView view(countedSummary(study, kAll));

    const auto* tabs = view.findChild<QTabWidget*>(QStringLiteral("averagingTabs"));
    ASSERT_NE(tabs, nullptr);
    // The averagings, then the rating methods' subject models.
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Simple averaging"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("KEV averaging"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("ITU-R averaging"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("P.913 bias removal"));
    EXPECT_EQ(tabs->tabText(4), QStringLiteral("MLE"));
    const auto* simple = view.findChild<QTableWidget*>(QStringLiteral("simpleTable"));
    const auto* kev = view.findChild<QTableWidget*>(QStringLiteral("kevTable"));
    const auto* itu = view.findChild<QTableWidget*>(QStringLiteral("ituTable"));
    ASSERT_TRUE(simple && kev && itu);

    const std::vector<std::pair<std::string, QString>> films = {
        {"/v/ref.avi", "ref.avi"}, {"/v/low.avi", "low.avi"}, {"/v/high.avi", "high.avi"}};
    for (const QTableWidget* table : {simple, kev, itu}) ASSERT_EQ(table->rowCount(), 3);
    bool screeningShows = false;
    for (int row = 0; row < 3; ++row) {
        const auto& [path, label] = films[static_cast<std::size_t>(row)];
        SCOPED_TRACE(path);
        // film, simple mean, left, right, std dev, KEV mean, ITU mean, left, right, std dev
        const std::vector<std::string> r = study.reportFields(path);
        ASSERT_EQ(r.size(), 10u) << study.report();
        const auto q = [&r](std::size_t i) { return QString::fromStdString(r[i]); };
        for (const QTableWidget* table : {simple, kev, itu}) {
            EXPECT_EQ(cellText(table, row, 0), label);
        }
        EXPECT_EQ(cellText(simple, row, 1), q(1));
        EXPECT_EQ(cellText(simple, row, 2), q(2) + " to " + q(3));
        EXPECT_EQ(cellText(simple, row, 3), "10");
        EXPECT_EQ(cellText(kev, row, 1), q(5));
        EXPECT_EQ(cellText(kev, row, 2), "none");
        EXPECT_EQ(cellText(kev, row, 3), "10");
        EXPECT_EQ(cellText(itu, row, 1), q(6));
        EXPECT_EQ(cellText(itu, row, 2), q(7) + " to " + q(8));
        EXPECT_EQ(cellText(itu, row, 3), "9 of 10");
        screeningShows = screeningShows || r[1] != r[6];
    }
    EXPECT_TRUE(screeningShows) << "the fixture should make the ITU-R means differ";

    // No votes in this method: the marks chart only.
    EXPECT_NE(view.findChild<QChartView*>(QStringLiteral("marksChart")), nullptr);
    EXPECT_EQ(view.findChild<QChartView*>(QStringLiteral("votesChart")), nullptr);
}

// Sequences of the counted experts whose playback fell short put a warning
// line above the tables, naming the check file; without any there is none.
TEST(ResultsView, WarnsWhenPlaybackFellShort) {
    Study study(testing::samviqShape(), "results-playback");
    testing::putScreenedExperts(study);
    {
        ResultsView view(countedSummary(study, {true, false, false}));
        EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("playbackWarning")), nullptr);
    }
    std::ofstream(study.folder() / "e3.playback.log", std::ios::binary)
        << "step 1; videos /v/low.avi; frames 250; shown short 0\n"
           "step 2; videos /v/high.avi; frames 250; shown short 0; playback short (late 9 > "
           "2 % of 250 frames)\n"
           "step 3; videos /v/ref.avi; frames 250; shown short 7; playback short (shown short 7 "
           "> 2 % of 250 frames)\n";
    ResultsView view(countedSummary(study, {true, false, false}));
    const auto* warning = view.findChild<QLabel*>(QStringLiteral("playbackWarning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text(), "Playback fell short in 2 sequences: see playback check.txt");
    EXPECT_EQ(warning->toolTip().toStdString(), (study.folder() / "playback check.txt").string());
}

// A DSIS task: the reference is shown first in every test and never marked.
testing::TaskShape dsisShape() {
    testing::TaskShape shape;
    shape.method = TaskMethod::Dsis;
    shape.films = {"/v/ref.avi", "/v/low.avi", "/v/high.avi"};
    shape.testCount = 2;
    return shape;
}

// Three experts mark the two impaired films.
void putDsisExperts(const Study& study) {
    for (int e = 0; e < 3; ++e)
        study.put("e" + std::to_string(e), {"/v/low.avi," + std::to_string(1 + e) + ",",
                                            "/v/high.avi," + std::to_string(3 + e) + ","});
}

// The DSIS reference is named as the reference and shows no mean: the
// report's 0.00 for it is no mark the experts gave.
TEST(ResultsView, TheDsisReferenceIsShownAsTheReferenceNotRated) {
    const Study study(dsisShape(), "results-view-dsis");
    putDsisExperts(study);
    ResultsView view(countedSummary(study, kAll));
    // The report keeps its line for the reference.
    EXPECT_EQ(study.reportFields("/v/ref.avi"),
              (std::vector<std::string>{"/v/ref.avi", "0.00", "0.00", "0.00", "0.00", "0.00",
                                        "0.00", "0.00", "0.00", "0.00"}));
    for (const char* name : {"simpleTable", "kevTable", "ituTable"}) {
        SCOPED_TRACE(name);
        const auto* table = view.findChild<QTableWidget*>(QString::fromLatin1(name));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->rowCount(), 3);
        EXPECT_EQ(cellText(table, 0, 0), "ref.avi (reference)");
        EXPECT_EQ(cellText(table, 0, 1), "not rated");
        EXPECT_EQ(cellText(table, 0, 2), "none");
        EXPECT_EQ(cellText(table, 0, 3), "none");
        EXPECT_EQ(cellText(table, 1, 0), "low.avi");
        EXPECT_EQ(cellText(table, 1, 1),
                  QString::fromStdString(study.reportFields("/v/low.avi")[1]));
    }
}

TEST(ResultsView, ShowsOnlyTheChosenAveragings) {
    Study study(testing::samviqShape(), "results-view-choice");
    testing::putScreenedExperts(study);
    ResultsView view(countedSummary(study, {false, true, false}));
    const auto* tabs = view.findChild<QTabWidget*>(QStringLiteral("averagingTabs"));
    ASSERT_NE(tabs, nullptr);
    // The one averaging chosen; the subject models follow whatever was chosen.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->widget(0)->objectName(), QStringLiteral("kevTable"));
    EXPECT_EQ(tabs->widget(1)->objectName(), QStringLiteral("p913Table"));
    EXPECT_EQ(tabs->widget(2)->objectName(), QStringLiteral("mleTable"));
}

// A summary made by hand: two films, every figure different.
CountSummary handMadeSummary() {
    CountSummary s;
    s.method = TaskMethod::Kevcqe;
    s.choice = {true, true, true};
    s.taskName = "demo";
    s.expertsAccepted = 4;
    s.expertsKept = 3;
    s.hasClicks = true;
    FilmSummary a;
    a.path = "/v/a.avi";
    a.simple = {6.25, 5.10, 7.40, 1.31};
    a.kevMean = 6.5;
    a.itu = MeanFigures{6.0, 5.5, 6.5, 0.5};
    a.clicks[0] = 3;
    a.clicks[24] = 1;
    FilmSummary b;
    b.path = "/w/b.avi";
    b.simple = {3.75, 2.60, 4.90, 1.31};
    b.kevMean = 3.5;
    b.itu = MeanFigures{4.0, 3.0, 5.0, 1.0};
    b.clicks[12] = 7;
    s.films = {a, b};
    return s;
}

struct Whisker {
    qreal low, mean, high;
    bool operator==(const Whisker&) const = default;
};

std::vector<Whisker> whiskersOf(const QBoxPlotSeries* series) {
    std::vector<Whisker> out;
    for (const QBoxSet* box : series->boxSets()) {
        EXPECT_EQ(box->at(QBoxSet::LowerQuartile), box->at(QBoxSet::Median));
        EXPECT_EQ(box->at(QBoxSet::UpperQuartile), box->at(QBoxSet::Median));
        out.push_back({box->at(QBoxSet::LowerExtreme), box->at(QBoxSet::Median),
                       box->at(QBoxSet::UpperExtreme)});
    }
    return out;
}

// Each chosen averaging is one series of intervals per film; an ITU-R
// averaging without any expert left has nothing to draw.
TEST(ResultsChart, MarksChartDrawsEachChosenAveragingWithItsInterval) {
    struct Case {
        const char* what;
        AveragingChoice choice;
        int32_t kept;
        std::vector<QString> names;
    };
    const Case cases[] = {
        {"all three",
         {true, true, true},
         3,
         {"Simple averaging", "KEV averaging", "ITU-R averaging"}},
        {"simple and ITU-R", {true, false, true}, 3, {"Simple averaging", "ITU-R averaging"}},
        {"every expert rejected", {true, true, true}, 0, {"Simple averaging", "KEV averaging"}},
    };
    const std::map<QString, std::vector<Whisker>> expected = {
        {"Simple averaging", {{5.10, 6.25, 7.40}, {2.60, 3.75, 4.90}}},
        {"KEV averaging", {{6.5, 6.5, 6.5}, {3.5, 3.5, 3.5}}},
        {"ITU-R averaging", {{5.5, 6.0, 6.5}, {3.0, 4.0, 5.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountSummary summary = handMadeSummary();
        summary.choice = c.choice;
        summary.expertsKept = c.kept;
        if (c.kept == 0) {
            for (FilmSummary& film : summary.films) film.itu.reset();
        }
        const std::unique_ptr<QChart> chart = makeMarksChart(summary);
        std::vector<QString> names;
        for (QAbstractSeries* series : chart->series()) {
            const auto* boxes = qobject_cast<QBoxPlotSeries*>(series);
            ASSERT_NE(boxes, nullptr);
            names.push_back(boxes->name());
            EXPECT_EQ(whiskersOf(boxes), expected.at(boxes->name())) << boxes->name().toStdString();
        }
        EXPECT_EQ(names, c.names);
    }
}

// One line per film over 25 points: each bin's clicks at the middle of its
// share of the film; none for a method without votes.
TEST(ResultsChart, VotesChartFollowsTheClickBins) {
    CountSummary summary = handMadeSummary();
    const std::unique_ptr<QChart> chart = makeVotesChart(summary);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->series().size(), 2);
    for (int f = 0; f < 2; ++f) {
        const auto* line = qobject_cast<QLineSeries*>(chart->series().at(f));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->name(), f == 0 ? QStringLiteral("a.avi") : QStringLiteral("b.avi"));
        ASSERT_EQ(line->count(), kClickBinCount);
        for (int k = 0; k < kClickBinCount; ++k) {
            EXPECT_DOUBLE_EQ(line->at(k).x(), 2.0 + 4.0 * k);
            EXPECT_EQ(line->at(k).y(), summary.films[static_cast<std::size_t>(f)].clicks[k]) << k;
        }
    }
    // Each film in a colour of its own.
    EXPECT_NE(qobject_cast<QLineSeries*>(chart->series().at(0))->pen().color(),
              qobject_cast<QLineSeries*>(chart->series().at(1))->pen().color());
    summary.hasClicks = false;
    EXPECT_EQ(makeVotesChart(summary), nullptr);
}

// The clicks axis ticks whole numbers only, up to at least the most clicks
// (the other film has 3 at most).
TEST(ResultsChart, VotesAxisTicksWholeClicks) {
    struct Case {
        int32_t most, top, ticks;
    };
    for (const Case c :
         {Case{3, 3, 4}, Case{7, 7, 8}, Case{10, 10, 11}, Case{15, 16, 9}, Case{101, 110, 11}}) {
        CountSummary summary = handMadeSummary();
        summary.films[1].clicks[12] = c.most;
        const std::unique_ptr<QChart> chart = makeVotesChart(summary);
        ASSERT_NE(chart, nullptr);
        const auto* axis = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
        ASSERT_NE(axis, nullptr);
        EXPECT_EQ(axis->min(), 0.0) << c.most;
        EXPECT_EQ(axis->max(), c.top) << c.most;
        EXPECT_EQ(axis->tickCount(), c.ticks) << c.most;
    }
}

// Whether some pixel in the columns of the category's share of the plot
// area is drawn in one of the series' colours.
bool seriesDrawnAt(const QChart& chart, const QImage& image, int category, int categories) {
    const QRectF plot = chart.plotArea();
    const qreal width = plot.width() / categories;
    QList<QColor> colours;
    for (QAbstractSeries* series : chart.series())
        colours << static_cast<QBoxPlotSeries*>(series)->pen().color();
    for (int y = int(plot.top()); y <= int(plot.bottom()); ++y) {
        for (int x = int(plot.left() + category * width) + 1;
             x < int(plot.left() + (category + 1) * width); ++x) {
            const QColor c = image.pixelColor(x, y);
            for (const QColor& colour : colours) {
                if (std::abs(c.red() - colour.red()) < 24 &&
                    std::abs(c.green() - colour.green()) < 24 &&
                    std::abs(c.blue() - colour.blue()) < 24)
                    return true;
            }
        }
    }
    return false;
}

// The chart names the DSIS reference as such and draws no mark for it; the
// impaired films get theirs. The saved pictures are drawn from this chart.
TEST(ResultsChart, TheDsisReferenceGetsNoMarkDrawn) {
    const Study study(dsisShape(), "results-chart-dsis");
    putDsisExperts(study);
    const CountSummary summary = countedSummary(study, kAll);
    QChartView view(makeMarksChart(summary).release());
    view.resize(1000, 560);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.grab().toImage();
    const QChart& chart = *view.chart();
    auto* films = qobject_cast<QBarCategoryAxis*>(chart.axes(Qt::Horizontal).value(0));
    ASSERT_NE(films, nullptr);
    EXPECT_EQ(films->categories(),
              QStringList({"ref.avi (reference, not rated)", "low.avi", "high.avi"}));
    ASSERT_EQ(chart.series().size(), 3);
    EXPECT_FALSE(seriesDrawnAt(chart, image, 0, 3));
    EXPECT_TRUE(seriesDrawnAt(chart, image, 1, 3));
    EXPECT_TRUE(seriesDrawnAt(chart, image, 2, 3));
}

TEST(ResultsChart, FilmsAreNamedByFileNameUnlessTwoShareIt) {
    CountSummary summary = handMadeSummary();
    EXPECT_EQ(filmLabel(summary, 1), QStringLiteral("b.avi"));
    summary.films[1].path = "/w/a.avi";
    EXPECT_EQ(filmLabel(summary, 0), QStringLiteral("/v/a.avi"));
    EXPECT_EQ(filmLabel(summary, 1), QStringLiteral("/w/a.avi"));
}

bool drawnIn(const QImage& image, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
        }
    }
    return false;
}

// The pictures are whole: a PNG Qt reads back at the chart's size and an SVG
// Qt can draw; with votes the picture holds both charts, one above the other.
TEST(ResultsChart, SavedFilesAreAPngAndAnSvgBesideTheReport) {
    testing::ScratchFolder scratch("chart-files");
    for (const bool votes : {false, true}) {
        SCOPED_TRACE(votes ? "with votes" : "marks only");
        CountSummary summary = handMadeSummary();
        summary.hasClicks = votes;
        summary.resultsFolder = scratch.path().string();
        const Result<ChartFiles> saved = saveChartFiles(summary);
        ASSERT_TRUE(saved) << saved.error();
        EXPECT_EQ(saved->pngPath, scratch.file("average mark.png"));
        EXPECT_EQ(saved->svgPath, scratch.file("average mark.svg"));
        const QImage png(QString::fromStdString(saved->pngPath), "PNG");
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(png.width(), 1000);
        EXPECT_EQ(png.height(), votes ? 1000 : 560);
        // Each chart is drawn in its own part of the page, its title at the
        // top of that part.
        EXPECT_TRUE(drawnIn(png, 0, 60));
        if (votes) {
            EXPECT_TRUE(drawnIn(png, 560, 620));
        }
        QSvgRenderer svg(QString::fromStdString(saved->svgPath));
        EXPECT_TRUE(svg.isValid());
        EXPECT_EQ(svg.viewBox(), QRect(0, 0, 1000, votes ? 1000 : 560));
    }
    EXPECT_EQ(entriesOf(scratch.path()),
              (std::vector<std::string>{"average mark.png", "average mark.svg"}));
}

// An ACR-HR task: two processed films of one source, the source shown
// twice, the low film a known-answer video (1..2); three experts, one of
// them rejected for missing the known answer.
testing::TaskShape acrHrShape() {
    testing::TaskShape shape;
    shape.method = TaskMethod::AcrHr;
    shape.films = {"/v/src.avi", "/v/low.avi", "/v/high.avi"};
    shape.sources = {{"/v/low.avi", "/v/src.avi"}, {"/v/high.avi", "/v/src.avi"}};
    shape.shownTwice = {"/v/src.avi"};
    shape.knownAnswers = {{"/v/low.avi", GradeRange{1, 2}}};
    shape.knownHitPercent = 100;
    return shape;
}

void putAcrHrExperts(const Study& study) {
    study.put("e0", {"/v/src.avi,5,", "/v/low.avi,1,", "/v/src.avi,4,", "/v/high.avi,4,"});
    study.put("e1", {"/v/high.avi,5,", "/v/src.avi,5,", "/v/low.avi,2,", "/v/src.avi,5,"});
    study.put("e2", {"/v/src.avi,5,", "/v/low.avi,4,", "/v/high.avi,4,", "/v/src.avi,5,"});
}

// The report's fields of the line that starts with `start` in its section.
std::vector<QString> reportLineFields(const Study& study, const std::string& section,
                                      const std::string& start) {
    const std::string text = study.report();
    const std::size_t from = text.find("\n" + section + "\n");
    if (from == std::string::npos) return {};
    const std::size_t at = text.find("\n" + start, from);
    if (at == std::string::npos) return {};
    const QString line =
        QString::fromStdString(text.substr(at + 1, text.find('\n', at + 1) - at - 1));
    QStringList fields = line.split(QLatin1Char(','));
    fields.removeLast();  // behind the last comma
    return {fields.begin(), fields.end()};
}

// The DMOS tab holds the report's DMOS lines, the reliability tab every
// expert's figures and outcome, and a DMOS chart joins the marks chart.
TEST(ResultsView, AcrHrShowsDmosAndReliability) {
    const Study study(acrHrShape(), "results-view-acr-hr");
    putAcrHrExperts(study);
    const CountSummary summary = countedSummary(study, {true, false, false});
    ResultsView view(summary);
    const auto* tabs = view.findChild<QTabWidget*>(QStringLiteral("averagingTabs"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("DMOS"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Reliability"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("P.913 bias removal"));
    EXPECT_EQ(tabs->tabText(4), QStringLiteral("MLE"));

    // The source is rated like the other films, and named for what it is.
    const auto* simple = view.findChild<QTableWidget*>(QStringLiteral("simpleTable"));
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(cellText(simple, 0, 0), "src.avi (hidden reference)");
    EXPECT_EQ(cellText(simple, 0, 1),
              QString::fromStdString(study.reportFields("/v/src.avi").at(1)));
    EXPECT_EQ(cellText(simple, 1, 0), "low.avi");

    const auto* dmos = view.findChild<QTableWidget*>(QStringLiteral("dmosTable"));
    ASSERT_NE(dmos, nullptr);
    ASSERT_EQ(dmos->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const std::string film = row == 0 ? "/v/low.avi" : "/v/high.avi";
        SCOPED_TRACE(film);
        // video, reference, DMOS, left, right, std dev
        const std::vector<QString> r = reportLineFields(study, "DMOS", film);
        ASSERT_EQ(r.size(), 6u) << study.report();
        EXPECT_EQ(cellText(dmos, row, 0), row == 0 ? "low.avi" : "high.avi");
        EXPECT_EQ(cellText(dmos, row, 1), "src.avi");
        EXPECT_EQ(cellText(dmos, row, 2), r[2]);
        EXPECT_EQ(cellText(dmos, row, 3), r[3] + " to " + r[4]);
    }
    // e0 and e1 count: low 1 - 4.5 + 5 = 1.5 and 2 - 5 + 5 = 2.
    EXPECT_EQ(cellText(dmos, 0, 2), "1.75");

    const auto* reliability = view.findChild<QTableWidget*>(QStringLiteral("reliabilityTable"));
    ASSERT_NE(reliability, nullptr);
    ASSERT_EQ(reliability->rowCount(), 3);
    const QString expected[3][4] = {
        {"e0", "1.00", "1 of 1", "kept"},
        {"e1", "0.00", "1 of 1", "kept"},
        {"e2", "0.00", "0 of 1", "rejected: known-answer videos graded wrong"},
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(cellText(reliability, row, column), expected[row][column])
                << row << "," << column;
        }
    }
    EXPECT_NE(view.findChild<QChartView*>(QStringLiteral("marksChart")), nullptr);
    EXPECT_NE(view.findChild<QChartView*>(QStringLiteral("dmosChart")), nullptr);
}

// One box per processed film from its left to its right border around the
// DMOS, over the grade scale's differential range; no chart without DMOS.
TEST(ResultsChart, DmosChartDrawsEachProcessedFilmsInterval) {
    const Study study(acrHrShape(), "results-chart-acr-hr");
    putAcrHrExperts(study);
    CountSummary summary = countedSummary(study, {true, false, false});
    const std::unique_ptr<QChart> chart = makeDmosChart(summary);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->series().size(), 1);
    const auto* boxes = qobject_cast<QBoxPlotSeries*>(chart->series().at(0));
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->name(), QStringLiteral("DMOS"));
    std::vector<Whisker> expected;
    for (const std::size_t film : {1u, 2u}) {
        const MeanFigures& d = *summary.films[film].dmos;
        expected.push_back({d.leftBorder, d.mean, d.rightBorder});
    }
    EXPECT_EQ(whiskersOf(boxes), expected);
    auto* films = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(films, nullptr);
    EXPECT_EQ(films->categories(), QStringList({"low.avi", "high.avi"}));
    const std::unique_ptr<QChart> marks = makeMarksChart(summary);
    auto* marked = qobject_cast<QBarCategoryAxis*>(marks->axes(Qt::Horizontal).value(0));
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->categories(),
              QStringList({"src.avi (hidden reference)", "low.avi", "high.avi"}));
    const auto* axis = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_LE(axis->min(), 1.0);
    EXPECT_GE(axis->max(), 5.0);

    for (FilmSummary& film : summary.films) film.dmos.reset();
    EXPECT_EQ(makeDmosChart(summary), nullptr);
}

// With DMOS the saved picture holds the marks and the DMOS chart, and below
// them the subject models' charts: the scores, the P.913 biases and the
// MLE experts, each in its own part of the page.
TEST(ResultsChart, SavedPictureOfAnAcrHrTaskHoldsTheDmosChart) {
    const Study study(acrHrShape(), "results-chart-acr-hr-save");
    putAcrHrExperts(study);
    const CountSummary summary = countedSummary(study, {true, false, false});
    const Result<ChartFiles> saved = saveChartFiles(summary);
    ASSERT_TRUE(saved) << saved.error();
    const QImage png(QString::fromStdString(saved->pngPath), "PNG");
    ASSERT_EQ(png.height(), 560 * 5);
    for (int part = 1; part < 5; ++part) {
        EXPECT_TRUE(drawnIn(png, 560 * part, 560 * part + 60)) << part;
    }
}

TEST(ResultsView, SaveChartWritesBothPicturesAndSaysWhere) {
    Study study(testing::samviqShape(), "results-view-save");
    testing::putScreenedExperts(study);
    ResultsView view(countedSummary(study, kAll));
    view.show();
    auto* save = view.findChild<QPushButton*>(QStringLiteral("saveChartButton"));
    ASSERT_NE(save, nullptr);
    QString said;
    whenModal([&said](QWidget* box) {
        said = static_cast<QMessageBox*>(box)->text();
        static_cast<QMessageBox*>(box)->accept();
    });
    save->click();
    const std::string png = (study.folder() / "average mark.png").string();
    const std::string svg = (study.folder() / "average mark.svg").string();
    EXPECT_EQ(said, QStringLiteral("The chart was saved to \"%1\" and \"%2\".")
                        .arg(QString::fromStdString(png), QString::fromStdString(svg)));
    EXPECT_FALSE(QImage(QString::fromStdString(png), "PNG").isNull());
    EXPECT_TRUE(QSvgRenderer(QString::fromStdString(svg)).isValid());
    // No file a later count could take for an expert's results.
    std::vector<std::string> expected = {"average mark.csv", "average mark.png",
                                         "average mark.svg"};
    for (int e = 0; e < 10; ++e) expected.push_back("e" + std::to_string(e) + ".csv");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entriesOf(study.folder()), expected);
}

// A picture that cannot be written: the message names the file and the
// cause, and what stood there before is left alone.
TEST(ResultsView, ChartThatCannotBeSavedSaysWhy) {
    Study study(testing::samviqShape(), "results-view-fail");
    testing::putScreenedExperts(study);
    ResultsView view(countedSummary(study, kAll));
    view.show();
    auto* save = view.findChild<QPushButton*>(QStringLiteral("saveChartButton"));
    ASSERT_NE(save, nullptr);
    const auto saveAndRead = [save] {
        QString said;
        whenModal([&said](QWidget* box) {
            said = static_cast<QMessageBox*>(box)->text();
            static_cast<QMessageBox*>(box)->accept();
        });
        save->click();
        return said.toStdString();
    };

    fs::create_directories(study.folder() / "average mark.png" / "keep");
    const std::string blocked = saveAndRead();
    EXPECT_EQ(blocked.rfind("The chart could not be saved: ", 0), 0u) << blocked;
    EXPECT_NE(blocked.find("average mark.png"), std::string::npos) << blocked;
    EXPECT_NE(blocked.find(std::strerror(EISDIR)), std::string::npos) << blocked;
    EXPECT_TRUE(fs::is_directory(study.folder() / "average mark.png" / "keep"));
    EXPECT_FALSE(fs::exists(study.folder() / "average mark.svg"));

    fs::remove_all(study.folder() / "average mark.png");
    std::ofstream(study.folder() / "average mark.svg") << "old chart";
    {
        const testing::FailingWriteStep diskFull(AtomicWriteStep::Write, ENOSPC);
        const std::string full = saveAndRead();
        EXPECT_NE(full.find(std::strerror(ENOSPC)), std::string::npos) << full;
    }
    EXPECT_EQ(testing::readFile(study.folder() / "average mark.svg"), "old chart");
}

// What the subject models' tables show: per film the model's score and
// interval with two decimals as the core fits them to the count's input.
void expectScores(const QTableWidget* table, int column, const std::vector<FilmScore>& films,
                  const QStringList& labels) {
    ASSERT_EQ(table->rowCount(), static_cast<int>(films.size()));
    ASSERT_EQ(labels.size(), table->rowCount());
    const auto twoDecimals = [](double v) { return QString::asprintf("%.2f", v); };
    for (int row = 0; row < table->rowCount(); ++row) {
        const FilmScore& film = films[static_cast<std::size_t>(row)];
        SCOPED_TRACE(labels.at(row).toStdString());
        EXPECT_EQ(cellText(table, row, 0), labels.at(row));
        EXPECT_EQ(cellText(table, row, column), twoDecimals(film.score));
        EXPECT_EQ(cellText(table, row, column + 1),
                  twoDecimals(film.ciLow) + " to " + twoDecimals(film.ciHigh));
    }
}

testing::TaskShape modelShape(TaskMethod method, std::vector<std::string> films, int32_t tests) {
    testing::TaskShape shape;
    shape.method = method;
    shape.films = std::move(films);
    shape.name = "models";
    shape.testCount = tests;
    shape.repetitions = 1;
    return shape;
}

const char* const kModelWidgets[] = {"p913Table",        "mleTable",        "pairsTable",
                                     "modelScoresChart", "p913ExpertsChart", "mleExpertsChart",
                                     "pairsChart"};

// Each method shows the tables and charts of the models that fit it, and
// no others: DSIS the rating models over the films it asks a mark for (not
// its reference), SCACJ the paired-comparison scales, KEVCQE none.
TEST(ResultsView, ShowsTheSubjectModelsThatFitTheMethod) {
    struct Case {
        const char* what;
        testing::TaskShape shape;
        std::vector<std::pair<std::string, std::vector<std::string>>> experts;
        QStringList films;
        std::vector<const char*> widgets;
        std::vector<std::pair<const char*, const char*>> tableCharts;
    };
    const Case cases[] = {
        {"DSIS",
         modelShape(TaskMethod::Dsis, {"/v/r.avi", "/v/a.avi", "/v/b.avi", "/v/c.avi"}, 3),
         {{"Anna", {"/v/a.avi,4,", "/v/b.avi,2,", "/v/c.avi,3,"}},
          {"Boris", {"/v/b.avi,1,", "/v/a.avi,5,", "/v/c.avi,2,"}},
          {"Carl", {"/v/a.avi,3,", "/v/c.avi,4,", "/v/b.avi,3,"}},
          {"Dora", {"/v/c.avi,3,", "/v/b.avi,2,", "/v/a.avi,5,"}}},
         {"a.avi", "b.avi", "c.avi"},
         {"p913Table", "mleTable", "modelScoresChart", "p913ExpertsChart", "mleExpertsChart"},
         {{"mleTable", "mleExpertsChart"}, {"p913Table", "p913ExpertsChart"}}},
        {"SCACJ",
         modelShape(TaskMethod::Scacj, {"/v/a.avi", "/v/b.avi", "/v/c.avi"}, 3),
         {{"Anna", {"/v/a.avi,/v/b.avi,5,1,", "/v/c.avi,/v/a.avi,3,3,", "/v/b.avi,/v/c.avi,0,6,"}},
          {"Boris", {"/v/b.avi,/v/a.avi,4,2,", "/v/a.avi,/v/c.avi,6,0,", "/v/c.avi,/v/b.avi,2,4,"}},
          {"Carl", {"/v/a.avi,/v/b.avi,2,4,", "/v/c.avi,/v/a.avi,4,2,", "/v/b.avi,/v/c.avi,5,1,"}}},
         {"a.avi", "b.avi", "c.avi"},
         {"pairsTable", "pairsChart"},
         {{"pairsTable", "pairsChart"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Study study(c.shape, "results-view-models");
        for (const auto& [expert, tests] : c.experts) study.put(expert, tests);
        const CountSummary summary = countedSummary(study, {true, false, false});
        ResultsView view(summary);
        for (const char* name : kModelWidgets) {
            const bool shown = std::find_if(c.widgets.begin(), c.widgets.end(), [name](auto w) {
                                   return std::strcmp(w, name) == 0;
                               }) != c.widgets.end();
            EXPECT_EQ(view.findChild<QWidget*>(QString::fromUtf8(name)) != nullptr, shown) << name;
        }
        // Choosing a model's table brings its chart forward.
        auto* tables = view.findChild<QTabWidget*>(QStringLiteral("averagingTabs"));
        const auto* charts = view.findChild<QTabWidget*>(QStringLiteral("chartTabs"));
        ASSERT_TRUE(tables && charts);
        for (const auto& [table, chart] : c.tableCharts) {
            tables->setCurrentWidget(view.findChild<QWidget*>(QString::fromUtf8(table)));
            EXPECT_EQ(charts->currentWidget()->objectName(), QString::fromUtf8(chart)) << table;
        }
        const SubjectModelInput& input = summary.subjectModels;
        if (c.shape.method == TaskMethod::Dsis) {
            ASSERT_EQ(input.marks.expertCount(), 4u);
            const auto* p913 = view.findChild<QTableWidget*>(QStringLiteral("p913Table"));
            const auto* mle = view.findChild<QTableWidget*>(QStringLiteral("mleTable"));
            ASSERT_TRUE(p913 && mle);
            EXPECT_EQ(p913->horizontalHeaderItem(1)->text(), QStringLiteral("Score"));
            expectScores(p913, 1, fitP913(input.marks).films, c.films);
            expectScores(mle, 1, fitMle(input.marks).films, c.films);
            // The expert charts name every accepted expert.
            const auto* experts = view.findChild<QChartView*>(QStringLiteral("mleExpertsChart"));
            ASSERT_NE(experts, nullptr);
            auto* axis =
                qobject_cast<QBarCategoryAxis*>(experts->chart()->axes(Qt::Horizontal).value(0));
            ASSERT_NE(axis, nullptr);
            EXPECT_EQ(axis->categories(), QStringList({"Anna", "Boris", "Carl", "Dora"}));
        } else {
            const auto* pairs = view.findChild<QTableWidget*>(QStringLiteral("pairsTable"));
            ASSERT_NE(pairs, nullptr);
            expectScores(pairs, 1, fitBradleyTerry(input.wins).films, c.films);
            expectScores(pairs, 3, fitThurstone(input.wins).films, c.films);
        }
    }
    // KEVCQE's votes fit no model.
    ResultsView view(handMadeSummary());
    for (const char* name : kModelWidgets) {
        EXPECT_EQ(view.findChild<QWidget*>(QString::fromUtf8(name)), nullptr) << name;
    }
}

// The model charts draw what the results hold: each score's and bias's
// interval as whiskers; a rejected expert greyed and named so; a score the
// model could not give (no marks, or a film that never won) keeps its place
// undrawn, and a score without an interval gets flat whiskers, so the axes
// stay finite.
TEST(ResultsChart, SubjectModelChartsDrawTheFittedResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CountSummary summary;
    summary.method = TaskMethod::Dsis;
    summary.taskName = "demo";
    for (const char* path : {"/v/r.avi", "/v/a.avi", "/v/b.avi"}) {
        FilmSummary film;
        film.path = path;
        summary.films.push_back(film);
    }
    summary.subjectModels.films = {1, 2};
    summary.subjectModels.filmPaths = {"/v/a.avi", "/v/b.avi"};
    summary.subjectModels.expertNames = {"Anna", "Boris"};

    P913Result p913;
    p913.films = {{3.0, 2.5, 3.5}, {4.0, nan, nan}};
    p913.experts = {{0.5, false}, {-0.5, true}};
    MleResult mle;
    mle.films = {{2.9, 2.4, 3.4}, {nan, nan, nan}};
    mle.experts = {{0.25, -0.5, 1.0, 0.75, 0.5, 1.5}, {-0.25, -1.0, 0.5, 0.0, 0.0, 0.0}};
    PairScales pairs;
    pairs.bradleyTerry.films = {{1.0, 0.25, 1.75}, {-inf, nan, nan}};
    pairs.thurstone.films = {{0.5, 0.0, 1.0}, {-0.5, -1.0, 0.0}};
    const std::vector<SubjectModelChart> charts = makeSubjectModelCharts(
        summary, {{SubjectModel::P913, p913}, {SubjectModel::Mle, mle}, {SubjectModel::Pairs, pairs}});

    struct Expected {
        QStringList series;
        QStringList categories;
        std::vector<std::vector<Whisker>> whiskers;  // per series
    };
    const std::vector<std::pair<QString, Expected>> expected = {
        {"modelScoresChart",
         {{"P.913 bias removal", "MLE"},
          {"a.avi", "b.avi"},
          {{{2.5, 3.0, 3.5}, {4.0, 4.0, 4.0}}, {{2.4, 2.9, 3.4}, {0, 0, 0}}}}},
        {"p913ExpertsChart",
         {{"Bias"}, {"Anna", "Boris (rejected)"}, {{{0.5, 0.5, 0.5}, {-0.5, -0.5, -0.5}}}}},
        {"mleExpertsChart",
         {{"Bias", "Inconsistency"},
          {"Anna", "Boris"},
          {{{-0.5, 0.25, 1.0}, {-1.0, -0.25, 0.5}}, {{0.5, 0.75, 1.5}, {0.0, 0.0, 0.0}}}}},
        {"pairsChart",
         {{"Bradley-Terry (log strength)", "Thurstone case V"},
          {"a.avi", "b.avi"},
          {{{0.25, 1.0, 1.75}, {0, 0, 0}}, {{0.0, 0.5, 1.0}, {-1.0, -0.5, 0.0}}}}},
    };
    ASSERT_EQ(charts.size(), expected.size());
    for (std::size_t i = 0; i < charts.size(); ++i) {
        const auto& [name, e] = expected[i];
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(charts[i].objectName, name);
        EXPECT_EQ(charts[i].categories, 2u);
        const QChart* chart = charts[i].chart.get();
        ASSERT_EQ(chart->series().size(), e.series.size());
        for (qsizetype s = 0; s < e.series.size(); ++s) {
            const auto* boxes = qobject_cast<QBoxPlotSeries*>(chart->series().at(s));
            ASSERT_NE(boxes, nullptr);
            EXPECT_EQ(boxes->name(), e.series.at(s));
            EXPECT_EQ(whiskersOf(boxes), e.whiskers[static_cast<std::size_t>(s)]);
        }
        auto* categories = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
        ASSERT_NE(categories, nullptr);
        EXPECT_EQ(categories->categories(), e.categories);
        const auto* values = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
        ASSERT_NE(values, nullptr);
        EXPECT_TRUE(std::isfinite(values->min()) && std::isfinite(values->max()));
    }
    // The rejected expert's box is greyed, the kept one's in the series' colour.
    const auto* biases = qobject_cast<QBoxPlotSeries*>(charts[1].chart->series().at(0));
    EXPECT_NE(biases->boxSets().at(1)->brush().color(), biases->brush().color());
    // The undrawn boxes are transparent.
    const auto* mleScores = qobject_cast<QBoxPlotSeries*>(charts[0].chart->series().at(1));
    EXPECT_EQ(mleScores->boxSets().at(1)->brush().color(), QColor(Qt::transparent));

    // A summary without a model input draws none.
    summary.subjectModels = {};
    EXPECT_TRUE(makeSubjectModelCharts(summary, {{SubjectModel::P913, p913}}).empty());
}

}  // namespace
}  // namespace quovis
