#include <cstdio>

#include "taskmanager/TaskManagerCli.h"
#include "taskmanager/swap/AviFrameReader.h"
#include "taskmanager/probe/AviPropertiesReader.h"

namespace quovis::cli {

// For each file, the figures the editor's "File properties" panel shows, and
// for a file that cannot be opened the reason as well. Exit 0 when every file
// opens, 1 when one does not, 2 without files.
int probeVideos(const Args& args) {
    if (args.empty()) {
        std::fputs("Usage: ruxtaskmanager --probe FILE...\n", stderr);
        return 2;
    }
    int status = 0;
    for (const std::string& path : args) {
        AviFrameReader reader;
        reader.setThreadCount(1);
        const int32_t result = reader.open(path);
        VideoProperties p;
        if (result == FrameReaderOk) {
            p = openedProperties(reader);
        } else {
            p.rate = -1;  // what the panel shows for a video that cannot be opened
        }
        const double fps = p.scale != 0 ? double(p.rate) / double(p.scale) : 0.0;
        std::printf("%s\n", path.c_str());
        if (result != FrameReaderOk) {
            std::printf("  cannot be opened: %s (code %d)\n", reader.failure().c_str(),
                        int(result));
            status = 1;
        } else {
            std::printf("  Decoder: %s\n", reader.describe().c_str());
        }
        std::printf("  Width: %d\n  Height: %d\n  Fps: %.3f\n  Fourcc: %s\n  Frames: %d\n",
                    int(p.width), int(p.height), fps, p.fourcc, int(p.frameCount));
    }
    return status;
}

}  // namespace quovis::cli
