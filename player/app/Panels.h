#pragma once
// The panels in the middle of the main window: the hint shown without a
// task, the instructions before a sequence, the caption strips above the
// videos and the flash strips that light up after a vote. Each only shows
// what it is given; where it sits is the view's business.

#include <QColor>
#include <QFrame>
#include <QRect>

class QLabel;

namespace quovis {

// The large font of the instruction title and the captions: 30 pixels high,
// semi-bold.
QFont largePanelFont(const QFont& base);

// A click on a panel is the panel's own; it never toggles play.
class Panel : public QFrame {
    Q_OBJECT

public:
    explicit Panel(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class HintPanel : public Panel {
    Q_OBJECT

public:
    explicit HintPanel(QWidget* parent);
};

class InstructionPanel : public Panel {
    Q_OBJECT

public:
    explicit InstructionPanel(QWidget* parent);
    void fill(const QString& sequence, const QString& taskName, const QString& testCount,
              const QString& instructions);

private:
    QLabel* sequence_ = nullptr;
    QLabel* testCount_ = nullptr;
    QLabel* taskName_ = nullptr;
    QLabel* instructions_ = nullptr;
};

class CaptionStrip : public Panel {
    Q_OBJECT

public:
    CaptionStrip(const char* name, QWidget* parent);
    void setCaption(const QString& text);
    QString caption() const;

private:
    QLabel* text_ = nullptr;
};

// Filled with one colour over its fill rectangle; the rest stays the
// window's background.
class VoteFlashStrip : public QWidget {
    Q_OBJECT

public:
    VoteFlashStrip(const char* name, QWidget* parent);
    void setFill(const QRect& fill) { fill_ = fill; }
    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect fill_;
    QColor colour_ = Qt::black;
};

}  // namespace quovis
