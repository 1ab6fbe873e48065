#include "media/MediaLog.h"

#include <cstdlib>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace quovis::media {

void quietFfmpegLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        // QUOVIS_FFMPEG_LOG=1 keeps FFmpeg's warnings, for looking into a file.
        const char* keep = std::getenv("QUOVIS_FFMPEG_LOG");
        av_log_set_level(keep && *keep == '1' ? AV_LOG_WARNING : AV_LOG_FATAL);
    });
}

}  // namespace quovis::media
