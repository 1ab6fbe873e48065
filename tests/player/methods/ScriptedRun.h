#pragma once
// Drives a runner through a run as the player shell does, so that a method
// test reads as a script: build the runner through the factory, play each
// step (open its video or its pair and hand the decoder texts back), let the
// test act while the step plays, call finishStep (the scripted dialogs
// answer) and follow it until -1; then save the results and read them back.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/TaskFile.h"
#include "player/methods/MethodRunner.h"
#include "tests/player/methods/MethodTestSupport.h"
#include "tests/support/ScratchFolder.h"

namespace quovis::testing {

// The runner of a task given as its plain lines, read with the player's
// rules; none (and a failed test) when the factory refuses it.
inline std::unique_ptr<MethodRunner> runnerFor(const std::string& taskText, MarkDialogs& dialogs,
                                               RandomSource& random) {
    Task task;
    const Result<void> read = TaskFile::readText(taskText, task, TaskReadRules::Player);
    if (!read) {
        ADD_FAILURE() << "task not read: " << read.error();
        return nullptr;
    }
    auto runner = createMethodRunnerFromTask(task, dialogs, random);
    if (!runner) {
        ADD_FAILURE() << "runner refused: " << runner.error();
        return nullptr;
    }
    return std::move(*runner);
}

// One step as the shell played it: the step and the paths it opened.
struct PlayedStep {
    int step = 0;
    std::vector<std::string> paths;
    bool operator==(const PlayedStep&) const = default;
};

inline void PrintTo(const PlayedStep& played, std::ostream* out) {
    *out << "step " << played.step << ":";
    for (const auto& path : played.paths) *out << " " << path;
}

struct Playback {
    // The decoder text handed back for each video the shell opens.
    std::function<std::string(const std::string& path)> decoderText = [](const std::string& path) {
        return "XviD " + path;
    };
    // Called while a step plays, after its videos were opened: votes,
    // restarts. Returning false means the step was restarted: it is played
    // again without finishing.
    std::function<bool(MethodRunner& runner, int step)> duringPlayback;
};

// Plays one step: opens its video, or both videos of its pair, and hands
// their decoder texts to the runner.
inline PlayedStep playStep(MethodRunner& runner, int step, const Playback& playback = {}) {
    PlayedStep played{step, {}};
    auto opened = [&](const std::optional<std::string>& path) {
        EXPECT_TRUE(path.has_value()) << "step " << step << " has no video";
        played.paths.push_back(path.value_or("(none)"));
        return std::optional<std::string>(playback.decoderText(played.paths.back()));
    };
    if (runner.sourceCount() == 1) {
        runner.storeDecoderInfo(step, opened(runner.stepVideoPath(step)));
    } else {
        for (int side = 0; side < 2; ++side) {
            runner.storePairDecoderInfo(step, side, opened(runner.pairVideoPath(step, side)));
        }
    }
    return played;
}

// Plays from firstStep until finishStep returns -1 and gives the steps in
// the order played. A run that does not end within maxSteps fails the test.
inline std::vector<PlayedStep> playWholeRun(MethodRunner& runner, const Playback& playback = {},
                                            int maxSteps = 200) {
    std::vector<PlayedStep> played;
    int step = runner.firstStep();
    while (step != -1) {
        if (static_cast<int>(played.size()) >= maxSteps) {
            ADD_FAILURE() << "the run did not end within " << maxSteps << " steps";
            break;
        }
        played.push_back(playStep(runner, step, playback));
        if (playback.duringPlayback && !playback.duringPlayback(runner, step)) continue;
        step = runner.finishStep(step);
    }
    return played;
}

// Saves the run as the expert's result file of a task file "task.tsk" in
// folder and gives its bytes.
inline std::string savedResults(MethodRunner& runner, const ScratchFolder& folder,
                                const std::string& expert,
                                const ResultFooter& footer = fixedFooter()) {
    EXPECT_TRUE(runner.setTaskPath(folder.file("task.tsk")));
    EXPECT_TRUE(runner.setExpertName(expert));
    const Result<void> saved = runner.saveResults(footer);
    EXPECT_TRUE(saved) << saved.error();
    return readFile(runner.resultFilePath());
}

}  // namespace quovis::testing
