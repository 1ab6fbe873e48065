#include "media/VideoStream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include "media/MediaLog.h"

namespace quovis::media {

std::string fourCCText(uint32_t code) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) text[std::size_t(i)] = char((code >> (8 * i)) & 0xFF);
    return text;
}

namespace {

// "scheme:" at the start, as FFmpeg reads a protocol name; a single letter
// before the colon is a drive letter.
bool isUrl(const std::string& path) {
    const std::size_t scheme =
        path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.");
    return scheme != std::string::npos && scheme > 1 && path[scheme] == ':';
}

bool isFourCharacterCode(uint32_t code) {
    for (int i = 0; i < 4; ++i) {
        const uint32_t c = (code >> (8 * i)) & 0xFF;
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace

VideoStream::VideoStream() {
    quietFfmpegLog();
}

VideoStream::~VideoStream() {
    close();
}

const AVCodecParameters* VideoStream::codecParameters() const {
    return format_ ? format_->streams[streamIndex_]->codecpar : nullptr;
}

void VideoStream::close() {
    if (packet_) av_packet_free(&packet_);
    if (format_) avformat_close_input(&format_);
    samples_.clear();
    palette_.clear();
    info_ = StreamInfo{};
    streamIndex_ = -1;
    nextRead_ = -1;
    held_ = false;
    isAvi_ = false;
}

// Closes everything open acquired and says why.
Result<> VideoStream::refuse(Failure kind, std::string reason) {
    close();
    failure_ = kind;
    return quovis::failure(std::move(reason));
}

// Opens format_ afresh; on failure format_ is closed again, and only that:
// a stream reopening to read from its start keeps its sample table.
Result<> VideoStream::openFormat() {
    const auto fail = [this](Failure kind, std::string reason) {
        if (format_) avformat_close_input(&format_);
        failure_ = kind;
        return quovis::failure(std::move(reason));
    };
    // The path is a local file's, whatever it looks like to FFmpeg, and
    // nothing FFmpeg opens on the way (a playlist's entries) is anything else.
    const std::string local = "file:" + path_;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int ret = avformat_open_input(&format_, local.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (ret < 0) {
        format_ = nullptr;
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(ret, text, sizeof text);
        return fail(Failure::CannotOpen, std::string("cannot open the file: ") + text);
    }
    if (avformat_find_stream_info(format_, nullptr) < 0)
        return fail(Failure::UnreadableStreams, "cannot read the file's streams");
    streamIndex_ = -1;
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        AVStream* st = format_->streams[i];
        const bool video = st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                           !(st->disposition & AV_DISPOSITION_ATTACHED_PIC);
        if (video && streamIndex_ < 0) {
            streamIndex_ = int(i);
        } else {
            st->discard = AVDISCARD_ALL;  // never read other streams' packets
        }
    }
    if (streamIndex_ < 0) return fail(Failure::NoVideoStream, "the file has no video stream");
    nextRead_ = -1;
    held_ = false;
    return {};
}

Result<> VideoStream::open(const std::string& path) {
    close();
    path_ = path;
    failure_ = Failure::None;
    // Paths come from task files written by others: a URL would reach the
    // network or standard input, and a FIFO or device is read for ever.
    if (isUrl(path)) return refuse(Failure::CannotOpen, "cannot open the file: not a local file");
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return refuse(Failure::CannotOpen, "cannot open the file: not a regular file");
    if (Result<> opened = openFormat(); !opened) {
        close();
        return opened;
    }
    packet_ = av_packet_alloc();
    if (!packet_) return refuse(Failure::OutOfMemory, "out of memory");
    AviStreamHeader avi;
    isAvi_ = std::strcmp(format_->iformat->name, "avi") == 0 && readAviStreamHeader(path, avi);
    const AVStream* st = format_->streams[streamIndex_];
    const AVCodecParameters* par = st->codecpar;

    if (isAvi_) {
        info_.handler = avi.handler;
        info_.compression = avi.compression;
        info_.scale = avi.scale;
        info_.rate = avi.rate;
        info_.start = avi.start;
        info_.frame = avi.frame;
    } else {
        // The container's own code when it is four characters (MP4's "avc1");
        // otherwise (an MPEG-TS stream type) the code AVI files use for the codec.
        info_.compression = isFourCharacterCode(par->codec_tag) ? par->codec_tag : 0;
        if (!info_.compression) {
            const AVCodecTag* const tables[] = {avformat_get_riff_video_tags(), nullptr};
            info_.compression = av_codec_get_tag(tables, par->codec_id);
        }
        info_.handler = info_.compression;
        info_.start = 0;
    }
    if (info_.scale <= 0 || info_.rate <= 0) {
        AVRational fps = st->avg_frame_rate;
        if (fps.num <= 0 || fps.den <= 0) fps = st->r_frame_rate;
        if (fps.num <= 0 || fps.den <= 0) fps = av_inv_q(st->time_base);
        info_.rate = fps.num;
        info_.scale = fps.den;
    }
    if (info_.frame.left == info_.frame.right || info_.frame.top == info_.frame.bottom) {
        const int32_t w = isAvi_ && avi.formatWidth ? avi.formatWidth : par->width;
        const int32_t h = isAvi_ && avi.formatHeight ? avi.formatHeight : par->height;
        info_.frame = FrameRect{0, 0, w < 0 ? -w : w, h < 0 ? -h : h};
    }

    // An index shorter than the header's length is what FFmpeg collected
    // while probing a file that lost its index (a truncated AVI): count the
    // frames the file really holds.
    // Other containers may index their key frames only (Matroska's cues): their
    // index is used only when the container says how many frames it holds.
    const int64_t declared = isAvi_ ? int64_t(avi.length) : st->nb_frames;
    info_.declaredLength =
        int32_t(std::clamp<int64_t>(declared, 0, std::numeric_limits<int32_t>::max()));
    const bool indexed =
        (isAvi_ || declared > 0) && buildTableFromIndex() && int64_t(samples_.size()) >= declared;
    if (!indexed && !buildTableByScanning())
        return refuse(Failure::NoFrames, "the video stream holds no frames");
    int32_t length = int32_t(samples_.size());
    if (isAvi_ && avi.length > 0) length = std::min(length, avi.length);
    // Frame numbers are 32-bit: a header's start (an unsigned field) of 2^31
    // or more, or one so close to it that the stream's end frame is past
    // 2^31 - 1, cannot be numbered.
    if (info_.start < 0 ||
        int64_t(info_.start) + int64_t(length) > std::numeric_limits<int32_t>::max())
        return refuse(Failure::UnreadableStreams, "the stream's frame numbers do not fit 32 bits");
    samples_.resize(std::size_t(length));
    info_.length = length;
    finishTable();
    readPalette();
    return {};
}

void VideoStream::readPalette() {
    // The demuxer hands the palette of a palettised stream (from the AVI
    // format's colour table) over with the first packet only, which the
    // sample copies do not carry: keep it for the decoder. Other streams are
    // not read here.
    const AVCodecParameters* par = codecParameters();
    const bool palettised = par->format == AV_PIX_FMT_PAL8 ||
                            (par->bits_per_coded_sample > 0 && par->bits_per_coded_sample <= 8);
    if (!palettised) return;
    while (av_read_frame(format_, packet_) >= 0) {
        const bool ours = packet_->stream_index == streamIndex_;
        if (ours) {
            std::size_t size = 0;
            const uint8_t* colours = av_packet_get_side_data(packet_, AV_PKT_DATA_PALETTE, &size);
            if (colours && size == AVPALETTE_SIZE) palette_.assign(colours, colours + size);
        }
        av_packet_unref(packet_);
        if (ours) break;
    }
    // The next read seeks to its sample.
    nextRead_ = -1;
    held_ = false;
}

bool VideoStream::buildTableFromIndex() {
    AVStream* st = format_->streams[streamIndex_];
    const int count = avformat_index_get_entries_count(st);
    if (count <= 0) return false;
    samples_.clear();
    if (isAvi_) {
        // AVI timestamps of a video stream count frames; a frame missing from
        // the index is a dropped frame that stores nothing.
        int64_t minTs = std::numeric_limits<int64_t>::max();
        int64_t maxTs = std::numeric_limits<int64_t>::min();
        for (int i = 0; i < count; ++i) {
            const AVIndexEntry* e = avformat_index_get_entry(st, i);
            minTs = std::min(minTs, e->timestamp);
            maxTs = std::max(maxTs, e->timestamp);
        }
        // Timestamps are absolute when they do not start below the header's
        // start frame, otherwise they count from it.
        const int64_t base = minTs >= info_.start ? 0 : int64_t(info_.start);
        const int64_t span = maxTs + base - info_.start + 1;
        if (span <= 0 || span > std::numeric_limits<int32_t>::max() / 2) return false;
        samples_.assign(std::size_t(span), Sample{});
        for (std::size_t k = 0; k < samples_.size(); ++k)
            samples_[k].timestamp = int64_t(k) + info_.start - base;
        for (int i = 0; i < count; ++i) {
            const AVIndexEntry* e = avformat_index_get_entry(st, i);
            const int64_t k = e->timestamp + base - info_.start;
            if (k < 0 || k >= span) continue;
            Sample& s = samples_[std::size_t(k)];
            s.size = e->size;
            s.key = (e->flags & AVINDEX_KEYFRAME) != 0;
            s.present = e->size > 0;
        }
    } else {
        for (int i = 0; i < count; ++i) {
            const AVIndexEntry* e = avformat_index_get_entry(st, i);
            Sample s;
            s.timestamp = e->timestamp;
            s.size = e->size;
            s.key = (e->flags & AVINDEX_KEYFRAME) != 0;
            s.present = e->size > 0;
            samples_.push_back(s);
        }
    }
    return !samples_.empty();
}

bool VideoStream::buildTableByScanning() {
    // No index (a truncated AVI, a stream format without one): read every
    // packet once, then open the file afresh at its start.
    samples_.clear();
    info_.start = 0;
    while (av_read_frame(format_, packet_) >= 0) {
        if (packet_->stream_index == streamIndex_) {
            Sample s;
            // A packet without a decoding time (the first ones of a stream with
            // B-frames in Matroska) is found by its position; it is sought from
            // the time of the sample before it.
            s.timestamp = packet_->dts;
            if (s.timestamp == AV_NOPTS_VALUE)
                s.timestamp = !samples_.empty()                ? samples_.back().timestamp
                              : packet_->pts != AV_NOPTS_VALUE ? packet_->pts
                                                               : 0;
            s.pos = packet_->pos;
            s.size = packet_->size;
            s.key = (packet_->flags & AV_PKT_FLAG_KEY) != 0;
            s.present = packet_->size > 0;
            if (!(packet_->flags & AV_PKT_FLAG_CORRUPT)) samples_.push_back(s);
        }
        av_packet_unref(packet_);
    }
    avformat_close_input(&format_);
    return !samples_.empty() && openFormat();
}

void VideoStream::finishTable() {
    int32_t lastKey = -1;
    bool anyKey = false;
    for (std::size_t k = 0; k < samples_.size(); ++k) {
        if (samples_[k].key && samples_[k].present) {
            lastKey = int32_t(k);
            anyKey = true;
        }
        samples_[k].keyAtOrBefore = lastKey;
    }
    // A stream that marks no key frame at all is decoded from its start.
    if (!anyKey)
        for (Sample& s : samples_) s.keyAtOrBefore = 0;
}

int32_t VideoStream::sampleSize(int32_t n) const {
    if (n < info_.start || n >= endFrame()) return -1;
    const Sample& s = samples_[std::size_t(n - info_.start)];
    return s.present ? s.size : 0;
}

int32_t VideoStream::keyFrameAtOrBefore(int32_t n) const {
    if (n < info_.start || n >= endFrame()) return -1;
    const int32_t k = samples_[std::size_t(n - info_.start)].keyAtOrBefore;
    return k < 0 ? info_.start : info_.start + k;
}

bool VideoStream::seekTo(int32_t n) {
    if (held_) {
        av_packet_unref(packet_);
        held_ = false;
    }
    nextRead_ = -1;
    const int64_t ts = samples_[std::size_t(n - info_.start)].timestamp;
    if (av_seek_frame(format_, streamIndex_, ts, AVSEEK_FLAG_ANY | AVSEEK_FLAG_BACKWARD) >= 0 ||
        av_seek_frame(format_, streamIndex_, ts, AVSEEK_FLAG_BACKWARD) >= 0)
        return true;
    // The demuxer cannot seek here: start over and read forward to the sample.
    avformat_close_input(&format_);
    return bool(openFormat());
}

int32_t VideoStream::readSample(int32_t n, uint8_t* buffer, std::size_t room) {
    std::lock_guard lock(mutex_);
    return readLocked(n, buffer, room, nullptr);
}

int32_t VideoStream::readSample(int32_t n, std::vector<uint8_t>& buffer) {
    std::lock_guard lock(mutex_);
    return readLocked(n, nullptr, 0, &buffer);
}

int32_t VideoStream::readLocked(int32_t n, uint8_t* buffer, std::size_t room,
                                std::vector<uint8_t>* grow) {
    if (!format_ || n < info_.start || n >= endFrame()) return -1;
    const Sample& want = samples_[std::size_t(n - info_.start)];
    if (!want.present) return 0;

    // Reading on from the last sample is the common case; dropped frames in
    // between store no packet, so they do not break the sequence.
    bool sequential = nextRead_ >= info_.start && nextRead_ <= n;
    for (int32_t k = nextRead_; sequential && k < n; ++k)
        sequential = !samples_[std::size_t(k - info_.start)].present;
    if (!sequential && !seekTo(n)) return -1;

    while (true) {
        if (!held_) {
            if (av_read_frame(format_, packet_) < 0) {
                nextRead_ = -1;
                return -1;
            }
            if (packet_->stream_index != streamIndex_) {
                av_packet_unref(packet_);
                continue;
            }
            held_ = true;
        }
        // Packets are matched by position where the scan noted one (every
        // packet has its own), otherwise by decoding time.
        bool before = false;
        bool after = false;
        if (want.pos >= 0 && packet_->pos >= 0) {
            before = packet_->pos < want.pos;
            after = packet_->pos > want.pos;
        } else if (packet_->dts != AV_NOPTS_VALUE) {
            before = packet_->dts < want.timestamp;
            after = packet_->dts > want.timestamp;
        }
        if (before) {
            av_packet_unref(packet_);  // an earlier sample, left behind by a seek
            held_ = false;
            continue;
        }
        if (after) {
            nextRead_ = -1;  // the sample is not where the index said; keep the packet
            return -1;
        }
        break;
    }
    const std::size_t size = std::size_t(packet_->size);
    int32_t result = -1;
    if (grow) {
        if (grow->size() < size) grow->resize(size);
        buffer = grow->data();
        room = grow->size();
    }
    if (size <= room) {
        if (size) std::memcpy(buffer, packet_->data, size);
        result = int32_t(size);
    }
    av_packet_unref(packet_);
    held_ = false;
    nextRead_ = n + 1;
    return result;
}

bool VideoStream::restartFileOrder() {
    std::lock_guard lock(mutex_);
    if (!format_) return false;
    if (held_) {
        av_packet_unref(packet_);
        held_ = false;
    }
    nextRead_ = -1;
    avformat_close_input(&format_);
    return bool(openFormat());
}

int32_t VideoStream::readInFileOrder(std::vector<uint8_t>& buffer) {
    std::lock_guard lock(mutex_);
    if (!format_) return -1;
    nextRead_ = -1;  // the sample reads have lost their place
    if (held_) {
        av_packet_unref(packet_);
        held_ = false;
    }
    while (av_read_frame(format_, packet_) >= 0) {
        if (packet_->stream_index != streamIndex_) {
            av_packet_unref(packet_);
            continue;
        }
        const std::size_t size = std::size_t(packet_->size);
        if (buffer.size() < size) buffer.resize(size);
        if (size) std::memcpy(buffer.data(), packet_->data, size);
        av_packet_unref(packet_);
        return int32_t(size);
    }
    return -1;
}

}  // namespace quovis::media
