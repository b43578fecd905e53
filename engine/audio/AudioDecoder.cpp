/*
 * Turns the best audio stream of a media file into one buffer of interleaved 16-bit samples, mono
 * or stereo, at the requested rate. Data goes from demuxer to codec to resampler and is appended
 * to a shared PCM buffer. The order of calls is open, then decodeSome until it returns true, then
 * finish, which hands over the buffer and drops the state. decodeAudioFile runs that whole
 * sequence and can be cancelled between packets.
 */
#include "engine/audio/AudioDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <limits>
#include <mutex>

namespace eng {

namespace {

// Longer input is cut here rather than exhausting memory (10 minutes).
constexpr double kMaxSeconds = 600.0;

std::string errorText(int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(err, buf, sizeof buf);
    return buf;
}

// FFmpeg's own chatter would add many lines per bad file; we log one ourselves.
void quietFfmpeg() {
    // The log level is global to FFmpeg, so it is set once even when several threads open files
    // together.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Owns the FFmpeg objects of one decode. The pointers start null and the free functions accept
// null, so an open that stops halfway is cleaned up by the same destructor.
struct Decoder {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVChannelLayout outLayout{};
    int outRate = 44100;
    int outChannels = 2;
    // Input format swr was set up for; a change mid-stream rebuilds it.
    int inRate = 0, inFormat = -1, inChannels = 0;
    // Cap on the output in frames, one frame being a sample for each channel.
    size_t maxFrames = 0;
    bool truncated = false;
    // Not owned: State::pcm keeps the buffer alive while frames are being appended.
    PcmBuffer* out = nullptr;

    ~Decoder() {
        swr_free(&swr);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&fmt);
        av_channel_layout_uninit(&outLayout);
    }

    bool setUpResampler(const AVFrame* f, std::string* error) {
        AVChannelLayout inLayout{};
        // A frame without a usable layout gets the default one for its channel count, falling back
        // to the codec's count and then to mono, since the resampler needs a real layout.
        if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || f->ch_layout.nb_channels <= 0) {
            int n = f->ch_layout.nb_channels > 0 ? f->ch_layout.nb_channels : codec->ch_layout.nb_channels;
            if (n <= 0) n = 1;
            av_channel_layout_default(&inLayout, n);
        } else {
            av_channel_layout_copy(&inLayout, &f->ch_layout);
        }
        swr_free(&swr);
        int rc = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, outRate, &inLayout,
                                     AVSampleFormat(f->format), f->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        if (rc < 0 || (rc = swr_init(swr)) < 0) {
            if (error) *error = "resampler: " + errorText(rc);
            return false;
        }
        inRate = f->sample_rate;
        inFormat = f->format;
        // Stores the frame's own count, not the fallback used above, because convert compares it
        // with the next frame. Storing the fallback would make such a stream rebuild the resampler
        // on every frame.
        inChannels = f->ch_layout.nb_channels;
        return true;
    }

    // Converts one decoded frame (or flushes the resampler when f is null).
    bool convert(const AVFrame* f, std::string* error) {
        if (f && (!swr || f->sample_rate != inRate || f->format != inFormat ||
                  f->ch_layout.nb_channels != inChannels)) {
            // Samples still held by the old resampler are appended first, as setUpResampler frees
            // it. The nested convert gets a null frame, so it cannot enter this branch again.
            if (swr) flushResampler();
            if (!setUpResampler(f, error)) return false;
        }
        if (!swr) return true;
        int inSamples = f ? f->nb_samples : 0;
        // An upper bound that includes samples buffered inside the resampler. The buffer grows by
        // this much and is then trimmed to what was written: in stereo, a bound of 1100 with 1024
        // produced adds 2200 values and keeps 2048.
        int capacity = swr_get_out_samples(swr, inSamples);
        if (capacity <= 0) return true;
        size_t start = out->samples.size();
        out->samples.resize(start + size_t(capacity) * outChannels);
        uint8_t* dst = reinterpret_cast<uint8_t*>(out->samples.data() + start);
        int got = swr_convert(swr, &dst, capacity, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                              inSamples);
        if (got < 0) {
            out->samples.resize(start);
            if (error) *error = "resampling: " + errorText(got);
            return false;
        }
        out->samples.resize(start + size_t(got) * outChannels);
        if (out->frames() > maxFrames) {
            out->samples.resize(maxFrames * outChannels);
            truncated = true;
        }
        return true;
    }

    void flushResampler() {
        std::string ignored;
        convert(nullptr, &ignored);
    }

    // Pulls every frame the decoder has ready.
    bool receiveFrames(std::string* error) {
        for (;;) {
            int rc = avcodec_receive_frame(codec, frame);
            // EAGAIN means the codec wants another packet, EOF that it is fully drained. Reading
            // up to this point leaves room for the next avcodec_send_packet.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return true;  // a damaged frame: skip it, keep what decodes
            bool ok = convert(frame, error);
            av_frame_unref(frame);
            if (!ok) return false;
            if (truncated) return true;
        }
    }
};

}  // namespace

struct AudioFileDecoder::State {
    Decoder d;
    std::shared_ptr<PcmBuffer> pcm;
    int stream = -1;
    bool done = false;
    bool failed = false;
    std::string error;  // why it failed
};

AudioFileDecoder::AudioFileDecoder() = default;
// Defined where State is complete, which destroying _state requires.
AudioFileDecoder::~AudioFileDecoder() = default;

bool AudioFileDecoder::open(const std::string& path, int outRate, std::string* error) {
    quietFfmpeg();
    std::string localError;
    if (!error) error = &localError;
    if (outRate <= 0) outRate = 44100;
    _state = std::make_unique<State>();
    Decoder& d = _state->d;
    // Destroys the state and with it everything `d` refers to, so callers build the message first
    // and return at once.
    auto fail = [&](const std::string& why) {
        *error = why;
        _state.reset();
        return false;
    };
    int rc = avformat_open_input(&d.fmt, path.c_str(), nullptr, nullptr);
    if (rc < 0) return fail("cannot open: " + errorText(rc));
    if ((rc = avformat_find_stream_info(d.fmt, nullptr)) < 0) return fail("no stream info: " + errorText(rc));
    const AVCodec* codec = nullptr;
    int stream = av_find_best_stream(d.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return fail("no audio stream");
    d.codec = avcodec_alloc_context3(codec);
    if (!d.codec || avcodec_parameters_to_context(d.codec, d.fmt->streams[stream]->codecpar) < 0)
        return fail("cannot set up the decoder");
    if ((rc = avcodec_open2(d.codec, codec, nullptr)) < 0) return fail("cannot open the decoder: " + errorText(rc));
    // Drop the packets of every other stream (cover art and the like).
    for (unsigned i = 0; i < d.fmt->nb_streams; ++i)
        if (int(i) != stream) d.fmt->streams[i]->discard = AVDISCARD_ALL;
    auto pcm = std::make_shared<PcmBuffer>();
    // Mono stays mono; any other channel count is mixed to stereo.
    d.outChannels = d.codec->ch_layout.nb_channels == 1 ? 1 : 2;
    av_channel_layout_default(&d.outLayout, d.outChannels);
    d.outRate = outRate;
    // At 44100 Hz this is 26,460,000 frames.
    d.maxFrames = size_t(kMaxSeconds * outRate);
    d.out = pcm.get();
    pcm->channels = d.outChannels;
    pcm->sampleRate = outRate;
    AVStream* st = d.fmt->streams[stream];
    // An unknown duration is negative and skips the reservation. A stereo stream of 2 seconds at
    // 44100 Hz reserves 88200 + 4096 frames, or 184592 samples, which avoids repeated regrowth.
    if (st->duration > 0 && st->time_base.den > 0) {
        double seconds = st->duration * av_q2d(st->time_base);
        if (seconds > 0 && seconds < kMaxSeconds) pcm->samples.reserve(size_t(seconds * outRate + 4096) * d.outChannels);
    }
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    if (!d.packet || !d.frame) return fail("out of memory");
    _state->pcm = std::move(pcm);
    _state->stream = stream;
    return true;
}

// Reads up to `packets` packets, counting those of other streams, and returns true once nothing is
// left to do. That includes failure, which finish reports.
bool AudioFileDecoder::decodeSome(int packets) {
    if (!_state || _state->done) return true;
    // Without this the loop would be skipped and the drain below would end the decode early.
    if (packets <= 0) return false;
    std::string* error = &_state->error;
    Decoder& d = _state->d;
    for (int n = 0; n < packets; ++n) {
        int rc = av_read_frame(d.fmt, d.packet);
        if (rc < 0) break;  // end of file, or a read error: keep what we have
        if (d.packet->stream_index == _state->stream) {
            // Invalid packets are skipped; the rest of the file may still decode.
            if (avcodec_send_packet(d.codec, d.packet) >= 0 && !d.receiveFrames(error)) {
                av_packet_unref(d.packet);
                _state->failed = _state->done = true;
                return true;
            }
        }
        av_packet_unref(d.packet);
        if (d.truncated) break;
        if (n + 1 == packets) return false;
    }
    // Reached only by a break, so input has ended or the cap was hit. The null packet makes the
    // codec release delayed frames; these still pass through the resampler, so its own tail is
    // flushed last. A truncated buffer is already full and skips both.
    if (!d.truncated) {
        avcodec_send_packet(d.codec, nullptr);
        if (!d.receiveFrames(error)) _state->failed = true;
        else d.flushResampler();
    }
    _state->done = true;
    return true;
}

std::shared_ptr<const PcmBuffer> AudioFileDecoder::finish(std::string* error) {
    std::string localError;
    if (!error) error = &localError;
    if (!_state) return nullptr;
    if (!_state->done) decodeSome(std::numeric_limits<int>::max());
    // A resampling failure discards the partial audio, whereas a read error keeps what was decoded
    // before it.
    std::shared_ptr<PcmBuffer> pcm = _state->failed ? nullptr : _state->pcm;
    if (!pcm) *error = _state->error;
    _state.reset();
    if (!pcm) return nullptr;
    if (pcm->frames() == 0) {
        *error = "no decodable audio";
        return nullptr;
    }
    // Shrinking copies the whole track and leaves its old block resident in the
    // allocator; only worth it when the length estimate was far off.
    if (pcm->samples.capacity() - pcm->samples.size() > pcm->samples.size() / 8) pcm->samples.shrink_to_fit();
    return pcm;
}

std::shared_ptr<const PcmBuffer> decodeAudioFile(const std::string& path, int outRate, std::string* error,
                                                 const std::atomic<bool>* abort) {
    std::string localError;
    if (!error) error = &localError;
    AudioFileDecoder decoder;
    if (!decoder.open(path, outRate, error)) return nullptr;
    for (;;) {
        // Checked before each packet, so a cancel takes effect within one packet's work; the local
        // decoder then frees everything on return.
        if (abort && abort->load()) {
            *error = "cancelled";
            return nullptr;
        }
        if (decoder.decodeSome(1)) break;
    }
    return decoder.finish(error);
}

}  // namespace eng
