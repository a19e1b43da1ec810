// The rate-set window (CRateSetWindow): the current player's statistics of the active level set,
// the three grades and the tags of the player's rating of it, and searches of the catalog by the
// set's author, by its tags and by the sets the catalog says are alike. Laid out by the screen
// layout "Roundset Stats and Rating": every control stands at a marker of that layout and the
// buttons are made from the layout's button items.
#pragma once

#include <vector>

#include "gui/MenuWindow.h"
#include "runtime/JString.h"
#include "runtime/VirtualArray.h"

class CCatalogLineFromServer;
class CCommand;
class CJButton;
class CJEdit;
class CJPopUpMenu;
class CJStatic;
class CRatingData;

class CRateSetWindow : public CMenuWindow {
public:
    // Modal over the parent; the done command (owned, may be null) runs once when the window
    // closes through "Continue" or a search. With returnToCatalog the game goes to the main
    // menu and the catalog opens over it when the window closes.
    CRateSetWindow(const CJWindow* parent, bool returnToCatalog, CCommand* done);
    ~CRateSetWindow() override;

    // The window for the selected level set, not yet opened. Without a current player or without
    // the layout there is nothing to rate: the command runs at once and null is answered.
    static CJWindow* Create(CJWindow* parent, bool fromMenu, CCommand* command);

    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool ParentNotify(CJWindow* child, CNotifyMessage code) override;
    bool UpdateToolTip(const CPoint* point) override;
    // While the custom-tag box is shown, Enter adds its text and Esc discards it (the hot keys of
    // its buttons), before the menu's own keys.
    bool KeyDown(unsigned int character) override;
    using CJWindow::Draw;

    // The catalog's line of the active set (by its name for the statistics), or null.
    CCatalogLineFromServer* GetCatalogLineFromServer() const;

    // ---- Button commands ----
    void DoContinue();
    void DoAuthorSearch(CJString author);
    void DoTagSearch(CJString tag);
    void DoAlsoLikeSearch(CJString name);
    // Removes tag i of the rating; an index past the tags removes nothing. Rebuilds the tags.
    void DoDeleteMyTag(unsigned int index);

    // ---- The rating and the tag controls ----
    void LoadRating();
    void SaveRating();
    void AddTagControl();
    void AddOtherTagControl();
    void AddTagSearchControls();
    void AddAlsoLikeControls();
    void DoAddTag();
    void DoAddCustomTag();

    // ---- What the window shows ----
    bool GetCanRate() const { return m_bCanRate; }
    CJPopUpMenu* GetOverallPopUp() const { return m_pRatingPopUps[0]; }
    CJPopUpMenu* GetFunPopUp() const { return m_pRatingPopUps[1]; }
    CJPopUpMenu* GetGraphicsPopUp() const { return m_pRatingPopUps[2]; }
    // Null while the custom-tag box stands in its place or three rows are in use.
    CJPopUpMenu* GetAddTagPopUp() const { return m_pAddTagPopUp; }
    CDynamicList& GetAddTagList() { return m_AddTagList; }
    CJEdit* GetCustomTagEdit() const { return m_pCustomTagEdit; }
    const std::vector<CJStatic*>& GetTagTexts() const { return m_TagTexts; }
    const std::vector<CJButton*>& GetTagSearchButtons() const { return m_TagSearchButtons; }
    const std::vector<CJButton*>& GetAlsoLikeButtons() const { return m_AlsoLikeButtons; }
    CJButton* GetContinueButton() const { return m_pContinueButton; }
    CJButton* GetAuthorButton() const { return m_pAuthorButton; }
    // The rating being edited (the current player's, of the selected set).
    CRatingData* GetRating() const;

private:
    // Appends the text to the rating's tags with ";" between.
    void AppendTag(const CJString& tag);
    // Runs the done command once, closes the window, tells the playfield and opens the catalog
    // when asked; nothing of the window may be used afterwards.
    void Leave();

    bool m_bCanRate = false;
    bool m_bReturnToCatalog = false;
    CCommand* m_pDone = nullptr;
    CDynamicList m_GradeList;
    CJPopUpMenu* m_pRatingPopUps[3] = {nullptr, nullptr, nullptr};
    CJButton* m_pContinueButton = nullptr;
    CJButton* m_pAuthorButton = nullptr;
    // Every control of the player's tags (texts, delete buttons, the add-tag pop-up or the
    // custom-tag box with its buttons): deleted together on a rebuild.
    std::vector<CJWindow*> m_TagControls;
    std::vector<CJStatic*> m_TagTexts;
    CJPopUpMenu* m_pAddTagPopUp = nullptr;
    CDynamicList m_AddTagList;
    CJEdit* m_pCustomTagEdit = nullptr;
    CJButton* m_pCustomAddButton = nullptr;
    std::vector<CJButton*> m_TagSearchButtons;
    std::vector<CJButton*> m_AlsoLikeButtons;
    CPoint m_TagCursor;
    bool m_bRebuild = false;
    CJString m_HoverText;
};
