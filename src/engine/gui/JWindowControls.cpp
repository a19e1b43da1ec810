// The resize grip, the close notification and the size-only rectangle.
#include "gui/JWindowControls.h"

#include "gui/JFrameWindow.h"
#include "image/OffsetClippedProxyFrame.h"
#include "runtime/Command.h"

namespace {

// The grip's one character (a fraction slash), made once for the program's life.
const CJString& GripGlyph()
{
    static const CJString s_Glyph(0x2044, 1);
    return s_Glyph;
}

}  // namespace

// ---- Resize grip ----

CJResize::CJResize(const CJWindow* parent) : CJWindow(parent, "Resize Control")
{
    // The grip is a square as wide as its glyph, or 0 by 0 without a font. It is measured only
    // here, so a later SetFont leaves the size as it was.
    const int side = m_pFont ? int(m_pFont->GetWidth(0x2044u)) : 0;
    SetSize(side, side);
}

CJResize::~CJResize() = default;

void CJResize::Draw(COffsetClippedProxyFrame* frame)
{
    if (m_pFont)
        m_pFont->Print(frame, 0, 0, GripGlyph(), eJustifyLeft);
}

CSequence* CJResize::GetMouseCursor(const CPoint*) { return GetStandardCursor(eCursorCanResize); }

bool CJResize::MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor)
{
    // Bit 0 is the left button; drags without it are left unconsumed.
    if (!(buttons & 1u))
        return false;
    if (cursor)
        *cursor = GetStandardCursor(eCursorResizing);
    CJFrameWindow* frame = dynamic_cast<CJFrameWindow*>(m_pParent);
    // Under any other kind of parent the drag is still consumed, but nothing is resized.
    if (!frame)
        return true;
    CRect rect = frame->GetPos();
    rect.right += delta->x;
    rect.bottom += delta->y;
    // 12 is right (4) plus bottom (8), the two edges moved above; the top left corner stays put.
    frame->UserResizeWindow(&rect, 12, point);
    return true;
}

// ---- Close notification ----

CCloseNotification::CCloseNotification(CCommand* command)
    : CJWindow(static_cast<const CJWindow*>(nullptr)), m_pCommand(command)
{
}

CCloseNotification::~CCloseNotification()
{
    // Destroy clears the pointer, so this frees only a command that never ran, without executing
    // it.
    delete m_pCommand;
    m_pCommand = nullptr;
}

void CCloseNotification::Destroy()
{
    if (m_bDestroyPending)
        return;
    // The local copy stays valid through Execute, while a nested Destroy finds null and cannot run
    // or free the command again.
    if (CCommand* command = m_pCommand) {
        m_pCommand = nullptr;  // runs once, however the window goes
        command->Execute();
        delete command;
    }
    CJWindow::Destroy();
}

// ---- Size-only rectangle ----

const CRect* LocalPosCRect::operator&() const
{
    // Being static, the rectangle outlives the call, but callers needing two results must copy the
    // first.
    static CRect s_Shared;
    s_Shared = CRect(0, 0, m_Width, m_Height);
    return &s_Shared;
}
