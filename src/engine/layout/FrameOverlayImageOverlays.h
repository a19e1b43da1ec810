// Layout items that draw pictures, gauges and boxes, and the two that choose or displace a
// child item by a number: an animated sequence, a line of capitals spelled with one image per
// letter, cross-fades through arrays of sequences or frames driven by a fractional value, a
// child picked by an index, a thermometer gauge, a filled and outlined box, and a child moved
// by a fraction of an offset. Their numbers come from value texts whose defaults are
// substitution tokens ("%s[Value]"), substituted and read at draw time.
#pragma once

#include "image/PixelTypes.h"
#include "layout/FrameOverlay.h"
#include "object/LocalizedStringProperty.h"

// One animated sequence at its hot spot, optionally scaled and turned through the
// transformed-frame cache, with a tool tip over its opaque pixels.
class CFrameOverlaySequenceOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CFrameOverlaySequenceOverlay, CFrameOverlay)
public:
    CFrameOverlaySequenceOverlay();
    ~CFrameOverlaySequenceOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    // The friendly class name, a blank and the file-name part of the sequence's list name.
    void GetDescription(CJString& out, const char* suffix) override;
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    unsigned int m_Sequence = 0;  // DefaultSequenceList index
    CPoint m_Position;
    float m_Scale = 1.0f;
    float m_Rotate = 0.0f;  // degrees
    float m_SpeedMultiplier = 1.0f;
    CLocalizedStringProperty m_ToolTip;
};

// A line of capitals, one frame per letter: the frames of A to Z follow each other in the
// frame list; a Q's image carries the letter after it.
class CFrameOverlayTextMadeOfImagesOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayTextMadeOfImagesOverlay, CFrameOverlay)
public:
    CFrameOverlayTextMadeOfImagesOverlay();
    ~CFrameOverlayTextMadeOfImagesOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    // The friendly class name, a blank and the English text.
    void GetDescription(CJString& out, const char* suffix) override;
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    // The gap that fits count cells of the width into the box (shrunk one pixel at a time,
    // down to an advance of 0), and the total it gives.
    static void FitLetters(int64_t count, int64_t letterWidth, int64_t boxWidth, int64_t* gap, int64_t* total);

    CLocalizedStringProperty m_TextString;
    unsigned int m_PictureOfAnA = 0;  // DefaultFrameList index of the letter A
    int m_SpaceBetweenLetters = 2;
    CPoint m_TextBoundsLeft;  // left end of the box; the letters' hot spots lie at its y
    unsigned int m_TextBoundsWidth = 350;
    unsigned int m_Justification = 0;  // JustificationList index
};

// A row of sequences through which a fractional value cross-fades: 1 shows the first whole,
// 1.25 the first with a quarter of the second over it, N and above the last alone.
class CArrayOfImagesFrameOverlayOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CArrayOfImagesFrameOverlayOverlay, CFrameOverlay)
public:
    CArrayOfImagesFrameOverlayOverlay();
    ~CArrayOfImagesFrameOverlayOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    CJString m_ArrayIndex;
    unsigned int* m_SequenceIndexArray = nullptr;  // DefaultSequenceList indexes
    unsigned int m_NumSequenceIndexes = 0;
    unsigned int m_SequenceIndexCapacity = 0;
    CPoint m_Position;
};

// The same over frames of the frame list.
class CArrayOfFramesFrameOverlayOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CArrayOfFramesFrameOverlayOverlay, CFrameOverlay)
public:
    CArrayOfFramesFrameOverlayOverlay();
    ~CArrayOfFramesFrameOverlayOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    CJString m_ArrayIndex;
    unsigned int* m_FrameIndexArray = nullptr;  // DefaultFrameList indexes
    unsigned int m_NumFrameIndexes = 0;
    unsigned int m_FrameIndexCapacity = 0;
    CPoint m_Position;
};

// Draws the child chosen by a whole-number index.
class CArrayIndexFrameOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CArrayIndexFrameOverlay, CFrameOverlay)
public:
    CArrayIndexFrameOverlay();
    ~CArrayIndexFrameOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;
    // The chosen child's answer when it has one, else this item by its "ID".
    CFrameOverlay* FindChildOverlay(const char* name, CTextSubstitutionList* substitutions, CPoint* offset) override;

    // The child the index text chooses with the substitutions (null: none).
    CFrameOverlay* GetChosenOverlay(CTextSubstitutionList* substitutions) const;

    CJString m_StringToUseAsIndex;
    CFrameOverlay** m_pOverlayArray = nullptr;  // owned; null entries allowed
    unsigned int m_NumOverlays = 0;
    unsigned int m_OverlayCapacity = 0;
};

// A gauge that reveals the part of a fill animation that value / range gives, from the left
// or from the bottom, over an optional background. In editor view it sweeps once a second.
class CThermometerFrameOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CThermometerFrameOverlay, CFrameOverlay)
public:
    CThermometerFrameOverlay();
    ~CThermometerFrameOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    CJString m_Value;
    CJString m_Range;
    unsigned int m_BackgroundSequence = 0;  // DefaultSequenceList index; 0: no background
    unsigned int m_FillSequence = 0;        // DefaultSequenceList index
    CPoint m_Position;
    bool m_bVertical = false;
    CLocalizedStringProperty m_ToolTip;  // kept and edited, not drawn
};

// A rectangle with an outline of any number of one-pixel rings and a fill; a colour of alpha 0
// is not drawn.
class CBoxFrameOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CBoxFrameOverlay, CFrameOverlay)
public:
    CBoxFrameOverlay();
    ~CBoxFrameOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    CPoint m_Position{100, 100};
    CPoint m_Size{100, 100};
    CColor m_FillColor{0, 0, 0, 255};
    CColor m_OutlineColor{255, 255, 255, 255};
    int m_OutlineWidth = 1;
};

// Draws its child displaced by "Offset" times value / range, limited to ["Min", "Max"].
class COffsetScaledAmountFrameOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(COffsetScaledAmountFrameOverlay, CFrameOverlay)
public:
    COffsetScaledAmountFrameOverlay();
    ~COffsetScaledAmountFrameOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    // The fraction of "Offset" the child is moved by for the substituted texts.
    float GetFraction(CTextSubstitutionList* substitutions) const;

    CJString m_Value;
    CJString m_Range;
    float m_Min = 0.0f;
    float m_Max = 1.0f;
    CFPoint m_Offset;
    CFrameOverlay* m_pOverlay = nullptr;  // owned
};
