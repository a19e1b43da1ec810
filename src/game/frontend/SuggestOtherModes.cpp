// The suggest-other-modes decision and page.
#include "game/frontend/SuggestOtherModes.h"

#include "game/core/CatalogWindows.h"
#include "game/core/Playfield.h"
#include "game/frontend/FrontEndServices.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuHelpers.h"
#include "game/progress/Quests.h"
#include "game/progress/Stats.h"
#include "game/progress/UILayout.h"
#include "gui/JWindowControls.h"
#include "image/OffsetClippedProxyFrame.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "runtime/Command.h"

namespace {

// Puts a page that suggests other modes in front of a pending command when the player has reached
// a configured point, and implements that page. The decision compares the selected level set and
// the playfield's round with the layout's settings, and either hands the command to a new
// CSuggestOtherModesScreen or runs and deletes it at once. The page's continue button passes the
// command on to be run; the other button leaves the game for the catalog. The level set that was
// looked up is kept between decisions.
constexpr unsigned int kUnknown = 0xFFFFFFFFu;

// Returns a reference, so the decision and the reset work on the same stored value.
unsigned int& SuggestLevelSet()
{
    static unsigned int s_LevelSet = kUnknown;
    return s_LevelSet;
}

CFrameOverlayOptions* PageLayout() { return LayoutNamed("SuggestOtherModes"); }

}  // namespace

void ResetSuggestOtherModesLevelSet() { SuggestLevelSet() = kUnknown; }

void SuggestOtherModesIfNeededThenDoThis(CCommand* continuation)
{
    CUILayout& layout = CUILayout::Instance();
    unsigned int& levelSet = SuggestLevelSet();
    // Looked up only while unknown. If the quest or planet is not found, the value stays unknown,
    // no page is due and the next call tries again.
    if (levelSet == kUnknown) {
        CQuestArray& quests = CQuestArray::Instance();
        CQuest* standard = quests.GetObject("Orbalith Quenzara");
        // The setting counts planets from 1 and GetPlanet from 0: a setting of 3 reads planet 2.
        if (standard && layout.m_PlanetToSuggestOtherModes - 1 < standard->GetNumPlanets())
            if (CPlanetInfo* planet = standard->GetPlanet(layout.m_PlanetToSuggestOtherModes - 1))
                levelSet = planet->m_RoundSetIndex;
    }
    CStats* stats = CStats::Instance();
    CPlayerStats* player = stats->GetCurrentPlayer();
    CPlayfield* playfield = CPlayfield::Instance();
    // The null tests stand before the uses of player and playfield and must stay there. The round
    // index counts from 0 and the setting from 1, so a setting of 5 is met at round index 4.
    const bool due = levelSet != kUnknown && player && !player->m_HasSeenSuggestOtherModes &&
                     CCatalogWindows::Instance().HasCatalogURL(stats) &&
                     CInfo::GetSelectedRoundsetIndex() == levelSet && playfield &&
                     playfield->m_RoundIndex + 1 == layout.m_LevelToSuggestOtherModes;
    if (due) {
        // Set before the page opens, so the page counts as seen whichever button is chosen.
        player->m_HasSeenSuggestOtherModes = true;
        CFrontEndServices::Get()->OpenWindow(new CSuggestOtherModesScreen(nullptr, continuation), true);
        return;
    }
    if (continuation) {
        continuation->Execute();
        delete continuation;
    }
}

CSuggestOtherModesScreen::CSuggestOtherModesScreen(const CJWindow* parent, CCommand* continuation)
    : CMenuWindow(parent), m_pContinuation(continuation)
{
    SetModalFlag(true);
    SetSize(800, 600);
    CFrameOverlayOptions* layout = PageLayout();
    CTextSubstitutionList substitutions;
    m_pContinue = layout ? layout->CreateButton("continue", &substitutions) : nullptr;
    if (m_pContinue)
        AddChild(m_pContinue, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    m_pTryOtherModes = layout ? layout->CreateButton("tryothermodes", &substitutions) : nullptr;
    if (m_pTryOtherModes)
        AddChild(m_pTryOtherModes, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    if (m_pContinue) {
        ActivateChild(m_pContinue);
        SetDefaultButton(m_pContinue);
        SetCancelButton(m_pContinue);
    }
}

CSuggestOtherModesScreen::~CSuggestOtherModesScreen()
{
    // Frees a command the page still holds, as when the player chose the other modes and it was
    // not run.
    delete m_pContinuation;
    m_pContinuation = nullptr;
}

void CSuggestOtherModesScreen::Draw(COffsetClippedProxyFrame* frame)
{
    if (CFrameOverlayOptions* layout = PageLayout()) {
        CTextSubstitutionList substitutions;
        layout->ApplyToFrame(frame, &substitutions, false);
    }
    DrawChildren(frame, false);
    DrawChildren(frame, true);
}

bool CSuggestOtherModesScreen::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    // The sender is tested for null because a button the layout lacks is null too and would
    // otherwise match.
    if (code == eNotifyActivated && sender && sender == m_pContinue) {
        CloseThenRun(this, m_pContinuation);
        return true;
    }
    // This path does not execute the continuation. After Close it uses no member of the page.
    if (code == eNotifyActivated && sender && sender == m_pTryOtherModes) {
        Close();
        CPlayfield* playfield = CPlayfield::Instance();
        playfield->SaveGameStateToSuspendStructure(true);
        playfield->CloseRankScreen();
        CFrontEndServices::Get()->ActivatMainMenu();
        COrbalithMainMenu::HideThisAndOpen(CCatalogWindows::Instance().CreateCatalogWindow(nullptr), true);
        return true;
    }
    return CMenuWindow::ParentNotify(sender, code);
}
