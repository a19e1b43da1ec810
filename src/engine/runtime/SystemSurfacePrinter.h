// The start-up status printer: loading code hands it progress lines. On this platform it
// keeps its settings but shows nothing.
#pragma once

class CSystemSurfacePrinter {
public:
    static CSystemSurfacePrinter& Instance();

    // Stores the surface size and enables printing (called once the video mode is set).
    void SetSurfaceWidthAndHeightAndEnable(unsigned width, unsigned height);
    // Shows nothing here; answers false.
    bool Print(const char* text, bool newLine, int offset);

    bool IsEnabled() const { return m_Enabled; }
    unsigned GetSurfaceWidth() const { return m_Width; }
    unsigned GetSurfaceHeight() const { return m_Height; }

private:
    CSystemSurfacePrinter() = default;

    bool m_Enabled = false;
    unsigned m_Width = 0;
    unsigned m_Height = 0;
};
