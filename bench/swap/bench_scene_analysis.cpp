// Times the whole scene-change analysis of 1080p clips (open, decode every
// frame to 24-bit RGB, byte sums, detection, selection) against
// `ffmpeg -i clip -pix_fmt rgb24 -f null -` on the same file in the same run,
// and prints frames per second and the ratio ffmpeg time / analysis time
// (1 means as fast as FFmpeg's own decoding; the goal is 0.9 or more), in
// real time and in processor time (all threads, user and system), which a
// busy machine disturbs less.
//
// Usage: bench_scene_analysis [seconds of video per clip, default 8] [runs, default 5]
// The clips are made with the ffmpeg program on first use and kept in the
// build folder.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchClips.h"
#include "taskmanager/swap/AviFrameReader.h"
#include "taskmanager/swap/AviSceneSource.h"
#include "taskmanager/swap/SceneAnalysis.h"

namespace {

using Clock = std::chrono::steady_clock;
using quovis::bench::Codec;
using quovis::bench::makeClip;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Processor time of every thread of this process so far.
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto time = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return time(usage.ru_utime) + time(usage.ru_stime);
}

struct Times {
    double real = 0;
    double processor = 0;
};

// The shorter of each.
void keepBest(Times& best, const Times& run) {
    if (run.real > 0 && (best.real == 0 || run.real < best.real)) best.real = run.real;
    if (run.processor > 0 && (best.processor == 0 || run.processor < best.processor))
        best.processor = run.processor;
}

const Codec kCodecs[] = {
    {"mpeg4", "-c:v mpeg4 -q:v 4 -bf 2 -g 50"},
    {"h264", "-c:v libx264 -preset veryfast -bf 3 -g 50 -pix_fmt yuv420p"},
    {"mjpeg", "-c:v mjpeg -q:v 4 -pix_fmt yuvj420p"},
};

// FFmpeg's own decoding to RGB24: the times of its whole run, start-up
// included, from its -benchmark report.
Times ffmpegTimes(const std::string& path) {
    const std::string command = "ffmpeg -nostdin -hide_banner -nostats -benchmark -i \"" + path +
                                "\" -pix_fmt rgb24 -f null - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Times times;
    if (!pipe) return times;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        const char* user = std::strstr(line, "utime=");
        const char* system = std::strstr(line, "stime=");
        const char* real = std::strstr(line, "rtime=");
        if (user && system && real) {
            times.processor = std::atof(user + 6) + std::atof(system + 6);
            times.real = std::atof(real + 6);
        }
    }
    pclose(pipe);
    return times;
}

struct Analysis {
    Times times;
    int frames = 0;
};

// Timed from open to the chosen frames, as the auto fill's worker runs it.
Analysis analyse(const std::string& path) {
    Analysis run;
    const Clock::time_point begin = Clock::now();
    const double processorBegin = processorSeconds();
    auto source = quovis::openAviSceneSource(path);
    if (!source) return run;
    quovis::PauseGate gate;
    const int32_t frames = (*source)->frameCount();
    quovis::analyseScenes(**source, {frames, 25, 10}, gate);
    source->reset();
    run.times = {seconds(Clock::now() - begin), processorSeconds() - processorBegin};
    run.frames = frames;
    return run;
}

// The frame reader's decoding alone, open to close: what the analysis adds
// to it is the byte sums and the detection.
Times readerTimes(const std::string& path) {
    const Clock::time_point begin = Clock::now();
    const double processorBegin = processorSeconds();
    quovis::AviFrameReader reader;
    if (reader.open(path) != quovis::FrameReaderOk) return {};
    std::vector<uint8_t> picture(std::size_t(reader.pictureBytes()));
    reader.setOutputBuffer(picture.data(), int32_t(picture.size()));
    while (reader.readNextFrame()) {
    }
    reader.close();
    return {seconds(Clock::now() - begin), processorSeconds() - processorBegin};
}

// The byte sums alone over one 1080p picture, in gigabytes per second.
double byteSumSpeed() {
    std::vector<uint8_t> picture(std::size_t(1920) * 1080 * 3, 77);
    const int rounds = 200;
    uint64_t total = 0;
    const Clock::time_point begin = Clock::now();
    for (int k = 0; k < rounds; ++k) {
        picture[std::size_t(k)] = uint8_t(k);
        total += quovis::byteSum(picture.data(), picture.size());
    }
    const double elapsed = seconds(Clock::now() - begin);
    if (total == 0) std::printf(" ");  // keeps the sums from being optimised away
    return double(picture.size()) * rounds / elapsed / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    const int secondsOfVideo = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::printf(
        "1080p25 clips of %d s, best of %d runs, %u hardware threads; byte sums alone: "
        "%.1f GB/s\n",
        secondsOfVideo, runs, std::thread::hardware_concurrency(), byteSumSpeed());
    std::printf("%-6s %6s | %-23s | %-23s | %-17s | %s\n", "", "", "real time s",
                "processor time s", "ratio", "");
    std::printf("%-6s %6s | %7s %7s %7s | %7s %7s %7s | %8s %8s | %s\n", "clip", "frames", "ffmpeg",
                "reader", "anal.", "ffmpeg", "reader", "anal.", "real", "proc.",
                "analysis frames/s");
    for (const Codec& codec : kCodecs) {
        const std::string path = makeClip(codec, 25, secondsOfVideo);
        if (path.empty()) {
            std::printf("%s: cannot make the clip\n", codec.name);
            continue;
        }
        // Best of several, alternating, so that a passing load on the machine
        // hurts no side more than the others.
        Times analysis, ffmpeg, reader;
        int frames = 0;
        for (int run = 0; run < runs; ++run) {
            const Analysis a = analyse(path);
            if (a.frames == 0) break;
            frames = a.frames;
            keepBest(analysis, a.times);
            keepBest(ffmpeg, ffmpegTimes(path));
            keepBest(reader, readerTimes(path));
        }
        if (frames == 0 || ffmpeg.real == 0) {
            std::printf("%s: cannot be analysed or decoded\n", codec.name);
            continue;
        }
        std::printf("%-6s %6d | %7.3f %7.3f %7.3f | %7.3f %7.3f %7.3f | %8.2f %8.2f | %.1f\n",
                    codec.name, frames, ffmpeg.real, reader.real, analysis.real, ffmpeg.processor,
                    reader.processor, analysis.processor, ffmpeg.real / analysis.real,
                    ffmpeg.processor / analysis.processor, frames / analysis.real);
        std::fflush(stdout);
    }
    std::printf(
        "reader = the frame reader decoding every frame without the analysis;\n"
        "ratio = ffmpeg time / analysis time (above 1: the analysis is faster).\n");
    return 0;
}
