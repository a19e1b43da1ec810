// CColorHistogram: colour counts of 24-bit images, 64 levels per channel, for palette making.
#pragma once

#include <cstdint>

class CFrameInterface;

class CColorHistogram {
public:
    static constexpr unsigned int kLevels = 64;
    static constexpr unsigned int kNumCells = kLevels * kLevels * kLevels;

    // All counters zero.
    CColorHistogram();
    ~CColorHistogram();
    CColorHistogram(const CColorHistogram&) = delete;
    CColorHistogram& operator=(const CColorHistogram&) = delete;

    // The cell of a colour: (B >> 2) * 4096 + (G >> 2) * 64 + (R >> 2).
    static unsigned int GetCellIndex(unsigned int r, unsigned int g, unsigned int b)
    {
        return ((b & 255) >> 2) * 4096 + ((g & 255) >> 2) * 64 + ((r & 255) >> 2);
    }

    // Counts every pixel (B, G, R bytes) of an uncompressed 24-bit frame; other frames add
    // nothing.
    void Add(const CFrameInterface* frame);
    // Counts one colour.
    void AddColor(unsigned int r, unsigned int g, unsigned int b) { ++m_pCounts[GetCellIndex(r, g, b)]; }

    uint32_t GetCount(unsigned int r, unsigned int g, unsigned int b) const { return m_pCounts[GetCellIndex(r, g, b)]; }
    // The kNumCells counters, for the quantiser.
    uint32_t* GetCounts() { return m_pCounts; }
    const uint32_t* GetCounts() const { return m_pCounts; }

private:
    uint32_t* m_pCounts;
};
