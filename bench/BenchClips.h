#pragma once
// 1080p test clips for the benchmarks, made with the ffmpeg program on first
// use and kept in the build folder (QUOVIS_BENCH_DIR, set by each benchmark).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quovis::bench {

struct Codec {
    const char* name;
    const char* options;  // ffmpeg's encoder options
};

// The clip of `codec` at `fps` frames per second and `secondsOfVideo` long,
// or "" when ffmpeg cannot make it.
inline std::string makeClip(const Codec& codec, int fps, int secondsOfVideo) {
    namespace fs = std::filesystem;
    fs::create_directories(QUOVIS_BENCH_DIR);
    const std::string path = std::string(QUOVIS_BENCH_DIR) + "/" + codec.name + "-1080p" +
                             std::to_string(fps) + "-" + std::to_string(secondsOfVideo) + "s.avi";
    if (fs::exists(path)) return path;
    const std::string temp = path + ".part.avi";
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
        "testsrc2=size=1920x1080:rate=" +
        std::to_string(fps) + " -frames:v " + std::to_string(fps * secondsOfVideo) + " " +
        codec.options + " \"" + temp + "\"";
    std::fprintf(stderr, "making %s\n", path.c_str());
    if (std::system(command.c_str()) != 0) return "";
    fs::rename(temp, path);
    return path;
}

}  // namespace quovis::bench
