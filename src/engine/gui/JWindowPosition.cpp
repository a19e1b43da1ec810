// Window position settings: where a window was left, its size, whether it was open and whether
// its background was transparent, one section per window of the window INI file in the user's
// data folder. A window loads its values once and writes them back when it is deleted.
#include <algorithm>

#include "gui/JScreenWindow.h"
#include "gui/JWindow.h"
#include "runtime/Config.h"

namespace {

// The file is the user's to edit. Saved sizes and places are limited to what a screen can hold
// before any sum is taken, so no value in it can overflow the rectangle arithmetic.
constexpr int kMaxSavedExtent = 16384;

int BoundedPlace(int value) { return std::clamp(value, -kMaxSavedExtent, kMaxSavedExtent); }

}  // namespace

void CJWindow::SavePosition(const char* section, bool saveSize)
{
    if (INIFileName.IsEmpty())
        return;
    const CJString name = section ? CJString(section) : m_Title;
    const char* file = INIFileName.GetCharPtr();
    const char* key = name.GetCharPtr();
    if (saveSize) {
        WriteINIInt(file, key, "Width", m_Rect.GetWidth(), eINILocationUserData);
        WriteINIInt(file, key, "Height", m_Rect.GetHeight(), eINILocationUserData);
    }
    WriteINIInt(file, key, "Position X", m_Rect.left, eINILocationUserData);
    WriteINIInt(file, key, "Position Y", m_Rect.top, eINILocationUserData);
    WriteINIInt(file, key, "Show Window", m_bVisible ? 1 : 0, eINILocationUserData);
    WriteINIInt(file, key, "Transparent Window", m_bTransparentBackground ? 1 : 0, eINILocationUserData);
}

void CJWindow::LoadPosition(const char* section, bool loadSize)
{
    const CJString name = section ? CJString(section) : m_Title;
    m_PositionSection = name;
    m_bSavePositionSize = loadSize;
    if (INIFileName.IsEmpty())
        return;
    const char* file = INIFileName.GetCharPtr();
    const char* key = name.GetCharPtr();
    if (loadSize) {
        const int width = ReadINIInt(file, key, "Width", GetWidth(), eINILocationUserData);
        const int height = ReadINIInt(file, key, "Height", GetHeight(), eINILocationUserData);
        if (height >= 1 && width > 0)
            SetSize(std::min(width, kMaxSavedExtent), std::min(height, kMaxSavedExtent));
    }
    int x = BoundedPlace(ReadINIInt(file, key, "Position X", m_Rect.left, eINILocationUserData));
    int y = BoundedPlace(ReadINIInt(file, key, "Position Y", m_Rect.top, eINILocationUserData));
    const int show = ReadINIInt(file, key, "Show Window", m_bVisible ? 1 : 0, eINILocationUserData);
    const bool transparent =
        ReadINIInt(file, key, "Transparent Window", m_bTransparentBackground ? 1 : 0, eINILocationUserData) != 0;
    SetTransparentBackgroundFlag(transparent);

    const int width = GetWidth();
    const int height = GetHeight();
    if (m_pParent) {
        // The parent's visible edges in its own coordinates, its scroll offset not counted.
        const CRect& visible = m_pParent->m_VisibleRect;
        const CRect& screen = m_pParent->m_ScreenRect;
        const int left = visible.left - screen.left;
        const int top = visible.top - screen.top;
        const int right = visible.right - screen.left;
        const int bottom = visible.bottom - screen.top;
        if (x > right)
            x = right - width;
        if (y > bottom)
            y = bottom - height;
        if (x + width < left)
            x = left;
        if (y + height < top)
            y = top;
    } else {
        const CScreenWindow* screen = CScreenWindow::Active();
        const int screenWidth = screen ? screen->GetWidth() : 0;
        const int screenHeight = screen ? screen->GetHeight() : 0;
        if (x + width < 0)
            x = 0;
        if (x > screenWidth - 1)
            x = screenWidth - width;
        if (y + height < 0)
            y = 0;
        if (y > screenHeight - 1)
            y = screenHeight - height;
    }
    if (x != m_Rect.left || y != m_Rect.top)
        SetXYPos(x, y);
    if ((show != 0) != m_bVisible)
        ShowWindow(show != 0 ? 1u : 0u, eChangeFocus);
    if (m_pParent) {
        CJWindow* root = m_pParent;
        // Windows opened at the same remembered place cascade instead of hiding each other.
        for (int guard = 0; guard < 1000 && root->HasChildAtScreenPos(&m_ScreenRect, this); ++guard)
            SetXYPos(m_Rect.left + 10, m_Rect.top + 10);
    }
}
