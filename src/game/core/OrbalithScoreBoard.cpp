// The score board beside the playfield: its frame and labels in the background composite, the
// scrolling level title, the score, time, lives, rings and speed each frame, and the board.
#include "blit/BlitTrans.h"
#include "game/core/ActivePlayers.h"
#include "game/core/BrickLayout.h"
#include "game/core/GameType.h"
#include "game/core/Mascot.h"
#include "game/core/Orbalith.h"
#include "game/core/Playfield.h"
#include "game/core/RivOZodeze.h"
#include "game/core/RoundSet.h"
#include "game/progress/GeneralObjects.h"
#include "game/progress/Stats.h"
#include "game/progress/UILayout.h"
#include "image/FrameList.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "runtime/LocalizedText.h"
#include "text/Font.h"
#include "text/FontList.h"

namespace {

// Draws the score board in two passes that share the positions, fonts and texts of
// CScoreBoardLayout. The background pass paints the frame and the labels, the foreground pass the
// values that change. Both ask IsTwoScoreGame, so labels and values switch together: in a
// two-score game the time slot shows player 0's score and the score slot player 1's.
// RoundNumerChangedMessage prepares the title text and its starting scroll, which the foreground
// pass then prints through a clipped box.
CTranslatedJString LevelTitleString("%s[PlanetName] Level %d[Level] of %d[Count]: %s[LevelName] -");
CTranslatedJString RoundWithNoNameString("Round with no name");

// Index 0 stands for no font, and an index past the list also gives null, so callers test the
// result before they print.
CFont* FontOf(unsigned int index)
{
    return index && index < FontList.GetNumItems() ? FontList.GetObject(index) : nullptr;
}

void PrintLabel(CFont* font, CFrameInterface* target, const CPoint& at, const CLocalizedStringProperty& label,
                CJustification justification)
{
    if (font)
        font->Print(target, at.x, at.y, label.GetLocalString(), justification);
}

// A two-score game: several players, each with a score of their own.
bool IsTwoScoreGame(CPlayfield* playfield)
{
    // With no active game type the game counts as a one-score game, whatever the number of
    // players.
    const CGameType* type = CGameType::Active();
    return playfield->IsMultiPlayerMode() && type && type->m_EachPlayerHasOwnScore;
}

// The active player's ball, as its sequence shows it now, at the point.
void DrawPlayerBall(CFrameInterface* target, unsigned int player, const CPoint& at)
{
    CActivePlayerList& players = CActivePlayerList::Instance();
    // A player who isn't in the list gets no ball, and neither does one whose sequence index is
    // out of range.
    if (player >= players.GetNumberOfRecords())
        return;
    const unsigned int index = players.GetBallSequenceIndexForPlayer(player);
    CSequence* sequence = index < DefaultSequenceList.GetNumItems() ? DefaultSequenceList.GetObject(index) : nullptr;
    if (!sequence)
        return;
    if (CFrame* frame = sequence->GetpFrameAmbientAnimation(1.0f))
        target->Blit(frame, at.x, at.y, sequence->GetBlitType());
}

CJString ScoreText(int score)
{
    CJString text;
    // The multiplier is applied for display alone and the score passed in stays as it is: with a
    // multiplier of 10, a score of 25 is shown as 250.
    text.FormatNumber(int32_t(score * int(PointsDisplayMultiplier)));
    return text;
}

}  // namespace

void COrbalith::DrawScoreBoardBackground(CFrameInterface* target)
{
    if (ShowScoreboard) {
        // The static outlives the call so that the frame's index can be kept between draws;
        // NotFound marks it as not looked up yet.
        static unsigned int s_Frame = CVirtualArray::NotFound;
        if (CFrame* frame =
                DefaultFrameList.GetObject(FindNoFailCached(DefaultFrameList, "Score Board Frame", &s_Frame)))
            target->Blit(frame, 0, 0, &BlitTrans);
    }
    const CScoreBoardLayout& layout = CScoreBoardLayout::Instance();
    CFont* font = FontOf(layout.m_LabelFont);
    const bool twoScores = IsTwoScoreGame(m_pPlayfield);
    // The label must match what the foreground pass prints in the same slot: the time, or the
    // first player's score.
    PrintLabel(font, target, layout.m_TimeLabelPosition,
               twoScores ? layout.m_MultiPlayer1ScoreLabel : layout.m_TimeLabel, eJustifyRight);
    PrintLabel(font, target, layout.m_ScoreLabelPosition,
               twoScores ? layout.m_MultiPlayer2ScoreLabel : layout.m_ScoreLabel, eJustifyRight);
    PrintLabel(font, target, layout.m_SpeedLabelPosition, layout.m_SpeedLabel, eJustifyRight);
    PrintLabel(font, target, layout.m_BallsLabelPosition, layout.m_BallsLabel, eJustifyRight);
    PrintLabel(font, target, layout.m_CoinsLabelPosition, layout.m_CoinsLabel, eJustifyRight);
    PrintLabel(font, target, layout.m_CoinsOnLevelLabelPosition, layout.m_CoinsOnLevelLabel, eJustifyLeft);
}

void COrbalith::DrawScoreBoardForeground(CFrameInterface* target)
{
    const CScoreBoardLayout& layout = CScoreBoardLayout::Instance();

    if (CFont* titleFont = FontOf(layout.m_LevelNameFont)) {
        // The title is usually wider than its box, so it goes through a clipping proxy; without it
        // the scrolled text would run over the rest of the board.
        COffsetClippedProxyFrame box(target);
        // The far corner is position plus size: a box at x 20 that is 100 wide clips from 20 to
        // 120.
        const CRect clip(layout.m_RoundNameBoxPosition.x, layout.m_RoundNameBoxPosition.y,
                         layout.m_RoundNameBoxPosition.x + layout.m_RoundNameBoxSize.x,
                         layout.m_RoundNameBoxPosition.y + layout.m_RoundNameBoxSize.y);
        box.SetClippingRect(&clip);
        // The scroll is subtracted, so a growing value moves the text left. At -99 the title
        // starts 99 pixels to the right of its print position.
        titleFont->Print(&box, layout.m_RoundNamePrintPosition.x - m_LevelTitleScroll,
                         layout.m_RoundNamePrintPosition.y, m_LevelTitle, eJustifyLeft);
    }

    const bool twoScores = IsTwoScoreGame(m_pPlayfield);
    CFont* numbers = FontOf(layout.m_NumbersFont);
    CJString score;
    if (twoScores) {
        // Players are counted from 0 here but from 1 in the layout's names, so index 1 goes with
        // the MultiPlayer2 fields.
        score = ScoreText(m_pPlayfield->GetScoreForMultiPlayer(1));
        DrawPlayerBall(target, 1, layout.m_MultiPlayer2BallPosition);
    } else {
        score = ScoreText(m_pPlayfield->GetScore());
    }
    if (numbers)
        numbers->Print(target, layout.m_ScorePosition.x, layout.m_ScorePosition.y, score, eJustifyRight);

    CJString points;
    // The ring total is the experience points held by CInfo; the rings picked up in this round are
    // drawn separately below.
    points.FormatNumber(int32_t(CInfo::GetExperiencePoints()));
    TotalRings.Draw(target, layout.m_CoinsPosition, points, 2);
    ExtraLives.Draw(target, layout.m_BallsPosition, int(m_pPlayfield->GetNumLivesLeft()), 2);
    CJString rings(layout.m_CoinsOnLevelFormat.GetLocalString());
    CJString found;
    found.Format("%u", m_pPlayfield->GetCoinsCollectedOnThisRound());
    // The count is formatted on its own and then put in place of the marker, so the translated
    // text itself is never used as a format string.
    rings.ReplaceAllStringsNoCase(CJString("%d[PickedUpCount]"), found);
    RingsOnLevel.Draw(target, layout.m_CoinsOnLevelPosition, rings, 0);
    // The speed is shown as a percentage of 408, cut to a whole number: 204 gives 50, and 300
    // gives 73.
    BallSpeed.Draw(target, layout.m_SpeedPosition, int(m_pPlayfield->m_LastBallSpeed / 408.0f * 100.0f), 2);

    CJString time;
    if (twoScores) {
        time = ScoreText(m_pPlayfield->GetScoreForMultiPlayer(0));
        DrawPlayerBall(target, 0, layout.m_MultiPlayer1BallPosition);
    } else {
        time.FormatTime("%d:%02d:%02d", m_pPlayfield->m_RoundTime);
    }
    if (numbers)
        numbers->Print(target, layout.m_TimePosition.x, layout.m_TimePosition.y, time, eJustifyRight);

    // The mascot and the board come last, so they lie over the numbers where they overlap.
    CMascot::Instance()->Draw(target);
    if (m_pBoard)
        m_pBoard->Draw(target);
}

void COrbalith::RoundNumerChangedMessage()
{
    // The markers are replaced in a copy, which leaves the template whole for the next round.
    CJString title(LevelTitleString);
    CJString number;
    CPlayfield::FormatRoundNumber(&number, m_pPlayfield->m_RoundIndex);
    title.ReplaceAllStringsNoCase(CJString("%d[Level]"), number);
    CRoundSet* set = CRoundSet::Active();
    // Without an active round set the count reads 0 and the planet name is empty.
    number.Format("%u", set ? set->GetNumRounds() : 0u);
    title.ReplaceAllStringsNoCase(CJString("%d[Count]"), number);
    CBrickLayout* level = m_pPlayfield->GetBrickLayout();
    CJString name = level ? level->GetDisplayName() : CJString();
    if (name.IsEmpty())
        name = RoundWithNoNameString;
    title.ReplaceAllStringsNoCase(CJString("%s[LevelName]"), name);
    title.ReplaceAllStringsNoCase(CJString("%s[PlanetName]"), set ? set->GetName() : CJString());

    CFont* font = FontOf(CScoreBoardLayout::Instance().m_LevelNameFont);
    // The width is that of a single title, measured before the text is doubled below.
    m_LevelTitleWidth = font ? int(font->GetWidth(title)) : 0;
    m_LevelTitleScroll = -99;
    // The title is stored twice in a row. Once a title 300 pixels wide has scrolled by 300, the
    // second copy stands where the first one began.
    m_LevelTitle = title;
    m_LevelTitle += title;
}
