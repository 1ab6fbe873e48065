#pragma once
// The charts of a count: the averaged mark of every film with its 95 %
// confidence interval, one series per chosen averaging; for ACR-HR the DMOS
// of the processed films; and for tasks whose experts vote during playback
// the clicks against each film over its length.
// Also the two picture files of them beside the report. Needs a QApplication
// (the charts are widgets' scenes) but no window.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "common/Result.h"
#include "taskmanager/results/CountResults.h"

QT_FORWARD_DECLARE_CLASS(QChart)

namespace quovis {

constexpr const char* kChartPngName = "average mark.png";
constexpr const char* kChartSvgName = "average mark.svg";

// Series names, as the legend and the results view show them.
QString simpleAveragingTitle();
QString kevAveragingTitle();
QString ituAveragingTitle();
QString dmosTitle();
// The subject models, as their tabs and series are named.
QString p913Title();
QString mleTitle();
QString pairsTitle();

// How the charts and the results view name a film: its file name, or its
// whole path when two films of the task share a file name.
QString filmLabel(const CountSummary& summary, std::size_t film);

// Whether the film is a reference the experts were never asked to mark:
// DSIS shows its reference before every impaired film and asks a mark for
// the impaired one only, so the report's 0.00 for it is no expert's mark.
bool isUnratedReference(const CountSummary& summary, std::size_t film);

// One box series per chosen averaging (the ITU-R one only when some expert
// was kept): whiskers from the left to the right confidence border, the box
// flat at the mean. The KEV mean has no interval, so its whiskers are flat.
std::unique_ptr<QChart> makeMarksChart(const CountSummary& summary);

// ACR-HR: the DMOS of each processed film with its 95 % confidence interval
// as a box series like the marks', on the grade scale; null when no film
// has one.
std::unique_ptr<QChart> makeDmosChart(const CountSummary& summary);

// The clicks of each film per twenty-fifth of its length, one line per film;
// null when the experts did not vote during playback.
std::unique_ptr<QChart> makeVotesChart(const CountSummary& summary);

// A chart of the subject models, with the title of its tab in the results
// view, its object name there and how many boxes it draws side by side.
struct SubjectModelChart {
    QString title;
    QString objectName;
    std::size_t categories = 0;
    std::unique_ptr<QChart> chart;
};

// The charts of the fitted subject models (fitSubjectModelInput over the
// summary's subjectModels), on the experts' own mark scale: for the rating
// models the films' scores of both models with their 95 % intervals, each
// expert's bias after bias removal (rejected experts greyed and named so)
// and each expert's bias and inconsistency with their intervals; for the
// pairs model the Bradley-Terry and Thurstone scales of the films. None
// for models not fitted.
std::vector<SubjectModelChart> makeSubjectModelCharts(
    const CountSummary& summary, const std::vector<FittedSubjectModel>& fitted);

// What saveChartFiles wrote.
struct ChartFiles {
    std::string pngPath;
    std::string svgPath;
};

// Renders the charts (the marks, and below them the DMOS, the votes and the
// subject models where there are any) as "average mark.png" and
// "average mark.svg" into the summary's results folder. Both pictures are made in memory first and each file is
// written whole or not at all; the reason of a failure names the file and
// its cause.
Result<ChartFiles> saveChartFiles(const CountSummary& summary);

}  // namespace quovis
