// Row strips that work the same at every depth: the plain row copy and the colour-key copy
// that leaves the destination where the source pixel is 0.
#pragma once

#include <cstring>

#include "blit/BlitTemplateFuncs.h"

// Copies the row unchanged (every byte, the alpha of 32-bit pixels included).
template <class TPixel>
class CMemCopyStrip {
public:
    static void DoStrip(TPixel* dest, const TPixel* source, unsigned int count, const unsigned char*, int, int)
    {
        std::memcpy(static_cast<void*>(dest), static_cast<const void*>(source), size_t(count) * sizeof(TPixel));
    }
};

// Copies every source pixel other than 0; a 0 (index 0, or pure black at 16 bits) leaves the
// destination pixel as it is.
template <class TPixel>
class CSkipColor0Strip {
public:
    static void DoStrip(TPixel* dest, const TPixel* source, unsigned int count, const unsigned char*, int, int)
    {
        // Written as a select so the loop vectorises.
        for (unsigned int i = 0; i < count; ++i) {
            const TPixel s = source[i];
            dest[i] = s != 0 ? s : dest[i];
        }
    }
};
