// The plainest layout items: a block of word-wrapped, justified, translatable text with
// placeholders; one image of the frame list; and a named rectangle that game code looks up to
// place its own drawing or windows (invisible in play, a labelled grey box in editor view,
// optionally with a tool tip). Text and image follow the draw parameters' transform so that
// timelines can animate them; the marker ignores it.
#pragma once

#include "layout/FrameOverlay.h"
#include "object/LocalizedStringProperty.h"
#include "text/Font.h"

class CFrameOverlayTextOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayTextOverlay, CFrameOverlay)
public:
    CFrameOverlayTextOverlay();
    ~CFrameOverlayTextOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    // The friendly class name, a blank and the English text.
    void GetDescription(CJString& out, const char* suffix) override;
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    // The largest of six bisection steps between 0.0001 and 1 at which the text, wrapped at
    // the box width divided by the scale, fits the box height once shrunk by that scale.
    float GetScaleForTextToFit(const CJString& text, CFont* font);

    CLocalizedStringProperty m_TextString;
    unsigned int m_TextFont = 0;           // FontList index; 0: the document's font
    CPoint m_TextBoundsLeft;               // top-left corner of the box
    unsigned int m_TextBoundsWidth = 350;  // wrapping width
    unsigned int m_TextBoundsHeight = 0;   // 0: unlimited
    bool m_bScaleTextToFitBox = false;
    unsigned int m_PixelsBetweenLines = 2;
    unsigned int m_Justification = 0;  // JustificationList index
    bool m_bCenterVertically = false;
    unsigned int m_InitialLeftMargin = 0;
    unsigned int m_InitialRightMargin = 0;
    unsigned int m_FoldedLeftMargin = 0;
    unsigned int m_FoldedRightMargin = 0;
    unsigned int m_BulletMargin = 0;

    // The most "Pixels Between Lines" a text is laid out with (a file may hold any number).
    static constexpr unsigned int kMaxPixelsBetweenLines = 4096;

private:
    // The layout values the font's wrapped-text operations take, each kept to what can be laid
    // out; the same justification serves the first and the following lines.
    struct CTextLayout {
        int m_Spacing;
        CJustification m_Justification;
        unsigned int m_FirstLeft, m_FirstRight, m_LaterLeft, m_LaterRight, m_Bullet;
    };
    CTextLayout GetTextLayout() const;
    // The wrapped text's height and widest line at the width, with the item's layout values.
    unsigned int WrappedHeight(CFont* font, const CJString& text, unsigned int width) const;
    unsigned int WrappedWidth(CFont* font, const CJString& text, unsigned int width) const;
    CJustification GetJustification() const;
    // "Text Bounds Width", at most the coordinate limit (no box is wider).
    unsigned int GetBoxWidth() const;
};

class CFrameOverlayFrameOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayFrameOverlay, CFrameOverlay)
public:
    CFrameOverlayFrameOverlay();
    ~CFrameOverlayFrameOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    // The friendly class name, a blank and the file-name part of the image's list entry.
    void GetDescription(CJString& out, const char* suffix) override;
    // The image with its hot spot at "Position" ("Transparent Mask"), faded and transformed
    // about its centre by the parameters unless the level editor is open.
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    unsigned int m_Image = 0;  // DefaultFrameList index
    CPoint m_Position;
};

class CFrameOverlayPositionMarker : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayPositionMarker, CFrameOverlay)
public:
    CFrameOverlayPositionMarker();
    ~CFrameOverlayPositionMarker() override;

    using CFrameOverlay::FindChildOverlay;
    // The friendly class name, a blank, the "ID" and, with an English title, ": " and its first
    // 10 characters.
    void GetDescription(CJString& out, const char* suffix) override;
    // Leaves the tool tip in the parameters while the mouse is inside; in editor view a grey
    // box labelled with the "ID" and title; nothing else.
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    CLocalizedStringProperty m_Title;
    CPoint m_Position{300, 300};  // top-left corner
    CPoint m_Size{10, 10};        // width and height
    CLocalizedStringProperty m_ToolTipText;
};
