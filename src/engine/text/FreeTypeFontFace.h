// The TrueType face: one TrueType file opened at one point size through the engine's file layer,
// rendering single characters into 32-bit frames; and the list of TrueType files fonts choose from.
#pragma once

#include <cstdint>

#include "image/PixelTypes.h"

class CFrame;
class CFileNameArray;
class CFreeTypeInternal;

// What to render: a UCS-2 character in a colour.
struct CRenderedGlyphInput {
    uint16_t m_CharacterCode = 0;
    CColor m_Color;
};

// Where to render it: the caller's frame, and the advance the face reports (whole pixels).
struct CRenderedGlyphOutput {
    CFrame* m_pFrame = nullptr;
    int32_t m_Advance = 0;
};

class CFreeTypeFontFace {
public:
    // Opens the file (a name the file layer resolves, archives included) at the size; at 72
    // dots per inch one point is one pixel. A file that is missing or no font, or a FreeType
    // that cannot start, ends the program with status 1.
    CFreeTypeFontFace(const char* fileName, float pointSize);
    ~CFreeTypeFontFace();
    CFreeTypeFontFace(const CFreeTypeFontFace&) = delete;
    CFreeTypeFontFace& operator=(const CFreeTypeFontFace&) = delete;

    // The face's ascender at this size in pixels: 0 until the first glyph has been rendered.
    int GetAscenderHeight() const;
    // The character size handed to FreeType, in 26.6 fixed point (point size x 64, truncated).
    long GetCharSize() const;
    // Renders one character into output's frame: 32 bits, the colour in every pixel and the
    // coverage as alpha, as high as ascender + descent, hot spot (left bearing, 0). False when
    // the glyph cannot be loaded or rasterised (the frame is then left as it was).
    bool Generate32BitCharFrame(CRenderedGlyphOutput& output, const CRenderedGlyphInput& input);

    // The TrueType files (names as the file layer reports them, openable as they stand); the
    // choice list of every font's "Font Family".
    static CFileNameArray* GetTrueTypeFontList();
    // Fills that list from the "ttf" files below "Resources/", once per run.
    static void BuildTrueTypeFontList();

    // The number of faces open now; FreeType runs while it is above 0.
    static int GetTotalFacesOpen();
    static bool IsFreeTypeRunning();

private:
    CFreeTypeInternal* m_pInternal;
};
