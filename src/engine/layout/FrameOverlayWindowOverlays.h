// The layout items that bring in the window toolkit: a painted frame window and a painted push
// button (the look of a window of the chosen theme, made for the draw and gone after it), and the
// button item, a position marker from which game screens get a live button configured by its
// keys. When a timeline animates the button item (or the item asks for it) the live button does
// not paint itself in the window tree: the layout paints it in the item's place, with the
// layout's opacity and transform.
#pragma once

#include "gui/JButtonProxyDraw.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "object/LocalizedStringProperty.h"

class CFrameOverlayJWindowOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayJWindowOverlay, CFrameOverlay)
public:
    CFrameOverlayJWindowOverlay();
    ~CFrameOverlayJWindowOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    // The friendly class name, a blank and the English title.
    void GetDescription(CJString& out, const char* suffix) override;
    // A frame window of the theme at "Position" and "Size", faded and turned about its centre by
    // the parameters unless the level editor is open.
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    unsigned int m_SkinTheme = 0;  // skin-theme list index
    CPoint m_Position;             // top-left corner
    CPoint m_Size{100, 100};       // dialogs read it to size themselves
    bool m_bTransparentBackground = false;
    CLocalizedStringProperty m_Title;
    unsigned int m_IconSequence = 0;  // DefaultSequenceList index
};

class CFrameOverlayJButtonOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayJButtonOverlay, CFrameOverlay)
public:
    CFrameOverlayJButtonOverlay();
    ~CFrameOverlayJButtonOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    // The friendly class name, a blank and the English title.
    void GetDescription(CJString& out, const char* suffix) override;
    // A push button of the theme at "Position", sized by the theme for its title, faded and
    // turned about its centre by the parameters unless the level editor is open.
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    unsigned int m_SkinTheme = 0;  // skin-theme list index
    CPoint m_Position;             // top-left corner
    CLocalizedStringProperty m_Title;
};

class CFrameOverlayButton : public CFrameOverlayPositionMarker, public CFrameOverlayButtonSource {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayButton, CFrameOverlayPositionMarker)
public:
    CFrameOverlayButton();
    // Leaves a live button alone; only the link to it goes.
    ~CFrameOverlayButton() override;

    using CFrameOverlay::FindChildOverlay;
    // Editor view: a button made from the item, painted at its place and deleted. Then the live
    // button the item is linked to, if any, in the item's place with the parameters' transform;
    // the first draw outside an animation tells it that it may take input. Nothing else.
    void Draw(CDrawParams* params) override;

    // A new button (push button, check box or image check box) configured from the item, its
    // title and tool tip passed through the substitutions when given; the caller owns it and
    // adds it to a window. The group is its radio-group partner. When the item is drawn in
    // layout order (a timeline found it, or "Draw In Foo Order") and the level editor is closed,
    // the button is one the layout paints, and the item links itself to it (replacing an
    // earlier link).
    virtual CJButton* CreateButton(CTextSubstitutionList* substitutions, CJButton* group);
    // Links the item to the button it paints; null unlinks.
    virtual void SetButtonToProxyDraw(CJWindowControlProxyDrawMixIn* target);
    // CreateButton without a group, moved by the offset.
    CJButton* CreateButtonMovedBy(CTextSubstitutionList* substitutions, const CPoint& offset) override;

    // The live button the item paints (null when none or deleted).
    CJWindowControlProxyDrawMixIn* GetProxyDrawButton() const { return m_ProxyDrawButton; }

    bool m_bSizeAutomatically = false;
    CPoint m_MaximumSize;  // a coordinate above 5 limits the width (x) or height (y)
    unsigned int m_SkinTheme = 0;
    unsigned int m_NormalImage = 0;  // DefaultFrameList indexes; 0: none
    unsigned int m_HoverImage = 0;
    unsigned int m_PressedImage = 0;
    bool m_bGetPositionFromImages = false;
    bool m_bDrawTitleAndImage = false;
    bool m_bDrawHoverInBack = false;
    bool m_bDrawInFooOrder = false;
    bool m_bIsAToggleableCheckBox = false;
    unsigned int m_CheckBoxCheckedImage = 0;
    unsigned int m_CheckBoxUncheckedImage = 0;
    unsigned int m_HotSpotJustification = 0;  // JustificationList: which point "Position" gives
    unsigned int m_TextJustification = 1;     // JustificationList
    float m_HoverScaleMultiplier = 0.0f;      // 0: no growth
    float m_HoverScaleAdjustTime = 0.1f;      // seconds

private:
    // The button of CreateButton; a preview is never painted by the layout and never linked.
    CJButton* MakeButton(CTextSubstitutionList* substitutions, CJButton* group, bool preview);

    CJProxyDrawControlPointer m_ProxyDrawButton;  // not persistent
};
