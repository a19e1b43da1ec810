// The screen and HUD layout records the game core reads: the general object "UI Layout" with its
// Kids bumper, respawn message, overlay text and Riv-O-Zodeze records, and the scoreboard's
// highlighted numbers.
//
// Stand-in until the layout records are built: the records hold their declared defaults in memory
// (no sequences, fonts, sounds or texts: index 0 and empty; "Kids Bumper Thickness" 10, the board
// at (648, 418) sized (143, 166), overlay text shown 3 s and faded over 0.5 s) and nothing is read
// from data.
#pragma once

#include "runtime/JString.h"
#include "runtime/Rect.h"

class CFrameInterface;

// "Overlay Text Layout": how the overlay text of the playfield is shown.
class COverlayTextLayout {
public:
    unsigned int m_Font = 0;       // "Font": item of the font list
    unsigned int m_SkinTheme = 0;  // "Skin Theme"
    float m_DisplayTime = 3.0f;    // "Display Time", seconds
    float m_FadeTime = 0.5f;       // "Fade Time", seconds
};

// "Riv-O-Zodeze": where the message board sits.
class CRivOZodezeLayout {
public:
    static CRivOZodezeLayout& Instance();
    CPoint m_Position{648, 418};   // "Position"
    CPoint m_Size{143, 166};       // "Size"
    unsigned int m_SkinTheme = 0;  // "Skin Theme"
};

// The general object "UI Layout".
class CUILayout {
public:
    static CUILayout& Instance();

    unsigned int m_KidsBumperSequence = 0;     // "Kids/Kids Bumper Sequence": item of the sequence list
    CPoint m_KidsBumperPosition;               // "Kids/Kids Bumper Position"
    unsigned int m_KidsBumperThickness = 10;   // "Kids/Kids Bumper Thickness", pixels
    unsigned int m_KidsBumperBounceAudio = 0;  // "Kids/Kids Bumper Bounce Audio": item of "Audio"
    CJString m_RespawnShipMessage;             // "Respawn/Respawn Ship Message"
    unsigned int m_RespawnShipFont = 0;        // "Respawn/Respawn Ship Font"
    CPoint m_RespawnShipMessagePosition;       // "Respawn/Respawn Ship Message Position"
    COverlayTextLayout m_OverlayTextLayout;    // "Overlay Text Layout"

private:
    CUILayout() = default;
};

// A number of the scoreboard that flashes for a while after it changed.
class CScoreboardNumber {
public:
    // Draws the number (or text) at the position with the justification (0 left, 1 centre,
    // 2 right); the stand-in draws nothing.
    void Draw(CFrameInterface* target, const CPoint& position, const CJString& text, unsigned int justification);
    void Draw(CFrameInterface* target, const CPoint& position, int number, unsigned int justification);
    // Starts the highlight again: the elapsed time goes to 0, and the second timer is set to 0
    // when negative, else the restart flag is set.
    void Restart();

    float m_ElapsedTime = 0.0f;
    float m_SecondTimer = -1.0f;
    bool m_Restart = false;
};

extern CScoreboardNumber TotalRings;
extern CScoreboardNumber ExtraLives;
extern CScoreboardNumber RingsOnLevel;
extern CScoreboardNumber BallSpeed;
