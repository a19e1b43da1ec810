// The quest select window, the campaign's first step: the quests of the list "Quests" as a
// column of buttons (laid out by the layout "Quest Select") with their finished and all-rings
// marks, the second quest locked until the standard one is finished, the hovered quest's name
// and description, the current player's name and rank, and a way to change the player.
#pragma once

#include <vector>

#include "gui/MenuWindow.h"

class CJButton;

class CQuestSelectWindow : public CMenuWindow {
public:
    explicit CQuestSelectWindow(const CJWindow* parent);
    ~CQuestSelectWindow() override;

    static CJWindow* Create(CJWindow* parent) { return new CQuestSelectWindow(parent); }
    // The order of the list: ascending "Sort Rank", equal ranks by translated name without
    // regard to case (qsort-style answer over quest indexes).
    static int SortCompairQuests(unsigned int a, unsigned int b);

    void Update(float dt) override { CMenuWindow::Update(dt); }
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool KeyDown(unsigned int key) override;
    using CJWindow::Draw;

    void AddControls();
    void RemoveChildrenAndAddControls();
    void DoBack();
    void DoChangePlayer();
    void DoSelectQuest(unsigned int quest);
    void DoSelectQuestAndBegin(unsigned int quest);

    unsigned int GetHoveredQuest() const { return m_HoveredQuest; }
    CJButton* GetBackButton() const { return m_pBackButton; }
    CJButton* GetChangePlayerButton() const { return m_pChangePlayerButton; }
    // The quest buttons in list order, and the quest index of each.
    const std::vector<CJButton*>& GetQuestButtons() const { return m_QuestButtons; }
    const std::vector<unsigned int>& GetButtonQuests() const { return m_ButtonQuests; }

private:
    unsigned int m_HoveredQuest = 0;
    CJButton* m_pBackButton = nullptr;
    CJButton* m_pChangePlayerButton = nullptr;
    std::vector<CJButton*> m_QuestButtons;
    std::vector<unsigned int> m_ButtonQuests;
};
