// Plays two 1080p videos side by side through the player's own main window,
// view, precise clock and sequence playback, as the player plays a KEVCQE
// pair on the common clock: one tick shows the next frame of both, due at
// start + n / rate and decoded ahead, then decodes the frame after it of
// both; the figures come from the sequence's playback log. For
// MPEG-4, H.264 (CRF 23 and 40 Mb/s), MJPEG and FFV1 at 25 and 60 frames per
// second it prints the late frames (painted more than half a period after
// their due time), the worst lateness, the p50 and p99 of the intervals
// between paints, the frames shown less than half a period and whether the
// log marks the playback short, how far apart the two sides' frames were on
// screen (both change in one paint), the CPU used and the peak memory, beside FFmpeg decoding
// the same pair into the same 32-bit pixels.
//
// The 60-frame H.264 40 Mb/s and FFV1 pairs also play from memory ("mem"):
// decoded whole before the clock runs, as the player plays a pair its live
// decoding cannot keep up with; it prints the preparation's time and the
// bytes the decoded pair takes.
//
// Usage: bench_playback [seconds of video per clip, default 10] [--24]
//   --24 also plays every pair with 24-bit pictures, which the windows
//   convert at every paint, for comparison.
//        bench_playback --paint
//   only times one paint of a 1080p picture in each layout.
// Each pair plays in a child process of its own, so that its peak memory is
// its own. Every pair plays offscreen, on a screen wide enough for both
// pictures, and again on a private Xvfb server when Xvfb is installed. The
// clips are made with the ffmpeg program on first use and
// kept in the build folder.

#include <sys/resource.h>

#include <QApplication>
#include <QByteArray>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchClips.h"
#include "common/Task.h"
#include "player/app/MainWindow.h"
#include "player/app/QtPlayerClock.h"
#include "player/app/QtPlayerView.h"
#include "player/app/VideoWindow.h"
#include "player/control/SequencePlayback.h"
#include "player/methods/MarkDialogs.h"
#include "player/methods/MethodRunner.h"
#include "player/methods/Random.h"
#include "player/video/AviVideoSource.h"
#include "player/video/FrameChunk.h"

namespace {

namespace fs = std::filesystem;
using quovis::ClockTime;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

using quovis::bench::Codec;
using quovis::bench::makeClip;

const Codec kCodecs[] = {
    {"mpeg4", "-c:v mpeg4 -q:v 4 -bf 2 -g 50"},
    {"h264-crf23", "-c:v libx264 -preset veryfast -crf 23 -bf 3 -g 50 -pix_fmt yuv420p"},
    {"h264-40M",
     "-c:v libx264 -preset veryfast -b:v 40M -maxrate 40M -bufsize 40M -bf 3 -g 50 "
     "-pix_fmt yuv420p"},
    {"mjpeg", "-c:v mjpeg -q:v 4 -pix_fmt yuvj420p"},
    {"ffv1", "-c:v ffv1 -pix_fmt yuv420p"},
};

// FFmpeg's own decoding of the pair into 32-bit pixels, from its -benchmark
// report (the whole run, start-up included).
struct FfmpegRun {
    double realSeconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
};

FfmpegRun ffmpegPair(const std::string& path) {
    const std::string command = "ffmpeg -nostdin -hide_banner -nostats -benchmark -i \"" + path +
                                "\" -i \"" + path +
                                "\" -map 0:v -map 1:v -pix_fmt bgra -f null - 2>&1";
    FfmpegRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        if (const char* at = std::strstr(line, "utime=")) run.cpuSeconds += std::atof(at + 6);
        if (const char* at = std::strstr(line, "stime=")) run.cpuSeconds += std::atof(at + 6);
        if (const char* at = std::strstr(line, "rtime=")) run.realSeconds = std::atof(at + 6);
        if (const char* at = std::strstr(line, "maxrss=")) run.peakMiB = std::atof(at + 7) / 1024;
    }
    pclose(pipe);
    return run;
}

// What one child reports about its pair.
struct PlayRun {
    bool ok = false;
    int frames = 0;  // ticks, each showing one frame of both videos
    int late = 0;
    int failed = 0;  // frames that could not be decoded
    double worstLateMs = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double cpuSeconds = 0;
    double realSeconds = 0;
    double peakMiB = 0;
    int shortShown = 0;  // frames shown less than half a period
    int fellShort = 0;   // 1 when the log marks the playback short
    // How far apart the two sides' frames were on screen: the most frames,
    // the time they stand for, and the share of ticks where they differed.
    int pairApartFrames = 0;
    double pairApartMs = 0;
    double pairApartShare = 0;
    double prepareSeconds = -1;  // from memory: decoding the pair into memory
    double decodedMiB = 0;       // from memory: what the decoded pair takes
};

double cpuSecondsSoFar() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double peakMiBSoFar() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

double ms(ClockTime t) {
    return std::chrono::duration<double, std::milli>(t).count();
}

double percentile(std::vector<ClockTime> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(p * double(values.size())));
    return ms(values[std::min(values.size() - 1, rank > 0 ? rank - 1 : 0)]);
}

// An offscreen screen that holds both pictures side by side above the
// control panel.
void chooseOffscreenPlatform() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    fs::create_directories(QUOVIS_BENCH_DIR);
    const std::string config = std::string(QUOVIS_BENCH_DIR) + "/offscreen-screen.json";
    std::ofstream(config) << "{\"screens\": [{\"name\": \"bench\", \"x\": 0, \"y\": 0, "
                             "\"width\": 3880, \"height\": 1600, \"logicalDpi\": 96, "
                             "\"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.c_str());
}

// The runner is asked only how its step plays; no mark is ever asked for.
class NoMarkDialogs : public quovis::MarkDialogs {
public:
    quovis::ScacjMarkAnswer askScacj(const quovis::ScacjMarkRequest&) override { return {}; }
    quovis::DsisMarkAnswer askDsis(const quovis::DsisMarkRequest&) override { return {}; }
    quovis::DscqsMarkAnswer askDscqs(const quovis::DscqsMarkRequest&) override { return {}; }
    void askSamviq(quovis::SamviqMarkModel&) override {}
};

// The child: plays the pair as the player plays a KEVCQE step on the common
// clock, through the player's own sequence playback, and prints one RESULT
// line from the sequence's playback log.
int playPair(char** argv) {
    const std::string path = argv[2];
    const bool fromMemory = std::string(argv[3]) == "mem";
    const quovis::PixelFormat format =
        std::string(argv[3]) == "24" ? quovis::PixelFormat::Rgb24 : quovis::PixelFormat::Rgb32;
    chooseOffscreenPlatform();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    quovis::MainWindow window;
    // As the player shows it: the whole screen also where no window manager
    // maximises windows (Xvfb).
    window.showOnWholeScreen();
    QWidget* area = window.videoArea();
    for (int i = 0; i < 100 && area->height() == 0; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    quovis::QtPlayerView view(window);

    // The task: the clip against a second name of itself (a task names each
    // video once), one test, on the common clock.
    const std::string second = path.substr(0, path.size() - 4) + "-second.avi";
    std::error_code linked;
    if (!fs::exists(second)) fs::create_symlink(fs::path(path).filename(), second, linked);
    quovis::Task task;
    task.method = quovis::TaskMethod::Kevcqe;
    task.averageFramerate = true;
    task.setName("bench");
    task.addVideo(path, false);
    task.addVideo(second, false);
    task.setTestCount(1);
    NoMarkDialogs marks;
    quovis::SeededRandom random(1);
    auto runner = quovis::createMethodRunnerFromTask(task, marks, random);
    if (!runner) {
        std::fprintf(stderr, "no runner: %s\n", runner.error().c_str());
        return 1;
    }

    quovis::QtPlayerClock clock;
    quovis::PlaybackLog log;
    quovis::PreDecodeParts preDecode;
    // From memory whatever the live speed.
    if (fromMemory) preDecode.liveSpeed = [](auto, double) { return 0.0; };
    quovis::SequencePlayback playback(quovis::SequencePlaybackParts{
        view, clock, log,
        [format](const std::string& file, quovis::FrameSink* sink)
            -> quovis::Result<std::unique_ptr<quovis::VideoSource>> {
            auto source = std::make_unique<quovis::AviVideoSource>(format);
            if (quovis::Result<void> opened = source->open(file, sink); !opened)
                return quovis::failure(opened.error());
            return source;
        },
        {}, [] { QApplication::quit(); }, preDecode, {},
        [](int, const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }});
    clock.setHandler([&playback](quovis::TimerId id) { playback.onTimer(id); });
    QApplication::processEvents();

    const double cpuBefore = cpuSecondsSoFar();
    const ClockTime begin = clock.now();
    if (!playback.open(**runner, 0)) return 1;
    if (fromMemory) {
        if (!playback.preparing()) return 1;  // did not fit: nothing to measure
        while (playback.preparing()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!playback.fromMemory()) return 1;
        int64_t bytes = 0;
        for (int video = 0; video < 2; ++video) {
            const auto* source =
                dynamic_cast<const quovis::PreDecodedSource*>(playback.source(video));
            if (source) bytes += source->memoryBytes();
        }
        std::printf("PREPARED %.3f %.1f\n", ms(clock.now() - begin) / 1000,
                    double(bytes) / (1024 * 1024));
    }
    // The windows appear and paint their first frames before the clock runs,
    // and the figures are those of playing from there: a record begun now
    // leaves out the first frames, which wait for the readers' first chunks
    // (the open's record ends as restarted).
    playback.pause();
    QApplication::processEvents();
    log.beginSequence(0, {path, second});
    playback.start();
    const quovis::VideoWindows& placed = playback.windows();
    std::fprintf(stderr, "two windows of %dx%d device pixels\n", int(placed.window[0].width()),
                 int(placed.window[0].height()));
    QApplication::exec();
    PlayRun run;
    run.realSeconds = ms(clock.now() - begin) / 1000;
    run.cpuSeconds = cpuSecondsSoFar() - cpuBefore;
    clock.setHandler({});
    if (log.records().empty()) return 1;
    const quovis::SequenceRecord& played = log.records().back();
    run.frames = int(window.videoWindow(0)->framesDrawn());
    run.late = int(played.lateFrames);
    run.failed = int(played.undecodableFrames);
    std::printf("RESULT %d %d %d %.3f %.3f %.3f %.3f %.3f %.1f %d %d", run.frames, run.late,
                run.failed, ms(played.worstLateness), percentile(played.intervals, 0.50),
                percentile(played.intervals, 0.99), run.cpuSeconds, run.realSeconds,
                peakMiBSoFar(), int(played.shortShownFrames),
                quovis::playbackFellShort(played) ? 1 : 0);
    std::printf(" %d %.3f %.3f\n", int(played.pairWorstFramesApart), ms(played.pairWorstApart),
                played.pairTicks > 0
                    ? 100.0 * double(played.pairTicksApart) / double(played.pairTicks)
                    : 0.0);
    return 0;
}

// The child for --paint: the cost of one paint of a 1080p picture in a video
// window, for each layout, from the same picture content.
int paintCost(char** argv) {
    chooseOffscreenPlatform();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    quovis::MainWindow window;
    window.showMaximized();
    QApplication::processEvents();
    quovis::VideoWindow* video = window.videoWindow(0);
    video->setGeometry(0, 0, kWidth, kHeight);
    video->show();
    QApplication::processEvents();
    std::vector<uint8_t> rgb32(std::size_t(kWidth) * kHeight * 4);
    std::vector<uint8_t> rgb24(std::size_t(kWidth) * kHeight * 3);
    for (std::size_t i = 0; i < std::size_t(kWidth) * kHeight; ++i) {
        const uint32_t word = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        std::memcpy(&rgb32[i * 4], &word, 4);
        rgb24[i * 3] = uint8_t(word >> 16);
        rgb24[i * 3 + 1] = uint8_t(word >> 8);
        rgb24[i * 3 + 2] = uint8_t(word);
    }
    const quovis::Picture pictures[2] = {
        {rgb32.data(), kWidth, kHeight, kWidth * 4, quovis::PixelFormat::Rgb32},
        {rgb24.data(), kWidth, kHeight, kWidth * 3, quovis::PixelFormat::Rgb24}};
    quovis::QtPlayerView view(window);
    quovis::QtPlayerClock clock;
    for (const quovis::Picture& picture : pictures) {
        constexpr int kPaints = 200;
        std::vector<ClockTime> costs;
        for (int i = 0; i < kPaints; ++i) {
            const ClockTime before = clock.now();
            video->drawFrame(picture, 0, 0);
            view.presentFrames();
            costs.push_back(clock.now() - before);
        }
        std::printf("paint of a 1080p picture, %d-bit: p50 %.2f ms, p99 %.2f ms\n",
                    picture.format == quovis::PixelFormat::Rgb32 ? 32 : 24, percentile(costs, 0.50),
                    percentile(costs, 0.99));
    }
    return 0;
}

PlayRun playInChild(const std::string& environment, const std::string& self,
                    const std::string& path, const char* bits) {
    const std::string command =
        environment + "\"" + self + "\" --play \"" + path + "\" " + bits + " 2>/dev/null";
    PlayRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        if (std::strncmp(line, "PREPARED ", 9) == 0)
            std::sscanf(line + 9, "%lf %lf", &run.prepareSeconds, &run.decodedMiB);
        if (std::strncmp(line, "RESULT ", 7) != 0) continue;
        run.ok = std::sscanf(line + 7, "%d %d %d %lf %lf %lf %lf %lf %lf %d %d %d %lf %lf",
                             &run.frames, &run.late, &run.failed, &run.worstLateMs, &run.p50Ms,
                             &run.p99Ms, &run.cpuSeconds, &run.realSeconds, &run.peakMiB,
                             &run.shortShown, &run.fellShort, &run.pairApartFrames,
                             &run.pairApartMs, &run.pairApartShare) == 14;
    }
    pclose(pipe);
    return run;
}

// A private X server for the second round, when Xvfb is installed: the
// windows then go through a real window system's painting as well.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return;
        for (int n = 90; n < 100; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(socket)) continue;
            const std::string command = "Xvfb :" + std::to_string(n) +
                                        " -screen 0 3880x1600x24 -nolisten tcp "
                                        ">/dev/null 2>&1 & echo $!";
            FILE* pipe = popen(command.c_str(), "r");
            if (!pipe) return;
            if (std::fscanf(pipe, "%d", &pid_) != 1) pid_ = 0;
            pclose(pipe);
            // The server is up once its socket is there.
            for (int i = 0; i < 500 && !fs::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (fs::exists(socket)) display_ = ":" + std::to_string(n);
            return;
        }
    }
    ~VirtualDisplay() {
        if (pid_ > 0) std::system(("kill " + std::to_string(pid_)).c_str());
    }
    const std::string& display() const { return display_; }

private:
    int pid_ = 0;
    std::string display_;
};

// Whether a DAMON monitor runs on this machine (some virtual machines'
// hosts reclaim memory with one).
bool memoryMonitorRunning() {
    std::error_code error;
    const fs::path kdamonds = "/sys/kernel/mm/damon/admin/kdamonds";
    if (!fs::is_directory(kdamonds, error)) return false;
    for (const auto& entry : fs::directory_iterator(kdamonds, error)) {
        std::ifstream state(entry.path() / "state");
        std::string word;
        if (state >> word && word == "on") return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--play") return playPair(argv);
    if (argc >= 2 && std::string(argv[1]) == "--paint") return paintCost(argv);

    int secondsOfVideo = 10;
    bool with24 = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--24")
            with24 = true;
        else
            secondsOfVideo = std::max(1, std::atoi(argv[i]));
    }
    std::error_code error;
    fs::path self = fs::canonical("/proc/self/exe", error);
    if (error) self = fs::absolute(argv[0]);
    // Two chunks a source, two sources.
    const double chunksMiB = 4.0 * quovis::FrameChunk::kDataBytes / (1024 * 1024);

    // Offscreen always; on a private Xvfb server too when it is installed.
    const VirtualDisplay xvfb;
    std::vector<std::pair<std::string, std::string>> platforms = {{"offscreen", ""}};
    if (!xvfb.display().empty())
        platforms.emplace_back("xvfb", "DISPLAY=" + xvfb.display() + " QT_QPA_PLATFORM=xcb ");
    std::printf("two 1080p videos side by side, %d s each\n", secondsOfVideo);
    if (memoryMonitorRunning())
        std::printf(
            "note: the kernel's memory monitor (DAMON, kdamond) is on: every sampling interval it\n"
            "scans physical memory, which stalls a process holding much of it; the pairs played\n"
            "from memory then show late frames that a machine without it does not.\n");
    std::printf("%-24s | %6s %6s %7s | %5s %6s %6s %8s %7s %7s %6s %7s %5s %5s %5s | %4s %6s %5s\n",
                "clip", "ffmpeg", "cpu %", "MiB", "bits", "frames", "late", "worst ms", "p50 ms",
                "p99 ms", "cpu %", "MiB", "mem", "short", "fell", "pair", "pair", "pair");
    std::printf("%-24s | %6s %6s %7s | %5s %6s %6s %8s %7s %7s %6s %7s %5s %5s %5s | %4s %6s %5s\n",
                "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "max", "ms", "%");
    for (const Codec& codec : kCodecs) {
        for (int fps : {25, 60}) {
            const std::string path = makeClip(codec, fps, secondsOfVideo);
            char name[40];
            std::snprintf(name, sizeof name, "%s-%d", codec.name, fps);
            if (path.empty()) {
                std::printf("%-16s | cannot make the clip\n", name);
                continue;
            }
            const FfmpegRun ffmpeg = ffmpegPair(path);
            const double frames = double(fps) * secondsOfVideo;
            const double speed = ffmpeg.realSeconds > 0 ? frames / ffmpeg.realSeconds / fps : 0.0;
            const double ffmpegCpu =
                ffmpeg.realSeconds > 0 ? 100 * ffmpeg.cpuSeconds / ffmpeg.realSeconds : 0.0;
            std::vector<const char*> kinds = {"32"};
            if (with24) kinds.push_back("24");
            const std::string codecName = codec.name;
            if (fps == 60 && (codecName == "h264-40M" || codecName == "ffv1")) kinds.push_back("mem");
            for (const auto& [platform, environment] : platforms)
                for (const char* bits : kinds) {
                    char label[48];
                    std::snprintf(label, sizeof label, "%s %s", name, platform.c_str());
                    const PlayRun run = playInChild(environment, self.string(), path, bits);
                    if (!run.ok) {
                        std::printf("%-24s | %5.2fx %6.0f %7.1f | %5s the pair did not play\n",
                                    label, speed, ffmpegCpu, ffmpeg.peakMiB, bits);
                        continue;
                    }
                    const double cpu =
                        run.realSeconds > 0 ? 100 * run.cpuSeconds / run.realSeconds : 0;
                    const double memory = run.peakMiB / (ffmpeg.peakMiB + chunksMiB);
                    std::printf(
                        "%-24s | %5.2fx %6.0f %7.1f | %5s %6d %6d %8.1f %7.2f %7.2f %6.0f %7.1f "
                        "%5.2f %5d %5s | %4d %6.1f %5.1f%s\n",
                        label, speed, ffmpegCpu, ffmpeg.peakMiB, bits, run.frames, run.late,
                        run.worstLateMs, run.p50Ms, run.p99Ms, cpu, run.peakMiB, memory,
                        run.shortShown, run.fellShort ? "yes" : "no", run.pairApartFrames,
                        run.pairApartMs, run.pairApartShare,
                        run.failed > 0 ? "  (frames not decoded)" : "");
                    if (run.prepareSeconds >= 0)
                        std::printf("%-24s |   prepared in memory in %.1f s, %.0f MiB decoded\n",
                                    "", run.prepareSeconds, run.decodedMiB);
                    std::fflush(stdout);
                }
        }
    }
    std::printf(
        "ffmpeg: how much faster than real time FFmpeg decodes the pair into 32-bit pixels, its "
        "CPU\n(%% of one core) and peak memory. Then the player: bits of the decoded pictures, "
        "frames painted\nper window, late frames (painted more than half a period after their "
        "due time), the worst\nlateness, the p50 and p99 of the intervals between paints, CPU, "
        "peak memory, and mem = that\npeak over FFmpeg's plus the four read-ahead chunks "
        "(%.0f MiB).\nshort: frames shown less than half a period; fell: whether the playback "
        "log marks the\nsequence's playback short (late or short-shown frames, not counting the "
        "first, above\n%d %% of the frames).\nPair: the most frames the two sides were apart on "
        "screen, the time that stands for, and the\nshare of ticks where they differed.\n"
        "Bits \"mem\": the pair decoded into\nmemory first; its preparation "
        "time and the decoded frames' size follow on a line of their own.\n",
        chunksMiB, quovis::kFellShortPercent);
    return 0;
}
