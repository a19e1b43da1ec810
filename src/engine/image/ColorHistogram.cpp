// CColorHistogram: counting the colours of 24-bit frames.

#include "image/ColorHistogram.h"

#include <cstring>

#include "image/FrameInterface.h"

CColorHistogram::CColorHistogram() : m_pCounts(new uint32_t[kNumCells])
{
    std::memset(m_pCounts, 0, kNumCells * sizeof(uint32_t));
}

CColorHistogram::~CColorHistogram() { delete[] m_pCounts; }

void CColorHistogram::Add(const CFrameInterface* frame)
{
    if (!frame || frame->GetBitDepth() != 24 || (frame->GetFlags() & 0xE) != 0)
        return;
    const unsigned char* buffer = frame->GetBuffer();
    if (!buffer)
        return;
    const unsigned int width = frame->GetWidth();
    const unsigned int height = frame->GetHeight();
    unsigned int scan = frame->GetScanWidth();
    if (scan < width)
        scan = width;
    // Row by row with the scan width: a plain frame's rows are consecutive anyway.
    for (unsigned int y = 0; y < height; ++y) {
        const unsigned char* p = buffer + size_t(y) * scan * 3;
        for (unsigned int x = 0; x < width; ++x, p += 3)
            ++m_pCounts[GetCellIndex(p[2], p[1], p[0])];
    }
}
