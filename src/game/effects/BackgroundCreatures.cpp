// Background creatures and the simulation hosts.
#include "game/effects/BackgroundCreatures.h"

#include "blit/BlitTemplateFuncs.h"
#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "image/ColorProperty.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/DynamicPropertyRegistry.h"
#include "object/PObjectProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"

// Gives background sprites their behaviour, either by steering a sprite that plays a sequence or
// by running a whole simulation inside it. A behaviour declares its tunable properties, sets
// itself up in AttachedMessage with random draws, art and a starting place, and then works step by
// step in Update, which ends by handing on to UpdateNext. Speeds are declared per second and
// divided by 60 when they become velocities, so Update has to run once per 1/60 s step. Behaviours
// share the two random streams, the tinted copies kept on source sequences and the count of active
// smoke hosts.
IMPLEMENT_PERSISTENT_CLASS(CFishAI, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CPlanktonAI, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CRandomDebrisAI, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CAnimateAtInterval, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CFlockingSimulationAI, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CSeaWeedAI, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CSmokeGeneratorAI, 1.0f)

namespace {

// CAnimateAtInterval counts down by this amount; the simulation hosts use
// kBackgroundSimulationStep instead.
constexpr float kStep = 0.016666668f;  // one game step, seconds

// Layer 0 of a creature's sprite, made for the sequence.
CSpriteLayer* AddCreatureLayer(CSprite* sprite, CSequence* sequence)
{
    // The sprite must arrive without layers: AddLayer's result is not used and layer 0 is
    // returned, so on a sprite that already had one the caller would get the old layer, not the
    // one made for this sequence.
    auto* layered = dynamic_cast<CLayeredSprite*>(sprite);
    if (!layered)
        return nullptr;
    layered->AddLayer(sequence);
    return layered->GetLayer(0);
}

// Null for a sprite that is not layered, so the Update methods test the result before advancing
// the animation.
CSpriteLayer* CreatureLayer(CSprite* sprite)
{
    auto* layered = dynamic_cast<CLayeredSprite*>(sprite);
    return layered ? layered->GetLayer(0) : nullptr;
}

// Whether a host becomes active: the draw is strictly below 1, so probability 1 always wins and
// probability 0 never does.
bool DrawHostActivity(float probability) { return probability > LocalRand.Rand(0.0f, 1.0f); }

// A host loads the art it draws when it joins the level, inside the level's load session: loaded
// at the first draw instead, the file would be reported on screen as loaded late.
void LoadArtNow(unsigned int sequence)
{
    // Sequence 0 means that none was chosen, and nothing is looked up.
    if (sequence)
        GetSequenceListItem(sequence);
}

// ---- The tinted copies ----

CPObjectProperty* TintSequenceProperty()
{
    // A function-local static is built on the first call, whichever caller comes first, so the
    // start-up registration and a later tint request get the same descriptor and it is registered
    // once.
    static CPObjectProperty* s_pTintSequencePropertyDescriptor = [] {
        // Pixels made again on demand: hidden, unnamed and never written to files.
        CPObjectProperty* property = CPObjectElement<CSequence>("").Editable(eNeverShown).Make();
        property->RegisterForUseOn(CSequence::SGetClassInfo(), CDynamicPropertyRegistry::eAttachedByCodeOnly);
        return property;
    }();
    return s_pTintSequencePropertyDescriptor;
}

// The constructor of this static object runs during static initialisation, which registers the
// property before the first tint is asked for.
struct CRegisterTintSequenceProperty {
    CRegisterTintSequenceProperty() { RegisterTintSequencePropertyDynamicProperties(); }
} s_RegisterTintSequenceProperty;

// Moves every colour channel toward the tint by its alpha and keeps each pixel's own alpha.
void TintFrame(CFrame* frame, const CColor& tint)
{
    // Writes straight into the frame's pixels, so it must be given a private copy and never a
    // frame that others draw. A frame without a buffer, or a compressed one, is left untinted.
    unsigned char* bits = frame->GetBuffer();
    if (!bits || frame->IsCompressed())
        return;
    const int a = int(tint.GetAlpha());
    const unsigned int depth = frame->GetBitDepth();
    if (depth == 32) {
        // One run over every pixel of the buffer, as the fixed-colour strip blends; the alpha
        // bytes go back to the pixels' own afterwards.
        auto* pixels = reinterpret_cast<Pixel32*>(bits);
        // The count uses the scan width, so padding at the end of a row is tinted along with the
        // visible pixels. The cast comes first to make the product a size_t.
        const size_t count = size_t(frame->GetScanWidth()) * frame->GetHeight();
        // Halving the alpha gives 0 to 127, which goes with the shift by 7 below. Alpha 255
        // therefore weighs 127/128 and stops just short of the tint: a channel of 0 with a tint of
        // 255 ends at 253.
        const int half = a >> 1;
        // Channel 100, tint 200 and alpha 128 give half = 64, then 100 + ((100 * 64) >> 7) = 150,
        // midway between the two.
        auto channel = [half](int c, int t) {
            const int v = c + (((t - c) * half) >> 7);
            return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
        };
        for (size_t i = 0; i < count; ++i) {
            Pixel32& p = pixels[i];
            p = Pixel32{channel(p.b, int(tint.GetBlue())), channel(p.g, int(tint.GetGreen())),
                        channel(p.r, int(tint.GetRed())), p.a};
        }
        // The pixels were changed behind the frame's back through its raw buffer, so the frame has
        // to be told; the other depths do the same at the end.
        frame->MarkChanged();
        return;
    }
    // Pixel by pixel over the frame's own buffer: its rows and columns from 0, whatever its hot
    // spot (the clipping rectangle is in frame coordinates, offset by it).
    const uint32_t* rows = frame->GetYTable();
    // Depths other than 32, 24 and 16 keep their original colours, as does a frame without a row
    // table.
    if (!rows || (depth != 24 && depth != 16))
        return;
    const unsigned int width = frame->GetWidth(), height = frame->GetHeight();
    const unsigned int bytes = frame->GetBytesPerPixel();
    for (unsigned int y = 0; y < height; ++y) {
        // The row table holds offsets in pixels, not bytes, hence the multiplication by the pixel
        // size.
        unsigned char* row = bits + size_t(rows[y]) * bytes;
        for (unsigned int x = 0; x < width; ++x) {
            if (depth == 24) {
                // The blend functions for 24 and 16 bits take the full alpha, not the halved one
                // used for 32 bits.
                auto* p = reinterpret_cast<Pixel24*>(row) + x;
                *p = CGetPixelWithAlpha24To24::GetBlendPixel(*p, tint.m_Color24, unsigned(a));
            } else {
                auto* p = reinterpret_cast<unsigned short*>(row) + x;
                *p = CGetPixelWithAlpha16To16::GetBlendPixel(*p, (unsigned short)(tint.GetColor16()), unsigned(a));
            }
        }
    }
    frame->MarkChanged();
}

}  // namespace

// Calling the getter is enough to build and register the descriptor; a repeated call finds it made
// and does nothing more.
void RegisterTintSequencePropertyDynamicProperties() { TintSequenceProperty(); }

// Copies and tints the source frame by frame on the first request and stores the result on the
// source, so a shoal sharing one sequence pays for the pixel work once. The source's own frames
// stay as they are for fish without a tint.
CSequence* GetTintSequenceAndCreateIfRequired(CSequence* source, const CColor& tint)
{
    if (!source)
        return nullptr;
    // The lookup does not compare colours, so the tint argument matters only while the source has
    // no copy yet.
    if (auto* existing = static_cast<CSequence*>(TintSequenceProperty()->GetValue(source)))
        return existing;
    auto* copy = new CSequence;
    copy->ResetToDefault();
    // The copy takes over the source's timing, so a tinted fish animates at the same pace as an
    // untinted one.
    copy->CopyFrameRateInfo(source);
    const unsigned int frames = source->GetTotalFrames();
    for (unsigned int i = 0; i < frames; ++i) {
        // A source slot without a frame is still passed on, as null, so the AddFrame calls match
        // the source's slots one for one.
        CFrame* tinted = nullptr;
        if (const CFrame* frame = source->GetpFrame(i)) {
            tinted = new CFrame;
            // The tint goes into a new frame initialised from the source's, never into the source
            // frame itself.
            tinted->Initialize(frame);
            TintFrame(tinted, tint);
        }
        copy->AddFrame(tinted, false, false);
    }
    TintSequenceProperty()->SetValue(source, copy);
    return copy;
}

// ======================================================================================
// Fish
// ======================================================================================

void CFishAI::AddProperties()
{
    using C = CFishAI;
    auto d = Declare<C>();
    d.List("Swim Sequence", &C::m_SwimSequence, &DefaultSequenceList).LegacyName("Left Sequence");
    d.Float("Minimum Speed", &C::m_MinimumSpeed).Units("Pixels Per Second").Default(30.0f);
    d.Float("Maximum Speed", &C::m_MaximumSpeed).Units("Pixels Per Second").Default(50.0f);
    d.Float("Min Distance From Bottom", &C::m_MinDistanceFromBottom).Units("Pixels").Default(100.0f);
    d.Float("Scale", &C::m_Scale).Default(1.0f);
    d.Add<CColorRow>("Distant Fish Tint Color", &C::m_DistantFishTintColor).Default(0, 0, 0, 0).IncludeAlpha();
    // The range starts at 1, which keeps GetExtraRange from going negative and pulling the turning
    // points inside the screen.
    d.Float("Tank Size Multiplier", &C::m_TankSizeMultiplier).Default(1.0f).Range(1.0f, 99.0f).Step(0.1f);
}

CFishAI::CFishAI() { InitProperties(); }
CFishAI::~CFishAI() { FreeProperties(); }

// Half of the additional width goes to each side. A multiplier of 1 gives 0 and a multiplier of 2
// gives 615 * 0.5 = 307.5 pixels beyond each edge.
float CFishAI::GetExtraRange() const { return (m_TankSizeMultiplier - 1.0f) * 615.0f * 0.5f; }

void CFishAI::AttachedMessage(CSprite* sprite)
{
    sprite->m_Drag = 1.0f;
    auto* layered = dynamic_cast<CLayeredSprite*>(sprite);
    if (!layered)
        return;
    CSequence* sequence = GetSequenceListItem(m_SwimSequence);
    // With alpha 0 the fish plays the shared source sequence itself and no copy is made.
    if (m_DistantFishTintColor.GetAlpha() > 0)
        sequence = GetTintSequenceAndCreateIfRequired(sequence, m_DistantFishTintColor);
    m_pSequence = sequence;
    AddCreatureLayer(layered, sequence)->SetCurFrameToRandom();
    layered->m_ScaleX = m_Scale;
    layered->m_ScaleY = m_Scale;
    layered->InvalidateTranslatedPolygon();
    // Chooses height, side and speed as well as the place, and sets the scale again, since a fish
    // swimming right needs a negative X scale.
    SetPosition(layered, true);
}

// Draws from LocalRand in the order height, side, x, speed. The x draw happens only with randomX,
// so a re-entry takes one number fewer than the first placement.
void CFishAI::SetPosition(CLayeredSprite* sprite, bool randomX)
{
    // With the default distance of 100 the height lies between 40 and 500.
    const float y = LocalRand.Rand(40.0f, 600.0f - m_MinDistanceFromBottom);
    const float extra = GetExtraRange();
    float edge, direction;
    if (LocalRand.Rand(10u) < 5) {
        // Swimming right: the left-facing art mirrored.
        sprite->m_ScaleX = -m_Scale;
        sprite->m_ScaleY = m_Scale;
        edge = -extra;
        direction = 1.0f;
    } else {
        sprite->m_ScaleX = m_Scale;
        sprite->m_ScaleY = m_Scale;
        edge = extra + 800.0f;
        direction = -1.0f;
    }
    // The scale fields are written directly, so the sprite must be told that its translated
    // polygon no longer fits.
    sprite->InvalidateTranslatedPolygon();
    // Without extra range a re-entry starts at -168 heading right or at 968 heading left. Both lie
    // 7 pixels inside the limits of -175 and 975 that Update tests; a start beyond those limits
    // would be placed anew on the next step.
    const float x = randomX ? LocalRand.Rand(-175.0f - extra, extra + 801.0f) : edge + direction * -168.0f;
    // Speed is in pixels per step here: the defaults of 30 to 50 per second become 0.5 to about
    // 0.83, with the sign taken from the side chosen above.
    sprite->m_Velocity.x = LocalRand.Rand(m_MinimumSpeed, m_MaximumSpeed) / 60.0f * direction;
    sprite->m_Velocity.y = 0.0f;
    sprite->SetPosition(x, y);
}

void CFishAI::Update(CSprite* sprite, unsigned int flags)
{
    if (CSpriteLayer* layer = CreatureLayer(sprite))
        layer->AdvanceFrameLooped();
    const float extra = GetExtraRange();
    const float x = sprite->m_Position.x;
    // The limits widen with the tank: a multiplier of 2 moves them from -175 and 975 to -482.5 and
    // 1282.5. The fish's direction is not looked at, only its place.
    if (x > extra + 800.0f + 175.0f || x < -extra - 175.0f)
        if (auto* layered = dynamic_cast<CLayeredSprite*>(sprite))
            SetPosition(layered, false);
    UpdateNext(sprite, flags);
}

// ======================================================================================
// Plankton
// ======================================================================================

void CPlanktonAI::AddProperties()
{
    using C = CPlanktonAI;
    auto d = Declare<C>();
    d.List("Sequence", &C::m_Sequence, &DefaultSequenceList);
    d.Float("Min Speed", &C::m_MinSpeed).Units("Pixels Per Second");
    d.Float("Max Speed", &C::m_MaxSpeed).Units("Pixels Per Second").Default(5.0f);
}

CPlanktonAI::CPlanktonAI() { InitProperties(); }
CPlanktonAI::~CPlanktonAI() { FreeProperties(); }

// Each axis gets its own speed draw, so the course varies as well as the pace. The y values are
// drawn before the x values in separate statements, which fixes the order in which NetRand numbers
// are used; swapping them changes the result for the same stream.
void CPlanktonAI::AttachedMessage(CSprite* sprite)
{
    sprite->m_Drag = 1.0f;
    sprite->m_Velocity.y = NetRand.Rand(m_MinSpeed / 60.0f, m_MaxSpeed / 60.0f);
    sprite->m_Velocity.x = NetRand.Rand(m_MinSpeed / 60.0f, m_MaxSpeed / 60.0f);
    const int32_t y = NetRand.Rand(0, 480);
    const int32_t x = NetRand.Rand(0, 626);
    sprite->SetPosition(float(x), float(y));
    if (CSpriteLayer* layer = AddCreatureLayer(sprite, GetSequenceListItem(m_Sequence)))
        layer->SetCurFrameToRandom();
}

void CPlanktonAI::Update(CSprite* sprite, unsigned int flags)
{
    if (CSpriteLayer* layer = CreatureLayer(sprite))
        layer->AdvanceFrameLooped();
    // Only the right and bottom edges wrap: plankton drifting left or up leaves for good.
    if (sprite->m_Position.x > 626.0f) {
        const int32_t y = NetRand.Rand(0, 480);
        // The new height is at most 480, so the bottom test below cannot fire in the same step.
        sprite->SetPosition(0.0f, float(y));
    }
    if (sprite->m_Position.y > 480.0f) {
        const int32_t x = NetRand.Rand(0, 626);
        sprite->SetPosition(float(x), 0.0f);
    }
    UpdateNext(sprite, flags);
}

// ======================================================================================
// Debris
// ======================================================================================

void CRandomDebrisAI::AddProperties()
{
    using C = CRandomDebrisAI;
    auto d = Declare<C>();
    d.List("Sequence", &C::m_Sequence, &DefaultSequenceList);
    d.Object("Path To Confine To", &C::m_PathToConfineTo);
    d.Float("Min Speed", &C::m_MinSpeed).Units("Pixels Per Second");
    d.Float("Max Speed", &C::m_MaxSpeed).Units("Pixels Per Second").Default(5.0f);
    // Angles are stored in radians and only shown in degrees: the default maximum of 6.2831855
    // appears as 360.
    d.Float("Min Angle", &C::m_MinAngle).Units("Degrees").DisplayFormula(&RadToDegFormula);
    d.Float("Max Angle", &C::m_MaxAngle).Units("Degrees").Default(6.2831855f).DisplayFormula(&RadToDegFormula);
}

CRandomDebrisAI::CRandomDebrisAI() { InitProperties(); }
CRandomDebrisAI::~CRandomDebrisAI() { FreeProperties(); }

// Speed is drawn before angle, then split into x and y parts in pixels per step. At most 5 pixels
// per second by default, that is about 0.083 per step.
void CRandomDebrisAI::NewDirectionAndSpeed(CSprite* sprite) const
{
    const float speed = NetRand.Rand(m_MinSpeed / 60.0f, m_MaxSpeed / 60.0f);
    const float angle = NetRand.Rand(m_MinAngle, m_MaxAngle);
    sprite->m_Velocity.x = speed * MMCos(angle);
    sprite->m_Velocity.y = speed * MMSin(angle);
}

// Sets a course, then looks for a starting point. The named brick must already be in the playfield
// at this moment, because it is looked up once and not remembered; without a playfield, brick or
// polygon the start is anywhere in 800 by 600.
void CRandomDebrisAI::AttachedMessage(CSprite* sprite)
{
    sprite->m_Drag = 1.0f;
    NewDirectionAndSpeed(sprite);
    CPlayfield* playfield = CPlayfield::Instance();
    CBrickBase* brick = playfield ? playfield->FindBrickByScriptingName(m_PathToConfineTo) : nullptr;
    const CPolygon2D* polygon = brick ? brick->GetCollisionPolygon(nullptr) : nullptr;
    int32_t x, y;
    if (brick && polygon) {
        const CFPoint start = brick->GetStartPositionInScreenSpace();
        // The box is in screen space around the brick's start position, while PointInPoly wants
        // coordinates relative to that position, hence the subtraction in the loop.
        const CRect box = polygon->GetBounds(start);
        // A polygon the box mostly misses gives up after 100 tries and takes one more point of
        // the box as it comes.
        bool inside = false;
        // Each try uses two NetRand numbers, so the number consumed depends on the polygon's
        // shape: 2 when the first point hits, 202 when all hundred miss and the fallback draws
        // again.
        for (int tries = 0; tries < 100 && !inside; ++tries) {
            y = NetRand.Rand(box.top, box.bottom);
            x = NetRand.Rand(box.left, box.right);
            inside = polygon->PointInPoly(float(x) - start.x, float(y) - start.y);
        }
        if (!inside) {
            y = NetRand.Rand(box.top, box.bottom);
            x = NetRand.Rand(box.left, box.right);
        }
    } else {
        y = NetRand.Rand(0, 600);
        x = NetRand.Rand(0, 800);
    }
    sprite->SetPosition(float(x), float(y));
    if (CSpriteLayer* layer = AddCreatureLayer(sprite, GetSequenceListItem(m_Sequence)))
        layer->SetCurFrameToRandom();
}

// Re-entry puts the sprite exactly on the opposite limit, and the strict comparisons keep that
// from counting as outside. The other coordinate is drawn on the screen, so at most one of the
// four tests fires in a step.
void CRandomDebrisAI::Update(CSprite* sprite, unsigned int flags)
{
    if (CSpriteLayer* layer = CreatureLayer(sprite))
        layer->AdvanceFrameLooped();
    // Well off one side: a new course from just off the opposite side.
    if (sprite->m_Position.x > 900.0f) {
        // The new course is not forced to point inward. Debris that heads back out crosses the
        // limit again on a later step and is placed on the other side with another course.
        NewDirectionAndSpeed(sprite);
        const int32_t y = NetRand.Rand(0, 600);
        sprite->SetPosition(-100.0f, float(y));
    }
    if (sprite->m_Position.x < -100.0f) {
        NewDirectionAndSpeed(sprite);
        const int32_t y = NetRand.Rand(0, 600);
        sprite->SetPosition(900.0f, float(y));
    }
    if (sprite->m_Position.y > 700.0f) {
        NewDirectionAndSpeed(sprite);
        const int32_t x = NetRand.Rand(0, 800);
        sprite->SetPosition(float(x), -100.0f);
    }
    if (sprite->m_Position.y < -100.0f) {
        NewDirectionAndSpeed(sprite);
        const int32_t x = NetRand.Rand(0, 800);
        sprite->SetPosition(float(x), 700.0f);
    }
    UpdateNext(sprite, flags);
}

// ======================================================================================
// Animation at intervals
// ======================================================================================

void CAnimateAtInterval::AddProperties()
{
    using C = CAnimateAtInterval;
    auto d = Declare<C>();
    d.List("Sequence", &C::m_Sequence, &DefaultSequenceList);
    d.Point("Position", &C::m_Position);
    d.Float("Time Between Animations", &C::m_TimeBetweenAnimations)
        .Units("Second")
        .Default(5.0f)
        .Range(0.0f, 100000000.0f)
        .Step(0.5f);
    d.Float("Time Variation", &C::m_TimeVariation).Units("Second").Range(0.0f, 9999999.0f).Step(0.5f);
    // Declared as a property but hidden from the editor; AttachedMessage overwrites whatever value
    // it held.
    d.Float("Time Until Next Animation", &C::m_TimeUntilNextAnimation).Editable(eNeverShown);
}

CAnimateAtInterval::CAnimateAtInterval() { InitProperties(); }
CAnimateAtInterval::~CAnimateAtInterval() { FreeProperties(); }

void CAnimateAtInterval::AttachedMessage(CSprite* sprite)
{
    sprite->m_Drag = 1.0f;
    sprite->SetPosition(float(m_Position.x), float(m_Position.y));
    if (CSpriteLayer* layer = AddCreatureLayer(sprite, GetSequenceListItem(m_Sequence)))
        layer->SetCurFrame(0.0f);
    // Leaves out the time between animations, so the first run comes soon after attaching: with a
    // variation of 2 it waits up to 2 seconds, and a negative draw starts it on the first update.
    m_TimeUntilNextAnimation = LocalRand.Rand(-m_TimeVariation, m_TimeVariation);
}

// The countdown doubles as the state: zero or more means waiting on the first frame, below zero
// means playing. It stays negative for the whole run and is set again only when the run ends.
void CAnimateAtInterval::Update(CSprite* sprite, unsigned int flags)
{
    if (m_TimeUntilNextAnimation >= 0.0f) {
        m_TimeUntilNextAnimation -= kStep;
    } else if (CSpriteLayer* layer = CreatureLayer(sprite)) {
        // AdvanceFrame returning true ends the run. The first frame is put back and a new wait
        // begins: 5 seconds with a variation of 2 gives 3 to 7. If the variation exceeds the time
        // between animations the sum can be negative, and the next run follows at once.
        if (layer->AdvanceFrame()) {
            layer->SetCurFrame(0.0f);
            m_TimeUntilNextAnimation = m_TimeBetweenAnimations + LocalRand.Rand(-m_TimeVariation, m_TimeVariation);
        }
    }
    UpdateNext(sprite, flags);
}

// ======================================================================================
// Simulation hosts
// ======================================================================================

void CFlockingSimulationAI::AddProperties()
{
    using C = CFlockingSimulationAI;
    auto d = Declare<C>();
    d.Object("Flacking Simulation Generator", &C::m_Simulation);
    d.Float("Is Active Probability", &C::m_IsActiveProbability).Default(1.0f).Range(0.0f, 1.0f).Step(0.01f);
}

CFlockingSimulationAI::CFlockingSimulationAI() { InitProperties(); }
CFlockingSimulationAI::~CFlockingSimulationAI() { FreeProperties(); }

// Activity is decided here once and kept, so an inactive host stays idle in play. Its art is not
// loaded either, since Draw will not use it.
void CFlockingSimulationAI::AttachedMessage(CSprite* sprite)
{
    sprite->m_Drag = 1.0f;
    m_IsActive = DrawHostActivity(m_IsActiveProbability);
    if (m_IsActive)
        LoadArtNow(m_Simulation.m_Sequence);
}

void CFlockingSimulationAI::Update(CSprite* sprite, unsigned int flags)
{
    if (m_IsActive)
        m_Simulation.Update(kBackgroundSimulationStep);
    // Runs for an inactive host too; only the simulation is skipped.
    UpdateNext(sprite, flags);
}

void CFlockingSimulationAI::Draw(CSprite*, CFrameInterface* target)
{
    if (m_IsActive)
        m_Simulation.Draw(target);
}

// The editor has no separate update for the simulation, so each draw also moves it one step and
// its pace follows how often the editor redraws. Neither the activity flag nor the probability is
// consulted.
void CFlockingSimulationAI::EditorDraw(CSprite*, CFrameInterface* target)
{
    m_Simulation.Update(kBackgroundSimulationStep);
    m_Simulation.Draw(target);
}

void CSeaWeedAI::AddProperties()
{
    using C = CSeaWeedAI;
    auto d = Declare<C>();
    d.Object("Sea Weed", &C::m_SeaWeed);
    d.Float("Is Active Probability", &C::m_IsActiveProbability).Default(1.0f).Range(0.0f, 1.0f).Step(0.01f);
}

CSeaWeedAI::CSeaWeedAI() { InitProperties(); }
CSeaWeedAI::~CSeaWeedAI() { FreeProperties(); }

// Works as the flock host does: one LocalRand number is used whether or not the strand becomes
// active, and only an active one loads its art.
void CSeaWeedAI::AttachedMessage(CSprite* sprite)
{
    sprite->m_Drag = 1.0f;
    m_IsActive = DrawHostActivity(m_IsActiveProbability);
    if (m_IsActive)
        LoadArtNow(m_SeaWeed.m_Sequence);
}

void CSeaWeedAI::Update(CSprite* sprite, unsigned int flags)
{
    if (m_IsActive)
        m_SeaWeed.Update(kBackgroundSimulationStep);
    UpdateNext(sprite, flags);
}

void CSeaWeedAI::Draw(CSprite*, CFrameInterface* target)
{
    if (m_IsActive)
        m_SeaWeed.Draw(target, false);
}

void CSeaWeedAI::EditorDraw(CSprite*, CFrameInterface* target)
{
    m_SeaWeed.Update(kBackgroundSimulationStep);
    m_SeaWeed.Draw(target, true);
}

// Raised in AttachedMessage and lowered in the destructor; no other code here changes it.
unsigned int CSmokeGeneratorAI::s_NumActive = 0;

void CSmokeGeneratorAI::AddProperties()
{
    using C = CSmokeGeneratorAI;
    auto d = Declare<C>();
    d.Object("Smoke Generator", &C::m_SmokeGenerator);
    d.Float("Is Active Probability", &C::m_IsActiveProbability).Default(1.0f).Range(0.0f, 1.0f).Step(0.01f);
}

CSmokeGeneratorAI::CSmokeGeneratorAI() { InitProperties(); }

// Only a host that took a place gives one back. Without the test, destroying an idle host would
// free a place it never held, and at zero the unsigned count would wrap and block all later smoke.
CSmokeGeneratorAI::~CSmokeGeneratorAI()
{
    if (m_IsActive)
        --s_NumActive;
    FreeProperties();
}

void CSmokeGeneratorAI::AttachedMessage(CSprite* sprite)
{
    sprite->m_Drag = 1.0f;
    // The draw comes first: a host past the limit still takes its number from LocalRand.
    if (DrawHostActivity(m_IsActiveProbability) && s_NumActive < kMaxActive) {
        // The flag and the count must change together, because the destructor relies on the flag
        // to know whether this host was counted.
        m_IsActive = true;
        ++s_NumActive;
        // A collection can hold several streams with different art, so each one's sequence is
        // loaded; empty slots are passed over.
        for (unsigned int i = 0; i < m_SmokeGenerator.m_NumSmokeGenerators; ++i)
            if (const CSmokeGenerator* generator = m_SmokeGenerator.m_pSmokeGenerators[i])
                LoadArtNow(generator->m_Sequence);
    }
}

void CSmokeGeneratorAI::Update(CSprite* sprite, unsigned int flags)
{
    if (m_IsActive)
        m_SmokeGenerator.Update(kBackgroundSimulationStep);
    UpdateNext(sprite, flags);
}

void CSmokeGeneratorAI::Draw(CSprite*, CFrameInterface* target)
{
    if (m_IsActive)
        m_SmokeGenerator.Draw(target);
}

// Does not touch s_NumActive, so smoke previewed in the editor takes none of the four places and
// is shown even when they are all in use.
void CSmokeGeneratorAI::EditorDraw(CSprite*, CFrameInterface* target)
{
    m_SmokeGenerator.Update(kBackgroundSimulationStep);
    m_SmokeGenerator.Draw(target);
}
