#pragma once

namespace quovis::media {

// FFmpeg's own messages are turned down to fatal ones, once per process: the
// programs report failures in their own words, and a damaged file must not
// flood the terminal.
void quietFfmpegLog();

}  // namespace quovis::media
