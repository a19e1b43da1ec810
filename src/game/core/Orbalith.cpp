// The game object and the game's set-up.
#include "game/core/Orbalith.h"

#include "app/GameBaseServices.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "app/SlideShow.h"
#include "app/ConfigControl.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/OrbalithControls.h"
#include "game/core/Playfield.h"
#include "game/effects/Backgrounds.h"
#include "game/effects/ParticleGenerators.h"
#include "game/powerups/PowerUps.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowServices.h"
#include "gui/SkinTheme.h"
#include "blit/BlitNormal.h"
#include "image/BlitX.h"
#include "image/DirtyRectFrame.h"
#include "image/FrameFilterRLEColor0.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "image/StandAloneFrame.h"
#include "layout/FrameOverlayServices.h"
#include "object/ClassRecordTable.h"
#include "object/GeneralObjectArray.h"
#include "platform/ScreenFrame.h"
#include "platform/WindowSDL.h"
#include "runtime/CPUInfo.h"
#include "runtime/Config.h"
#include "runtime/CoreMessages.h"
#include "runtime/Hal.h"
#include "runtime/LocalizedText.h"
#include "sound/Audio.h"
#include "text/FontList.h"

extern const CClassRecordTable g_ClassRecordTable_core;

COrbalith* pOrbalithTheGame = nullptr;
CSlideShow* pSplashScreenSlideShow = nullptr;
CFrameList UiTextureFrameList(CStandAloneFrame::SGetClassInfo());

namespace {

// The standard cursors and the sequences that show them; types without a shipped sequence fall
// back to entry 0.
struct CCursorName {
    CJWindow::CMouseCursorType m_Type;
    const char* m_Sequence;
};
const CCursorName kCursorNames[] = {
    {CJWindow::eCursorDefault, "MouseCursor"},
    {CJWindow::eCursorText, "Text Cursor"},
    {CJWindow::eCursorSetX, "Set X Cursor"},
    {CJWindow::eCursorSetY, "Set Y Cursor"},
    {CJWindow::eCursorSetXY, "Set XY Cursor"},
    {CJWindow::eCursorCanMove, "Can Move Cursor"},
    {CJWindow::eCursorMoving, "Moving Cursor"},
    {CJWindow::eCursorCanMoveX, "Can Move X Cursor"},
    {CJWindow::eCursorMovingX, "Moving X Cursor"},
    {CJWindow::eCursorCanMoveY, "Can Move Y Cursor"},
    {CJWindow::eCursorMovingY, "Moving Y Cursor"},
    {CJWindow::eCursorCanResize, "Can Resize Cursor"},
    {CJWindow::eCursorResizing, "Resizing Cursor"},
    {CJWindow::eCursorCanResizeOther, "Can Resize Other Cursor"},
    {CJWindow::eCursorResizingOther, "Resizing Other Cursor"},
    {CJWindow::eCursorPageUp, "Page Up Cursor"},
    {CJWindow::eCursorPageDown, "Page Down Cursor"},
    {CJWindow::eCursorPageLeft, "Page Left Cursor"},
    {CJWindow::eCursorPageRight, "Page Right Cursor"},
};

// The screen's size and the depth the game buffers are made at.
void InitializeToScreen(CFrame* frame)
{
    const CScreenFrame& screen = CScreenFrame::Instance();
    frame->Initialize(screen.GetWidth(), screen.GetHeight(), CFrame::GetDefaultGraphicBitDepth());
}

}  // namespace

// ---- Set-up ----

void DoTextSubstitutionForAnyDisplayedString(CJString* text)
{
    if (!text)
        return;
    static const CJString s_TradeMark(0x2122, 1);
    text->ReplaceAllStrings(CJString("(TM)"), s_TradeMark);
}

void SetupGame()
{
    // Every class of the game and of the engine below it, before the game object sorts them.
    RegisterClassRecordTable(&g_ClassRecordTable_core);
    ForceLooseBindingToLink();
    InstallJWindowingServices();
    InstallFrameOverlayServices();
    CJWindow::INIFileName = "Orbalith Editor.ini";
    LocalizedText.SetProcessStringFunction(&DoTextSubstitutionForAnyDisplayedString);
    CFilterRLEColor0::GlobalEnableRLE(false);
    g_RenderWithFiltering = true;

    pSplashScreenSlideShow = new CSlideShow;
    pSplashScreenSlideShow->m_MinimumDisplayTime = 0.0f;
    COrbalith* game = new COrbalith(pSplashScreenSlideShow);
    game->LoadGameData(pSplashScreenSlideShow);

    if (HalGetCommandLineIsOptionPresent("/exit"))
        QuitProcessNow();
}

// ---- The game object ----

COrbalith::COrbalith(CSlideShow* slideShow)
    : CGameBase(1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 12.0f, slideShow, "Intro.wav", nullptr)
{
    pOrbalithTheGame = this;
    const int cpu = CCPUInfo::Instance().GetType();
    m_BackgroundDetailLevel = unsigned(ConfigFile.ReadInt("Background Detail Level", cpu >= 1 && cpu <= 5 ? 1 : 2));
    m_MascotViewOption = unsigned(ConfigFile.ReadInt("Mascot View Option", 0));
    m_InternetConnectWindowOption = unsigned(ConfigFile.ReadInt("Internet Connect Window Option", 0));
    CGeneralObjectArray::Instance()->BuildObjectList("General Objects", "Resources", 0);
    m_pBackBuffer = new CFrame;
    m_pGameBuffer = new CDirtyRectFrame;
    m_pGameBuffer->SetEraseFrame(m_pBackBuffer);
    m_pPlayfield = new CPlayfield;
}

COrbalith::~COrbalith()
{
    CJWindow::SetupConfigControl(nullptr, 0, 0);  // the windows' pause and confirm input goes with it
    CJWindow::s_DefaultSkinTheme = nullptr;       // and the theme, which goes with the skin-theme list
    for (CControlConfiguration*& controls : m_pPlayerControls) {
        delete controls;
        controls = nullptr;
    }
    delete m_pPlayfield;
    m_pPlayfield = nullptr;
    delete m_pGameBuffer;
    m_pGameBuffer = nullptr;
    delete m_pBackBuffer;
    m_pBackBuffer = nullptr;
    if (pOrbalithTheGame == this)
        pOrbalithTheGame = nullptr;
}

void COrbalith::LoadGameData(CSlideShow* slideShow)
{
    ++m_LoadingNesting;
    CGameBase::LoadGameData(slideShow);

    CFrameFilter chain;
    chain.Add(CFrame::GetDefaultGraphicBitDepth() == 8 ? CFrameFilter::FilterType_ChangeDepth
                                                       : CFrameFilter::FilterType_ChangeDepthDither);
    UiTextureFrameList.SetStartingFrameFilter(&chain);
    UiTextureFrameList.BuildObjectList("User Interface Textures", "Interface/Textures", 0);

    const CGameBaseLayoutServices* layouts = GetGameBaseLayoutServices();
    if (slideShow)
        slideShow->Show(DefaultFrameList.GetObject("Splash"),
                        layouts && layouts->m_pFindLayout ? layouts->m_pFindLayout("Splash") : nullptr, nullptr);

    CPowerUpTypeArray::RegisterAtStartUp();
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    CBackgroundDefinitionList::Instance()->BuildObjectList("Background Definition", "Resources", 0);
    CSkinThemeList::Instance()->BuildObjectList("Skin Themes", "Resources", 0);
    CAudioArray::Instance()->BuildObjectList("Audio", "Resources", 0);
    ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources", 0);

    CMouse& mouse = CMouse::Instance();
    mouse.SetSequence(DefaultSequenceList.GetObject("MouseCursor"));
    mouse.SetPosition(400, 225);
    for (const CCursorName& cursor : kCursorNames)
        CJWindow::SetStandardCursor(cursor.m_Type, cursor.m_Sequence, &DefaultSequenceList);

    m_LastBufferCount = CScreenFrame::Instance().GetAdditionalBufferCount() + 1;
    InitializeToScreen(m_pGameBuffer);
    m_GameBufferInitialized = true;
    m_pGameBuffer->SetNumBuffers(m_LastBufferCount);
    m_pGameBuffer->SetDirty(CDirtyRectFrame::kEraseSet | CDirtyRectFrame::kAllBuffers, nullptr);
    InitializeToScreen(m_pBackBuffer);
    InvalidateWholeBackground();

    InitializeJWindowingServices(m_pGameBuffer, &DefaultFrameList, &UiTextureFrameList,
                                 FontList.GetObject("OCR Monospaced Numbers"), FontList.GetObject("Small Blue"));
    // The game's theme; a data folder without it cannot show a window.
    CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
    CJWindow::s_DefaultSkinTheme = theme;
    if (CJWindow* root = GetRootJWindow())
        root->SetSkinTheme(theme);

    for (unsigned int player = 0; player < 3; ++player) {
        delete m_pPlayerControls[player];
        m_pPlayerControls[player] = CreateAOrbalithConfigControl(player);
    }

    if (slideShow) {
        slideShow->FadeOutLast();
        delete slideShow;
        if (slideShow == pSplashScreenSlideShow)
            pSplashScreenSlideShow = nullptr;
    }
    CScreenFrame& screen = CScreenFrame::Instance();
    screen.CLS();
    screen.DoGammaFadeUp(0.25f, eFadeReturnAtOnce);
    CKeyboard::Instance().FlushKeys(eFlushPumpEvents);
    --m_LoadingNesting;
}

bool COrbalith::HandleMessage(CMessage* message)
{
    if (message && message->GetTypeID() == CChangedGammaMessage::GetMessageID()) {
        InvalidateWholeBackground();
        return true;
    }
    return false;
}

void COrbalith::Update(float dt)
{
    SetStartUpdateMark();
    CMouse::Instance().Update(dt);
    const bool windowOpen = WindowIsOpen(eAnyWindowOpen);
    for (CControlConfiguration* controls : m_pPlayerControls)
        if (controls)
            controls->Update(false, windowOpen);
    CGameBase::Update(dt);
}

void COrbalith::InvalidateWholeBackground()
{
    if (!m_pBackBuffer)
        return;
    CRect whole;
    m_pBackBuffer->GetClippingRect(&whole);
    m_InvalidBackground.GrowToIncludeSupportEmpty(&whole);
}

void COrbalith::MakeBackgroundCompositeFrame()
{
    if (m_InvalidBackground.IsEmpty() || !m_pBackBuffer->GetBuffer())
        return;
    CRect area = m_InvalidBackground;
    m_pBackBuffer->FillBox(&area, CColor(0, 0, 0, 255));
    // Until the playfield and the menus draw the background, the splash stays behind everything.
    const unsigned int splash = DefaultFrameList.Find("Splash");
    if (splash != CVirtualArray::NotFound) {
        if (CFrame* frame = DefaultFrameList.GetObject(splash)) {
            CRect source;
            frame->GetClippingRect(&source);
            CRect dest(0, 0, long(frame->GetWidth()), long(frame->GetHeight()));
            dest.Offset((long(m_pBackBuffer->GetWidth()) - long(frame->GetWidth())) / 2,
                        (long(m_pBackBuffer->GetHeight()) - long(frame->GetHeight())) / 2);
            CRect clippedDest = dest;
            if (CFrameInterface::ClipRects(&area, &source, &clippedDest))
                m_pBackBuffer->Blit(frame, &source, &clippedDest, &BlitNormal);
        }
    }
    m_pGameBuffer->EraseFrameOrColorChanged(&area);
    m_InvalidBackground = CRect();
}

bool COrbalith::Draw()
{
    CScreenFrame& screen = CScreenFrame::Instance();
    // While the screen fades, and once after, the whole picture is copied again.
    const bool fading = screen.GetScreenTotalGamma() != 1.0f;
    if (fading || m_WasFading)
        m_pGameBuffer->SetDirty(CDirtyRectFrame::kEraseSet | CDirtyRectFrame::kAllBuffers, nullptr);
    m_WasFading = fading;
    const unsigned int buffers = screen.GetAdditionalBufferCount() + 1;
    if (buffers != m_LastBufferCount) {
        m_LastBufferCount = buffers;
        m_pGameBuffer->SetNumBuffers(buffers);
        m_pGameBuffer->SetDirty(CDirtyRectFrame::kEraseSet | CDirtyRectFrame::kAllBuffers, nullptr);
    }

    MakeBackgroundCompositeFrame();
    m_pGameBuffer->Erase();

    CMouse::Instance().SetIsVisible(WindowIsOpen(eAnyWindowOpen));
    SetStartDrawMark();
    DrawJWindows();

    screen.LockBits();
    m_pGameBuffer->DrawDirtyRects(&screen, &BlitNormal);
    screen.UnlockBits();
    const bool flipped = CGameBase::Draw();
    if (flipped)
        m_pGameBuffer->SwitchBuffers();
    return flipped;
}

void COrbalith::ChangedResolution()
{
    if (!m_GameBufferInitialized)
        return;
    InitializeToScreen(m_pGameBuffer);
    m_pGameBuffer->SetNumBuffers(CScreenFrame::Instance().GetAdditionalBufferCount() + 1);
    m_pGameBuffer->SetDirty(CDirtyRectFrame::kEraseSet | CDirtyRectFrame::kAllBuffers, nullptr);
}

bool COrbalith::SetApplicationActive(bool active)
{
    const bool changed = CGameBase::SetApplicationActive(active);
    if (changed && m_pGameBuffer && m_GameBufferInitialized)
        m_pGameBuffer->SetDirty(CDirtyRectFrame::kEraseSet | CDirtyRectFrame::kAllBuffers, nullptr);
    return changed;
}

bool COrbalith::CharTyped(unsigned int character)
{
    // Power-up cheat codes see every typed character first; what they make of it changes nothing
    // for the rest.
    CPowerUpTypeArray::Instance()->CheatCharTyped(character);
    return CGameBase::CharTyped(character);
}

// ---- Game flow (stand-ins) ----

void COrbalith::ActivatMainMenu()
{
    if (m_Mode == eModeMainMenu)
        return;
    m_Mode = eModeMainMenu;
    InvalidateWholeBackground();
}

void COrbalith::StartNewGame(unsigned int, unsigned int, bool)
{
    m_Mode = eModeGame;
    InvalidateWholeBackground();
}

void COrbalith::ResumeGameForCurrentUser()
{
    m_Mode = eModeGame;
    InvalidateWholeBackground();
}

void COrbalith::ChangeMenuAnimation(unsigned int) {}
void COrbalith::ChangeMenuAnimation(const char*) {}
void COrbalith::ShowLoadingScreen() {}
void COrbalith::HideLoadingScreen() {}
void COrbalith::RoundNumerChangedMessage() {}
void COrbalith::NumLivesChangedMessage() {}
void COrbalith::TryToOpenPauseMenu() {}

CControlConfiguration* COrbalith::GetPlayerControls(unsigned int player) const
{
    return player < 3 ? m_pPlayerControls[player] : nullptr;
}
