// CErrorDifuseDither: error diffusion over a ring of width + 1 error entries per channel.

#include "image/Dither.h"

#include <cmath>

#include "blit/Blit.h"
#include "image/Palette.h"

namespace {
// Chooses palette indices for pixels fed left to right, row by row, and passes each pixel's colour
// error on to neighbours still to come. Dither takes the carried error off the pixel, looks up an
// index, and lets CalculateNewError either ask for one more choice or spread the new error. The
// rings and the column persist between calls, so pixels must come in scan order without gaps, with
// AdjustForPreviousError before CalculateNewError for each.
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Nearest 8-bit level of a 0..1 channel (halves to even).
unsigned int ToByte(float v) { return static_cast<unsigned int>(std::lrintf(Clamp01(v) * 255.0f)); }
}  // namespace

CErrorDifuseDither::CErrorDifuseDither(unsigned int width, float maxError, CPalette* colorPalette,
                                       CPalette* lookupPalette)
    : m_Width(width),
      m_RingLength(width + 1),
      m_RingPosition(0),
      m_Column(0),
      m_pErrorR(new float[size_t(width) + 1]()),
      m_pErrorG(new float[size_t(width) + 1]()),
      m_pErrorB(new float[size_t(width) + 1]()),
      m_MaxError(maxError),
      m_MaxErrorSquared(maxError * maxError),
      m_pColorPalette(colorPalette),
      m_pLookupPalette(lookupPalette)
{
}

CErrorDifuseDither::~CErrorDifuseDither()
{
    // The two palettes are not deleted; they stay the caller's.
    delete[] m_pErrorR;
    delete[] m_pErrorG;
    delete[] m_pErrorB;
}

void CErrorDifuseDither::AdjustForPreviousError(float* r, float* g, float* b)
{
    m_Given[0] = *r;
    m_Given[1] = *g;
    m_Given[2] = *b;
    const uint32_t p = m_RingPosition;
    // Errors are stored as chosen minus wanted, so a neighbour that came out too bright lowers
    // this pixel.
    float rv = *r - m_pErrorR[p];
    float gv = *g - m_pErrorG[p];
    float bv = *b - m_pErrorB[p];
    // The slot must be emptied now, because SpreadError reuses it for the pixel below and to the
    // right.
    m_pErrorR[p] = 0.0f;
    m_pErrorG[p] = 0.0f;
    m_pErrorB[p] = 0.0f;
    m_RingPosition = p + 1 == m_RingLength ? 0 : p + 1;
    // Saved before the column advances, since SpreadError needs to know whether this pixel is at a
    // row's edge.
    m_CurrentColumn = m_Column;
    m_Column = m_Column + 1 >= m_Width ? 0 : m_Column + 1;
    m_Adjusted[0] = Clamp01(rv);
    m_Adjusted[1] = Clamp01(gv);
    m_Adjusted[2] = Clamp01(bv);
    m_ErrorDropped = false;
    *r = m_Adjusted[0];
    *g = m_Adjusted[1];
    *b = m_Adjusted[2];
}

bool CErrorDifuseDither::CalculateNewError(float chosenR, float chosenG, float chosenB, float* r, float* g,
                                           float* b)
{
    m_Chosen[0] = chosenR;
    m_Chosen[1] = chosenG;
    m_Chosen[2] = chosenB;
    // The flag allows one retry per pixel, so the loop in Dither runs at most twice.
    if (!m_ErrorDropped) {
        const float dr = chosenR - m_Given[0];
        const float dg = chosenG - m_Given[1];
        const float db = chosenB - m_Given[2];
        const float distanceSquared = dr * dr + dg * dg + db * db;
        // Both sides are squared, which saves a root. With a limit of 0.1, differences of 0.08 in
        // two channels give 0.0128, above 0.01, and the pixel is chosen again.
        if (distanceSquared > m_MaxErrorSquared) {
            // The carried error pulled this pixel too far: choose again from its own colour.
            m_ErrorDropped = true;
            m_Adjusted[0] = m_Given[0];
            m_Adjusted[1] = m_Given[1];
            m_Adjusted[2] = m_Given[2];
            *r = m_Adjusted[0];
            *g = m_Adjusted[1];
            *b = m_Adjusted[2];
            return true;
        }
    }
    SpreadError();
    return false;
}

void CErrorDifuseDither::SpreadError()
{
    float* rings[3] = {m_pErrorR, m_pErrorG, m_pErrorB};
    const uint32_t L = m_RingLength;
    const uint32_t p = m_RingPosition;  // already advanced: the next pixel's slot
    // Adding L keeps the unsigned sum from going below zero. With width 4, L is 5; for the pixel
    // in slot 1, p is 2, and the slots are 4, 0 and 1, the last being the one just emptied.
    const uint32_t belowLeft = (p + m_Width + L - 2) % L;
    const uint32_t below = (p + m_Width + L - 1) % L;
    const uint32_t belowRight = (p + m_Width) % L;
    const bool firstInRow = m_CurrentColumn == 0;
    const bool lastInRow = m_CurrentColumn + 1 >= m_Width;
    for (int c = 0; c < 3; ++c) {
        // The weights 7, 3, 5 and 1 add up to 16. An overshoot of 0.32 gives e = 0.02, so the
        // right-hand neighbour is lowered by 0.14. Shares cut off at an edge are lost, not handed
        // to other neighbours.
        const float e = (m_Chosen[c] - m_Adjusted[c]) / 16.0f;
        float* ring = rings[c];
        // Nothing crosses the edge of the image: the last pixel of a row has no right-hand
        // neighbour, and the error it would pass on would land on the next row's first pixel.
        if (!lastInRow)
            ring[p] += 7.0f * e;
        if (!firstInRow)
            ring[belowLeft] += 3.0f * e;
        ring[below] += 5.0f * e;
        if (!lastInRow)
            ring[belowRight] += e;
    }
}

unsigned int CErrorDifuseDither::Dither(float r, float g, float b)
{
    AdjustForPreviousError(&r, &g, &b);
    for (;;) {
        unsigned int index = 0;
        // Without a lookup palette the index stays 0, and without a colour palette the choice
        // counts as black.
        if (m_pLookupPalette)
            index = m_pLookupPalette->GetColorIndex(ToByte(r), ToByte(g), ToByte(b), 1, 256);
        unsigned int cr = 0, cg = 0, cb = 0;
        if (m_pColorPalette)
            m_pColorPalette->GetRGB(index, &cr, &cg, &cb);
        if (!CalculateNewError(float(cr) / 255.0f, float(cg) / 255.0f, float(cb) / 255.0f, &r, &g, &b))
            return index;
    }
}

unsigned int CErrorDifuseDither::Dither(unsigned char r, unsigned char g, unsigned char b)
{
    return Dither(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f);
}

CPalette* CErrorDifuseDither::GetInverseGamePalette()
{
    CPalette* game = CBlitType::GetGamePalette();
    CPalette& inverse = CBlitType::InvGamePalette15;
    const bool gameHasColours = game->GetData() && game->GetOperation() == PaletteOperation_Palette;
    // The table is set up once and later calls return it as it is. While the game palette has no
    // colours, the table is returned without data and the next call tries again.
    if (!inverse.GetData() && gameHasColours) {
        // Every entry starts at 0, "not yet computed", and is filled from the game palette on
        // first use.
        inverse.Allocate(PaletteOperation_Inverse15OnDemand);
        for (uint32_t i = 0; i < inverse.GetSize(); ++i)
            inverse.GetData()[i] = 0;
        inverse.SetParent(game);
    }
    return &inverse;
}
