/*
 * Builds the player's control panel: a status group with four captioned text fields, the program
 * icon, five playback buttons and a progress bar, set beside a group that lists the hot keys. Each
 * button's clicked signal is connected to the ControlPanel member of the matching name. The
 * hot-key labels are kept in three arrays, so one setter can enable or disable a whole set of them
 * at once. The panel takes no keyboard focus, swallows mouse presses and keeps a fixed size.
 */
#include "player/app/ControlPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "player/app/ObjectNames.h"
#include "player/app/TableTextQt.h"
#include "player/control/ControlState.h"
#include "player/methods/StringTable.h"

namespace quovis {
namespace {

namespace on = objectNames;

// Each widget gets its name from objectNames, so it can be found by that name with Qt's findChild.
QLabel* makeLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A status field: wide enough for its longest usual text, never wrapping.
QLabel* makeField(const char* name, QWidget* parent) {
    QLabel* field = makeLabel(QString(), name, parent);
    // The minimum is 24 average character widths of the label's own font. At 7 pixels a character
    // that is 168 pixels. Longer text widens the field, and since word wrap stays off, the text
    // never breaks onto a second line.
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 24);
    return field;
}

}  // namespace

ControlPanel::ControlPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(on::controlPanel);
    // With NoFocus, neither tabbing nor clicking gives the panel keyboard focus. The buttons and
    // the progress bar are set the same way, so focus stays where it was.
    setFocusPolicy(Qt::NoFocus);

    auto* controls = new QGroupBox(qtTableText(IdTestControls), this);
    controls->setObjectName(on::testControlsGroup);
    auto* fields = new QGridLayout;
    statusText_ = makeField(on::statusText, controls);
    expertText_ = makeField(on::expertText, controls);
    taskNameText_ = makeField(on::taskNameText, controls);
    testNumberText_ = makeField(on::testNumberText, controls);
    // Each row pairs a string-table id for the caption with its field. The loop puts the caption
    // in column 0 and the field in column 1, in rows 0 to 3 in this order.
    const std::pair<int, QLabel*> rows[] = {{IdStatusLabel, statusText_},
                                            {IdExpertLabel, expertText_},
                                            {IdTaskNameLabel, taskNameText_},
                                            {IdTestNumberLabel, testNumberText_}};
    int row = 0;
    for (const auto& [label, field] : rows) {
        fields->addWidget(new QLabel(qtTableText(label), controls), row, 0);
        fields->addWidget(field, row, 1);
        ++row;
    }

    auto* icon = makeLabel(QString(), on::programIcon, controls);
    icon->setPixmap(QIcon(":/icons/player.png").pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    // These buttons are created with the panel as parent. Qt reparents them to the group once
    // their layout is nested in the group's layout.
    backButton_ = makeButton(on::backButton, ":/icons/back.png", IdBackTooltip);
    playButton_ = makeButton(on::playButton, ":/icons/play.png", IdPlayTooltip);
    pauseButton_ = makeButton(on::pauseButton, ":/icons/pause.png", IdPauseTooltip);
    restartSequenceButton_ = makeButton(on::restartSequenceButton, ":/icons/restart-sequence.png",
                                        IdRestartSequenceTooltip);
    restartTaskButton_ =
        makeButton(on::restartTaskButton, ":/icons/restart-task.png", IdRestartTaskTooltip);
    connect(backButton_, &QToolButton::clicked, this, &ControlPanel::backClicked);
    connect(playButton_, &QToolButton::clicked, this, &ControlPanel::playClicked);
    connect(pauseButton_, &QToolButton::clicked, this, &ControlPanel::pauseClicked);
    connect(restartSequenceButton_, &QToolButton::clicked, this,
            &ControlPanel::restartSequenceClicked);
    connect(restartTaskButton_, &QToolButton::clicked, this, &ControlPanel::restartTaskClicked);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (QToolButton* button :
         {backButton_, playButton_, pauseButton_, restartSequenceButton_, restartTaskButton_})
        buttons->addWidget(button);

    progressBar_ = new QProgressBar(controls);
    progressBar_->setObjectName(on::progressBar);
    // The bar takes values from 0 to kProgressRange and starts empty. Its percentage text is
    // hidden, so only the filled part shows.
    progressBar_->setRange(0, kProgressRange);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);
    progressBar_->setFocusPolicy(Qt::NoFocus);

    auto* playback = new QVBoxLayout;
    playback->addLayout(buttons);
    playback->addWidget(progressBar_);
    playback->addStretch();

    auto* controlsLayout = new QHBoxLayout(controls);
    controlsLayout->addLayout(fields);
    controlsLayout->addWidget(icon);
    controlsLayout->addSpacing(16);
    controlsLayout->addLayout(playback);

    hotKeysGroup_ = new QGroupBox(qtTableText(IdHotKeys), this);
    hotKeysGroup_->setObjectName(on::hotKeysGroup);
    auto* keys = new QGridLayout(hotKeysGroup_);
    keys->setVerticalSpacing(0);
    struct KeyRow {
        int label;
        const char* labelName;
        int key;
        const char* keyName;
    };
    const KeyRow keyRows[] = {
        {IdVoteLeftLabel, on::voteLeftLabel, IdVoteLeftKey, on::voteLeftKey},
        {IdVoteRightLabel, on::voteRightLabel, IdVoteRightKey, on::voteRightKey},
        {IdPlayPauseLabel, on::playPauseLabel, IdPlayPauseKey, on::playPauseKey},
        {IdBackLabel, on::backLabel, IdBackKey, on::backKey},
        {IdRestartSequenceLabel, on::restartSequenceLabel, IdRestartSequenceKey,
         on::restartSequenceKey},
    };
    // Each of the five key rows makes two labels, so ten in all. Entries 2r and 2r+1 are row r's
    // caption and key; for row 2 (play/pause) that is entries 4 and 5.
    QLabel* made[10] = {};
    row = 0;
    for (const KeyRow& k : keyRows) {
        made[2 * row] = makeLabel(qtTableText(k.label), k.labelName, hotKeysGroup_);
        made[2 * row + 1] = makeLabel(qtTableText(k.key), k.keyName, hotKeysGroup_);
        keys->addWidget(made[2 * row], row, 0);
        keys->addWidget(made[2 * row + 1], row, 1);
        ++row;
    }
    // Rows 0 and 1 (vote left and right) fill voteLabels_, row 2 fills playPauseLabels_, and rows
    // 3 and 4 (back and restart sequence) fill rewindLabels_. Reordering keyRows would move labels
    // into the wrong group.
    voteLabels_[0] = made[0];
    voteLabels_[1] = made[1];
    voteLabels_[2] = made[2];
    voteLabels_[3] = made[3];
    playPauseLabels_[0] = made[4];
    playPauseLabels_[1] = made[5];
    rewindLabels_[0] = made[6];
    rewindLabels_[1] = made[7];
    rewindLabels_[2] = made[8];
    rewindLabels_[3] = made[9];

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(controls);
    layout->addWidget(hotKeysGroup_);
    // With a fixed policy the panel keeps its size hint instead of stretching with the window.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QToolButton* ControlPanel::makeButton(const char* name, const char* icon, int tooltipId) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(qtTableText(tooltipId));
    button->setFocusPolicy(Qt::NoFocus);
    // When auto-raise is off, a button draws its frame at all times, not only while the mouse is
    // over it.
    button->setAutoRaise(false);
    return button;
}

// Disabled labels stay visible but are drawn greyed out.
void ControlPanel::setVoteLabelsEnabled(bool on) {
    for (QLabel* label : voteLabels_) label->setEnabled(on);
}

void ControlPanel::setPlayPauseLabelsEnabled(bool on) {
    for (QLabel* label : playPauseLabels_) label->setEnabled(on);
}

void ControlPanel::setRewindLabelsEnabled(bool on) {
    for (QLabel* label : rewindLabels_) label->setEnabled(on);
}

void ControlPanel::mousePressEvent(QMouseEvent* event) {
    // Accepting the press stops it from reaching the parent widget, so clicks on the panel's empty
    // areas are not handled by the window beneath it.
    event->accept();
}

}  // namespace quovis
