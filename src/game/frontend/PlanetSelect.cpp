// The planet select window and the planet environment layout item.
#include "game/frontend/PlanetSelect.h"

#include <algorithm>

#include "game/core/Backgrounds.h"
#include "game/core/GameType.h"
#include "game/core/Playfield.h"
#include "game/core/ProductInfo.h"
#include "game/core/RoundSet.h"
#include "game/frontend/FrontEndPictures.h"
#include "game/frontend/StartGameWindow.h"
#include "game/progress/Quests.h"
#include "game/progress/Stats.h"
#include "game/progress/UILayout.h"
#include "gui/JWindowControls.h"
#include "gui/WindowedBrowsableImage.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Command.h"
#include "runtime/LocalizedText.h"
#include "runtime/MiscMath.h"

// Shows the planets of the active quest as a row of buttons and draws an environment sample for
// the selected one. AddControls makes the buttons from the shared layout and notes in the player's
// statistics which check marks and openings have been dealt with; Update then presents them on two
// timers, the second of which rebuilds all the controls. Hovering or clicking changes
// m_SelectedPlanet, from which Draw fills the layout's texts and pictures each time. The selected
// planet also travels with the substitution "%s[PlanetInfo]", where the layout item's own Draw
// picks it up.
CTranslatedJString AllRingsOnPlanetString("Every golden ring on this planet was collected");

namespace {

// The shipped layout: a missing one ends the program.
CFrameOverlayOptions* PlanetLayout()
{
    // Looked up by name on each call. Draw and FillTextSubstitutions both get the layout here, so
    // a picture set on one of its items by the latter shows when the former applies the layout.
    return FrameOverlayOptionsList.GetObject(FrameOverlayOptionsList.FindNoFail("Planet Select"));
}

CJString Fixed(const CJString& text) { return CProductInfo::FixProductName(text); }

CPlayerStats* Player() { return CStats::Instance()->GetCurrentPlayer(); }

CPlayerStatsForRoundSet* RecordOf(const CPlanetInfo* planet)
{
    return Player()->GetStatsForRoundSet(planet->m_RoundSetIndex);
}

unsigned int RoundsOf(const CPlanetInfo* planet)
{
    return CRoundSetInfoCache::Instance()->GetInfoForRoundSet(planet->m_RoundSetIndex)->m_TotalRoundsInSet;
}

// The rings there are to find on the planet: five a level, none on a first level whose note says
// it has none. A set that cannot be loaded holds none; the failure is the level select's to
// report, not this page's.
unsigned int RingsOf(const CPlanetInfo* planet) { return CRoundSet::GetTotalRings(planet->m_RoundSetIndex); }

bool GameTypeAllowsLocked()
{
    CGameTypeArray* types = CGameTypeArray::Instance();
    const unsigned int type = Player()->m_LastSelectedGameType;
    // The remembered type is an index that may lie past the list, such as 6 with 5 types; it then
    // counts as a type that does not allow locked planets.
    const CGameType* gameType = type < types->GetNumItems() ? types->GetObject(type) : nullptr;
    return gameType && gameType->m_AllowedToPlayLockedLevelsAndEarlyPlanets;
}

void SetSequenceOf(CFrameOverlayOptions* layout, const char* item, unsigned int sequence)
{
    // Changes the item in the layout itself, not in a copy, so the sequence stays set until the
    // next call. An item that is missing or of another class is left alone, and the class check is
    // what makes the cast below valid.
    CFrameOverlay* overlay = layout->FindOverlay(item, nullptr);
    if (overlay && overlay->IsA(CFrameOverlaySequenceOverlay::SGetClassInfo()))
        static_cast<CFrameOverlaySequenceOverlay*>(overlay)->m_Sequence = sequence;
}

}  // namespace

CPlanetSelectWindow::CPlanetSelectWindow(const CJWindow* parent) : CMenuWindow(parent) { AddControls(); }

CPlanetSelectWindow::~CPlanetSelectWindow()
{
    m_RevealedPlanets.clear();
    m_PlanetsToAnimate.clear();
}

// Runs from the constructor and again from RemoveChildrenAndAddControls. The two runs differ
// through the flags this method sets in the records: the first shows a newly opened planet as
// locked, the second shows it open and lists it for the effect.
void CPlanetSelectWindow::AddControls()
{
    CFrameOverlayOptions* layout = PlanetLayout();
    CTextSubstitutionList substitutions;
    // The marker's far corner gives the window size: a marker at (600, 440) of size 40 by 40 makes
    // the window 640 by 480.
    if (CFrameOverlayPositionMarker* corner = layout->FindPositionMarker("Corner"))
        SetSize(corner->m_Position.x + corner->m_Size.x, corner->m_Position.y + corner->m_Size.y);
    // These pointers refer to children that a rebuild has just deleted, so they are dropped before
    // new ones are made. m_RevealedPlanets holds indexes and is kept on purpose: the rebuild needs
    // it to know which planets to animate.
    m_PlanetButtons.clear();
    m_PlanetsToAnimate.clear();
    m_pCheckMarkButton = nullptr;
    m_pStatsButton = nullptr;
    m_pBackButton = layout->CreateButton("Back", &substitutions);
    if (m_pBackButton) {
        m_pBackButton->SetCommand(new CObjectFunctionCommand<CPlanetSelectWindow>(this, &CPlanetSelectWindow::DoBack));
        SetCancelButton(m_pBackButton);
        AddChild(m_pBackButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    }

    CQuest* quest = CQuest::Active();
    // Without an active quest the loop below does not run and the window has no planet buttons.
    const unsigned int planets = quest ? quest->GetNumPlanets() : 0;
    const unsigned int finishedCount = quest ? quest->GetNumberOfPlanetsFinsihed() : 0;
    unsigned int selectedSet = CInfo::GetSelectedRoundsetIndex();
    const bool allowsLocked = GameTypeAllowsLocked();
    const unsigned int coin = DefaultSequenceList.FindNoFail("Coin");
    CFrameOverlay* lockedItem = layout->FindOverlay("Locked", nullptr);
    CFrameOverlay* finishedItem = layout->FindOverlay("Finished", nullptr);
    CJButton* remembered = nullptr;
    for (unsigned int i = 0; i < planets; ++i) {
        CPlanetInfo* planet = quest->GetPlanet(i);
        if (!planet)
            continue;
        // Some game types let the first planets of the quest be chosen while still locked: with a
        // limit of 3, those at indexes 0 to 2.
        const bool playableLocked = allowsLocked && i < quest->m_NumberOfPlayableLockedPlanets;
        // Counts finished planets, whichever they are: a planet that unlocks after 2 opens as soon
        // as any two are done.
        const bool unlocked = finishedCount >= planet->m_UnlockAfterCompleting;
        const bool finished = planet->GetIsFinished();
        CPlayerStatsForRoundSet* record = RecordOf(planet);
        // A remembered level set whose planet is still locked gives way to the set of the quest's
        // first planet.
        if (selectedSet == planet->m_RoundSetIndex && !unlocked && quest->GetPlanet(0))
            selectedSet = quest->GetPlanet(0)->m_RoundSetIndex;

        CJButton* button = layout->CreateButton("Planet", &substitutions);
        if (!button)
            continue;
        // The layout's x is the centre of the whole row, and the gap is a fifth of a button. With
        // w = 100, g = 20, x = 400 and 3 planets the row is 3 * 120 - 20 = 340 wide, so the
        // buttons start at 230, 350 and 470 and the last one ends at 570. A planet skipped above
        // still keeps its place, because i counts it.
        const int w = button->GetWidth();
        const int g = w / 5;
        const int itemX = button->GetPos().left;
        button->SetXPos((w + g) * int(i) + (itemX - ((w + g) * int(planets) - g) / 2));
        auto select = [&]() {
            button->SetCommand(new CObjectFunctionLParamCommand<CPlanetSelectWindow, unsigned int>(
                this, &CPlanetSelectWindow::DoSelectPlanetAndBegin, i));
            button->SetOnHoverCommand(new CObjectFunctionLParamCommand<CPlanetSelectWindow, unsigned int>(
                this, &CPlanetSelectWindow::DoSelectPlanet, i));
        };
        if (unlocked) {
            select();
            // The first planet is never revealed, as it has nothing before it. The flag is set
            // now, while the button still shows the locked picture, so that the rebuild takes the
            // other branch and shows the planet itself.
            if (i > 0 && !record->m_HasBeenRevealed) {
                record->m_HasBeenRevealed = true;
                m_bUnlockPending = true;
                m_RevealedPlanets.push_back(i);
                AddPicture(button, MakeItemPicture(button, lockedItem), eWinPosCentred);
            } else {
                AddPicture(button, MakeSequencePicture(button, planet->m_SmallPlanetImage), eWinPosCentred);
                // True only after the rebuild, for planets that the earlier run put on the list.
                if (std::find(m_RevealedPlanets.begin(), m_RevealedPlanets.end(), i) != m_RevealedPlanets.end())
                    m_PlanetsToAnimate.push_back(button);
            }
        } else if (playableLocked) {
            select();
            AddPicture(button, MakeSequencePicture(button, planet->m_SmallPlanetImage), eWinPosCentred);
        } else {
            AddPicture(button, MakeItemPicture(button, lockedItem), eWinPosCentred);
        }
        if (finished) {
            // A mark seen before is drawn at once. A new one is recorded as seen here and left to
            // Update, which adds the picture when the delay has run out.
            if (record->m_HasBeenCheckMarked) {
                AddPicture(button, MakeItemPicture(button, finishedItem), eWinPosCentred, true);
            } else {
                record->m_HasBeenCheckMarked = true;
                m_pCheckMarkButton = button;
                m_CheckMarkTimer = CUILayout::Instance().m_PlanetCheckMarkDelay;
            }
        }
        // The set is read only for a record that may hold all its rings.
        const unsigned int found = record->GetTotalRingsFound();
        // The first two tests are cheap and allow for a first level without rings: with 10 levels,
        // 44 rings fail (49 < 50) and 45 pass, after which RingsOf decides whether the set holds
        // 45 or 50. Asking for more than 0 keeps the coin off a planet where no ring was found,
        // which a set of one level would otherwise let through.
        if (found > 0 && found + 5 >= 5 * RoundsOf(planet) && found >= RingsOf(planet)) {
            if (CWindowedBrowsableImage* ring =
                    AddPicture(button, MakeSequencePicture(button, coin), eWinPosBottomLeft, true)) {
                ring->SetAlwaysOnTopFlag(true);
                ring->SetToolTip(AllRingsOnPlanetString, 1);
            }
        }
        AddChild(button, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        m_PlanetButtons.push_back(button);
        if (planet->m_RoundSetIndex == selectedSet) {
            remembered = button;
            m_SelectedPlanet = i;
        }
    }
    // Left until the loop is over, when the remembered button is a child of the window.
    if (remembered)
        ActivateChild(remembered);
    CPlanetInfo* selected = quest ? quest->GetPlanet(m_SelectedPlanet) : nullptr;
    if (selected && selected->GetIsFinished())
        RefreshStatsButton();
}

void CPlanetSelectWindow::RemoveChildrenAndAddControls()
{
    // Deleting a child also takes it off the window's list, which is what ends this loop. The
    // cancel button and the stored pointers are cleared before AddControls, since they referred to
    // deleted buttons.
    while (CJWindow* child = GetFirstChild())
        delete child;
    SetCancelButton(nullptr);
    m_pBackButton = m_pStatsButton = nullptr;
    AddControls();
}

void CPlanetSelectWindow::Update(float dt)
{
    CUILayout& display = CUILayout::Instance();
    if (m_CheckMarkTimer > 0.0f) {
        // Back stays disabled while the check mark is awaited. It is enabled again below if
        // nothing is to be revealed; otherwise it stays so until the rebuild replaces it.
        if (m_pBackButton)
            m_pBackButton->SetEnabled(false);
        m_CheckMarkTimer -= dt;
        if (m_CheckMarkTimer <= 0.0f) {
            if (m_pCheckMarkButton)
                AddPicture(m_pCheckMarkButton,
                           MakeItemPicture(m_pCheckMarkButton, PlanetLayout()->FindOverlay("Finished", nullptr)),
                           eWinPosCentred, true);
            CPlayfield::GetServices()->PlayAudio(display.m_PlanetCheckMarkedAudio);
            // The reveal starts only after the check mark has been shown. The block below runs in
            // the same call and already takes dt off the new timer: a delay of 0.5 with a dt of
            // 0.02 leaves 0.48.
            if (m_bUnlockPending) {
                m_bUnlockPending = false;
                m_UnlockTimer = display.m_PlanetUnlockDelay;
            } else if (m_pBackButton) {
                m_pBackButton->SetEnabled(true);
            }
        }
    }
    if (m_UnlockTimer > 0.0f) {
        m_UnlockTimer -= dt;
        if (m_UnlockTimer <= 0.0f) {
            // The rebuild must come first: it deletes the old buttons and fills m_PlanetsToAnimate
            // with the new ones, over which the effects are then played.
            RemoveChildrenAndAddControls();
            for (CJWindow* button : m_PlanetsToAnimate)
                PlayEffectOver(button, display.m_PlanetUnlockedSequence);
            CPlayfield::GetServices()->PlayAudio(display.m_PlanetUnlockedAudio);
        }
    }
    CMenuWindow::Update(dt);
}

void CPlanetSelectWindow::DoBack() { Close(); }

// Runs on hover. It changes only this window's selection; the game's selected level set changes
// when a planet is clicked or its statistics are opened.
void CPlanetSelectWindow::DoSelectPlanet(unsigned int planet)
{
    m_SelectedPlanet = planet;
    RefreshStatsButton();
}

void CPlanetSelectWindow::RefreshStatsButton()
{
    // The old button goes first, so there is at most one, and moving to an unfinished planet
    // leaves none.
    if (m_pStatsButton) {
        delete m_pStatsButton;
        m_pStatsButton = nullptr;
    }
    CQuest* quest = CQuest::Active();
    CPlanetInfo* planet = quest ? quest->GetPlanet(m_SelectedPlanet) : nullptr;
    if (!planet || !planet->GetIsFinished())
        return;
    CTextSubstitutionList substitutions;
    m_pStatsButton = PlanetLayout()->CreateButton("Stats", &substitutions);
    if (!m_pStatsButton)
        return;
    m_pStatsButton->SetCommand(
        new CObjectFunctionCommand<CPlanetSelectWindow>(this, &CPlanetSelectWindow::DoShowStats));
    AddChild(m_pStatsButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
}

void CPlanetSelectWindow::DoShowStats()
{
    CQuest* quest = CQuest::Active();
    CPlanetInfo* planet = quest ? quest->GetPlanet(m_SelectedPlanet) : nullptr;
    if (!planet)
        return;
    // The screen opened below is not told which planet is meant, so the level set is selected
    // beforehand.
    CInfo::SetSelectedRoundsetIndex(planet->m_RoundSetIndex);
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->ShowCompletedPlanetScreen(false);
}

void CPlanetSelectWindow::DoSelectPlanetAndBegin(unsigned int index)
{
    m_SelectedPlanet = index;
    RefreshStatsButton();
    CQuest* quest = CQuest::Active();
    CPlanetInfo* planet = quest ? quest->GetPlanet(index) : nullptr;
    if (!planet)
        return;
    CInfo::SetSelectedRoundsetIndex(planet->m_RoundSetIndex);
    // A suspended game on this planet comes first and leads to the resume menu. Otherwise the new
    // game menu opens if there is more than one level set, and with a single set the window just
    // closes.
    if (RecordOf(planet)->m_pSuspendedGame)
        HideThisAndOpen(new CResumeGameMenu(nullptr, true), true);
    else if (CRoundSetList::Instance()->GetNumItems() > 1)
        HideThisAndOpen(new CNewGameMenu(nullptr), true);
    else
        Close();
}

// Draw calls this each time, so the values follow the selection without being stored. It also sets
// pictures in the layout, and so has to run before the layout is applied.
void CPlanetSelectWindow::FillTextSubstitutions(CTextSubstitutionList* substitutions)
{
    CFrameOverlayOptions* layout = PlanetLayout();
    CQuest* quest = CQuest::Active();
    CPlanetInfo* planet = quest ? quest->GetPlanet(m_SelectedPlanet) : nullptr;
    // Added before the early return, so this token is replaced even when no planet is selected.
    substitutions->AddSubstitution("%s[Never]", "");
    if (!planet)
        return;
    CPlayerStatsForRoundSet* record = RecordOf(planet);
    substitutions->AddSubstitution("%s[PlanetName]", Fixed(planet->m_DisplayName.GetLocalString()));
    // The planet goes along as the token's info object, which
    // CPlanetEnvironmentFrameOverlayOverlay::Draw reads back to find the backgrounds.
    substitutions->AddSubstitution("%s[PlanetInfo]", Fixed(planet->m_Description.GetLocalString()), planet);
    substitutions->AddSubstitution("%s[PlanetDifficulty]", planet->m_Difficulty);
    const unsigned int lives = CStats::Instance()->GetCurrentPlayerQuestStats()->m_NumLivesLeft;
    CJString livesText;
    // The number appears only above the difficulty's starting count: with a start of 3, 3 lives
    // give an empty text and 4 give "4". The cap keeps the conversion to int32_t from turning
    // negative.
    if (lives > CPlayfield::GetDefaultStartingNumLivesLeft(CInfo::GetLevelOfDifficulty()))
        livesText.FormatNumber(int32_t(std::min<unsigned int>(lives, 0x7FFFFFFFu)));
    substitutions->AddSubstitution("%s[NumLivesLeft]", livesText);
    SetSequenceOf(layout, "playerBall", Player()->m_BallArt);
    // Adds up, over all planets, the better of the career best and the last game: 9000 and 12000
    // count as 12000. The sum is 64 bits wide, so two scores of 1500000000 reach 3000000000
    // without wrapping and are then shown as 2147483647.
    long long tournament = 0;
    for (unsigned int i = 0; i < quest->GetNumPlanets(); ++i)
        if (const CPlanetInfo* each = quest->GetPlanet(i)) {
            const CPlayerStatsForRoundSet* set = RecordOf(each);
            tournament += std::max(set->m_CareerBest.m_PointsScored, set->m_LastGamePlayed.m_PointsScored);
        }
    CJString score;
    score.FormatNumber(int32_t(std::min<long long>(tournament, 0x7FFFFFFF)));
    substitutions->AddSubstitution("%S[TournamentScore]", score);
    CJString best;
    best.FormatNumber(int32_t(std::min<unsigned int>(record->m_CareerBest.m_PointsScored, 0x7FFFFFFFu)));
    substitutions->AddSubstitution("%S[BestScore]", best);
    substitutions->AddSubstitution("%S[ShowBestScore]", planet->GetIsFinished() ? 1 : 0);
    const unsigned int total = RoundsOf(planet);
    // Rings a record holds beyond the set's (a first level's, before it said it has none) add nothing.
    const unsigned int rings = RingsOf(planet);
    // A record of 50 rings on a set that holds 45 is passed on as 45 of 45.
    substitutions->AddSubstitution("%s[PercentGoldRingsFound]",
                                   ConvertFractionToPercentWithSpecialRounding(
                                       float(std::min(record->GetTotalRingsFound(), rings)), float(rings)));
    const unsigned int completed =
        CInfo::GetNumberOfRoundsCompleted(CInfo::GetSelectedQuestIndex(), m_SelectedPlanet, planet->m_RoundSetIndex);
    // Capped so that the percentage cannot pass 100. Adding half the total rounds to the nearest:
    // 2 of 3 levels give (200 + 1) / 3 = 67.
    const unsigned int played = std::min(total, completed);
    // A set without levels has been played 0 %, not divided by its level count.
    const unsigned int percent = total == 0 ? 0 : (played * 100 + total / 2) / total;
    substitutions->AddSubstitution("%s[PercentPlayed]", percent);
    substitutions->AddSubstitution("%d[LevelsPlayed]", played);
    substitutions->AddSubstitution("%d[TotalLevels]", total);
    SetSequenceOf(layout, "PlanetImage", planet->m_LargePlanetImage);
}

void CPlanetSelectWindow::Draw(COffsetClippedProxyFrame* frame)
{
    DrawBackground(frame);
    DrawForeground(frame);
    CTextSubstitutionList substitutions;
    // Has to come before ApplyToFrame, which uses both the texts and the item pictures set here.
    // The children follow the layout so that the buttons lie over it.
    FillTextSubstitutions(&substitutions);
    PlanetLayout()->ApplyToFrame(frame, &substitutions, false);
    DrawChildren(frame, false);
    DrawChildren(frame, true);
}

// ======== The environment item ========

IMPLEMENT_PERSISTENT_CLASS(CPlanetEnvironmentFrameOverlayOverlay, 1.0f)

void CPlanetEnvironmentFrameOverlayOverlay::AddProperties()
{
    using C = CPlanetEnvironmentFrameOverlayOverlay;
    auto d = Declare<C>();
    // The spellings "Iten Number" and "Positon" are the property names themselves; correcting one
    // would rename the property.
    d.Uint("Iten Number", &C::m_ItemNumber);
    d.Point("Positon", &C::m_Position);
}

CPlanetEnvironmentFrameOverlayOverlay::CPlanetEnvironmentFrameOverlayOverlay() { InitProperties(); }
CPlanetEnvironmentFrameOverlayOverlay::~CPlanetEnvironmentFrameOverlayOverlay() { FreeProperties(); }

void CPlanetEnvironmentFrameOverlayOverlay::Move(int dx, int dy) { m_Position += CPoint(dx, dy); }

void CPlanetEnvironmentFrameOverlayOverlay::Draw(CDrawParams* params)
{
    if (!params || !params->m_pFrame)
        return;
    CBackgroundDefinitionList* backgrounds = CBackgroundDefinitionList::Instance();
    // Null when there are no substitutions or no planet was selected, and the sample then comes
    // from the background "Alien".
    CObject* info = params->m_pSubstitutions ? params->m_pSubstitutions->GetTokenInfo("%s[PlanetInfo]") : nullptr;
    CBackgroundDefinition* background = nullptr;
    if (info && info->IsA(CPlanetInfo::SGetClassInfo())) {
        auto* planet = static_cast<CPlanetInfo*>(info);
        if (m_ItemNumber >= planet->m_NumBackgroundIndex)
            return;
        // The planet stores indexes into the background list; one past its end gives no background
        // and so draws nothing.
        const unsigned int index = planet->m_BackgroundIndex[m_ItemNumber];
        background = index < backgrounds->GetNumItems() ? backgrounds->GetObject(index) : nullptr;
    } else {
        background = backgrounds->GetObject(backgrounds->FindNoFail("Alien"));
    }
    // Sequence 0 stands for no sample, which also covers a missing background.
    const unsigned int sequence = background ? background->m_ExampleBrickSequence : 0;
    if (sequence == 0 || sequence >= DefaultSequenceList.GetNumItems())
        return;
    if (CSequence* example = DefaultSequenceList.GetObject(sequence))
        example->DrawAmbientAnimation(params->m_pFrame, m_Position.x, m_Position.y, 1.0f);
}
