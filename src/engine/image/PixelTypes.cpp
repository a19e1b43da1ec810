// CColor: conversions from 16-bit values and palette indexes, and the palette index on demand.

#include "image/PixelTypes.h"

#include "blit/Blit.h"

// Converts colours from 16-bit values and palette indexes, multiplies them, and finds the index
// for a colour. m_Index holds that index and kIndexValid marks it as present. Searches use the
// shared game palette or the inverse table filled from it, so without either the index is 0.
uint32_t CColor::PackRGBTo16Bit(unsigned int r, unsigned int g, unsigned int b)
{
    return CBlitType::RGBTo16Bit(r, g, b);
}

void CColor::SetFrom16Bit(unsigned int v)
{
    SetFast(GetRed_16_0To255(v), GetGreen_16_0To255(v), GetBlue_16_0To255(v), 255);
}

void CColor::SetFromIndex(unsigned int index)
{
    index &= 255;
    unsigned int r = 0, g = 0, b = 0;
    CBlitType::GetGamePalette()->GetRGB(index, &r, &g, &b);
    SetChannels(r, g, b, 255);
    // Stored directly, since a search could settle on another entry of the same colour.
    m_Index = static_cast<uint8_t>(index);
    m_Flags |= kIndexValid | kFastIndexLookup;
}

unsigned int CColor::CalculateColor8()
{
    CPalette* game = CBlitType::GetGamePalette();
    const bool gameHasColours = game->GetData() && game->GetOperation() == PaletteOperation_Palette;
    unsigned int index = 0;
    if (!(m_Flags & kFastIndexLookup) && gameHasColours) {
        index = game->GetColorIndex(GetRed(), GetGreen(), GetBlue(), 1, 256);
    } else {
        CPalette& inverse = CBlitType::InvGamePalette15;
        if (!inverse.GetData() && gameHasColours) {
            // The inverse table is filled on demand from the game palette: every entry starts
            // at 0, "not yet computed".
            inverse.Allocate(PaletteOperation_Inverse15OnDemand);
            // Allocate fills in i mod 256, which would pass for computed answers.
            for (uint32_t i = 0; i < inverse.GetSize(); ++i)
                inverse.GetData()[i] = 0;
            inverse.SetParent(game);
        }
        index = inverse.GetColorIndex(GetRed(), GetGreen(), GetBlue(), 1, 256);
    }
    m_Index = static_cast<uint8_t>(index);
    m_Flags |= kIndexValid;
    return index;
}

CColor& CColor::operator*=(const CColor& m)
{
    // 255 leaves a channel unchanged; otherwise the division truncates, so 200 times 128 gives
    // 100.
    SetFast(GetRed() * m.GetRed() / 255, GetGreen() * m.GetGreen() / 255, GetBlue() * m.GetBlue() / 255,
            GetAlpha() * m.GetAlpha() / 255);
    return *this;
}
