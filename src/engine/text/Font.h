// CFont, the engine's text font (a TrueType file, a size, a colour and a blit type) with its cache
// of ready-to-blit glyph frames, and the measuring, wrapping and printing of text through it.
#pragma once

#include <cstdint>

#include "runtime/JString.h"
#include "object/Object.h"
#include "image/PixelTypes.h"
#include "runtime/Rect.h"

class CBlitType;
class CFrame;
class CFrameEffect;
class CFrameInterface;
class CFreeTypeFontFace;
class CObjectEditor;

// Where x lies on a printed line: 0 its left edge, 1 its centre, 2 its right edge. Any other
// value prints as left.
enum CJustification : uint32_t {
    eJustifyLeft = 0,
    eJustifyCenter = 1,
    eJustifyRight = 2,
};

class CFont : public CObject {
    DECLARE_PERSISTENT_CLASS(CFont, CObject)
public:
    // One glyph of the cache; index = character code.
    struct CFrameCacheEntry {
        CFrame* m_pFrame = nullptr;  // owned; null while not generated or when generation failed
        int32_t m_Advance = 0;       // what printing adds to x after the glyph
        int32_t m_Bottom = 0;        // bottom edge of the set pixels before the frame effect
    };

    // The one-entry layout cache of the wrapped-with-margins measurements. The key is the
    // address of the caller's string object, so only that very object (with the same text and
    // the same nine layout arguments) hits.
    class CMultiLineCache {
    public:
        const CJString* m_pKey = nullptr;
        CJString m_Text;
        unsigned int m_Width = 0;
        int m_Spacing = 0;
        CJustification m_FirstJustification = eJustifyLeft;
        unsigned int m_FirstLeftMargin = 0;
        unsigned int m_FirstRightMargin = 0;
        CJustification m_LaterJustification = eJustifyLeft;
        unsigned int m_LaterLeftMargin = 0;
        unsigned int m_LaterRightMargin = 0;
        unsigned int m_BulletLeftMargin = 0;
        unsigned int m_Height = 0;
        unsigned int m_LineCount = 0;
        unsigned int m_WidestExtent = 0;
        unsigned int m_LastLineExtent = 0;
    };

    // The font list keeps fonts in "<name>.FONT.TXT" files (these answer for CObjectArrayTemplate).
    static const char* GetSourceDataFileMask() { return "FONT.TXT"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }

    // The standard 256 empty glyph entries, "!default.ttf" at 12 points, white, "Transparent Mask".
    CFont();
    ~CFont() override;

    // ---- Glyph cache ----
    // Deletes the face and every glyph; the cache keeps its size. Also empties the layout cache,
    // so no wrapped height outlives a change of size, family or all-caps.
    virtual void FlushCachedData();
    // The entry of the code, generating the glyph when missing. The pointer stays valid until
    // the cache grows or is flushed. With all-caps on, a to z and 224 to 254 (except 247, the
    // division sign) share the entries of their capitals.
    virtual CFrameCacheEntry* GetFrameCache(unsigned int code);
    virtual CFrameCacheEntry* GetFrameCache(unsigned short code);
    virtual CFrameCacheEntry* GetFrameCache(char code);
    // Null: glyphs are reached through the cache.
    virtual CFrame* GetFrame(unsigned int code);
    virtual CFrame* GetFrame(unsigned short code);
    virtual CFrame* GetFrame(char code);
    // Null for codes below 20; otherwise the code's glyph frame (null when it could not be made).
    CFrame* GetCharacter(unsigned int code);
    // Stores a freshly made glyph frame (owned from now on) for the code, through the frame
    // effect and the conversion to the default graphic bit depth; a null frame empties the entry.
    void ProcessEffectsAndAssignToCache(CFrame* frame, int advance, int code);
    unsigned int GetFrameCacheCount() const { return m_FrameCacheCount; }

    // ---- Heights ----
    // The point size rounded up to whole pixels.
    int GetHeight() const;
    // From the top of a line to its baseline.
    unsigned int GetHeightWithoutDecenders();
    // The line pitch of every multi-line operation.
    int GetHeightBetweenBottomAndTopLine();

    // ---- Settings (the properties' setters) ----
    void SetTrueTypeIndex(unsigned int index);
    void EditorSetBlitTypeIndex(unsigned int index);
    void SetPointSize(float size);
    void SetGeneratedAllCaps(bool allCaps);
    unsigned int GetTrueTypeIndex() const { return m_TrueTypeIndex; }
    unsigned int GetBlitTypeIndex() const { return m_BlitTypeIndex; }
    CBlitType* GetBlitType() const { return m_pBlitType; }
    float GetPointSize() const { return m_PointSize; }
    bool GetGeneratedAllCaps() const { return m_GenerateAllCaps; }
    const CColor& GetColor() const { return m_Color; }
    // Glyphs already made keep their old colour until the next flush.
    void SetColor(const CColor& color) { m_Color = color; }
    // The face, while one is open (null before the first TrueType glyph and after a flush).
    CFreeTypeFontFace* GetFace() const { return m_pFace; }

    // ---- CObject ----
    void PreloadNow() override;
    // Hands a font editor to the property window (when the editors are present) and closes
    // the face, so the preview opens the TrueType file afresh.
    void NewCustomEditor(CObjectEditor* editor) override;
    // The editors install the maker of the font editor page here; until then fonts add none.
    typedef void (*CFontEditorFactory)(CFont* font, CObjectEditor* editor);
    static CFontEditorFactory SetFontEditorFactory(CFontEditorFactory factory);

    // ---- Debug overlay ----
    // Flips the overlay that outlines every printed glyph (off at start).
    static void ToggleMouseDebugging();
    static bool GetMouseDebugging();
    // The overlay asks where the mouse is through this function (the platform layer installs
    // it; until then the overlay shows no character codes). Answers false when unknown.
    typedef bool (*CMousePositionFunction)(CPoint* position);
    static CMousePositionFunction SetMousePositionFunction(CMousePositionFunction function);
    void DrawFontDebugInfo(CFrameInterface* dest, CFrameInterface* glyph, int x, int y,
                           unsigned int heightWithoutDescenders, unsigned int fixedWidth, unsigned int code);

    // ---- Measuring ----
    unsigned int GetWidth(unsigned int code);
    // At most count leading characters (0xFFFFFFFF: all), stopping at the terminator.
    unsigned int GetWidth(const char* text, unsigned int count = 0xFFFFFFFFu);
    unsigned int GetWidth(const unsigned short* text, unsigned int count = 0xFFFFFFFFu);
    unsigned int GetWidth(const CJString& text, unsigned int count = 0xFFFFFFFFu);
    unsigned int GetWidthMultiLine(const CJString& text);
    unsigned int GetWidthMultiLine(const char* text);
    int GetHeightMultiLine(const CJString& text, int spacing);
    int GetHeightMultiLine(const char* text, int spacing);
    unsigned int NumStringsIfWrapped(const char* text, unsigned int width);
    unsigned int GetHeightMultiLineWrappedWithMargins(const CJString& text, unsigned int width, int spacing,
                                                      CJustification firstJustification, unsigned int firstLeftMargin,
                                                      unsigned int firstRightMargin, CJustification laterJustification,
                                                      unsigned int laterLeftMargin, unsigned int laterRightMargin,
                                                      unsigned int bulletLeftMargin);
    unsigned int GetMaxWidthMultiLineWrappedWithMargins(const CJString& text, unsigned int width, int spacing,
                                                        CJustification firstJustification,
                                                        unsigned int firstLeftMargin, unsigned int firstRightMargin,
                                                        CJustification laterJustification,
                                                        unsigned int laterLeftMargin, unsigned int laterRightMargin,
                                                        unsigned int bulletLeftMargin);
    unsigned int GetNumLinesWrappedWithMargins(const CJString& text, unsigned int width, int spacing,
                                               CJustification firstJustification, unsigned int firstLeftMargin,
                                               unsigned int firstRightMargin, CJustification laterJustification,
                                               unsigned int laterLeftMargin, unsigned int laterRightMargin,
                                               unsigned int* widestExtent, unsigned int* lastExtent,
                                               unsigned int bulletLeftMargin);
    void UpdateMultiLineWrappedWithMarginsCache();
    const CMultiLineCache& GetMultiLineCache() const { return m_MultiLineCache; }
    // How many times the layout cache was recomputed (a measure of its hits for callers).
    unsigned int GetMultiLineCacheComputeCount() const { return m_MultiLineCacheComputeCount; }

    // ---- Wrapping ----
    // How many characters of the text make its first line at the width; that line is appended
    // to out (when given) with trailing white space trimmed.
    unsigned int WrapToBuffer(const CJString* text, unsigned int width, CJString* out, bool breakWords);
    CJString InsertNewLineCharsToWrapToBuffer(const CJString& text, unsigned int width, bool keepTrailing);
    CJString InsertNewLineCharsToWrapToBuffer(const char* text, unsigned int width);

    // ---- Printing (dest may be any frame or proxy; null measures only where noted) ----
    void Print(CFrameInterface* dest, int x, int y, const CJString& text, CJustification justification = eJustifyLeft,
               unsigned int fixedWidthCharacter = 0);
    void Print(CFrameInterface* dest, int x, int y, const char* text, CJustification justification = eJustifyLeft,
               unsigned int fixedWidthCharacter = 0);
    void Print(CFrameInterface* dest, int x, int y, int value, CJustification justification = eJustifyLeft);
    int PrintMultiLine(CFrameInterface* dest, int x, int y, const CJString& text, int spacing,
                       CJustification justification, int* endY);
    int PrintMultiLine(CFrameInterface* dest, int x, int y, const char* text, int spacing,
                       CJustification justification, int* endY);
    int PrintWrap(CFrameInterface* dest, int x, int y, const CJString& text, unsigned int width, int spacing,
                  CJustification justification);
    unsigned int PrintWrappedWithMargins(CFrameInterface* dest, int x, int* y, const CJString& text,
                                         unsigned int width, int spacing, CJustification firstJustification,
                                         unsigned int firstLeftMargin, unsigned int firstRightMargin,
                                         CJustification laterJustification, unsigned int laterLeftMargin,
                                         unsigned int laterRightMargin, unsigned int bulletLeftMargin);
    unsigned int PrintWrappedWithMargins(CFrameInterface* dest, int x, int* y, const char* text,
                                         unsigned int width, int spacing, CJustification firstJustification,
                                         unsigned int firstLeftMargin, unsigned int firstRightMargin,
                                         CJustification laterJustification, unsigned int laterLeftMargin,
                                         unsigned int laterRightMargin, unsigned int bulletLeftMargin);
    unsigned int PrintMultiLineWrappedWithMargins(CFrameInterface* dest, int x, int y, const CJString& text,
                                                  unsigned int width, int spacing, CJustification firstJustification,
                                                  unsigned int firstLeftMargin, unsigned int firstRightMargin,
                                                  CJustification laterJustification, unsigned int laterLeftMargin,
                                                  unsigned int laterRightMargin, unsigned int bulletLeftMargin);

protected:
    // The frame effect's processed copy of a glyph (the source is deleted); without an effect
    // the glyph itself.
    CFrame* ApplyFrameEffect(CFrame* frame);
    // Forgets the layout cache's entry.
    void ClearMultiLineCache();
    // Converts a glyph frame to the default graphic bit depth (keeping its hot spot) and, when
    // asked, compresses its colour-0 runs.
    static void FilterGlyphFrame(CFrame* frame, bool compressColor0);
    // The paragraph layout shared by printing and measuring; dest null measures only.
    unsigned int LayOutParagraph(CFrameInterface* dest, int x, int* y, const CJString& text, unsigned int width,
                                 int spacing, CJustification firstJustification, unsigned int firstLeftMargin,
                                 unsigned int firstRightMargin, CJustification laterJustification,
                                 unsigned int laterLeftMargin, unsigned int laterRightMargin,
                                 unsigned int bulletLeftMargin, unsigned int* widestExtent, unsigned int* lastExtent);

    CFreeTypeFontFace* m_pFace = nullptr;
    CFrameCacheEntry* m_pFrameCache = nullptr;
    uint32_t m_FrameCacheCount = 0;
    unsigned int m_HeightWithoutDecenders = 0;
    CBlitType* m_pBlitType = nullptr;
    unsigned int m_BlitTypeIndex = 0;
    float m_PointSize = 12.0f;
    unsigned int m_TrueTypeIndex = 0;
    bool m_GenerateAllCaps = false;
    CColor m_Color{255, 255, 255, 255};
    CFrameEffect* m_pFrameEffect = nullptr;
    CMultiLineCache m_MultiLineCache;
    unsigned int m_MultiLineCacheComputeCount = 0;

private:
    void GrowFrameCache(uint32_t count);
};

// The number of characters whose code is 32 or more.
unsigned int StrLenOfVisibleChars(const CJString& text);
