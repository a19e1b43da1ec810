// Test helpers that make sound files in memory: RIFF WAVE files chunk by chunk (so tests can
// damage or reorder them), sine tones as 16-bit PCM, and Ogg Vorbis files encoded with
// libvorbisenc (link vorbisenc); and a reader of the WAVE files OpenAL Soft's wave writer makes.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace SoundFiles {

inline void PutLE16(std::string& out, uint32_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}

inline void PutLE32(std::string& out, uint32_t v)
{
    PutLE16(out, v & 0xFFFF);
    PutLE16(out, v >> 16);
}

// One chunk: id, size, body and (for an odd size) the pad byte.
inline std::string Chunk(const char* id, const std::string& body, bool pad = true)
{
    std::string out(id, 4);
    PutLE32(out, uint32_t(body.size()));
    out += body;
    if (pad && (body.size() & 1))
        out.push_back('\0');
    return out;
}

// The body of a "fmt " chunk (16 bytes, or 18 with the extra size).
inline std::string FormatBody(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits, bool withExtraSize = false)
{
    std::string body;
    const uint32_t align = channels * bits / 8;
    PutLE16(body, tag);
    PutLE16(body, channels);
    PutLE32(body, rate);
    PutLE32(body, rate * align);
    PutLE16(body, align);
    PutLE16(body, bits);
    if (withExtraSize)
        PutLE16(body, 0);
    return body;
}

// "RIFF", the size of what follows, "WAVE", then the chunks as given.
inline std::string Riff(const std::string& chunks)
{
    std::string out("RIFF");
    PutLE32(out, uint32_t(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

inline std::string PcmBytes(const std::vector<int16_t>& samples)
{
    std::string out;
    out.reserve(samples.size() * 2);
    for (int16_t s : samples)
        PutLE16(out, uint16_t(s));
    return out;
}

// frames × channels samples of a sine (the same on every channel), amplitude 0..32767.
inline std::vector<int16_t> Sine(uint32_t frames, double frequency, uint32_t rate, double amplitude, uint32_t channels = 1)
{
    std::vector<int16_t> samples;
    samples.reserve(size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        const int16_t v = int16_t(std::lround(amplitude * std::sin(2.0 * M_PI * frequency * i / rate)));
        for (uint32_t c = 0; c < channels; ++c)
            samples.push_back(v);
    }
    return samples;
}

// Seeded white noise at a quarter of full scale (it compresses badly: many Ogg pages).
inline std::vector<int16_t> Noise(size_t count, uint32_t seed = 1)
{
    std::vector<int16_t> samples(count);
    for (int16_t& v : samples) {
        seed = seed * 1664525u + 1013904223u;
        v = int16_t((int32_t(seed >> 16) - 32768) / 4);
    }
    return samples;
}

// A plain 16-bit PCM WAVE file of the samples.
inline std::string Wave(const std::vector<int16_t>& samples, uint32_t rate, uint32_t channels = 1)
{
    return Riff(Chunk("fmt ", FormatBody(1, channels, rate, 16)) + Chunk("data", PcmBytes(samples)));
}

// A sine tone of the given length as a 16-bit PCM WAVE file.
inline std::string ToneWave(double seconds, uint32_t rate, uint32_t channels = 1, double frequency = 440.0,
                            double amplitude = 8000.0)
{
    return Wave(Sine(uint32_t(seconds * rate), frequency, rate, amplitude, channels), rate, channels);
}

// An Ogg Vorbis file of the interleaved samples (quality 0.4, the stream serial given).
inline std::string Ogg(const std::vector<int16_t>& samples, uint32_t rate, uint32_t channels, int serial = 1)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, long(channels), long(rate), 0.4f) != 0) {
        vorbis_info_clear(&info);
        return std::string();
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::string out;
    ogg_page page;
    auto appendPage = [&] {
        out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page))
        appendPage();

    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    appendPage();
            }
        }
    };
    const size_t frames = samples.size() / channels;
    for (size_t done = 0; done < frames;) {
        const int n = int(std::min<size_t>(4096, frames - done));
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        for (int i = 0; i < n; ++i)
            for (uint32_t c = 0; c < channels; ++c)
                buffer[c][i] = float(samples[(done + size_t(i)) * channels + c]) / 32768.0f;
        vorbis_analysis_wrote(&dsp, n);
        drain();
        done += size_t(n);
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page))
        appendPage();

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

inline std::string ToneOgg(double seconds, uint32_t rate, uint32_t channels = 1, double frequency = 440.0,
                           double amplitude = 8000.0)
{
    return Ogg(Sine(uint32_t(seconds * rate), frequency, rate, amplitude, channels), rate, channels);
}

// What a WAVE file written by OpenAL Soft holds, as floats in -1..1 per channel.
struct CHeard {
    uint32_t m_Rate = 0;
    uint32_t m_Channels = 0;
    std::vector<std::vector<float>> m_Channel;  // [channel][frame]
    bool Valid() const { return m_Rate != 0 && m_Channels != 0; }
    size_t Frames() const { return m_Channel.empty() ? 0 : m_Channel[0].size(); }
};

// Reads 16-bit PCM or 32-bit float, plain or in the extensible form.
inline CHeard ReadHeard(const std::string& file)
{
    CHeard heard;
    auto le16 = [&](size_t at) { return uint32_t(uint8_t(file[at])) | uint32_t(uint8_t(file[at + 1])) << 8; };
    auto le32 = [&](size_t at) { return le16(at) | le16(at + 2) << 16; };
    if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0)
        return heard;
    uint32_t bits = 0;
    bool isFloat = false;
    size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::string id = file.substr(at, 4);
        uint32_t size = le32(at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && body + 16 <= file.size()) {
            uint32_t tag = le16(body);
            heard.m_Channels = le16(body + 2);
            heard.m_Rate = le32(body + 4);
            bits = le16(body + 14);
            if (tag == 0xFFFE && size >= 40)
                tag = le16(body + 24);  // the sub-format's first two bytes
            isFloat = tag == 3;
        } else if (id == "data" && heard.m_Channels) {
            // A writer that was stopped early leaves the size unwritten: take what is there.
            if (size == 0 || body + size > file.size())
                size = uint32_t(file.size() - body);
            const uint32_t frameBytes = heard.m_Channels * bits / 8;
            const size_t frames = frameBytes ? size / frameBytes : 0;
            heard.m_Channel.assign(heard.m_Channels, std::vector<float>(frames));
            for (size_t f = 0; f < frames; ++f)
                for (uint32_t c = 0; c < heard.m_Channels; ++c) {
                    const size_t p = body + f * frameBytes + c * (bits / 8);
                    float v = 0.0f;
                    if (isFloat && bits == 32) {
                        const uint32_t raw = le32(p);
                        std::memcpy(&v, &raw, 4);
                    } else if (bits == 16) {
                        v = float(int16_t(uint16_t(le16(p)))) / 32768.0f;
                    }
                    heard.m_Channel[c][f] = v;
                }
            return heard;
        }
        at = body + size + (size & 1);
    }
    return heard;
}

// Root mean square of frames [from, to) of one channel.
inline double Rms(const std::vector<float>& channel, size_t from, size_t to)
{
    to = std::min(to, channel.size());
    if (from >= to)
        return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(channel[i]) * channel[i];
    return std::sqrt(sum / double(to - from));
}

}  // namespace SoundFiles
