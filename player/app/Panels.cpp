/*
 * Builds the framed panels shown over the middle of the main window: a hint, the instruction panel
 * with its sequence, count and task-name rows above an instructions box, the caption strips, and
 * the vote flash strips. Every Panel starts hidden, takes no focus and fills its own background;
 * callers show it. Setters that change text call adjustSize afterwards so the panel's size follows
 * its new content.
 */
#include "player/app/Panels.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "player/app/ObjectNames.h"
#include "player/app/TableTextQt.h"
#include "player/methods/StringTable.h"

namespace quovis {
namespace {

namespace on = objectNames;

// A null name leaves the object name unset; the instruction panel's row captions rely on this.
QLabel* makeLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(name);
    return label;
}

// The font arrives by value, so only the copy's size changes and the caller's font is untouched.
QFont withPointSize(QFont font, int points) {
    font.setPointSize(points);
    return font;
}

}  // namespace

// A pixel size replaces the base font's point size, so this text is 30 pixels tall whether the
// panel itself uses 10 or 11 points.
QFont largePanelFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(30);
    font.setWeight(QFont::DemiBold);
    return font;
}

Panel::Panel(QWidget* parent) : QFrame(parent) {
    // With no focus the keyboard stays with whatever widget held it while a panel is shown.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::StyledPanel);
    // Filling the background makes the panel opaque over whatever lies beneath it.
    setAutoFillBackground(true);
    hide();
}

// Accepting the press keeps it from reaching the parent widget, so a click on a panel has no
// effect behind it.
void Panel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

HintPanel::HintPanel(QWidget* parent) : Panel(parent) {
    setObjectName(on::hintPanel);
    setFont(withPointSize(font(), 11));
    QLabel* text = makeLabel(qtTableText(IdHintText), on::hintText, this);
    text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(text);
    adjustSize();
}

InstructionPanel::InstructionPanel(QWidget* parent) : Panel(parent) {
    setObjectName(on::instructionPanel);
    setFont(withPointSize(font(), 10));
    sequence_ = makeLabel(QString(), on::sequenceText, this);
    testCount_ = makeLabel(QString(), on::sequenceCountText, this);
    taskName_ = makeLabel(QString(), on::instructionTaskNameText, this);
    auto* figures = new QGridLayout;
    // Each row pairs a string-table caption with the label that will hold its value; the array
    // order is the row order.
    const std::pair<int, QLabel*> rows[] = {{IdCurrentSequenceLabel, sequence_},
                                            {IdSequenceCountLabel, testCount_},
                                            {IdTaskNameLabel, taskName_}};
    int row = 0;
    for (const auto& [label, value] : rows) {
        figures->addWidget(makeLabel(qtTableText(label), nullptr, this), row, 0);
        figures->addWidget(value, row, 1);
        ++row;
    }
    // Only the value column stretches, so the captions keep their natural width.
    figures->setColumnStretch(1, 1);

    auto* group = new QGroupBox(this);
    QLabel* title = makeLabel(qtTableText(IdInstructionsTitle), on::instructionsTitle, group);
    title->setFont(largePanelFont(font()));
    title->setAlignment(Qt::AlignCenter);
    instructions_ = makeLabel(QString(), on::instructionsText, group);
    instructions_->setWordWrap(true);
    instructions_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(title);
    groupLayout->addWidget(instructions_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(figures);
    layout->addWidget(group, 1);
    // The width is fixed at 90 average characters of the 10-point font, so adjustSize in fill can
    // change only the height.
    setFixedWidth(fontMetrics().averageCharWidth() * 90);
}

void InstructionPanel::fill(const QString& sequence, const QString& taskName,
                            const QString& testCount, const QString& instructions) {
    sequence_->setText(sequence);
    taskName_->setText(taskName);
    testCount_->setText(testCount);
    instructions_->setText(instructions);
    adjustSize();
}

CaptionStrip::CaptionStrip(const char* name, QWidget* parent) : Panel(parent) {
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    // A single space rather than empty text gives the label a line of the large font to measure
    // before any caption is set.
    text_ = makeLabel(QStringLiteral(" "), on::captionText, this);
    text_->setFont(largePanelFont(font()));
    text_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->addWidget(text_);
    // Measured with the label's 30-pixel font, so the strip is at least 24 of those characters
    // wide.
    setMinimumWidth(text_->fontMetrics().averageCharWidth() * 24);
    adjustSize();
}

void CaptionStrip::setCaption(const QString& text) {
    text_->setText(text);
    adjustSize();
}

QString CaptionStrip::caption() const {
    return text_->text();
}

VoteFlashStrip::VoteFlashStrip(const char* name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    // Mouse events pass through the strip to the widgets under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void VoteFlashStrip::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

// Only the fill_ rectangle is painted in the colour; the rest of the strip is not painted here.
void VoteFlashStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(fill_, colour_);
}

}  // namespace quovis
