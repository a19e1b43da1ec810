// CFont as an object: its properties, the glyph cache that the TrueType face fills, the heights
// derived from it, and the debug overlay that outlines printed glyphs.
#include "text/Font.h"

#include <algorithm>
#include <memory>

#include "blit/Blit.h"
#include "blit/BlitTrans.h"
#include "blit/BlitTypeList.h"
#include "image/ColorProperty.h"
#include "object/DynamicPropertyRegistry.h"
#include "object/FileNameArray.h"
#include "text/FontList.h"
#include "image/Frame.h"
#include "image/FrameEffects.h"
#include "image/FrameFilters.h"
#include "text/FreeTypeFontFace.h"
#include "object/ListProperty.h"
#include "runtime/MiscMath.h"
#include "object/PObjectProperty.h"
#include "object/PropertyDeclaration.h"
#include "object/PropertyTypes.h"

IMPLEMENT_PERSISTENT_CLASS(CFont, 13.0f)

namespace {

// Enough slots for every code a plain char can hold; GetFrameCache enlarges the array for higher
// ones.
constexpr uint32_t kStandardCacheCount = 256;
constexpr unsigned int kCodeCapitalA = 65;
constexpr unsigned int kCodeDigitOne = 49;
constexpr unsigned int kFirstDrawnCode = 20;

bool s_MouseDebugging = false;
// Off while the overlay prints a character code, so that printing does not draw its own overlay.
bool s_DebugOverlayGuard = true;
// Both hooks may stay null: the overlay then prints no character code, and NewCustomEditor only
// drops the face.
CFont::CMousePositionFunction s_MousePositionFunction = nullptr;
CFont::CFontEditorFactory s_FontEditorFactory = nullptr;

// Carried through font files that have it; nothing reads it.
CFloatProperty* const s_pOriginalPointSize =
    CFloatElement("OriginalPointSize").Units("Points").Default(12.0f).Range(0.0f, 200.0f).Make();
CAutoRegisterDynamicProperty s_RegisterOriginalPointSize(s_pOriginalPointSize, CFont::SGetClassInfo(),
                                                         CDynamicPropertyRegistry::eOfferedByEditor, nullptr);

}  // namespace

void CFont::AddProperties()
{
    // Family, point size and all-caps have setters because cached data depends on them and must be
    // flushed. The blit type's setter instead keeps m_pBlitType in step with the index.
    auto d = Declare<CFont>();
    d.List("Font Family", &CFont::m_TrueTypeIndex, CFreeTypeFontFace::GetTrueTypeFontList())
        .Setter(&CFont::SetTrueTypeIndex)
        .Default("!default.ttf");
    d.List("Blit Type", &CFont::m_BlitTypeIndex, CBlitTypeList::Instance())
        .Setter(&CFont::EditorSetBlitTypeIndex)
        .Default("Transparent Mask");
    d.Add<CColorRow>("Generated Color", &CFont::m_Color).Default(255, 255, 255, 255).IncludeAlpha();
    d.Float("Point Size", &CFont::m_PointSize).Setter(&CFont::SetPointSize).Default(12.0f).Range(3.0f, 144.0f);
    d.Bool("Generate All Caps", &CFont::m_GenerateAllCaps).Setter(&CFont::SetGeneratedAllCaps);
    d.PObject("Frame Effect", &CFont::m_pFrameEffect);
}

CFont::CFont()
{
    InitProperties();
    m_pFrameCache = new CFrameCacheEntry[kStandardCacheCount];
    m_FrameCacheCount = kStandardCacheCount;
    m_HeightWithoutDecenders = 0;
    m_pFace = nullptr;
    m_pBlitType = &BlitTrans;
    // The list may lack the mode; index 0 then stands in, while m_pBlitType still points to
    // BlitTrans.
    const unsigned int blitIndex = CBlitTypeList::Instance()->Find(&BlitTrans);
    m_BlitTypeIndex = blitIndex == CVirtualArray::NotFound ? 0 : blitIndex;
    const unsigned int family = CFreeTypeFontFace::GetTrueTypeFontList()->Find("!default.ttf");
    m_TrueTypeIndex = family == CVirtualArray::NotFound ? 0 : family;
    m_MultiLineCache.m_pKey = nullptr;
    m_MultiLineCache.m_Text.Empty();
}

CFont::~CFont()
{
    // Must come before the array goes: the entries hold plain pointers, so deleting the array
    // alone would leak the frames.
    FlushCachedData();
    delete[] m_pFrameCache;
    m_pFrameCache = nullptr;
    m_FrameCacheCount = 0;
    FreeProperties();
}

// ---- Glyph cache ----

void CFont::FlushCachedData()
{
    // The face goes along with the glyphs because it was opened for one file at one size; the next
    // uncached glyph opens a new one. The array keeps its length, with each entry back to empty.
    m_HeightWithoutDecenders = 0;
    delete m_pFace;
    m_pFace = nullptr;
    for (uint32_t i = 0; i < m_FrameCacheCount; ++i) {
        delete m_pFrameCache[i].m_pFrame;
        m_pFrameCache[i] = CFrameCacheEntry();
    }
    ClearMultiLineCache();
}

void CFont::ClearMultiLineCache()
{
    // Wrapped heights depend on the glyphs and their lookup: none may outlive a change of them.
    m_MultiLineCache.m_pKey = nullptr;
    m_MultiLineCache.m_Text.Empty();
}

// Moves the cache into an array of count entries, which must not be fewer than now. The frames
// themselves stay where they are and only their pointers are copied, but any CFrameCacheEntry
// pointer handed out earlier is invalid afterwards.
void CFont::GrowFrameCache(uint32_t count)
{
    CFrameCacheEntry* grown = new CFrameCacheEntry[count];
    std::copy(m_pFrameCache, m_pFrameCache + m_FrameCacheCount, grown);
    delete[] m_pFrameCache;
    m_pFrameCache = grown;
    m_FrameCacheCount = count;
}

// Answers the entry for a code, rendering the glyph on first use. The result is never null, but
// its m_pFrame is when no glyph could be made. Use the pointer before asking for another code,
// since that may grow the array. With all-caps on, small letters share their capital's entry: 97
// becomes 65, and 233 becomes 201.
CFont::CFrameCacheEntry* CFont::GetFrameCache(unsigned int code)
{
    if (m_GenerateAllCaps) {
        code &= 0xFFFFu;
        // The division sign (247) sits among the accented small letters but has no capital.
        if ((code >= 97 && code <= 122) || (code >= 224 && code <= 254 && code != 247))
            code -= 32;
    }
    // Code 300 against 256 entries grows the array to 301, so the index below is always within it.
    if (code >= m_FrameCacheCount)
        GrowFrameCache(code + 1);
    if (m_pFrameCache[code].m_pFrame)
        return &m_pFrameCache[code];

    m_Color.SetFast(m_Color.GetRed(), m_Color.GetGreen(), m_Color.GetBlue(), 255);
    if (!m_pFace) {
        // A family that names no TrueType file (none was found) gives no glyphs.
        CFileNameArray* families = CFreeTypeFontFace::GetTrueTypeFontList();
        if (m_TrueTypeIndex >= families->GetCount())
            return &m_pFrameCache[code];
        const CJString fileName = families->GetFileNameString(m_TrueTypeIndex);
        m_pFace = new CFreeTypeFontFace(fileName.GetCharPtr(), m_PointSize);
    }

    std::unique_ptr<CFrame> frame(new CFrame);
    CRenderedGlyphInput input;
    input.m_CharacterCode = uint16_t(code);
    input.m_Color = m_Color;
    CRenderedGlyphOutput output;
    output.m_pFrame = frame.get();
    output.m_Advance = 0;
    // Ownership passes on with release() only on success. On failure the unique_ptr frees the
    // frame and the entry stays empty, so the next request tries again.
    if (m_pFace->Generate32BitCharFrame(output, input))
        ProcessEffectsAndAssignToCache(frame.release(), output.m_Advance, int(code));
    return &m_pFrameCache[code];
}

CFont::CFrameCacheEntry* CFont::GetFrameCache(unsigned short code)
{
    return GetFrameCache(static_cast<unsigned int>(code));
}

CFont::CFrameCacheEntry* CFont::GetFrameCache(char code)
{
    // Goes through unsigned char because char may be signed: the byte 0xE9 would otherwise arrive
    // as -23 and turn into a huge index instead of 233.
    return GetFrameCache(static_cast<unsigned int>(static_cast<unsigned char>(code)));
}

CFrame* CFont::GetFrame(unsigned int)
{
    return nullptr;
}

CFrame* CFont::GetFrame(unsigned short)
{
    return nullptr;
}

CFrame* CFont::GetFrame(char)
{
    return nullptr;
}

// Codes below 20 answer null without touching the cache. Higher ones can give null too, when the
// face has no glyph to offer, so callers must check. The cache keeps ownership of the frame.
CFrame* CFont::GetCharacter(unsigned int code)
{
    if (code < kFirstDrawnCode)
        return nullptr;
    return GetFrameCache(code)->m_pFrame;
}

// Consumes the frame it is given and answers the one to use from then on, which the caller owns.
// The effect has to answer a different frame from its input, because the input is deleted here.
CFrame* CFont::ApplyFrameEffect(CFrame* frame)
{
    if (!m_pFrameEffect || !frame)
        return frame;
    CFrame* processed = m_pFrameEffect->GetProcessedFrame(frame);
    delete frame;
    return processed;
}

// Takes ownership of frame on every path: it is stored, replaced by its processed version, or
// deleted when the code lies outside the cache. A null frame empties the entry. The array is not
// grown here, so GetFrameCache makes room first.
void CFont::ProcessEffectsAndAssignToCache(CFrame* frame, int advance, int code)
{
    if (code < 0 || uint32_t(code) >= m_FrameCacheCount) {
        delete frame;
        return;
    }
    CFrameCacheEntry& entry = m_pFrameCache[code];
    if (!frame) {
        delete entry.m_pFrame;
        entry = CFrameCacheEntry();
        return;
    }
    // Measured before the effect runs, so whatever an effect adds to the glyph does not move the
    // stored bottom.
    CRect set;
    frame->GetNot0Rect(&set);
    const int32_t bottom = set.bottom;
    frame = ApplyFrameEffect(frame);
    FilterGlyphFrame(frame, false);
    // Storing the frame the entry already holds must not delete it.
    if (entry.m_pFrame != frame)
        delete entry.m_pFrame;
    entry.m_pFrame = frame;
    entry.m_Advance = advance;
    entry.m_Bottom = bottom;
}

void CFont::FilterGlyphFrame(CFrame* frame, bool compressColor0)
{
    CFrameFilter chain;
    chain.Add(CFrameFilter::FilterType_ChangeDepth);
    if (compressColor0)
        chain.Add(CFrameFilter::FilterType_RLEColor0);
    chain.Filter(frame);
}

// ---- Heights ----

int CFont::GetHeight() const
{
    // Comes from the point size alone, so it needs neither a face nor a cached glyph.
    return MMCeilFloatToLong(m_PointSize);
}

unsigned int CFont::GetHeightWithoutDecenders()
{
    // Zero means not measured yet; FlushCachedData sets it back whenever the face changes.
    if (m_HeightWithoutDecenders != 0)
        return m_HeightWithoutDecenders;
    // Called for its side effect: rendering a capital A opens the face, whose ascender is read
    // next.
    GetFrameCache(char(kCodeCapitalA));
    if (m_HeightWithoutDecenders == 0 && m_pFace) {
        const int ascender = m_pFace->GetAscenderHeight();
        m_HeightWithoutDecenders = ascender > 0 ? unsigned(ascender) : 0;
    }
    return m_HeightWithoutDecenders;
}

// Adds the vertical offset of the cached glyph with the lowest code to the height without
// descenders: 10 with an offset of -2 gives 8. With nothing cached the height is answered
// unchanged.
int CFont::GetHeightBetweenBottomAndTopLine()
{
    const uint32_t count = m_FrameCacheCount;
    for (uint32_t i = 0; i < count; ++i) {
        if (const CFrame* frame = m_pFrameCache[i].m_pFrame) {
            const int offsetY = frame->GetUpperLeftOffsetY();
            return int(GetHeightWithoutDecenders()) + offsetY;
        }
    }
    return int(GetHeightWithoutDecenders());
}

// ---- Settings ----

void CFont::SetTrueTypeIndex(unsigned int index)
{
    m_TrueTypeIndex = index;
    FlushCachedData();
}

// Nothing is flushed, since the blit mode plays no part in rendering the cached glyphs.
void CFont::EditorSetBlitTypeIndex(unsigned int index)
{
    m_BlitTypeIndex = index;
    // An index that names no mode (a name no longer listed) draws as "Transparent Mask" rather
    // than with no mode at all.
    CBlitType* mode = CBlitTypeList::Instance()->GetData(index);
    m_pBlitType = mode ? mode : &BlitTrans;
}

void CFont::SetPointSize(float size)
{
    // Glyphs and face belong to the old size; the next lookup opens a face at the new one.
    FlushCachedData();
    m_PointSize = size;
}

void CFont::SetGeneratedAllCaps(bool allCaps)
{
    // Wrapped heights were measured with the other mapping of small letters, so they have to go as
    // well.
    FlushCachedData();
    m_GenerateAllCaps = allCaps;
}

// ---- CObject ----

void CFont::PreloadNow()
{
    // One glyph is enough to open the face, so the first real print does not have to.
    GetCharacter(kCodeDigitOne);
}

void CFont::NewCustomEditor(CObjectEditor* editor)
{
    if (s_FontEditorFactory)
        s_FontEditorFactory(this, editor);
    // Only the face is dropped. Cached glyphs stay, and the next uncached one opens the face
    // again.
    delete m_pFace;
    m_pFace = nullptr;
}

CFont::CFontEditorFactory CFont::SetFontEditorFactory(CFontEditorFactory factory)
{
    // The previous hook is answered so that a caller can put it back later.
    CFontEditorFactory old = s_FontEditorFactory;
    s_FontEditorFactory = factory;
    return old;
}

// ---- Debug overlay ----

void CFont::ToggleMouseDebugging()
{
    s_MouseDebugging = !s_MouseDebugging;
}

bool CFont::GetMouseDebugging()
{
    return s_MouseDebugging;
}

CFont::CMousePositionFunction CFont::SetMousePositionFunction(CMousePositionFunction function)
{
    CMousePositionFunction old = s_MousePositionFunction;
    s_MousePositionFunction = function;
    return old;
}

void CFont::DrawFontDebugInfo(CFrameInterface* dest, CFrameInterface* glyph, int x, int y,
                              unsigned int heightWithoutDescenders, unsigned int fixedWidth, unsigned int code)
{
    if (!s_MouseDebugging || !s_DebugOverlayGuard || !dest || !glyph)
        return;
    CRect rect;
    glyph->GetClippingRect(&rect);
    // Centres the glyph in its fixed cell: width 20 with a glyph 8 wide moves x by 6.
    if (fixedWidth != 0)
        x += (int(fixedWidth) - int(glyph->GetWidth())) / 2;
    rect.Offset(x, y);

    const CColor outline(50, 25, 220, 100);
    // For an empty rectangle bottom - 1 would lie above top; the maximum keeps the line on the top
    // row.
    const int32_t bottomRow = std::max(rect.bottom - 1, rect.top);
    const int32_t rightColumn = std::max(rect.right - 1, rect.left);
    dest->FillBox(rect.left, rect.top, rect.right, rect.top + 1, outline);
    dest->FillBox(rect.left, bottomRow, rect.right, bottomRow + 1, outline);
    dest->FillBox(rect.left, rect.top, rect.left + 1, rect.bottom, outline);
    dest->FillBox(rightColumn, rect.top, rightColumn + 1, rect.bottom, outline);

    // Takes the glyph's own vertical offset back out: top 45 with an offset of 5 marks row 40.
    const int32_t printY = rect.top - glyph->GetUpperLeftOffsetY();
    dest->FillBox(rect.left, printY, rect.right, printY + 1, CColor(50, 225, 120, 100));
    const int32_t baseline = rect.top + int32_t(heightWithoutDescenders);
    dest->FillBox(rect.left, baseline, rect.right, baseline + 1, CColor(250, 25, 120, 100));

    CPoint mouse;
    // The code is printed only for the glyph under the mouse.
    if (!s_MousePositionFunction || !s_MousePositionFunction(&mouse) || !rect.PtInRect(mouse.x, mouse.y))
        return;
    // No return may be added before the guard is set back, or the overlay would stay off. Without
    // an "Editor" font just the dark box appears.
    s_DebugOverlayGuard = false;
    CFont* editorFont = FontList.GetObject("Editor");
    const int cx = rect.left + (rect.right - rect.left) / 2;
    dest->FillBox(cx - 15, rect.top - 4, cx + 15, rect.top + 12, CColor(0, 0, 0, 128));
    if (editorFont)
        editorFont->Print(dest, cx, rect.top, int(code), eJustifyCenter);
    s_DebugOverlayGuard = true;
}
