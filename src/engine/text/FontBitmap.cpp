// The bitmap font: finding its strip and cutting it into glyph frames.
#include "text/FontBitmap.h"

#include <memory>

#include "blit/Blit.h"
#include "blit/BlitNormal.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "object/PropertyDeclaration.h"
#include "object/SaveHack.h"
#include "runtime/VirtualArray.h"

IMPLEMENT_PERSISTENT_CLASS(CFontBitmap, 3.0f)

namespace {

constexpr const char kFontFileEnding[] = ".FONT.TXT";
constexpr uint32_t kFontFileEndingLength = sizeof(kFontFileEnding) - 1;

// Strips are ordinary frames of the frame list, named like the font file.
const CFrameInterface* FindStripInFrameList(const char* name)
{
    const unsigned int index = DefaultFrameList.Find(name);
    return index == CVirtualArray::NotFound ? nullptr : DefaultFrameList.GetObject(index);
}

CFontBitmap::CStripLookupFunction s_StripLookup = &FindStripInFrameList;

// Stands for the frame list when a strip cannot be looked up: it holds nothing, so asking it
// for a strip ends the program with the frame list's own not-found message.
class CMissingStripList : public CSimpleVirtualArray {
public:
    const char* GetString(unsigned int) override { return nullptr; }
    CJString GetJString(unsigned int) override { return CJString(); }
    unsigned int GetNumItems() override { return 0; }
    CJString GetListName() override { return CJString("Frames"); }
    const char* GetRootFolderPath() override { return "Resources"; }
};

// A marker is any pixel with alpha; formats without alpha read as opaque.
bool IsMarker(const CFrameInterface* strip, int column, int row)
{
    CColor color;
    if (!strip->PPoint(strip->GetUpperLeftOffsetX() + column, strip->GetUpperLeftOffsetY() + row, &color))
        return false;
    return color.GetAlpha() != 0;
}

}  // namespace

void CFontBitmap::AddProperties()
{
    auto d = Declare<CFontBitmap>();
    d.Uint("Bitmap/First ASCII", &CFontBitmap::m_FirstCode).Default(32).Range(0, 255);
    d.Uint("Bitmap/Last ASCII", &CFontBitmap::m_LastCode).Default(125).Range(0, 255);
    d.Bool("Load/Fixed Width", &CFontBitmap::m_FixedWidth);
    d.Uint("Height Without Decenders", &CFontBitmap::m_HeightWithoutDecenders).Editable(eNotEditable);
}

CFontBitmap::CFontBitmap()
{
    InitProperties();
    m_FixedWidth = false;
    m_Built = false;
}

CFontBitmap::~CFontBitmap()
{
    FreeProperties();
}

void CFontBitmap::FlushCachedData()
{
    // The glyphs stay, but an all-caps change alters which glyph a code shows.
    ClearMultiLineCache();
}

CFontBitmap::CStripLookupFunction CFontBitmap::SetStripLookupFunction(CStripLookupFunction lookup)
{
    CStripLookupFunction old = s_StripLookup;
    s_StripLookup = lookup;
    return old;
}

bool CFontBitmap::GetStripNameFromFontPath(const CJString& path, CJString* name)
{
    const uint32_t length = path.GetLen();
    if (length <= kFontFileEndingLength || path.Right(kFontFileEndingLength).CompareNoCase(kFontFileEnding) != 0)
        return false;
    if (name)
        *name = path.Mid(0, length - kFontFileEndingLength);
    return true;
}

const CFrameInterface* CFontBitmap::FindStrip()
{
    CJString path;
    CJString name;
    const bool named = GetObjectPathName(this, &path) && GetStripNameFromFontPath(path, &name);
    if (named && s_StripLookup)
        if (const CFrameInterface* strip = s_StripLookup(name.GetCharPtr()))
            return strip;
    // No strip name (no file, or a file not named like a font) or no strip of that name.
    CMissingStripList missing;
    missing.FindNoFail(named ? name : path);
    return nullptr;
}

CFont::CFrameCacheEntry* CFontBitmap::GetFrameCache(unsigned int code)
{
    if (!m_Built) {
        if (const CFrameInterface* strip = FindStrip())
            BuildFromFrame(strip);
        m_Built = true;
    }
    return CFont::GetFrameCache(code);
}

bool CFontBitmap::BuildFromFrame(const CFrameInterface* strip)
{
    const int width = int(strip->GetWidth());
    const int height = int(strip->GetHeight());
    const int count = int(m_LastCode) - int(m_FirstCode) + 1;
    const int cellWidth = count > 0 ? width / count : 0;

    int glyphHeight = height;
    int topLine = 0;
    int x0 = 0;
    int cursor = 0;
    if (m_FixedWidth) {
        m_HeightWithoutDecenders = unsigned(height);
    } else {
        glyphHeight = height > 0 ? height - 1 : 0;
        const int middle = (height - 1) / 2;
        int baselineFrom = middle + 1;
        for (int row = 0; row <= middle; ++row) {
            if (IsMarker(strip, 0, row)) {
                topLine = row;
                baselineFrom = row + 1;
                break;
            }
        }
        int baseline = height - 1;
        for (int row = baselineFrom; row < height; ++row) {
            if (IsMarker(strip, 0, row)) {
                baseline = row;
                break;
            }
        }
        m_HeightWithoutDecenders = baseline > 0 ? unsigned(baseline) : 0;
        x0 = 1;
        cursor = 2;
    }

    for (int code = int(m_FirstCode); code <= int(m_LastCode); ++code) {
        std::unique_ptr<CFrame> glyph(new CFrame);
        if (width - 1 > x0) {
            if (m_FixedWidth) {
                cursor += cellWidth;
            } else {
                while (cursor < width && !IsMarker(strip, cursor, height - 1))
                    ++cursor;
            }
            glyph->Initialize(unsigned(cursor - x0), unsigned(glyphHeight), 32);
            CRect sourceRect(x0, 0, cursor, glyphHeight);
            sourceRect.Offset(strip->GetUpperLeftOffsetX(), strip->GetUpperLeftOffsetY());
            CRect destRect(0, 0, cursor - x0, glyphHeight);
            glyph->Blit(strip, &sourceRect, &destRect, &BlitNormal);
            FilterGlyphFrame(glyph.get(), true);
        } else {
            // The strip is used up: a blank cell.
            glyph->Initialize(unsigned(cellWidth), unsigned(glyphHeight), strip->GetBitDepth());
        }
        const int advance = int(glyph->GetWidth());
        glyph->SetUpperLeftOffset(0, -topLine);
        ProcessEffectsAndAssignToCache(glyph.release(), advance, code);
        x0 = cursor;
        if (!m_FixedWidth)
            ++cursor;
    }
    return true;
}
