// The toolkit's menus: a menu bar along the top of an editor window, pull-down menus hanging from
// its items, and context menus opened at the pointer. A menu's children are its items; an item
// runs a command or opens a sub-menu that it owns and keeps between uses. Choosing an item
// closes the chain of open menus up to the top pull-down; a bar stays.
#pragma once

#include "gui/JFrameWindow.h"

class CCommand;
class CJMenuItem;

class CJMenu : public CJSolidWindow {
public:
    explicit CJMenu(const CJWindow* parent);
    ~CJMenu() override;

    // ---- CJWindow overrides ----
    void Draw(COffsetClippedProxyFrame* frame) override;
    // A sub-menu goes back into its item (out of the window tree); a top menu is destroyed.
    bool Close() override;
    bool KeyDown(unsigned int key) override;
    void ActiveMessage(unsigned int active) override;
    using CJWindow::Draw;

    // ---- Added operations ----
    // Places a sub-menu that an item of this menu opens.
    virtual void OpenSubMenu(CJMenuItem* item, CJMenu* sub);
    virtual void AddItem(CJMenuItem* item) = 0;
    // Closes this menu and, through its parent item, the menus above it; false when one refused.
    virtual bool CloseAll();
    // Runs before a chosen item's command.
    virtual void ExecuteItemPreMessage() {}

    // Adds a separator unless the menu is empty or already ends with one.
    void AddSeparator();
    CJMenuItem* GetParentItem() const { return m_pParentItem; }
    // The active item, or null.
    CJMenuItem* GetActiveItem() const;

protected:
    friend class CJMenuItem;

    // Adds a sub-menu as the first child of host at the screen point (x, y), kept inside.
    void PlaceSubMenu(CJWindow* host, CJMenu* sub, int x, int y);

    CJMenuItem* m_pParentItem = nullptr;
};

// A row of items that never closes.
class CJMenuBar : public CJMenu {
public:
    explicit CJMenuBar(const CJWindow* parent);
    ~CJMenuBar() override;
    bool Close() override { return false; }
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool KeyDown(unsigned int key) override;
    void OpenSubMenu(CJMenuItem* item, CJMenu* sub) override;
    void AddItem(CJMenuItem* item) override;
};

// A modal column of items; a press outside it closes the chain.
class CJPullDownMenu : public CJMenu {
public:
    explicit CJPullDownMenu(const CJWindow* parent);
    ~CJPullDownMenu() override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool KeyDown(unsigned int key) override;
    void AddItem(CJMenuItem* item) override;
    // Hides itself before the chosen command runs.
    void ExecuteItemPreMessage() override;
};

class CJMenuItem : public CJWindow {
public:
    // The command is owned (may be null).
    CJMenuItem(const CJWindow* parent, CCommand* command);
    ~CJMenuItem() override;

    // ---- CJWindow overrides ----
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override;
    bool MouseMoved(CPoint* point, CPoint* delta, CSequence** cursor) override;
    // Hot keys reach the items of a closed sub-menu too.
    bool ShortcutKeyDown(unsigned int key) override;
    bool ActivatedByShortcutMessage() override;
    // Enabled exactly when the command can run, for commands that can tell.
    void AutoSetEnabled() override;
    using CJWindow::Draw;

    // ---- Added operations ----
    virtual bool CloseAll();
    virtual bool IsSeparator() const { return false; }

    // Owned from now on; the previously stored sub-menu is deleted.
    void SetSubMenu(CJMenu* sub, bool showArrow);
    // Opens the sub-menu, or runs the command and closes the chain of menus.
    void Execute();
    CJMenu* GetMenu() const;
    CJMenu* GetSubMenu() const { return m_pSubMenu; }
    CJMenu* GetOpenSubMenu() const { return m_pOpenSubMenu; }
    CCommand* GetCommand() const { return m_pCommand; }
    bool IsHighlighted() const { return m_bHighlighted; }

protected:
    friend class CJMenu;

    bool m_bHighlighted = false;
    CJMenu* m_pOpenSubMenu = nullptr;
    CCommand* m_pCommand = nullptr;
    CJMenu* m_pSubMenu = nullptr;
    bool m_bShowArrow = false;
};

class CJTextMenuItem : public CJMenuItem {
public:
    // '&' in the title marks the hot key; a non-zero hotKey is set (and shown when the title
    // lacks it).
    CJTextMenuItem(const CJWindow* parent, const char* title, CCommand* command, unsigned int hotKey);
    ~CJTextMenuItem() override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    // Also sizes the item to its text.
    void SetTitle(const CJString& title) override;
    using CJWindow::Draw;
    using CJWindow::SetTitle;
};

// A thin bevel between groups of items; it takes neither focus nor input.
class CSeparatorMenuItem : public CJMenuItem {
public:
    CSeparatorMenuItem();
    ~CSeparatorMenuItem() override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool IsSeparator() const override { return true; }
    using CJWindow::Draw;
};
