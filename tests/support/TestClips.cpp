#include "tests/support/TestClips.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

namespace quovis::testing {
namespace fs = std::filesystem;

namespace {

const char* kPattern = "-f lavfi -i testsrc=size=";

struct Recipe {
    const char* name;
    std::string arguments;  // ffmpeg arguments before the output path; empty: derived clip
};

Recipe recipe(Clip clip) {
    const std::string p = kPattern;
    switch (clip) {
        case Clip::Mpeg4:
            return {"mpeg4.avi", p + "96x64:rate=25 -frames:v 30 -c:v mpeg4 -g 10 -bf 0 -q:v 4"};
        case Clip::Mpeg4BFrames:
            return {"mpeg4-bframes.avi",
                    p + "96x64:rate=25 -frames:v 30 -c:v mpeg4 -g 12 -bf 2 -q:v 4"};
        case Clip::H264BFrames:
            return {"h264-bframes.avi", p + "96x64:rate=25 -frames:v 30 -c:v libx264 -g 12 -bf 3 "
                                            "-pix_fmt yuv420p -preset fast"};
        case Clip::Mjpeg:
            return {"mjpeg.avi", p + "96x64:rate=25 -frames:v 20 -c:v mjpeg -q:v 3 "
                                     "-pix_fmt yuvj420p"};
        case Clip::Ffv1:
            return {"ffv1.avi", p + "96x64:rate=25 -frames:v 20 -c:v ffv1"};
        case Clip::RawOddWidth:
            return {"raw-35x21.avi", p + "35x21:rate=25 -frames:v 12 -c:v rawvideo -pix_fmt bgr24"};
        case Clip::AudioOnly:
            return {"audio-only.avi", "-f lavfi -i sine=duration=0.5 -c:a pcm_s16le"};
        case Clip::Long2500:
            return {"long-2500.avi",
                    p + "16x16:rate=25 -frames:v 2500 -c:v rawvideo -pix_fmt bgr24"};
        case Clip::Frames6MB:
            return {"frames-6mb.avi",
                    p + "2000x1000:rate=25 -frames:v 4 -c:v rawvideo -pix_fmt bgr24"};
        case Clip::Frames11MB:
            return {"frames-11mb.avi",
                    p + "2400x1600:rate=25 -frames:v 3 -c:v rawvideo -pix_fmt bgr24"};
        case Clip::Mp4H264:
            return {"h264-bframes.mp4", p + "96x64:rate=25 -frames:v 30 -c:v libx264 -g 12 -bf 3 "
                                            "-pix_fmt yuv420p -preset fast"};
        case Clip::MkvH264:
            return {"h264-bframes.mkv", p + "96x64:rate=25 -frames:v 30 -c:v libx264 -g 12 -bf 3 "
                                            "-pix_fmt yuv420p -preset fast"};
        case Clip::TsMpeg2:
            return {"mpeg2-bframes.ts",
                    p + "96x64:rate=25 -frames:v 30 -c:v mpeg2video -g 12 -bf 2 -q:v 4"};
        case Clip::XvidPacked:
            return {"xvid-packed.avi",
                    p + "96x64:rate=25 -frames:v 30 -c:v libxvid -g 12 -bf 2 -q:v 4"};
        case Clip::NoDecoder:
            return {"no-decoder.avi", ""};
        case Clip::TruncatedHead:
            return {"truncated-head.avi", ""};
        case Clip::TruncatedHalf:
            return {"truncated-half.avi", ""};
        case Clip::Garbage:
            return {"garbage.avi", ""};
    }
    return {"unknown", ""};
}

std::string uniqueSuffix() {
    std::random_device device;
    return std::to_string(device()) + "-" +
           std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()) % 100000);
}

std::vector<char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<char> bytes(std::size_t(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

// Writes bytes under a temporary name and renames it into place, so test
// processes running side by side never see half a clip.
bool writeWhole(const std::string& path, const std::vector<char>& bytes) {
    const std::string temp = path + "." + uniqueSuffix() + ".part";
    {
        std::ofstream out(temp, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    fs::rename(temp, path, error);
    return !error;
}

bool makeDerived(Clip clip, const std::string& path) {
    switch (clip) {
        case Clip::NoDecoder: {
            std::vector<char> bytes = readAll(clipPath(Clip::Mpeg4));
            // The codec code sits in the stream header and in the format.
            const std::size_t headerEnd = std::min<std::size_t>(bytes.size(), 8192);
            int replaced = 0;
            for (std::size_t i = 0; i + 4 <= headerEnd; ++i) {
                if (std::equal(bytes.begin() + long(i), bytes.begin() + long(i) + 4, "FMP4")) {
                    std::copy_n("QZ42", 4, bytes.begin() + long(i));
                    ++replaced;
                }
            }
            return replaced > 0 && writeWhole(path, bytes);
        }
        case Clip::TruncatedHead: {
            std::vector<char> bytes = readAll(clipPath(Clip::Mpeg4));
            bytes.resize(std::min<std::size_t>(bytes.size(), 300));
            return writeWhole(path, bytes);
        }
        case Clip::TruncatedHalf: {
            std::vector<char> bytes = readAll(clipPath(Clip::Mpeg4BFrames));
            bytes.resize(bytes.size() * 55 / 100);
            return writeWhole(path, bytes);
        }
        case Clip::Garbage: {
            std::mt19937 random(5);
            std::vector<char> bytes(20000);
            for (char& c : bytes) c = char(random() & 0xFF);
            return writeWhole(path, bytes);
        }
        default:
            return false;
    }
}

}  // namespace

std::string clipName(Clip clip) {
    return recipe(clip).name;
}

std::string clipFolderFile(const std::string& name) {
    fs::create_directories(QUOVIS_CLIP_DIR);
    return (fs::path(QUOVIS_CLIP_DIR) / name).string();
}

bool makeWithFfmpeg(const std::string& arguments, const std::string& path) {
    if (fs::exists(path)) return true;
    const fs::path target(path);
    const std::string temp =
        (target.parent_path() /
         (target.stem().string() + "." + uniqueSuffix() + ".part" + target.extension().string()))
            .string();
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " \"" + temp + "\"";
    if (std::system(command.c_str()) != 0) {
        fs::remove(temp);
        return false;
    }
    std::error_code error;
    fs::rename(temp, path, error);
    return !error;
}

std::string clipPath(Clip clip) {
    const Recipe r = recipe(clip);
    const std::string path = clipFolderFile(r.name);
    if (fs::exists(path)) return path;
    const bool made =
        r.arguments.empty() ? makeDerived(clip, path) : makeWithFfmpeg(r.arguments, path);
    EXPECT_TRUE(made) << "cannot make test clip " << path;
    return made ? path : std::string();
}

std::vector<std::vector<uint8_t>> ffmpegFrames(Clip clip, int width, int height) {
    const std::string source = clipPath(clip);
    const std::string rgb = source + ".rgb";
    const bool made = makeWithFfmpeg("-i \"" + source +
                                         "\" -fps_mode passthrough -f rawvideo "
                                         "-pix_fmt rgb24",
                                     rgb);
    EXPECT_TRUE(made) << "cannot decode " << source << " with ffmpeg";
    std::vector<std::vector<uint8_t>> frames;
    const std::vector<char> bytes = readAll(rgb);
    const std::size_t frameBytes = std::size_t(width) * std::size_t(height) * 3;
    for (std::size_t at = 0; at + frameBytes <= bytes.size(); at += frameBytes)
        frames.emplace_back(bytes.begin() + long(at), bytes.begin() + long(at + frameBytes));
    return frames;
}

double meanDifference(const std::vector<uint8_t>& a, const uint8_t* b, std::size_t size) {
    if (a.size() != size || size == 0) return 255.0;
    uint64_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum += uint64_t(std::abs(int(a[i]) - int(b[i])));
    return double(sum) / double(size);
}

}  // namespace quovis::testing
