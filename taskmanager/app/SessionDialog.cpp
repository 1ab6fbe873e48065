/*
 * Builds the session settings dialog from a SessionSettings record and returns a new record from
 * settings(), leaving the record passed in unchanged. The constructor fills the training list, the
 * grey-surround group and the break group from the record, wires the buttons and check boxes, and
 * keeps a copy in kept_. settings() starts from that copy and overwrites each field from its
 * control. Training clips are stored per list item as raw path bytes, added through the
 * FileChooser, and removed or reordered through the current row. updateEnabling runs after every
 * change to the current row or a check box, so the buttons and boxes follow them.
 */
#include "taskmanager/app/SessionDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "desktop/QtText.h"
#include "taskmanager/app/FileChoosers.h"
#include "taskmanager/app/NamedWidget.h"
#include "taskmanager/app/TaskManagerObjectNames.h"
#include "taskmanager/app/TaskManagerTexts.h"

namespace quovis {

namespace {

namespace names = taskManagerNames;
namespace texts = taskManagerTexts;
using texts::text;

// A time or level box over the session file's range.
QDoubleSpinBox* timeBox(const char* name, double minimum, double maximum, const char* suffix) {
    // The box shows two decimals, so a figure with more is shown rounded; settings() undoes that
    // rounding for values left untouched.
    auto* box = named(new QDoubleSpinBox, name);
    box->setRange(minimum, maximum);
    box->setDecimals(2);
    box->setSuffix(text(suffix));
    return box;
}

// Paths go in and out of the list as the file system spells them.
constexpr int kPathRole = Qt::UserRole;

}  // namespace

SessionDialog::SessionDialog(const SessionSettings& settings, FileChooser& chooser,
                             std::string startFolder, QWidget* parent)
    : QDialog(parent), kept_(settings), chooser_(chooser), startFolder_(std::move(startFolder)) {
    setObjectName(names::sessionDialog);
    setWindowTitle(text(texts::sessionDialogTitle));
    auto* layout = new QVBoxLayout(this);

    auto* training = new QGroupBox(text(texts::trainingGroup));
    auto* trainingLayout = new QHBoxLayout(training);
    trainingList_ = named(new QListWidget, names::trainingList);
    for (const std::string& clip : settings.training) {
        // Each item is parented to the list, which owns it; its display text and its stored bytes
        // come from the same string.
        auto* item = new QListWidgetItem(pathToQString(clip), trainingList_);
        item->setData(kPathRole, QByteArray::fromStdString(clip));
    }
    trainingLayout->addWidget(trainingList_, 1);
    auto* trainingButtons = new QVBoxLayout;
    auto* addButton = named(new QPushButton(text(texts::addTraining)), names::addTrainingButton);
    removeButton_ =
        named(new QPushButton(text(texts::removeTraining)), names::removeTrainingButton);
    upButton_ = named(new QPushButton(text(texts::trainingUp)), names::trainingUpButton);
    downButton_ = named(new QPushButton(text(texts::trainingDown)), names::trainingDownButton);
    for (QPushButton* button : {addButton, removeButton_, upButton_, downButton_})
        trainingButtons->addWidget(button);
    trainingButtons->addStretch(1);
    trainingLayout->addLayout(trainingButtons);
    // Stretch factor 1 gives the training group any extra height, while the grey and break groups
    // keep their natural size.
    layout->addWidget(training, 1);

    auto* grey = new QGroupBox(text(texts::greySurround));
    auto* greyLayout = new QFormLayout(grey);
    greyBox_ = named(new QCheckBox(text(texts::greySurround)), names::greyBox);
    greyPercent_ = named(new QSpinBox, names::greyPercentSpin);
    greyPercent_->setRange(0, 100);
    greyPercent_->setSuffix(text(texts::percentSuffix));
    // With no grey level the box is unchecked and the spin box starts at 50 %; settings() returns
    // no level while the box stays unchecked.
    greyBox_->setChecked(settings.greyPercent.has_value());
    greyPercent_->setValue(settings.greyPercent.value_or(50));
    greyInterval_ = timeBox(names::greyIntervalSpin, 0, 600, texts::secondsSuffix);
    greyInterval_->setValue(settings.greyIntervalSeconds);
    greyLayout->addRow(greyBox_);
    greyLayout->addRow(text(texts::greyLevel), greyPercent_);
    greyLayout->addRow(text(texts::greyInterval), greyInterval_);
    layout->addWidget(grey);

    auto* breaks = new QGroupBox(text(texts::breaks));
    auto* breaksLayout = new QFormLayout(breaks);
    breakBox_ = named(new QCheckBox(text(texts::breaks)), names::breakBox);
    breakBox_->setChecked(settings.breakAfterMinutes.has_value());
    // Break after and session limit start at 0.01 minutes, so neither can be zero; the other boxes
    // range from 0 to 1440 minutes (24 hours). An unset break shows 30 minutes.
    breakAfter_ = timeBox(names::breakAfterSpin, 0.01, 24 * 60, texts::minutesSuffix);
    breakAfter_->setValue(settings.breakAfterMinutes.value_or(30));
    breakLength_ = timeBox(names::breakLengthSpin, 0, 24 * 60, texts::minutesSuffix);
    breakLength_->setValue(settings.breakLengthMinutes);
    breakMinimum_ = timeBox(names::breakMinimumSpin, 0, 24 * 60, texts::minutesSuffix);
    breakMinimum_->setValue(settings.breakMinimumMinutes);
    sessionLimit_ = timeBox(names::sessionLimitSpin, 0.01, 24 * 60, texts::minutesSuffix);
    sessionLimit_->setValue(settings.sessionLimitMinutes);
    breaksLayout->addRow(breakBox_);
    breaksLayout->addRow(text(texts::breakAfter), breakAfter_);
    breaksLayout->addRow(text(texts::breakLength), breakLength_);
    breaksLayout->addRow(text(texts::breakMinimum), breakMinimum_);
    breaksLayout->addRow(text(texts::sessionLimit), sessionLimit_);
    layout->addWidget(breaks);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(addButton, &QPushButton::clicked, this, &SessionDialog::addTraining);
    connect(removeButton_, &QPushButton::clicked, this, &SessionDialog::removeTraining);
    connect(upButton_, &QPushButton::clicked, this, [this] { moveTraining(-1); });
    connect(downButton_, &QPushButton::clicked, this, [this] { moveTraining(1); });
    // Any change of the current row re-runs updateEnabling; add, remove and move also call it
    // themselves.
    connect(trainingList_, &QListWidget::currentRowChanged, this, &SessionDialog::updateEnabling);
    connect(greyBox_, &QCheckBox::toggled, this, &SessionDialog::updateEnabling);
    connect(breakBox_, &QCheckBox::toggled, this, &SessionDialog::updateEnabling);
    // The minimum of a break is never longer than the break.
    connect(breakLength_, &QDoubleSpinBox::valueChanged, this,
            [this](double minutes) { breakMinimum_->setMaximum(minutes); });
    // The connection fires only on later changes, so the first maximum is set here; a minimum
    // already above the break length is cut down to it by the box.
    breakMinimum_->setMaximum(breakLength_->value());
    // Sets the first enabled states, because the toggled and row signals have not fired for the
    // values set above.
    updateEnabling();
}

SessionSettings SessionDialog::settings() const {
    // Starting from kept_ returns any field without a control here as it came in.
    SessionSettings s = kept_;
    s.training.clear();
    for (int i = 0; i < trainingList_->count(); ++i)
        s.training.push_back(trainingList_->item(i)->data(kPathRole).toByteArray().toStdString());
    s.greyPercent = greyBox_->isChecked() ? std::optional(greyPercent_->value()) : std::nullopt;
    s.greyIntervalSeconds = greyInterval_->value();
    // A value the organiser did not touch keeps its exact figure, which the
    // box may show rounded.
    const auto shown = [](const QDoubleSpinBox* box, double kept) {
        // Two decimals show a value to within 0.005, so a box closer than that to the kept figure
        // counts as untouched. Example: kept 12.3456 shows 12.35, and 12.35 − 12.3456 = 0.0044 <
        // 0.005, so 12.3456 comes back. Typing 12.36 gives 0.0144, so 12.36 comes back.
        return std::abs(box->value() - kept) < 0.005 ? kept : box->value();
    };
    s.breakAfterMinutes =
        breakBox_->isChecked()
            ? std::optional(shown(breakAfter_, kept_.breakAfterMinutes.value_or(30)))
            : std::nullopt;
    s.breakLengthMinutes = shown(breakLength_, kept_.breakLengthMinutes);
    // Restoring kept figures can put the minimum slightly above the length: a kept minimum of
    // 10.004 and a kept length of 10.001 both show as 10.00. The minimum is therefore cut to the
    // length once more.
    s.breakMinimumMinutes = std::min(shown(breakMinimum_, kept_.breakMinimumMinutes),
                                     s.breakLengthMinutes);
    s.sessionLimitMinutes = shown(sessionLimit_, kept_.sessionLimitMinutes);
    // Applies the same 0.005 rule to the grey interval, after it was read from its box.
    if (std::abs(s.greyIntervalSeconds - kept_.greyIntervalSeconds) < 0.005)
        s.greyIntervalSeconds = kept_.greyIntervalSeconds;
    return s;
}

void SessionDialog::addTraining() {
    // Each chosen path becomes an item and the current one, so the last one added ends selected. A
    // path already listed is added again, and an empty choice adds nothing.
    for (const std::string& path : chooser_.chooseVideos(this, startFolder_)) {
        auto* item = new QListWidgetItem(pathToQString(path), trainingList_);
        item->setData(kPathRole, QByteArray::fromStdString(path));
        trainingList_->setCurrentItem(item);
    }
    updateEnabling();
}

void SessionDialog::removeTraining() {
    const int row = trainingList_->currentRow();
    if (row < 0) return;
    // takeItem only detaches the item from the list, so it has to be deleted here.
    delete trainingList_->takeItem(row);
    updateEnabling();
}

void SessionDialog::moveTraining(int by) {
    const int row = trainingList_->currentRow();
    const int to = row + by;
    // Example: row 0 with by −1 gives to −1, and nothing moves. Row 1 of 3 with +1 moves the clip
    // to row 2.
    if (row < 0 || to < 0 || to >= trainingList_->count()) return;
    QListWidgetItem* item = trainingList_->takeItem(row);
    trainingList_->insertItem(to, item);
    // Re-selecting the moved clip makes further up or down presses act on the same clip.
    trainingList_->setCurrentRow(to);
    updateEnabling();
}

void SessionDialog::updateEnabling() {
    const int row = trainingList_->currentRow();
    removeButton_->setEnabled(row >= 0);
    // Up needs a row above and down a row below: with 3 clips and row 2 selected, only remove and
    // up are enabled.
    upButton_->setEnabled(row > 0);
    downButton_->setEnabled(row >= 0 && row + 1 < trainingList_->count());
    greyPercent_->setEnabled(greyBox_->isChecked());
    // The grey interval and session limit boxes stay enabled whatever the check boxes say.
    breakAfter_->setEnabled(breakBox_->isChecked());
    breakLength_->setEnabled(breakBox_->isChecked());
    breakMinimum_->setEnabled(breakBox_->isChecked());
}

}  // namespace quovis
