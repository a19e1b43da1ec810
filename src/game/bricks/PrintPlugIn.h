// Printers of texts on bricks: the printer host that wait and display script plug-ins own. It
// prints nothing, prints the text in a font (optionally on a plate), or shows a number as a
// row of dots whose picture comes from a frame selector.
#pragma once

#include "image/PixelTypes.h"
#include "object/Object.h"
#include "runtime/JString.h"
#include "runtime/Rect.h"

class CBrickBase;
class CFrameInterface;
class CFrameSelector;

class CPrintPlugIn : public CObject {
    DECLARE_PERSISTENT_CLASS(CPrintPlugIn, CObject)
    CPrintPlugIn();
    ~CPrintPlugIn() override;

    struct CDrawParams {
        CDrawParams(const CJString& text, CFrameInterface* target, const CFPoint& position, CBrickBase* brick)
            : m_Text(text), m_pTarget(target), m_Position(position), m_pBrick(brick)
        {
        }
        CJString m_Text;
        CFrameInterface* m_pTarget;
        CFPoint m_Position;
        CBrickBase* m_pBrick;
    };
    struct CUpdateParams {
        CBrickBase* m_pBrick = nullptr;
        float m_ElapsedSeconds = 0.0f;
    };

    virtual void Draw(CDrawParams* params) = 0;
    // Once per step; the base does nothing.
    virtual void Update(CUpdateParams* params);

    // The owner draws on the brick's own transformed surface at (0, 0) when set, so the text
    // turns and scales with the brick.
    bool m_MatchBrick = true;  // "Match Bricks Size And Rotation"
};

class CPrintPlugInNone : public CPrintPlugIn {
    DECLARE_PERSISTENT_CLASS(CPrintPlugInNone, CPrintPlugIn)
    CPrintPlugInNone();
    ~CPrintPlugInNone() override;

    void Draw(CDrawParams*) override {}
};

class CPrintPlugInPrintFont : public CPrintPlugIn {
    DECLARE_PERSISTENT_CLASS(CPrintPlugInPrintFont, CPrintPlugIn)
    CPrintPlugInPrintFont();
    ~CPrintPlugInPrintFont() override;

    void Draw(CDrawParams* params) override;
    // The plate that "Draw Background" fills for the text at (x, y) (y already raised by half
    // the line height), right and bottom exclusive; the outline lies one pixel outside it.
    CRect GetPlateRect(const CJString& text, int x, int y);

    unsigned int m_Font = 0;           // "Font": index into FontList; 0 prints nothing
    CPoint m_Offset;                   // "Offset"
    unsigned int m_Justification = 1;  // "Justification": 0 left, 1 centre, 2 right
    unsigned int m_WrapWidth = 0;      // "Wrap Width": pixels, 0 no wrapping
    bool m_DrawBackground = false;     // "Draw Background"
    CColor m_FillColor;                // "Fill Color"
    CColor m_OutlineColor;             // "Outline Color"
};

class CPrintPlugInDrawDots : public CPrintPlugIn {
    DECLARE_PERSISTENT_CLASS(CPrintPlugInDrawDots, CPrintPlugIn)
    CPrintPlugInDrawDots();
    ~CPrintPlugInDrawDots() override;

    // The largest count seen is the instance's own: a copy starts with a fresh row.
    void Copy(const CObject* source) override;
    void Draw(CDrawParams* params) override;
    void Update(CUpdateParams* params) override;

    CFrameSelector* m_pDotImage = nullptr;  // "Dot Image", owned
    CPoint m_Position;                      // "Position"
    CPoint m_Spacing{10, 0};                // "Spacing"
    int m_LargestCount = 0;                 // not saved, not copied
};
