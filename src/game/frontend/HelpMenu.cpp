// The help pages and their designer record.
#include "game/frontend/HelpMenu.h"

#include "game/progress/GeneralObjects.h"
#include "gui/JWindowControls.h"
#include "image/OffsetClippedProxyFrame.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Fatal.h"
#include "runtime/LocalizedText.h"

namespace {

CTranslatedJString s_HelpTitle("Help And Information");

CFrameOverlayOptions* LayoutAt(unsigned int index)
{
    // An index past the end of the list gives null, which the callers handle in different ways:
    // Draw leaves that layout out, while RequiredButton treats it as fatal.
    return index < FrameOverlayOptionsList.GetNumItems() ? FrameOverlayOptionsList.GetObject(index) : nullptr;
}

// A button the frame layout must hold: shipped data without it cannot make the page.
CJButton* RequiredButton(CFrameOverlayOptions* layout, const char* name)
{
    CTextSubstitutionList none;
    CJButton* button = layout ? layout->CreateButton(name, &none) : nullptr;
    // A missing layout and a missing button end in the same message, which quotes the button's
    // name, for example: has no button "DoneButton".
    if (!button) {
        CJString text("The help pages' \"Structure Overlay\" has no button \"");
        text += name;
        text += "\"";
        FatalSystemMessage("Invalid help layout", text.GetCharPtr());
    }
    return button;
}

}  // namespace

// ======== The record ========

IMPLEMENT_PERSISTENT_CLASS(CHelpMenuOptions, 1.0f)

void CHelpMenuOptions::AddProperties()
{
    using C = CHelpMenuOptions;
    auto d = Declare<C>();
    d.List("Structure Overlay", &C::m_StructureOverlay, &FrameOverlayOptionsList);
    // The pages are stored as indexes into the layout list. Count, pointer and capacity are three
    // fields of one array and have to agree, so change them only together.
    d.PropertyArray("Page Frame Overlays List", &C::m_NumPageFrameOverlays, &C::m_PageFrameOverlays,
                    CListElement("Page Frame Overlay", &FrameOverlayOptionsList))
        .Capacity(&C::m_PageFrameOverlaysCapacity);
}

CHelpMenuOptions::CHelpMenuOptions() { InitProperties(); }
CHelpMenuOptions::~CHelpMenuOptions() { FreeProperties(); }

CHelpMenuOptions* CHelpMenuOptions::Instance() { return GeneralObjectNamed<CHelpMenuOptions>("Help Menu Options"); }

// ======== The menu ========

COrbalithHelpMenu::COrbalithHelpMenu(const CJWindow* parent)
    : CMenuWindow(parent, static_cast<const CJString&>(s_HelpTitle))
{
    SetSize(800, 600);
    CHelpMenuOptions* options = CHelpMenuOptions::Instance();
    CFrameOverlayOptions* structure = LayoutAt(options->m_StructureOverlay);
    m_pDoneButton = RequiredButton(structure, "DoneButton");
    AddChild(m_pDoneButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    // With one page or none there is nothing to turn to, and both pointers stay null. ParentNotify
    // may still compare against them, because it turns a null sender away first.
    if (options->m_NumPageFrameOverlays >= 2) {
        m_pNextButton = RequiredButton(structure, "NextButton");
        AddChild(m_pNextButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        m_pPrevButton = RequiredButton(structure, "PrevButton");
        AddChild(m_pPrevButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        // The menu starts on page 0, so there is no page to go back to yet. Next can stay enabled
        // because at least two pages exist here.
        m_pPrevButton->SetEnabled(false);
    }
    ActivateChild(m_pDoneButton);
    // Done is both the default and the cancel button, so accepting and cancelling both lead to the
    // Close in ParentNotify.
    SetDefaultButton(m_pDoneButton);
    SetCancelButton(m_pDoneButton);
}

COrbalithHelpMenu::~COrbalithHelpMenu() = default;

unsigned int COrbalithHelpMenu::GetNumPages() const { return CHelpMenuOptions::Instance()->m_NumPageFrameOverlays; }

void COrbalithHelpMenu::AddPageSubstitutions(CTextSubstitutionList* substitutions) const
{
    const unsigned int pages = GetNumPages();
    // m_Page counts from 0 and the shown number from 1: on the third of five pages m_Page is 2,
    // and the layout gets 3, 5 and 1.
    substitutions->AddSubstitution("%d[pagenumber]", m_Page + 1);
    substitutions->AddSubstitution("%d[numpages]", pages);
    substitutions->AddSubstitution("%d[showpagenumbers]", pages >= 2 ? 1 : 0);
}

void COrbalithHelpMenu::Draw(COffsetClippedProxyFrame* frame)
{
    CHelpMenuOptions* options = CHelpMenuOptions::Instance();
    CTextSubstitutionList substitutions;
    AddPageSubstitutions(&substitutions);
    // The order sets what covers what: the frame layout first, the page over it and the buttons
    // last, so that a page's artwork cannot hide them.
    if (CFrameOverlayOptions* structure = LayoutAt(options->m_StructureOverlay))
        structure->ApplyToFrame(frame, &substitutions, false);
    // This check also covers an empty page list: with no pages 0 < 0 fails, the array is not read
    // and only the frame layout and the buttons are drawn.
    if (m_Page < options->m_NumPageFrameOverlays)
        if (CFrameOverlayOptions* page = LayoutAt(options->m_PageFrameOverlays[m_Page]))
            page->ApplyToFrame(frame, nullptr, false);
    DrawChildren(frame, false);
    DrawChildren(frame, true);
}

bool COrbalithHelpMenu::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (code != eNotifyActivated || !sender)
        return CMenuWindow::ParentNotify(sender, code);
    if (sender == m_pDoneButton) {
        Close();
        return true;
    }
    const unsigned int pages = GetNumPages();
    if (sender == m_pNextButton) {
        // Tested before the step so that m_Page cannot pass the last page. With three pages, the
        // first press goes from 0 to 1 and Next stays enabled; the second goes from 1 to 2, and 2
        // + 1 >= 3 disables it.
        if (m_Page + 1 < pages) {
            ++m_Page;
            // Next and Previous are made together, so a press on one proves that the other exists.
            m_pPrevButton->SetEnabled(true);
        }
        if (m_Page + 1 >= pages)
            m_pNextButton->SetEnabled(false);
        return true;
    }
    if (sender == m_pPrevButton) {
        // m_Page is unsigned: stepping down from 0 would wrap round to a huge page number.
        if (m_Page > 0) {
            --m_Page;
            m_pNextButton->SetEnabled(true);
        }
        if (m_Page == 0)
            m_pPrevButton->SetEnabled(false);
        return true;
    }
    return CMenuWindow::ParentNotify(sender, code);
}
