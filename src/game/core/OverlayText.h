// COverlayText: one framed, centred message shown for some seconds over the game and faded out
// at its end (the level's name at round start). Its look comes from the UI layout's "Overlay
// Text Layout" record: font, skin theme, display time and fade time.
#pragma once

#include "runtime/JString.h"
#include "runtime/Rect.h"

class CFont;
class CFrameInterface;

class COverlayText {
public:
    static COverlayText* Instance();
    COverlayText() = default;

    // Shows the text for the seconds (-1: the layout's "Display Time") centred on y (-1: the
    // middle of the display area); an empty or all-blank text clears the overlay.
    void SetText(const CJString* text, float seconds, int y);
    // Counts the time down; at its end the text is cleared.
    void Update(float dt);
    // The frame window and the text, faded over the last "Fade Time" seconds.
    void Draw(CFrameInterface* frame);
    void SetDisplayArea(const CRect* area);

    const CJString& GetText() const { return m_Text; }
    float GetSecondsLeft() const { return m_SecondsLeft; }
    const CRect& GetTextRect() const { return m_TextRect; }
    const CRect& GetDisplayArea() const { return m_DisplayArea; }
    // The opacity Draw uses now: seconds left / "Fade Time" while below 1, else 1.
    float GetOpacity() const;

    // How the frame around the text is drawn: a frame window of the layout's skin theme around
    // the text rectangle at Draw's opacity. Tests put their own in place (null: the window).
    typedef void (*CFrameDrawer)(CFrameInterface* frame, const CRect& textRect, unsigned int skinTheme, float opacity);
    static CFrameDrawer SetFrameDrawer(CFrameDrawer drawer);

private:
    static CFont* GetLayoutFont();

    CJString m_Text;
    float m_SecondsLeft = 0.0f;
    CRect m_DisplayArea;  // set once by the game object
    CRect m_TextRect;
};
