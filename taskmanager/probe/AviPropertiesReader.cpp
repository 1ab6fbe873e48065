#include "taskmanager/probe/AviPropertiesReader.h"

#include <cstring>

#include "taskmanager/swap/AviFrameReader.h"

namespace quovis {

namespace {

// The names bitmap tools give the numbered compressions of a bitmap format;
// 0 when the code is a four-character code.
uint32_t bitmapCompressionName(uint32_t compression) {
    switch (compression) {
        case 0:
            return media::fourCC('D', 'I', 'B', ' ');  // uncompressed RGB
        case 1:
            return media::fourCC('R', 'L', 'E', '8');
        case 2:
            return media::fourCC('R', 'L', 'E', '4');
        case 3:
            return media::fourCC('B', 'I', 'T', 'F');  // bit fields
        case 4:
            return media::fourCC('J', 'P', 'E', 'G');
        case 5:
            return media::fourCC('P', 'N', 'G', ' ');
        default:
            return 0;
    }
}

}  // namespace

void maskedFourCC(uint32_t handler, uint32_t compression, char out[5]) {
    uint32_t code = handler;
    if (!code) code = bitmapCompressionName(compression);
    if (!code) code = compression;
    for (int i = 0; i < 4; ++i) {
        const char c = char((code >> (8 * i)) & 0x7F);
        out[i] = c < 0x20 || c == 0x7F ? '?' : c;
    }
    out[4] = '\0';
}

VideoProperties openedProperties(const AviFrameReader& reader) {
    VideoProperties p;
    p.width = reader.width();
    p.height = reader.height();
    p.frameCount = reader.frameCount();
    p.rate = reader.info().rate;
    p.scale = reader.info().scale;
    maskedFourCC(reader.info().handler, reader.info().compression, p.fourcc);
    return p;
}

bool AviPropertiesReader::read(const std::string& path, VideoProperties& out) {
    AviFrameReader reader;
    // Only the figures are wanted: one decoding thread is enough to prove the
    // decoder starts.
    reader.setThreadCount(1);
    if (reader.open(path) != FrameReaderOk) {
        out = VideoProperties{};
        out.rate = -1;
        out.scale = 1;
        std::memcpy(out.fourcc, "none", 5);
        return false;
    }
    out = openedProperties(reader);
    reader.close();
    return true;
}

}  // namespace quovis
