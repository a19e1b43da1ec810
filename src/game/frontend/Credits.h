// The credits: the text of "Credits.txt" scrolling upwards, fading in at the bottom and out at the
// top (CCredits, one CCreditLine per line), the control that shows it (CJCreditsControl) and the
// window the options menu opens with it (CCreditsWindow).
#pragma once

#include <cstdint>

#include "gui/MenuWindow.h"
#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/Rect.h"

class CFont;
class CFrame;
class CJButton;
class COffsetClippedProxyFrame;

// One line of the credits: a text, or a frame shown in its place.
class CCreditLine {
public:
    CJString m_Text;
    CFrame* m_pFrame = nullptr;  // of the default frame list; null for a text line
    int m_Height = 0;            // pixels
};

class CCredits : public CList<CCreditLine> {
public:
    // The scroll speed in pixels per second.
    static constexpr double kPixelsPerSecond = 20.0;
    // What is read of a file a player may have edited: larger files give no lines, and lines
    // past the limit are dropped.
    static constexpr int64_t kMaxFileBytes = 1 << 20;
    static constexpr uint32_t kMaxLines = 4096;

    // Reads the file from the data folder; an unreadable file gives no lines. Then Restart().
    CCredits(const char* file, CFont* font);

    // The first line starts again, fully inside at the bottom.
    void Restart();
    // Draws the lines that lie inside the area (the target's clipping rectangle when null),
    // each faded by its place; the text starts again once its last line has left at the top.
    void Draw(COffsetClippedProxyFrame* target, CRect* area);

    // The lines of a file's text as the reader keeps them (also the fuzzing entry).
    void ReadLines(const char* file);
    CFont* GetFont() const { return m_pFont; }
    // The scroll in pixels since the start.
    int GetScrolled() const;

private:
    // The performance counter is 32 bits wide and wraps: the start is kept as a counter value and
    // the time since taken by unsigned difference, so a wrap does not jump the text.
    uint32_t m_StartTime = 0;
    CFont* m_pFont;
    double m_Speed;  // pixels per counter tick
};

// A window showing a CCredits, optionally with a bevel around it.
class CJCreditsControl : public CJWindow {
public:
    CJCreditsControl(const CJWindow* parent, bool bordered, const char* file);
    ~CJCreditsControl() override;

    void Draw(COffsetClippedProxyFrame* frame) override;
    void RestorePosition() override;
    using CJWindow::Draw;

    CCredits* GetCredits() const { return m_pCredits; }

private:
    bool m_Bordered;
    CCredits* m_pCredits = nullptr;
};

// The options menu's credits page: the bordered credits over a "Close" button.
class CCreditsWindow : public CMenuWindow {
public:
    CCreditsWindow(const CJWindow* parent, const char* file);
    ~CCreditsWindow() override;

    // The window over "Credits.txt", for the options menu.
    static CJWindow* Create(CJWindow* parent);

    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    CJCreditsControl* GetCreditsControl() const { return m_pCreditsControl; }
    // The "Close" button below the credits (not the title bar's).
    CJButton* GetDoneButton() const { return m_pDoneButton; }

private:
    CJCreditsControl* m_pCreditsControl = nullptr;
    CJButton* m_pDoneButton = nullptr;
};
