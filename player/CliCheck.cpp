#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/MethodFacts.h"
#include "common/Task.h"
#include "common/TaskFile.h"
#include "player/Cli.h"
#include "player/video/AviVideoSource.h"

namespace quovis::cli {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Checked {
    std::string path;
    bool ok = false;
    double fps = 0.0;
};

// Opens the video as the player does and decodes every frame without drawing.
Checked checkVideo(int index, const std::string& path) {
    Checked c{path, false, 0.0};
    std::printf("video %d: %s\n", index + 1, path.c_str());
    std::unique_ptr<VideoSource> source = createVideoSource(path, nullptr);
    if (!source) {
        std::printf("  cannot be opened (no video stream, or no decoder for its format)\n");
        return c;
    }
    const std::string decoder = source->describe();
    c.fps = source->rateScale() != 0 ? double(source->rate()) / double(source->rateScale()) : 0.0;
    std::printf("  decoder: %s\n  %d x %d, %.3f frames per second, %d frames\n", decoder.c_str(),
                int(source->width()), int(source->height()), c.fps, int(source->frameCount()));
    if (!source->start(0)) {
        std::printf("  cannot start decoding\n");
        source->stop();
        source->close();
        return c;
    }
    const Clock::time_point begin = Clock::now();
    int32_t frames = 0;
    while (source->nextFrame(false)) ++frames;
    const double elapsed = seconds(Clock::now() - begin);
    const bool complete = source->position() == source->endFrame();
    source->stop();
    source->close();
    const double speed = elapsed > 0 && c.fps > 0 ? frames / elapsed / c.fps : 0.0;
    std::printf("  decoded %d of %d frames in %.2f s: %.2f x real time\n", int(frames),
                int(source->frameCount()), elapsed, speed);
    if (!complete) std::printf("  frame %d cannot be decoded\n", int(frames));
    c.ok = complete;
    return c;
}

// Both videos advanced together, one frame each per tick, as long as both
// have frames: the speed is measured against the clock the player would run.
void checkPair(int a, int b, const Checked& first, const Checked& second, bool common) {
    auto sa = createVideoSource(first.path, nullptr);
    auto sb = createVideoSource(second.path, nullptr);
    if (!sa || !sb || !sa->start(0) || !sb->start(0)) {
        std::printf("pair %d + %d: cannot be started together\n", a + 1, b + 1);
        return;
    }
    const Clock::time_point begin = Clock::now();
    int32_t ticks = 0;
    while (sa->nextFrame(false) && sb->nextFrame(false)) ++ticks;
    const double elapsed = seconds(Clock::now() - begin);
    sa->stop();
    sb->stop();
    sa->close();
    sb->close();
    // A common clock ticks at the mean rate; two clocks need the faster rate
    // from the slower decoder side too.
    const double rate = common ? (first.fps + second.fps) / 2 : std::max(first.fps, second.fps);
    const double speed = elapsed > 0 && rate > 0 ? ticks / elapsed / rate : 0.0;
    std::printf("pair %d + %d together: %.2f x real time at %.3f frames per second: %s\n", a + 1,
                b + 1, speed, rate,
                speed >= 1.0 ? "plays in real time" : "TOO SLOW on this machine");
}

}  // namespace

// Opens and decodes every video of a task as the player would, and for the
// methods that play two videos at once tells whether each pair the task can
// show keeps up with real time together. Exit 0 when every video opens and
// decodes completely; 1 otherwise; 2 for a wrong command line.
int checkTask(const CommandArgs& args) {
    if (args.size() != 1) {
        std::fputs("Usage: ruxplayer --check TASK.tsk\n", stderr);
        return 2;
    }
    if (!hasTaskSuffix(args[0])) {
        std::fputs("File is not .tsk! Can't open test.\n", stderr);
        return 1;
    }
    Task task;
    const Result<void> read = TaskFile::read(args[0], task, TaskReadRules::Player);
    if (!read) {
        std::fprintf(stderr, "ruxplayer: cannot read task %s: %s\n", args[0].c_str(),
                     read.error().c_str());
        return 1;
    }
    std::printf("task %s: %s, %d videos\n", task.name().c_str(),
                std::string(methodFacts(task.method).name).c_str(), int(task.videoCount()));
    std::vector<Checked> videos;
    bool allOk = task.videoCount() > 0;
    for (int i = 0; i < task.videoCount(); ++i) {
        const std::optional<std::string> path = task.video(i).path;
        videos.push_back(checkVideo(i, path.value_or("")));
        allOk = allOk && videos.back().ok;
    }
    const MethodFacts& facts = methodFacts(task.method);
    if (facts.playsPairs) {
        std::vector<std::pair<int, int>> pairs;
        const bool toReference = facts.coverageOf(task.coverage) == TaskCoverage::ReferenceToAll;
        int reference = 0;
        for (int i = 0; i < task.videoCount(); ++i)
            if (task.video(i).isReference) reference = i;
        for (int i = 0; i < task.videoCount(); ++i)
            for (int j = i + 1; j < task.videoCount(); ++j)
                if (!toReference || i == reference || j == reference) pairs.emplace_back(i, j);
        for (auto [i, j] : pairs) {
            if (videos[std::size_t(i)].ok && videos[std::size_t(j)].ok)
                checkPair(i, j, videos[std::size_t(i)], videos[std::size_t(j)],
                          facts.commonClock(task.averageFramerate));
        }
    }
    std::printf("%s\n", allOk ? "every video opens and decodes" : "NOT every video can be played");
    return allOk ? 0 : 1;
}

}  // namespace quovis::cli
