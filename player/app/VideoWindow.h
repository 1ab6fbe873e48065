#pragma once
// A video window: where one video source draws its frames. Pictures are
// drawn 1:1 in device pixels, never scaled, also on high-density screens.
//
// The window wraps the source's picture without copying it. drawFrame and
// redrawLast only take the picture; the view paints the windows that took one
// together (takePresent), so that the two videos of a pair change on screen
// in one paint. The source keeps two pictures and decodes ahead into the one
// it did not hand over last, so the bytes the window wraps stay unchanged
// until the source shows its next frame; the player presents before any
// source decodes ahead. The bytes are the source's: they are only touched
// inside drawFrame and redrawLast (the source is alive then), in the present
// that follows, and while the window is visible (the player hides a window
// before it closes its source). A hidden window shows nothing; once shown
// again it asks for its picture (exposed), and the player has the sources
// redraw. User-interface thread only.

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "player/video/FrameSink.h"

namespace quovis {

class VideoWindow : public QWidget, public FrameSink {
    Q_OBJECT

public:
    VideoWindow(const char* name, const QString& title, QWidget* parent);

    bool drawFrame(const Picture& picture, int32_t x, int32_t y) override;
    bool redrawLast(int32_t x, int32_t y) override;

    // Whether a picture was taken since the last call and the window shows:
    // the window is to be painted in the present. Clears the mark.
    bool takePresent();

    // How many frames the sources handed over since the window was made.
    int64_t framesDrawn() const { return framesDrawn_; }
    // Whether a picture is on show.
    bool hasPicture() const { return !image_.isNull(); }
    // A copy of the picture on show, in its own pixels.
    QImage picture() const { return image_.copy(); }

signals:
    // A left click: play or pause, like the space key.
    void clicked();
    // Shown by the player: the sources should draw into it again.
    void exposed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showPicture(const QPoint& origin);

    Picture picture_;  // the source's, as its last drawFrame gave it
    QImage image_;     // wraps picture_ while visible; null when nothing shows
    QPoint origin_;    // device pixels
    int64_t framesDrawn_ = 0;
    bool presentDue_ = false;  // a picture taken, not painted yet
};

}  // namespace quovis
