// CSequence as an object: its properties, frames and their choice by position, index or ambient
// time, drawing, hot spot and bounds, the load chain from the flags, the binary form, the
// editor setters and the frame export.
#include "image/Sequence.h"

#include <cmath>
#include <strings.h>

#include "blit/BlitNormal.h"
#include "blit/BlitTypeList.h"
#include "image/FrameFilters.h"
#include "image/FrameImageIO.h"
#include "image/FrameStorage.h"
#include "runtime/Hal.h"
#include "object/ListProperty.h"
#include "object/ObjectStream.h"
#include "runtime/Performance.h"
#include "object/PropertyDeclaration.h"
#include "object/PropertyTypes.h"
#include "object/SaveHack.h"

// Keeps an array of owned CFrame pointers, where null marks an empty slot, and picks a frame by
// index, fraction or clock to draw it with the sequence's blit mode. m_NumSlots is the true length
// of the array; m_FrameCount mirrors it as a property and is put back in step after a reset or
// copy. The X and Y offsets are worked into the frames themselves, so their setters take the old
// ones out before applying the new. Editor setters store a changed value and then ask for a
// rebuild through a callback, while SetFilterFromFlags turns the flags and blit mode into a filter
// chain.
IMPLEMENT_PERSISTENT_CLASS(CSequence, 120.0f)

bool CSequence::s_LoadingInProgress = false;
// Opaque black unless changed. SaveToAVI fills each picture with it first, so it shows wherever a
// frame does not cover the common bounds, and alone for an empty slot.
CColor CSequence::s_AVIBackgroundColor{0, 0, 0, 255};

namespace {

CSequence::CProcessEventsHook s_ProcessEventsHook = nullptr;
CSequence::CSequenceEditorFactory s_SequenceEditorFactory = nullptr;

// The load chain GetDefaultFilter hands out; made on first use.
CFrameFilter& DefaultFilterChain()
{
    static CFrameFilter s_Chain;
    return s_Chain;
}

// The index of a blit mode in the blit-type list by its name; NotFound when it is not listed.
unsigned int BlitTypeIndexByName(const char* name)
{
    return CBlitTypeList::Instance()->Find(name);
}

// The NotFound test matters: without it, a name missing from the list would match a blit index
// that happens to hold the NotFound value.
bool IsBlitTypeNamed(unsigned int index, const char* name)
{
    const unsigned int named = BlitTypeIndexByName(name);
    return named != CVirtualArray::NotFound && named == index;
}

}  // namespace

void CSequence::AddProperties()
{
    auto d = Declare<CSequence>();
    d.Uint("", &CSequence::m_FrameCount).Editable(eNotEditable).Setter(&CSequence::KeepFrameCount);
    d.Float("Image/Frames Per Second", &CSequence::m_FramesPerSecond).Default(15.0f);
    d.List("Blit Type", &CSequence::m_BlitType, CBlitTypeList::Instance())
        .Setter(&CSequence::EditorSetBlitType)
        .Default("Transparent Mask");
    d.Int("Image/X Offset", &CSequence::m_XOffset).Setter(&CSequence::SetXOffset);
    d.Int("Image/Y Offset", &CSequence::m_YOffset).Setter(&CSequence::SetYOffset);
    d.Uint("Image/Use Every", &CSequence::m_UseEvery)
        .Units("Frames")
        .Setter(&CSequence::EditorSetUseEveryXFrames)
        .Default(1)
        .Range(1, 99999)
        .Description("This allows frames to be skipped.  A value of 1 means to use every frame.  A vale of 2 means to "
                     "use every other frame.  A value of 3 would use every third frame.");
    d.Bool("Image/Always Include Last Frame", &CSequence::m_AlwaysIncludeLastFrame)
        .Description("Only relevant when frame skipping is used such as \"Use Every 2 frames\".  Checking this box "
                     "will grantee the last frame will never be skipped.  This can be important for animation which "
                     "stop on the last frame such as death.  This should NOT be used for looping sequences such as "
                     "walk.\n\nChange does not take effect until data is reloaded");
    d.Bit("Image/Center Hot Spot", &CSequence::m_Flags, kCenterHotSpot)
        .Setter(&CSequence::EditorSetCenterHotSpot)
        .Default(true);
    d.Bit("Image/Blended With Black", &CSequence::m_Flags, kBlendedWithBlack)
        .Setter(&CSequence::EditorSetBlendedWithBlack)
        .Default(true);
    d.Bit("Load/Crop Color 0", &CSequence::m_Flags, kCropColor0)
        .Setter(&CSequence::EditorSetCropColor0)
        .Default(true)
        .LegacyName("Crop Clor 0");
    d.Bit("Load/Use 8 Bit Alpha", &CSequence::m_Flags, kUse8BitAlpha).Setter(&CSequence::EditorSetUse8BitAlpha);
    d.Bit("Load/Run Length Encode", &CSequence::m_Flags, kRunLengthEncode)
        .Setter(&CSequence::EditorSetRunLengthEncode)
        .Default(true);
    d.Bit("Image/Do Dither", &CSequence::m_Flags, kDoDither).Setter(&CSequence::EditorSetDoDither).Default(true);
    d.Bit("Image/Loss Less 2", &CSequence::m_Flags, kLossLess)
        .Setter(&CSequence::EditorSetLossLess)
        .Description(CFrameStorage::kLossLessDescription);
    d.Uint("Image/JPEG Quality 2", &CSequence::m_JPEGQuality)
        .Setter(&CSequence::EditorSetQuality)
        .Default(80)
        .Range(0, 100)
        .Description(CFrameStorage::kJPEGQualityDescription);
    d.Bool("Image/Mipmap For Native Version", &CSequence::m_MipMapForNativeVersion).Default(true);

    for (const char* deleted : {"Loss Less", "JPEG Quality", "Quality", "Quality2", "Dither", "Fixed Width"})
        SGetClassInfo()->AddDeletedPropertyName(deleted);
}

CSequence::CSequence()
{
    // InitProperties comes first, so the assignments below win over anything it set. The flags
    // then hold kCenterHotSpot alone, although the declarations also give other bits a default of
    // true.
    InitProperties();
    m_ppFrames = nullptr;
    m_NumSlots = 0;
    m_FrameCount = 0;
    m_Flags = kCenterHotSpot;
    m_BlitType = 0xFFFFFFFFu;
    m_XOffset = 0;
    m_YOffset = 0;
    m_MipMapForNativeVersion = true;
}

CSequence::~CSequence()
{
    FreeFrames();
    FreeProperties();
}

// Returns the hook it replaces, so a caller can put that one back later; null switches the hook
// off.
CSequence::CProcessEventsHook CSequence::SetProcessSystemEventsHook(CProcessEventsHook hook)
{
    CProcessEventsHook previous = s_ProcessEventsHook;
    s_ProcessEventsHook = hook;
    return previous;
}

void CSequence::NewCustomEditor(CObjectEditor* editor)
{
    CObject::NewCustomEditor(editor);
    if (s_SequenceEditorFactory)
        s_SequenceEditorFactory(this, editor);
}

CSequence::CSequenceEditorFactory CSequence::SetSequenceEditorFactory(CSequenceEditorFactory factory)
{
    CSequenceEditorFactory previous = s_SequenceEditorFactory;
    s_SequenceEditorFactory = factory;
    return previous;
}

void CSequence::ProcessSystemEvents()
{
    if (s_ProcessEventsHook)
        s_ProcessEventsHook();
}

// Setter of the frame-count property. The value offered is dropped and the count taken from the
// slots, so the property cannot claim frames the array does not have.
unsigned int CSequence::KeepFrameCount(unsigned int)
{
    m_FrameCount = m_NumSlots;
    return m_FrameCount;
}

// ---- Frames ----

void CSequence::FreeFrames()
{
    for (unsigned int i = 0; i < m_NumSlots; ++i)
        delete m_ppFrames[i];
    delete[] m_ppFrames;
    m_ppFrames = nullptr;
    m_NumSlots = 0;
    m_FrameCount = 0;
}

// Drops the present frames first. A count of 0 leaves no array at all.
void CSequence::AllocateSlots(unsigned int count)
{
    FreeFrames();
    if (count == 0)
        return;
    // The trailing parentheses set every slot to null. FreeFrames relies on that when a read stops
    // halfway and the later slots were never filled.
    m_ppFrames = new CFrame*[count]();
    m_NumSlots = count;
    m_FrameCount = count;
}

// Takes over the frame, which FreeFrames will delete. A null frame is accepted and becomes an
// empty slot.
void CSequence::AddFrame(CFrame* frame, bool cropColor0, bool centerHotSpot)
{
    if (frame) {
        // Centring runs in a chain of its own before the crop, so it works on the frame as it was
        // handed in, not on the cropped one.
        if (centerHotSpot) {
            CFrameFilter chain;
            chain.Add(CFrameFilter::FilterType_CenterHotSpot);
            chain.Filter(frame);
        }
        if (cropColor0) {
            CFrameFilter chain;
            chain.Add(CFrameFilter::FilterType_CropColor0);
            chain.Filter(frame);
        }
    }
    // The array grows by exactly one slot per call, and only pointers move: frames already held
    // keep their addresses, but a saved pointer into the old array does not survive.
    CFrame** slots = new CFrame*[m_NumSlots + 1];
    for (unsigned int i = 0; i < m_NumSlots; ++i)
        slots[i] = m_ppFrames[i];
    slots[m_NumSlots] = frame;
    delete[] m_ppFrames;
    m_ppFrames = slots;
    ++m_NumSlots;
    m_FrameCount = m_NumSlots;
    RecalculateBounds();
}

uint32_t CSequence::GetMemorySize()
{
    uint32_t size = GetClassInfo()->GetInstanceSize();
    for (unsigned int i = 0; i < m_NumSlots; ++i)
        if (m_ppFrames[i])
            size += m_ppFrames[i]->GetMemorySize();
    return size + uint32_t(m_NumSlots * sizeof(CFrame*));
}

// The base reset may touch the frame-count property while the frames stay where they are, so the
// count is taken from the slots again.
void CSequence::ResetToDefault()
{
    CSequenceLoadingScope loading;
    CObject::ResetToDefault();
    m_FrameCount = m_NumSlots;
}

void CSequence::Copy(const CObject* source)
{
    const CSequence* other = TemplateSafeCast<CSequence>(const_cast<CObject*>(source));
    // A null source, an object of another class or the sequence itself gets the property copy
    // only. Going on with itself would free the very frames about to be copied.
    if (!other || other == this) {
        CSequenceLoadingScope loading;
        CObject::Copy(source);
        m_FrameCount = m_NumSlots;
        return;
    }
    // The frames are not properties: the copied count must describe frames that are there.
    FreeFrames();
    {
        CSequenceLoadingScope loading;
        CObject::Copy(source);
    }
    // The frames are added after the property copy, so an offset setter run by that copy finds no
    // frames to shift. The source frames already carry their offsets, and shifting the copies
    // would apply them twice.
    AllocateSlots(other->m_NumSlots);
    for (unsigned int i = 0; i < m_NumSlots; ++i) {
        const CFrame* frame = other->m_ppFrames[i];
        if (!frame)
            continue;
        CFrame* copy = new CFrame;
        copy->Initialize(frame);
        copy->SetShouldCreateMipmapWhenGeneratingNativeVersion(frame->ShouldCreateMipmapWhenGeneratingNativeVersion());
        m_ppFrames[i] = copy;
    }
    // Copied last, because AllocateSlots leaves the bounds alone and an offset setter would have
    // recalculated them over no frames.
    m_Bounds = other->m_Bounds;
}

CFrame* CSequence::GetpFrame(unsigned int index)
{
    return static_cast<const CSequence*>(this)->GetpFrame(index);
}

// Each fetch passes the sequence's mipmap setting on to the frame, so a change of
// m_MipMapForNativeVersion reaches a frame when it is next fetched here. Code reading m_ppFrames
// directly skips that step. An index past the end and an empty slot both give null.
CFrame* CSequence::GetpFrame(unsigned int index) const
{
    if (index >= m_NumSlots || !m_ppFrames[index])
        return nullptr;
    CFrame* frame = m_ppFrames[index];
    frame->SetShouldCreateMipmapWhenGeneratingNativeVersion(m_MipMapForNativeVersion);
    return frame;
}

CFrame* CSequence::GetpFrameFloat(float position)
{
    const unsigned int count = m_NumSlots;
    const float at = float(count) * position;
    unsigned int index;
    // Truncation toward zero; whatever lies outside 0 .. count - 1 as an unsigned index (and
    // a position that is no number) gives the last frame.
    if (!(at > -1.0f) || !(at < float(count)))
        index = count - 1;
    else
        index = unsigned(int(at));
    if (index >= count)
        index = count - 1;
    return GetpFrame(index);
}

// Maps the running clock to a frame, with rate as frames per 1000 ticks. A time of 1500 at rate 15
// gives 22.5, which rounds to the even 22; with 8 frames that is frame 6.
unsigned int CSequence::GetAmbientAnimationFrameIndexX(float rate, unsigned int count, unsigned long seed)
{
    if (count == 0)
        return 0;
    // Only the low 15 bits of the seed count, shifting the start by at most 32767 ticks. The sum
    // is unsigned and wraps round.
    const uint32_t t = uint32_t(seed & 0x7FFFul) + GetSystemTickCountForAmbientAnimation();
    const float v = float(t) * rate / 1000.0f;
    // Halves to even (the default rounding mode), then taken as an unsigned number.
    const float rounded = std::nearbyint(v);
    uint32_t index;
    // The limits lie just inside the range of int64_t, because converting a float that is NaN or
    // too large would be undefined. A negative result in range wraps as unsigned: -1 becomes
    // 4294967295, which is frame 7 of 8.
    if (!(rounded == rounded) || rounded >= 9.2e18f || rounded <= -9.2e18f)
        index = 0;
    else
        index = uint32_t(int64_t(rounded));
    return index % count;
}

// The seed is fixed at 0, so sequences with the same frame count, frame rate and speed show the
// same frame index at the same tick.
CFrame* CSequence::GetpFrameAmbientAnimation(float speed)
{
    return GetpFrame(GetAmbientAnimationFrameIndexX(GetFPS() * speed, GetTotalFrames(), 0));
}

unsigned int CSequence::GetTotalFrames() const { return m_NumSlots; }

// Skipped frames lower the rate to keep the running time: 15 frames per second using every 2nd
// frame gives 7.5.
float CSequence::GetFPS() const
{
    // A use-every of 0 cannot come from the text form; elsewhere it counts as 1.
    return m_FramesPerSecond / float(m_UseEvery ? m_UseEvery : 1u);
}

// Answers 0 both for the first frame and for a frame that is not in the sequence, so the result
// alone does not prove that the frame belongs here.
unsigned int CSequence::GetFrameIndex(const CFrameInterface* frame)
{
    for (unsigned int i = 0; i < m_NumSlots; ++i)
        if (frame && static_cast<const CFrameInterface*>(m_ppFrames[i]) == frame)
            return i;
    return 0;
}

const CBlitType* CSequence::GetBlitType() const { return CBlitTypeList::Instance()->GetData(m_BlitType); }

// Writes the fields directly instead of through the setters, so a changed use-every value does not
// start a rebuild.
void CSequence::CopyFrameRateInfo(const CSequence* other)
{
    if (!other)
        return;
    m_FramesPerSecond = other->m_FramesPerSecond;
    m_UseEvery = other->m_UseEvery;
    m_AlwaysIncludeLastFrame = other->m_AlwaysIncludeLastFrame;
}

// ---- Drawing ----

void CSequence::Draw(CFrameInterface* target, float position, int x, int y)
{
    if (!target)
        return;
    if (CFrame* frame = GetpFrameFloat(position))
        target->Blit(frame, x, y, GetBlitType());
}

void CSequence::DrawByFrameIndex(CFrameInterface* target, int index, int x, int y)
{
    // The sign is tested before the cast, and an index out of range draws nothing instead of
    // falling back to the last frame as Draw does.
    if (!target || index < 0 || unsigned(index) >= GetTotalFrames())
        return;
    if (CFrame* frame = GetpFrame(unsigned(index)))
        target->Blit(frame, x, y, GetBlitType());
}

void CSequence::DrawAmbientAnimation(CFrameInterface* target, int x, int y, float speed)
{
    if (!target)
        return;
    if (CFrame* frame = GetpFrameAmbientAnimation(speed))
        target->Blit(frame, x, y, GetBlitType());
}

// ---- Hot spot and bounds ----

void CSequence::OffsetHotSpot(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (unsigned int i = 0; i < m_NumSlots; ++i)
        if (m_ppFrames[i])
            m_ppFrames[i]->AddToUpperLeftOffset(-dx, -dy);
}

// Takes the old offsets out of the frames and then applies the new pair. Changing X from 5 to 8
// adds 5 to each upper left offset and then subtracts 8, a net move of -3. m_XOffset must keep the
// old value until the first call is done.
int CSequence::SetXOffset(int value)
{
    OffsetHotSpot(-m_XOffset, -m_YOffset);
    m_XOffset = value;
    OffsetHotSpot(m_XOffset, m_YOffset);
    RecalculateBounds();
    return value;
}

int CSequence::SetYOffset(int value)
{
    OffsetHotSpot(-m_XOffset, -m_YOffset);
    m_YOffset = value;
    OffsetHotSpot(m_XOffset, m_YOffset);
    RecalculateBounds();
    return value;
}

// Applies the stored offsets to frames that do not have them yet. It must run once per load, as a
// second run would shift the frames again.
void CSequence::PostLoadCleanUp()
{
    OffsetHotSpot(m_XOffset, m_YOffset);
    RecalculateBounds();
}

void CSequence::RecalculateBounds()
{
    // Starts from a reversed rectangle so that the first frame replaces every edge. If there is no
    // frame, these values stay: left 99999 lies to the right of right -999999.
    m_Bounds.Set(99999, 999999, -999999, -999999);
    for (unsigned int i = 0; i < m_NumSlots; ++i) {
        const CFrame* frame = m_ppFrames[i];
        if (!frame)
            continue;
        CRect clip;
        frame->GetClippingRect(&clip);
        if (clip.left < m_Bounds.left)
            m_Bounds.left = clip.left;
        if (clip.top < m_Bounds.top)
            m_Bounds.top = clip.top;
        if (clip.right > m_Bounds.right)
            m_Bounds.right = clip.right;
        if (clip.bottom > m_Bounds.bottom)
            m_Bounds.bottom = clip.bottom;
    }
}

void CSequence::GetBoundingRect(CRect* rect)
{
    if (rect)
        *rect = m_Bounds;
}

bool CSequence::Load(const char*, const char*) { return false; }

// ---- Load filters ----

CFrameFilter* CSequence::GetDefaultFilter()
{
    CFrameFilter& chain = DefaultFilterChain();
    chain.RemoveAll();
    chain.Add(CFrameFilter::FilterType_RemoveDeadAlpha);
    chain.Add(CFrameFilter::FilterType_CropColor0);
    chain.Add(CFrameFilter::FilterType_RemoveBlackBlending);
    chain.Add(CFrameFilter::FilterType_ChangeDepth);
    chain.Add(CFrameFilter::FilterType_RLEColor0);
    return &chain;
}

// Edits the given chain in place, or the shared default chain when none is given, and returns the
// one it edited. The steps build on each other, so their order matters.
CFrameFilter* CSequence::SetFilterFromFlags(CFrameFilter* filter)
{
    CFrameFilter* chain = filter ? filter : GetDefaultFilter();
    if (m_Flags & kDoDither) {
        chain->Remove(CFrameFilter::FilterType_ChangeDepth);
        chain->Add(CFrameFilter::FilterType_ChangeDepthDither);
    }
    if (m_Flags & kUse8BitAlpha) {
        chain->Remove(CFrameFilter::FilterType_RLEColor0);
        chain->Add(CFrameFilter::FilterType_RLEColor0Alpha);
        if (chain->CheckForFilter(CFrameFilter::FilterType_RemoveDeadAlpha) &&
            chain->Remove(CFrameFilter::FilterType_RemoveDeadAlpha)) {
            // The filter keeps trunc(threshold x 255): half a step above 3 keeps exactly 3.
            CFrameFilter* node = new CFilterRemoveDeadAlpha(3.5f / 255.0f);
            // The chain keeps the node when Add succeeds; only a refused node is deleted here.
            if (!chain->Add(node))
                delete node;
        }
    }
    // Must follow the alpha step above, which may have just added the alpha form of the run-length
    // filter. Both forms are removed here, so encoding stays off whichever one was chosen.
    if (!(m_Flags & kRunLengthEncode)) {
        chain->Remove(CFrameFilter::FilterType_RLEColor0);
        chain->Remove(CFrameFilter::FilterType_RLEColor0Alpha);
    }
    if (m_Flags & kCenterHotSpot)
        chain->Add(CFrameFilter::FilterType_CenterHotSpot);
    if (!(m_Flags & kBlendedWithBlack))
        chain->Remove(CFrameFilter::FilterType_RemoveBlackBlending);
    // These two blit modes bring their own treatment of black, which replaces the removal of black
    // blending even when kBlendedWithBlack is set.
    if (IsBlitTypeNamed(m_BlitType, "Blend Black Bias")) {
        chain->Remove(CFrameFilter::FilterType_RemoveBlackBlending);
        chain->Add(CFrameFilter::FilterType_BlackBias);
    }
    if (IsBlitTypeNamed(m_BlitType, "Blend Amplify Light")) {
        chain->Remove(CFrameFilter::FilterType_RemoveBlackBlending);
        chain->Add(CFrameFilter::FilterType_ZeroAlphaOnBlack);
    }
    if (!(m_Flags & kCropColor0))
        chain->Remove(CFrameFilter::FilterType_CropColor0);
    return chain;
}

// With compression on, one name serves every depth. Otherwise the name follows the default depth,
// and a depth not listed gives null, which callers must expect.
const char* CSequence::GetNativeDataFileMask()
{
    if (CFrame::GetDoCompression())
        return "SEQUENCE";
    switch (CFrame::GetDefaultGraphicBitDepth()) {
    case 8:
        return "seq";
    case 16:
        return "seq16";
    case 24:
        return "seq24";
    case 32:
        return "seq32";
    default:
        return nullptr;
    }
}

// ---- Text and binary forms ----

void CSequence::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream)
{
    // The older switch is read as a choice of blit mode: a nonzero value selects Blend Black Bias
    // if the list has it. The property counts as handled even when it is zero, so it never reaches
    // the base class. The field is set directly, without a rebuild.
    if (name && strcasecmp(name, "Load Black Bias") == 0) {
        if (CJString(value).Atol() != 0) {
            const unsigned int index = BlitTypeIndexByName("Blend Black Bias");
            if (index != CVirtualArray::NotFound)
                m_BlitType = index;
        }
        return;
    }
    CObject::ReadCustomPropertyAscii(name, value, stream);
}

// Writes the four bounds, then one presence byte per slot, followed by the frame where there is
// one. The slot count is not written here; the reader takes it from m_FrameCount, so the layout
// must change in both methods together.
void CSequence::WriteCustomPropertiesBin(CObjectStream* stream)
{
    stream->WriteU32(uint32_t(m_Bounds.left));
    stream->WriteU32(uint32_t(m_Bounds.top));
    stream->WriteU32(uint32_t(m_Bounds.right));
    stream->WriteU32(uint32_t(m_Bounds.bottom));
    for (unsigned int i = 0; i < m_NumSlots; ++i) {
        const CFrame* frame = m_ppFrames[i];
        // A frame without width or height is stored as absent and comes back as an empty slot,
        // which keeps the later frames at their indices.
        const bool present = frame && frame->GetWidth() != 0 && frame->GetHeight() != 0;
        stream->WriteU8(present ? 1 : 0);
        if (present)
            CFrameStorage::Save(frame, stream);
    }
}

bool CSequence::ReadCustomPropertiesBin(CObjectStream* stream)
{
    static CPerformanceMonitor s_Monitor("CSequence_ReadCustomPropBin");
    CPerformanceMonitorScope section(s_Monitor);

    uint32_t bounds[4];
    for (uint32_t& value : bounds)
        if (!stream->ReadU32(value))
            return false;
    // Must be saved before FreeFrames, which sets m_FrameCount to 0.
    const unsigned int count = m_FrameCount;
    FreeFrames();
    m_Bounds.Set(int32_t(bounds[0]), int32_t(bounds[1]), int32_t(bounds[2]), int32_t(bounds[3]));
    // Each slot takes at least its one byte.
    if (!stream->CanHold(count, 1))
        return false;
    AllocateSlots(count);
    for (unsigned int i = 0; i < count; ++i) {
        uint8_t present = 0;
        if (!stream->ReadU8(present)) {
            // A failed read leaves no frames at all instead of a partly filled sequence.
            FreeFrames();
            return false;
        }
        if (!present)
            continue;
        CFrame* frame = new CFrame;
        if (!CFrameStorage::Load(frame, stream, stream->GetDataIsFromOutside())) {
            delete frame;
            FreeFrames();
            return false;
        }
        m_ppFrames[i] = frame;
    }
    return true;
}

// ---- Editor setters ----

CSequence::CDeleteAndRebuildCallBack CSequence::GetDeleteAndRebuildCallBack() { return &SimpleSequenceDeleteAndRebuild; }

void CSequence::CallDeleteAndRebuild()
{
    if (CDeleteAndRebuildCallBack callback = GetDeleteAndRebuildCallBack())
        callback(this);
}

// Reports whether the flags really changed, so that setting a bit to the state it already has does
// not cause a rebuild.
bool CSequence::ChangeFlag(unsigned int bit, unsigned int on)
{
    const unsigned int wanted = on ? (m_Flags | bit) : (m_Flags & ~bit);
    if (wanted == m_Flags)
        return false;
    m_Flags = wanted;
    return true;
}

// The index is stored before the rebuild is called, so whatever runs there already sees the new
// mode; an unchanged index does nothing.
unsigned int CSequence::EditorSetBlitType(unsigned int index)
{
    if (index != m_BlitType) {
        m_BlitType = index;
        CallDeleteAndRebuild();
    }
    return index;
}

unsigned int CSequence::EditorSetUseEveryXFrames(unsigned int value)
{
    if (value != m_UseEvery) {
        m_UseEvery = value;
        CallDeleteAndRebuild();
    }
    return value;
}

unsigned int CSequence::EditorSetQuality(unsigned int quality)
{
    if (quality != m_JPEGQuality) {
        m_JPEGQuality = quality;
        CallDeleteAndRebuild();
    }
    return quality;
}

#define ORB_SEQUENCE_FLAG_SETTER(Function, Bit)      \
    unsigned int CSequence::Function(unsigned int on) \
    {                                                 \
        if (ChangeFlag(Bit, on))                      \
            CallDeleteAndRebuild();                   \
        return on;                                    \
    }

ORB_SEQUENCE_FLAG_SETTER(EditorSetCenterHotSpot, kCenterHotSpot)
ORB_SEQUENCE_FLAG_SETTER(EditorSetBlendedWithBlack, kBlendedWithBlack)
ORB_SEQUENCE_FLAG_SETTER(EditorSetCropColor0, kCropColor0)
ORB_SEQUENCE_FLAG_SETTER(EditorSetUse8BitAlpha, kUse8BitAlpha)
ORB_SEQUENCE_FLAG_SETTER(EditorSetRunLengthEncode, kRunLengthEncode)
ORB_SEQUENCE_FLAG_SETTER(EditorSetDoDither, kDoDither)
ORB_SEQUENCE_FLAG_SETTER(EditorSetLossLess, kLossLess)

#undef ORB_SEQUENCE_FLAG_SETTER

// ---- Frame export ----

bool CSequence::SaveToAVI()
{
    const unsigned int count = GetTotalFrames();
    if (count == 0)
        return false;
    for (unsigned int i = 0; i < count; ++i)
        GetpFrame(i);
    // The pictures all take their size from these joint bounds, so frames of different sizes stay
    // in register from one picture to the next.
    RecalculateBounds();

    CJString path;
    if (!GetObjectPathName(this, &path))
        return false;
    CJString folder;
    CJString fileName;
    CJString::SplitPathName(path, &folder, &fileName);
    if (folder.IsEmpty() || m_Bounds.IsEmpty())
        return false;
    CJString exportFolder("AVIs/");
    exportFolder += folder;

    // No writer for the pictures: stop before anything is written.
    CFrameImageIO* writer = CFrameImageIO::CreateImageIOForExtension(".BMP");
    if (!writer)
        return false;
    bool ok = true;
    for (unsigned int i = 0; i < count && ok; ++i) {
        CFrame picture;
        picture.Initialize(unsigned(m_Bounds.GetWidth()), unsigned(m_Bounds.GetHeight()), 24);
        picture.Fill(s_AVIBackgroundColor);
        // Gives the picture the bounds' corner as its offset, so that frames drawn at 0, 0 keep
        // their places relative to the hot spot.
        picture.SetUpperLeftOffset(m_Bounds.left, m_Bounds.top);
        if (const CFrame* frame = GetpFrame(i))
            picture.Blit(frame, 0, 0, &BlitNormal);
        CJString name;
        name.Format("%s/%04u.BMP", exportFolder.GetCharPtr(), i);
        // Folder names come from the data: the pictures stay below the program folder.
        ok = writer->Save(&picture, name.GetCharPtr(),
                          FILE_CREATE | FILE_WRITE | FILE_BASE_GAME | FILE_MAKE_FOLDERS | FILE_NAME_FROM_DATA);
    }
    // The writer was created for this call and is released on success and failure alike. A failed
    // save ends the loop, but pictures already written stay.
    delete writer;
    return ok;
}
