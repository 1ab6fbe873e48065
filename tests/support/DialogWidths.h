#pragma once
// Every dialog a window test shows must be at least as wide as the window
// manager needs for its title: checked as each one is hidden again, so a
// test that opens a dialog fails if the dialog was too narrow. Installed on
// the application by the test programs of both windows.

#include <gtest/gtest.h>

#include <QDialog>
#include <QEvent>
#include <QObject>

#include "desktop/DialogFit.h"

namespace quovis::testing {

class DialogWidthWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide) return false;
        if (auto* dialog = qobject_cast<QDialog*>(watched)) {
            EXPECT_GE(dialog->width(), titleBarWidth(dialog->windowTitle()))
                << "a dialog narrower than its title \"" << dialog->windowTitle().toStdString()
                << "\"";
        }
        return false;
    }
};

}  // namespace quovis::testing
