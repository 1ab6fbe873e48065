#include "player/app/VideoWindow.h"

#include <QHideEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

namespace quovis {
namespace {

QImage wrap(const Picture& picture) {
    return QImage(
        picture.pixels, picture.width, picture.height, picture.stride,
        picture.format == PixelFormat::Rgb32 ? QImage::Format_RGB32 : QImage::Format_RGB888);
}

}  // namespace

VideoWindow::VideoWindow(const char* name, const QString& title, QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    setWindowTitle(title);
    setFocusPolicy(Qt::NoFocus);
    // Every pixel is painted: the picture, and black where it does not reach.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

bool VideoWindow::drawFrame(const Picture& picture, int32_t x, int32_t y) {
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return false;
    picture_ = picture;
    ++framesDrawn_;
    showPicture(QPoint(x, y));
    return true;
}

bool VideoWindow::redrawLast(int32_t x, int32_t y) {
    // The source calls this, so its picture is alive; it may hold a frame
    // decoded without drawing (a seek), which is the one to show.
    if (!picture_.pixels) return false;
    showPicture(QPoint(x, y));
    return true;
}

void VideoWindow::showPicture(const QPoint& origin) {
    origin_ = origin;
    if (!isVisible()) {
        image_ = QImage();
        presentDue_ = false;
        return;
    }
    image_ = wrap(picture_);
    // Painted by the view's present, which comes before the source decodes
    // into other bytes; a paint before it (an expose) shows this picture too.
    presentDue_ = true;
}

bool VideoWindow::takePresent() {
    const bool due = presentDue_ && isVisible();
    presentDue_ = false;
    return due;
}

void VideoWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (image_.isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    image_.setDevicePixelRatio(ratio);
    const QPointF at(origin_.x() / ratio, origin_.y() / ratio);
    const QRectF picture(at, QSizeF(image_.width() / ratio, image_.height() / ratio));
    // Black around a picture smaller than the window.
    for (const QRect& r : QRegion(rect()) - QRegion(picture.toAlignedRect()))
        painter.fillRect(r, Qt::black);
    painter.drawImage(at, image_);
}

void VideoWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) emit exposed();
}

void VideoWindow::hideEvent(QHideEvent* event) {
    // Hidden by the player (not by minimising): its source may close next.
    if (!event->spontaneous()) image_ = QImage();
    QWidget::hideEvent(event);
}

void VideoWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    event->accept();
}

}  // namespace quovis
