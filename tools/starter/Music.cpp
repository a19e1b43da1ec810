// Mixing note patterns and encoding them with libvorbisenc.
#include "Music.h"

#include <vorbis/vorbisenc.h>

#include <cmath>

#include "Canvas.h"
#include "DataFiles.h"
#include "StarterContext.h"

// Turns a composed score into an Ogg Vorbis file. Each note becomes a copy of its instrument
// voice, with beats converted to seconds; the voices are then mixed into one interleaved stereo
// buffer, which is levelled, encoded in memory and written out. WriteMusic runs that chain for one
// recipe and reports a failure through its error text.
void CScore::Note(const CVoice& instrument, float beat, float beats, float note, float volume, float pan)
{
    CVoice voice = instrument;
    voice.m_Start = beat * m_SecondsPerBeat;
    voice.m_Length = beats * m_SecondsPerBeat;
    // Keeps a pitch slide's ratio when the note transposes it, so this must run before m_Frequency
    // is overwritten. A voice sliding from 440 to 220, played at 880, ends at 220 * 880 / 440 =
    // 440.
    if (voice.m_EndFrequency > 0.0f && voice.m_Frequency > 0.0f)
        voice.m_EndFrequency *= NoteFrequency(note) / voice.m_Frequency;
    voice.m_Frequency = NoteFrequency(note);
    voice.m_Volume = volume;
    voice.m_Pan = pan;
    m_Voices.push_back(voice);
}

std::vector<float> RenderTrack(const CTrackRecipe& recipe)
{
    CScore score(recipe.m_BeatsPerMinute);
    recipe.m_Compose(score);
    const double seconds = double(recipe.m_Beats) * double(score.SecondsPerBeat());
    std::vector<float> stereo(size_t(std::lround(seconds * kSoundRate)) * 2, 0.0f);
    // Seeds follow from the path and the voice's position, so inserting a voice shifts the seeds
    // of those after it.
    uint32_t seed = NameSeed(recipe.m_Path);
    for (const CVoice& voice : score.Voices())
        RenderVoice(voice, &stereo, 2, seed++);
    // The peak is known only once every voice has been summed.
    NormaliseToMinus3dB(&stereo);
    return stereo;
}

namespace {

void AppendPage(std::vector<unsigned char>* out, const ogg_page& page)
{
    out->insert(out->end(), page.header, page.header + page.header_len);
    out->insert(out->end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<unsigned char> EncodeOggVorbis(const std::vector<float>& stereo, unsigned int rate, int serial)
{
    std::vector<unsigned char> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // On failure only the info exists to be cleared, and the empty result is what WriteMusic takes
    // as the error.
    if (vorbis_encode_init_vbr(&info, 2, long(rate), 0.3f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Orbalith");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces the three headers out even on a part-filled page, so the audio starts on a
    // fresh one.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(&out, page);

    const size_t frames = stereo.size() / 2;
    const size_t chunk = 1024;
    for (size_t done = 0;; done += chunk) {
        // The comparison keeps the unsigned subtraction from wrapping. 2500 frames go in as 1024,
        // 1024, 452 and then 0, which ends the loop.
        const size_t count = done < frames ? std::min(chunk, frames - done) : 0;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (size_t i = 0; i < count; ++i) {
                buffer[0][i] = stereo[(done + i) * 2];
                buffer[1][i] = stereo[(done + i) * 2 + 1];
            }
        }
        // Zero samples mark the end of the stream.
        vorbis_analysis_wrote(&dsp, int(count));
        // One write may complete no block or several, so each stage is drained before more samples
        // go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    AppendPage(&out, page);
            }
        }
        if (count == 0)
            break;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(&out, page);

    // Teardown runs in reverse of setup, as the block refers to the dsp state and that to the
    // info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool WriteMusic(const CTrackRecipe& recipe, std::string* error)
{
    CStarterContext::SetFile(recipe.m_Path);
    const std::vector<unsigned char> ogg = EncodeOggVorbis(RenderTrack(recipe), kSoundRate, kOggSerial);
    if (ogg.empty() || !WriteDataFile(recipe.m_Path, ogg)) {
        *error = recipe.m_Path + ": the music could not be encoded or written";
        return false;
    }
    return true;
}
