#include "player/app/ScreeningDialog.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QtGlobal>
#include <algorithm>

#include "player/app/ObjectNames.h"

// The plates are compiled into this library; a static library's resources
// are registered by hand.
static void initPlateResources() {
    Q_INIT_RESOURCE(plates);
}

namespace quovis {
namespace {

namespace on = objectNames;

constexpr Qt::WindowFlags kNoCloseBox = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// The dialog's layout in pixels of the player's dialog font: 312 x 247
// dialog units, a unit being 3/2 pixel across and 13/8 pixel down.
constexpr int dx(int units) {
    return units * 3 / 2;
}
constexpr int dy(int units) {
    return units * 13 / 8;
}

// Enough digits for any plate's numeral, few enough for the result file's
// numbers.
constexpr int kAnswerDigits = 9;

// A square of the given half side centred on a client area, right and
// bottom exclusive.
QRect centredSquare(QSize client, int half) {
    return QRect(client.width() / 2 - half, client.height() / 2 - half, 2 * half, 2 * half);
}

}  // namespace

QString ScreeningDialog::plateResource(int plate) {
    return QStringLiteral(":/plates/%1.jpg").arg(plate);
}

ScreeningDialog::ScreeningDialog(QWidget* owner, PlateFile plateFile)
    : QDialog(owner, kNoCloseBox), plateFile_(std::move(plateFile)) {
    initPlateResources();
    setObjectName(on::screeningDialog);
    setWindowTitle(QStringLiteral("Ishihara test for color blindeness"));
    setModal(true);

    auto* text = new QLabel(
        QStringLiteral("Please, write in the box below number that you see on the screen."), this);
    text->setObjectName(on::screeningText);
    text->move(dx(46), dy(12));
    text->adjustSize();
    auto* label = new QLabel(QStringLiteral("Number that you see:"), this);
    label->setObjectName(on::screeningLabel);
    label->adjustSize();
    edit_ = new QLineEdit(this);
    edit_->setObjectName(on::screeningEdit);
    edit_->setGeometry(dx(185), dy(210), dx(40), dy(14));
    // The label ends just before the box, whatever the font makes its width
    // (at its nominal place a wider font ran it under the box).
    label->move(std::min(dx(106), edit_->x() - label->width() - dx(2)), dy(212));
    edit_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kAnswerDigits)), edit_));
    nextButton_ = new QPushButton(QStringLiteral("Next >"), this);
    nextButton_->setObjectName(on::screeningNextButton);
    nextButton_->setGeometry(dx(135), dy(226), dx(50), dy(14));
    nextButton_->setDefault(true);
    connect(nextButton_, &QPushButton::clicked, this, &ScreeningDialog::next);

    resize(dx(312), dy(247));
    const QSize client = size();
    square_ = centredSquare(client, (2 * std::min(client.width(), client.height()) / 3) / 2);
    edit_->setFocus();
}

void ScreeningDialog::next() {
    test_.answer(edit_->text().toStdString());
    edit_->clear();
    if (test_.finished()) {
        accept();
        return;
    }
    update();
    edit_->setFocus();
}

void ScreeningDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The first size is the one the square was computed from on opening.
    if (!event->oldSize().isValid()) return;
    square_ = centredSquare(event->size(), 40);
    update();
}

void ScreeningDialog::paintEvent(QPaintEvent*) {
    if (test_.finished()) return;
    // Decoded afresh at every paint, as the plate was shipped.
    const QImage plate(plateFile_(test_.currentPlate()), "JPG");
    if (plate.isNull()) {
        // The square stays empty and the answer is still taken; the log
        // tells the organiser that the program was built without it.
        if (reportedIndex_ != test_.plateIndex()) {
            reportedIndex_ = test_.plateIndex();
            qWarning("Colour-vision plate %d cannot be decoded; its square stays empty",
                     test_.currentPlate());
        }
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(square_, plate);
}

std::vector<int> runScreening(QWidget* owner) {
    ScreeningDialog dialog(owner);
    dialog.exec();
    return dialog.answers();
}

}  // namespace quovis
