#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/MethodFacts.h"
#include "common/Task.h"
#include "common/TaskFile.h"
#include "media/FrameCount.h"
#include "player/PlayerCli.h"
#include "player/app/ScreenFit.h"
#include "player/control/PreDecodePlan.h"
#include "player/control/StepLayout.h"
#include "player/methods/MarkDialogs.h"
#include "player/methods/Random.h"
#include "player/video/AviVideoSource.h"
#include "player/video/MemoryVideoSource.h"
#include "player/video/ResidentMemory.h"

namespace quovis::cli {
namespace {

using Clock = std::chrono::steady_clock;

const char kUsage[] = "Usage: ruxplayer --check TASK.tsk [--screen WxH]\n";

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Checked {
    std::string path;
    bool ok = false;
    bool headerRight = true;
    double fps = 0.0;
    Size size;
};

// The file's frames against its header's: a file cut short ends its sequence
// early, files joined end to end play only as far as the first one's header.
bool checkFrameCount(const std::string& path) {
    const Result<media::FrameCounts> counted = media::countFrames(path);
    if (!counted) {
        std::printf("  cannot be counted to its end: %s\n", counted.error().c_str());
        return true;
    }
    if (!counted->headerWrong()) return true;
    std::printf("  header says %d frames, the file holds %lld: ", int(counted->declared),
                static_cast<long long>(counted->decodable));
    if (counted->decodable < counted->declared)
        std::printf("the player ends it after %d\n", int(counted->playable));
    else
        std::printf("the player shows the first %d\n", int(counted->playable));
    return false;
}

// Whether the player would decode the videos into memory before playing
// them, at the live speed measured, and what that costs.
void printPlan(double speed, const std::vector<std::string>& paths, double seconds,
               const char* indent) {
    int64_t needed = 0;
    for (const std::string& path : paths) {
        Result<std::unique_ptr<PreDecodedSource>> opened = createMemoryVideoSource(path, nullptr);
        if (!opened) return;
        needed += (*opened)->memoryBytes();
    }
    const PlaybackPlan plan =
        planPlayback(speed, needed, seconds, SystemMemory().availableBytes());
    const std::string cost = memoryText(plan.neededBytes);
    const std::string budget = memoryText(plan.budgetBytes);
    switch (plan.source) {
        case PlaybackSource::Live:
            std::printf("%splays live (%.1f x real time needed); from memory it would take %s\n",
                        indent, kLiveSpeedMargin, cost.c_str());
            break;
        case PlaybackSource::Memory:
            std::printf(
                "%splays from memory (live below %.1f x real time): %s of the %s that may be "
                "used\n",
                indent, kLiveSpeedMargin, cost.c_str(), budget.c_str());
            if (const auto limit = residentLockLimit(); limit && *limit < plan.neededBytes)
                std::printf(
                    "%s  only %s of it may be locked in memory (ulimit -l): the frames not "
                    "locked may be paged out while they play\n",
                    indent, memoryText(*limit).c_str());
            break;
        case PlaybackSource::LiveTooLarge:
            std::printf("%s%s\n", indent, tooLargeMessage(plan).c_str());
            break;
    }
}

// Opens the video as the player does and decodes every frame without drawing.
// A video the method plays alone is told whether it would play from memory;
// a pair's videos are told together.
Checked checkVideo(int index, const std::string& path, bool alone) {
    Checked c;
    c.path = path;
    std::printf("video %d: %s\n", index + 1, path.c_str());
    Result<std::unique_ptr<VideoSource>> opened = createVideoSource(path, nullptr);
    if (!opened) {
        std::printf("  cannot be opened: %s\n", opened.error().c_str());
        return c;
    }
    std::unique_ptr<VideoSource> source = std::move(*opened);
    const std::string decoder = source->describe();
    c.fps = source->rateScale() != 0 ? double(source->rate()) / double(source->rateScale()) : 0.0;
    c.size = Size{source->width(), source->height()};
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
    if (alone && c.fps > 0) printPlan(speed, {path}, double(source->frameCount()) / c.fps, "  ");
    c.ok = complete;
    c.headerRight = checkFrameCount(path);
    return c;
}

// Both videos advanced together, one frame each per tick, as long as both
// have frames: the speed is measured against the clock the player would run.
void checkPair(int a, int b, const Checked& first, const Checked& second, bool common) {
    auto openedA = createVideoSource(first.path, nullptr);
    auto openedB = createVideoSource(second.path, nullptr);
    if (!openedA || !openedB) {
        std::printf("pair %d + %d: cannot be started together\n", a + 1, b + 1);
        return;
    }
    std::unique_ptr<VideoSource> sa = std::move(*openedA);
    std::unique_ptr<VideoSource> sb = std::move(*openedB);
    if (!sa->start(0) || !sb->start(0)) {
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
    const double seconds = std::max(double(sa->frameCount()) / first.fps,
                                    double(sb->frameCount()) / second.fps);
    printPlan(speed, {first.path, second.path}, seconds, "  ");
}

// "1920x1080": two sizes of 1 to 65535 pixels.
std::optional<Size> parseScreen(const std::string& text) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto number = [](const char* begin, const char* end) -> std::optional<int32_t> {
        int32_t value = 0;
        const auto [at, error] = std::from_chars(begin, end, value);
        if (error != std::errc() || at != end || value < 1 || value > 65535) return std::nullopt;
        return value;
    };
    const auto width = number(text.data(), text.data() + x);
    const auto height = number(text.data() + x + 1, text.data() + text.size());
    if (!width || !height) return std::nullopt;
    return Size{*width, *height};
}

// The runner is asked only how its steps look; no mark is ever asked for.
class NoMarkDialogs : public MarkDialogs {
public:
    ScacjMarkAnswer askScacj(const ScacjMarkRequest&) override { return {}; }
    DsisMarkAnswer askDsis(const DsisMarkRequest&) override { return {}; }
    DscqsMarkAnswer askDscqs(const DscqsMarkRequest&) override { return {}; }
    void askSamviq(SamviqMarkModel&) override {}
};

// "480 pixels left and right, 90 top and 91 bottom".
std::string cropText(const Crop& c) {
    auto pair = [](int32_t a, int32_t b, const char* first, const char* second) {
        std::string text = std::to_string(a) + " " + first + " and ";
        text += a == b ? std::string(second) : std::to_string(b) + " " + second;
        return text;
    };
    std::string text;
    if (c.left || c.right) text = pair(c.left, c.right, "pixels left", "right");
    if (c.top || c.bottom) {
        if (!text.empty()) text += ", ";
        text += pair(c.top, c.bottom, text.empty() ? "pixels top" : "top", "bottom");
    }
    return text;
}

// What the player's window shows of each video on the screen, laid out as
// the task's method lays out its steps.
void checkCrops(const Task& task, const ScreenFit& fit, const std::vector<Checked>& videos) {
    NoMarkDialogs marks;
    SeededRandom random(1);
    const auto runner = createMethodRunnerFromTask(task, marks, random);
    if (!runner) return;
    const MethodRunner& r = **runner;
    const std::string screen =
        std::to_string(fit.screen.width) + " x " + std::to_string(fit.screen.height);
    int cropped = 0;
    int measured = 0;
    for (std::size_t i = 0; i < videos.size(); ++i) {
        const Size size = videos[i].size;
        if (size.width <= 0 || size.height <= 0) continue;
        ++measured;
        const LayoutRequest request = stepLayoutRequest(r, 0, fit.area, fit.captionHeight, size,
                                                        r.sourceCount() > 1 ? size : Size{});
        const Rect window = layoutVideos(request).window[0];
        const Crop crop = cropOf(size, window);
        std::printf("video %d ", int(i) + 1);
        if (!crop.any()) {
            std::printf("on the %s screen: shown whole\n", screen.c_str());
            continue;
        }
        ++cropped;
        const double shown = 100.0 * double(window.width()) * double(window.height()) /
                             (double(size.width) * double(size.height));
        std::printf("on the %s screen: cropped %s; %d x %d of its %d x %d show (%.1f %%)\n",
                    screen.c_str(), cropText(crop).c_str(), int(window.width()),
                    int(window.height()), int(size.width), int(size.height), shown);
    }
    if (cropped == 0)
        std::printf("no video cropped on the %s screen\n", screen.c_str());
    else
        std::printf("%d of %d videos cropped on the %s screen\n", cropped, measured,
                    screen.c_str());
}

}  // namespace

// Opens and decodes every video of a task as the player would, and for the
// methods that play two videos at once tells whether each pair the task can
// show keeps up with real time together; counts each video's frames to the
// end of its file against its header; and says what the window crops of
// each video on this display's screen or on one of a given size. Exit 0 when
// every video opens, decodes completely and holds what its header says; 1
// otherwise; 2 for a wrong command line. Cropping is no failure: it is how
// the player shows larger videos.
int checkTask(const CommandArgs& args) {
    std::optional<Size> givenScreen;
    const bool screenOption = args.size() == 3 && args[1] == "--screen";
    if (screenOption) givenScreen = parseScreen(args[2]);
    if (!(args.size() == 1 || (screenOption && givenScreen))) {
        std::fputs(kUsage, stderr);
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
    const std::optional<ScreenFit> fit = fitOnScreen(givenScreen);
    if (fit) {
        std::printf(
            "screen: %d x %d (%s); the videos have %d x %d pixels above the control "
            "panel\n",
            int(fit->screen.width), int(fit->screen.height), fit->given ? "given" : "this display",
            int(fit->area.width), int(fit->area.height));
    } else {
        std::printf(
            "screen: unknown (no display); --screen WxH tells what a screen of that "
            "size crops\n");
    }
    std::vector<Checked> videos;
    bool allOk = task.videoCount() > 0;
    bool headersRight = true;
    const MethodFacts& facts = methodFacts(task.method);
    for (int i = 0; i < task.videoCount(); ++i) {
        const std::optional<std::string> path = task.video(i).path;
        videos.push_back(checkVideo(i, path.value_or(""), !facts.playsPairs));
        allOk = allOk && videos.back().ok;
        headersRight = headersRight && videos.back().headerRight;
    }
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
    if (fit) checkCrops(task, *fit, videos);
    if (!allOk) {
        std::printf("NOT every video can be played\n");
    } else if (!headersRight) {
        std::printf("NOT every video holds the frames its header says\n");
    } else {
        std::printf("every video opens and decodes\n");
    }
    return allOk && headersRight ? 0 : 1;
}

}  // namespace quovis::cli
