// The push button: press, release, double click and repeat handling, hover tracking with its
// commands, sounds and smooth growth, radio-group rings, images, the tool tip, and drawing
// through the theme's button skin.
#include <algorithm>
#include <cmath>

#include "gui/AlphaTheme.h"
#include "gui/JWindowControls.h"
#include "gui/SkinTheme.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/OffsetRotateScaleProxyFrame.h"
#include "runtime/Command.h"
#include "runtime/LevelEditorState.h"
#include "sound/SoundList.h"

namespace {

// The slot owns its command. Setting the same one again must leave it alone, or the slot would
// hold a deleted object.
void ReplaceCommand(CCommand*& slot, CCommand* command)
{
    if (slot == command)
        return;
    delete slot;
    slot = command;
}

int RoundToNearest(float value) { return int(std::floor(value + 0.5f)); }

}  // namespace

// ---- Construction ----

CJButton::CJButton(const CJWindow* parent) : CJWindow(parent) { ConstructButton(nullptr); }

CJButton::CJButton(const CJWindow* parent, const CJString* title, CJButton* group) : CJWindow(parent, title)
{
    ConstructButton(group);
}

CJButton::CJButton(const CJWindow* parent, const char* title, CJButton* group) : CJWindow(parent, title)
{
    ConstructButton(group);
}

CJButton::CJButton(const CJWindow* parent, const CJString& title, CJButton* group) : CJWindow(parent, title)
{
    ConstructButton(group);
}

void CJButton::ConstructButton(CJButton* group)
{
    m_bOwnToolTip = true;
    m_bHotKeyTarget = true;
    m_bFramed = true;
    // The skin has to exist before FixSize, which takes the size from it and does nothing without
    // one.
    if (m_pSkinTheme)
        m_pSkin = m_pSkinTheme->CreateButtonSkin(this);
    FixSize();
    if (group) {
        // The group is a ring linked one way, and any member may be passed in. B joining a lone A
        // gives A, B, A; C joining through A then goes in right after it: A, C, B, A.
        m_pNextInGroup = group->m_pNextInGroup;
        group->m_pNextInGroup = this;
        if (!m_pNextInGroup)
            m_pNextInGroup = group;
        group->m_bTargetable = false;
        m_bTargetable = false;
    } else {
        m_bTargetable = true;
    }
}

CJButton::~CJButton()
{
    // Leave the group ring, so no member is left pointing at a deleted button.
    if (m_pNextInGroup) {
        CJButton* before = m_pNextInGroup;
        while (before->m_pNextInGroup != this)
            before = before->m_pNextInGroup;
        // In a ring of two, the member before is also the one after. It gets null, which means no
        // group, rather than a link to itself.
        before->m_pNextInGroup = m_pNextInGroup == before ? nullptr : m_pNextInGroup;
        m_pNextInGroup = nullptr;
    }
    delete m_pCommand;
    delete m_pDoubleClickCommand;
    delete m_pEnterCommand;
    delete m_pLeaveCommand;
    delete m_pSkin;
    m_pCommand = m_pDoubleClickCommand = m_pEnterCommand = m_pLeaveCommand = nullptr;
    m_pSkin = nullptr;
}

// ---- Settings ----

void CJButton::SetCommand(CCommand* command) { ReplaceCommand(m_pCommand, command); }
void CJButton::SetDoubleClickCommand(CCommand* command) { ReplaceCommand(m_pDoubleClickCommand, command); }
void CJButton::SetOnHoverCommand(CCommand* command) { ReplaceCommand(m_pEnterCommand, command); }
void CJButton::SetOnExitHoverCommand(CCommand* command) { ReplaceCommand(m_pLeaveCommand, command); }

void CJButton::SetToolTip(const CJString* text, CToolTipOption option)
{
    m_ToolTipText = text ? *text : CJString();
    m_ToolTipOption = option;
    m_UnderlineStart = -1;
}

void CJButton::SetToolTip(const char* text, CToolTipOption option)
{
    const CJString converted(text);
    SetToolTip(&converted, option);
}

void CJButton::SetForceTextOverlay(bool force)
{
    m_bForceTextOverlay = force;
    m_ToolTipText.Empty();
    m_ToolTipOption = 1;
}

void CJButton::SetHoverScaleMultiplier0to1(float scale, float adjustTime)
{
    m_HoverScale = scale < 0.0f ? 0.0f : (scale > 1.0f ? 1.0f : scale);
    m_HoverAdjustTime = adjustTime > 0.0f ? adjustTime : 0.0f;
    if (std::isnan(adjustTime))
        m_HoverAdjustTime = 0.0f;
    // Both comparisons above are false for NaN, so it would have gone through the limits
    // unchanged.
    if (std::isnan(scale))
        m_HoverScale = 0.0f;
}

float CJButton::GetHoverGrowthFactor() const
{
    if (!(m_HoverScale > 0.0f))
        return 1.0f;
    if (!(m_HoverAdjustTime > 0.0f))
        return m_bMouseInControl ? 1.0f + m_HoverScale : 1.0f;  // no time to grow: at once
    // A scale of 0.2 with m_HoverTime at 0.1 of 0.4 gives 1.05, and 1.2 once the time is full. The
    // test above has already ruled out a division by zero.
    return 1.0f + m_HoverScale * m_HoverTime / m_HoverAdjustTime;
}

void CJButton::FixSize()
{
    if (m_pSkin)
        m_pSkin->CalculateSize();
}

bool CJButton::HandleSkinMessage(CMessage* message) { return m_pSkin ? m_pSkin->HandleMessage(message) : false; }

// In a group, setting a button clears the others that are set and makes this one targetable. The
// nested SetValue(0) takes the other branch, so it does not walk the ring again. Clearing a button
// sets no other in its place, so a group can have nothing set.
void CJButton::SetValue(unsigned int value)
{
    m_Value = value;
    if (!m_pNextInGroup)
        return;
    if (value) {
        m_bTargetable = true;
        for (CJButton* member = m_pNextInGroup; member && member != this; member = member->m_pNextInGroup)
            if (member->GetValue())
                member->SetValue(0u);
    } else {
        m_bTargetable = false;
    }
}

bool CJButton::WasPressed()
{
    const bool was = m_bWasPressed;
    m_bWasPressed = false;
    return was;
}

// ---- Pressing ----

void CJButton::Pressed()
{
    PlayPressedSound();
    PressedSilent();
}

void CJButton::PressedSilent()
{
    m_bWasPressed = true;
    // Draw is what clears the flash, so a hidden button would keep it and flash when next shown.
    if (IsVisibleRecursive())
        m_bPressFlash = true;
    // A command takes the place of the notification: the parent hears of the press from here only
    // when there is none.
    if (m_pCommand)
        m_pCommand->Execute();
    else
        NotifyParent(eNotifyActivated);
}

void CJButton::PlayPressedSound() { PlayInterfaceSound(kSoundButtonAction); }

namespace {

// The sound-list entry of an alpha theme's hover sound (0: none, and for other themes).
unsigned int HoverSoundOf(CSkinTheme* theme, bool entering)
{
    if (!theme || !theme->IsA(CJWindowAlphaTheme::SGetClassInfo()))
        return 0;
    const CAlphaSkinData* data = static_cast<CJWindowAlphaTheme*>(theme)->GetSkinData();
    if (!data)
        return 0;
    return entering ? data->m_EnterHoverSound : data->m_ExitHoverSound;
}

}  // namespace

void CJButton::PlayHoverSound()
{
    if (const unsigned int sound = HoverSoundOf(m_pSkinTheme, true))
        SoundList.Play(sound);
}

void CJButton::PlayExitHoverSound()
{
    if (const unsigned int sound = HoverSoundOf(m_pSkinTheme, false))
        SoundList.Play(sound);
}

bool CJButton::ActivatedByShortcutMessage()
{
    if (!m_bEnabled)
        return false;
    Pressed();
    return true;
}

void CJButton::AutoSetEnabled()
{
    if (m_pCommand && m_pCommand->GetHasCanExecuteFunction())
        m_bEnabled = m_pCommand->GetCanExecute();
}

// ---- Pointer ----

bool CJButton::IsLocalPointInImpage(const CPoint& point, CFrameInterface* image)
{
    if (!image)
        return false;
    const CPoint& scroll = GetScrollOffset();
    // The offset turns a local point into the image's own coordinates: after SetImages has placed
    // images whose bounds start at 40, local x 5 is looked up at 45.
    return image->Touching(point.x + scroll.x, point.y + scroll.y);
}

bool CJButton::IsLocalPointInControl(const CPoint& point)
{
    if (point.x < 0 || point.x >= m_ContentWidth || point.y < 0 || point.y >= m_ContentHeight)
        return false;
    // With both a pressed and a hover image the pressed one decides, so a point inside the
    // rectangle can still miss the button.
    if (m_pPressedImage && m_pHoverImage)
        return IsLocalPointInImpage(point, m_pPressedImage);
    return true;
}

bool CJButton::IsScreenPointInControl(const CPoint& point)
{
    CPoint local;
    ScreenToLocal(&point, &local);
    const CPoint& scroll = GetScrollOffset();
    local.x -= scroll.x;
    local.y -= scroll.y;
    return IsLocalPointInControl(local);
}

bool CJButton::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    if (button == eLeftButton && m_bPressed)
        return true;
    if (CJWindow::MouseDown(button, point))
        return true;
    if (button == eLeftButton && IsScreenPointInControl(*point)) {
        m_bPressed = true;
        // Set here because MouseUp presses only with the pointer inside, and no move need come
        // first. The next MouseMoved inside then sees no change, so the enter command does not run
        // for this.
        m_bMouseInControl = true;
        if (m_bAutoRepeat)
            CJWindow::RequestMouseAutoRepeats(0, 0);
        return true;
    }
    return false;
}

bool CJButton::MouseUp(CMouseButtonNumber button, CPoint* point)
{
    const bool answer = CJWindow::MouseUp(button, point);
    if (button != eLeftButton || !m_bPressed)
        return answer;
    m_bPressed = false;
    // The release is what presses, and only with the pointer still inside. After auto repeats it
    // is skipped, or holding the button would end in one press too many.
    if (m_bMouseInControl && !ThisButtonHadAnAutoRepeat())
        Pressed();
    return true;
}

bool CJButton::MouseDownAutoRepeat(CMouseButtonNumber, CPoint*)
{
    Pressed();
    return true;
}

bool CJButton::MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled)
{
    if (CJWindow::MouseDoubleClick(button, point, handled))
        return true;
    if (button == eLeftButton && m_pDoubleClickCommand) {
        m_pDoubleClickCommand->Execute();
        return true;
    }
    return false;
}

bool CJButton::MouseMoved(CPoint* point, CPoint* delta, CSequence** cursor)
{
    if (CJWindow::MouseMoved(point, delta, cursor))
        return true;
    const bool wasInside = m_bMouseInControl;
    CPoint test = *point;
    // A grown button reaches past its rectangle, so while the pointer is inside, its distance from
    // the centre is shrunk before the test. With a rectangle from 100 to 200 and a scale of 0.2, x
    // = 210 is tested as 198 and still counts, while 215 is tested as 202 and does not. A scale of
    // 1 is left out: each point would land on the centre and the pointer could not leave.
    if (wasInside && m_HoverScale != 1.0f) {
        const CRect& v = m_VisibleRect;
        const int cx = v.left + RoundToNearest(float(v.GetWidth()) * 0.5f);
        const int cy = v.top + RoundToNearest(float(v.GetHeight()) * 0.5f);
        const float keep = 1.0f - m_HoverScale;
        test.x = cx + int(float(point->x - cx) * keep);
        test.y = cy + int(float(point->y - cy) * keep);
    }
    m_bMouseInControl = m_VisibleRect.PtInRect(test.x, test.y) && IsScreenPointInControl(test);
    if (IsEnabledRecursive() && wasInside != m_bMouseInControl) {
        if (m_bMouseInControl) {
            if (m_pEnterCommand)
                m_pEnterCommand->Execute();
            PlayHoverSound();
        } else {
            if (m_pLeaveCommand)
                m_pLeaveCommand->Execute();
            PlayExitHoverSound();
        }
    }
    return false;
}

bool CJButton::UpdateToolTip(const CPoint* point)
{
    if (point && IsScreenPointInControl(*point)) {
        if (m_ToolTipText.IsEmpty())
            return CJWindow::UpdateToolTip(point);
        SetScreenToolTip(m_ToolTipOption, unsigned(m_UnderlineStart), m_ToolTipText, -1, -1,
                         unsigned(m_UnderlineLength));
        return true;
    }
    return m_pParent ? m_pParent->UpdateToolTip(point) : false;
}

// ---- Keys ----

bool CJButton::KeyDown(unsigned int character)
{
    // These keys act here only while the level editor is active. Right and Left make the neighbour
    // in the ring the active child and then press it; Left has to walk round to find the member
    // before.
    if (IsLevelEditorActive()) {
        if (character == ' ') {
            Pressed();
            return true;
        }
        if (m_pNextInGroup && character == kCharRight) {
            CJButton* next = m_pNextInGroup;
            if (m_pParent)
                m_pParent->ActivateChild(next);
            next->Pressed();
            return true;
        }
        if (m_pNextInGroup && character == kCharLeft) {
            CJButton* before = m_pNextInGroup;
            while (before->m_pNextInGroup != this)
                before = before->m_pNextInGroup;
            if (m_pParent)
                m_pParent->ActivateChild(before);
            before->Pressed();
            return true;
        }
    }
    return CJWindow::KeyDown(character);
}

// ---- Update and drawing ----

void CJButton::Update(float dt)
{
    CJWindow::Update(dt);  // a deferred close only marks the button: it is still here
    if (!(m_HoverScale > 0.0f))
        return;
    // Time runs up and down at the same rate from where it stands, so a button left while half
    // grown shrinks from that size. The lower limit gives exactly 0, so the factor is exactly 1
    // again and Draw takes its unscaled path.
    if (m_bMouseInControl)
        m_HoverTime = std::min(m_HoverTime + dt, m_HoverAdjustTime);
    else
        m_HoverTime = std::max(m_HoverTime - dt, 0.0f);
}

void CJButton::Draw(COffsetClippedProxyFrame* frame)
{
    const float factor = GetHoverGrowthFactor();
    if (factor == 1.0f) {
        if (m_pSkin)
            m_pSkin->Draw(frame);
        // Cleared after the skin has drawn, so the flash lasts for one drawing.
        m_bPressFlash = false;
        CJWindow::Draw(frame);
        return;
    }
    CRect clip;
    frame->GetClippingRect(&clip);
    const float width = float(clip.GetWidth());
    const float height = float(clip.GetHeight());
    // Half of the growth goes to each side, rounded up so no edge is cut off: a width of 100 at
    // 1.05 grows by 5, hence 3 a side.
    const int growX = int(std::ceil((factor * width - width) * 0.5f));
    const int growY = int(std::ceil((factor * height - height) * 0.5f));
    CRect grown(clip.left - growX, clip.top - growY, clip.right + growX, clip.bottom + growY);
    frame->SetClippingRect(&grown);
    COffsetRotateScaleProxyFrame scaled;
    scaled.SetTarget(frame);
    scaled.SetCenterOfScaleAndRotation(CFPoint(float(GetWidth()) * 0.5f, float(GetHeight()) * 0.5f));
    scaled.SetScale(factor);
    COffsetClippedProxyFrame wrapped(&scaled);
    if (m_pSkin)
        m_pSkin->Draw(&wrapped);
    m_bPressFlash = false;
    CJWindow::Draw(&wrapped);
}

// ---- Images ----

void CJButton::SetImage(CFrame* image, bool isPressedImage, bool isCentred)
{
    m_bImageCentred = isCentred;
    // The button keeps the pointer alone, so the image has to outlive its use here. Null takes the
    // image away and leaves size and tool tip as they are.
    if (isPressedImage)
        m_pPressedImage = image;
    else
        m_pNormalImage = image;
    if (!image)
        return;
    // The margin must go before the size is worked out: a button given a pressed image here
    // becomes exactly as large as that image.
    if (isPressedImage) {
        m_bFramed = false;
        m_SpaceAroundText = 0;
    }
    SetSize(int(image->GetWidth()) + 2 * m_SpaceAroundText, int(image->GetHeight()) + 2 * m_SpaceAroundText);
    if (m_pParent)
        m_pParent->GrowToFit(this, unsigned(kDefaultSpacing));
    TakeTitleAsToolTip(1);
}

void CJButton::SetImages(CFrame* normal, CFrame* pressed, CFrame* hover, bool isPositionedByImages, int x, int y)
{
    m_pNormalImage = normal;
    m_pPressedImage = pressed;
    m_pHoverImage = hover;
    CRect bounds;
    bool any = false;
    for (CFrame* image : {normal, pressed, hover}) {
        if (!image)
            continue;
        CRect r;
        image->GetClippingRect(&r);
        // The first image replaces the initial bounds instead of being merged with them, so they
        // cannot stretch the result. Images at 40 to 80 and 42 to 90 give 40 to 90.
        if (!any) {
            bounds = r;
            any = true;
        } else {
            bounds.left = std::min(bounds.left, r.left);
            bounds.top = std::min(bounds.top, r.top);
            bounds.right = std::max(bounds.right, r.right);
            bounds.bottom = std::max(bounds.bottom, r.bottom);
        }
    }
    if (pressed) {
        m_bFramed = false;
        m_SpaceAroundText = 0;
    }
    SetSize(bounds.GetWidth() + 2 * m_SpaceAroundText, bounds.GetHeight() + 2 * m_SpaceAroundText);
    if (isPositionedByImages) {
        m_bFramed = false;
        m_SpaceAroundText = 0;
        // The corner of the bounds moves the button and is also its scroll offset, which is how
        // IsLocalPointInImage gets back to the images' own coordinates.
        SetXYPos(x + bounds.left, y + bounds.top);
        SetScrollOffsetUnclamped(bounds.left, bounds.top);
    }
    if (m_pParent)
        m_pParent->GrowToFit(this, unsigned(kDefaultSpacing));
    TakeTitleAsToolTip(m_HotKeyLength ? m_HotKeyLength : (m_HotKey ? 1 : 0));
}

void CJButton::TakeTitleAsToolTip(int underlineLength)
{
    if (!m_ToolTipText.IsEmpty() || m_Title.IsEmpty())
        return;
    m_ToolTipText = m_Title;
    m_ToolTipOption = 1;
    // An index of 255 stands for no hot key position and becomes -1, the value SetToolTip also
    // stores for a text without an underline.
    m_UnderlineStart = m_HotKeyIndex == 255 ? -1 : int32_t(m_HotKeyIndex);
    m_UnderlineLength = underlineLength;
}
