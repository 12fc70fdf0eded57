#include "OggFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace soundgen {

namespace {

// libvorbis keeps its state in plain structs that must be cleared in reverse order of
// set-up, on every path out; one owner does it.
class Encoder {
public:
    Encoder() { vorbis_info_init(&info_); }
    ~Encoder() {
        if (streaming_) ogg_stream_clear(&stream_);
        if (analysing_) {
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Open(int rate, float quality, uint32_t serial) {
        vorbis_comment_init(&comment_);
        if (vorbis_encode_init_vbr(&info_, 1, rate, quality) != 0) return false;
        vorbis_comment_add_tag(&comment_, "ENCODER", "kelvarin-soundgen");
        if (vorbis_analysis_init(&dsp_, &info_) != 0) return false;
        vorbis_block_init(&dsp_, &block_);
        analysing_ = true;
        ogg_stream_init(&stream_, static_cast<int>(serial));
        streaming_ = true;
        return true;
    }

    // The three headers go on pages of their own, so a reader finds them before any audio.
    bool WriteHeaders(std::ofstream& out) {
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &id);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) Put(out, page);
        return static_cast<bool>(out);
    }

    // Passing zero samples marks the end of the input; the last page then carries the exact
    // sample count, so decoders trim the codec's padding and a loop keeps its length.
    void Feed(const float* samples, int count, std::ofstream& out) {
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp_, count);
            for (int i = 0; i < count; ++i) buffer[0][i] = std::clamp(samples[i], -1.0f, 1.0f);
        }
        vorbis_analysis_wrote(&dsp_, count);
        Drain(out, count == 0);
    }

private:
    void Drain(std::ofstream& out, bool last) {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page) != 0) Put(out, page);
            }
        }
        while (last && ogg_stream_flush(&stream_, &page) != 0) Put(out, page);
    }

    static void Put(std::ofstream& out, const ogg_page& page) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    bool analysing_ = false;
    bool streaming_ = false;
};

}  // namespace

bool WriteOgg(const std::filesystem::path& path, const std::vector<float>& samples, int rate, float quality,
              uint32_t serial) {
    Encoder encoder;
    if (!encoder.Open(rate, quality, serial)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !encoder.WriteHeaders(out)) return false;
    constexpr size_t kBlock = 4096;
    for (size_t at = 0; at < samples.size(); at += kBlock) {
        const size_t n = std::min(kBlock, samples.size() - at);
        encoder.Feed(samples.data() + at, static_cast<int>(n), out);
    }
    encoder.Feed(nullptr, 0, out);
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace soundgen
