#pragma once
// The task manager's reading of a video's properties, over AviFrameReader.

#include "common/Task.h"

namespace quovis {

class AviPropertiesReader : public VideoPropertiesReader {
public:
    // Opens the video with the frame reader and closes it again. When it cannot
    // be opened: width, height and frame count 0, rate -1, scale 1, "none".
    bool read(const std::string& path, VideoProperties& out) override;
};

class AviFrameReader;

// The properties of the video a frame reader has open.
VideoProperties openedProperties(const AviFrameReader& reader);

// The stream handler's code as the task shows it: four bytes in file order,
// each masked to 7 bits. A handler of 0, which some writers leave for
// uncompressed video, shows the format's compression code instead: "DIB " when
// that is 0 (uncompressed RGB), and the usual names of the other numbered
// bitmap compressions ("RLE8", "RLE4", "BITF" for bit fields, "JPEG", "PNG ").
// A byte that would be a control character shows as "?": the code is always
// four printable characters.
void maskedFourCC(uint32_t handler, uint32_t compression, char out[5]);

}  // namespace quovis
