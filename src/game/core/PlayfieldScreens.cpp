// The end-of-planet and end-of-game screens (full-screen slides of a frame with a layout and its
// texts), the date they show, the playfield emptied behind end-of-level windows, and the
// competitive end-of-level window it makes for the front end.
#include <locale.h>

#include <algorithm>
#include <ctime>

#include "game/core/Backgrounds.h"
#include "game/core/BrickLayout.h"
#include "game/core/GameWindows.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "game/core/ProductInfo.h"
#include "game/core/RoundSet.h"
#include "game/progress/Achievements.h"
#include "game/progress/Quests.h"
#include "game/progress/Stats.h"
#include "image/PixelTypes.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "runtime/LocalizedText.h"
#include "runtime/MiscMath.h"

namespace {

// Builds the text substitutions for two kinds of full-screen slide and passes them, with a named
// layout, to the playfield's services, which do the showing. Each show method picks its sound and
// layout, has a fill method add "%s[...]" keys with their values, and calls ShowSlideScreen last.
// The values come from shared state: the active quest, the selected level set and the current
// player's stats. ResetForEndOfLevelWindows works apart from the slides and clears ships, effects
// and background from the playfield itself.
CTranslatedJString NowPlayDeltaString("Now play the unlocked Delta Quadrant or the Other Galactic Adventures section!");
CTranslatedJString NeedMoreRingsString(
    " However, a true Orbalith master leaves no ring uncollected. Only when you have collected them all will you "
    "claim the title of RING MASTER!");

// The layout of that name, or null (the slide then shows its frame alone).
CFrameOverlayOptions* Layout(const char* name)
{
    // Find reports a missing name as NotFound, which is not a usable index, so it is tested before
    // GetObject.
    const unsigned int index = FrameOverlayOptionsList.Find(name);
    return index == CVirtualArray::NotFound ? nullptr : FrameOverlayOptionsList.GetObject(index);
}

// Gives the layout's sequence item of that name the sequence (0: nothing), when it has one.
void SetSequenceItem(const CFrameOverlayOptions* layout, const char* item, unsigned int sequence)
{
    // A null layout ends up as a null overlay, so callers can pass on what Layout returned without
    // a test of their own.
    CFrameOverlay* overlay = layout ? layout->FindOverlay(item, nullptr) : nullptr;
    // The name alone does not tell what kind of overlay was found. The class check has to come
    // before the static_cast, or m_Sequence could be written into an object of another class.
    if (overlay && overlay->IsA(CFrameOverlaySequenceOverlay::SGetClassInfo()))
        static_cast<CFrameOverlaySequenceOverlay*>(overlay)->m_Sequence = sequence;
}

CJString Decimal(unsigned long long value)
{
    CJString text;
    // The value is capped before it is narrowed to a signed 32-bit number. 3000000000 therefore
    // shows as 2147483647, where a bare cast would give a negative number.
    text.AppendDecimal(int32_t(std::min<unsigned long long>(value, 0x7FFFFFFF)));
    return text;
}

CJString HoursMinutesSeconds(float seconds)
{
    CJString text;
    text.FormatTimeHMS(seconds);
    return text;
}

// The planet of the active quest that plays the selected level set, or null.
CPlanetInfo* SelectedPlanet()
{
    CQuest* quest = CQuest::Active();
    return quest ? quest->GetPlanetInfoFromRoundSetIndex(CInfo::GetSelectedRoundsetIndex()) : nullptr;
}

}  // namespace

// Gives the local date as month name, two-digit day and four-digit year; the fifth day of a month
// is written 05.
CJString CPlayfield::GetCurrentDateLongString()
{
    // Month names in English whatever locale the program runs under.
    static const locale_t s_C = newlocale(LC_ALL_MASK, "C", locale_t(0));
    // The buffer starts as an empty string, so if the locale cannot be made or the local time
    // cannot be worked out, the result is an empty text and not stray memory.
    char date[201] = "";
    const time_t now = time(nullptr);
    struct tm local {};
    if (s_C && localtime_r(&now, &local))
        strftime_l(date, sizeof date, "%B %d, %Y", &local, s_C);
    return CJString(date);
}

// The planet picture and the texts must both be in place before ShowSlideScreen is called, since
// that call draws them. The last argument is false, so the default services do not copy the slide
// into the game's buffer.
void CPlayfield::ShowCompletedPlanetScreen(bool playSound)
{
    if (playSound)
        GetServices()->PlayAudio("Completed Planet");
    CFrameOverlayOptions* layout = Layout("Completed Planet");
    const CPlanetInfo* planet = SelectedPlanet();
    // The layout belongs to the shared list and is changed in place. Writing 0 when there is no
    // planet stops a picture set for an earlier planet from staying on the slide.
    SetSequenceItem(layout, "planetID", planet ? planet->m_LargePlanetImage : 0);
    CTextSubstitutionList substitutions;
    FillTextSubstitutionListForCompletedPlanetScreen(&substitutions);
    GetServices()->ShowSlideScreen("Completed Planet", layout, &substitutions, false);
}

// Draws on three records: the last game played in this level set, the game in progress, and the
// set's career figures. The keys must match the placeholders in the layout's texts letter for
// letter.
void CPlayfield::FillTextSubstitutionListForCompletedPlanetScreen(CTextSubstitutionList* list)
{
    CStats* stats = CStats::Instance();
    const CPlayerStatsForRoundSet* set = stats->GetCurrentPlayerStats();
    const CGameStats& last = set->m_LastGamePlayed;
    const CGameStats* game = stats->GetCurrentGameStats();
    CQuest* quest = CQuest::Active();

    list->AddSubstitution("%s[playerName]", CInfo::GetPlayerName());
    list->AddSubstitution("%s[planetName]", CRoundSet::GetName(CInfo::GetSelectedRoundsetIndex()));
    // Without an active quest the name is an empty text, but the key is still added.
    list->AddSubstitution("%s[questName]",
                          CProductInfo::FixProductName(quest ? quest->m_DisplayName.GetLocalString() : CJString()));
    list->AddSubstitution("%s[difficulty]", CStats::GetDifficultyName(GetDifficultyType()));
    list->AddSubstitution("%s[score]", Decimal(last.m_PointsScored));
    // The career best may be lower than the score just made, so the larger is shown: a best of 900
    // and a last score of 1200 give 1200.
    list->AddSubstitution("%s[bestScore]", Decimal(std::max(set->m_CareerBest.m_PointsScored, last.m_PointsScored)));
    // Gives "1" while the active quest is not yet marked completed, and "0" when it is completed
    // or no quest is active.
    list->AddSubstitution("%s[showCompletingQuestMessage]", quest && !quest->GetWasQuestCompleted() ? "1" : "0");
    list->AddSubstitution("%s[NumLivesLeft]", Decimal(last.m_NumLivesLeft));
    const unsigned int found = set->GetTotalRingsFound();
    // A first level that says it holds no rings counts none.
    const unsigned int total = CRoundSet::GetTotalRings(CInfo::GetSelectedRoundsetIndex());
    list->AddSubstitution("%s[Rings]", Decimal(found));
    list->AddSubstitution("%s[TotalRings]", Decimal(total));
    list->AddSubstitution("%s[PercentGoldRingsFound]",
                          Decimal(unsigned(ConvertFractionToPercentWithSpecialRounding(float(found), float(total)))));
    // The current game's points are added on top of the career total. Widening to 64 bits before
    // the addition keeps the sum from wrapping, and Decimal then caps what is shown.
    list->AddSubstitution("%s[careerScore]",
                          Decimal((unsigned long long)set->m_CareerTotals.m_PointsScored + game->m_PointsScored));
    list->AddSubstitution("%s[bricksDestroyed]", Decimal(last.m_BricksDestroyed));
    list->AddSubstitution("%s[ballsLost]", Decimal(last.m_BallsLost));
    list->AddSubstitution("%s[longestGame]",
                          HoursMinutesSeconds(std::max(set->m_CareerBest.m_SecondsPlayed, game->m_SecondsPlayed)));
    // One is added to count the game being shown: nine finished games give 10.
    list->AddSubstitution("%s[totalGames]", Decimal((unsigned long long)set->m_CareerTotals.m_GamesFinished + 1));
    list->AddSubstitution("%s[timePlayed]", HoursMinutesSeconds(last.m_SecondsPlayed));
    list->AddSubstitution("%s[currentDate]", GetCurrentDateLongString());
}

// Collects the texts common to both end-of-game slides, then looks for the table row whose quest
// sits at questIndex and shows that row's slide. At most one slide appears, because the loop
// returns after the first match.
void CPlayfield::ShowCompletedGameScreen(bool announceNextQuest, unsigned int questIndex, bool calculateWinStats)
{
    CTextSubstitutionList substitutions;
    if (announceNextQuest) {
        substitutions.AddSubstitution("%s[NowPlayDelta]", NowPlayDeltaString);
        GetServices()->PlayAudio("Completed Game.wav");
    } else {
        // The key is added with an empty text so that the placeholder still has a value to be
        // replaced with.
        substitutions.AddSubstitution("%s[NowPlayDelta]", "");
    }
    FillTextSubstitutionListForCompletedGameScreen(&substitutions);

    // One row ties a quest to its achievement, frame, layout and the player's field holding its
    // win stats. The pointer to member lets the loop below serve each row with the same code.
    struct CQuestScreen {
        const char* m_Quest;
        const char* m_Achievement;
        const char* m_Frame;
        const char* m_Layout;
        CWinStats CPlayerStats::*m_WinStats;
    };
    static const CQuestScreen s_Screens[] = {
        {"Orbalith Quenzara", "World Cup", "Completed Game", "Completed Game", &CPlayerStats::m_StandardQuestWinStats},
        {"Radezaz 2", "Delta Cup", "Completed Delta", "Completed Game Delta", &CPlayerStats::m_Radezaz2QuestWinStats},
    };
    CQuestArray& quests = CQuestArray::Instance();
    for (const CQuestScreen& screen : s_Screens) {
        // The range test comes first so that an index past the list can never equal the NotFound
        // that Find returns for an absent quest. With "Radezaz 2" at index 2, a questIndex of 2
        // skips the first row and matches the second.
        if (questIndex >= quests.GetNumItems() || quests.Find(screen.m_Quest) != questIndex)
            continue;
        // The achievement is granted only once the quest is marked completed; the slide is shown
        // either way.
        if (quests.GetObject(questIndex)->GetWasQuestCompleted())
            CAchievementHistory::SetHasBeenEarnedByFileName(screen.m_Achievement);
        // This is a reference into the current player's stats, so the assignment below replaces
        // the stored figures. When calculateWinStats is false, the slide uses the figures already
        // stored there.
        CWinStats& win = CStats::Instance()->GetCurrentPlayer()->*screen.m_WinStats;
        if (calculateWinStats) {
            // The calculated object belongs to the caller: it is copied into the player's stats
            // and then deleted.
            CWinStats* fresh = CWinStats::CalculateQuestWinStats(questIndex);
            win = *fresh;
            delete fresh;
        }
        AddTextSubstitutionForAllProperties(&substitutions, &win);
        GetServices()->ShowSlideScreen(screen.m_Frame, Layout(screen.m_Layout), &substitutions, true);
        return;
    }
    // A quest without a screen of its own shows nothing.
}

void CPlayfield::FillTextSubstitutionListForCompletedGameScreen(CTextSubstitutionList* list)
{
    list->AddSubstitution("%s[playerName]", CInfo::GetPlayerName());
    // Every ring of the ring hunt's quests collected: nothing more to ask for.
    CWinStats* hunt = CWinStats::CalculateRingMasterWinStats();
    // Compare gives 0 for equal counts. The answer is kept in a bool because the object is deleted
    // on the next line.
    const bool allRings = hunt->m_RingsFound.Compare(hunt->m_TotalRings) == 0;
    delete hunt;
    list->AddSubstitution("%s[NeedMoreRings]",
                          allRings ? CJString() : CProductInfo::FixProductName(NeedMoreRingsString));
}

// Ships are hidden and reset but stay in their list, while other sprites are destroyed. The ships
// must be dealt with first, as they may still point at balls that are about to go.
void CPlayfield::ResetForEndOfLevelWindows()
{
    CSpriteList& ships = m_pSimulationData->m_PlayerShips;
    for (unsigned int i = 0; i < ships.GetCount(); ++i) {
        auto* sprite = static_cast<CLayeredSprite*>(ships.GetSprite(i));
        sprite->SetVisible(false);
        // The cast gives null for a sprite with no AI or another kind of AI; such a sprite is just
        // hidden.
        if (auto* ship = dynamic_cast<CPlayerAI*>(sprite->GetAI())) {
            ship->ResetShip(sprite, CPlayerAI::ePartialReset);
            // The balls go below: a ship must not keep holding one.
            ship->m_pHeldBall = nullptr;
        }
    }
    m_NuclearBeamFlashTime = 0.0f;
    m_pSimulationData->DestroySpritesBetweenLevels();
    for (CSpriteList& list : m_EffectSpriteLists)
        list.Destroy();
    // If no background is called "Main Menu", the first definition, index 0, is used in its place.
    const unsigned int menu = CBackgroundDefinitionList::Instance()->Find("Main Menu");
    CBrickLayout::ApplyBackgroundTheme(nullptr, CColor(0, 0, 0, 255), menu == CVirtualArray::NotFound ? 0 : menu, false,
                                       true);
}

CJWindow* CPlayfield::CreateEndLevelCompetitiveWindow()
{
    return CGameWindows::Instance().CreateEndLevelCompetitiveWindow();
}
