#pragma once
// The screen that stands in front of the whole main window (menu, videos,
// panels and control panel) between sequences: the grey of the grey
// interval, with what DSCQS announces on it, and the break with its
// countdown and Continue button. It mirrors a SessionScreen and forwards
// Continue; it keeps itself the size of its parent.

#include <QColor>
#include <QWidget>

#include "player/control/SessionScreen.h"

class QLabel;
class QPushButton;

namespace quovis {

// The colour of a grey in % of white.
QColor greyColour(int percent);

class SessionScreenWidget : public QWidget {
    Q_OBJECT

public:
    explicit SessionScreenWidget(QWidget* parent);

    // Shows the screen (raised over its parent's other children), or hides
    // it for Kind::None.
    void showScreen(const SessionScreen& screen);

signals:
    void continueClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    SessionScreen screen_;
    QColor colour_;
    QLabel* leftText_ = nullptr;
    QLabel* rightText_ = nullptr;
    QWidget* breakBox_ = nullptr;
    QLabel* countdown_ = nullptr;
    QPushButton* continue_ = nullptr;
};

}  // namespace quovis
