#pragma once
// What the tests of the demo's scripted expert share: clips of known
// quality, a task written by the task manager as the demo writes one, and
// the expert's command line.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TaskFileBuilder.h"
#include "tests/support/TestClips.h"

namespace quovis::testing {

struct Film {
    const char* name;
    const char* encoding;
    int quality;
};

// The films as clips of one test scene (`source`, ffmpeg's lavfi input and
// its frame count) in the clip folder; their paths, in order.
inline std::vector<std::string> makeFilms(std::span<const Film> films, const std::string& source) {
    std::vector<std::string> clips;
    for (const Film& film : films) {
        const std::string path = clipFolderFile(film.name);
        EXPECT_TRUE(makeWithFfmpeg(source + " " + film.encoding, path)) << film.name;
        clips.push_back(path);
    }
    return clips;
}

// Writes the task "t" over the clips at `task` with the task manager.
inline void makeTaskFile(const std::string& task, TaskFileBuilder builder,
                         const std::vector<std::string>& clips, int tests) {
    const std::string text = builder.name("t").videos(clips).testCount(tests).text();
    const ProgramRun made =
        runProgram(quoted(QUOVIS_TASKMANAGER_EXE) + " --make " + quoted(task), text);
    EXPECT_EQ(made.exitCode, 0) << made.err;
}

// The scripted expert over the task with the options, every film's quality
// given.
inline std::string expertCommand(const std::string& task, const std::string& options,
                                 std::span<const Film> films) {
    std::string line = quoted(QUOVIS_DEMO_EXPERT_EXE) + " " + quoted(task) + " " + options;
    for (const Film& film : films)
        line += " --quality " + quoted(std::string(film.name) + "=" + std::to_string(film.quality));
    return line;
}

}  // namespace quovis::testing
