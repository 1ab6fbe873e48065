/*
 * Shows the results of a count as a dialog: a row of tabs of tables (the chosen averagings, the
 * DMOS, expert reliability and the fitted subject models) above a row of tabs of charts, with a
 * button that writes the chart pictures. The constructor builds every table and chart from the
 * summary kept in summary_, which saveChart reads again later. The subject models are fitted once,
 * and that one fit feeds both their tables and their charts. The helpers in the unnamed namespace
 * build the widgets with new; each table or chart view passes to a tab widget when it is added.
 * Choosing a model's table tab selects its chart tab by pairing the two object names.
 */
#include "taskmanager/app/ResultsView.h"

#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "desktop/QtText.h"
#include "taskmanager/app/EditorMessages.h"
#include "taskmanager/app/ResultsChart.h"
#include "taskmanager/results/PlaybackCheck.h"

namespace quovis {

namespace {

// Marks with two decimals, as the report writes them.
QString mark(double value) {
    // Formats with two decimals, so 3.456 is shown as "3.46".
    return QString::asprintf("%.2f", value);
}

QString interval(const MeanFigures& m) {
    return QStringLiteral("%1 to %2").arg(mark(m.leftBorder), mark(m.rightBorder));
}

// The KEV mean has no interval; an averaging without a mean shows this.
const QString kNone = QStringLiteral("none");

// What a row builder returns for one film. An empty mean is shown as "none". The interval arrives
// already as text, so the KEV builder can pass kNone where it has no borders.
struct TableRow {
    std::optional<double> mean;
    QString interval;
};

// The item can be enabled and selected but has no editable flag. Its alignment is always combined
// with vertical centring. The table takes the item when setItem is called.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignRight) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// One row per film: its name, the mean, the interval and the experts kept.
template <typename RowOf>
QTableWidget* averagingTable(const CountSummary& summary, const QString& objectName,
                             const QString& expertsKept, RowOf rowOf) {
    // Every film gets a row, unrated references included, so row f always shows summary.films[f].
    auto* table = new QTableWidget(static_cast<int>(summary.films.size()), 4);
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels({QStringLiteral("Film"), QStringLiteral("Mean"),
                                      QStringLiteral("95 % confidence interval"),
                                      QStringLiteral("Experts kept")});
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (std::size_t f = 0; f < summary.films.size(); ++f) {
        const int row = static_cast<int>(f);
        // For an unrated reference rowOf is never called, so the 0.00 the report holds for it is
        // never shown as a mean.
        const bool unrated = isUnratedReference(summary, f);
        const TableRow figures = unrated ? TableRow{std::nullopt, kNone} : rowOf(summary.films[f]);
        // An ACR-HR source is rated like any film; the name says what it is.
        const QString label =
            unrated ? QStringLiteral("%1 (reference)").arg(filmLabel(summary, f))
            : summary.films[f].hiddenReference
                ? QStringLiteral("%1 (hidden reference)").arg(filmLabel(summary, f))
                : filmLabel(summary, f);
        // The label may be only the file name, so the tooltip gives the film's whole path.
        auto* film = cell(label, Qt::AlignLeft);
        film->setToolTip(pathToQString(summary.films[f].path));
        table->setItem(row, 0, film);
        // An unrated reference also gets "none" under experts kept, since no expert marked it.
        if (unrated) {
            table->setItem(row, 1, cell(QStringLiteral("not rated")));
            table->setItem(row, 2, cell(kNone));
            table->setItem(row, 3, cell(kNone));
            continue;
        }
        table->setItem(row, 1, cell(figures.mean ? mark(*figures.mean) : kNone));
        table->setItem(row, 2, cell(figures.interval));
        table->setItem(row, 3, cell(expertsKept));
    }
    // The film column takes the spare width; the other columns are sized to their text.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->resizeColumnsToContents();
    return table;
}

// The column count comes from the headers. The rows are left empty for the caller to fill.
QTableWidget* plainTable(int rows, const QStringList& headers, const QString& objectName) {
    auto* table = new QTableWidget(rows, static_cast<int>(headers.size()));
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}

// at() throws std::out_of_range for a film index beyond the summary's films instead of reading
// past them.
QTableWidgetItem* filmCell(const CountSummary& summary, std::size_t film) {
    auto* item = cell(filmLabel(summary, film), Qt::AlignLeft);
    item->setToolTip(pathToQString(summary.films.at(film).path));
    return item;
}

// ACR-HR: one row per processed film with its hidden reference, its DMOS
// and the interval, on the grade scale.
QTableWidget* dmosTable(const CountSummary& summary) {
    // Only films that have a DMOS get a row, so row r shows film processed[r] and not film r. For
    // example, with a source at 0 and processed films at 1 and 2, processed is {1, 2} and the
    // table has two rows.
    std::vector<std::size_t> processed;
    for (std::size_t f = 0; f < summary.films.size(); ++f) {
        if (summary.films[f].dmos) processed.push_back(f);
    }
    auto* table = plainTable(static_cast<int>(processed.size()),
                             {QStringLiteral("Film"), QStringLiteral("Reference"),
                              QStringLiteral("DMOS"), QStringLiteral("95 % confidence interval")},
                             QStringLiteral("dmosTable"));
    for (std::size_t row = 0; row < processed.size(); ++row) {
        const FilmSummary& film = summary.films[processed[row]];
        const int r = static_cast<int>(row);
        table->setItem(r, 0, filmCell(summary, processed[row]));
        // The reference column names the film whose index the processed film holds in source;
        // filmCell checks that index with at().
        table->setItem(r, 1, filmCell(summary, static_cast<std::size_t>(film.source)));
        table->setItem(r, 2, cell(mark(film.dmos->mean)));
        table->setItem(r, 3, cell(interval(*film.dmos)));
    }
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->resizeColumnsToContents();
    return table;
}

// The rating methods: per expert read up to the check, the repeat
// consistency, the known-answer hits and whether the expert was kept.
QTableWidget* reliabilityTable(const CountSummary& summary) {
    // One row per reliability entry, in the order the summary holds them.
    auto* table = plainTable(static_cast<int>(summary.reliability.size()),
                             {QStringLiteral("Expert"), QStringLiteral("Repeat consistency"),
                              QStringLiteral("Known-answer hits"), QStringLiteral("Outcome")},
                             QStringLiteral("reliabilityTable"));
    for (std::size_t e = 0; e < summary.reliability.size(); ++e) {
        const ExpertReliability& expert = summary.reliability[e];
        const RatingReliability& figures = expert.figures;
        const int row = static_cast<int>(e);
        table->setItem(row, 0, cell(toQString(expert.expert), Qt::AlignLeft));
        table->setItem(row, 1,
                       cell(figures.repeatConsistency ? mark(*figures.repeatConsistency) : kNone));
        // An expert shown no known-answer viewing gets "none" rather than "0 of 0"; three hits in
        // four viewings read "3 of 4".
        table->setItem(
            row, 2,
            cell(figures.knownViewings > 0
                     ? QStringLiteral("%1 of %2").arg(figures.knownHits).arg(figures.knownViewings)
                     : kNone));
        // The reason as the report gives it, without its line end.
        const QString outcome =
            expert.verdict == DiscardReason::Accepted
                ? QStringLiteral("kept")
                : QStringLiteral("rejected: %1")
                      .arg(QString::fromUtf8(discardReasonText(expert.verdict)).trimmed());
        table->setItem(row, 3, cell(outcome, Qt::AlignLeft));
    }
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->resizeColumnsToContents();
    return table;
}

// A subject model's score with two decimals, or "none" where the model gave
// none.
QString modelScore(double value) {
    // A NaN or infinite score, which marks a film the model gave no score, is shown as "none".
    return std::isfinite(value) ? mark(value) : kNone;
}

QString modelInterval(const FilmScore& film) {
    // If either border is not finite, the whole interval is shown as "none" rather than half a
    // range.
    if (!std::isfinite(film.ciLow) || !std::isfinite(film.ciHigh)) return kNone;
    return QStringLiteral("%1 to %2").arg(mark(film.ciLow), mark(film.ciHigh));
}

// Maps a model row to the summary's film through subjectModels.films. Both lookups use at(), so an
// index out of range throws.
QTableWidgetItem* modelFilmCell(const CountSummary& summary, std::size_t row) {
    return filmCell(summary, static_cast<std::size_t>(summary.subjectModels.films.at(row)));
}

// A rating model: one row per film the experts marked, its score on the
// experts' own scale and the interval.
QTableWidget* modelScoreTable(const CountSummary& summary, const std::vector<FilmScore>& films,
                              const QString& objectName) {
    auto* table = plainTable(static_cast<int>(films.size()),
                             {QStringLiteral("Film"), QStringLiteral("Score"),
                              QStringLiteral("95 % confidence interval")},
                             objectName);
    // Row f is named after subjectModels.films[f], so the score vector is read in the order of
    // that list.
    for (std::size_t f = 0; f < films.size(); ++f) {
        const int row = static_cast<int>(f);
        table->setItem(row, 0, modelFilmCell(summary, f));
        table->setItem(row, 1, cell(modelScore(films[f].score)));
        table->setItem(row, 2, cell(modelInterval(films[f])));
    }
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->resizeColumnsToContents();
    return table;
}

// The pairs model: one row per compared film, both centred scales with
// their intervals.
QTableWidget* pairsTable(const CountSummary& summary, const PairScales& scales) {
    // The row count comes from the Bradley-Terry list. The Thurstone list is read with at(), so if
    // it is shorter the code throws instead of reading past its end.
    const std::size_t films = scales.bradleyTerry.films.size();
    auto* table = plainTable(static_cast<int>(films),
                             {QStringLiteral("Film"), QStringLiteral("Bradley-Terry score"),
                              QStringLiteral("95 % confidence interval"),
                              QStringLiteral("Thurstone score"),
                              QStringLiteral("95 % confidence interval")},
                             QStringLiteral("pairsTable"));
    for (std::size_t f = 0; f < films; ++f) {
        const int row = static_cast<int>(f);
        const FilmScore& bradleyTerry = scales.bradleyTerry.films[f];
        const FilmScore& thurstone = scales.thurstone.films.at(f);
        table->setItem(row, 0, modelFilmCell(summary, f));
        table->setItem(row, 1, cell(modelScore(bradleyTerry.score)));
        table->setItem(row, 2, cell(modelInterval(bradleyTerry)));
        table->setItem(row, 3, cell(modelScore(thurstone.score)));
        table->setItem(row, 4, cell(modelInterval(thurstone)));
    }
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->resizeColumnsToContents();
    return table;
}

// Each model's table and the chart shown with it.
constexpr std::pair<const char*, const char*> kModelChartOfTable[] = {
    {"p913Table", "p913ExpertsChart"},
    {"mleTable", "mleExpertsChart"},
    {"pairsTable", "pairsChart"},
};

// Room on the marks axis for a film's name in lines of about this many
// letters, but never a chart wider than a lab's smaller screens; high
// enough for the marks' scale and a name on up to four lines.
constexpr int kFilmNameLetters = 12;
constexpr int kWidestSmallestChart = 1100;
constexpr int kSmallestChartHeight = 440;

// The view takes ownership of the chart released from the pointer. Each film gets about sixteen
// average letters of width, and two more films' worth is added for the axis. With 7-pixel letters
// perFilm is 112: ten films give 1344, clamped to 1100, and two films give 448, raised to 480. The
// height is always at least 440. For subject-model charts, films is the number of boxes side by
// side.
QChartView* chartView(std::unique_ptr<QChart> chart, const QString& objectName, std::size_t films) {
    auto* view = new QChartView(chart.release());
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    const int perFilm = view->fontMetrics().averageCharWidth() * (kFilmNameLetters + 4);
    const int width = static_cast<int>(films + 2) * perFilm;
    view->setMinimumSize(std::clamp(width, 480, kWidestSmallestChart), kSmallestChartHeight);
    return view;
}

}  // namespace

// Builds the whole dialog at once. The tabs are filled only from the summary and from one fit of
// the subject models.
ResultsView::ResultsView(const CountSummary& summary, QWidget* parent)
    : QDialog(parent), summary_(summary) {
    setObjectName(QStringLiteral("resultsView"));
    setWindowTitle(QStringLiteral("Results of the task \"%1\"").arg(toQString(summary_.taskName)));

    auto* facts =
        new QLabel(QStringLiteral("Experts accepted: %1, discarded: %2. The report is in \"%3\".")
                       .arg(summary_.expertsAccepted)
                       .arg(summary_.expertsDiscarded)
                       .arg(pathToQString(summary_.resultsFolder)));
    facts->setObjectName(QStringLiteral("countFacts"));
    facts->setWordWrap(true);

    auto* tables = new QTabWidget;
    tables->setObjectName(QStringLiteral("averagingTabs"));
    // The simple and KEV tables show all accepted experts as kept. Only the ITU-R table shows how
    // many of them survived as "kept of accepted".
    const QString accepted = QString::number(summary_.expertsAccepted);
    // A tab is added for each averaging the count chose, in the order simple, KEV, ITU-R.
    if (summary_.choice.simpleAveraging) {
        tables->addTab(averagingTable(summary_, QStringLiteral("simpleTable"), accepted,
                                      [](const FilmSummary& f) {
                                          return TableRow{f.simple.mean, interval(f.simple)};
                                      }),
                       simpleAveragingTitle());
    }
    if (summary_.choice.kevAveraging) {
        tables->addTab(averagingTable(summary_, QStringLiteral("kevTable"), accepted,
                                      [](const FilmSummary& f) {
                                          return TableRow{f.kevMean, kNone};
                                      }),
                       kevAveragingTitle());
    }
    if (summary_.choice.ituAveraging) {
        const QString kept =
            QStringLiteral("%1 of %2").arg(summary_.expertsKept).arg(summary_.expertsAccepted);
        tables->addTab(averagingTable(summary_, QStringLiteral("ituTable"), kept,
                                      [](const FilmSummary& f) {
                                          // A film with no ITU-R figures shows "none" in both its
                                          // mean and its interval.
                                          if (!f.itu) return TableRow{std::nullopt, kNone};
                                          return TableRow{f.itu->mean, interval(*f.itu)};
                                      }),
                       ituAveragingTitle());
    }
    // The DMOS tab appears only when some film has a DMOS, which matches when makeDmosChart
    // returns a chart.
    if (std::any_of(summary_.films.begin(), summary_.films.end(),
                    [](const FilmSummary& f) { return f.dmos.has_value(); })) {
        tables->addTab(dmosTable(summary_), dmosTitle());
    }
    // The reliability tab is added only when the summary has reliability entries.
    if (!summary_.reliability.empty()) {
        tables->addTab(reliabilityTable(summary_), QStringLiteral("Reliability"));
    }
    // The subject models, fitted once for their tables and charts.
    const std::vector<FittedSubjectModel> models =
        fitSubjectModelInput(summary_.method, summary_.subjectModels);
    if (!summary_.subjectModels.films.empty()) {
        for (const FittedSubjectModel& model : models) {
            // The result variant is matched type by type. A model whose result is none of these
            // three types gets no table.
            if (const auto* p913 = std::get_if<P913Result>(&model.result)) {
                tables->addTab(modelScoreTable(summary_, p913->films, QStringLiteral("p913Table")),
                               p913Title());
            } else if (const auto* mle = std::get_if<MleResult>(&model.result)) {
                tables->addTab(modelScoreTable(summary_, mle->films, QStringLiteral("mleTable")),
                               mleTitle());
            } else if (const auto* pairs = std::get_if<PairScales>(&model.result)) {
                tables->addTab(pairsTable(summary_, *pairs), pairsTitle());
            }
        }
    }

    auto* charts = new QTabWidget;
    charts->setObjectName(QStringLiteral("chartTabs"));
    // The marks chart is always added, so it is the first chart tab and the one shown at first.
    charts->addTab(
        chartView(makeMarksChart(summary_), QStringLiteral("marksChart"), summary_.films.size()),
        QStringLiteral("Average marks"));
    // makeDmosChart and makeVotesChart return null when there is nothing to draw, and then no tab
    // is added.
    if (std::unique_ptr<QChart> dmos = makeDmosChart(summary_)) {
        charts->addTab(
            chartView(std::move(dmos), QStringLiteral("dmosChart"), summary_.films.size()),
            dmosTitle());
    }
    if (std::unique_ptr<QChart> votes = makeVotesChart(summary_)) {
        charts->addTab(
            chartView(std::move(votes), QStringLiteral("votesChart"), summary_.films.size()),
            QStringLiteral("Votes over time"));
    }

    // The chart's own box count, not the film count, sets the width of a subject-model chart.
    for (SubjectModelChart& model : makeSubjectModelCharts(summary_, models)) {
        charts->addTab(chartView(std::move(model.chart), model.objectName, model.categories),
                       model.title);
    }

    // Choosing a model's table brings its chart forward.
    connect(tables, &QTabWidget::currentChanged, charts, [tables, charts](int index) {
        // The lambda looks up the chosen table's object name in kModelChartOfTable and selects
        // every chart tab with the paired name, so with duplicates the last one wins. Averaging,
        // DMOS and reliability tables have no pair and leave the chart tab as it was. The
        // connection's context is charts, so it is dropped when charts is destroyed.
        const QWidget* table = tables->widget(index);
        // currentChanged can report -1 when no tab is left, and then widget() returns null.
        if (!table) return;
        for (const auto& [tableName, chartName] : kModelChartOfTable) {
            if (table->objectName() != QLatin1String(tableName)) continue;
            for (int c = 0; c < charts->count(); ++c) {
                if (charts->widget(c)->objectName() == QLatin1String(chartName)) {
                    charts->setCurrentIndex(c);
                }
            }
        }
    });

    auto* buttons = new QDialogButtonBox;
    QPushButton* save =
        buttons->addButton(QStringLiteral("Save chart"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("saveChartButton"));
    save->setToolTip(QStringLiteral("Writes the charts as \"%1\" and \"%2\" beside the report")
                         .arg(QString::fromUtf8(kChartPngName), QString::fromUtf8(kChartSvgName)));
    // Without this, Save chart could become the dialog's default button and Enter would write the
    // files.
    save->setAutoDefault(false);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(save, &QPushButton::clicked, this, &ResultsView::saveChart);
    // The Close button has the reject role, so it closes the dialog through reject().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(facts);
    // Sequences of the counted experts that played short: the lab checks
    // them before trusting the marks.
    if (summary_.playbackShortSequences > 0 || !summary_.playbackCheckError.empty()) {
        const std::string text =
            summary_.playbackShortSequences > 0
                ? playbackShortWarning(summary_.playbackShortSequences)
                : "The playback check was not written: " + summary_.playbackCheckError;
        auto* warning = new QLabel(toQString(text));
        warning->setObjectName(QStringLiteral("playbackWarning"));
        warning->setWordWrap(true);
        // The tooltip gives the path of the playback check file, so the lab can find the sequences
        // to look at.
        warning->setToolTip(pathToQString(summary_.playbackCheckPath));
        // Setting WindowText in the label's own palette turns only this label's text dark red.
        QPalette palette = warning->palette();
        palette.setColor(QPalette::WindowText, Qt::darkRed);
        warning->setPalette(palette);
        layout->addWidget(warning);
    }
    // The stretch factors split spare height between tables and charts two to three, so the charts
    // get three fifths.
    layout->addWidget(tables, 2);
    layout->addWidget(charts, 3);
    layout->addWidget(buttons);
    resize(900, 760);
}

void ResultsView::saveChart() {
    // Renders the pictures again from summary_, so the files match what the dialog shows. A
    // failure shows a warning with the reason saveChartFiles gives; a success names both written
    // files.
    const Result<ChartFiles> saved = saveChartFiles(summary_);
    if (!saved) {
        showEditorMessage(
            this, QStringLiteral("The chart could not be saved: %1").arg(toQString(saved.error())),
            {}, QMessageBox::Warning);
        return;
    }
    showEditorMessage(this, QStringLiteral("The chart was saved to \"%1\" and \"%2\".")
                                .arg(pathToQString(saved->pngPath), pathToQString(saved->svgPath)));
}

}  // namespace quovis
