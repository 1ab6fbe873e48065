#include "taskmanager/app/ResultsChart.h"

#include <QBarCategoryAxis>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QBuffer>
#include <QByteArray>
#include <QChart>
#include <QChartView>
#include <QColor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

#include "common/AtomicFile.h"
#include "common/Paths.h"
#include "desktop/QtText.h"

namespace quovis {

namespace {

constexpr double kLowestMark = 0.0;
constexpr double kHighestMark = 10.0;
constexpr int kPictureWidth = 1000;
constexpr int kMarksHeight = 560;
constexpr int kVotesHeight = 440;
// What an axis label takes beside its text: padding and the text item's
// margins either side, and a pixel for rounding.
constexpr int kLabelMargins = 2 * 4 + 2 * 4 + 4;
// Each bin is this share of its film's length, in per cent.
constexpr double kBinPercent = 100.0 / kClickBinCount;

// Whiskers from `low` to `high` around a flat box at `mean`.
QBoxSet* intervalBox(double low, double mean, double high, const QString& label) {
    auto* box = new QBoxSet(label);
    box->setValue(QBoxSet::LowerExtreme, low);
    box->setValue(QBoxSet::LowerQuartile, mean);
    box->setValue(QBoxSet::Median, mean);
    box->setValue(QBoxSet::UpperQuartile, mean);
    box->setValue(QBoxSet::UpperExtreme, high);
    return box;
}

// A box that keeps its place over a category but is not drawn.
QBoxSet* hiddenBox() {
    QBoxSet* hidden = intervalBox(kLowestMark, kLowestMark, kLowestMark, QString());
    // (A set's "no pen" means the series' pen; transparent is none.)
    hidden->setPen(QPen(Qt::transparent));
    hidden->setBrush(Qt::transparent);
    return hidden;
}

QBoxPlotSeries* markSeries(const CountSummary& summary, const QString& name, const QColor& colour,
                           MeanFigures (*figuresOf)(const FilmSummary&)) {
    auto* series = new QBoxPlotSeries;
    series->setName(name);
    // The box is flat, so the whiskers and the mean carry the series' colour.
    series->setPen(QPen(colour, 2.0));
    series->setBrush(colour);
    for (std::size_t f = 0; f < summary.films.size(); ++f) {
        if (isUnratedReference(summary, f)) {
            // A box per film keeps each box over its film's name; this one
            // is there but not drawn.
            series->append(hiddenBox());
            continue;
        }
        const MeanFigures m = figuresOf(summary.films[f]);
        series->append(intervalBox(m.leftBorder, m.mean, m.rightBorder, filmLabel(summary, f)));
    }
    return series;
}

// A film's name in lines no wider than `width`, broken at blanks, and in a
// word wider than a line after a dot, dash or underscore, or anywhere (the
// axis would cut it short).
QString wrappedName(const QString& name, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
    for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty()) lines << line;
        line.clear();
        for (const QChar c : word) {
            if (!line.isEmpty() && !fits(line + c)) {
                // After a dot, dash or underscore where there is one.
                const qsizetype cut = line.lastIndexOf(QRegularExpression(QStringLiteral("[._-]")));
                const qsizetype keep = cut > 0 ? cut + 1 : line.size();
                lines << line.left(keep);
                line = line.mid(keep);
            }
            line += c;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines.join(QStringLiteral("<br>"));
}

// Keeps every film's name on the axis whole (the axis cuts a name short
// with an ellipsis): whenever the plot area changes, each name is wrapped to
// the width the axis gives it.
void wrapFilmNames(QChart* chart, QBarCategoryAxis* films, const QStringList& names) {
    const auto wrap = [chart, films, names] {
        // The axis gives each name the width of one category less a padding
        // either side, counting one category more than there are films.
        const qreal share = chart->plotArea().width() / static_cast<qreal>(names.size() + 1);
        const QFontMetrics metrics(films->labelsFont());
        // Less the label's padding either side and its text frame's margins.
        const int width = static_cast<int>(share) - kLabelMargins;
        if (width <= 0) return;
        for (qsizetype f = 0; f < names.size(); ++f) {
            const QString shown = films->at(static_cast<int>(f));
            const QString wrapped = wrappedName(names.at(f), metrics, width);
            if (wrapped != shown) films->replace(shown, wrapped);
        }
    };
    QObject::connect(chart, &QChart::plotAreaChanged, films, wrap);
}

// Puts the box series over a category axis of the names and a value axis
// from `lowest` to `highest`, widened to take in every whisker.
void placeBoxSeries(QChart* chart, const std::vector<QBoxPlotSeries*>& series,
                    const QStringList& names, const QString& categoryTitle,
                    const QString& valueTitle, double lowest, double highest) {
    for (const QBoxPlotSeries* s : series) {
        for (const QBoxSet* box : s->boxSets()) {
            lowest = std::min(lowest, box->at(QBoxSet::LowerExtreme));
            highest = std::max(highest, box->at(QBoxSet::UpperExtreme));
        }
    }
    auto* categories = new QBarCategoryAxis;
    categories->append(names);
    categories->setTitleText(categoryTitle);
    auto* values = new QValueAxis;
    values->setRange(std::floor(lowest), std::ceil(highest));
    const int span = static_cast<int>(std::ceil(highest) - std::floor(lowest));
    if (span <= 2) {
        // Biases and scales of a unit or two: quarter steps.
        values->setTickCount(4 * span + 1);
        values->setLabelFormat(QStringLiteral("%.2f"));
    } else {
        if (span <= 20) {
            values->setTickCount(span + 1);
        } else {
            values->applyNiceNumbers();
        }
        values->setLabelFormat(QStringLiteral("%.0f"));
    }
    values->setTitleText(valueTitle);
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    wrapFilmNames(chart, categories, names);
    for (QBoxPlotSeries* s : series) {
        chart->addSeries(s);
        s->attachAxis(categories);
        s->attachAxis(values);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
}

// The chart's own size, its layout settled, ready to be painted.
class ChartPicture {
public:
    ChartPicture(std::unique_ptr<QChart> chart, int height) : view_(chart.release()) {
        view_.setRenderHint(QPainter::Antialiasing);
        view_.resize(kPictureWidth, height);
        view_.chart()->setBackgroundRoundness(0);
        view_.chart()->setGeometry(0, 0, kPictureWidth, height);
        view_.chart()->layout()->activate();
    }

    int height() const { return view_.height(); }

    // The chart's own rectangle of the scene, whatever part of it a view
    // would show.
    void paint(QPainter& painter, int top) {
        view_.scene()->render(&painter, QRectF(0, top, kPictureWidth, height()),
                              QRectF(0, 0, kPictureWidth, height()));
    }

private:
    QChartView view_;
};

// Both charts one above the other, on a white page.
void paintPicture(QPainter& painter, std::vector<std::unique_ptr<ChartPicture>>& pictures,
                  int totalHeight) {
    painter.fillRect(QRect(0, 0, kPictureWidth, totalHeight), Qt::white);
    int top = 0;
    for (const auto& picture : pictures) {
        picture->paint(painter, top);
        top += picture->height();
    }
}

Result<QByteArray> pngBytes(std::vector<std::unique_ptr<ChartPicture>>& pictures, int totalHeight) {
    QImage image(kPictureWidth, totalHeight, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        paintPicture(painter, pictures, totalHeight);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return failure("the PNG picture could not be made");
    return bytes;
}

Result<QByteArray> svgBytes(std::vector<std::unique_ptr<ChartPicture>>& pictures, int totalHeight,
                            const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kPictureWidth, totalHeight));
    generator.setViewBox(QRect(0, 0, kPictureWidth, totalHeight));
    generator.setTitle(title);
    {
        QPainter painter;
        if (!painter.begin(&generator)) return failure("the SVG picture could not be made");
        paintPicture(painter, pictures, totalHeight);
    }
    if (bytes.isEmpty()) return failure("the SVG picture could not be made");
    return bytes;
}

Result<void> writePicture(const std::string& path, const QByteArray& bytes) {
    return writeFileAtomically(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

QString simpleAveragingTitle() {
    return QStringLiteral("Simple averaging");
}

QString kevAveragingTitle() {
    return QStringLiteral("KEV averaging");
}

QString ituAveragingTitle() {
    return QStringLiteral("ITU-R averaging");
}

QString dmosTitle() {
    return QStringLiteral("DMOS");
}

QString p913Title() {
    return QStringLiteral("P.913 bias removal");
}

QString mleTitle() {
    return QStringLiteral("MLE");
}

QString pairsTitle() {
    return QStringLiteral("Paired comparisons");
}

bool isUnratedReference(const CountSummary& summary, std::size_t film) {
    return summary.method == TaskMethod::Dsis && film == 0;
}

QString filmLabel(const CountSummary& summary, std::size_t film) {
    QSet<QString> names;
    bool shared = false;
    for (const FilmSummary& f : summary.films) {
        const QString name = QFileInfo(pathToQString(f.path)).fileName();
        shared = shared || names.contains(name);
        names.insert(name);
    }
    const QString path = pathToQString(summary.films.at(film).path);
    return shared ? path : QFileInfo(path).fileName();
}

std::unique_ptr<QChart> makeMarksChart(const CountSummary& summary) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(QStringLiteral("Average marks of the task \"%1\" with their 95 % confidence "
                                   "intervals")
                        .arg(toQString(summary.taskName)));
    std::vector<QBoxPlotSeries*> series;
    if (summary.choice.simpleAveraging) {
        series.push_back(markSeries(summary, simpleAveragingTitle(), QColor(0x20, 0x6f, 0xbf),
                                    [](const FilmSummary& f) { return f.simple; }));
    }
    if (summary.choice.kevAveraging) {
        series.push_back(markSeries(summary, kevAveragingTitle(), QColor(0x3c, 0x9a, 0x3c),
                                    [](const FilmSummary& f) {
                                        return MeanFigures{f.kevMean, f.kevMean, f.kevMean, 0.0};
                                    }));
    }
    // With every expert rejected the screening leaves no mean to draw.
    if (summary.choice.ituAveraging && summary.expertsKept > 0) {
        series.push_back(
            markSeries(summary, ituAveragingTitle(), QColor(0xd9, 0x6c, 0x1e),
                       [](const FilmSummary& f) { return f.itu.value_or(MeanFigures{}); }));
    }
    QStringList names;
    for (std::size_t f = 0; f < summary.films.size(); ++f) {
        names << (isUnratedReference(summary, f)
                      ? QStringLiteral("%1 (reference, not rated)").arg(filmLabel(summary, f))
                  : summary.films[f].hiddenReference
                      ? QStringLiteral("%1 (hidden reference)").arg(filmLabel(summary, f))
                      : filmLabel(summary, f));
    }
    // The marks run from 0 to 10; an interval of few experts may reach beyond.
    placeBoxSeries(chart.get(), series, names, QStringLiteral("Film"), QStringLiteral("Mark"),
                   kLowestMark, kHighestMark);
    return chart;
}

std::unique_ptr<QChart> makeDmosChart(const CountSummary& summary) {
    std::vector<std::size_t> processed;
    for (std::size_t f = 0; f < summary.films.size(); ++f) {
        if (summary.films[f].dmos) processed.push_back(f);
    }
    if (processed.empty()) return nullptr;
    auto chart = std::make_unique<QChart>();
    chart->setTitle(QStringLiteral("DMOS of the processed films of the task \"%1\" with their "
                                   "95 % confidence intervals")
                        .arg(toQString(summary.taskName)));
    auto* series = new QBoxPlotSeries;
    series->setName(dmosTitle());
    const QColor colour(0x8e, 0x44, 0xad);
    series->setPen(QPen(colour, 2.0));
    series->setBrush(colour);
    QStringList names;
    for (const std::size_t f : processed) {
        const MeanFigures& d = *summary.films[f].dmos;
        series->append(intervalBox(d.leftBorder, d.mean, d.rightBorder, filmLabel(summary, f)));
        names << filmLabel(summary, f);
    }
    // A differential score runs from the scale's lowest grade (the processed
    // film graded worst, its reference best) to twice the top less the
    // lowest; the top grade itself means "as good as the reference".
    const GradeRange range = gradeRange(summary.ratingScale);
    placeBoxSeries(chart.get(), {series}, names, QStringLiteral("Processed film"),
                   QStringLiteral("DMOS"), range.lowest, range.highest);
    return chart;
}

namespace {

// A score of a subject model as a box like the marks'; a score the model
// could not give (NaN, or the minus infinity of a film that never won)
// keeps its place undrawn, and a score without an interval gets flat
// whiskers.
QBoxSet* scoreBox(double low, double score, double high, const QString& label) {
    if (!std::isfinite(score)) return hiddenBox();
    return intervalBox(std::isfinite(low) ? low : score, score, std::isfinite(high) ? high : score,
                       label);
}

QBoxSet* scoreBox(const FilmScore& film, const QString& label) {
    return scoreBox(film.ciLow, film.score, film.ciHigh, label);
}

QBoxPlotSeries* modelSeries(const QString& name, const QColor& colour) {
    auto* series = new QBoxPlotSeries;
    series->setName(name);
    series->setPen(QPen(colour, 2.0));
    series->setBrush(colour);
    return series;
}

const QColor kFirstModelColour(0x20, 0x6f, 0xbf);
const QColor kSecondModelColour(0xc0, 0x39, 0x2b);
const QColor kRejectedColour(0x99, 0x99, 0x99);

QString onTheTask(const QString& what, const CountSummary& summary) {
    return QStringLiteral("%1 of the task \"%2\"").arg(what, toQString(summary.taskName));
}

std::unique_ptr<QChart> boxChart(const QString& title, const std::vector<QBoxPlotSeries*>& series,
                                 const QStringList& names, const QString& categoryTitle,
                                 const QString& valueTitle) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(title);
    // Every scale here takes in 0: a bias or a centred scale is about it.
    placeBoxSeries(chart.get(), series, names, categoryTitle, valueTitle, 0.0, 0.0);
    return chart;
}

}  // namespace

std::vector<SubjectModelChart> makeSubjectModelCharts(
    const CountSummary& summary, const std::vector<FittedSubjectModel>& fitted) {
    const SubjectModelInput& input = summary.subjectModels;
    if (input.films.empty()) return {};
    QStringList films;
    for (const int32_t f : input.films) films << filmLabel(summary, static_cast<std::size_t>(f));
    QStringList experts;
    for (const std::string& name : input.expertNames) experts << toQString(name);

    std::vector<SubjectModelChart> charts;
    // The rating models' scores side by side, one series per model.
    std::vector<QBoxPlotSeries*> scores;
    const auto addScores = [&](const std::vector<FilmScore>& results, const QString& name) {
        QBoxPlotSeries* series =
            modelSeries(name, scores.empty() ? kFirstModelColour : kSecondModelColour);
        for (qsizetype f = 0; f < films.size(); ++f) {
            series->append(scoreBox(results.at(static_cast<std::size_t>(f)), films.at(f)));
        }
        scores.push_back(series);
    };
    for (const FittedSubjectModel& model : fitted) {
        if (const auto* p913 = std::get_if<P913Result>(&model.result)) {
            addScores(p913->films, p913Title());
        } else if (const auto* mle = std::get_if<MleResult>(&model.result)) {
            addScores(mle->films, mleTitle());
        }
    }
    if (!scores.empty()) {
        charts.push_back(
            {QStringLiteral("Model scores"), QStringLiteral("modelScoresChart"),
             static_cast<std::size_t>(films.size()),
             boxChart(onTheTask(QStringLiteral("Subject model scores"), summary) +
                          QStringLiteral(" with their 95 % confidence intervals"),
                      scores, films, QStringLiteral("Film"),
                      QStringLiteral("Score (the experts' marks)"))});
    }

    for (const FittedSubjectModel& model : fitted) {
        if (const auto* p913 = std::get_if<P913Result>(&model.result)) {
            QBoxPlotSeries* series = modelSeries(QStringLiteral("Bias"), kFirstModelColour);
            QStringList names;
            for (std::size_t e = 0; e < p913->experts.size(); ++e) {
                const P913Expert& expert = p913->experts[e];
                const QString name =
                    expert.rejected
                        ? QStringLiteral("%1 (rejected)").arg(experts.at(static_cast<qsizetype>(e)))
                        : experts.at(static_cast<qsizetype>(e));
                QBoxSet* box = scoreBox(expert.bias, expert.bias, expert.bias, name);
                if (expert.rejected && std::isfinite(expert.bias)) {
                    box->setPen(QPen(kRejectedColour, 2.0));
                    box->setBrush(kRejectedColour);
                }
                series->append(box);
                names << name;
            }
            charts.push_back({QStringLiteral("P.913 expert biases"), QStringLiteral("p913ExpertsChart"), p913->experts.size(),
                              boxChart(onTheTask(QStringLiteral("Expert biases (P.913)"), summary),
                                       {series}, names, QStringLiteral("Expert"),
                                       QStringLiteral("Bias (marks)"))});
        } else if (const auto* mle = std::get_if<MleResult>(&model.result)) {
            QBoxPlotSeries* bias = modelSeries(QStringLiteral("Bias"), kFirstModelColour);
            QBoxPlotSeries* inconsistency =
                modelSeries(QStringLiteral("Inconsistency"), kSecondModelColour);
            for (std::size_t e = 0; e < mle->experts.size(); ++e) {
                const MleExpert& expert = mle->experts[e];
                const QString& name = experts.at(static_cast<qsizetype>(e));
                bias->append(scoreBox(expert.biasCiLow, expert.bias, expert.biasCiHigh, name));
                inconsistency->append(scoreBox(expert.inconsistencyCiLow, expert.inconsistency,
                                               expert.inconsistencyCiHigh, name));
            }
            charts.push_back(
                {QStringLiteral("MLE experts"), QStringLiteral("mleExpertsChart"), mle->experts.size(),
                 boxChart(onTheTask(QStringLiteral("Expert bias and inconsistency (MLE)"),
                                    summary) +
                              QStringLiteral(" with their 95 % confidence intervals"),
                          {bias, inconsistency}, experts, QStringLiteral("Expert"),
                          QStringLiteral("Marks"))});
        } else if (const auto* pairs = std::get_if<PairScales>(&model.result)) {
            QBoxPlotSeries* bradleyTerry =
                modelSeries(QStringLiteral("Bradley-Terry (log strength)"), kFirstModelColour);
            QBoxPlotSeries* thurstone =
                modelSeries(QStringLiteral("Thurstone case V"), kSecondModelColour);
            for (qsizetype f = 0; f < films.size(); ++f) {
                const auto at = static_cast<std::size_t>(f);
                bradleyTerry->append(scoreBox(pairs->bradleyTerry.films.at(at), films.at(f)));
                thurstone->append(scoreBox(pairs->thurstone.films.at(at), films.at(f)));
            }
            charts.push_back(
                {pairsTitle(), QStringLiteral("pairsChart"), static_cast<std::size_t>(films.size()),
                 boxChart(onTheTask(QStringLiteral("Paired-comparison scales"), summary) +
                              QStringLiteral(" with their 95 % confidence intervals"),
                          {bradleyTerry, thurstone}, films, QStringLiteral("Film"),
                          QStringLiteral("Scale (centred)"))});
        }
    }
    return charts;
}

std::unique_ptr<QChart> makeVotesChart(const CountSummary& summary) {
    if (!summary.hasClicks) return nullptr;
    auto chart = std::make_unique<QChart>();
    chart->setTitle(QStringLiteral("Votes against each film over its length"));
    int32_t most = 1;
    for (const FilmSummary& film : summary.films) {
        most = std::max(most, *std::max_element(film.clicks.begin(), film.clicks.end()));
    }
    auto* position = new QValueAxis;
    position->setRange(0.0, 100.0);
    position->setTickCount(11);
    position->setLabelFormat(QStringLiteral("%.0f"));
    position->setTitleText(QStringLiteral("Position in the film, % of its length"));
    // Whole numbers of clicks at every tick: at most ten steps of a whole
    // size, the top rounded up to the next step.
    const int32_t step = (most + 9) / 10;
    const int32_t top = (most + step - 1) / step * step;
    auto* clicks = new QValueAxis;
    clicks->setRange(0.0, top);
    clicks->setLabelFormat(QStringLiteral("%.0f"));
    clicks->setTickCount(top / step + 1);
    clicks->setTitleText(QStringLiteral("Clicks, all experts"));
    chart->addAxis(position, Qt::AlignBottom);
    chart->addAxis(clicks, Qt::AlignLeft);
    for (std::size_t f = 0; f < summary.films.size(); ++f) {
        auto* line = new QLineSeries;
        line->setName(filmLabel(summary, f));
        // A colour of its own per film, so that the lines and the legend tell
        // the films apart.
        line->setPen(
            QPen(QColor::fromHsv(int(f) * 360 / int(summary.films.size()), 200, 190), 2.0));
        // Each bin's count at the middle of its share of the film.
        for (int k = 0; k < kClickBinCount; ++k) {
            line->append((k + 0.5) * kBinPercent,
                         summary.films[f].clicks[static_cast<std::size_t>(k)]);
        }
        chart->addSeries(line);
        line->attachAxis(position);
        line->attachAxis(clicks);
    }
    // One film a line beside the chart: in a row below it, the longest
    // names were cut short to share the chart's width.
    chart->legend()->setAlignment(Qt::AlignRight);
    return chart;
}

Result<ChartFiles> saveChartFiles(const CountSummary& summary) {
    std::vector<std::unique_ptr<ChartPicture>> pictures;
    pictures.push_back(std::make_unique<ChartPicture>(makeMarksChart(summary), kMarksHeight));
    if (std::unique_ptr<QChart> dmos = makeDmosChart(summary)) {
        pictures.push_back(std::make_unique<ChartPicture>(std::move(dmos), kMarksHeight));
    }
    if (std::unique_ptr<QChart> votes = makeVotesChart(summary)) {
        pictures.push_back(std::make_unique<ChartPicture>(std::move(votes), kVotesHeight));
    }
    for (SubjectModelChart& model : makeSubjectModelCharts(
             summary, fitSubjectModelInput(summary.method, summary.subjectModels))) {
        pictures.push_back(std::make_unique<ChartPicture>(std::move(model.chart), kMarksHeight));
    }
    int totalHeight = 0;
    for (const auto& picture : pictures) totalHeight += picture->height();

    const Result<QByteArray> png = pngBytes(pictures, totalHeight);
    if (!png) return failure(png.error());
    const Result<QByteArray> svg = svgBytes(
        pictures, totalHeight,
        QStringLiteral("Average marks of the task \"%1\"").arg(toQString(summary.taskName)));
    if (!svg) return failure(svg.error());

    ChartFiles files{joinPath(summary.resultsFolder, kChartPngName),
                     joinPath(summary.resultsFolder, kChartSvgName)};
    if (const Result<void> written = writePicture(files.pngPath, *png); !written) {
        return failure(written.error());
    }
    if (const Result<void> written = writePicture(files.svgPath, *svg); !written) {
        return failure(written.error());
    }
    return files;
}

}  // namespace quovis
