// The drop-down choice controls: CJComboBox (a one-line list box showing the choice, with a
// button that opens a pop-up list below or above it), CJPopUpListBox (the modal pop-up on the
// screen window that hands the choice back) and CJPopUpMenu (a combo box that opens on a click
// anywhere on it).
#pragma once

#include "gui/JListBox.h"

class CJButton;
class CJComboBox;

class CJPopUpListBox : public CJListBox {
public:
    // The pop-up is built over the source without a width limit, sized from its lines, placed on
    // the topmost window below (or above) the combo box, and activated there.
    CJPopUpListBox(const CJWindow* parent, CJComboBox* combo, CVirtualTree* source, const CListFilter* filter);
    ~CJPopUpListBox() override;

    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override;
    bool KeyDown(unsigned int key) override;
    void ActiveMessage(unsigned int active) override;
    // Goes to the combo box rather than to the window parent.
    void NotifyParent(CNotifyMessage code) override;
    void Expand(uint32_t line) override;
    using CJListBox::Draw;

    CJComboBox* GetComboBox() const;
    // The combo box lets go of a pop-up that is closing: it reports nothing more.
    void DetachFromComboBox() { m_pComboBox = nullptr; }

private:
    // Closes the pop-up and gives the combo box the focus; code 0 for a confirmed choice.
    void CloseAndReturn(bool keepSelection, bool confirmed);

    CJWindowPointer m_pComboBox;
    bool m_bKeepOpen = false;
};

class CJComboBox : public CJWindow {
public:
    // width is in layout units: the list and the button together.
    CJComboBox(const CJWindow* parent, CVirtualArray* source, unsigned int width, const CListFilter* filter);
    CJComboBox(const CJWindow* parent, CVirtualTree* source, unsigned int width, const CListFilter* filter);
    ~CJComboBox() override;

    // ---- CJWindow overrides ----
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override;
    bool KeyDown(unsigned int key) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    // Whatever child is named, the list is activated.
    void ActivateChild(CJWindow* child) override;
    void SetTitle(const CJString& title) override;
    const char* GetTitleASCII() override;
    const CJString& GetTitleJ() override;
    void SetPos(CRect* rect) override;
    int GetIntValue() override { return int(GetCurSel()); }
    using CJWindow::SetTitle;

    // ---- Added operations ----
    virtual unsigned long GetCurSel() const;
    virtual CJString GetCurSelString() const;
    virtual CJButton* CreateDownButton(const CJWindow* parent);
    // Slots kept for subclasses; here they do nothing.
    virtual CJButton* CreateDownButton(const CJWindow*, const char*) { return nullptr; }
    virtual int PrintText(COffsetClippedProxyFrame*, int, int, const char*) { return 0; }
    virtual int PrintText(COffsetClippedProxyFrame*, int, int, int, const CJString&) { return 0; }
    virtual int FindPrintedItem(const char*) { return 0; }
    virtual int FindPrintedItemContaining(const char*, unsigned int*) { return 0; }
    virtual int FindPrintedItemContaining(const char*, unsigned int*, bool) { return 0; }

    void SetDataSource(CVirtualArray* source, const CListFilter* filter);
    void Refresh();
    CVirtualTree* GetDataSource() const;
    void SetSortOption(CJListBox::CSortOption sort);
    void SetCurSel(unsigned long node, CNotifyParentOption option);
    void PopUp();
    void ClosePopUp(bool keepSelection);
    void FixWidth();

    CJListBox* GetListBox() const { return m_pListBox; }
    CJPopUpListBox* GetPopUp() const;
    CJButton* GetDownButton() const { return m_pDownButton; }
    bool IsPopUpMenu() const { return m_bIsPopUpMenu; }

protected:
    // Builds the list over the source (array or tree) beside the button, which is owned from
    // now on as a child.
    void InitializeComboBox(CJButton* button, CVirtualArray* array, CVirtualTree* tree, unsigned int width,
                            const CListFilter* filter);

    CJListBox* m_pListBox = nullptr;
    CJWindowPointer m_pPopUp;
    CJButton* m_pDownButton = nullptr;
    int32_t m_TotalWidth = 0;
    bool m_bIsPopUpMenu = false;
    unsigned long m_SelBeforePopUp = CJListBox::kNone;
    // Set once the parts are in place: until then a new size lays nothing out.
    bool m_bBuilt = false;
};

// A combo box that opens on a press anywhere on its display (no caret).
class CJPopUpMenu : public CJComboBox {
public:
    CJPopUpMenu(const CJWindow* parent, CVirtualArray* source, unsigned int width, const CListFilter* filter);
    CJPopUpMenu(const CJWindow* parent, CVirtualTree* source, unsigned int width, const CListFilter* filter);
    ~CJPopUpMenu() override;
};
