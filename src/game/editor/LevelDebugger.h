// The level debugger: an overlay that, while switched on, labels every brick the player still has
// to destroy to finish the level (and every ring) with a box naming the brick, its comment, kind,
// position, start position and plug-ins. It is how a level designer finds the brick that keeps a
// level from ending. The playfield updates and draws it with its bottom layer; the debug cheat
// codes switch it on and off. Main thread only.
#pragma once

#include "runtime/JString.h"
#include "runtime/Rect.h"

class CBrickBase;
class CFont;
class CFrameInterface;
class CSprite;

class CLevelDebugger {
public:
    // The one debugger, made on first use: off, with the font "Plain White 12" and a margin of 2.
    static CLevelDebugger& Instance();

    void Enable() { m_Enabled = true; }
    void Disable() { m_Enabled = false; }
    bool IsEnabled() const { return m_Enabled; }
    // Nothing moves in the overlay: each frame draws what the playfield holds then.
    void Update(float seconds);
    // The boxes of what is left to finish the level, while switched on.
    void Draw(CFrameInterface* frame);

    // One box of text at the position, moved (never resized) to stay inside the frame's clipping
    // rectangle: left, then top, then right, then bottom.
    void DrawItem(CJString text, const CFPoint& position, CFrameInterface* frame);
    // A box at every brick of the playfield's brick list that must be destroyed to win, and at
    // every ring; sprites marked for deletion are skipped.
    void DrawWhatsLeftToFinishLevel(CFrameInterface* frame);
    // The text of a brick's box: "Name: ", "Comment: " (each only when there is one), "Type: ",
    // "Location: ", "Start Pos: " and one line per filled plug-in slot of the script root,
    // numbered by slot.
    static CJString DescribeBrick(CBrickBase* brick, const CSprite* sprite);

    CFont* GetFont();
    int GetMargin() const { return m_Margin; }

private:
    CLevelDebugger();

    bool m_Enabled = false;
    CFont* m_pFont = nullptr;
    int m_Margin = 2;
};
