// The five frame selectors: their properties, frames, animation steps and identity CRCs.
#include "game/core/FrameSelectors.h"

#include <cmath>
#include <cstring>

#include "blit/BlitTrans.h"
#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "image/FrameList.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Hal.h"
#include "runtime/LevelEditorState.h"
#include "runtime/MiscMath.h"
#include "runtime/ZipFile.h"

// Turns a chosen image and an animation position into the frame to draw. Update moves a position,
// counted in frames, by the sequence's rate and the selector's speed; GetFrame turns it into an
// index and answers the frame, or null when there is none, and Draw blits what it gets. Images are
// kept as indices into shared lists, and a name the list lacks becomes item 0. The conversion
// below is what the animated selectors use to get from a float position to an index.
unsigned int FrameSelectorValueToIndex(float value)
{
    // Written as a negation so that NaN also ends up at 0; converting NaN or a number of -1 or
    // less to unsigned would be undefined.
    if (!(value > 0.0f))
        return 0;
    // From 2^32 on the value does not fit the type, so the largest index stands in. Below that the
    // fraction is dropped: 3.9 gives 3.
    if (value >= 4294967296.0f)
        return 0xFFFFFFFFu;
    return static_cast<unsigned int>(value);
}

void CFirstItemWhenMissingListProperty::SetValueFromAscii(CInstanceData* instance, const char* value,
                                                          CObjectStream* stream) const
{
    CVirtualArray* list = GetList(instance);
    // True for null, for an empty text and for one made only of blanks. Such a value names no
    // item, so it goes to the base class without a note.
    const bool blank = !value || std::strspn(value, " \t\r\n") == std::strlen(value);
    if (list && !blank && list->Find(value, NotFound) == NotFound) {
        CJString note("No item \"");
        note += value;
        note += "\" in the list of ";
        note += GetName();
        note += "; the first item is used\n";
        HalOutputDebugString(note.GetCharPtr());
        // The text names an item the list does not have, so index 0 is stored and the base class
        // never sees the value.
        SetInternalValue(instance, 0u);
        return;
    }
    CListProperty::SetValueFromAscii(instance, value, stream);
}

// False when the property has no default name or no list; the base class then handles the default
// in the usual way.
bool CFirstItemWhenMissingListProperty::IsDefaultMissing(const CInstanceData* instance) const
{
    CVirtualArray* list = GetList(instance);
    return GetDefaultItemName() && list && list->Find(GetDefaultItemName(), NotFound) == NotFound;
}

void CFirstItemWhenMissingListProperty::ResetToDefault(CInstanceData* instance) const
{
    if (IsDefaultMissing(instance)) {
        SetInternalValue(instance, 0u);
        return;
    }
    CListProperty::ResetToDefault(instance);
}

// Has to agree with ResetToDefault: that stores 0 when the default item is missing, so 0 must
// count as the default here, or a field just reset would look changed.
bool CFirstItemWhenMissingListProperty::GetHasDefaultValue(const CInstanceData* instance) const
{
    if (IsDefaultMissing(instance))
        return GetFieldValue(instance) == 0;
    return CListProperty::GetHasDefaultValue(instance);
}

namespace {

// A name the list lacks selects its first item, as an index beyond the list would.
unsigned int FindOrFirst(CVirtualArray& list, const CJString& name)
{
    // Comparing with the count catches any result outside the list, whatever value Find uses for a
    // miss. An empty list gives 0 too.
    const unsigned int index = list.Find(name);
    return index < list.GetNumItems() ? index : 0;
}

// Follows the same rule as FindOrFirst: index 7 in a list of 3 gives the name of item 0. An empty
// list has no item 0, hence the separate empty answer.
CJString ItemName(CVirtualArray& list, unsigned int index)
{
    const unsigned int count = list.GetNumItems();
    if (count == 0)
        return CJString();
    return list.GetJString(index < count ? index : 0);
}

}  // namespace

// ---- CFrameSelector ----

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CFrameSelector, 1.0f)

void CFrameSelector::AddProperties() {}
CFrameSelector::CFrameSelector() { InitProperties(); }
CFrameSelector::~CFrameSelector() { FreeProperties(); }

void CFrameSelector::Draw(CFrameInterface* target, int x, int y, CGetFrameParams* params)
{
    if (!target)
        return;
    // A selector with nothing to show answers null, and the target is left as it was.
    if (CFrameInterface* frame = GetFrame(params))
        target->Blit(frame, x, y, &BlitTrans);
}

void CFrameSelector::Update(CUpdateParams*) {}

// ---- CFrameSelectorFromSequence ----

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CFrameSelectorFromSequence, 1.0f)

void CFrameSelectorFromSequence::AddProperties()
{
    using C = CFrameSelectorFromSequence;
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Image", &C::m_Image, &DefaultSequenceList);
}

CFrameSelectorFromSequence::CFrameSelectorFromSequence() { InitProperties(); }
CFrameSelectorFromSequence::~CFrameSelectorFromSequence() { FreeProperties(); }

void CFrameSelectorFromSequence::Copy(const CObject* source)
{
    CFrameSelector::Copy(source);
    // The still selector declares an image field of its own, so the image is carried over
    // explicitly when one kind is made from the other. For a source of another kind the cast gives
    // null and the image is not touched here.
    if (const auto* still = dynamic_cast<const CStillFrameSelector*>(source))
        m_Image = still->m_Image;
}

CJString CFrameSelectorFromSequence::GetImageName() { return ItemName(DefaultSequenceList, m_Image); }

void CFrameSelectorFromSequence::SetImageByName(CJString name) { m_Image = FindOrFirst(DefaultSequenceList, name); }

unsigned int CFrameSelectorFromSequence::UpdateCRCForThumbnail(unsigned int crc) const
{
    // The CRC covers the list index, not the name, so reordering the list changes it. Speed and
    // position do not enter, so selectors differing only in those get the same value.
    return UpdateCRC32(crc, &m_Image, 4);
}

// Callers test the answer for null before using it.
CSequence* CFrameSelectorFromSequence::GetSequence() const { return DefaultSequenceList.GetObject(m_Image); }

// ---- CSyncWithBrickFrameSelector ----

IMPLEMENT_PERSISTENT_CLASS(CSyncWithBrickFrameSelector, 1.0f)

void CSyncWithBrickFrameSelector::AddProperties() {}

CSyncWithBrickFrameSelector::CSyncWithBrickFrameSelector()
{
    InitProperties();
    // Successive instances step through the phases by a stride prime to 32768, so bricks made
    // one after another start far apart.
    static unsigned int s_NextPhase = 0;
    // The mask keeps the phase within 0 to 32767. The first instances get 7919, 15838, 23757 and
    // 31676, then the sum wraps to 6827; no phase comes twice within 32768 instances.
    s_NextPhase = (s_NextPhase + 7919u) & 0x7FFFu;
    m_Phase = s_NextPhase;
}

CSyncWithBrickFrameSelector::~CSyncWithBrickFrameSelector() { FreeProperties(); }

CFrameInterface* CSyncWithBrickFrameSelector::GetFrame(CGetFrameParams* params)
{
    // Each link may be absent: the parameters, the brick, its sprite, the sprite's layer 0.
    // Without that layer there is nothing to keep in step with, and no frame is given.
    CLayeredSprite* sprite = params && params->m_pBrick ? params->m_pBrick->GetOwnerSprite() : nullptr;
    CSpriteLayer* layer = sprite ? sprite->GetLayer(0) : nullptr;
    CSequence* sequence = GetSequence();
    if (!layer || !sequence)
        return nullptr;
    const unsigned int count = sequence->GetTotalFrames();
    if (count == 0)
        return nullptr;
    unsigned int index;
    CSequence* own = layer->GetSequence();
    // Here the layer's own position is not consulted; the frame comes from the ambient animation,
    // shifted by this instance's phase.
    if (own && own->m_UseEvery > 98) {
        index = CSequence::GetAmbientAnimationFrameIndexX(sequence->GetFPS(), count, m_Phase);
    } else {
        // The layer's progress is taken as a fraction, so sequences of different lengths stay in
        // step. If the layer shows frame 3 of 12, the fraction is 0.25, and a sequence of 20
        // frames shows frame 5.
        float fraction = layer->GetFramePosition();
        if (fraction < 0.0f) {
            // Set by index: the index's share of the layer's own frames.
            const unsigned int ownCount = own ? own->GetTotalFrames() : 0;
            fraction = ownCount ? float(layer->GetFrameIndex()) / float(ownCount) : 0.0f;
        }
        index = FrameSelectorValueToIndex(fraction * float(count));
    }
    // A fraction of 1.0 gives the count itself, one past the end: 20 of 20 becomes frame 19.
    if (index >= count)
        index = count - 1;
    return sequence->GetpFrame(index);
}

// ---- CLoopFrameSelector ----

IMPLEMENT_PERSISTENT_CLASS(CLoopFrameSelector, 1.0f)

void CLoopFrameSelector::AddProperties()
{
    using C = CLoopFrameSelector;
    auto d = Declare<C>();
    d.Float("Speed", &C::m_Speed).Default(1.0f).Range(-999.0f, 9999.0f).Step(0.05f);
    d.Float("Start Frame", &C::m_Position).Range(0.0f, 9999.0f).Step(1.0f);
}

CLoopFrameSelector::CLoopFrameSelector() { InitProperties(); }
CLoopFrameSelector::~CLoopFrameSelector() { FreeProperties(); }

void CLoopFrameSelector::Update(CUpdateParams* params)
{
    CSequence* sequence = GetSequence();
    if (!params || !sequence)
        return;
    const float count = float(sequence->GetTotalFrames());
    // The position is counted in frames: 30 frames per second at speed 0.5 over 0.1 s moves it by
    // 1.5.
    m_Position += sequence->GetFPS() * m_Speed * params->m_ElapsedSeconds;
    // The excess is kept, so the pace stays even across the seam: with 10 frames, 10.4 becomes
    // 0.4.
    if (m_Position >= count) {
        m_Position -= count;
        params->m_Wrapped = true;
    }
    // Reached with a negative speed, which plays the loop backwards: with 10 frames, -0.3 becomes
    // 9.7.
    if (m_Position < 0.0f) {
        m_Position += count;
        params->m_Wrapped = true;
    }
}

CFrameInterface* CLoopFrameSelector::GetFrame(CGetFrameParams*)
{
    CSequence* sequence = GetSequence();
    if (!sequence)
        return nullptr;
    // In the level editor the stored position is not used; the frame comes from the sequence's
    // ambient animation.
    if (IsLevelEditorActive())
        return sequence->GetpFrameAmbientAnimation(1.0f);
    return sequence->GetpFrame(FrameSelectorValueToIndex(m_Position));
}

// ---- CPingPongFrameSelector ----

IMPLEMENT_PERSISTENT_CLASS(CPingPongFrameSelector, 1.0f)

void CPingPongFrameSelector::AddProperties()
{
    using C = CPingPongFrameSelector;
    auto d = Declare<C>();
    d.Float("Speed", &C::m_Speed).Default(1.0f).Range(-999.0f, 9999.0f).Step(0.05f);
    d.Float("Start Frame", &C::m_Position).Range(0.0f, 9999.0f).Step(1.0f);
    d.Float("Ease InOut", &C::m_Ease)
        .Units("%")
        .Default(30.0f)
        .Range(0.0f, 100.0f)
        .Step(1.0f)
        .OmitFromTextIfDefault()
        .Description(
            "The Ease In/Out % defines what percent of the time the animation is accelerating and "
            "decelerating.");
}

CPingPongFrameSelector::CPingPongFrameSelector() { InitProperties(); }
CPingPongFrameSelector::~CPingPongFrameSelector() { FreeProperties(); }

// The sign of m_Speed is the direction of travel, so the field itself is negated at each end.
// m_Wrapped is only ever set here, so clearing it is up to the caller.
void CPingPongFrameSelector::Update(CUpdateParams* params)
{
    CSequence* sequence = GetSequence();
    if (!params || !sequence)
        return;
    // Unsigned, so an empty sequence never reaches its end.
    const float last = float(sequence->GetTotalFrames() - 1u);
    m_Position += sequence->GetFPS() * m_Speed * params->m_ElapsedSeconds;
    // With 10 frames the last index is 9: a position of 9.2 becomes 8.999 and the speed changes
    // sign. Being below 9, it does not trigger this turn again on the way back.
    if (m_Position >= last) {
        m_Speed = -m_Speed;
        // Just below the last frame, so the next step moves away from it.
        m_Position = float(sequence->GetTotalFrames()) - 1.001f;
        params->m_Wrapped = true;
    }
    // A separate test, not an else. With a single frame the turn above leaves the position at
    // -0.001, and this one sets it to 0 and restores the sign of the speed.
    if (m_Position < 0.0f) {
        m_Position = 0.0f;
        m_Speed = -m_Speed;
        params->m_Wrapped = true;
    }
}

CFrameInterface* CPingPongFrameSelector::GetFrame(CGetFrameParams*)
{
    CSequence* sequence = GetSequence();
    if (!sequence)
        return nullptr;
    unsigned int index;
    // Without easing, adding a half before the fraction is dropped rounds to the nearest frame:
    // 3.6 shows frame 4.
    if (m_Ease == 0.0f) {
        index = FrameSelectorValueToIndex(m_Position + 0.5f);
    } else {
        const float last = float(sequence->GetTotalFrames() - 1u);
        // The position becomes a fraction of the way to the last frame. The percentage is divided
        // by 200, not 100, so the default of 30 is passed on as 0.15.
        const float eased = EaseInOut(m_Position / last, m_Ease / 200.0f);
        // Scaled back to frames and rounded: with 10 frames, an eased value of 0.5 gives 5 and a
        // value of 1 gives 9.5, which is frame 9, still within the sequence.
        index = FrameSelectorValueToIndex(eased * last + 0.5f);
    }
    return sequence->GetpFrame(index);
}

// ---- CNonAnimatedFrameSelector ----

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CNonAnimatedFrameSelector, 1.0f)

void CNonAnimatedFrameSelector::AddProperties() {}
CNonAnimatedFrameSelector::CNonAnimatedFrameSelector() { InitProperties(); }
CNonAnimatedFrameSelector::~CNonAnimatedFrameSelector() { FreeProperties(); }

// ---- CStillFrameSelector ----

IMPLEMENT_PERSISTENT_CLASS(CStillFrameSelector, 1.0f)

void CStillFrameSelector::AddProperties()
{
    using C = CStillFrameSelector;
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Image", &C::m_Image, &DefaultSequenceList);
    d.Uint("Frame", &C::m_Frame);
}

CStillFrameSelector::CStillFrameSelector() { InitProperties(); }
CStillFrameSelector::~CStillFrameSelector() { FreeProperties(); }

void CStillFrameSelector::Copy(const CObject* source)
{
    CNonAnimatedFrameSelector::Copy(source);
    // The counterpart of CFrameSelectorFromSequence::Copy, for a still selector made from an
    // animated one. Only the image is taken over here; m_Frame is not derived from the animation's
    // position.
    if (const auto* fromSequence = dynamic_cast<const CFrameSelectorFromSequence*>(source))
        m_Image = fromSequence->m_Image;
}

CFrameInterface* CStillFrameSelector::GetFrame(CGetFrameParams*)
{
    CSequence* sequence = DefaultSequenceList.GetObject(m_Image);
    if (!sequence)
        return nullptr;
    const unsigned int count = sequence->GetTotalFrames();
    // Has to come before the clamp, where count - 1 would wrap round for an empty sequence.
    if (count == 0)
        return nullptr;
    // A frame number past the end shows the last frame: 12 in a sequence of 10 shows 9. The stored
    // number is kept, so it applies again if a longer image is chosen.
    return sequence->GetpFrame(m_Frame < count ? m_Frame : count - 1);
}

CJString CStillFrameSelector::GetImageName() { return ItemName(DefaultSequenceList, m_Image); }

void CStillFrameSelector::SetImageByName(CJString name) { m_Image = FindOrFirst(DefaultSequenceList, name); }

unsigned int CStillFrameSelector::UpdateCRCForThumbnail(unsigned int crc) const
{
    // The image goes in first and the frame second; the order is part of the result, so swapping
    // them would change the CRC.
    crc = UpdateCRC32(crc, &m_Image, 4);
    return UpdateCRC32(crc, &m_Frame, 4);
}

// ---- CFrameFrameSelector ----

IMPLEMENT_PERSISTENT_CLASS(CFrameFrameSelector, 1.0f)

void CFrameFrameSelector::AddProperties()
{
    using C = CFrameFrameSelector;
    auto d = Declare<C>();
    // Unlike the "Frame" of CStillFrameSelector, which is a position within a sequence, this one
    // is an index into the list of single frames.
    d.List<CFirstItemWhenMissingListProperty>("Frame", &C::m_Frame, &DefaultFrameList);
}

CFrameFrameSelector::CFrameFrameSelector() { InitProperties(); }
CFrameFrameSelector::~CFrameFrameSelector() { FreeProperties(); }

// The answer is passed on as the list gives it, so Draw's null test covers this selector too.
CFrameInterface* CFrameFrameSelector::GetFrame(CGetFrameParams*) { return DefaultFrameList.GetObject(m_Frame); }

CJString CFrameFrameSelector::GetImageName() { return ItemName(DefaultFrameList, m_Frame); }

void CFrameFrameSelector::SetImageByName(CJString name) { m_Frame = FindOrFirst(DefaultFrameList, name); }

unsigned int CFrameFrameSelector::UpdateCRCForThumbnail(unsigned int crc) const
{
    return UpdateCRC32(crc, &m_Frame, 4);
}
