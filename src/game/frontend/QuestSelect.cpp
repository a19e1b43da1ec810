// The quest select window.
#include "game/frontend/QuestSelect.h"

#include <strings.h>

#include <algorithm>

#include "game/core/CatalogWindows.h"
#include "game/core/ProductInfo.h"
#include "game/frontend/FrontEndPictures.h"
#include "game/frontend/FrontEndServices.h"
#include "game/frontend/MenuHelpers.h"
#include "game/frontend/PlanetSelect.h"
#include "game/frontend/PlayerWindows.h"
#include "game/progress/Quests.h"
#include "game/progress/Ranks.h"
#include "game/progress/Stats.h"
#include "gui/JWindowControls.h"
#include "gui/WindowedBrowsableImage.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "runtime/Command.h"
#include "runtime/LocalizedText.h"

// Builds the quest menu from the layout and the quest array, and turns hovering and clicking into
// shown text or the next window. AddControls sorts the quests and gives each button two commands
// that carry the quest's array index. Hovering stores that index in m_HoveredQuest, which Draw
// reads for the name and description; a click stores it in CInfo and leads to the catalog, the
// locked message or the planet menu. The marks and the remembered quest are read only while the
// buttons are built, so a change of player deletes the children and builds them again.
CTranslatedJString MustFinishStandardQuestTitleString("Quest Locked");
CTranslatedJString MustFinishStandardQuestMessageString(
    "You need to complete the Orbalith Quenzara Quest before you can play Zorudur 2: Uvo Zuvur Oziderur.");

namespace {

const char* const kStandardQuest = "Orbalith Quenzara";
const char* const kSecondQuest = "Radezaz 2";

// The shipped layout: a missing one ends the program.
CFrameOverlayOptions* QuestLayout()
{
    return FrameOverlayOptionsList.GetObject(FrameOverlayOptionsList.FindNoFail("Quest Select"));
}

CJString Fixed(const CJString& text) { return CProductInfo::FixProductName(text); }

// The quest at the index is the one the list finds by that name.
bool IsQuestNamed(unsigned int index, const char* name) { return CQuestArray::Instance().Find(name) == index; }

// The standard quest is finished (a quest list without it: not finished).
bool StandardQuestCompleted()
{
    CQuestArray& quests = CQuestArray::Instance();
    const unsigned int index = quests.Find(kStandardQuest);
    // NotFound is tested first because the index goes straight into GetObject, whose answer is
    // used without a further test.
    return index != CVirtualArray::NotFound && quests.GetObject(index)->GetWasQuestCompleted();
}

}  // namespace

CQuestSelectWindow::CQuestSelectWindow(const CJWindow* parent) : CMenuWindow(parent)
{
    CFrameOverlayOptions* layout = QuestLayout();
    // The window reaches to the far edge of the "Corner" marker: a marker at (600, 440) of size 40
    // by 40 gives 640 by 480. Without the marker the size is left as the base class set it.
    if (CFrameOverlayPositionMarker* corner = layout->FindPositionMarker("Corner"))
        SetSize(corner->m_Position.x + corner->m_Size.x, corner->m_Position.y + corner->m_Size.y);
    AddControls();
}

CQuestSelectWindow::~CQuestSelectWindow() = default;

int CQuestSelectWindow::SortCompairQuests(unsigned int a, unsigned int b)
{
    CQuestArray& quests = CQuestArray::Instance();
    CQuest* questA = quests.GetObject(a);
    CQuest* questB = quests.GetObject(b);
    // The difference is the answer, so ranks 1 and 3 give -2 and put the first quest ahead. Names
    // are compared only for equal ranks.
    if (questA->m_SortRank != questB->m_SortRank)
        return questA->m_SortRank - questB->m_SortRank;
    return strcasecmp(questA->m_DisplayName.GetLocalString().GetCharPtr(),
                      questB->m_DisplayName.GetLocalString().GetCharPtr());
}

void CQuestSelectWindow::AddControls()
{
    // Paired with HideLoadingScreen at the end. The loop below skips a quest with continue and
    // never returns, so the pair holds; a new early return would leave the screen up.
    CFrontEndServices::Get()->ShowLoadingScreen();
    // On a rebuild the old buttons are already deleted, so the lists must be emptied before
    // anything reads them. The hovered quest is an array index, not a row of the column.
    m_HoveredQuest = 0;
    m_QuestButtons.clear();
    m_ButtonQuests.clear();
    CFrameOverlayOptions* layout = QuestLayout();
    CTextSubstitutionList substitutions;

    m_pBackButton = layout->CreateButton("Back", &substitutions);
    if (m_pBackButton) {
        m_pBackButton->SetCommand(new CObjectFunctionCommand<CQuestSelectWindow>(this, &CQuestSelectWindow::DoBack));
        SetCancelButton(m_pBackButton);
        AddChild(m_pBackButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    }
    m_pChangePlayerButton = layout->CreateButton("changeplayer", &substitutions);
    if (m_pChangePlayerButton) {
        m_pChangePlayerButton->SetCommand(
            new CObjectFunctionCommand<CQuestSelectWindow>(this, &CQuestSelectWindow::DoChangePlayer));
        AddChild(m_pChangePlayerButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    }

    CQuestArray& quests = CQuestArray::Instance();
    // Indexes are sorted instead of the quests themselves, because the array index is what the
    // commands and CInfo hold. The stable sort keeps quests with equal rank and name in array
    // order.
    std::vector<unsigned int> order;
    for (unsigned int i = 0; i < quests.GetNumItems(); ++i)
        order.push_back(i);
    if (order.size() >= 2)
        std::stable_sort(order.begin(), order.end(),
                         [](unsigned int a, unsigned int b) { return SortCompairQuests(a, b) < 0; });

    const bool noCatalog = !CCatalogWindows::Instance().HasCatalogURL(CStats::Instance());
    const unsigned int complete = DefaultSequenceList.FindNoFail("Planet Complete");
    const unsigned int coin = DefaultSequenceList.FindNoFail("Coin");
    const bool standardCompleted = StandardQuestCompleted();
    const unsigned int selected = CInfo::GetSelectedQuestIndex();
    CJButton* remembered = nullptr;
    int offset = 0;
    for (unsigned int index : order) {
        CQuest* quest = quests.GetObject(index);
        // A quest without planets has nothing to play and its click opens the catalog window, so
        // it gets a button only when there is a catalog address.
        if (!quest || (quest->GetNumPlanets() == 0 && noCatalog))
            continue;
        CJButton* button = layout->CreateButton("Quest", &substitutions);
        if (!button)
            continue;
        button->SetCommand(new CObjectFunctionLParamCommand<CQuestSelectWindow, unsigned int>(
            this, &CQuestSelectWindow::DoSelectQuestAndBegin, index));
        button->SetOnHoverCommand(new CObjectFunctionLParamCommand<CQuestSelectWindow, unsigned int>(
            this, &CQuestSelectWindow::DoSelectQuest, index));
        button->SetTitle(Fixed(quest->m_DisplayName.GetLocalString()));
        // The layout gives each quest button the same place, and the offset moves it down by the
        // buttons before it plus a fifth of their height. With a height of 50 the offsets are 0,
        // 60 and 120. Skipped quests do not add to it, so they leave no gap.
        const int height = button->GetHeight();
        button->SetYPos(button->GetPos().top + offset);
        offset += height + height / 5;

        // Centring sets both coordinates; only the left one is then replaced, so the picture stays
        // in the middle of the button's height.
        if (CWindowedBrowsableImage* image =
                AddPicture(button, MakeSequencePicture(button, quest->m_QuestImage), eWinPosCentred))
            image->SetXPos(5);
        if (IsQuestNamed(index, kStandardQuest)) {
            if (quest->GetWasQuestCompleted())
                AddPicture(button, MakeSequencePicture(button, complete), eWinPosBottomRight);
            if (GetHaveAllRingsHaveBeenCollectedInQuest(index))
                AddPicture(button, MakeSequencePicture(button, coin), eWinPosTopRight);
        }
        if (IsQuestNamed(index, kSecondQuest)) {
            // The lock is only a picture here. The button keeps its commands, and
            // DoSelectQuestAndBegin is what refuses the click.
            if (!standardCompleted) {
                CWindowedBrowsableImage* locked = AddPicture(
                    button, MakeItemPicture(button, layout->FindOverlay("Locked", nullptr)), eWinPosTopRight);
                if (locked)
                    locked->CenterVertically();
            }
            if (quest->GetWasQuestCompleted())
                AddPicture(button, MakeSequencePicture(button, complete), eWinPosBottomRight);
            if (GetHaveAllRingsHaveBeenCollectedInQuest(index))
                AddPicture(button, MakeSequencePicture(button, coin), eWinPosTopRight);
        }
        AddChild(button, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        // Both lists grow together and only for buttons really made, so entry i of one belongs to
        // entry i of the other.
        m_QuestButtons.push_back(button);
        m_ButtonQuests.push_back(index);
        if (index == selected)
            remembered = button;
    }
    // Null when the selected quest got no button; then no quest button is activated here.
    if (remembered)
        ActivateChild(remembered);
    CFrontEndServices::Get()->HideLoadingScreen();
}

// Runs as the done command of the player window, thus only after a player was chosen; cancelling
// there leaves the buttons as they are.
void CQuestSelectWindow::RemoveChildrenAndAddControls()
{
    // The loop ends because a deleted child takes itself out of this window, so each call gives
    // the next one. The cancel button and the two members would otherwise still point at deleted
    // buttons.
    while (CJWindow* child = GetFirstChild())
        delete child;
    SetCancelButton(nullptr);
    m_pBackButton = m_pChangePlayerButton = nullptr;
    AddControls();
}

void CQuestSelectWindow::DoBack() { Close(); }

void CQuestSelectWindow::DoChangePlayer()
{
    auto* select = new CPlayerSelectWindow(nullptr, new CObjectFunctionCommand<CQuestSelectWindow>(
                                                        this, &CQuestSelectWindow::RemoveChildrenAndAddControls));
    OpenModalWindow(select, eWinPosCentred);
}

void CQuestSelectWindow::DoSelectQuest(unsigned int quest) { m_HoveredQuest = quest; }

void CQuestSelectWindow::DoSelectQuestAndBegin(unsigned int index)
{
    m_HoveredQuest = index;
    CInfo::SetSelectedQuestIndex(index);
    CQuestArray& quests = CQuestArray::Instance();
    CQuest* quest = quests.GetObject(index);
    if (!quest)
        return;
    // Tested before the lock, as a quest without planets leads to the catalog whatever its name.
    // The cast is allowed only after the window has said that it is a menu window.
    if (quest->GetNumPlanets() == 0) {
        if (CJWindow* catalog = CCatalogWindows::Instance().CreateCatalogWindow(nullptr))
            if (catalog->IsMenuWindowHack())
                HideThisAndOpen(static_cast<CMenuWindow*>(catalog), true);
        return;
    }
    CQuest* standard = quests.GetObject(kStandardQuest);
    if (IsQuestNamed(index, kSecondQuest) && !standard->GetWasQuestCompleted()) {
        CJString text = Fixed(MustFinishStandardQuestMessageString);
        ShowFrontEndMessage(this, MustFinishStandardQuestTitleString, text);
        return;
    }
    // The planet window is not told the quest; the choice was stored in CInfo above, which must
    // therefore happen before the window is made.
    HideThisAndOpen(new CPlanetSelectWindow(nullptr), true);
}

bool CQuestSelectWindow::KeyDown(unsigned int key)
{
    // Taken before the base class sees the key, so Escape goes back even when the layout has no
    // "Back" button.
    if (key == kCharEscape) {
        DoBack();
        return true;
    }
    return CMenuWindow::KeyDown(key);
}

void CQuestSelectWindow::Draw(COffsetClippedProxyFrame* frame)
{
    CMenuWindow::Draw(frame);
    // The list is filled anew at each draw, so a hover command needs to do no more than store an
    // index for the text to follow.
    CTextSubstitutionList substitutions;
    substitutions.AddSubstitution("%s[name]", CInfo::GetPlayerName());
    const CRanks* ranks = CRanks::Instance();
    const CRank* rank = ranks->GetRankByIndex(ranks->GetRankIndexExperiencePoints(CInfo::GetExperiencePoints()));
    substitutions.AddSubstitution("%s[rank]", rank ? Fixed(rank->m_Name.GetLocalString()) : CJString());
    CQuestArray& quests = CQuestArray::Instance();
    // The index is 0 even when there are no quests, so it is checked against the count before use.
    // A missing quest or rank still gets its substitution, which keeps the bare placeholder out of
    // the text.
    CQuest* hovered = m_HoveredQuest < quests.GetNumItems() ? quests.GetObject(m_HoveredQuest) : nullptr;
    substitutions.AddSubstitution("%s[QuestName]",
                                  hovered ? Fixed(hovered->m_DisplayName.GetLocalString()) : CJString());
    substitutions.AddSubstitution("%s[QuestDescription]",
                                  hovered ? Fixed(hovered->m_Description.GetLocalString()) : CJString());
    QuestLayout()->ApplyToFrame(frame, &substitutions, false);
}
