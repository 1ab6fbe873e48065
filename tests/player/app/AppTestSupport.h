#pragma once
// What the player-window tests drive the application with, besides the
// scripted questions and the hand-run clock every player test shares: task
// files written from plain lines, and waiting for a state of the event loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/TaskFile.h"
#include "tests/support/PlayerFakes.h"

namespace quovis::testing {

// The plain lines of a task file, scrambled as the editor writes them.
inline void writeTaskLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    const std::vector<uint8_t> bytes = TaskFile::scrambleText(text);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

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
