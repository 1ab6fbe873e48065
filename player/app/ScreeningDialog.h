#pragma once
// The colour-vision screening: six plates shown one after the other in a
// square, each answered with the number the expert sees. No close box and
// Escape does nothing: the only way out is answering every plate. Lives on
// the user-interface thread, modal over the main window.

#include <QDialog>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "player/methods/IshiharaTest.h"

class QLineEdit;
class QPushButton;

namespace quovis {

class ScreeningDialog : public QDialog {
    Q_OBJECT

public:
    // Where the image of a plate is read from; the program's own resources
    // unless a test gives other files.
    using PlateFile = std::function<QString(int plate)>;
    static QString plateResource(int plate);

    explicit ScreeningDialog(QWidget* owner, PlateFile plateFile = plateResource);

    const std::vector<int>& answers() const { return test_.answers(); }
    int plateIndex() const { return test_.plateIndex(); }
    // Where the plate on show is drawn, in the dialog's client coordinates.
    QRect plateSquare() const { return square_; }

    void reject() override {}  // Escape and closing do nothing

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void next();

    IshiharaTest test_;
    PlateFile plateFile_;
    QLineEdit* edit_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QRect square_;
    int reportedIndex_ = -1;  // the last plate whose failure was logged
};

// Runs the screening over the owner and returns the answers.
std::vector<int> runScreening(QWidget* owner);

}  // namespace quovis
