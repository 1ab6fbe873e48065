/*
 * Builds the rating form and a table with one row per task video from a copy of the task and its
 * rating settings, and reads the edited controls back through settings(). settings() starts from
 * kept_ and overwrites only what the controls hold. The chosen hidden references live in sources_
 * rather than in the combo boxes, because refreshReferenceChoices clears and refills every box
 * whenever any choice changes. Each refill asks the reference rules which videos a row may name,
 * using settings() as the controls hold them at that moment.
 */
#include "taskmanager/app/RatingDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/MethodFacts.h"
#include "desktop/QtText.h"
#include "taskmanager/app/NamedWidget.h"
#include "taskmanager/app/TaskManagerObjectNames.h"
#include "taskmanager/app/TaskManagerTexts.h"

namespace quovis {

namespace {

namespace names = taskManagerNames;
namespace texts = taskManagerTexts;
using texts::text;

// The scale box's order: the category scales from the fewest grades, then
// the slider.
constexpr RatingScale kScaleOrder[] = {RatingScale::Five, RatingScale::Nine, RatingScale::Eleven,
                                       RatingScale::Continuous};

// The name is passed with its explicit length, so the view needs no terminating zero.
QString scaleText(RatingScale scale) {
    const std::string_view name = ratingScaleName(scale);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// "3. clip.avi": the video's number in the task and its file name.
QString videoText(const Task& task, int index) {
    // The number is one-based: index 2 gives "3. ". When the task has no path for the index, the
    // file name part is empty.
    return QStringLiteral("%1. %2").arg(index + 1).arg(
        QFileInfo(pathToQString(task.pathAt(index).value_or(""))).fileName());
}

}  // namespace

// kept_.videos is read at every index below videoCount(), so it must hold at least that many
// entries.
RatingDialog::RatingDialog(const Task& task, QWidget* parent)
    : QDialog(parent), task_(task), kept_(ratingSettingsOf(task)) {
    setObjectName(names::ratingDialog);
    setWindowTitle(text(texts::ratingDialogTitle));
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    scaleBox_ = named(new QComboBox, names::ratingScaleBox);
    for (const RatingScale scale : kScaleOrder)
        scaleBox_->addItem(scaleText(scale), int(scale));
    // If the scale is not among the items, findData gives -1 and nothing is selected. chosenScale
    // then falls back to the five-grade scale.
    scaleBox_->setCurrentIndex(scaleBox_->findData(int(kept_.scale)));
    repeatLimit_ = named(new QDoubleSpinBox, names::repeatLimitSpin);
    repeatLimit_->setRange(0, kMaxRepeatLimit);
    repeatLimit_->setDecimals(2);
    repeatLimit_->setSingleStep(0.25);
    // The special text replaces the number at the minimum, 0, which is read back as "off".
    repeatLimit_->setSpecialValueText(text(texts::ratingOff));
    repeatLimit_->setSuffix(text(texts::gradesSuffix));
    repeatLimit_->setValue(kept_.repeatLimit);
    repeatLimit_->setToolTip(text(texts::repeatLimitTip));
    knownShare_ = named(new QSpinBox, names::knownShareSpin);
    knownShare_->setRange(0, 100);
    // A share of 0 likewise shows the "off" text.
    knownShare_->setSpecialValueText(text(texts::ratingOff));
    knownShare_->setSuffix(text(texts::shareSuffix));
    knownShare_->setValue(kept_.knownHitPercent);
    knownShare_->setToolTip(text(texts::knownShareTip));
    form->addRow(text(texts::ratingScale), scaleBox_);
    form->addRow(text(texts::repeatLimit), repeatLimit_);
    form->addRow(text(texts::knownShare), knownShare_);
    layout->addLayout(form);

    const int n = task_.videoCount();
    table_ = named(new QTableWidget(n, ColumnCount), names::ratingTable);
    table_->setHorizontalHeaderLabels({text(texts::videoColumn), text(texts::referenceColumn),
                                       text(texts::shownTwiceColumn),
                                       text(texts::knownAnswerColumn), text(texts::lowestColumn),
                                       text(texts::highestColumn)});
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const GradeRange grades = gradeRange(kept_.scale);
    for (int i = 0; i < n; ++i) {
        const VideoRating& rating = kept_.videos[std::size_t(i)];
        auto* name = new QTableWidgetItem(videoText(task_, i));
        name->setToolTip(pathToQString(task_.pathAt(i).value_or("")));
        table_->setItem(i, VideoColumn, name);
        // A kept source path becomes its video index, or -1 when the video has no source.
        sources_.push_back(rating.sourcePath ? task_.indexOf(*rating.sourcePath) : -1);
        Row row;
        row.reference = new QComboBox;
        row.reference->setToolTip(text(texts::referenceTip));
        row.twice = new QCheckBox;
        row.twice->setChecked(rating.shownTwice);
        row.known = new QCheckBox;
        row.known->setChecked(rating.knownAnswer.has_value());
        row.lowest = new QSpinBox;
        row.highest = new QSpinBox;
        for (QSpinBox* box : {row.lowest, row.highest}) box->setRange(grades.lowest, grades.highest);
        // Without a known answer, the range boxes start at the whole scale.
        const GradeRange known = rating.knownAnswer.value_or(grades);
        row.lowest->setValue(known.lowest);
        row.highest->setValue(known.highest);
        table_->setCellWidget(i, ReferenceColumn, row.reference);
        table_->setCellWidget(i, ShownTwiceColumn, row.twice);
        table_->setCellWidget(i, KnownAnswerColumn, row.known);
        table_->setCellWidget(i, LowestColumn, row.lowest);
        table_->setCellWidget(i, HighestColumn, row.highest);
        rows_.push_back(row);

        // Both the row and i are captured by value. The handler stores the new choice and then
        // rebuilds every box, because one row's choice can change what the other rows may name.
        // The rebuild blocks signals, so it does not re-enter this handler.
        connect(row.reference, &QComboBox::currentIndexChanged, this, [this, i, row] {
            sources_[std::size_t(i)] = row.reference->currentData().toInt();
            refreshReferenceChoices();
        });
        connect(row.known, &QCheckBox::toggled, this, [this, row] { updateRow(row); });
        // A range keeps its lowest grade at or below its highest.
        connect(row.lowest, &QSpinBox::valueChanged, this, [row](int lowest) {
            // Example: raising lowest to 4 while highest is 3 sets highest to 4. Highest's own
            // handler then finds lowest at 4 and changes nothing.
            if (row.highest->value() < lowest) row.highest->setValue(lowest);
        });
        connect(row.highest, &QSpinBox::valueChanged, this, [row](int highest) {
            if (row.lowest->value() > highest) row.lowest->setValue(highest);
        });
        // Sets the range boxes' enabled state to match the initial check state.
        updateRow(row);
    }
    // The column is shown only when the task's method has hidden references.
    table_->setColumnHidden(ReferenceColumn, !methodFacts(task_.method).hiddenReferences);
    // The rows' texts carry the videos' numbers.
    table_->verticalHeader()->hide();
    // This must come after every row exists, because the settings() call inside it reads all the
    // rows.
    refreshReferenceChoices();
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(false);
    // The names and the references share the width the check boxes leave.
    table_->horizontalHeader()->setSectionResizeMode(VideoColumn, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(ReferenceColumn, QHeaderView::Stretch);
    layout->addWidget(table_, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // This is connected only after the initial index is set, so building the dialog does not run
    // scaleChanged.
    connect(scaleBox_, &QComboBox::currentIndexChanged, this, &RatingDialog::scaleChanged);
    resize(720, 420);
}

RatingScale RatingDialog::chosenScale() const {
    // An unknown number falls back to the five-grade scale.
    return ratingScaleFromNumber(scaleBox_->currentData().toInt()).value_or(RatingScale::Five);
}

RatingSettings RatingDialog::settings() const {
    RatingSettings s = kept_;
    s.scale = chosenScale();
    // A limit the organiser did not touch keeps its exact figure, which the
    // box may show rounded.
    if (std::abs(repeatLimit_->value() - kept_.repeatLimit) >= 0.005)
        s.repeatLimit = repeatLimit_->value();
    s.knownHitPercent = knownShare_->value();
    const bool references = methodFacts(task_.method).hiddenReferences;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        VideoRating& rating = s.videos[i];
        // For plain ACR, sourcePath is left as kept_ had it.
        if (references) {
            const int source = sources_[i];
            rating.sourcePath = source >= 0 ? task_.pathAt(source) : std::nullopt;
        }
        rating.shownTwice = row.twice->isChecked();
        // An unchecked row drops its known answer, even though its boxes still hold values.
        rating.knownAnswer = row.known->isChecked()
                                 ? std::optional(GradeRange{row.lowest->value(), row.highest->value()})
                                 : std::nullopt;
    }
    return s;
}

void RatingDialog::scaleChanged() {
    const RatingScale scale = chosenScale();
    const GradeRange grades = gradeRange(scale);
    for (const Row& row : rows_) {
        // The move is computed before the ranges change, because setRange would otherwise clamp
        // the values on its own.
        const GradeRange moved =
            clampedToScale({row.lowest->value(), row.highest->value()}, scale);
        // The blockers keep the lowest/highest handlers from adjusting each other while the bounds
        // and values are rewritten.
        const QSignalBlocker quietLowest(row.lowest);
        const QSignalBlocker quietHighest(row.highest);
        row.lowest->setRange(grades.lowest, grades.highest);
        row.highest->setRange(grades.lowest, grades.highest);
        row.lowest->setValue(moved.lowest);
        row.highest->setValue(moved.highest);
    }
}

void RatingDialog::refreshReferenceChoices() {
    // The rules judge each row against every row's current choices, including the reference
    // choices in sources_.
    const RatingSettings current = settings();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        QComboBox* box = rows_[i].reference;
        const QSignalBlocker quiet(box);
        const int chosen = sources_[i];
        box->clear();
        // The first item, with data -1, stands for "no source".
        box->addItem(text(texts::sourceChoice), -1);
        std::vector<int> choices = referenceChoices(task_, current, int(i));
        // A choice the rules no longer offer stays shown until it is changed;
        // the save's check names it.
        if (chosen >= 0 && std::find(choices.begin(), choices.end(), chosen) == choices.end())
            choices.push_back(chosen);
        for (const int choice : choices) box->addItem(videoText(task_, choice), choice);
        // The chosen value is either -1 or has been added to choices above, so findData finds it.
        box->setCurrentIndex(box->findData(chosen));
        // A box that offers only "no source" is disabled.
        box->setEnabled(box->count() > 1);
    }
}

void RatingDialog::updateRow(const Row& row) {
    // The range boxes can be edited only while the known answer is checked.
    row.lowest->setEnabled(row.known->isChecked());
    row.highest->setEnabled(row.known->isChecked());
}

}  // namespace quovis
