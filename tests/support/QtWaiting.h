#pragma once
// Waiting for a state of the event loop, and answering a modal dialog from
// inside its own loop: what every window test needs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace quovis::testing {

// Runs the event loop until the condition holds (at most a generous while,
// so that a broken test ends); true when it does.
template <class Condition>
bool waitFor(Condition condition) {
    return QTest::qWaitFor(condition, 30000);
}

// Runs `expert` on the modal dialog as soon as it is up, from inside the
// dialog's own loop. When a check has failed and the dialog is still up,
// `giveUp` gets to close it, so a failed test does not wait on it.
inline void whenModal(std::function<void(QWidget*)> expert,
                      std::function<void(QWidget*)> giveUp = {}) {
    QTimer::singleShot(0, [expert, giveUp] {
        QWidget* dialog = nullptr;
        waitFor([&] { return (dialog = QApplication::activeModalWidget()) != nullptr; });
        ASSERT_NE(dialog, nullptr);
        expert(dialog);
        if (giveUp && dialog->isVisible() && ::testing::Test::HasFailure()) giveUp(dialog);
    });
}

}  // namespace quovis::testing
