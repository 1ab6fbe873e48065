/*
 * Finds the header of the first video stream in an AVI file by reading at most its first mebibyte
 * and walking its RIFF chunks. readAviStreamHeader checks the RIFF 'AVI ' signature and hands the
 * buffer to a Walker. The Walker descends through LIST 'hdrl' into each LIST 'strl', and stops at
 * LIST 'movi' or once a stream list has filled the result. The result is built in a local header
 * and copied to the caller only on success, so a failed read leaves out unchanged.
 */
#include "media/AviHeader.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace quovis::media {
namespace {

// The header list of an AVI file sits at its start; this is far more than any
// real file needs and bounds the work on garbage.
constexpr std::size_t kHeaderReadLimit = 1 << 20;

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int16_t le16s(const uint8_t* p) {
    return int16_t(uint16_t(p[0] | p[1] << 8));
}

bool isTag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// found is shared by every level of the recursion: once one stream list succeeds, each enclosing
// walk loop stops as well.
struct Walker {
    const uint8_t* data;
    std::size_t size;
    AviStreamHeader& out;
    bool found = false;

    // Walks the chunks of [begin, end): descends into LIST 'hdrl' and 'strl'.
    void walk(std::size_t begin, std::size_t end, int depth) {
        std::size_t pos = begin;
        while (!found && pos + 8 <= end) {
            const uint8_t* chunk = data + pos;
            const std::size_t length = le32(chunk + 4);
            // A length reaching past the buffer or the enclosing list is cut at its end, so a
            // nested walk never reads beyond it.
            const std::size_t bodyEnd = std::min(end, pos + 8 + length);
            // The depth cap bounds recursion through nested lists in a damaged file.
            if (isTag(chunk, "LIST") && pos + 12 <= end && depth < 3) {
                if (isTag(chunk + 8, "hdrl") || isTag(chunk + 8, "strl")) {
                    if (isTag(chunk + 8, "strl")) {
                        // A stream list that is not video returns false, and the walk goes on to
                        // the next stream's list.
                        if (readStreamList(pos + 12, bodyEnd)) return;
                    } else {
                        walk(pos + 12, bodyEnd, depth + 1);
                    }
                } else if (isTag(chunk + 8, "movi")) {
                    return;  // the headers are over
                }
            }
            // Chunk bodies are padded to an even size: a chunk of length 5 moves pos by 8 + 5 + 1
            // = 14.
            pos += 8 + length + (length & 1);
        }
    }

    bool readStreamList(std::size_t begin, std::size_t end) {
        const uint8_t* strh = nullptr;
        std::size_t strhSize = 0;
        const uint8_t* strf = nullptr;
        std::size_t strfSize = 0;
        for (std::size_t pos = begin; pos + 8 <= end;) {
            const uint8_t* chunk = data + pos;
            const std::size_t length = le32(chunk + 4);
            // Each chunk is cut to what lies inside the list; a later strh or strf replaces an
            // earlier one.
            const std::size_t avail = std::min(length, end - pos - 8);
            if (isTag(chunk, "strh")) {
                strh = chunk + 8;
                strhSize = avail;
            } else if (isTag(chunk, "strf")) {
                strf = chunk + 8;
                strfSize = avail;
            }
            pos += 8 + length + (length & 1);
        }
        // 40 bytes of stream header reach the length field; 56 bytes reach the frame rectangle,
        // stored as four signed 16-bit values.
        if (!strh || strhSize < 40 || !isTag(strh, "vids")) return false;
        out.handler = le32(strh + 4);
        out.scale = int32_t(le32(strh + 20));
        out.rate = int32_t(le32(strh + 24));
        out.start = int32_t(le32(strh + 28));
        out.length = int32_t(le32(strh + 32));
        if (strhSize >= 56) {
            out.frame.left = le16s(strh + 48);
            out.frame.top = le16s(strh + 50);
            out.frame.right = le16s(strh + 52);
            out.frame.bottom = le16s(strh + 54);
        }
        // A video strf begins with a bitmap info header, whose first 20 bytes hold the width,
        // height and compression.
        if (strf && strfSize >= 20) {
            out.formatWidth = int32_t(le32(strf + 4));
            out.formatHeight = int32_t(le32(strf + 8));
            out.compression = le32(strf + 16);
        }
        found = true;
        return true;
    }
};

}  // namespace

bool readAviStreamHeader(const std::string& path, AviStreamHeader& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::vector<uint8_t> head(kHeaderReadLimit);
    file.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    const std::size_t got = std::size_t(file.gcount());
    // The walk starts at offset 12, right after the RIFF size and the 'AVI ' form type.
    if (got < 12 || !isTag(head.data(), "RIFF") || !isTag(head.data() + 8, "AVI ")) return false;
    AviStreamHeader header;
    Walker walker{head.data(), got, header};
    walker.walk(12, got, 0);
    if (!walker.found) return false;
    out = header;
    return true;
}

}  // namespace quovis::media
