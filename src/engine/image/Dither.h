// CErrorDifuseDither: error-diffusion dithering (Floyd-Steinberg weights) of a row-by-row scan
// to a palette, with a limit on how far carried error may pull a pixel from its own colour.
#pragma once

#include <cstdint>

class CPalette;

class CErrorDifuseDither {
public:
    // lookupPalette answers the nearest index (a palette or an inverse table); colourPalette
    // gives that index's colour. Either may be null for callers that choose colours themselves
    // (AdjustForPreviousError / CalculateNewError).
    CErrorDifuseDither(unsigned int width, float maxError, CPalette* colorPalette, CPalette* lookupPalette);
    ~CErrorDifuseDither();
    CErrorDifuseDither(const CErrorDifuseDither&) = delete;
    CErrorDifuseDither& operator=(const CErrorDifuseDither&) = delete;

    // One pixel of the scan (channels 0..1): the palette index chosen for it. Index 0 is never
    // chosen.
    unsigned int Dither(float r, float g, float b);
    // The same with 8-bit channels.
    unsigned int Dither(unsigned char r, unsigned char g, unsigned char b);

    // For callers that choose colours without a palette, one pixel in two steps:
    // AdjustForPreviousError takes the pixel's own colour (0..1) and writes back the target
    // after the carried error, clamped to 0..1. The caller picks a colour for that target and
    // hands it to CalculateNewError: when the pick lies too far from the pixel's own colour,
    // the carried error is dropped, the pixel's own colour is written back and the answer is
    // true (pick again from it); otherwise the error is spread and the answer is false.
    void AdjustForPreviousError(float* r, float* g, float* b);
    bool CalculateNewError(float chosenR, float chosenG, float chosenB, float* r, float* g, float* b);

    unsigned int GetWidth() const { return m_Width; }

    // The game's inverse palette (15-bit colour to game-palette index), set up to fill itself
    // from the game palette on demand; the lookup palette of the load-time filters.
    static CPalette* GetInverseGamePalette();

private:
    void SpreadError();

    uint32_t m_Width;
    uint32_t m_RingLength;     // width + 1
    uint32_t m_RingPosition;   // slot of the next pixel
    uint32_t m_Column;         // column of the next pixel
    float* m_pErrorR;
    float* m_pErrorG;
    float* m_pErrorB;
    float m_Adjusted[3] = {0, 0, 0};
    float m_Given[3] = {0, 0, 0};
    float m_Chosen[3] = {0, 0, 0};
    float m_MaxError;
    float m_MaxErrorSquared;
    bool m_ErrorDropped = false;
    uint32_t m_CurrentColumn = 0;  // column of the pixel being dithered
    CPalette* m_pColorPalette;
    CPalette* m_pLookupPalette;
};
