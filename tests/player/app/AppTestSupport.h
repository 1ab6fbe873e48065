#pragma once
// What the player-window tests drive the application with, besides the
// scripted questions and the hand-run clock every player test shares: task
// files written from plain lines, and waiting for a state of the event loop.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>
#include <string>
#include <vector>

#include "common/TaskFile.h"
#include "tests/support/PlayerFakes.h"
#include "tests/support/QtWaiting.h"

namespace quovis::testing {

// The plain lines of a task file, scrambled as the editor writes them.
inline void writeTaskLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    const std::vector<uint8_t> bytes = TaskFile::scrambleText(text);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace quovis::testing
