// Decodes 1080p clips (MPEG-4, H.264, MJPEG, FFV1, packed 4:2:2 UYVY, 10-bit
// v210 and 10-bit H.264 at 25 and 60 frames per second) through
// AviFrameReader and through two AviVideoSources advanced together as the
// common clock does (in 24-bit and in the player's 32-bit pictures), and
// prints the frames per second next to `ffmpeg -i clip -pix_fmt rgb24 -f
// null -` on the same file in the same run; and how fast a clip's frames are
// counted to the end of its file (the properties panel and --check do it).
//
// Usage: bench_video [seconds of video per clip, default 4]
// The clips are made with the ffmpeg program on first use and kept in the
// build folder.

#include <algorithm>
#include <chrono>
#include <cstdio>

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#endif
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchClips.h"
#include "media/FrameCount.h"
#include "player/video/AviVideoSource.h"
#include "taskmanager/swap/AviFrameReader.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

using quovis::bench::Codec;
using quovis::bench::makeClip;

const Codec kCodecs[] = {
    {"mpeg4", "-c:v mpeg4 -q:v 4 -bf 2 -g 50"},
    {"h264", "-c:v libx264 -preset veryfast -bf 3 -g 50 -pix_fmt yuv420p"},
    {"mjpeg", "-c:v mjpeg -q:v 4 -pix_fmt yuvj420p"},
    {"ffv1", "-c:v ffv1 -pix_fmt yuv420p"},
    {"uyvy", "-c:v rawvideo -pix_fmt uyvy422"},
    {"v210", "-c:v v210"},
    {"h264-10bit", "-c:v libx264 -preset veryfast -bf 3 -g 50 -pix_fmt yuv420p10le"},
};

// FFmpeg's own decoding to RGB24, timed by its -benchmark report (real time of
// the whole run, start-up included).
double ffmpegFps(const std::string& path, int frames) {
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
    return rtime > 0 ? frames / rtime : 0;
}

// Timed from open to close, as ffmpeg's figure covers its whole run.
double readerFps(const std::string& path, int& frames) {
    const Clock::time_point begin = Clock::now();
    quovis::AviFrameReader reader;
    if (reader.open(path) != quovis::FrameReaderOk) return 0;
    std::vector<uint8_t> picture(std::size_t(reader.pictureBytes()));
    reader.setOutputBuffer(picture.data(), int32_t(picture.size()));
    frames = 0;
    while (reader.readNextFrame()) ++frames;
    reader.close();
    return frames / seconds(Clock::now() - begin);
}

// Two sources of the same clip, one frame each per tick, decoding into
// format; ticks per second.
double twoSourcesFps(const std::string& path, quovis::PixelFormat format) {
    quovis::AviVideoSource a(format);
    quovis::AviVideoSource b(format);
    if (!a.open(path, nullptr) || !b.open(path, nullptr)) return 0;
    if (!a.start(0) || !b.start(0)) return 0;
    const Clock::time_point begin = Clock::now();
    int ticks = 0;
    while (a.nextFrame(false) && b.nextFrame(false)) ++ticks;
    const double elapsed = seconds(Clock::now() - begin);
    a.stop();
    b.stop();
    a.close();
    b.close();
    return ticks / elapsed;
}

// Frames counted to the end of the file per second (decoded, not
// converted).
double countFps(const std::string& path) {
    const Clock::time_point begin = Clock::now();
    const quovis::Result<quovis::media::FrameCounts> counted = quovis::media::countFrames(path);
    if (!counted) return 0;
    return double(counted->decodable) / seconds(Clock::now() - begin);
}

}  // namespace

int main(int argc, char** argv) {
    const int secondsOfVideo = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    std::printf("1080p clips of %d s, %u hardware threads\n", secondsOfVideo,
                std::thread::hardware_concurrency());
    std::printf("%-15s %6s | %9s %9s %6s | %9s %9s %8s | %9s\n", "clip", "frames", "ffmpeg",
                "reader", "ratio", "2 src 24", "2 src 32", "x real", "count");
    for (const Codec& codec : kCodecs) {
        for (int fps : {25, 60}) {
            const std::string path = makeClip(codec, fps, secondsOfVideo);
            if (path.empty()) {
                std::printf("%s %d: cannot make the clip\n", codec.name, fps);
                continue;
            }
            // Best of three, alternating, so that a passing load on the
            // machine hurts neither side more than the other.
            int frames = 0;
            double reader = 0, ffmpeg = 0, two24 = 0, two32 = 0, count = 0;
            for (int run = 0; run < 3; ++run) {
                reader = std::max(reader, readerFps(path, frames));
                ffmpeg = std::max(ffmpeg, ffmpegFps(path, frames));
                two24 = std::max(two24, twoSourcesFps(path, quovis::PixelFormat::Rgb24));
                two32 = std::max(two32, twoSourcesFps(path, quovis::PixelFormat::Rgb32));
                count = std::max(count, countFps(path));
            }
            char name[32];
            std::snprintf(name, sizeof name, "%s-%d", codec.name, fps);
            std::printf("%-15s %6d | %9.1f %9.1f %6.2f | %9.1f %9.1f %8.2f | %9.1f\n", name, frames,
                        ffmpeg, reader, ffmpeg > 0 ? reader / ffmpeg : 0.0, two24, two32,
                        two32 / fps, count);
            std::fflush(stdout);
        }
    }
    std::printf(
        "ffmpeg, reader: frames per second decoded to RGB24; ratio = reader / ffmpeg.\n"
        "2 src 24, 2 src 32: ticks per second with two AviVideoSources advanced together,\n"
        "decoding into 24-bit RGB and into the player's 32-bit pictures;\n"
        "x real = the 32-bit figure over the clip's frame rate (above 1: both play in real "
        "time);\n"
        "count: frames per second counted to the end of the file (decoded, not converted):\n"
        "a 10-minute clip at 25 frames per second takes 15000 / count seconds.\n");
    return 0;
}
