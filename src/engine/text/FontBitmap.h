// CFontBitmap: a font whose glyphs are cut from one image strip an artist drew (fixed-width cells,
// or proportional glyphs between marker pixels), stored beside the font file under its name.
#pragma once

#include "text/Font.h"

class CFrameInterface;

class CFontBitmap : public CFont {
    DECLARE_PERSISTENT_CLASS(CFontBitmap, CFont)
public:
    CFontBitmap();
    ~CFontBitmap() override;

    // Cuts the strip on the first call, then answers from the cache; codes the strip does not
    // hold come from the TrueType face of "Font Family".
    CFrameCacheEntry* GetFrameCache(unsigned int code) override;
    using CFont::GetFrameCache;
    // Glyphs cut from the strip, the measured height and any fallback face stay until the font
    // dies; only the layout cache is emptied.
    void FlushCachedData() override;
    // Cuts the strip into the glyph cache and sets the height without descenders.
    bool BuildFromFrame(const CFrameInterface* strip);

    // Where the strip comes from: the frame of the name (the font file's path without
    // ".FONT.TXT"), found or the program ends. The frame list installs it; until then every
    // strip is not found.
    typedef const CFrameInterface* (*CStripLookupFunction)(const char* name);
    static CStripLookupFunction SetStripLookupFunction(CStripLookupFunction lookup);
    // The strip's name for a font file path; false when the path does not end in ".FONT.TXT".
    static bool GetStripNameFromFontPath(const CJString& path, CJString* name);

    unsigned int m_FirstCode = 32;
    unsigned int m_LastCode = 125;
    bool m_FixedWidth = false;
    bool m_Built = false;

private:
    // The strip of this font, through the lookup; ends the program when there is none.
    const CFrameInterface* FindStrip();
};
