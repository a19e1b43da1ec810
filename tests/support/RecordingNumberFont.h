// CRecordingNumberFont: a fake font for the polygon debug drawing that records each number it
// is asked to print, with where and how it was justified (see README.md here).
#pragma once

#include <vector>

#include "geometry/Polygon2D.h"

class CRecordingNumberFont : public CPolygonNumberFont {
public:
    struct CNumber {
        int x, y, value;
        unsigned int justification;
    };
    explicit CRecordingNumberFont(int height) : m_Height(height) {}
    int GetHeight() override { return m_Height; }
    void Print(CFrameInterface*, int x, int y, int value, unsigned int justification) override
    {
        m_Numbers.push_back({x, y, value, justification});
    }

    int m_Height;
    std::vector<CNumber> m_Numbers;
};
