// The screen and HUD layout records: the general object "UI Layout" (CUILayout) with its score
// board, Riv-O-Zodeze and overlay-text records, read by the game core every time it draws; and
// CScoreboardNumber, the highlight of a score-board value that has just changed.
#pragma once

#include "object/LocalizedStringProperty.h"
#include "object/Object.h"
#include "runtime/Rect.h"

class CFrameInterface;

// Where the score board prints each value, and in which fonts.
class CScoreBoardLayout : public CObject {
    DECLARE_PERSISTENT_CLASS(CScoreBoardLayout, CObject)
    CScoreBoardLayout();
    ~CScoreBoardLayout() override;

    // "ScoreBoard Layout" of "UI Layout".
    static CScoreBoardLayout& Instance();

    CLocalizedStringProperty m_TimeLabel;               // "Time Label"
    CPoint m_TimeLabelPosition{780, 191};               // "Time Label Position"
    CPoint m_TimePosition{780, 201};                    // "Time Position"
    CLocalizedStringProperty m_ScoreLabel;              // "Score Label"
    CPoint m_ScoreLabelPosition{780, 230};              // "Score Label Position"
    CPoint m_ScorePosition{780, 240};                   // "Score Position"
    CLocalizedStringProperty m_MultiPlayer1ScoreLabel;  // "Multi Player1 Score Label"
    CPoint m_MultiPlayer1BallPosition;                  // "Multi Player1 Ball Position"
    CLocalizedStringProperty m_MultiPlayer2ScoreLabel;  // "Multi Player2 Score Label"
    CPoint m_MultiPlayer2BallPosition;                  // "Multi Player2 Ball Position"
    CLocalizedStringProperty m_SpeedLabel;              // "Speed Label"
    CPoint m_SpeedLabelPosition{780, 270};              // "Speed Label Position"
    CPoint m_SpeedPosition{780, 280};                   // "Speed Position"
    CLocalizedStringProperty m_BallsLabel;              // "Balls Label"
    CPoint m_BallsLabelPosition{780, 309};              // "Balls Label Position"
    CPoint m_BallsPosition{780, 319};                   // "Balls Position"
    CLocalizedStringProperty m_CoinsLabel;              // "Coins Label"
    CPoint m_CoinsLabelPosition{780, 348};              // "Coins Label Position"
    CPoint m_CoinsPosition{780, 358};                   // "Coins Position"
    CLocalizedStringProperty m_CoinsOnLevelLabel;       // "Coins On Level Label"
    CPoint m_CoinsOnLevelLabelPosition{680, 348};       // "Coins OnLevel Label Position"
    CLocalizedStringProperty m_CoinsOnLevelFormat;      // "Coins On Level Format"
    CPoint m_CoinsOnLevelPosition{680, 358};            // "Coins On Level Position"
    CPoint m_RoundNamePrintPosition{664, 380};          // "Round Name Print Position"
    CPoint m_RoundNameBoxPosition{661, 360};            // "Round Name Box Position"
    CPoint m_RoundNameBoxSize{119, 60};                 // "Round Name Box Size"
    unsigned int m_NumbersFont = 0;                     // "Numbers Font": item of the font list
    unsigned int m_LabelFont = 0;                       // "Label Font"
    unsigned int m_HighlightedNumbersFont = 0;          // "Highlighted Numbers Font"
    unsigned int m_LevelNameFont = 0;                   // "Level Name Font"
    unsigned int m_NumberChangedEffect = 0;             // "Number Changed Effect": item of the sequence list
    float m_NumbersFlashDuration = 2.5f;                // "Numbers Flash Duration", seconds
    CPoint m_ChangedEffectOffset{-15, 8};               // "Changed Effect Offset"
};

// "Riv-O-Zodeze": where the message board sits and its skin.
class CRivOZodezeLayout : public CObject {
    DECLARE_PERSISTENT_CLASS(CRivOZodezeLayout, CObject)
    CRivOZodezeLayout();
    ~CRivOZodezeLayout() override;

    static CRivOZodezeLayout& Instance();

    CPoint m_Position{648, 418};   // "Position"
    CPoint m_Size{143, 166};       // "Size"
    unsigned int m_SkinTheme = 0;  // "Skin Theme": item of the skin-theme list
};

// "Overlay Text Layout": how the overlay messages of the playfield are shown.
class COverlayTextLayout : public CObject {
    DECLARE_PERSISTENT_CLASS(COverlayTextLayout, CObject)
    COverlayTextLayout();
    ~COverlayTextLayout() override;

    static COverlayTextLayout& Instance();

    unsigned int m_Font = 0;       // "Font": item of the font list
    unsigned int m_SkinTheme = 0;  // "Skin Theme"
    float m_DisplayTime = 4.0f;    // "Display Time", seconds
    float m_FadeTime = 0.5f;       // "Fade Time", seconds
};

// The general object "UI Layout".
class CUILayout : public CObject {
    DECLARE_PERSISTENT_CLASS(CUILayout, CObject)
    CUILayout();
    ~CUILayout() override;

    // Found by name once (a missing one ends the program), fetched by index on every call.
    static CUILayout& Instance();

    CScoreBoardLayout m_ScoreBoardLayout;           // "ScoreBoard Layout"
    CRivOZodezeLayout m_RivOZodezeLayout;           // "Riv-O-Zodeze"
    COverlayTextLayout m_OverlayTextLayout;         // "Overlay Text Layout"
    CPoint m_FirstLeftHudPanelPosition{800, 33};    // "First Left Hud Panel Position"
    CPoint m_FirstRightHudPanelPosition{800, 33};   // "First Right Hud Panel Position"
    int m_SpaceBetweenHudPanels = 0;                // "Space Between Hud Panels"
    unsigned int m_PlanetCheckMarkedAudio = 0;      // "Planet Select/Planet Check Marked Audio"
    float m_PlanetCheckMarkDelay = 1.0f;            // "Planet Select/Planet Check Mark Delay", seconds
    unsigned int m_PlanetUnlockedSequence = 0;      // "Planet Select/Planet Unlocked Sequence"
    unsigned int m_PlanetUnlockedAudio = 0;         // "Planet Select/Planet Unlocked Audio"
    float m_PlanetUnlockDelay = 1.0f;               // "Planet Select/Planet Unlock Delay", seconds
    unsigned int m_KidsBumperSequence = 0;          // "Kids/Kids Bumper Sequence": item of the sequence list
    CPoint m_KidsBumperPosition;                    // "Kids/Kids Bumper Position"
    int m_KidsBumperThickness = 10;                 // "Kids/Kids Bumper Thickness", pixels
    unsigned int m_KidsBumperBounceAudio = 0;       // "Kids/Kids Bumper Bounce Audio": item of "Audio"
    CLocalizedStringProperty m_RespawnShipMessage;  // "Respawn/Respawn Ship Message"
    unsigned int m_RespawnShipFont = 0;             // "Respawn/Respawn Ship Font"
    CPoint m_RespawnShipMessagePosition;            // "Respawn/Respawn Ship Message Position"
    unsigned int m_WinnerRevealedEffect = 0;        // "Competitive Level Complete/Winner Revealed Effect"
    float m_DelayForLevelWinnerReveal = 1.0f;       // "Competitive Level Complete/Delay For Level Winner Reveal"
    unsigned int m_LevelWinnerSound = 0;            // "Competitive Level Complete/Level Winner Sound"
    float m_DelayForMatchWinnerReveal = 2.0f;       // "Competitive Level Complete/Delay For Match Winner Reveal"
    unsigned int m_MatchWinnerSound = 0;            // "Competitive Level Complete/Match Winner Sound"
    unsigned int m_MatchTrophySequence = 0;         // "Competitive Level Complete/Match Trophy Sequence"
    unsigned int m_PlanetToSuggestOtherModes = 1;   // "Upsell/Planet To Suggest Other Modes", 1 to 9
    unsigned int m_LevelToSuggestOtherModes = 10;   // "Upsell/Level To Suggest Other Modes", 1 to 14
};

// A score-board value that flashes for a while after it changed, with the change effect played
// over it; one record per value, each drawn once per drawn frame (60 a second).
class CScoreboardNumber {
public:
    // What one draw shows.
    struct CStep {
        int m_EffectFrame = -1;      // the change effect's frame drawn, -1 none
        CPoint m_EffectOffset;       // added to the value's point for the effect
        bool m_Highlighted = false;  // "Highlighted Numbers Font" instead of "Numbers Font"
    };

    // Draws the text (or the number in decimal) at the point with the justification (0 left,
    // 1 centre, 2 right), with the change effect and highlight of the score-board record.
    void Draw(CFrameInterface* target, const CPoint& position, const CJString& text, unsigned int justification);
    void Draw(CFrameInterface* target, const CPoint& position, int number, unsigned int justification);
    // One drawn frame of the record's state: the effect's frame and offset, the font, and the
    // highlight counted on. effectFrames and effectFramesPerSecond are the change effect's.
    CStep Advance(const CScoreBoardLayout& layout, unsigned int justification, unsigned int effectFrames,
                  float effectFramesPerSecond);
    // The value changed: the highlight starts over, and the effect plays (again once the
    // current run ends).
    void StartHighlight();
    void Restart() { StartHighlight(); }

    int m_FrameCounter = -1;         // drawn frames of the highlight; -1 not highlighted
    float m_EffectPosition = -1.0f;  // frames of the change effect played; negative: not playing
    bool m_Restart = false;          // play the effect again once the current run ends
};

extern CScoreboardNumber TotalRings;
extern CScoreboardNumber ExtraLives;
extern CScoreboardNumber RingsOnLevel;
extern CScoreboardNumber BallSpeed;
