#pragma once
// The mark dialogs the runners ask for after a step, as modal Qt dialogs over
// the request and answer structs: each opens at the request's positions, at
// the top edge of the screen and centred on the main window, has no close box,
// ignores Escape and ends only through its buttons. A dialog answers its
// request and never touches the runner. All of it lives on the user-interface
// thread.

#include <QDialog>
#include <vector>

#include "player/methods/MarkDialogs.h"

class QLabel;
class QPushButton;
class QSlider;

namespace quovis {

class SamviqMarkModel;

// What the four dialogs share: the frame, the placement, OK/"Watch again".
class MarkDialog : public QDialog {
    Q_OBJECT
public:
    MarkDialog(QWidget* owner, const char* name, int captionId);
    MarkAction action() const { return action_; }

protected:
    void reject() override {}  // Escape and closing do nothing
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // OK (the default button) and "Watch again", each ending the dialog;
    // OK alone where the method shows a video only once.
    QWidget* makeOkWatchAgain(bool withWatchAgain = true);
    void setEnd(MarkAction action);

private:
    QWidget* owner_ = nullptr;
    MarkAction action_ = MarkAction::Ok;
};

class ScacjMarkDialog : public MarkDialog {
    Q_OBJECT
public:
    ScacjMarkDialog(const ScacjMarkRequest& request, QWidget* owner);
    ScacjMarkAnswer answer() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSlider* trackbar_ = nullptr;
    QLabel* choice_ = nullptr;
};

class DsisMarkDialog : public MarkDialog {
    Q_OBJECT
public:
    DsisMarkDialog(const DsisMarkRequest& request, QWidget* owner);
    DsisMarkAnswer answer() const;

private:
    QSlider* trackbar_ = nullptr;
};

class DscqsMarkDialog : public MarkDialog {
    Q_OBJECT
public:
    DscqsMarkDialog(const DscqsMarkRequest& request, QWidget* owner);
    DscqsMarkAnswer answer() const;

private:
    QSlider* trackbarA_ = nullptr;
    QSlider* trackbarB_ = nullptr;
};

// Mirrors the model after every operation the expert makes on it; the model
// holds every rule (what is enabled, what is stored, when it closes).
class SamviqMarkDialog : public MarkDialog {
    Q_OBJECT
public:
    SamviqMarkDialog(SamviqMarkModel& model, QWidget* owner);

private:
    struct Cell {
        QPushButton* button = nullptr;
        QLabel* text = nullptr;
    };
    void mirror();
    void closeIfDone();

    SamviqMarkModel& model_;
    QSlider* trackbar_ = nullptr;
    std::vector<QLabel*> scaleNumbers_;
    QLabel* voteText_ = nullptr;
    QLabel* current_ = nullptr;
    QPushButton* finish_ = nullptr;
    QPushButton* watch_ = nullptr;
    QPushButton* change_ = nullptr;
    std::vector<Cell> cells_;
};

// ACR and ACR-HR: a vertical trackbar over the task's rating scale, the
// best grade at the top, its value the grade; beside it the grades of a
// category scale, each with its word where it has one, or the five words
// along the continuous 0..100 scale. Opens at the request's grade; OK
// only, always enabled. Digit keys choose that grade where the scale has
// it; arrow keys move the trackbar, which keeps the keyboard focus; Enter
// confirms.
class AcrMarkDialog : public MarkDialog {
    Q_OBJECT
public:
    AcrMarkDialog(const AcrMarkRequest& request, QWidget* owner);
    AcrMarkAnswer answer() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    RatingScale scale_;
    QSlider* trackbar_ = nullptr;
};

class QtMarkDialogs : public MarkDialogs {
public:
    // owner: the main window the dialogs are modal to and centred on.
    explicit QtMarkDialogs(QWidget* owner) : owner_(owner) {}
    ScacjMarkAnswer askScacj(const ScacjMarkRequest& request) override;
    DsisMarkAnswer askDsis(const DsisMarkRequest& request) override;
    DscqsMarkAnswer askDscqs(const DscqsMarkRequest& request) override;
    void askSamviq(SamviqMarkModel& model) override;
    AcrMarkAnswer askAcr(const AcrMarkRequest& request) override;

private:
    QWidget* owner_ = nullptr;
};

}  // namespace quovis
