/*
 * Shows the between-sequence screen over its parent: a grey fill with up to two centred labels, or
 * a box with the break texts, countdown and Continue button. showScreen stores the SessionScreen
 * and sets colours, texts and visibility. place() then lays the children out over the parent's
 * whole rectangle. The constructor's event filter on the parent, together with resizeEvent, calls
 * place() again whenever either size changes while the screen is shown.
 */
#include "player/app/SessionScreenWidget.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "player/app/ObjectNames.h"
#include "player/app/TableTextQt.h"
#include "player/methods/StringTable.h"

namespace quovis {

namespace on = objectNames;

namespace {

// Centred, bold label whose point size is the widget font's times pointScale (3 for the headings,
// 4 for the countdown).
QLabel* bigLabel(const char* name, int pointScale, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * pointScale);
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

QColor greyColour(int percent) {
    const int level = greyLevelOf(percent);
    return QColor(level, level, level);
}

// Every child is made once here; showScreen only changes texts, colours and visibility.
SessionScreenWidget::SessionScreenWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(on::sessionScreen);
    leftText_ = bigLabel(on::sessionLeftText, 3, this);
    rightText_ = bigLabel(on::sessionRightText, 3, this);

    breakBox_ = new QWidget(this);
    breakBox_->setObjectName(on::breakBox);
    auto* title = bigLabel(on::breakTitle, 3, breakBox_);
    title->setText(qtTableText(IdBreakTitle));
    auto* text = new QLabel(qtTableText(IdBreakText), breakBox_);
    text->setObjectName(on::breakText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    countdown_ = bigLabel(on::breakCountdown, 4, breakBox_);
    continue_ = new QPushButton(qtTableText(IdBreakContinue), breakBox_);
    continue_->setObjectName(on::breakContinueButton);
    continue_->setMinimumWidth(160);
    auto* layout = new QVBoxLayout(breakBox_);
    layout->setSpacing(24);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(countdown_);
    layout->addWidget(continue_, 0, Qt::AlignHCenter);
    connect(continue_, &QPushButton::clicked, this, &SessionScreenWidget::continueClicked);

    // The parent's resizes are watched so the screen can follow them while visible. Without a
    // parent, nothing moves it.
    if (parent) parent->installEventFilter(this);
    hide();
}

void SessionScreenWidget::showScreen(const SessionScreen& screen) {
    screen_ = screen;
    // The screen is stored before this check so place() always lays out the latest texts.
    if (screen.kind == SessionScreen::Kind::None) {
        hide();
        return;
    }
    // Without a grey the fill is the palette's window colour, so the break still has an opaque
    // background.
    colour_ = screen.greyPercent ? greyColour(*screen.greyPercent)
                                 : palette().color(QPalette::Window);
    // Text that reads on the grey: dark on light greys, light on dark ones.
    QPalette text = palette();
    // Lightness below 128 gives white text. For example, a grey of lightness 100 gets white and
    // one of 200 gets black. findChildren also reaches the labels inside the break box.
    text.setColor(QPalette::WindowText, colour_.lightness() < 128 ? Qt::white : Qt::black);
    for (QLabel* label : findChildren<QLabel*>()) label->setPalette(text);

    const bool grey = screen.kind == SessionScreen::Kind::Grey;
    leftText_->setText(QString::fromStdString(screen.leftText));
    rightText_->setText(QString::fromStdString(screen.rightText));
    // On the grey each side's label shows only with text; any non-grey kind shows the break box
    // instead.
    leftText_->setVisible(grey && !screen.leftText.empty());
    rightText_->setVisible(grey && !screen.rightText.empty());
    breakBox_->setVisible(!grey);
    countdown_->setText(QString::fromStdString(screen.countdown));
    continue_->setEnabled(screen.continueEnabled);
    place();
    show();
    raise();
    update();
}

void SessionScreenWidget::place() {
    if (parentWidget()) setGeometry(parentWidget()->rect());
    const int w = width();
    const int h = height();
    // With one text the left label spans the whole width. With two, an odd width gives the extra
    // pixel to the right: 1001 splits into 500 and 501.
    if (screen_.rightText.empty()) {
        leftText_->setGeometry(0, 0, w, h);
    } else {
        leftText_->setGeometry(0, 0, w / 2, h);
        rightText_->setGeometry(w / 2, 0, w - w / 2, h);
    }
    breakBox_->adjustSize();
    // The box is at least 480 wide but never wider than the screen. On a 1920-wide screen a
    // 300-wide box grows to 480 and sits at x = 720.
    const int boxWidth = std::min(w, std::max(breakBox_->width(), 480));
    breakBox_->resize(boxWidth, breakBox_->height());
    breakBox_->move((w - boxWidth) / 2, (h - breakBox_->height()) / 2);
}

void SessionScreenWidget::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), colour_);
}

void SessionScreenWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

bool SessionScreenWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
    return QWidget::eventFilter(watched, event);
}

}  // namespace quovis
