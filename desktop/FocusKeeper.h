#pragma once
// Keeps the keyboard where the user expects it: on the program's main window,
// or on the modal dialog in front of it. Window managers usually do this; a
// booth started straight into a program has none, and there a window that is
// shown, or uncovered by a closing dialog, gets no keyboard until clicked (a
// click that plays the video in the player). So whenever a window of the
// program is shown or hidden, the topmost modal dialog, or else the main
// window, is activated. Lives on the user-interface thread.

#include <QObject>
#include <QPointer>

class QWidget;

namespace quovis {

class FocusKeeper : public QObject {
    Q_OBJECT

public:
    // Watches every window of the application while it lives.
    explicit FocusKeeper(QWidget* mainWindow);
    ~FocusKeeper() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Activates the window that should have the keyboard now.
    void settle();

    QPointer<QWidget> mainWindow_;
    bool settlePending_ = false;
};

}  // namespace quovis
