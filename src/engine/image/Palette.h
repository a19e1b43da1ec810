// CPalette: a 256-colour palette or one of the lookup tables built from one (remap tables,
// inverse tables from 15- or 16-bit colour to palette index); nearest colour, RGB and HSL.
#pragma once

#include <cstdint>

class CColorHistogram;

// What a palette's data holds, and so its size.
enum PaletteOperation_t : uint32_t {
    PaletteOperation_None = 0,
    PaletteOperation_Palette = 1,          // 768 bytes: 256 colours, blue, green, red
    PaletteOperation_Remap = 2,            // 256 bytes: index to index
    PaletteOperation_Table1024 = 3,        // 1024 bytes
    PaletteOperation_Table65536 = 4,       // 65536 bytes
    PaletteOperation_Inverse15 = 5,        // 32768 bytes: 555 colour to index
    PaletteOperation_Inverse15OnDemand = 6,  // as 5, filled from the parent; 0 = not yet computed
    PaletteOperation_Inverse16 = 7,        // 65536 bytes: 565 colour to index
};

class CPalette {
public:
    unsigned char* m_pData = nullptr;
    PaletteOperation_t m_Operation = PaletteOperation_None;
    CPalette* m_pParent = nullptr;

    constexpr CPalette() = default;
    CPalette(const CPalette& other) { Set(&other); }
    CPalette& operator=(const CPalette& other)
    {
        Set(&other);
        return *this;
    }
    ~CPalette();

    // Bytes of data for a kind (0 for kind 0 or an unknown kind).
    static uint32_t GetSizeOfOperation(uint32_t kind);

    unsigned char* GetData() const { return m_pData; }
    PaletteOperation_t GetOperation() const { return m_Operation; }
    uint32_t GetSize() const { return GetSizeOfOperation(m_Operation); }
    CPalette* GetParent() const { return m_pParent; }
    void SetParent(CPalette* parent) { m_pParent = parent; }

    // Frees the data when the kind changes (or the new kind is 0); when there is then no
    // data, allocates the kind's size filled with byte i = i mod 256 (identity).
    void Allocate(uint32_t kind);
    // Frees the data; the palette becomes empty (kind 0).
    void Free();
    // Copies the other palette's kind and bytes when it has data and is not this one.
    void Set(const CPalette* other);

    void SetColorIndex(unsigned int index, unsigned int r, unsigned int g, unsigned int b);
    void GetRGB(unsigned int index, unsigned int* r, unsigned int* g, unsigned int* b) const;

    // The palette index for a colour: nearest colour over [first, last) for kind 1, a table
    // entry for kinds 5 to 7, 0 for any other kind.
    unsigned int GetColorIndex(unsigned int r, unsigned int g, unsigned int b, unsigned int first,
                               unsigned int last);

    // Kind 1 from the histogram: entry 255 white, count colours from entry first on; the
    // quantiser's result (0 on success).
    int GenerateFromColorHistogram(CColorHistogram* histogram, unsigned int first, unsigned int count);

    // A remap table (kind 2) taking each colour of source in [first, last) to the nearest
    // colour with its lightness scaled by level / 128. level2 and level3 are not used.
    void InitializeFadeLookup(CPalette* source, int level, int level2, int level3, unsigned int first,
                              unsigned int last, unsigned int searchFirst, unsigned int searchLast,
                              CPalette* searchPalette);

    // Channels 0..1, hue in degrees.
    static void RGB_to_HSL(float r, float g, float b, float* h, float* s, float* l);
    static void HSL_to_RGB(float h, float s, float l, float* r, float* g, float* b);
};
