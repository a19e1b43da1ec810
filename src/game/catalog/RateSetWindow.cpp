// The rate-set window.
#include "game/catalog/RateSetWindow.h"

#include <climits>

#include "app/Mouse.h"
#include "blit/BlitTrans.h"
#include "game/catalog/CatalogData.h"
#include "game/catalog/CatalogFilter.h"
#include "game/catalog/CatalogWindow.h"
#include "game/core/BrickLayout.h"
#include "game/core/Playfield.h"
#include "game/core/ProductInfo.h"
#include "game/core/RoundSet.h"
#include "game/frontend/MenuHelpers.h"
#include "game/progress/Ratings.h"
#include "game/progress/Stats.h"
#include "gui/JComboBox.h"
#include "gui/JEdit.h"
#include "gui/JWindowControls.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "runtime/Command.h"
#include "runtime/File.h"
#include "runtime/LocalizedText.h"
#include "runtime/MiscMath.h"

namespace {

// Shows the results for the active level set and lets the current player grade it, tag it or
// search the catalog from it. Grades and tags live in the player's record for the set, and the
// controls are filled from there. A change of tags sets m_bRebuild, and the next Update makes the
// tag controls anew, because the control being handled may be one of those deleted. The searches
// set the player's filter and then leave through DoContinue, which saves before the window closes.
CTranslatedJString s_SelectString("Select");
CTranslatedJString s_CannotRateString("Cannot Rate");
CTranslatedJString s_CannotAddTagString("Cannot Add Tag");
CTranslatedJString s_OtherTagString("Other...");
CTranslatedJString s_SetCompleteString("Level Set Complete");
CTranslatedJString s_SetInformationString("Level Set Information");

const char* const kLayoutName = "Roundset Stats and Rating";
// The most characters a tag typed by the player may have.
constexpr unsigned int kMaxCustomTagLength = 20;
// Only this many of a line's related sets get a button.
constexpr unsigned int kMaxAlsoLikeButtons = 8;

// Searches the layout list by name on each call and keeps no pointer. Null when the layout is not
// there, which callers have to test.
CFrameOverlayOptions* RateLayout()
{
    const unsigned int index = FrameOverlayOptionsList.Find(kLayoutName);
    return index != CVirtualArray::NotFound ? FrameOverlayOptionsList.GetObject(index) : nullptr;
}

CFrameOverlayPositionMarker* MarkerOf(const char* name)
{
    CFrameOverlayOptions* layout = RateLayout();
    return layout ? layout->FindPositionMarker(name) : nullptr;
}

// A missing marker gives (0,0), so a control placed by it lands in the window's top left corner.
CPoint TopLeftOf(const char* name)
{
    const CFrameOverlayPositionMarker* marker = MarkerOf(name);
    return marker ? marker->m_Position : CPoint(0, 0);
}

CJString TitleCase(CJString text)
{
    text.ConvertToTitleCase();
    return text;
}

// The pieces of a ";" list; each in title case when asked.
CArrayNonPOD<CJString> Pieces(const CJString& text, bool titleCase)
{
    CArrayNonPOD<CJString> pieces;
    Explode(CJString(";"), text, &pieces);
    if (titleCase)
        for (unsigned int i = 0; i < pieces.GetCount(); ++i)
            pieces[i].ConvertToTitleCase();
    return pieces;
}

// Tags that begin with "*" may be applied when the directory reply says so; without a directory
// they may not. This decides both which tags the pop-up offers and whether the edit box accepts a
// "*".
bool StarTagsAllowed()
{
    CCatalogWebResponse* directory = CCatalogWebResponse::URLDirectory(CStats::Instance());
    return directory && directory->m_CanApplyStarTags;
}

bool IsStarTag(const CJString& tag) { return !tag.IsEmpty() && tag.GetCharacter(0) == '*'; }

// The current player's record for the current set. Callers use the result without a null test,
// which is why Create makes no window when there are no players.
CPlayerStatsForRoundSet* Record() { return CStats::Instance()->GetCurrentPlayerStats(); }

CCatalogFilter* PlayersFilter()
{
    CPlayerStats* player = CStats::Instance()->GetCurrentPlayer();
    if (!player)
        return nullptr;
    return CCatalogFilter::OfPlayer(player);
}

void Place(CJWindow* window, const CPoint& at)
{
    window->SetPosAndSize(at.x, at.y, window->GetWidth(), window->GetHeight());
}

}  // namespace

CJWindow* CRateSetWindow::Create(CJWindow* parent, bool fromMenu, CCommand* command)
{
    // The window shows once play has stopped (the set finished, or the game left): what it reads
    // now is no file read during play.
    CFileBuf::SetLoadOrderLogErrorMessageFunction(nullptr);
    // The constructor and Draw use the current player's data without testing for null, so the
    // player count has to be checked before the window is made.
    if (!RateLayout() || CStats::Instance()->GetNumPlayers() == 0) {
        // Nothing to show: the window has continued at once.
        CloseThenRun(nullptr, command);
        return nullptr;
    }
    return new CRateSetWindow(parent, fromMenu, command);
}

// The order matters: m_bCanRate decides captions and enabled states further down, the grade list
// is filled before the pop-ups that show it, and LoadRating comes last because it selects rows in
// those pop-ups.
CRateSetWindow::CRateSetWindow(const CJWindow* parent, bool returnToCatalog, CCommand* done)
    : CMenuWindow(parent), m_bReturnToCatalog(returnToCatalog), m_pDone(done)
{
    CCatalogLineFromServer* line = GetCatalogLineFromServer();
    // Rating needs a catalog line that is on the server and at least one completed level. A player
    // who has finished none sees "Cannot Rate" and disabled pop-ups.
    m_bCanRate = line && line->m_OnServer && Record()->m_NumberOfRoundsCompleted > 0;

    CFrameOverlayOptions* layout = RateLayout();
    CTextSubstitutionList substitutions;
    m_pContinueButton = layout ? layout->CreateButton("Continue", &substitutions) : nullptr;
    if (m_pContinueButton) {
        m_pContinueButton->SetCommand(new CObjectFunctionCommand<CRateSetWindow>(this, &CRateSetWindow::DoContinue));
        AddChild(m_pContinueButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        SetCancelButton(m_pContinueButton);
    }

    // The catalog line's author is preferred; a set without a line falls back to the author in the
    // set itself. The same text goes on the button and into its search command.
    CJString author = line ? line->m_Author : CJString();
    if (!line)
        if (CRoundSet* set = CRoundSet::Active())
            author = set->GetAuthor();
    CTextSubstitutionList authorSubstitution;
    authorSubstitution.AddSubstitution("%s[Author]", author);
    m_pAuthorButton = layout ? layout->CreateButton("AuthorSearch", &authorSubstitution) : nullptr;
    if (m_pAuthorButton) {
        m_pAuthorButton->SetCommand(
            new CObjectFunctionLParamCommand<CRateSetWindow, CJString>(this, &CRateSetWindow::DoAuthorSearch, author));
        AddChild(m_pAuthorButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    }

    // The marker's far corner gives the window size: a marker at (600,400) of 40 by 20 makes a
    // window of 640 by 420.
    if (CFrameOverlayPositionMarker* corner = MarkerOf("Corner"))
        SetSize(corner->m_Position.x + corner->m_Size.x, corner->m_Position.y + corner->m_Size.y);

    // Row 0 is the caption and carries code 0, meaning no grade chosen. LoadRating falls back to
    // this row, and SaveRating stores its 0.
    m_GradeList.Add(m_bCanRate ? static_cast<const CJString&>(s_SelectString)
                               : static_cast<const CJString&>(s_CannotRateString),
                    0u);
    for (unsigned int i = 0; i < GradesTable.GetNumItems(); ++i)
        m_GradeList.Add(GradesTable.GetJString(i), GradesTable.GetCodeForIndex(i));
    const char* const popUps[3] = {"OverallRatingPopUp", "FunRatingPopUp", "GraphicsRatingPopUp"};
    for (int i = 0; i < 3; ++i) {
        const CFrameOverlayPositionMarker* marker = MarkerOf(popUps[i]);
        // The three pop-ups share m_GradeList, so a row number means the same grade in each of
        // them. The width comes from the marker, or is 80 without one.
        auto* popUp = new CJPopUpMenu(this, &m_GradeList, marker ? unsigned(marker->m_Size.x) : 80u, nullptr);
        AddChild(popUp, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        Place(popUp, TopLeftOf(popUps[i]));
        popUp->SetEnabled(m_bCanRate);
        m_pRatingPopUps[i] = popUp;
    }

    AddTagControl();
    AddTagSearchControls();
    AddAlsoLikeControls();
    LoadRating();
}

CRateSetWindow::~CRateSetWindow()
{
    // Destroyed without "Continue" or a search: the command is dropped unrun.
    delete m_pDone;
    m_pDone = nullptr;
}

// Matches the active set by its stats name on each call. Null when no set is active or the catalog
// has no line for it, and the window still works then, from the set's own data.
CCatalogLineFromServer* CRateSetWindow::GetCatalogLineFromServer() const
{
    CRoundSet* set = CRoundSet::Active();
    return set ? CCatalog::Instance()->GetLevelSetByName(set->GetNameForStats()) : nullptr;
}

CRatingData* CRateSetWindow::GetRating() const { return CRatingData::OfSet(Record()); }

// Turns the stored codes into rows. A negative grade is looked up as 0, and a code that no row
// carries selects row 0, so -1 shows the caption. The parent is not notified, since the player has
// chosen nothing.
void CRateSetWindow::LoadRating()
{
    CRatingData* rating = GetRating();
    const int grades[3] = {rating->GetOverallRating(), rating->GetFunRating(), rating->GetGraphicsRating()};
    for (int i = 0; i < 3; ++i) {
        unsigned int row = m_GradeList.FindData(unsigned(grades[i] < 0 ? 0 : grades[i]));
        if (row == CVirtualArray::NotFound)
            row = 0;
        m_pRatingPopUps[i]->SetCurSel(row, eDoNotNotifyParent);
    }
}

// Writes the pop-ups' grades, the share of levels completed and the tags into the player's record,
// then saves the stats to keep them. The grades are read back through the row's data, the reverse
// of LoadRating.
void CRateSetWindow::SaveRating()
{
    CRatingData* rating = GetRating();
    auto grade = [this](int i) {
        const unsigned long row = m_pRatingPopUps[i]->GetCurSel();
        return row < m_GradeList.GetNumItems() ? int(m_GradeList.GetData(unsigned(row))) : 0;
    };
    rating->SetOverallRating(grade(0));
    rating->SetFunRating(grade(1));
    rating->SetGraphicsRating(grade(2));
    CRoundSet* set = CRoundSet::Active();
    const unsigned int levels = set ? set->GetNumRounds() : 0;
    rating->SetPercentComplete(
        ConvertFractionToPercentWithSpecialRounding(float(Record()->m_NumberOfRoundsCompleted), float(levels)));
    // Text still in the tag box counts as a tag even if the player never pressed Enter or the add
    // button. It has to be added before Save to be stored with the rest.
    if (m_pCustomTagEdit && !m_pCustomTagEdit->GetTitleJ().IsEmpty())
        DoAddCustomTag();
    CStats::Instance()->Save();
}

// Adds to the ";" list: "Hard" and "Fun" become "Hard;Fun", while an empty list becomes just
// "Fun". Duplicates are not looked for here. The argument may itself hold several tags joined by
// ";".
void CRateSetWindow::AppendTag(const CJString& tag)
{
    CRatingData* rating = GetRating();
    CJString tags = rating->GetTags();
    if (!tags.IsEmpty())
        tags += ";";
    tags += tag;
    rating->SetTags(tags);
}

// Rebuilds the player's tag row from the record: a text and a delete button for each tag, then the
// pop-up of tags that can still be added. It deletes the old controls at once, so it must not run
// from inside one of their commands or notifications; those set m_bRebuild instead.
void CRateSetWindow::AddTagControl()
{
    for (CJWindow* control : m_TagControls)
        delete control;
    // The list held the pop-up, the edit box and the add button as well, so the pointers to them
    // are cleared along with it. Other methods take a null pointer to mean that the control is not
    // shown.
    m_TagControls.clear();
    m_TagTexts.clear();
    m_pAddTagPopUp = nullptr;
    m_pCustomTagEdit = nullptr;
    m_pCustomAddButton = nullptr;

    CFrameOverlayOptions* layout = RateLayout();
    const CFrameOverlayPositionMarker* tagsMarker = MarkerOf("Tags");
    const CPoint moreTags = TopLeftOf("More Tags");
    m_TagCursor = TopLeftOf("Tags");
    const int rightLimit = tagsMarker ? tagsMarker->m_Position.x + tagsMarker->m_Size.x : 0;
    int rows = 1;

    const CArrayNonPOD<CJString> tags = Pieces(GetRating()->GetTags(), true);
    for (unsigned int i = 0; i < tags.GetCount(); ++i) {
        if (tags[i].IsEmpty())
            continue;
        auto* text = new CJStatic(this, tags[i]);
        AddChild(text, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        m_TagControls.push_back(text);
        m_TagTexts.push_back(text);
        // Wraps on the text's width alone; the delete button is not counted. With the cursor at
        // 180, a text 50 wide and a limit of 220, 230 is too far and the tag moves to "More Tags".
        if (m_TagCursor.x + text->GetWidth() > rightLimit) {
            ++rows;
            m_TagCursor = moreTags;
        }
        Place(text, m_TagCursor);
        // The delete button overlaps the text by 2 and leaves a gap of 4 after it. A text 50 wide
        // at 100 puts the button at 148, and a button 12 wide moves the cursor on to 164.
        m_TagCursor.x += text->GetWidth() - 2;
        CTextSubstitutionList substitutions;
        CJButton* remove = layout ? layout->CreateButton("DeleteTag", &substitutions) : nullptr;
        if (!remove)
            continue;
        // The command carries i, the place in the full split with blank pieces counted.
        // DoDeleteMyTag splits the same string again and relies on the same numbering.
        remove->SetCommand(
            new CObjectFunctionLParamCommand<CRateSetWindow, unsigned int>(this, &CRateSetWindow::DoDeleteMyTag, i));
        AddChild(remove, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        m_TagControls.push_back(remove);
        Place(remove, m_TagCursor);
        m_TagCursor.x += remove->GetWidth() + 4;
    }

    // What can be added: the known tags, then the player's own, none twice and none the set has.
    const CFrameOverlayPositionMarker* addTag = MarkerOf("Add Tag");
    m_AddTagList.RemoveAll();
    // Row 0 is a caption and not a tag, so DoAddTag ignores it and the search for duplicates below
    // starts at row 1.
    m_AddTagList.Add(m_bCanRate && addTag ? addTag->m_Title.GetLocalString()
                                          : static_cast<const CJString&>(s_CannotAddTagString));
    const bool stars = StarTagsAllowed();
    // A copy is sorted, so the shared tag list keeps its own order.
    CDynamicList known;
    CDynamicList* master = CRatingData::GetTagList();
    for (unsigned int i = 0; i < master->GetNumItems(); ++i)
        known.Add(master->GetJString(i));
    known.Sort();
    const CJString notOnServer("Not on Server");
    // Adds a candidate unless it is blank, a star tag that is not allowed, "Not on Server", or
    // already held by the set or the list. Case is ignored: for a set tagged "Hard", the
    // candidates "hard", "Fun" and "FUN" add a single "Fun".
    auto offer = [&](const CJString& candidate) {
        const CJString tag = TitleCase(candidate);
        if (tag.IsEmpty() || (IsStarTag(tag) && !stars) || tag.CompareNoCase(notOnServer) == 0)
            return;
        bool held = false;
        for (unsigned int i = 0; i < tags.GetCount() && !held; ++i)
            held = tags[i].CompareNoCase(tag) == 0;
        for (unsigned int i = 1; i < m_AddTagList.GetNumItems() && !held; ++i)
            held = m_AddTagList.GetJString(i).CompareNoCase(tag) == 0;
        if (!held)
            m_AddTagList.Add(tag);
    };
    for (unsigned int i = 0; i < known.GetNumItems(); ++i)
        offer(known.GetJString(i));
    CArrayNonPOD<CJString> own;
    GetCurrentPlayersTags(CStats::Instance(), &own);
    for (unsigned int i = 0; i < own.GetCount(); ++i)
        offer(own[i]);
    // Comes after the real tags. DoAddTag knows this row by its text and opens the edit box
    // instead of adding a tag.
    m_AddTagList.Add(s_OtherTagString);

    // Tags that have run past the pop-up's own column push it to the next row: with "Add Tag" at
    // 300 and the cursor at 320, it goes to "More Tags".
    if (addTag && addTag->m_Position.x < m_TagCursor.x) {
        ++rows;
        m_TagCursor = moreTags;
    }
    // From the third row on there is no pop-up. m_pAddTagPopUp stays null, so no tag can be added
    // until one is deleted and the controls are rebuilt.
    if (rows >= 3)
        return;
    m_pAddTagPopUp = new CJPopUpMenu(this, &m_AddTagList, addTag ? unsigned(addTag->m_Size.x) : 120u, nullptr);
    AddChild(m_pAddTagPopUp, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    if (!m_bCanRate)
        m_pAddTagPopUp->FixWidth();
    Place(m_pAddTagPopUp, m_TagCursor);
    m_pAddTagPopUp->SetCurSel(0, eDoNotNotifyParent);
    m_pAddTagPopUp->SetEnabled(m_bCanRate);
    m_TagControls.push_back(m_pAddTagPopUp);
}

// Puts an edit box, an add button and a discard button where the pop-up was. It uses the cursor
// that AddTagControl left in m_TagCursor, and lists the new controls in m_TagControls so that the
// next rebuild removes them and brings the pop-up back.
void CRateSetWindow::AddOtherTagControl()
{
    const CFrameOverlayPositionMarker* addTag = MarkerOf("Add Tag");
    if (m_pAddTagPopUp) {
        // Taken off the list before it is closed; otherwise the next rebuild would delete a window
        // that Close has already dealt with.
        std::erase(m_TagControls, static_cast<CJWindow*>(m_pAddTagPopUp));
        // The pop-up may still be on the stack of the notification that got here.
        m_pAddTagPopUp->Close();
        m_pAddTagPopUp = nullptr;
    }
    m_pCustomTagEdit = new CJEdit(this);
    m_pCustomTagEdit->SetMaxLength(kMaxCustomTagLength);
    // The separators of the tag lists; "*" marks the catalog's own tags.
    m_pCustomTagEdit->SetNotAllowedCharacters(StarTagsAllowed() ? ";:," : ";:,*");
    AddChild(m_pCustomTagEdit, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    m_pCustomTagEdit->SetPosAndSize(m_TagCursor.x, m_TagCursor.y, addTag ? addTag->m_Size.x : 120,
                                    m_pCustomTagEdit->GetHeight());
    m_TagControls.push_back(m_pCustomTagEdit);

    CFrameOverlayOptions* layout = RateLayout();
    CTextSubstitutionList substitutions;
    int x = m_TagCursor.x + m_pCustomTagEdit->GetWidth() + 4;
    // This button is given no command here: ParentNotify recognises it by its pointer and calls
    // DoAddCustomTag.
    m_pCustomAddButton = layout ? layout->CreateButton("AddTag", &substitutions) : nullptr;
    if (m_pCustomAddButton) {
        m_pCustomAddButton->SetHotKey(kCharEnter);
        AddChild(m_pCustomAddButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        Place(m_pCustomAddButton, CPoint(x, m_TagCursor.y));
        x += m_pCustomAddButton->GetWidth() + 4;
        m_TagControls.push_back(m_pCustomAddButton);
    }
    // Uses the delete button's layout and command again. UINT_MAX lies past the end of the tag
    // list, so DoDeleteMyTag removes nothing and just asks for the rebuild that drops the box.
    if (CJButton* discard = layout ? layout->CreateButton("DeleteTag", &substitutions) : nullptr) {
        discard->SetHotKey(kCharEscape);
        discard->SetCommand(new CObjectFunctionLParamCommand<CRateSetWindow, unsigned int>(
            this, &CRateSetWindow::DoDeleteMyTag, UINT_MAX));
        AddChild(discard, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        Place(discard, CPoint(x, m_TagCursor.y));
        m_TagControls.push_back(discard);
    }
    ActivateChild(m_pCustomTagEdit);
}

void CRateSetWindow::DoAddTag()
{
    if (!m_pAddTagPopUp)
        return;
    const unsigned long row = m_pAddTagPopUp->GetCurSel();
    if (row == 0 || row >= m_AddTagList.GetNumItems())
        return;
    // Copied out of the list, because AddOtherTagControl and the later rebuild change the controls
    // and the list behind it.
    const CJString chosen = m_AddTagList.GetJString(unsigned(row));
    if (chosen.CompareNoCase(s_OtherTagString) == 0) {
        AddOtherTagControl();
        return;
    }
    AppendTag(chosen);
    // The pop-up's notification is still running and a rebuild deletes the pop-up, so the work is
    // left to Update.
    m_bRebuild = true;
}

// Takes the box's text as one or more tags, adds them to the set and makes new ones known in the
// shared tag list. Blank text adds nothing, but the rebuild still follows and replaces the box
// with the pop-up.
void CRateSetWindow::DoAddCustomTag()
{
    if (!m_pCustomTagEdit)
        return;
    CJString text = m_pCustomTagEdit->GetTitleJ();
    CJString cleaned;
    for (unsigned int i = 0; i < text.GetLen(); ++i) {
        const unsigned int c = text.GetCharacter(i);
        // The other separators become ";", so "short,easy:fun" is stored as the three tags
        // "Short;Easy;Fun" after the title case below.
        cleaned += CJString(c == ',' || c == ':' ? ";" : text.Mid(i, 1).GetCharPtr());
    }
    cleaned.ConvertToTitleCase();
    cleaned.LTrim();
    cleaned.RTrim();
    if (!cleaned.IsEmpty()) {
        AppendTag(cleaned);
        CDynamicList* master = CRatingData::GetTagList();
        const CArrayNonPOD<CJString> pieces = Pieces(cleaned, true);
        // Tags not yet in the shared list are added to it, so that AddTagControl can offer them
        // for other sets too. The search first keeps a tag from being listed twice.
        for (unsigned int i = 0; i < pieces.GetCount(); ++i)
            if (!pieces[i].IsEmpty() && master->Find(pieces[i]) == CVirtualArray::NotFound)
                master->Add(pieces[i]);
    }
    // The box holds nothing more to add, whatever happens to the window next.
    m_pCustomTagEdit->SetTitle(CJString());
    m_bRebuild = true;
}

// Removes one tag by its place in the stored string: index 1 of "Hard;Fun;Long" leaves
// "Hard;Long". The split keeps the stored spelling, so the remaining tags are written back
// unchanged. An index past the end only asks for the rebuild.
void CRateSetWindow::DoDeleteMyTag(unsigned int index)
{
    CArrayNonPOD<CJString> tags = Pieces(GetRating()->GetTags(), false);
    if (index < tags.GetCount()) {
        tags.RemoveByIndex(index);
        GetRating()->SetTags(Implode(CJString(";"), &tags));
    }
    m_bRebuild = true;
}

// Makes a search button for each tag of the player or the catalog line, merged without regard to
// case, and lays them out in rows inside the "TagSearchWrap" area. Rebuilt with the tag row,
// because a tag just added or deleted changes this list too.
void CRateSetWindow::AddTagSearchControls()
{
    for (CJButton* button : m_TagSearchButtons)
        delete button;
    m_TagSearchButtons.clear();

    CArrayNonPOD<CJString> tags = Pieces(GetRating()->GetTags(), false);
    if (CCatalogLineFromServer* line = GetCatalogLineFromServer()) {
        const CArrayNonPOD<CJString> lineTags = Pieces(line->m_Tags, false);
        MergeArraysCaseInsensative(&tags, &lineTags);
    }
    CFrameOverlayOptions* layout = RateLayout();
    const CFrameOverlayPositionMarker* wrapMarker = MarkerOf("TagSearchWrap");
    const CFrameOverlayPositionMarker* marker = MarkerOf("TagSearch");
    if (!layout || !wrapMarker || !marker)
        return;
    const int wrapRight = wrapMarker->m_Position.x + wrapMarker->m_Size.x;
    const int wrapBottom = wrapMarker->m_Position.y + wrapMarker->m_Size.y;
    CJButton* previous = nullptr;
    for (unsigned int i = 0; i < tags.GetCount(); ++i) {
        const CJString tag = TitleCase(tags[i]);
        if (tag.IsEmpty())
            continue;
        CTextSubstitutionList substitutions;
        substitutions.AddSubstitution("%s[Tag]", tag);
        CJButton* button = layout->CreateButton("TagSearch", &substitutions);
        if (!button)
            return;
        button->SetCommand(
            new CObjectFunctionLParamCommand<CRateSetWindow, CJString>(this, &CRateSetWindow::DoTagSearch, tag));
        AddChild(button, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        CPoint at = marker->m_Position;
        if (previous)
            at = CPoint(previous->GetPos().right + 2, previous->GetPos().top);
        // With a right edge of 400 and the previous button ending at 350, a button 60 wide would
        // reach 412, so it starts a new row below. The first button is placed even if it is too
        // wide, as there is no row to wrap from.
        if (at.x + button->GetWidth() > wrapRight && previous) {
            at = CPoint(marker->m_Position.x, previous->GetPos().top + button->GetHeight() + 2);
            if (at.y + button->GetHeight() > wrapBottom) {
                // No room below either. The button is not in m_TagSearchButtons yet, so the next
                // rebuild would not find it; it is deleted here, and the remaining tags get no
                // button.
                delete button;
                return;
            }
        }
        Place(button, at);
        m_TagSearchButtons.push_back(button);
        previous = button;
    }
}

// Makes a button for each related set that the catalog knows, stacked downwards from the marker.
// It depends on the catalog line and not on the player's tags, so Update does not repeat it.
void CRateSetWindow::AddAlsoLikeControls()
{
    for (CJButton* button : m_AlsoLikeButtons)
        delete button;
    m_AlsoLikeButtons.clear();
    CCatalogLineFromServer* line = GetCatalogLineFromServer();
    CFrameOverlayOptions* layout = RateLayout();
    const CFrameOverlayPositionMarker* marker = MarkerOf("AlsoLike");
    if (!line || !layout || !marker)
        return;
    const CArrayNonPOD<CJString> ids = Pieces(line->m_AlsoLike, false);
    CPoint at = marker->m_Position;
    // The limit counts pieces and not buttons: if one of the first eight names no known set, at
    // most seven buttons appear and the ninth piece is not tried.
    for (unsigned int i = 0; i < ids.GetCount() && i < kMaxAlsoLikeButtons; ++i) {
        // A piece that is no number names no set; read loosely it would name the player's own
        // sets, whose lines carry no server number.
        unsigned int id = 0;
        if (!ReadAlsoLikeID(ids[i], &id))
            continue;
        CCatalogLineFromServer* alike = CCatalog::Instance()->GetLevelSetByID(id);
        if (!alike)
            continue;
        CTextSubstitutionList substitutions;
        substitutions.AddSubstitution("%s[AlsoLikeName]", CProductInfo::FixProductName(alike->m_Name));
        CJButton* button = layout->CreateButton("AlsoLike", &substitutions);
        if (!button)
            return;
        button->SetCommand(new CObjectFunctionLParamCommand<CRateSetWindow, CJString>(
            this, &CRateSetWindow::DoAlsoLikeSearch, alike->m_Name));
        AddChild(button, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        Place(button, at);
        at.y += button->GetHeight() + 2;
        m_AlsoLikeButtons.push_back(button);
    }
}

void CRateSetWindow::Leave()
{
    // Copied first, because the window may be gone once CloseThenRun returns; nothing after that
    // call reads a member.
    const bool toCatalog = m_bReturnToCatalog;
    CloseThenRun(this, m_pDone);
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->CloseRateSetWindow();
    if (toCatalog)
        OpenCatalogOverMainMenu();
}

void CRateSetWindow::DoContinue()
{
    // Has to come before Leave: the grades and the typed tag are still in the controls, which go
    // with the window.
    SaveRating();
    Leave();
}

void CRateSetWindow::DoAuthorSearch(CJString author)
{
    // The filter is set before DoContinue, which closes the window and may open the catalog.
    // Without a filter the window still saves and closes.
    if (CCatalogFilter* filter = PlayersFilter())
        filter->SearchForAuthor(author);
    DoContinue();
}

void CRateSetWindow::DoTagSearch(CJString tag)
{
    if (CCatalogFilter* filter = PlayersFilter())
        filter->SearchForTag(tag);
    DoContinue();
}

// The search is for sets related to the one just played, so it takes this line's name; the clicked
// set's name is only highlighted among the results. Without a catalog line nothing happens and the
// window stays open.
void CRateSetWindow::DoAlsoLikeSearch(CJString name)
{
    CCatalogLineFromServer* line = GetCatalogLineFromServer();
    if (!line)
        return;
    if (CCatalogFilter* filter = PlayersFilter()) {
        filter->SearchForAlsoLike(line->m_Name);
        filter->HighlightLevelset(name);
    }
    DoContinue();
}

// Carries out the rebuild that the tag commands asked for, once the base class's update is over.
// Several requests before this point cost one rebuild.
void CRateSetWindow::Update(float dt)
{
    CMenuWindow::Update(dt);
    if (m_bRebuild) {
        m_bRebuild = false;
        AddTagControl();
        AddTagSearchControls();
    }
}

// Collects the values for the layout's text first, then draws from back to front: background,
// layout, the first pass of children, the set's picture and the second pass of children, which can
// therefore cover the picture.
void CRateSetWindow::Draw(COffsetClippedProxyFrame* frame)
{
    CTextSubstitutionList substitutions;
    CCatalogLineFromServer* line = GetCatalogLineFromServer();
    CRoundSet* set = CRoundSet::Active();
    if (line) {
        AddTextSubstitutionForAllProperties(&substitutions, line);
    } else if (set) {
        substitutions.AddSubstitution("%s[Name]", set->GetName());
        substitutions.AddSubstitution("%s[Description]", set->GetDescription());
        substitutions.AddSubstitution("%s[Rounds]", set->GetNumRounds());
    }
    CPlayerStatsForRoundSet* record = Record();
    substitutions.AddSubstitution("%s[windowTitle]", record->GetWasSetCompleated()
                                                         ? static_cast<const CJString&>(s_SetCompleteString)
                                                         : static_cast<const CJString&>(s_SetInformationString));
    substitutions.AddSubstitution("%s[PlayerName]", CStats::Instance()->GetCurrentPlayer()->m_Name);
    const unsigned int score = record->m_LastGamePlayed.m_PointsScored;
    const unsigned int best = record->m_CareerBest.m_PointsScored;
    substitutions.AddSubstitution("%d[Score]", score);
    // Shows the higher of the two, in case the career best is below the game just played: a score
    // of 1200 with a best of 900 shows 1200 as both.
    substitutions.AddSubstitution("%d[BestScore]", best > score ? best : score);
    substitutions.AddSubstitution("%d[bricksDestroyed]", record->m_LastGamePlayed.m_BricksDestroyed);
    substitutions.AddSubstitution("%d[livesLost]", record->m_LastGamePlayed.m_BallsLost);
    const unsigned int rings = record->GetTotalRingsFound();
    const unsigned int totalRings = set ? set->GetTotalRings() : 0;
    substitutions.AddSubstitution("%d[RingsCollected]", rings);
    substitutions.AddSubstitution("%d[TotalRings]", totalRings);
    substitutions.AddSubstitution("%d[RingsCollectedPercent]",
                                  ConvertFractionToPercentWithSpecialRounding(float(rings), float(totalRings)));
    CJString time;
    time.FormatTimeHMS(record->m_LastGamePlayed.m_SecondsPlayed);
    substitutions.AddSubstitution("%d[timePlayed]", time);

    DrawBackground(frame);
    DrawForeground(frame);
    // Cleared for each drawing, so the text goes away when the mouse leaves the layout item that
    // gave it.
    m_HoverText = CJString();
    if (CFrameOverlayOptions* layout = RateLayout()) {
        CFrameOverlay::CDrawParams params;
        params.m_pFrame = frame;
        params.m_pSubstitutions = &substitutions;
        CPoint mouse;
        CMouse::Instance().Read(&mouse);
        const CRect& screen = GetScreenRect();
        // The layout works in window coordinates: a mouse at (500,300) over a window at (200,100)
        // is passed as (300,200).
        params.m_MousePosition = CPoint(mouse.x - screen.left, mouse.y - screen.top);
        layout->ApplyToFrame(&params);
        m_HoverText = params.m_ToolTip;
    }
    DrawChildren(frame, false);

    CFrame* picture = line ? line->m_pImage : nullptr;
    // Without a catalog picture, the thumbnail of the level the set names is used. The index comes
    // from the set's data, so it is checked against the number of levels before GetRound.
    if (!picture && set && set->m_RoundToGetImageFrom < set->GetNumRounds())
        if (CBrickLayout* level = set->GetRound(set->m_RoundToGetImageFrom))
            picture = level->GetThumbnail();
    if (picture && picture->GetWidth() > 0) {
        const CPoint at = TopLeftOf("Image2");
        frame->Blit(picture, at.x, at.y, &BlitTrans);
    }
    DrawChildren(frame, true);
}

// The layout's tip goes before the base class's. It was found by the last Draw, so it matches what
// was then under the mouse.
bool CRateSetWindow::UpdateToolTip(const CPoint* point)
{
    if (!m_HoverText.IsEmpty() && point) {
        SetScreenToolTip(0, m_HoverText, -1, -1);
        return true;
    }
    return CMenuWindow::UpdateToolTip(point);
}

// While the tag box is open, Enter adds its text and Escape discards it. Both are taken before the
// base class sees them, so Escape does not reach the window's cancel button, which would save and
// leave.
bool CRateSetWindow::KeyDown(unsigned int character)
{
    if (m_pCustomTagEdit && character == kCharEnter) {
        DoAddCustomTag();
        return true;
    }
    if (m_pCustomTagEdit && character == kCharEscape) {
        DoDeleteMyTag(UINT_MAX);
        return true;
    }
    return CMenuWindow::KeyDown(character);
}

bool CRateSetWindow::ParentNotify(CJWindow* child, CNotifyMessage code)
{
    const bool handled = CMenuWindow::ParentNotify(child, code);
    // The null test also protects the comparisons below: m_pAddTagPopUp and m_pCustomTagEdit are
    // null while not shown, and a null child would match them.
    if (code != eNotifyActivated || !child)
        return handled;
    if (child == m_pAddTagPopUp) {
        DoAddTag();
        return true;
    }
    if (child == m_pCustomTagEdit || (child == m_pCustomAddButton && m_pCustomAddButton)) {
        DoAddCustomTag();
        return true;
    }
    return handled;
}
