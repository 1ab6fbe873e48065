// The films' names on the charts are never cut short ("coarse compres…"):
// on the saved picture and in the results view at its smallest, a name too
// long for its share of the axis wraps onto more lines instead, and the
// view gives the names room.

#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsItem>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QTabWidget>
#include <memory>
#include <string>
#include <vector>

#include "taskmanager/app/ResultsChart.h"
#include "taskmanager/app/ResultsView.h"
#include "tests/support/QtWaiting.h"

namespace quovis {
namespace {

// A task of films whose names are as long as a lab gives them.
CountSummary namedFilms(const std::vector<std::string>& names) {
    CountSummary summary;
    summary.method = TaskMethod::Kevcqe;
    summary.choice = {true, true, true};
    summary.taskName = "compression study";
    summary.expertsAccepted = 4;
    summary.expertsKept = 4;
    summary.hasClicks = true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        FilmSummary film;
        film.path = "/lab/films/" + names[i];
        const double mean = 2.0 + static_cast<double>(i);
        film.simple = {mean, mean - 1.0, mean + 1.0, 1.0};
        film.kevMean = mean;
        film.itu = MeanFigures{mean, mean - 0.5, mean + 0.5, 0.5};
        film.clicks[i] = 2;
        summary.films.push_back(film);
    }
    return summary;
}

const std::vector<std::string> kNames = {"reference.avi",
                                         "coarse compression.avi",
                                         "fine compression.avi",
                                         "blur and noise.avi",
                                         "frame drops every 5.avi",
                                         "coarse compression at half rate.avi",
                                         "coarsecompressionwithoutanyblank.avi"};

// The marks axis of a chart that has been laid out: no name cut short, and
// each still all there, whatever lines it takes.
void expectWholeNames(QChart* chart, const std::vector<std::string>& names) {
    auto* films = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(films, nullptr);
    ASSERT_TRUE(testing::waitFor([&] { return chart->plotArea().width() > 0; }));
    // Wrapping lays the chart out again; it has settled when the names
    // stay as they are.
    QStringList before;
    ASSERT_TRUE(testing::waitFor([&] {
        QApplication::processEvents();
        const bool settled = films->categories() == before;
        before = films->categories();
        return settled;
    }));
    EXPECT_FALSE(films->labelsTruncated()) << films->categories().join(" | ").toStdString();
    ASSERT_EQ(films->count(), static_cast<int>(names.size()));
    for (int f = 0; f < films->count(); ++f) {
        QString shown = films->at(f);
        shown.remove(QStringLiteral("<br>")).remove(QLatin1Char(' '));
        EXPECT_EQ(shown, QString::fromStdString(names[f]).remove(QLatin1Char(' ')));
    }
}

struct Size {
    const char* what;
    int width;
    int height;
};

TEST(ResultsChartLabels, FilmNamesOnTheSavedPictureAreWhole) {
    for (const std::size_t count : {std::size_t{3}, kNames.size()}) {
        SCOPED_TRACE(std::to_string(count) + " films");
        const std::vector<std::string> names(kNames.begin(), kNames.begin() + count);
        // The saved picture's size.
        QChartView view(makeMarksChart(namedFilms(names)).release());
        view.resize(1000, 560);
        view.show();
        expectWholeNames(view.chart(), names);
    }
}

// The texts the legend shows, wherever they sit among its items.
QStringList legendTexts(QGraphicsItem* item) {
    QStringList texts;
    for (QGraphicsItem* child : item->childItems()) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(child)) {
            if (text->isVisible()) texts << text->toPlainText();
        }
        texts << legendTexts(child);
    }
    return texts;
}

// The legend of the votes chart names every film whole.
void expectWholeLegend(QChart* chart, const std::vector<std::string>& names) {
    QStringList expected;
    for (const std::string& name : names)
        expected << QString::fromStdString(name).remove(QLatin1Char(' '));
    expected.sort();
    QStringList shown;
    EXPECT_TRUE(testing::waitFor([&] {
        QApplication::processEvents();
        shown.clear();
        // Whatever lines a name takes, every letter of it is shown.
        for (QString text : legendTexts(chart->legend()))
            shown << text.remove(QChar::LineSeparator)
                         .remove(QLatin1Char('\n'))
                         .remove(QLatin1Char(' '));
        shown.sort();
        return shown == expected;
    })) << "the legend shows "
        << shown.join(" | ").toStdString();
}

TEST(ResultsChartLabels, FilmNamesInTheVotesLegendAreWhole) {
    const std::vector<std::string> names = kNames;
    {
        SCOPED_TRACE("picture");
        QChartView view(makeVotesChart(namedFilms(names)).release());
        view.resize(1000, 440);
        view.show();
        expectWholeLegend(view.chart(), names);
    }
    {
        SCOPED_TRACE("results view at its smallest");
        ResultsView view(namedFilms(names));
        view.show();
        view.resize(view.minimumSizeHint());
        auto* votes = view.findChild<QChartView*>(QStringLiteral("votesChart"));
        auto* tabs = view.findChild<QTabWidget*>(QStringLiteral("chartTabs"));
        ASSERT_TRUE(votes && tabs);
        tabs->setCurrentWidget(votes);
        expectWholeLegend(votes->chart(), names);
    }
}

TEST(ResultsChartLabels, FilmNamesInTheResultsViewAtItsSmallestAreWhole) {
    for (const std::size_t count : {std::size_t{3}, kNames.size()}) {
        SCOPED_TRACE(std::to_string(count) + " films");
        const std::vector<std::string> names(kNames.begin(), kNames.begin() + count);
        ResultsView view(namedFilms(names));
        view.show();
        view.resize(view.minimumSizeHint());
        auto* marks = view.findChild<QChartView*>(QStringLiteral("marksChart"));
        ASSERT_NE(marks, nullptr);
        expectWholeNames(marks->chart(), names);
    }
}

}  // namespace
}  // namespace quovis
