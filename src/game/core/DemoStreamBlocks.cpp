// The demo draw stream's blocks of sprites, sprite lists and effect spawns: the writers the
// drawing code calls while the recorder records, and the readers that play them back. A stream
// is read as outside data: every index is translated over its list and checked, and a block
// that came short acts on nothing.
#include <cmath>

#include "blit/BlitTrans.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/DemoRecorder.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "game/core/Sprite.h"
#include "image/FrameInterface.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/NetworkMessageStream.h"
#include "runtime/MiscMath.h"

namespace {

// Ranges of the coordinates: sprites may hang over the playfield's edges further than effects.
constexpr int32_t kSpriteMin = -190;
// Both coordinate ranges hold 1021 values (830 + 190 + 1 and 910 + 110 + 1), which fit in 10 bits.
// Writers and readers share these constants, so changing one changes the format of recorded data.
constexpr int32_t kSpriteMax = 830;
constexpr int32_t kEffectMin = -110;
constexpr int32_t kEffectMax = 910;
// Bounds for a direction sent as one byte. The span is about 12.57 and a byte has 256 values, so
// neighbouring directions are about 0.05 radians apart.
constexpr float kTwoPi = 6.2831855f;
constexpr uint32_t kDrawDelivery = 2;

// Each reader object ties a name in the stream to the static function that decodes the block. The
// writers below begin their blocks with these same objects, which keeps each writer and its reader
// paired.
CBlockReaderFunction s_SpriteReader("!CSprite::DrawFromStream", 0, &CSprite::DrawFromStream);
CBlockReaderFunction s_SpriteListReader("!CPlayfield::DrawSpriteListFromStream", 0,
                                        &CPlayfield::DrawSpriteListFromStream);
CBlockReaderFunction s_MidLayerReader("!CPlayfield::DrawMidLayerFromStream", 0, &CPlayfield::DrawMidLayerFromStream);
CBlockReaderFunction s_EffectReader("!CPlayfield::SpawnAnimatedEffectSpriteFromStream", 0,
                                    &CPlayfield::SpawnAnimatedEffectSpriteFromStream);
CBlockReaderFunction s_SparksReader("!CPlayfield::SpawnSparksFromStream", 0, &CPlayfield::SpawnSparksFromStream);
CBlockReaderFunction s_SmallSparksReader("!CPlayfield::SpawnSparksFromStreamSmallFormat", 0,
                                         &CPlayfield::SpawnSparksFromStreamSmallFormat);

// Bits of a frame index of a sequence with that many frames (none below two frames).
uint32_t FrameIndexBits(unsigned int frames) { return frames >= 2 ? MMGetNumBitsUsed(frames - 1) : 0; }

// The item the stream names, or null (a failed stream, an index past the list's end).
CSequence* ReadSequence(const CNetworkMessageStream* stream)
{
    const unsigned int index = stream->ReadAndTranslateListIndexBits(&DefaultSequenceList);
    // Index 0 is treated as no sequence, so a block naming it has no effect. The failure test
    // comes first because the index means nothing once the stream has failed.
    if (stream->GetFailed() || index == 0 || index >= DefaultSequenceList.GetNumItems())
        return nullptr;
    return DefaultSequenceList.GetObject(index);
}

CParticleGeneratorInfo* ReadGenerator(const CNetworkMessageStream* stream)
{
    const unsigned int index = stream->ReadAndTranslateListIndexBits(&ParticleGeneratorInfoList);
    // Index 0 is a valid generator here, in contrast to ReadSequence.
    if (stream->GetFailed() || index >= ParticleGeneratorInfoList.GetNumItems())
        return nullptr;
    return ParticleGeneratorInfoList.GetObject(index);
}

// The playfield the blocks act on, only while a playback runs.
CPlayfield* PlaybackPlayfield() { return CDemoRecorder::Instance().IsPlayingBack() ? CPlayfield::Instance() : nullptr; }

}  // namespace

// ---- Sprites ----

void CSprite::DrawToStream(CNetworkMessageStream* stream, unsigned int sequenceIndex, unsigned int frameIndex, int x,
                           int y)
{
    // The arguments are checked before WriteBlockBegin, so a refused call does not leave a block
    // header without its fields.
    if (!stream || sequenceIndex >= DefaultSequenceList.GetNumItems() ||
        !stream->WriteBlockBegin(&s_SpriteReader, kDrawDelivery))
        return;
    stream->WriteTranslatableListIndexBits(sequenceIndex, &DefaultSequenceList);
    stream->WriteIntAsBits(x, kSpriteMin, kSpriteMax);
    stream->WriteIntAsBits(y, kSpriteMin, kSpriteMax);
    CSequence* sequence = DefaultSequenceList.GetObject(sequenceIndex);
    // The width of the frame index depends on the sequence's frame count and is not stored in the
    // block. The reader works it out from its own copy of the sequence, so both sides need the
    // same count. A sequence with one frame, or a null one, writes no index at all, and the reader
    // takes 0.
    if (const uint32_t bits = FrameIndexBits(sequence ? sequence->GetTotalFrames() : 0))
        stream->WriteBits(frameIndex, bits);
}

void CSprite::DrawToStream(CNetworkMessageStream* stream)
{
    const unsigned int index = DefaultSequenceList.GetObjectIndexForPObject(m_pSequence);
    // Only an index into DefaultSequenceList can be sent, so a sprite whose sequence is not in
    // that list is left out of the recording.
    if (index != CVirtualArray::NotFound)
        DrawToStream(stream, index, m_CurFrame, m_DrawnPosition.x, m_DrawnPosition.y);
}

void CLayeredSprite::DrawToStream(CNetworkMessageStream* stream, CSpriteLayer* layer)
{
    if (!layer)
        return;
    const unsigned int index = DefaultSequenceList.GetObjectIndexForPObject(layer->GetSequence());
    // The layer's offset is added here, so a layer is recorded as an ordinary sprite block and
    // playback needs no notion of layers. A sprite drawn at x 100 with a layer offset of -8 is
    // written with x 92.
    if (index != CVirtualArray::NotFound)
        CSprite::DrawToStream(stream, index, layer->GetFrameIndex(), m_DrawnPosition.x + layer->m_PixelOffset.x,
                              m_DrawnPosition.y + layer->m_PixelOffset.y);
}

void CSprite::DrawFromStream(const CNetworkMessageStream* stream)
{
    // The sequence must be resolved before the frame index can be read, because its frame count
    // sets how many bits that index takes.
    CSequence* sequence = ReadSequence(stream);
    const int x = stream->ReadIntAsBits(kSpriteMin, kSpriteMax);
    const int y = stream->ReadIntAsBits(kSpriteMin, kSpriteMax);
    const unsigned int frames = sequence ? sequence->GetTotalFrames() : 0;
    const unsigned int frameIndex = stream->ReadBits(FrameIndexBits(frames));
    CFrameInterface* target = CDemoRecorder::Instance().GetTarget();
    // The bit field can hold more than the valid frames: a field wide enough for the indices 0 to
    // 4 of a five-frame sequence can also hold 7. The comparison refuses these, and also a
    // sequence with no frames, where 0 >= 0 holds.
    if (stream->GetFailed() || !sequence || !target || frameIndex >= frames)
        return;
    if (CFrame* frame = sequence->GetpFrame(frameIndex))
        target->Blit(frame, x, y, &BlitTrans);
}

// ---- Sprite lists and the mid layer ----

void CPlayfield::DrawSpriteListToStream(CNetworkMessageStream* stream, unsigned int listNumber)
{
    // Only the list's number is recorded, not the sprites in it. The number is written only if the
    // block was begun.
    if (stream && stream->WriteBlockBegin(&s_SpriteListReader, kDrawDelivery))
        stream->WriteIntAsBits(int32_t(listNumber), 0, kNumSpriteLists - 1);
}

void CPlayfield::DrawSpriteListFromStream(const CNetworkMessageStream* stream)
{
    const unsigned int number = unsigned(stream->ReadIntAsBits(0, kNumSpriteLists - 1));
    CPlayfield* playfield = PlaybackPlayfield();
    CFrameInterface* target = CDemoRecorder::Instance().GetTarget();
    if (stream->GetFailed() || !playfield || !target)
        return;
    // Draws whatever the playfield's own list holds at this moment, so the result depends on what
    // was put there before this block is reached.
    playfield->DrawSpriteList(playfield->GetSpriteByNumber(number), target);
}

void CPlayfield::DrawMidLayerToStream(CNetworkMessageStream* stream)
{
    // The block has no payload; its presence in the stream is the whole message, and its place
    // among the other blocks sets when the layer is drawn.
    if (stream)
        stream->WriteBlockBegin(&s_MidLayerReader, kDrawDelivery);
}

void CPlayfield::DrawMidLayerFromStream(const CNetworkMessageStream* stream)
{
    CPlayfield* playfield = PlaybackPlayfield();
    CFrameInterface* target = CDemoRecorder::Instance().GetTarget();
    // There are no fields to read, but playback must be running and both a playfield and a target
    // must exist before anything is drawn.
    if (!stream->GetFailed() && playfield && target)
        playfield->DrawMidLayer(target);
}

// ---- Effect spawns ----

void CPlayfield::SpawnAnimatedEffectSpriteToStream(CNetworkMessageStream* stream, unsigned int sequenceIndex,
                                                   unsigned int listNumber, const CFPoint& position,
                                                   const CFPoint* velocity, const CFPoint* acceleration,
                                                   float speedFactor)
{
    if (!stream || sequenceIndex >= DefaultSequenceList.GetNumItems() ||
        !stream->WriteBlockBegin(&s_EffectReader, kDrawDelivery))
        return;
    stream->WriteTranslatableListIndexBits(sequenceIndex, &DefaultSequenceList);
    // The reader uses this number directly as an index into m_EffectSpriteLists, so the bounds 0
    // to 3 must agree on both sides and with that array.
    stream->WriteIntAsBits(int32_t(listNumber), 0, 3);
    // A speed factor of exactly 1 is left out, and the reader's initial value of 1.0f stands in
    // for it. If that default changes, it must change in both functions.
    const bool hasSpeed = speedFactor != 1.0f;
    // Three flags go ahead of the optional fields so the reader knows which of them follow. With
    // no velocity, an acceleration and speed 1, the flags are false, true, false, and after the
    // position comes only the acceleration.
    stream->WriteRaw(velocity != nullptr);
    stream->WriteRaw(acceleration != nullptr);
    stream->WriteRaw(hasSpeed);
    stream->WriteAsIntigerBits(position, kEffectMin, kEffectMax, 0, 0);
    if (velocity)
        stream->WriteRaw(velocity);
    if (acceleration)
        stream->WriteRaw(acceleration);
    if (hasSpeed)
        stream->WriteRaw(speedFactor);
}

void CPlayfield::SpawnAnimatedEffectSpriteFromStream(const CNetworkMessageStream* stream)
{
    CSequence* sequence = ReadSequence(stream);
    const unsigned int number = unsigned(stream->ReadIntAsBits(0, 3));
    bool hasVelocity = false;
    bool hasAcceleration = false;
    bool hasSpeed = false;
    // The flags are read in the order velocity, acceleration, speed, and the optional values
    // further down follow the same order after the position.
    stream->ReadRaw(&hasVelocity);
    stream->ReadRaw(&hasAcceleration);
    stream->ReadRaw(&hasSpeed);
    CFPoint position;
    stream->ReadAsIntigerBits(&position, kEffectMin, kEffectMax, 0, 0);
    CFPoint velocity(0.0f, 0.0f);
    CFPoint acceleration(0.0f, 0.0f);
    float speedFactor = 1.0f;
    if (hasVelocity)
        stream->ReadRaw(&velocity);
    if (hasAcceleration)
        stream->ReadRaw(&acceleration);
    if (hasSpeed)
        stream->ReadRaw(&speedFactor);
    CPlayfield* playfield = PlaybackPlayfield();
    // Tested only after the last field. The sequence may be missing while the remaining fields are
    // still read, but then nothing is spawned.
    if (stream->GetFailed() || !sequence || !playfield)
        return;
    // An absent velocity or acceleration is passed on as null and not as a zero vector, so the
    // spawn call receives the same kind of argument the writer was given.
    playfield->SpawnAnimatedEffectSprite(true, sequence, &position, &playfield->m_EffectSpriteLists[number],
                                         hasVelocity ? &velocity : nullptr, hasAcceleration ? &acceleration : nullptr,
                                         speedFactor, nullptr, 0.0f, 0.0f, 1.0f, 1.0f);
}

void CPlayfield::SpawnSparksToStream(CNetworkMessageStream* stream, unsigned int generatorIndex,
                                     unsigned int styleSheetIndex, float a, float b, float direction,
                                     const CFPoint& centre)
{
    if (!stream || !stream->WriteBlockBegin(&s_SparksReader, kDrawDelivery))
        return;
    stream->WriteTranslatableListIndexBits(generatorIndex, &ParticleGeneratorInfoList);
    // The writer puts one fixed list number here, yet the field stays in the format and the reader
    // obeys whatever number it finds.
    stream->WriteIntAsBits(kEffectList3, 0, 3);
    stream->WriteTranslatableListIndexBits(styleSheetIndex, CBrickStyleSheetArray::Instance());
    // The casts drop the fraction, so 12.9 is played back as 12. The first value is written with
    // the range 0 to 30 and the second with 0 to 15, and the reader must use the same pairs.
    stream->WriteIntAsBits(int32_t(a), 0, 30);
    stream->WriteIntAsBits(int32_t(b), 0, 15);
    stream->WriteFloatAsByte(direction, -kTwoPi, kTwoPi);
    stream->WriteAsIntigerBits(centre, kEffectMin, kEffectMax, 0, 0);
}

void CPlayfield::SpawnSparksFromStream(const CNetworkMessageStream* stream)
{
    // The generator, list number, style sheet, two sizes, direction and centre are read in the
    // writer's order. A generator that cannot be resolved does not end the reading early; it is
    // checked below with the stream's state.
    CParticleGeneratorInfo* generator = ReadGenerator(stream);
    const unsigned int number = unsigned(stream->ReadIntAsBits(0, 3));
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    const unsigned int sheet = stream->ReadAndTranslateListIndexBits(sheets);
    const float a = float(stream->ReadIntAsBits(0, 30));
    const float b = float(stream->ReadIntAsBits(0, 15));
    const float direction = stream->ReadFloatAsByte(-kTwoPi, kTwoPi);
    CFPoint centre;
    stream->ReadAsIntigerBits(&centre, kEffectMin, kEffectMax, 0, 0);
    CPlayfield* playfield = PlaybackPlayfield();
    if (stream->GetFailed() || !generator || !playfield)
        return;
    // Style sheet 0, or one past the end of the list, becomes null and the sparks are still
    // spawned without a sheet. Only a missing generator, a failed stream or the lack of a
    // playfield cancels the spawn.
    CBrickStyleSheet* styleSheet = sheet && sheet < sheets->GetNumItems() ? sheets->GetObject(sheet) : nullptr;
    playfield->SpawnSparks2(&centre, eSparksRectangle, a, b, direction, generator, nullptr, styleSheet,
                            &playfield->m_EffectSpriteLists[number], 1.0f, 1.0f);
}

void CPlayfield::SpawnSparksToStreamSmallFormat(CNetworkMessageStream* stream, unsigned int generatorIndex,
                                                float radius, float direction, const CFPoint& centre)
{
    if (!stream || !stream->WriteBlockBegin(&s_SmallSparksReader, kDrawDelivery))
        return;
    stream->WriteTranslatableListIndexBits(generatorIndex, &ParticleGeneratorInfoList);
    // The block carries either a radius or a direction, not both, and the whole part of the radius
    // decides which. Radius 12.7 with direction 1.5 sends true and 12, and the direction is
    // dropped. Radius 0.8 truncates to 0, so it sends false and the direction, and the radius is
    // played back as 0.
    const int32_t whole = int32_t(radius);
    stream->WriteRaw(whole != 0);
    if (whole != 0)
        stream->WriteIntAsBits(whole, 0, 30);
    else
        stream->WriteFloatAsByte(direction, -kTwoPi, kTwoPi);
    stream->WriteAsIntigerBits(centre, kEffectMin, kEffectMax, 0, 0);
}

void CPlayfield::SpawnSparksFromStreamSmallFormat(const CNetworkMessageStream* stream)
{
    CParticleGeneratorInfo* generator = ReadGenerator(stream);
    bool hasRadius = false;
    stream->ReadRaw(&hasRadius);
    float radius = 0.0f;
    float direction = 0.0f;
    // The flag must select the same branch the writer took, since the two fields are encoded
    // differently and the centre follows straight after. The value that was not sent keeps its
    // 0.0f from above.
    if (hasRadius)
        radius = float(stream->ReadIntAsBits(0, 30));
    else
        direction = stream->ReadFloatAsByte(-kTwoPi, kTwoPi);
    CFPoint centre;
    stream->ReadAsIntigerBits(&centre, kEffectMin, kEffectMax, 0, 0);
    CPlayfield* playfield = PlaybackPlayfield();
    if (stream->GetFailed() || !generator || !playfield)
        return;
    // The radius is passed for both sizes of the disc. This format has no list number or style
    // sheet, so the list is fixed here and the sheet is null, where the full format reads both
    // from the block.
    playfield->SpawnSparks2(&centre, eSparksDisc, radius, radius, direction, generator, nullptr, nullptr,
                            &playfield->m_EffectSpriteLists[kEffectList3], 1.0f, 1.0f);
}
