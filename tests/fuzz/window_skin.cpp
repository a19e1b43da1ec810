// Window skins (the skin theme of a "JWindowSkin" file, its object text) read as outside data: a
// theme that reads draws a titled frame window with a button on a small screen, every border it
// holds draws its background and its highlight over rectangles of several sizes (some larger than
// the screen, some of a pixel or two), and the theme is written again. The frame list holds what
// the shipped skin names at the shipped sizes (the panel 64 x 64, the buttons 48 x 32), and a
// small power-of-two texture, so a border may ask for more of an image than the image holds.
#include <cstring>
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "FuzzWindowScreen.h"
#include "gui/AlphaTheme.h"
#include "gui/JFrameWindow.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowControls.h"
#include "gui/SegmentedImageSkinBorder.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/OffsetClippedProxyFrame.h"
#include "runtime/MemFile.h"
#include "text/Font.h"
#include "text/FontList.h"

namespace {

void AddFrame(const char* name, unsigned int width, unsigned int height, int hotX, int hotY)
{
    if (DefaultFrameList.Find(name) != CVirtualArray::NotFound)
        return;
    CFrame* frame = new CFrame;
    frame->Initialize(width, height, 32);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            frame->PSet(int(x), int(y), CColor(x * 4 % 256, y * 4 % 256, 90, (x + y) % 2 ? 255 : 128));
    frame->SetUpperLeftOffset(hotX, hotY);
    DefaultFrameList.AddObjectToList(frame, CJString(name));
}

void AddFont(const char* name)
{
    if (FontList.Find(name) != CVirtualArray::NotFound)
        return;
    CFont* font = new CFont;
    font->ResetToDefault();
    font->SetPointSize(8.0f);
    FontList.AddObjectToList(font, CJString(name));
}

// The frames and fonts the shipped skin names, and a texture and a corner of its own. "!None",
// "F0" and the font "Fuzz" are what a theme at its defaults names when the screen layouts' target
// has filled the lists first (the seeds are written so).
void MakeLists()
{
    static bool s_Made = false;
    if (s_Made)
        return;
    s_Made = true;
    OrbFuzz::WindowScreen();
    AddFrame("!None", 1, 1, 0, 0);
    AddFrame("F0", 6, 5, 0, -1);
    AddFrame("Skins/Orbalith/Panel", 64, 64, 0, 0);
    for (const char* button : {"Skins/Orbalith/Button", "Skins/Orbalith/Button Pressed", "Skins/Orbalith/Button Hover"})
        AddFrame(button, 48, 32, 0, 0);
    AddFrame("Skins/Fuzz/Texture", 8, 8, 0, 0);
    AddFrame("Skins/Fuzz/Corner", 6, 5, -6, 0);
    for (const char* font : {"Fuzz", "Fonts/UI Text", "Fonts/UI Heading"})
        AddFont(font);
}

const CRect kRects[] = {CRect(0, 0, 120, 80), CRect(10, 20, 12, 21), CRect(-30, -40, 400, 300), CRect(0, 0, 0, 0)};

// Both passes of the border over each rectangle, with and without the special corner.
void DrawBorder(const CSkinBorder* border, CJWindow* window, COffsetClippedProxyFrame* proxy, CJWindowAlphaTheme* theme)
{
    if (!border)
        return;
    for (const CRect& rect : kRects) {
        border->DrawAnAlphaBackground(window, proxy, &rect, theme);
        border->DrawABorderHighlight(window, proxy, &rect, theme, false);
        border->DrawABorderHighlight(window, proxy, &rect, theme, true);
    }
}

}  // namespace

ORB_FUZZ_TARGET(window_skin)
{
    if (size > 0x10000)
        return 0;
    MakeLists();
    unsigned char* copy = new unsigned char[size ? size : 1];
    std::memcpy(copy, data, size);
    CJString error;
    std::unique_ptr<CObject> object(
        CObject::NewAndLoad(new CMemFileBuf(copy, uint32_t(size), true), 0, nullptr, false, true, false, &error, true));
    if (!object || !object->IsA(CJWindowAlphaTheme::SGetClassInfo()))
        return 0;
    auto* theme = static_cast<CJWindowAlphaTheme*>(object.get());

    OrbFuzz::CWindowScreen& screen = OrbFuzz::WindowScreen();
    {
        CScreenWindow root(&screen.m_Target, &screen.m_Font);
        root.SetSkinTheme(theme);
        CJFrameWindow* frame = new CJFrameWindow(&root, CJString("Skin"));
        root.AddChild(frame, eWinPosKeep, nullptr, 0, 0, 0);
        CJButton* button = new CJButton(frame, "Button", nullptr);
        frame->AddChild(button, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        frame->SetXYPos(20, 20);
        root.Draw();

        if (const CAlphaSkinData* skin = theme->GetSkinData()) {
            COffsetClippedProxyFrame* proxy = root.GetDrawProxy();
            for (const CSkinBorder* border : {skin->m_pWindowBorder, skin->m_pListBoxBorder, skin->m_pButtonBorder,
                                              skin->m_pPressedButtonBorder, skin->m_pHoverButtonBorder}) {
                button->SetupOffsetAndClipForDrawingThisWindow(proxy);
                DrawBorder(border, button, proxy, theme);
                frame->SetupOffsetAndClipForDrawingThisWindow(proxy);
                DrawBorder(border, frame, proxy, theme);
            }
        }
        root.SetSkinTheme(nullptr);
    }
    OrbFuzz::WriteObjectText(*object, false);
    return 0;
}

ORB_FUZZ_SEEDS(window_skin)
{
    MakeLists();
    // The theme at its defaults.
    CJWindowAlphaTheme theme;
    theme.ResetToDefault();
    seeds.push_back(OrbFuzz::WriteObjectText(theme, false));
    // Segmented borders over the shipped names, and one whose borders are higher and wider than
    // its image: 86 and 70 rows of a 64-row panel, and 5000.
    CAlphaSkinData* skin = theme.GetSkinData();
    const auto segmented = [](const char* image, int top, int bottom, int sides) {
        auto* border = new CSegmentedImageSkinBorder;
        border->ResetToDefault();
        border->m_BackgroundImage = DefaultFrameList.Find(image);
        border->m_OverlayImage = DefaultFrameList.Find("Skins/Fuzz/Texture");
        border->m_TopBorderHeight = top;
        border->m_BottomBorderHeight = bottom;
        border->m_LeftBorderWidth = border->m_RightBorderWidth = sides;
        return border;
    };
    delete skin->m_pWindowBorder;
    skin->m_pWindowBorder = segmented("Skins/Orbalith/Panel", 20, 20, 20);
    delete skin->m_pButtonBorder;
    skin->m_pButtonBorder = segmented("Skins/Orbalith/Button", 12, 12, 12);
    seeds.push_back(OrbFuzz::WriteObjectText(theme, false));
    delete skin->m_pWindowBorder;
    skin->m_pWindowBorder = segmented("Skins/Orbalith/Panel", 86, 70, 20);
    delete skin->m_pPressedButtonBorder;
    skin->m_pPressedButtonBorder = segmented("Skins/Orbalith/Button Pressed", 5000, 5000, 70);
    seeds.push_back(OrbFuzz::WriteObjectText(theme, false));
    // Alpha borders with a texture, corners and highlight pieces.
    auto* alpha = new CAlphaSkinBorder;
    alpha->ResetToDefault();
    alpha->m_BackgroundTexture = DefaultFrameList.Find("Skins/Fuzz/Texture");
    alpha->m_TopLeftAlpha = alpha->m_BottomRightAlpha = DefaultFrameList.Find("Skins/Fuzz/Corner");
    alpha->m_TopLeftHighlight = alpha->m_TopCenterHighlight = alpha->m_TopRightHighlight =
        DefaultFrameList.Find("Skins/Fuzz/Corner");
    alpha->m_CenterLeftHighlight = alpha->m_CenterRightHighlight = DefaultFrameList.Find("Skins/Orbalith/Button");
    alpha->m_BottomLeftHighlight = alpha->m_BottomCenterHighlight = alpha->m_BottomRightHighlight =
        DefaultFrameList.Find("Skins/Fuzz/Texture");
    delete skin->m_pListBoxBorder;
    skin->m_pListBoxBorder = alpha;
    seeds.push_back(OrbFuzz::WriteObjectText(theme, false));
}
