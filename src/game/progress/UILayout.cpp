// The screen and HUD layout records and the score board's highlighted numbers.
#include "game/progress/UILayout.h"

#include <cmath>

#include "game/progress/GeneralObjects.h"
#include "gui/SkinTheme.h"
#include "image/FrameInterface.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "sound/Audio.h"
#include "text/Font.h"
#include "text/FontList.h"

// Describes the screen layout records to the property system and plays the flash and effect of a
// changed score-board value. CUILayout holds the other three records by value, so their Instance()
// calls go through its own. StartHighlight arms a number's frame counter and effect position; a
// later Draw reads the score-board record, calls Advance for one step of that state, blits the
// effect frame and prints the text. The state moves by draw calls, not by a clock, so a number
// needs its own object and one Draw per drawn frame.
CScoreboardNumber TotalRings;
CScoreboardNumber ExtraLives;
CScoreboardNumber RingsOnLevel;
CScoreboardNumber BallSpeed;

// ======== CScoreBoardLayout ========

IMPLEMENT_PERSISTENT_CLASS(CScoreBoardLayout, 0.0f)

void CScoreBoardLayout::AddProperties()
{
    using C = CScoreBoardLayout;
    // The point and duration defaults repeat the member initializers in the class, so a new
    // default has to be set in both places; the label texts have theirs only here.
    auto d = Declare<C>();
    d.String("Time Label", &C::m_TimeLabel).Default("Time");
    d.Point("Time Label Position", &C::m_TimeLabelPosition).Default(780, 191);
    d.Point("Time Position", &C::m_TimePosition).Default(780, 201);
    d.String("Score Label", &C::m_ScoreLabel).Default("Score");
    d.Point("Score Label Position", &C::m_ScoreLabelPosition).Default(780, 230);
    d.Point("Score Position", &C::m_ScorePosition).Default(780, 240);
    d.String("Multi Player1 Score Label", &C::m_MultiPlayer1ScoreLabel).Default("Player 1 Score");
    d.Point("Multi Player1 Ball Position", &C::m_MultiPlayer1BallPosition);
    d.String("Multi Player2 Score Label", &C::m_MultiPlayer2ScoreLabel).Default("Player 2 Score");
    d.Point("Multi Player2 Ball Position", &C::m_MultiPlayer2BallPosition);
    d.String("Speed Label", &C::m_SpeedLabel).Default("Speed");
    d.Point("Speed Label Position", &C::m_SpeedLabelPosition).Default(780, 270);
    d.Point("Speed Position", &C::m_SpeedPosition).Default(780, 280);
    d.String("Balls Label", &C::m_BallsLabel).Default("Ion Spheres");
    d.Point("Balls Label Position", &C::m_BallsLabelPosition).Default(780, 309);
    d.Point("Balls Position", &C::m_BallsPosition).Default(780, 319);
    d.String("Coins Label", &C::m_CoinsLabel).Default("Rings");
    d.Point("Coins Label Position", &C::m_CoinsLabelPosition).Default(780, 348);
    d.Point("Coins Position", &C::m_CoinsPosition).Default(780, 358);
    d.String("Coins On Level Label", &C::m_CoinsOnLevelLabel);
    d.Point("Coins OnLevel Label Position", &C::m_CoinsOnLevelLabelPosition).Default(680, 348);
    d.String("Coins On Level Format", &C::m_CoinsOnLevelFormat).Default("%d[PickedUpCount]/5");
    d.Point("Coins On Level Position", &C::m_CoinsOnLevelPosition).Default(680, 358);
    d.Point("Round Name Print Position", &C::m_RoundNamePrintPosition).Default(664, 380);
    d.Point("Round Name Box Position", &C::m_RoundNameBoxPosition).Default(661, 360);
    d.Point("Round Name Box Size", &C::m_RoundNameBoxSize).Default(119, 60);
    d.List("Numbers Font", &C::m_NumbersFont, &FontList);
    d.List("Label Font", &C::m_LabelFont, &FontList);
    d.List("Highlighted Numbers Font", &C::m_HighlightedNumbersFont, &FontList);
    d.List("Level Name Font", &C::m_LevelNameFont, &FontList);
    d.List("Number Changed Effect", &C::m_NumberChangedEffect, &DefaultSequenceList);
    d.Float("Numbers Flash Duration", &C::m_NumbersFlashDuration).Units("Seconds").Default(2.5f);
    // Used as it stands for centred and right-justified values; Advance flips the sign of x for a
    // left-justified one, so -15 becomes 15.
    d.Point("Changed Effect Offset", &C::m_ChangedEffectOffset).Default(-15, 8);
}

CScoreBoardLayout::CScoreBoardLayout() { InitProperties(); }
CScoreBoardLayout::~CScoreBoardLayout() { FreeProperties(); }
// A reference into the "UI Layout" object, not a record of its own, so it is valid only as long as
// that object.
CScoreBoardLayout& CScoreBoardLayout::Instance() { return CUILayout::Instance().m_ScoreBoardLayout; }

// ======== CRivOZodezeLayout ========

IMPLEMENT_PERSISTENT_CLASS(CRivOZodezeLayout, 0.0f)

void CRivOZodezeLayout::AddProperties()
{
    auto d = Declare<CRivOZodezeLayout>();
    d.Point("Position", &CRivOZodezeLayout::m_Position).Default(648, 418);
    d.Point("Size", &CRivOZodezeLayout::m_Size).Default(143, 166);
    d.List("Skin Theme", &CRivOZodezeLayout::m_SkinTheme, CSkinThemeList::Instance());
}

CRivOZodezeLayout::CRivOZodezeLayout() { InitProperties(); }
CRivOZodezeLayout::~CRivOZodezeLayout() { FreeProperties(); }
CRivOZodezeLayout& CRivOZodezeLayout::Instance() { return CUILayout::Instance().m_RivOZodezeLayout; }

// ======== COverlayTextLayout ========

IMPLEMENT_PERSISTENT_CLASS(COverlayTextLayout, 1.0f)

void COverlayTextLayout::AddProperties()
{
    auto d = Declare<COverlayTextLayout>();
    d.List("Font", &COverlayTextLayout::m_Font, &FontList);
    d.List("Skin Theme", &COverlayTextLayout::m_SkinTheme, CSkinThemeList::Instance());
    d.Float("Display Time", &COverlayTextLayout::m_DisplayTime).Units("seconds").Default(4.0f);
    d.Float("Fade Time", &COverlayTextLayout::m_FadeTime).Units("seconds").Default(0.5f);
}

COverlayTextLayout::COverlayTextLayout() { InitProperties(); }
COverlayTextLayout::~COverlayTextLayout() { FreeProperties(); }
COverlayTextLayout& COverlayTextLayout::Instance() { return CUILayout::Instance().m_OverlayTextLayout; }

// ======== CUILayout ========

IMPLEMENT_PERSISTENT_CLASS(CUILayout, 0.0f)

void CUILayout::AddProperties()
{
    using C = CUILayout;
    auto d = Declare<C>();
    d.Object("ScoreBoard Layout", &C::m_ScoreBoardLayout);
    d.Object("Riv-O-Zodeze", &C::m_RivOZodezeLayout);
    d.Object("Overlay Text Layout", &C::m_OverlayTextLayout);
    d.Point("First Left Hud Panel Position", &C::m_FirstLeftHudPanelPosition).Default(800, 33);
    d.Point("First Right Hud Panel Position", &C::m_FirstRightHudPanelPosition).Default(800, 33);
    d.Int("Space Between Hud Panels", &C::m_SpaceBetweenHudPanels);
    d.List("Planet Select/Planet Check Marked Audio", &C::m_PlanetCheckMarkedAudio, CAudioArray::Instance());
    d.Float("Planet Select/Planet Check Mark Delay", &C::m_PlanetCheckMarkDelay)
        .Units("seconds")
        .Default(1.0f)
        .Range(0.0f, 99.0f)
        .Step(0.1f);
    d.List("Planet Select/Planet Unlocked Sequence", &C::m_PlanetUnlockedSequence, &DefaultSequenceList);
    d.List("Planet Select/Planet Unlocked Audio", &C::m_PlanetUnlockedAudio, CAudioArray::Instance());
    d.Float("Planet Select/Planet Unlock Delay", &C::m_PlanetUnlockDelay)
        .Units("seconds")
        .Default(1.0f)
        .Range(0.0f, 99.0f)
        .Step(0.1f);
    d.List("Kids/Kids Bumper Sequence", &C::m_KidsBumperSequence, &DefaultSequenceList);
    d.Point("Kids/Kids Bumper Position", &C::m_KidsBumperPosition);
    d.Int("Kids/Kids Bumper Thickness", &C::m_KidsBumperThickness).Units("pixels").Default(10);
    d.List("Kids/Kids Bumper Bounce Audio", &C::m_KidsBumperBounceAudio, CAudioArray::Instance());
    d.String("Respawn/Respawn Ship Message", &C::m_RespawnShipMessage);
    d.List("Respawn/Respawn Ship Font", &C::m_RespawnShipFont, &FontList);
    d.Point("Respawn/Respawn Ship Message Position", &C::m_RespawnShipMessagePosition);
    d.List("Competitive Level Complete/Winner Revealed Effect", &C::m_WinnerRevealedEffect, &DefaultSequenceList);
    d.Float("Competitive Level Complete/Delay For Level Winner Reveal", &C::m_DelayForLevelWinnerReveal)
        .Default(1.0f)
        .Range(0.0f, 99.0f)
        .Step(1.0f);
    d.List("Competitive Level Complete/Level Winner Sound", &C::m_LevelWinnerSound, CAudioArray::Instance());
    d.Float("Competitive Level Complete/Delay For Match Winner Reveal", &C::m_DelayForMatchWinnerReveal)
        .Default(2.0f)
        .Range(0.0f, 99.0f)
        .Step(1.0f);
    d.List("Competitive Level Complete/Match Winner Sound", &C::m_MatchWinnerSound, CAudioArray::Instance());
    d.List("Competitive Level Complete/Match Trophy Sequence", &C::m_MatchTrophySequence, &DefaultSequenceList);
    d.Uint("Upsell/Planet To Suggest Other Modes", &C::m_PlanetToSuggestOtherModes).Default(1).Range(1, 9);
    d.Uint("Upsell/Level To Suggest Other Modes", &C::m_LevelToSuggestOtherModes).Default(10).Range(1, 14);
}

CUILayout::CUILayout() { InitProperties(); }
CUILayout::~CUILayout() { FreeProperties(); }
// Dereferenced unchecked because a missing object ends the program; the Instance() calls of the
// three nested records rest on this same lookup.
CUILayout& CUILayout::Instance() { return *GeneralObjectNamed<CUILayout>("UI Layout"); }

// ======== CScoreboardNumber ========

CScoreboardNumber::CStep CScoreboardNumber::Advance(const CScoreBoardLayout& layout, unsigned int justification,
                                                    unsigned int effectFrames, float effectFramesPerSecond)
{
    CStep step;
    // 2.5 seconds gives 150. The counter goes on while it is at most this, so draws see 0 to 150,
    // 151 in all, before it falls back to -1. A length of 0 still gives one counted draw.
    const long length = std::lround(double(layout.m_NumbersFlashDuration) * 60.0);
    // A replay asked for by StartHighlight begins in the draw after the one that ended the last
    // run, and only while the highlight is still counting. Done before the effect step, so frame 0
    // shows in this same draw.
    if (m_FrameCounter != -1 && m_EffectPosition < 0.0f && m_Restart) {
        m_EffectPosition = 0.0f;
        m_Restart = false;
    }
    if (m_EffectPosition >= 0.0f) {
        // The end is tested before a frame is handed out, so its number stays below effectFrames.
        // An effect of no frames ends here at position 0 without showing anything.
        if (std::floor(m_EffectPosition) >= float(effectFrames)) {
            m_EffectPosition = -1.0f;
        } else {
            step.m_EffectFrame = int(m_EffectPosition);
            step.m_EffectOffset = layout.m_ChangedEffectOffset;
            // A left-justified value grows to the right: the effect sits on its other side.
            if (justification == 0)
                step.m_EffectOffset.x = -step.m_EffectOffset.x;
            // One draw is a sixtieth of a second. At 30 frames a second the position moves on by
            // half a frame, so a frame shows for two draws and ten frames last 20.
            m_EffectPosition += effectFramesPerSecond * (1.0f / 60.0f);
        }
    }
    // The bit worth 16 switches fonts in blocks of 16 draws: 0 to 15 plain, 16 to 31 highlighted,
    // 32 to 47 plain again. The effect holds the flash back while it plays, but the counter runs
    // on, so a long effect uses up part of the flash.
    step.m_Highlighted = m_FrameCounter != -1 && (m_FrameCounter & 16) != 0 && m_EffectPosition < 0.0f;
    if (m_FrameCounter != -1)
        m_FrameCounter = long(m_FrameCounter) + 1 <= length ? m_FrameCounter + 1 : -1;
    return step;
}

// The state moves on even when no font or effect is found, and a second call in the same frame
// would run the flash at double speed. The effect is blitted first, so the text lands on top of
// it.
void CScoreboardNumber::Draw(CFrameInterface* target, const CPoint& position, const CJString& text,
                             unsigned int justification)
{
    const CScoreBoardLayout& layout = CScoreBoardLayout::Instance();
    CSequence* effect = DefaultSequenceList.GetObject(layout.m_NumberChangedEffect);
    // Without an effect Advance is told 0 frames: a started run then ends at once and does not
    // hold the flash back.
    const CStep step =
        Advance(layout, justification, effect ? effect->GetTotalFrames() : 0, effect ? effect->GetFPS() : 0.0f);
    if (effect && step.m_EffectFrame >= 0)
        if (CFrame* frame = effect->GetpFrame(unsigned(step.m_EffectFrame)))
            target->Blit(frame, position.x + step.m_EffectOffset.x, position.y + step.m_EffectOffset.y,
                         effect->GetBlitType());
    // A justification above 2 is printed as 0, left.
    CFont* font = FontList.GetObject(step.m_Highlighted ? layout.m_HighlightedNumbersFont : layout.m_NumbersFont);
    if (font)
        font->Print(target, position.x, position.y, text, CJustification(justification <= 2 ? justification : 0));
}

void CScoreboardNumber::Draw(CFrameInterface* target, const CPoint& position, int number, unsigned int justification)
{
    // Only makes the decimal text; the other Draw does this frame's single Advance.
    CJString text;
    text.AppendDecimal(number);
    Draw(target, position, text, justification);
}

// Sets state only; the next Draw shows it. An effect already playing is not cut short but marked
// to play again, and as the mark is a single flag, several changes during one run give one replay.
void CScoreboardNumber::StartHighlight()
{
    m_FrameCounter = 0;
    if (m_EffectPosition < 0.0f)
        m_EffectPosition = 0.0f;
    else
        m_Restart = true;
}
