// Times the whole scene-change analysis of 1080p clips (open, decode every
// frame to 24-bit RGB, byte sums, detection, selection) against
// `ffmpeg -i clip -pix_fmt rgb24 -f null -` on the same file in the same run,
// and prints frames per second and the ratio ffmpeg time / analysis time
// (1 means as fast as FFmpeg's own decoding; the goal is 0.9 or more).
//
// Usage: bench_scene_analysis [seconds of video per clip, default 8]
// The clips are made with the ffmpeg program on first use and kept in the
// build folder.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchClips.h"
#include "taskmanager/swap/AviSceneSource.h"
#include "taskmanager/swap/SceneAnalysis.h"

namespace {

using Clock = std::chrono::steady_clock;
using quovis::bench::Codec;
using quovis::bench::makeClip;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

const Codec kCodecs[] = {
    {"mpeg4", "-c:v mpeg4 -q:v 4 -bf 2 -g 50"},
    {"h264", "-c:v libx264 -preset veryfast -bf 3 -g 50 -pix_fmt yuv420p"},
    {"mjpeg", "-c:v mjpeg -q:v 4 -pix_fmt yuvj420p"},
};

// FFmpeg's own decoding to RGB24: real time of its whole run, start-up
// included, from its -benchmark report.
double ffmpegSeconds(const std::string& path) {
    const std::string command = "ffmpeg -nostdin -hide_banner -nostats -benchmark -i \"" + path +
                                "\" -pix_fmt rgb24 -f null - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 0;
    double rtime = 0;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        const char* at = std::strstr(line, "rtime=");
        if (at) rtime = std::atof(at + 6);
    }
    pclose(pipe);
    return rtime;
}

struct Analysis {
    double seconds = 0;
    int frames = 0;
    std::size_t sceneChanges = 0;
    int skipped = 0;
};

// Timed from open to the chosen frames, as the auto fill's worker runs it.
Analysis analyse(const std::string& path) {
    Analysis run;
    const Clock::time_point begin = Clock::now();
    auto source = quovis::openAviSceneSource(path);
    if (!source) return run;
    quovis::PauseGate gate;
    const int32_t frames = (*source)->frameCount();
    const quovis::SceneAnalysisOutcome outcome =
        quovis::analyseScenes(**source, {frames, 25, 10}, gate);
    source->reset();
    run.seconds = seconds(Clock::now() - begin);
    run.frames = frames;
    run.sceneChanges = outcome.sceneChanges.size();
    run.skipped = outcome.skippedFrames;
    return run;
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
    std::printf("1080p25 clips of %d s, %u hardware threads; byte sums alone: %.1f GB/s\n",
                secondsOfVideo, std::thread::hardware_concurrency(), byteSumSpeed());
    std::printf("%-8s %6s | %10s %10s | %9s %9s | %6s | %s\n", "clip", "frames", "ffmpeg s",
                "analysis s", "ffmpeg/s", "analysis/s", "ratio", "scene changes");
    for (const Codec& codec : kCodecs) {
        const std::string path = makeClip(codec, 25, secondsOfVideo);
        if (path.empty()) {
            std::printf("%s: cannot make the clip\n", codec.name);
            continue;
        }
        // Best of three, alternating, so that a passing load on the machine
        // hurts neither side more than the other.
        Analysis best;
        double ffmpeg = 0;
        for (int run = 0; run < 3; ++run) {
            const Analysis analysis = analyse(path);
            if (analysis.frames == 0) break;
            if (best.seconds == 0 || analysis.seconds < best.seconds) best = analysis;
            const double f = ffmpegSeconds(path);
            if (f > 0 && (ffmpeg == 0 || f < ffmpeg)) ffmpeg = f;
        }
        if (best.frames == 0 || ffmpeg == 0) {
            std::printf("%s: cannot be analysed or decoded\n", codec.name);
            continue;
        }
        std::printf("%-8s %6d | %10.3f %10.3f | %9.1f %9.1f | %6.2f | %zu (%d frames skipped)\n",
                    codec.name, best.frames, ffmpeg, best.seconds, best.frames / ffmpeg,
                    best.frames / best.seconds, ffmpeg / best.seconds, best.sceneChanges,
                    best.skipped);
        std::fflush(stdout);
    }
    std::printf("ratio = ffmpeg time / analysis time (above 1: the analysis is faster).\n");
    return 0;
}
