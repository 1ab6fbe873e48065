/*
 * Makes the video clips the tests read, each one the first time it is asked for, in the shared
 * folder QUOVIS_CLIP_DIR. recipe() maps a clip to a file name and to ffmpeg arguments. clipPath()
 * runs ffmpeg when there are arguments and makeDerived() when there are none. Derived clips are
 * either AVI bytes built by hand or edited copies of another clip, which clipPath() makes first if
 * it is missing. Every file is written under a temporary name and renamed into place, so processes
 * running side by side never read half a clip. The rest of the file compares decoded frames:
 * ffmpeg's own rgb24 frames, conversion and opacity checks for 32-bit pixel buffers, and a mean
 * byte difference.
 */
#include "tests/support/TestClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

namespace quovis::testing {
namespace fs = std::filesystem;

namespace {

// The ffmpeg input arguments for its synthetic test pattern; each recipe appends the size, the
// rate and the encoder settings.
const char* kPattern = "-f lavfi -i testsrc=size=";

// name is the file name inside the clip folder, and it is also what clipName() gives back.
struct Recipe {
    const char* name;
    std::string arguments;  // ffmpeg arguments before the output path; empty: derived clip
};

// Every enumerator has a case. Empty arguments send clipPath() to makeDerived() instead of ffmpeg.
Recipe recipe(Clip clip) {
    const std::string p = kPattern;
    switch (clip) {
        case Clip::Mpeg4:
            // A key frame every 10 frames and no B-frames, in contrast to the B-frame variant
            // below.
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
            // An odd width: 35 pixels × 3 bytes = 105 bytes, a row length that is not a multiple
            // of four.
            return {"raw-35x21.avi", p + "35x21:rate=25 -frames:v 12 -c:v rawvideo -pix_fmt bgr24"};
        case Clip::AudioOnly:
            // An audio source only, so the file has no video stream.
            return {"audio-only.avi", "-f lavfi -i sine=duration=0.5 -c:a pcm_s16le"};
        case Clip::Long2500:
            return {"long-2500.avi",
                    p + "16x16:rate=25 -frames:v 2500 -c:v rawvideo -pix_fmt bgr24"};
        case Clip::Frames6MB:
            // Each bgr24 frame is 2000 × 1000 × 3 = 6,000,000 bytes; the clip below has 2400 ×
            // 1600 × 3 = 11,520,000 bytes per frame.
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
        case Clip::Pal8:
            return {"pal8.avi", p + "48x32:rate=25 -frames:v 12 -c:v rawvideo -pix_fmt pal8"};
        case Clip::RawAlpha:
            return {"raw-alpha.avi", p + "24x16:rate=25 -frames:v 4 -vf format=bgra,"
                                         "colorchannelmixer=aa=0.5 -c:v rawvideo -pix_fmt bgra"};
        case Clip::Uyvy:
            return {"uyvy.avi", p + "64x48:rate=25 -frames:v 6 -c:v rawvideo -pix_fmt uyvy422"};
        case Clip::Yuy2:
            return {"yuy2.avi", p + "64x48:rate=25 -frames:v 6 -c:v rawvideo -pix_fmt yuyv422"};
        case Clip::V210:
            return {"v210.avi", p + "96x48:rate=25 -frames:v 6 -c:v v210"};
        case Clip::Yuv422p10:
            return {"ffv1-422p10.avi",
                    p + "64x48:rate=25 -frames:v 6 -c:v ffv1 -pix_fmt yuv422p10le"};
        case Clip::Yuv420p10:
            return {"h264-420p10.avi", p + "64x48:rate=25 -frames:v 6 -c:v libx264 -qp 10 "
                                           "-pix_fmt yuv420p10le -preset fast"};
        case Clip::Mpeg4Joined:
            // Empty arguments: this clip and those below come from makeDerived().
            return {"mpeg4-joined.avi", ""};
        case Clip::Pal4:
            return {"pal4.avi", ""};
        case Clip::Pal1:
            return {"pal1.avi", ""};
        case Clip::Rle8:
            return {"rle8.avi", ""};
        case Clip::Rle4:
            return {"rle4.avi", ""};
        case Clip::Bitfields:
            return {"bitfields.avi", ""};
        case Clip::Mpeg4AllKeys:
            return {"mpeg4-all-keys.avi", ""};
        case Clip::Mpeg4BFramesAllKeys:
            return {"mpeg4-bframes-all-keys.avi", ""};
        case Clip::StartNear2To31:
            return {"start-near-2-31.avi", ""};
        case Clip::NoDecoder:
            return {"no-decoder.avi", ""};
        case Clip::TruncatedHead:
            return {"truncated-head.avi", ""};
        case Clip::TruncatedHalf:
            return {"truncated-half.avi", ""};
        case Clip::Garbage:
            return {"garbage.avi", ""};
    }
    // Reached only for a value outside the enumeration; the empty arguments then send clipPath()
    // to makeDerived(), whose default case refuses.
    return {"unknown", ""};
}

// Combines a random number with a hash of the thread, so temporary names from different processes
// and threads do not collide.
std::string uniqueSuffix() {
    std::random_device device;
    return std::to_string(device()) + "-" +
           std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()) % 100000);
}

// Opens at the end so tellg() gives the size; a file that cannot be opened gives an empty vector.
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

// Least significant byte first: 0x12345678 becomes the bytes 78 56 34 12.
void putLe32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

void putLe16(std::vector<char>& out, uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void putTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Sets the 32-bit size field at `at` to the bytes that follow it.
void closeChunk(std::vector<char>& out, std::size_t at) {
    // The size counts only what follows the size field. A field at offset `at` followed by 40
    // bytes of content gives out.size() = at + 4 + 40, so the size is 40.
    const uint32_t size = uint32_t(out.size() - at - 4);
    for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = char((size >> (8 * i)) & 0xFF);
}

// Writes the tag and a zero size, and returns the offset of that size for closeChunk(). The size
// is measured to the current end, so a chunk must be closed before anything outside it is
// appended; nested chunks therefore close innermost first.
std::size_t openChunk(std::vector<char>& out, const char* tag) {
    putTag(out, tag);
    putLe32(out, 0);
    return out.size() - 4;
}

// An AVI file with one video stream, written by hand for the formats ffmpeg's
// muxer does not write: its frames stored as given, each marked as a key
// frame in the index.
struct HandMadeAvi {
    int32_t width = 0;
    int32_t height = 0;  // positive: rows bottom-up, as bitmaps store them
    uint16_t bitCount = 0;
    // 0 for plain bitmaps, 1 and 2 for the run-length clips, 3 for bit fields, as used below.
    uint32_t compression = 0;
    uint32_t handler = 0;
    // Written as the start field of the stream header.
    uint32_t start = 0;
    std::vector<uint32_t> colours;  // the palette, 0xRRGGBB, or the bit-field masks
    std::vector<std::vector<uint8_t>> frames;
};

// Lays out RIFF "AVI ": an hdrl list holding avih and a strl list (strh and strf), then a movi
// list of frame chunks, then the idx1 index.
std::vector<char> aviBytes(const HandMadeAvi& avi) {
    const bool compressed = avi.compression == 1 || avi.compression == 2;
    const char* frameTag = compressed ? "00dc" : "00db";
    // The largest frame is written as the suggested buffer size in both headers and as the
    // bitmap's image size.
    uint32_t largest = 0;
    for (const auto& f : avi.frames) largest = std::max(largest, uint32_t(f.size()));
    const uint32_t count = uint32_t(avi.frames.size());

    std::vector<char> out;
    putTag(out, "RIFF");
    // The RIFF size placeholder, filled in at the end by closeChunk(out, 4).
    putLe32(out, 0);
    putTag(out, "AVI ");
    const std::size_t hdrl = openChunk(out, "LIST");
    putTag(out, "hdrl");
    const std::size_t avih = openChunk(out, "avih");
    // 40000 microseconds per frame matches 25 frames a second. The flags word 0x10 is the AVI
    // has-index flag. Then come the frame count, no initial frames, one stream, the buffer size,
    // width, height and four reserved words.
    for (uint32_t v : {40000u, 0u, 0u, 0x10u, count, 0u, 1u, largest, uint32_t(avi.width),
                       uint32_t(avi.height), 0u, 0u, 0u, 0u})
        putLe32(out, v);
    closeChunk(out, avih);
    const std::size_t strl = openChunk(out, "LIST");
    putTag(out, "strl");
    const std::size_t strh = openChunk(out, "strh");
    putTag(out, "vids");
    putLe32(out, avi.handler);
    // Flags, priority and language, initial frames, scale, rate, start, length,
    // buffer size, quality, sample size.
    for (uint32_t v : {0u, 0u, 0u, 1u, 25u, avi.start, count, largest, 0xFFFFFFFFu, 0u})
        putLe32(out, v);
    // The frame rectangle as four 16-bit values: left 0, top 0, right width, bottom height.
    for (int32_t v : {0, 0, avi.width, avi.height}) putLe16(out, uint16_t(v));
    closeChunk(out, strh);
    const std::size_t strf = openChunk(out, "strf");
    // Only palettised formats report a colour count; the bit-field masks also go in `colours` but
    // are not counted.
    const bool palette = avi.bitCount <= 8;
    // A 40-byte bitmap header: size, width, height, one plane, bits per pixel, then compression,
    // image size, two resolutions, colours used and colours important.
    for (uint32_t v : {40u, uint32_t(avi.width), uint32_t(avi.height)}) putLe32(out, v);
    putLe16(out, 1);
    putLe16(out, avi.bitCount);
    for (uint32_t v :
         {avi.compression, largest, 0u, 0u, palette ? uint32_t(avi.colours.size()) : 0u, 0u})
        putLe32(out, v);
    // Palette entries are stored blue, green, red, 0: the colour read as a
    // little-endian number.
    for (uint32_t c : avi.colours) putLe32(out, c);
    closeChunk(out, strf);
    closeChunk(out, strl);
    closeChunk(out, hdrl);

    const std::size_t movi = openChunk(out, "LIST");
    // Index offsets are counted from the "movi" tag, so its position is kept.
    const std::size_t moviTag = out.size();
    putTag(out, "movi");
    std::vector<uint32_t> offsets;
    for (const auto& f : avi.frames) {
        offsets.push_back(uint32_t(out.size() - moviTag));
        putTag(out, frameTag);
        putLe32(out, uint32_t(f.size()));
        out.insert(out.end(), f.begin(), f.end());
        // An odd-sized chunk gets one zero byte of padding to keep chunks at even offsets; its
        // size field keeps the unpadded size.
        if (f.size() & 1) out.push_back(0);
    }
    closeChunk(out, movi);
    const std::size_t idx1 = openChunk(out, "idx1");
    for (std::size_t k = 0; k < avi.frames.size(); ++k) {
        putTag(out, frameTag);
        putLe32(out, 0x10);  // a key frame
        // Each offset points at the frame chunk's tag.
        putLe32(out, offsets[k]);
        putLe32(out, uint32_t(avi.frames[k].size()));
    }
    closeChunk(out, idx1);
    // Offset 4 is the RIFF size, closed last so that it covers the whole file.
    closeChunk(out, 4);
    return out;
}

// Bytes of one bitmap row of `bits` bits per pixel, padded to four bytes.
std::size_t rowBytes(int32_t width, int bits) {
    // Width 37 at 4 bits: (148 + 31) / 32 × 4 = 20 bytes. Width 45 at 1 bit: (45 + 31) / 32 × 4 =
    // 8 bytes.
    return std::size_t((width * bits + 31) / 32 * 4);
}

// A palettised clip of a moving diagonal pattern: pixel (x, y) of frame f
// (rows counted from the top) has colour index (x + 2y + 3f) mod the colours.
HandMadeAvi palettised(int32_t width, int32_t height, uint16_t bits, int frames) {
    HandMadeAvi avi;
    avi.width = width;
    avi.height = height;
    avi.bitCount = bits;
    // 16 entries for 4 bits, 2 for 1 bit, 256 for 8 bits.
    const int colours = 1 << bits;
    // Red, green and blue each step by a different amount per index, so neighbouring entries
    // differ in every channel.
    for (int i = 0; i < colours; ++i)
        avi.colours.push_back(uint32_t((i * 16 + 7) % 256) << 16 |
                              uint32_t(255 - (i * 13) % 256) << 8 | uint32_t((i * 57 + 40) % 256));
    if (bits == 1) avi.colours = {0xC81E3C, 0x0ADC5A};  // neither black nor white
    for (int f = 0; f < frames; ++f) {
        std::vector<uint8_t> frame(rowBytes(width, bits) * std::size_t(height), 0);
        for (int32_t y = 0; y < height; ++y) {
            // Bitmaps are stored bottom-up, so top-counted row y goes to storage row height − 1 −
            // y.
            uint8_t* row = frame.data() + rowBytes(width, bits) * std::size_t(height - 1 - y);
            for (int32_t x = 0; x < width; ++x) {
                const int index = (x + 2 * y + 3 * f) % colours;
                const int bit = x * bits;
                // Pixels are packed from the high bits down. At 4 bits, x = 0 shifts by 4 into the
                // high nibble and x = 1 shifts by 0. At 1 bit, x = 3 shifts by 8 − 1 − 3 = 4.
                row[bit / 8] |= uint8_t(index << (8 - bits - bit % 8));
            }
        }
        avi.frames.push_back(frame);
    }
    return avi;
}

// A run-length coded clip (compression 1 for 8 bits, 2 for 4 bits): every
// pixel its own run of one, rows bottom-up, each ended, the last one ending
// the bitmap.
HandMadeAvi runLength(uint16_t bits) {
    // Reuses the palette, size and frame count of a 24×16 palettised clip, and then replaces each
    // frame with its coded form.
    HandMadeAvi avi = palettised(24, 16, bits, 4);
    avi.compression = bits == 8 ? 1 : 2;
    for (int f = 0; f < 4; ++f) {
        std::vector<uint8_t> coded;
        // Rows are coded bottom row first, while the index uses the same top-counted y as
        // palettised(), so both describe the same picture.
        for (int32_t y = avi.height - 1; y >= 0; --y) {
            for (int32_t x = 0; x < avi.width; ++x) {
                const int index = (x + 2 * y + 3 * f) % (1 << bits);
                coded.push_back(1);
                // At 4 bits the single pixel sits in the high nibble of the value byte.
                coded.push_back(uint8_t(bits == 8 ? index : index << 4));
            }
            coded.push_back(0);
            // 0,0 ends a row; 0,1 ends the bitmap and is given to the last coded row, y = 0.
            coded.push_back(y == 0 ? 1 : 0);
        }
        avi.frames[std::size_t(f)] = coded;
    }
    return avi;
}

HandMadeAvi bitFields() {
    HandMadeAvi avi;
    avi.width = 24;
    avi.height = 16;
    avi.bitCount = 16;
    avi.compression = 3;
    // With 16 bits these masks follow the header, and the colour count stays 0.
    avi.colours = {0xF800, 0x07E0, 0x001F};  // red, green and blue masks: 5-6-5
    for (int f = 0; f < 4; ++f) {
        // rowBytes(24, 16) = 48, so 768 bytes per frame; the bytes form an arbitrary pattern that
        // shifts from frame to frame.
        std::vector<uint8_t> frame(rowBytes(24, 16) * 16);
        for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(i * 7 + f * 31);
        avi.frames.push_back(frame);
    }
    return avi;
}

// Marks every entry of a copy's idx1 index as a key frame.
bool markEveryFrameKey(Clip from, const std::string& path) {
    // The source clip comes from clipPath(), so it is made first if it is missing.
    std::vector<char> bytes = readAll(clipPath(from));
    const std::string tag = "idx1";
    auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
    // Fails when there is no "idx1" or fewer than 8 bytes from the tag to the end of the file.
    if (at == bytes.end() || bytes.end() - at < 8) return false;
    const std::size_t begin = std::size_t(at - bytes.begin()) + 8;
    const std::size_t size = uint8_t(at[4]) | std::size_t(uint8_t(at[5])) << 8 |
                             std::size_t(uint8_t(at[6])) << 16 | std::size_t(uint8_t(at[7])) << 24;
    // Each entry is 16 bytes with its flags at offset 4. The walk stops at the end of the declared
    // index or of the file, whichever comes first.
    for (std::size_t entry = begin; entry + 16 <= std::min(bytes.size(), begin + size); entry += 16)
        bytes[entry + 4] = char(uint8_t(bytes[entry + 4]) | 0x10);
    return writeWhole(path, bytes);
}

bool makeDerived(Clip clip, const std::string& path) {
    switch (clip) {
        case Clip::Pal4:
            // 37 pixels at 4 bits is 18.5 bytes, so each row ends mid-byte and is padded to 20.
            return writeWhole(path, aviBytes(palettised(37, 20, 4, 12)));
        case Clip::Pal1:
            // 45 pixels at 1 bit need 6 bytes, padded to 8.
            return writeWhole(path, aviBytes(palettised(45, 20, 1, 12)));
        case Clip::Rle8:
            return writeWhole(path, aviBytes(runLength(8)));
        case Clip::Rle4:
            return writeWhole(path, aviBytes(runLength(4)));
        case Clip::Bitfields:
            return writeWhole(path, aviBytes(bitFields()));
        case Clip::Mpeg4AllKeys:
            return markEveryFrameKey(Clip::Mpeg4, path);
        case Clip::Mpeg4BFramesAllKeys:
            return markEveryFrameKey(Clip::Mpeg4BFrames, path);
        case Clip::StartNear2To31: {
            HandMadeAvi avi;
            avi.width = 8;
            avi.height = 8;
            avi.bitCount = 24;
            // 0x7FFFFFFF is 2^31 − 1, the largest positive 32-bit start.
            avi.start = 0x7FFFFFFF;
            // One 8×8 frame at 24 bits: 192 bytes, all 0x80.
            avi.frames.push_back(std::vector<uint8_t>(8 * 8 * 3, 0x80));
            return writeWhole(path, aviBytes(avi));
        }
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
            // Fails if no code was found to replace.
            return replaced > 0 && writeWhole(path, bytes);
        }
        case Clip::TruncatedHead: {
            std::vector<char> bytes = readAll(clipPath(Clip::Mpeg4));
            // Keeps at most the first 300 bytes.
            bytes.resize(std::min<std::size_t>(bytes.size(), 300));
            return writeWhole(path, bytes);
        }
        case Clip::Mpeg4Joined: {
            std::vector<char> bytes = readAll(clipPath(Clip::Mpeg4));
            if (bytes.empty()) return false;
            // The copy is needed because a vector cannot be inserted into itself from its own
            // iterators.
            const std::vector<char> once = bytes;
            bytes.insert(bytes.end(), once.begin(), once.end());
            return writeWhole(path, bytes);
        }
        case Clip::TruncatedHalf: {
            std::vector<char> bytes = readAll(clipPath(Clip::Mpeg4BFrames));
            // Keeps 55 percent of the bytes: 10000 becomes 5500.
            bytes.resize(bytes.size() * 55 / 100);
            return writeWhole(path, bytes);
        }
        case Clip::Garbage: {
            // A fixed seed, so every run writes the same 20000 bytes.
            std::mt19937 random(5);
            std::vector<char> bytes(20000);
            for (char& c : bytes) c = char(random() & 0xFF);
            return writeWhole(path, bytes);
        }
        // Clips with ffmpeg arguments never come here.
        default:
            return false;
    }
}

}  // namespace

std::string clipName(Clip clip) {
    return recipe(clip).name;
}

std::string clipFolderFile(const std::string& name) {
    // Creates the folder on every call; if it already exists, this does nothing.
    fs::create_directories(QUOVIS_CLIP_DIR);
    return (fs::path(QUOVIS_CLIP_DIR) / name).string();
}

bool makeWithFfmpeg(const std::string& arguments, const std::string& path) {
    // An existing file counts as made, whatever it holds.
    if (fs::exists(path)) return true;
    const fs::path target(path);
    // The temporary name keeps the extension, because ffmpeg picks the container from it:
    // /c/mpeg4.avi is written as /c/mpeg4.<suffix>.part.avi.
    const std::string temp =
        (target.parent_path() /
         (target.stem().string() + "." + uniqueSuffix() + ".part" + target.extension().string()))
            .string();
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " \"" + temp + "\"";
    if (std::system(command.c_str()) != 0) {
        // A failed run leaves no partial file behind.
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
    // A clip made earlier, by this process or another, is used as it is.
    if (fs::exists(path)) return path;
    const bool made =
        r.arguments.empty() ? makeDerived(clip, path) : makeWithFfmpeg(r.arguments, path);
    // A clip that cannot be made fails the test, and the caller gets an empty path.
    EXPECT_TRUE(made) << "cannot make test clip " << path;
    return made ? path : std::string();
}

// ffmpeg's decoding of a clip as reference frames of width × height × 3 bytes each, cached beside
// the clip as a .rgb file. The caller's size must match the clip: at 96×64 a frame is 18432 bytes.
// A partial frame at the end is dropped.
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

// Reads each pixel as a 32-bit word in host byte order and takes bits 16–23 as red, 8–15 as green
// and 0–7 as blue. `stride` is the byte distance between rows and may be more than width × 4.
std::vector<uint8_t> rgb24FromRgb32(const uint8_t* pixels, int width, int height,
                                    std::size_t stride) {
    std::vector<uint8_t> rgb;
    rgb.reserve(std::size_t(width) * std::size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + std::size_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            uint32_t word;
            std::memcpy(&word, row + std::size_t(x) * 4, 4);
            rgb.push_back(uint8_t(word >> 16));
            rgb.push_back(uint8_t(word >> 8));
            rgb.push_back(uint8_t(word));
        }
    }
    return rgb;
}

// True only when the top byte of every pixel word is 0xFF; stops at the first pixel that is not.
bool rgb32Opaque(const uint8_t* pixels, int width, int height, std::size_t stride) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + std::size_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            uint32_t word;
            std::memcpy(&word, row + std::size_t(x) * 4, 4);
            if ((word >> 24) != 0xFF) return false;
        }
    }
    return true;
}

double meanDifference(const std::vector<uint8_t>& a, const uint8_t* b, std::size_t size) {
    // A size mismatch or an empty buffer gives 255, the largest possible mean, so any tolerance
    // check fails.
    if (a.size() != size || size == 0) return 255.0;
    uint64_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum += uint64_t(std::abs(int(a[i]) - int(b[i])));
    // Example: a = {10, 20} and b = {13, 20} give 3 / 2 = 1.5.
    return double(sum) / double(size);
}

}  // namespace quovis::testing
