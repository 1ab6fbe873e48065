/*
 * Fills a video's properties by opening it with the frame reader. When the video cannot be opened,
 * it gives fixed figures instead, with fourcc "none" and a rate of -1.
 */
#include "taskmanager/swap/AviPropertiesReader.h"

#include <cstring>

#include "taskmanager/swap/AviFrameReader.h"

namespace quovis {

void maskedFourCC(uint32_t handler, uint32_t compression, char out[5]) {
    // The handler code comes first, then the compression code, then a fixed default. Each byte is
    // masked to 7 bits, so all four characters stay within ASCII.
    uint32_t code = handler ? handler : compression;
    if (!code) code = media::fourCC('D', 'I', 'B', ' ');
    for (int i = 0; i < 4; ++i) out[i] = char((code >> (8 * i)) & 0x7F);
    out[4] = '\0';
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
    out.width = reader.width;
    out.height = reader.height;
    out.frameCount = reader.frameCount;
    out.rate = reader.info.rate;
    out.scale = reader.info.scale;
    maskedFourCC(reader.info.handler, reader.info.compression, out.fourcc);
    reader.close();
    return true;
}

}  // namespace quovis
