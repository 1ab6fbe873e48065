#include "media/Decoder.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "media/MediaLog.h"

namespace quovis::media {

SampleFeed::Status StreamFeed::sample(int32_t n, const uint8_t*& data, int32_t& size) {
    if (n >= stream_.endFrame()) return Status::End;
    const int32_t got = stream_.readSample(n, buffer_);
    if (got < 0) return Status::Failed;
    data = buffer_.data();
    size = got;
    return Status::Ok;
}

Decoder::Decoder() {
    quietFfmpegLog();
}

Decoder::~Decoder() {
    close();
}

bool Decoder::locate(const VideoStream& stream) {
    close();
    const AVCodecParameters* par = stream.codecParameters();
    if (!par) return false;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return false;
    parameters_ = avcodec_parameters_alloc();
    if (!parameters_ || avcodec_parameters_copy(parameters_, par) < 0) {
        close();
        return false;
    }
    codec_ = codec;
    raw_ = par->codec_id == AV_CODEC_ID_RAWVIDEO;
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(par->codec_id);
    reorders_ = descriptor && (descriptor->props & AV_CODEC_PROP_REORDER);
    stream_ = &stream;
    falseKeys_.clear();
    trueKeys_.clear();
    palette_ = stream.palette();
    width_ = stream.info().width();
    height_ = stream.info().height();
    firstFrame_ = stream.firstFrame();
    return true;
}

bool Decoder::begin() {
    if (!codec_) return false;
    end();
    context_ = avcodec_alloc_context3(codec_);
    packet_ = av_packet_alloc();
    received_ = av_frame_alloc();
    if (!context_ || !packet_ || !received_ ||
        avcodec_parameters_to_context(context_, parameters_) < 0) {
        end();
        return false;
    }
    context_->thread_count = threads_;
    context_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2(context_, codec_, nullptr) < 0) {
        end();
        return false;
    }
    restart(firstFrame_);
    return true;
}

void Decoder::end() {
    clearHeld();
    if (context_) avcodec_free_context(&context_);
    if (packet_) av_packet_free(&packet_);
    if (received_) av_frame_free(&received_);
}

void Decoder::close() {
    end();
    if (sws_) {
        sws_freeContext(sws_);
        sws_ = nullptr;
    }
    swsColourKey_ = -1;
    swsFormat_ = -1;
    if (parameters_) avcodec_parameters_free(&parameters_);
    codec_ = nullptr;
    stream_ = nullptr;
    raw_ = false;
    reorders_ = false;
    palette_.clear();
    convertBuffer_.clear();
    convertBuffer_.shrink_to_fit();
}

void Decoder::clearHeld() {
    for (Ready& r : ready_) av_frame_free(&r.frame);
    ready_.clear();
    inFlight_.clear();
    for (AVFrame*& f : unnumbered_) av_frame_free(&f);
    unnumbered_.clear();
    anchor_ = -1;
    startedAt_ = -1;
    probing_ = false;
    startOver_ = false;
    if (last_) av_frame_free(&last_);
}

int32_t Decoder::keyFrameAtOrBefore(int32_t n) const {
    if (!stream_) return n;
    int32_t key = stream_->keyFrameAtOrBefore(n);
    while (key > stream_->firstFrame() && falseKeys_.count(key))
        key = stream_->keyFrameAtOrBefore(key - 1);
    return key;
}

void Decoder::restart(int32_t n) {
    clearHeld();
    if (context_) avcodec_flush_buffers(context_);
    drained_ = false;
    asked_ = n;
    if (stream_ && n >= stream_->endFrame()) {
        nextFeed_ = nextOut_ = n;  // nothing left to decode
        return;
    }
    const int32_t first = stream_ ? stream_->firstFrame() : firstFrame_;
    int32_t key = keyFrameAtOrBefore(n);
    if (key < first) key = std::max(first, std::min(n, stream_ ? stream_->endFrame() : n));
    nextFeed_ = key;
    nextOut_ = key;
    if (reorders_ && key > first) {
        if (!trueKeys_.count(key)) {
            probing_ = true;
            startedAt_ = key;
            return;
        }
        anchor_ = key;
        nextFeed_ = std::max(first, keyFrameAtOrBefore(key - 1));
    }
    // Decoding from the stream's first frame is all that can be done.
    startedAt_ = nextFeed_ > first ? nextFeed_ : -1;
}

// A decoded picture proves the claimed key sample it is checked against
// unless it is that sample's picture and not a key picture, or it comes from
// a later sample (the claimed one gave no picture: it needs an earlier one).
bool Decoder::provesKey(const AVFrame* frame, int32_t claimed) const {
    if (frame->pts == AV_NOPTS_VALUE) return true;
    if (frame->pts == claimed) return frame->key_frame || frame->pict_type == AV_PICTURE_TYPE_I;
    return frame->pts < claimed;
}

// The first picture after a restart proves or refutes the claimed key frame
// decoding began at. False when decoding must start over: the claim was
// refuted, or proven by a probe.
bool Decoder::checkClaimedKey(const AVFrame* frame) {
    if (startedAt_ < 0) return true;
    const int32_t claimed = startedAt_;
    startedAt_ = -1;
    if (!provesKey(frame, claimed)) {
        falseKeys_.insert(claimed);
        startOver_ = true;
    } else if (probing_) {
        trueKeys_.insert(claimed);
        startOver_ = true;
    }
    return !startOver_;
}

void Decoder::startOver(int32_t n) {
    restart(std::min(asked_, n));
}

int32_t Decoder::reachableFrom() const {
    if (anchor_ >= 0) return asked_;
    return ready_.empty() ? nextOut_ : ready_.front().number;
}

void Decoder::resolveAnchor(bool keyPictureSeen) {
    // Pictures from samples after the key sample that came out before its
    // picture are the leading pictures shown before it.
    int32_t keyNumber = anchor_;
    if (keyPictureSeen) {
        for (std::size_t i = 0; i + 1 < unnumbered_.size(); ++i) {
            const AVFrame* f = unnumbered_[i];
            if (f && f->pts != AV_NOPTS_VALUE && f->pts > anchor_) ++keyNumber;
        }
    } else {
        keyNumber = anchor_ + int32_t(unnumbered_.size()) - 1;
    }
    const int32_t firstNumber = keyNumber - int32_t(unnumbered_.size()) + 1;
    nextOut_ = firstNumber;
    anchor_ = -1;
    while (!unnumbered_.empty()) {
        number(unnumbered_.front());
        unnumbered_.pop_front();
    }
}

void Decoder::number(AVFrame* frame) {
    ready_.push_back(Ready{nextOut_++, frame});
}

void Decoder::putOut(AVFrame* frame) {
    if (frame) {
        if (!last_) last_ = av_frame_alloc();
        if (last_) {
            av_frame_unref(last_);
            av_frame_ref(last_, frame);
        }
    }
    if (anchor_ < 0) {
        number(frame);
        return;
    }
    unnumbered_.push_back(frame);
    if (frame && frame->pts == anchor_) resolveAnchor(true);
}

// Samples that only repeat the picture before them come out as soon as every
// sample fed before them has come out.
void Decoder::emitRepeats() {
    while (!inFlight_.empty() && inFlight_.front().repeat) {
        const int32_t sample = inFlight_.front().sample;
        inFlight_.pop_front();
        AVFrame* copy = last_ ? av_frame_clone(last_) : nullptr;
        if (copy) copy->pts = sample;
        putOut(copy);
    }
}

void Decoder::takeDecoded(AVFrame* frame) {
    emitRepeats();
    if (!inFlight_.empty()) inFlight_.pop_front();
    putOut(frame);
    emitRepeats();
}

void Decoder::receiveAll() {
    while (!startOver_) {
        const int ret = avcodec_receive_frame(context_, received_);
        if (ret < 0) return;  // EAGAIN: wants input; EOF: drained; others: nothing to take
        if (!checkClaimedKey(received_)) {
            av_frame_unref(received_);
            return;  // the caller starts over; what the decoder holds is dropped then
        }
        AVFrame* frame = av_frame_alloc();
        if (!frame) {
            av_frame_unref(received_);
            return;
        }
        av_frame_move_ref(frame, received_);
        takeDecoded(frame);
    }
}

bool Decoder::feedOne(SampleFeed& feed) {
    if (drained_) return false;
    const uint8_t* data = nullptr;
    int32_t size = 0;
    switch (feed.sample(nextFeed_, data, size)) {
        case SampleFeed::Status::Failed:
            return false;
        case SampleFeed::Status::End:
            avcodec_send_packet(context_, nullptr);
            receiveAll();
            // A claimed key frame that gave no picture at all is none.
            if (startedAt_ >= 0) {
                falseKeys_.insert(startedAt_);
                startOver_ = true;
            }
            if (startOver_) return true;
            // Whatever the decoder swallowed without a picture is lost; the
            // repeats queued behind it still come out.
            while (!inFlight_.empty() && !inFlight_.front().repeat) inFlight_.pop_front();
            emitRepeats();
            if (anchor_ >= 0) resolveAnchor(false);
            drained_ = true;
            return true;
        case SampleFeed::Status::Ok:
            break;
    }
    bool repeat = size <= 0;
    if (!repeat) {
        // The packet is not reference-counted, so FFmpeg copies the bytes:
        // the caller's buffer may be reused as soon as this returns.
        av_packet_unref(packet_);
        packet_->data = const_cast<uint8_t*>(data);
        packet_->size = size;
        packet_->pts = packet_->dts = nextFeed_;
        // Every sample carries the palette: a decoder started over at any
        // sample has its colours.
        if (!palette_.empty()) {
            uint8_t* colours =
                av_packet_new_side_data(packet_, AV_PKT_DATA_PALETTE, palette_.size());
            if (colours) std::memcpy(colours, palette_.data(), palette_.size());
        }
        int ret = avcodec_send_packet(context_, packet_);
        while (ret == AVERROR(EAGAIN) && !startOver_) {
            receiveAll();
            ret = avcodec_send_packet(context_, packet_);
        }
        packet_->data = nullptr;
        packet_->size = 0;
        repeat = ret < 0;  // a sample the decoder refuses shows the picture before it
    }
    inFlight_.push_back(Fed{nextFeed_, repeat});
    ++nextFeed_;
    receiveAll();
    emitRepeats();
    return true;
}

void Decoder::dropBefore(int32_t n) {
    while (!ready_.empty() && ready_.front().number < n) {
        av_frame_free(&ready_.front().frame);
        ready_.pop_front();
    }
}

bool Decoder::skipTo(int32_t n, SampleFeed& feed) {
    if (!context_) return false;
    while (nextFeed_ < n && !drained_) {
        if (!feedOne(feed)) return false;
        if (startOver_) startOver(n);
        dropBefore(n);
    }
    dropBefore(n);
    return true;
}

bool Decoder::decode(int32_t n, SampleFeed& feed, uint8_t* picture) {
    return decodeWith(n, feed,
                      [&](const AVFrame* frame) { return !picture || convert(frame, picture); });
}

bool Decoder::decodeStored(int32_t n, SampleFeed& feed, StoredPicture& stored) {
    return decodeWith(n, feed, [&](const AVFrame* frame) {
        if (!frame) {
            stored = StoredPicture{-1, 0, 0, width_, height_, {}};
            return true;
        }
        const auto format = AVPixelFormat(frame->format);
        const int bytes = av_image_get_buffer_size(format, frame->width, frame->height, 1);
        if (bytes < 0) return false;
        stored.format = frame->format;
        stored.colorspace = frame->colorspace;
        stored.colorRange = frame->color_range;
        stored.width = frame->width;
        stored.height = frame->height;
        stored.bytes.resize(std::size_t(bytes));
        return av_image_copy_to_buffer(stored.bytes.data(), bytes, frame->data, frame->linesize,
                                       format, frame->width, frame->height, 1) >= 0;
    });
}

bool Decoder::convertStored(const StoredPicture& stored, uint8_t* picture) {
    if (stored.format < 0) return convert(nullptr, picture);
    FrameView view;
    uint8_t* planes[4] = {};
    if (av_image_fill_arrays(planes, view.linesize, stored.bytes.data(),
                             AVPixelFormat(stored.format), stored.width, stored.height, 1) < 0)
        return false;
    for (int i = 0; i < 4; ++i) view.data[i] = planes[i];
    view.width = stored.width;
    view.height = stored.height;
    view.format = stored.format;
    view.colorspace = stored.colorspace;
    view.colorRange = stored.colorRange;
    return convertView(view, picture);
}

int64_t Decoder::storedPictureBytes() const {
    const int format = parameters_ ? parameters_->format : -1;
    const int bytes =
        format >= 0 ? av_image_get_buffer_size(AVPixelFormat(format), width_, height_, 1) : -1;
    return bytes > 0 ? int64_t(bytes) : int64_t(width_) * height_ * 4;
}

bool Decoder::decodeWith(int32_t n, SampleFeed& feed,
                         const std::function<bool(const AVFrame*)>& take) {
    if (!context_ || n < reachableFrom()) return false;
    dropBefore(n);
    while (ready_.empty()) {
        if (drained_ || !feedOne(feed)) return false;
        if (startOver_) startOver(n);
        dropBefore(n);
    }
    // The decoder lost frame n (it dropped a picture it could not make):
    // keep the later picture for its own number.
    if (ready_.front().number != n) return false;
    const bool ok = take(ready_.front().frame);
    av_frame_free(&ready_.front().frame);
    ready_.pop_front();
    return ok;
}

namespace {

int swsMatrix(int colorspace, int height) {
    switch (colorspace) {
        case AVCOL_SPC_BT709:
            return SWS_CS_ITU709;
        case AVCOL_SPC_BT470BG:
        case AVCOL_SPC_SMPTE170M:
            return SWS_CS_ITU601;
        case AVCOL_SPC_SMPTE240M:
            return SWS_CS_SMPTE240M;
        case AVCOL_SPC_FCC:
            return SWS_CS_FCC;
        case AVCOL_SPC_BT2020_NCL:
        case AVCOL_SPC_BT2020_CL:
            return SWS_CS_BT2020;
        default:
            return height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

// The "J" pixel formats are their plain counterparts in full range. swscale
// rewrites them to the plain format inside its context, so a cached context
// asked for a "J" format never matches and is made afresh for every frame,
// with default colours. The plain format is asked for instead, and the range
// set with the matrix.
AVPixelFormat plainFormat(int format) {
    switch (format) {
        case AV_PIX_FMT_YUVJ420P:
            return AV_PIX_FMT_YUV420P;
        case AV_PIX_FMT_YUVJ422P:
            return AV_PIX_FMT_YUV422P;
        case AV_PIX_FMT_YUVJ444P:
            return AV_PIX_FMT_YUV444P;
        case AV_PIX_FMT_YUVJ440P:
            return AV_PIX_FMT_YUV440P;
        case AV_PIX_FMT_YUVJ411P:
            return AV_PIX_FMT_YUV411P;
        default:
            return AVPixelFormat(format);
    }
}

// The same pixels in 24 and in 32 bits. For YUV sources swscale writes
// 32-bit RGB with x86 vector code that has no 24-bit counterpart and rounds
// coarser: every YUV format without a special converter (packed 4:2:2, 10
// bits, NV12, 4:1:1) came out up to a few levels off in about two bytes of
// five. Bit-exact output takes the C code for both; it costs a fifth to a
// third more time on those formats (8-bit 4:2:0 and 4:2:2 planar keep their
// special converters). RGB sources keep swscale's special converters, which
// widen 5- and 6-bit channels by repeating their top bits in 24 and 32 bits
// alike (bit-exact output would only shift them, for 32 bits). Chroma is
// upsampled bilinearly: FFmpeg's default bicubic filter gives the same
// pictures for 4:2:2 and 4:4:4, and for high-bit-depth 4:2:0, where chroma
// is scaled vertically, differs at sharp colour edges but takes two to three
// times as long, time the player needs for the pair beside it.
int swsFlagsFor(AVPixelFormat format) {
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    const bool rgb = d && (d->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL));
    return SWS_BILINEAR | (rgb ? 0 : SWS_BITEXACT);
}

bool isFullRange(int format, int colorRange) {
    return plainFormat(format) != format || colorRange == AVCOL_RANGE_JPEG;
}

}  // namespace

void Decoder::setPixelFormat(PixelFormat format) {
    if (format == format_) return;
    format_ = format;
    // The next picture sets up a context for the new layout, colours included.
    if (sws_) {
        sws_freeContext(sws_);
        sws_ = nullptr;
    }
    swsColourKey_ = -1;
    swsFormat_ = -1;
}

void Decoder::fillBlack(uint8_t* picture, std::size_t rowBytes, int rows) const {
    const std::size_t bytes = rowBytes * std::size_t(rows);
    if (format_ == PixelFormat::Rgb24) {
        std::memset(picture, 0, bytes);
        return;
    }
    const uint32_t black = 0xFF000000u;
    for (std::size_t at = 0; at + 4 <= bytes; at += 4) std::memcpy(picture + at, &black, 4);
}

namespace {

// A stream's alpha (or a palette's) is not shown: 32-bit pictures are opaque,
// as 24-bit ones are, and the window system paints them as such.
void makeOpaque(uint8_t* picture, std::size_t rowBytes, int width, int rows) {
    for (int y = 0; y < rows; ++y) {
        uint8_t* row = picture + std::size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            uint32_t word;
            std::memcpy(&word, row + std::size_t(x) * 4, 4);
            word |= 0xFF000000u;
            std::memcpy(row + std::size_t(x) * 4, &word, 4);
        }
    }
}

}  // namespace

bool Decoder::convert(const AVFrame* frame, uint8_t* picture) {
    if (!frame) {
        fillBlack(picture, std::size_t(rowBytes()), height_);
        return true;
    }
    FrameView view;
    for (int i = 0; i < 4; ++i) {
        view.data[i] = frame->data[i];
        view.linesize[i] = frame->linesize[i];
    }
    view.width = frame->width;
    view.height = frame->height;
    view.format = frame->format;
    view.colorspace = frame->colorspace;
    view.colorRange = frame->color_range;
    return convertView(view, picture);
}

bool Decoder::convertView(const FrameView& frame, uint8_t* picture) {
    const std::size_t pixelBytes = std::size_t(bytesPerPixel(format_));
    const std::size_t rowBytes = std::size_t(width_) * pixelBytes;
    const int w = frame.width;
    const int h = frame.height;
    const AVPixelFormat format = plainFormat(frame.format);
    // AV_PIX_FMT_RGB32 is 0xAARRGGBB in native byte order on every machine.
    const AVPixelFormat output =
        format_ == PixelFormat::Rgb32 ? AV_PIX_FMT_RGB32 : AV_PIX_FMT_RGB24;
    // A context made afresh (another size or format) has default colours.
    if (w != swsWidth_ || h != swsHeight_ || format != swsFormat_) swsColourKey_ = -1;
    sws_ = sws_getCachedContext(sws_, w, h, format, w, h, output, swsFlagsFor(format), nullptr,
                                nullptr, nullptr);
    if (!sws_) {
        swsColourKey_ = -1;
        return false;
    }
    swsWidth_ = w;
    swsHeight_ = h;
    swsFormat_ = format;
    const int matrix = swsMatrix(frame.colorspace, h);
    const int full = isFullRange(frame.format, frame.colorRange) ? 1 : 0;
    const int key = matrix * 2 + full;
    if (key != swsColourKey_) {
        // For RGB sources the matrix is ignored by swscale.
        const int* coefficients = sws_getCoefficients(matrix);
        sws_setColorspaceDetails(sws_, coefficients, full, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                                 0, 1 << 16, 1 << 16);
        swsColourKey_ = key;
    }
    const AVPixFmtDescriptor* source = av_pix_fmt_desc_get(format);
    const bool sourceAlpha = format_ == PixelFormat::Rgb32 && source &&
                             (source->flags & (AV_PIX_FMT_FLAG_ALPHA | AV_PIX_FMT_FLAG_PAL));
    if (w == width_ && h == height_) {
        uint8_t* dst[4] = {picture, nullptr, nullptr, nullptr};
        int dstStride[4] = {int(rowBytes), 0, 0, 0};
        if (sws_scale(sws_, frame.data, frame.linesize, 0, h, dst, dstStride) != h) return false;
        if (sourceAlpha) makeOpaque(picture, rowBytes, w, h);
        return true;
    }
    // The decoder made a picture of another size than the stream declares:
    // show its top-left part, black where it does not reach, never scaled.
    const std::size_t srcRow = std::size_t(w) * pixelBytes;
    convertBuffer_.resize(srcRow * std::size_t(h));
    uint8_t* dst[4] = {convertBuffer_.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {int(srcRow), 0, 0, 0};
    if (sws_scale(sws_, frame.data, frame.linesize, 0, h, dst, dstStride) != h) return false;
    if (sourceAlpha) makeOpaque(convertBuffer_.data(), srcRow, w, h);
    fillBlack(picture, rowBytes, height_);
    const std::size_t copy = std::min(srcRow, rowBytes);
    for (int y = 0; y < std::min(h, height_); ++y)
        std::memcpy(picture + std::size_t(y) * rowBytes,
                    convertBuffer_.data() + std::size_t(y) * srcRow, copy);
    return true;
}

std::string Decoder::describe() const {
    if (!codec_) return "unknown";
    if (raw_) return "uncompressed";
    std::string text = std::string("FFmpeg ") + codec_->name;
    if (codec_->long_name) text += std::string(" (") + codec_->long_name + ")";
    return text;
}

}  // namespace quovis::media
