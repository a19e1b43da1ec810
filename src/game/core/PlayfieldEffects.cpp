// The playfield's cosmetic effects: one-shot animated effect sprites (explosions, sparks), spark
// bursts described by particle generators, and the nuclear beam's screen flash. Every random
// draw of a burst comes from NetRand, so a replayed seed repeats the sparks.
#include <cmath>
#include <vector>

#include "game/core/BrickStyleSheet.h"
#include "game/core/DemoRecorder.h"
#include "game/core/EffectSpriteAI.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayLimits.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "runtime/Rand.h"

// ---- The effect behaviour ----

unsigned int CEffectSpriteAI::s_SpriteCount = 0;

// The constructor and destructor keep the count of living effects in balance, and SpawnSparks2
// reads it to thin its bursts. An effect spawned with speed factor 0 gets no such behaviour and so
// is not counted.
CEffectSpriteAI::CEffectSpriteAI(float framesPerStep, float fade) : CSpriteAIPlayAnimationOnce(framesPerStep, fade)
{
    ++s_SpriteCount;
}

CEffectSpriteAI::~CEffectSpriteAI() { --s_SpriteCount; }

namespace {

constexpr float kTwoPi = 6.2831855f;
// A cone at least this wide is a full circle: sparks fly away from the burst's centre.
constexpr float kFullCircle = 6.265732f;
// Above this many living effects bursts thin out linearly, to nothing at twice as many.
constexpr unsigned int kThinningStart = 1000;

// Sparks of the two underwater sequences rise as bubbles.
CFPoint BubbleAcceleration(unsigned int sequenceIndex)
{
    const char* name = DefaultSequenceList.GetString(sequenceIndex);
    // A sequence without a name gets no lift. Below, negative y is up the screen, and the
    // comparison ignores case.
    if (!name)
        return CFPoint(0.0f, 0.0f);
    const CJString item(name);
    if (item.CompareNoCase("UnderwaterBlueSmall") == 0)
        return CFPoint(0.0f, -0.04f);
    if (item.CompareNoCase("UnderwaterBlueParticle") == 0)
        return CFPoint(0.0f, -0.066f);
    return CFPoint(0.0f, 0.0f);
}

}  // namespace

// ---- Effect sprites ----

CLayeredSprite* CPlayfield::SpawnAnimatedEffectSprite(bool fromStream, CSequence* sequence, const CFPoint* position,
                                                      CSpriteList* list, const CFPoint* velocity,
                                                      const CFPoint* acceleration, float speedFactor, CColor* tint,
                                                      float fadeFraction, float rotation, float scaleX, float scaleY)
{
    // Null is an ordinary answer here: a missing sequence or a full list makes no sprite, so a
    // caller that uses the result must test it.
    if (!sequence)
        return nullptr;
    if (!list)
        list = &m_EffectSpriteLists[kEffectList3];
    if (!CPlayLimits::MayHoldAnother(CPlayLimits::eEffectSprites, list->GetCount()))
        return nullptr;

    // A recorded spawn animates itself again in playback, so its sprite is not written again
    // as a sprite; sparks come from their burst's block.
    auto* sprite = new CLayeredSprite;
    CDemoRecorder& recorder = CDemoRecorder::Instance();
    if (recorder.IsRecording()) {
        sprite->m_Flags |= CSprite::kNotInDemoStream;
        // Finds which of the playfield's four effect lists is meant, since the stream stores a
        // number and not a pointer. A list that is none of them leaves number at 4, and the spawn
        // is not written.
        unsigned int number = 0;
        while (number < 4 && list != &m_EffectSpriteLists[number])
            ++number;
        if (!fromStream && number < 4 && position)
            SpawnAnimatedEffectSpriteToStream(recorder.GetStream(),
                                              DefaultSequenceList.GetObjectIndexForPObject(sequence), number, *position,
                                              velocity, acceleration, speedFactor);
    }
    if (position)
        sprite->SetPosition(*position);
    if (velocity)
        sprite->m_Velocity = *velocity;
    // Drag comes with the acceleration pointer, not with its value. Sparks pass one even when it
    // is zero, so they slow down as they fly, while an explosion passes null and keeps the
    // sprite's own drag.
    if (acceleration) {
        sprite->m_Acceleration = *acceleration;
        sprite->m_Drag = 0.95f;
    }

    sprite->AddLayer(sequence);
    sprite->m_Rotation = rotation;
    // Rotation and scale are written straight into the fields, so the translated polygon has to be
    // invalidated by hand after each change.
    sprite->InvalidateTranslatedPolygon();
    sprite->m_ScaleX = scaleX;
    sprite->InvalidateTranslatedPolygon();
    sprite->m_ScaleY = scaleY;
    sprite->InvalidateTranslatedPolygon();
    sprite->m_pBlitType = const_cast<CBlitType*>(sequence->GetBlitType());

    // The sequence's frames per second become frames per step at 60 steps a second: 30 FPS at
    // factor 1 advances half a frame each step. Factor 0 attaches no behaviour, so nothing here
    // animates the sprite or ends it.
    if (speedFactor != 0.0f)
        sprite->AttachAI(new CEffectSpriteAI(speedFactor * sequence->GetFPS() / 60.0f, fadeFraction));
    if (tint)
        sprite->m_Color = *tint;
    list->AddToEnd(sprite);
    return sprite;
}

// The explosion copies the sprite's position and stays there, so the sprite may be deleted right
// afterwards. It is passed as not coming from a stream, which lets a running recording write it
// down.
void CPlayfield::CreateExplosion(const CSprite* at, CSequence* sequence, float rotation, float scaleX, float scaleY)
{
    if (!at)
        return;
    SpawnAnimatedEffectSprite(false, sequence, &at->m_Position, nullptr, nullptr, nullptr, 1.0f, nullptr, 0.0f,
                              rotation, scaleX, scaleY);
}

// ---- Spark bursts ----

void CPlayfield::SpawnSparks2(const CFPoint* centre, CSpawnSparksShape shape, float a, float b, float direction,
                              CParticleGeneratorInfo* generator, CColor* tint, CBrickStyleSheet* styleSheet,
                              CSpriteList* list, float scaleX, float scaleY)
{
    if (!centre || !generator)
        return;
    CDemoRecorder& recorder = CDemoRecorder::Instance();
    // The burst is recorded as one block before thinning and before its first random draw, so it
    // is written even if no spark comes of it. A generator that is not in the list has no index to
    // store and is left out.
    if (recorder.IsRecording()) {
        const unsigned int generatorIndex = ParticleGeneratorInfoList.GetObjectIndexForPObject(generator);
        if (generatorIndex != CVirtualArray::NotFound) {
            // The small format has no room for b or a style sheet, so it serves discs with
            // neither. Of the ball bursts, those at a contact point qualify, because their spread
            // is 0.
            if (shape == eSparksDisc && b == 0.0f && !styleSheet) {
                SpawnSparksToStreamSmallFormat(recorder.GetStream(), generatorIndex, a, direction, *centre);
            } else {
                const unsigned int sheet = CBrickStyleSheetArray::Instance()->GetObjectIndexForPObject(styleSheet);
                SpawnSparksToStream(recorder.GetStream(), generatorIndex, sheet == CVirtualArray::NotFound ? 0 : sheet,
                                    a, b, direction, *centre);
            }
        }
    }
    // The style sheet's own particle types win; the generator's are the fallback when the sheet
    // supplies none.
    CParticleTypesList types;
    if (!CParticleTypesList::GetStyleSheetTypes(styleSheet, &types))
        types = generator->GetParticleTypes();
    const unsigned int numTypes = types.GetCount();
    CSpriteList* target = list ? list : &m_EffectSpriteLists[kEffectList3];

    // Speed per second becomes speed per step, scaled by the mean of both scales: a velocity of
    // 120 with scales 1 and 2 gives 120 / 60 * 3 / 2 = 3.
    const float baseSpeed = generator->m_Velocity / 60.0f * (scaleX + scaleY) / 2.0f;

    int count = int(generator->m_Particles);
    const unsigned int living = CEffectSpriteAI::s_SpriteCount;
    // With 1500 effects alive a burst of 40 keeps 40 * (1 - 500 / 1000) = 20 sparks. Beyond 2000
    // the result turns negative, which the test below catches before the cast to unsigned.
    if (living > kThinningStart)
        count = int(std::lrint(float(count) * (1.0f - float(living - kThinningStart) / float(kThinningStart))));
    if (count <= 0 || numTypes == 0)
        return;

    // The count is dealt out to the types by weight, particle i (from 1) to the first type
    // whose cumulative share reaches i / count; the sparks are made in that order.
    std::vector<unsigned int> perType(numTypes);
    types.DealParticles(unsigned(count), perType.data());

    const float cone = generator->m_ConeAngle;
    const bool fullCircle = cone >= kFullCircle;
    for (unsigned int t = 0; t < numTypes; ++t) {
        const CParticleType& type = types.GetType(t);
        // Particles dealt to type 0 are dropped, not handed to the other types, so such a burst
        // shows fewer sparks than its count.
        if (perType[t] == 0 || type.m_ParticleType == 0)
            continue;
        CSequence* sequence = DefaultSequenceList.GetObject(type.m_ParticleType);
        CFPoint acceleration = BubbleAcceleration(type.m_ParticleType);
        for (unsigned int n = 0; n < perType[t]; ++n) {
            // A full list takes no more sparks of the burst.
            if (!CPlayLimits::MayHoldAnother(CPlayLimits::eEffectSprites, target->GetCount()))
                return;
            // The order of the draws is part of the replay: rate, then the start offset, then
            // speed, then angle. Adding, removing or swapping a draw shifts all later NetRand
            // results and breaks playback of a seed.
            const float rate = NetRand.Rand(0.75f, 1.25f);
            CFPoint start = *centre;
            // For a rectangle a and b are half the width and half the height, so a = 19.75 spreads
            // the sparks over 39.5.
            if (shape == eSparksRectangle) {
                start.x += NetRand.Rand(-a, a);
                start.y += NetRand.Rand(-b, b);
            } else if (shape == eSparksDisc) {
                // For a disc a is the radius. The distance is drawn evenly, not by area, so sparks
                // gather towards the centre.
                CFPoint offset(NetRand.Rand(0.0f, a), 0.0f);
                offset.Rotate(NetRand.Rand(0.0f, kTwoPi));
                start.x += offset.x;
                start.y += offset.y;
            }
            CFPoint velocity(0.0f, 0.0f);
            // A generator without speed makes resting sparks and skips the speed and angle draws.
            if (baseSpeed > 0.0f) {
                const float speed = NetRand.Rand(0.75f, 1.25f) * baseSpeed;
                if (fullCircle) {
                    velocity.Set(start.x - centre->x, start.y - centre->y);
                    velocity.Normalize();
                    velocity.x *= speed;
                    velocity.y *= speed;
                } else {
                    velocity.Set(speed, 0.0f);
                    // The angle is spread evenly about the direction: a cone of 1 radian gives
                    // direction - 0.5 to direction + 0.5.
                    velocity.Rotate(NetRand.Rand(0.0f, cone) + direction - cone / 2.0f);
                }
            }
            // Passed as coming from a stream, so the sparks are not recorded one by one on top of
            // their burst's block. A null list resolves to the same default list as target above.
            SpawnAnimatedEffectSprite(true, sequence, &start, list, &velocity, &acceleration, rate, tint,
                                      generator->m_FractionOfLifeSpentFadingOut, 0.0f, scaleX, scaleY);
        }
    }
}

void CPlayfield::SpawnRectSparks2(const CFPoint* centre, float a, float b, float direction,
                                  CParticleGeneratorInfo* generator, CSpriteList* list)
{
    SpawnSparks2(centre, eSparksRectangle, a, b, direction, generator, nullptr, nullptr, list, 1.0f, 1.0f);
}

void CPlayfield::SpawnBrickSparks(const CSprite* brick, CParticleGeneratorInfo* generator, CColor* tint,
                                  CBrickStyleSheet* styleSheet, float scaleX, float scaleY)
{
    if (!brick)
        return;
    SpawnSparks2(&brick->m_Position, eSparksRectangle, 19.75f, 11.0f, 0.0f, generator, tint, styleSheet, nullptr,
                 scaleX, scaleY);
}

// Sparks start either anywhere within the ball's radius or all at one point on its rim. That
// contact point lies one radius back against the direction: a ball at (100, 100) with radius 8 and
// direction 0 sparks at (92, 100). The sound belongs to the contact case alone.
void CPlayfield::SpawnBallSparks2(const CSprite* ball, int radius, bool atContactPoint, float direction,
                                  CParticleGeneratorInfo* generator)
{
    if (!ball)
        return;
    CFPoint centre = ball->m_Position;
    float spread = float(radius);
    if (atContactPoint) {
        CLayeredSprite::PlayAudio("Default Spark.wav");
        CFPoint back(-float(radius), 0.0f);
        back.Rotate(direction);
        centre.x += back.x;
        centre.y += back.y;
        spread = 0.0f;
    }
    SpawnSparks2(&centre, eSparksDisc, spread, spread, direction, generator, nullptr, nullptr, nullptr, 1.0f, 1.0f);
}

// ---- The nuclear beam's flash ----

namespace {

// Looks the type up by name on each call. The answer is null if the array has no such entry or the
// entry is of another class, and both callers allow for that.
CPowerUpNuclearBeam* FindNuclearBeam()
{
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    const unsigned int index = types->Find("Nuclear Beam");
    if (index == CVirtualArray::NotFound)
        return nullptr;
    return dynamic_cast<CPowerUpNuclearBeam*>(types->GetObject(index));
}

}  // namespace

void CPlayfield::StartNuclearBeamFlash()
{
    if (CPowerUpNuclearBeam* beam = FindNuclearBeam())
        m_NuclearBeamFlashTime = beam->m_SecondsToFlashBeam;
}

unsigned int CPlayfield::GetAlphaForNuclearBeamFlash() const
{
    CPowerUpNuclearBeam* beam = FindNuclearBeam();
    // Written as a negated comparison so that zero, negative and NaN durations all answer 0 before
    // the division.
    if (!beam || !(beam->m_SecondsToFlashBeam > 0.0f))
        return 0;
    // The time left as a share of the full flash, scaled to 0..255: 0.5 of 2 seconds gives 63.75,
    // rounded to 64. The clamp covers a time below zero or above the duration.
    const long alpha = std::lrint(m_NuclearBeamFlashTime / beam->m_SecondsToFlashBeam * 255.0f);
    return unsigned(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
}
