// The game object and the game's set-up: loading, the modes, one update, one draw, the
// background composite, the menu levels and the loading screen.
#include "game/core/Orbalith.h"

#include <algorithm>
#include <filesystem>

#include "app/ConfigControl.h"
#include "app/GameBaseServices.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "app/SlideShow.h"
#include "app/ZimboFrolic.h"
#include "blit/BlitNormal.h"
#include "blit/BlitTrans.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickInfo.h"
#include "game/core/BrickKindServices.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/CommandQueue.h"
#include "game/core/DemoRecorder.h"
#include "game/core/GameType.h"
#include "game/core/GameWindows.h"
#include "game/core/LevelEditorHooks.h"
#include "game/core/Mascot.h"
#include "game/core/MusicMixer.h"
#include "game/core/OrbalithCheats.h"
#include "game/core/OrbalithControls.h"
#include "game/core/OverlayText.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "game/core/RivOZodeze.h"
#include "game/core/RoundSet.h"
#include "game/progress/Achievements.h"
#include "game/progress/GeneralObjects.h"
#include "game/progress/Quests.h"
#include "game/progress/Stats.h"
#include "game/progress/Tutorials.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowServices.h"
#include "gui/SkinTheme.h"
#include "image/BlitX.h"
#include "image/DirtyRectFrame.h"
#include "image/FrameFilterRLEColor0.h"
#include "image/FrameList.h"
#include "image/KeptLayer.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "image/StandAloneFrame.h"
#include "image/TransformedFrameCache.h"
#include "layout/FrameOverlayServices.h"
#include "object/ClassRecordTable.h"
#include "object/GeneralObjectArray.h"
#include "object/PropertyDeclaration.h"
#include "platform/ScreenFrame.h"
#include "platform/WindowSDL.h"
#include "runtime/CPUInfo.h"
#include "runtime/Config.h"
#include "runtime/CoreMessages.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/Hal.h"
#include "runtime/HostFileReplacer.h"
#include "runtime/LocalizedText.h"
#include "runtime/Rand.h"
#include "runtime/Version.h"
#include "sound/Audio.h"
#include "sound/Jukebox.h"
#include "text/Font.h"
#include "text/FontList.h"

// Starts the game and then runs it: SetupGame installs the services, makes the game object and has
// it load its lists, after which the main menu opens. Update steps the playfield as the mode and
// the open windows allow, and Draw composes a picture in m_pGameBuffer and copies its dirty parts
// to the screen. The picture is layered: the background composite in m_pBackBuffer, the playfield,
// then the windows, with a second buffer below the windows while they are kept. Background changes
// are collected in m_InvalidBackground and painted at the next draw. Loading is counted by
// m_LoadingNesting and animated from the object reader's callback.
extern const CClassRecordTable g_ClassRecordTable_core;

// Set at the start of the constructor and cleared by the destructor, so it is null before and
// after the game's life.
COrbalith* pOrbalithTheGame = nullptr;
// Made by SetupGame and deleted at the end of LoadGameData, which then sets this back to null.
CSlideShow* pSplashScreenSlideShow = nullptr;
CFrameList UiTextureFrameList(CStandAloneFrame::SGetClassInfo());
unsigned int PointsDisplayMultiplier = 1;
bool ShowScoreboard = true;
bool g_AllowSlowMotion = false;
bool g_AllowShowDirtyRects = false;

namespace {
// Read at each draw by DrawIntoGameBuffer, so a change takes effect with the next picture.
bool s_KeepWindowsBetweenFrames = true;
}  // namespace
bool g_ShowSafeZone = false;
// The tick count at which the outermost ShowLoadingScreen was called; the slide's delay is
// measured from it.
uint32_t s_StartedLoadingTime = 0;
// Set once the game buffer has its size (window code may ask before).
bool s_GameBufferFrameIsConstructedHack = false;

// ======== The loading animation's options ========

IMPLEMENT_PERSISTENT_CLASS(CLoadingFeedbackDisplayOptions, 0.0f)

void CLoadingFeedbackDisplayOptions::AddProperties()
{
    using C = CLoadingFeedbackDisplayOptions;
    auto d = Declare<C>();
    d.List("Sequence To Use", &C::m_SequenceToUse, &DefaultSequenceList);
    d.Int("X Positon", &C::m_XPositon).Default(400);
    d.Int("Y Positon", &C::m_YPositon).Default(300);
}

CLoadingFeedbackDisplayOptions::CLoadingFeedbackDisplayOptions() { InitProperties(); }
CLoadingFeedbackDisplayOptions::~CLoadingFeedbackDisplayOptions() { FreeProperties(); }

// Looked up by name at each call. The game object's constructor builds the list it is found in, so
// this must not be called earlier: the result is dereferenced at once.
CLoadingFeedbackDisplayOptions& CLoadingFeedbackDisplayOptions::Instance()
{
    return *GeneralObjectNamed<CLoadingFeedbackDisplayOptions>("Loading Feedback Display Options");
}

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

// Old ship sequences and the sequences that replaced them; an old name is mapped only while the
// list holds no sequence of the short old name.
struct CLegacyShip {
    const char* m_OldName;
    const char* m_NewName;
    const char* m_ShortName;
};
const CLegacyShip kLegacyShips[] = {
    {"Player Ship/Selectable Player Ships/Number8", "Black and White Player Ship", "Number8"},
    {"Player Ship/Selectable Player Ships/Flame Player Ship", "Purple and Yellow Player Ship", "Flame Player Ship"},
    {"Player Ship/Selectable Player Ships/number26", "Blue Stripe Player Ship", "number26"},
    {"Player Ship/Selectable Player Ships/translucent", "Silver Player Ship", "translucent"},
};

// Milliseconds before loading shows its slide, and between steps of the loading animation.
constexpr uint32_t kLoadingSlideDelay = 251;
constexpr uint32_t kLoadAnimationStep = 51;

// Null while no loading slide is up. UpdateLoadingScreen makes it and HideLoadingScreen takes it
// away.
CSlideShow* s_pLoadingSlideShow = nullptr;
uint32_t s_LastLoadStepTime = 0;
// Lets the very first animation step through whatever the tick count is, as there is no earlier
// step to measure from.
bool s_HaveLoadStep = false;
unsigned int s_LastLoadFrameShown = 0;
// Starts at a value no real frame number takes, so the first calculated frame counts as a change.
unsigned int s_LastCalculatedLoadFrame = 0xFFFFFFFFu;

CTranslatedJString VersionPrefixString("Version ");

// The screen's size and the depth the game buffers are made at.
void InitializeToScreen(CFrame* frame)
{
    const CScreenFrame& screen = CScreenFrame::Instance();
    frame->Initialize(screen.GetWidth(), screen.GetHeight(), CFrame::GetDefaultGraphicBitDepth());
}

void MarkWhollyDirty(CDirtyRectFrame* buffer)
{
    // Marked for all buffers, because each screen buffer holds its own older picture and has to be
    // repainted in its turn.
    buffer->SetDirty(CDirtyRectFrame::kEraseSet | CDirtyRectFrame::kAllBuffers, nullptr);
}

// The slide, faded out and deleted; the screen cleared and faded up, the keys flushed.
void EndSlideShow(CSlideShow* slideShow)
{
    // The order matters to the eye: the slide fades out before it goes, and the screen is cleared
    // while dark, so that the fade up does not bring the slide back. Keys pressed during loading
    // are flushed last and do not reach what comes next.
    slideShow->FadeOutLast();
    delete slideShow;
    CScreenFrame& screen = CScreenFrame::Instance();
    screen.CLS();
    screen.DoGammaFadeUp(0.25f, eFadeReturnAtOnce);
    CKeyboard::Instance().FlushKeys(eFlushPumpEvents);
}

}  // namespace

// ---- Set-up ----

void DoTextSubstitutionForAnyDisplayedString(CJString* text)
{
    if (!text)
        return;
    // U+2122 is the trade mark sign, one character in place of the four of "(TM)". It is built
    // once, as this runs for each displayed string.
    static const CJString s_TradeMark(0x2122, 1);
    text->ReplaceAllStrings(CJString("(TM)"), s_TradeMark);
}

// Sets alpha to 255 within the clipping rectangle and leaves the colours alone. Frames without 32
// bits, without a pixel buffer or in compressed form are passed over, since their pixels cannot be
// rewritten one by one here.
void ForceAlphaChannelToOpaque(CFrame* frame)
{
    if (!frame || frame->GetBitDepth() != 32 || !frame->GetBuffer() || frame->IsCompressed())
        return;
    CRect area;
    frame->GetClippingRect(&area);
    for (long y = area.top; y < area.bottom; ++y)
        for (long x = area.left; x < area.right; ++x) {
            CColor c;
            // Pixels that are opaque already are not written again, and a point that cannot be
            // read is skipped.
            if (frame->PPoint(int(x), int(y), &c) && c.GetAlpha() != 255)
                frame->PSet(int(x), int(y), CColor(c.GetRed(), c.GetGreen(), c.GetBlue(), 255));
        }
}

void SetupGame()
{
    // Every class of the game and of the engine below it, before the game object sorts them.
    RegisterClassRecordTable(&g_ClassRecordTable_core);
    if (CBrickKindServices* kinds = CBrickKindServices::Get())
        kinds->ForceLooseBindingToLink();
    // The windowing and overlay services go in before the game object is made, because
    // LoadGameData opens the main menu window and draws a first picture.
    InstallJWindowingServices();
    InstallFrameOverlayServices();
    // The property window's rows, and the level editor as the one who places the window.
    CLevelEditorHooks::Instance().InstallObjectEditorHooks();
    CJWindow::INIFileName = "Orbalith Editor.ini";
    LocalizedText.SetProcessStringFunction(&DoTextSubstitutionForAnyDisplayedString);
    CFilterRLEColor0::GlobalEnableRLE(false);
    g_RenderWithFiltering = true;

    // The one slide show serves both the constructor and LoadGameData. LoadGameData deletes it, so
    // it must not be used after that call.
    pSplashScreenSlideShow = new CSlideShow;
    pSplashScreenSlideShow->m_MinimumDisplayTime = 0.0f;
    COrbalith* game = new COrbalith(pSplashScreenSlideShow);
    game->LoadGameData(pSplashScreenSlideShow);

    // With this option the process ends after a complete load, which makes it possible to run the
    // start-up by itself.
    if (HalGetCommandLineIsOptionPresent("/exit"))
        QuitProcessNow();
}

// ---- The game object ----

COrbalith::COrbalith(CSlideShow* slideShow)
    : CGameBase(1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 12.0f, slideShow, "Intro.wav", nullptr)
{
    // Set ahead of the other members, so that code their constructors run can already reach the
    // game.
    pOrbalithTheGame = this;
    const int cpu = CCPUInfo::Instance().GetType();
    // A stored setting wins. Without one, processor types 1 to 5 get level 1 and the others level
    // 2: type 3 starts at 1, type 0 at 2.
    m_BackgroundDetailLevel = unsigned(ConfigFile.ReadInt("Background Detail Level", cpu >= 1 && cpu <= 5 ? 1 : 2));
    m_MascotViewOption = unsigned(ConfigFile.ReadInt("Mascot View Option", 0));
    m_InternetConnectWindowOption = unsigned(ConfigFile.ReadInt("Internet Connect Window Option", 0));
    // Built here and not with the other lists in LoadGameData, as the loading animation finds its
    // options among these objects while those lists are read.
    CGeneralObjectArray::Instance()->BuildObjectList("General Objects", "Resources", 0);
    m_pBackBuffer = new CFrame;
    m_pGameBuffer = new CDirtyRectFrame;
    // The erase frame is what Erase restores from. Both buffers start on the background;
    // SetWindowsKept later puts the game buffer on top of the under-windows buffer.
    m_pGameBuffer->SetEraseFrame(m_pBackBuffer);
    m_pUnderWindowsBuffer = new CDirtyRectFrame;
    m_pUnderWindowsBuffer->SetEraseFrame(m_pBackBuffer);
    m_pKeptWindows = new CKeptLayer;
    m_pKeptPlayfield = new CKeptLayer;
    m_pPlayfield = new CPlayfield;

    // The theme on the ambient level; the old name of the theme finds it (only where it exists:
    // the remap insists on its target).
    const unsigned int theme = CJukeBox::PlayList.Find("Theme.ogg");
    CMusicMixer* mixer = CMusicMixer::Instance();
    if (theme != CVirtualArray::NotFound) {
        CJukeBox::PlayList.AddRemapLegacyNameEntry("Canvas/Canvas.ogg", "Theme.ogg");
        mixer->SetTrackToSongIndex(2, theme);
    }
    mixer->SwitchToTrack(2);
    // A new mixer has 0 seconds elapsed against a switch time of 5, so the switch above is just
    // queued. This update of zero length finds no stream playing and starts the current level's
    // song at once.
    mixer->Update(0.0f);
}

COrbalith::~COrbalith()
{
    CLevelEditorHooks::Instance().Deactivate();
    CJWindow::SetupConfigControl(nullptr, 0, 0);  // the windows' pause and confirm input goes with it
    CJWindow::s_DefaultSkinTheme = nullptr;       // and the theme, which goes with the skin-theme list
    delete m_pBoard;
    m_pBoard = nullptr;
    delete m_pMascot;
    m_pMascot = nullptr;
    // The kept layers go before the buffers they were recorded for, and those buffers before
    // m_pBackBuffer, which they erase from.
    delete m_pKeptWindows;
    m_pKeptWindows = nullptr;
    delete m_pKeptPlayfield;
    m_pKeptPlayfield = nullptr;
    delete m_pGameBuffer;
    m_pGameBuffer = nullptr;
    delete m_pUnderWindowsBuffer;
    m_pUnderWindowsBuffer = nullptr;
    delete m_pBackBuffer;
    m_pBackBuffer = nullptr;
    delete m_pPlayfield;
    m_pPlayfield = nullptr;
    for (CControlConfiguration*& controls : m_pPlayerControls) {
        delete controls;
        controls = nullptr;
    }
    s_GameBufferFrameIsConstructedHack = false;
    CFileBuf::SetLoadOrderLogErrorMessageFunction(nullptr);
    const CJString nothing;
    COverlayText::Instance()->SetText(&nothing, 0.0f, 0);
    // Cleared just when it still points here, so that destroying an older game object does not
    // hide a newer one.
    if (pOrbalithTheGame == this)
        pOrbalithTheGame = nullptr;
}

void COrbalith::LoadGameData(CSlideShow* slideShow)
{
    // Held above zero for the whole load. A ShowLoadingScreen inside it then just counts and does
    // not replace the splash's callback, and its HideLoadingScreen does not end the animation.
    ++m_LoadingNesting;
    CGameBase::LoadGameData(slideShow);

    CFrameFilter chain;
    // User interface textures are converted to the default depth as they load, with dithering
    // except at 8 bits. The filter has to be set before the list is built.
    chain.Add(CFrame::GetDefaultGraphicBitDepth() == 8 ? CFrameFilter::FilterType_ChangeDepth
                                                       : CFrameFilter::FilterType_ChangeDepthDither);
    UiTextureFrameList.SetStartingFrameFilter(&chain);
    UiTextureFrameList.BuildObjectList("User Interface Textures", "Interface/Textures", 0);

    // Both the layout services and their find function are optional; without them the splash is
    // shown with a null layout.
    const CGameBaseLayoutServices* layouts = GetGameBaseLayoutServices();
    if (slideShow)
        slideShow->Show(DefaultFrameList.GetObject("Splash"),
                        layouts && layouts->m_pFindLayout ? layouts->m_pFindLayout("Splash") : nullptr, nullptr);

    // The asset lists, in their order.
    CPowerUpTypeArray::RegisterAtStartUp();
    RebuildRegistries();
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    // Player data may still name a ship by its old path. For Number8, if the list holds no
    // "Number8" but does hold "Black and White Player Ship", the old path leads there. The check
    // of the new name comes first because a remap needs an existing target.
    for (const CLegacyShip& ship : kLegacyShips)
        if (DefaultSequenceList.Find(ship.m_ShortName) == CVirtualArray::NotFound &&
            DefaultSequenceList.Find(ship.m_NewName) != CVirtualArray::NotFound)
            DefaultSequenceList.AddRemapLegacyNameEntry(ship.m_OldName, ship.m_NewName);
    // The starfish's default art names an item of the sequence list.
    if (CBrickKindServices* kinds = CBrickKindServices::Get())
        kinds->FixStarfishDefault();

    for (int i = 0; i < 3; ++i)
        UpdateLoadActiveImage();
    // From here on, reading objects moves the animation along. This waits until the sequence list
    // is built, since the animation's pictures come from it.
    CObject::SetNotifyReadObjectCallback(&UpdateLoadActiveImage);

    // Done before the level lists are made below, so that they find the renamed files under the
    // current extension.
    RenameOldEditionLevelSets();

    CBackgroundDefinitionList::Instance()->BuildObjectList("Background Definition", "Resources", 0);
    // Called for its making alone: the list is built now, under the splash, and not at its first
    // use during play.
    CRoundList::Instance();
    CSkinThemeList::Instance()->BuildObjectList("Skin Themes", "Resources", 0);
    CRoundSetList::Instance();
    CAudioArray::Instance()->BuildObjectList("Audio", "Resources", 0);
    ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources", 0);

    // The mouse and the standard cursors take their pictures from the sequence list, which is why
    // they are set up after it.
    CMouse& mouse = CMouse::Instance();
    mouse.SetSequence(DefaultSequenceList.GetObject("MouseCursor"));
    mouse.SetPosition(400, 225);
    for (const CCursorName& cursor : kCursorNames)
        CJWindow::SetStandardCursor(cursor.m_Type, cursor.m_Sequence, &DefaultSequenceList);

    RegisterDebugAndCheatCodes();

    CStats* stats = CStats::Instance();
    ++stats->m_ProgramLaunches;
    // Counted down by launches, not up, and held at zero.
    if (stats->m_ProgramLaunchesSinceVersionCheck > 0)
        --stats->m_ProgramLaunchesSinceVersionCheck;
    // What saves killed before their rename left in the user data folder goes, now that the
    // settings and the statistics have been read (a damaged file was moved aside, so the leftover
    // beside it stays).
    CHostFileReplacer::RemoveLeftoverTemporaries(CFile::GetUserBasePrefix().GetCharPtr());

    // Deleting first lets LoadGameData run again on the same object without leaking the earlier
    // board; the mascot and the player controls below are handled the same way.
    delete m_pBoard;
    m_pBoard = new CRivOZodeze(FontList.GetObject("Small Blue"), FontList.GetObject("Rivozodeze"),
                               FontList.GetObject("OCR Monospaced Numbers"));
    delete m_pMascot;
    // Nulled before the new one is made, so that code run by its constructor does not meet the
    // deleted mascot.
    m_pMascot = nullptr;
    m_pMascot = new CMascot;

    // The screen reports its additional buffers, so one is added for the total: 1 additional
    // buffer gives 2 sets of dirty areas.
    m_LastBufferCount = CScreenFrame::Instance().GetAdditionalBufferCount() + 1;
    InitializeToScreen(m_pGameBuffer);
    // Opens the way for ChangedResolution and SetApplicationActive, which leave the buffers alone
    // until they have been sized.
    m_GameBufferInitialized = true;
    s_GameBufferFrameIsConstructedHack = true;
    m_pGameBuffer->SetNumBuffers(m_LastBufferCount);
    MarkWhollyDirty(m_pGameBuffer);
    InitializeToScreen(m_pUnderWindowsBuffer);
    m_pUnderWindowsBuffer->SetNumBuffers(1);  // sizes its sets to the frame
    MarkWhollyDirty(m_pUnderWindowsBuffer);
    InitializeToScreen(m_pBackBuffer);
    // Comes after the back buffer has its size, because the invalid area is taken from that
    // buffer's clipping rectangle.
    InvalidateWholeBackground();

    // The windows draw into the game buffer, so they are set up after it and before the main menu
    // is opened.
    InitializeJWindowingServices(m_pGameBuffer, &DefaultFrameList, &UiTextureFrameList,
                                 FontList.GetObject("OCR Monospaced Numbers"), FontList.GetObject("Small Blue"));
    CZimboFrolic::Instance();
    for (unsigned int player = 0; player < 3; ++player) {
        delete m_pPlayerControls[player];
        m_pPlayerControls[player] = CreateAOrbalithConfigControl(player);
    }
    COverlayText::Instance()->SetDisplayArea(&m_pPlayfield->m_PlayfieldRect);

    // The game's theme; a data folder without it cannot show a window.
    CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
    // The default serves windows made from now on; the root window exists already and is given the
    // theme directly.
    CJWindow::s_DefaultSkinTheme = theme;
    if (CJWindow* root = GetRootJWindow())
        root->SetSkinTheme(theme);

    // The player's level set, and the user-made set new levels go into (when the data has it).
    (void)CInfo::GetSelectedRoundsetIndex();
    const unsigned int davov = CGeneralObjectArray::Instance()->Find("Davov Ezivez");
    if (davov != CVirtualArray::NotFound)
        CGeneralObjectArray::Instance()->GetObject(davov);

    ActivatMainMenu();
    // The menu's first picture is put together while the splash and its loading animation are
    // still up: what it loads on first use (the menu's background picture, its layouts and
    // skins) would otherwise load on a black screen between the splash and the menu.
    DrawIntoGameBuffer();

    // Removed before the slide show ends, so that an object read during the fade does not draw the
    // animation over the cleared screen.
    CObject::SetNotifyReadObjectCallback(nullptr);
    if (slideShow) {
        EndSlideShow(slideShow);
        // EndSlideShow has deleted the object, so the global must not keep pointing at it. Another
        // slide show passed in leaves the global as it is.
        if (slideShow == pSplashScreenSlideShow)
            pSplashScreenSlideShow = nullptr;
    }
    --m_LoadingNesting;
}

// The game's registries build themselves at their first use; a game started again in the same
// process (as the tests do) enumerates them afresh over its own data folder.
void COrbalith::RebuildRegistries()
{
    CPowerUpTypeArray::Instance()->BuildObjectList(nullptr, "Resources/Power Ups", 0);
    CBrickStyleSheetArray::Instance()->BuildObjectList(nullptr, "Resources/Brick Style Sheets", 0);
    CBrickInfoList::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CGameTypeArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CPlayerShipStyleSheetArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CQuestArray::Instance().BuildObjectList(nullptr, "Resources", 0);
    CTutorialArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CAchievementArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
}

// Level sets saved by an older edition ("*.OrbalithZH" directly in the user's "Rounds/") take
// the current extension; one whose new name is taken already is left as it is.
void COrbalith::RenameOldEditionLevelSets()
{
    const std::filesystem::path folder = std::filesystem::path(CFile::GetUserBasePrefix().GetCharPtr()) / "Rounds";
    std::error_code error;
    const std::string extension = ".OrbalithZH";
    // With an error code given, a folder that cannot be opened yields an empty walk. A file
    // renamed here and met again is passed over, because its new extension no longer matches.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The length test keeps the subtraction below from wrapping and leaves out a file named by
        // the bare extension. Case is ignored when the extension is compared.
        if (!entry.is_regular_file(error) || name.size() <= extension.size() ||
            CJString(name.substr(name.size() - extension.size()).c_str()).CompareNoCase(extension.c_str()) != 0)
            continue;
        // "Space.OrbalithZH" becomes "Space.OrbalithQ" in the same folder.
        const std::filesystem::path to = folder / (name.substr(0, name.size() - extension.size()) + ".OrbalithQ");
        // A rename can replace an existing file on some systems, so the target is checked first.
        // The error code lets a failed rename pass and the walk go on.
        if (!std::filesystem::exists(to, error))
            std::filesystem::rename(entry.path(), to, error);
    }
}

// Returns true for the messages dealt with here and false for the rest, null included.
bool COrbalith::HandleMessage(CMessage* message)
{
    if (!message)
        return false;
    // The type numbers are looked up by name once and kept, so that each later message costs just
    // comparisons.
    static const unsigned int s_FullScreenOpen = CMessage::GetMessageTypeID("Full Screen Window Open");
    static const unsigned int s_FullScreenClosed = CMessage::GetMessageTypeID("Full Screen Window Not Open");
    static const unsigned int s_StatsClosing = CMessage::GetMessageTypeID("Stats Window Closing");
    const unsigned int type = message->GetTypeID();
    if (type == CChangedGammaMessage::GetMessageID() || type == s_FullScreenOpen || type == s_FullScreenClosed) {
        InvalidateWholeBackground();
        return true;
    }
    if (type == s_StatsClosing) {
        // Closing the statistics leads to the menu when the game is in limbo; in other modes the
        // message is taken but the mode stays.
        if (m_Mode == eModeLimbo)
            ActivatMainMenu();
        return true;
    }
    return false;
}

// ======== One update ========

void COrbalith::Update(float dt)
{
    SetStartUpdateMark();
    ++CStats::Instance()->m_FramesRunning;

    // While both keys are held, updates are swallowed until enough time has gathered. At 1/60
    // second each, four give 0.067 and the fifth 0.083, past 0.075, so one in five runs. The third
    // key doubles the wait. A swallowed update returns before the windows, the controls and the
    // music are stepped.
    if (g_AllowSlowMotion) {
        CKeyboard& keys = CKeyboard::Instance();
        if (keys.KeyIsDown(42) && keys.KeyIsDown(56)) {
            m_pPlayfield->CheatUsed(true);
            m_SlowMotionDelay += dt;
            const float wait = keys.KeyIsDown(29) ? 0.15f : 0.075f;
            if (m_SlowMotionDelay <= wait)
                return;
            // The gathered time is thrown away and one ordinary step is run in its place; passing
            // the sum on would cancel the slow motion.
            m_SlowMotionDelay = 0.0f;
            dt = 1.0f / 60.0f;
        }
    }

    CCommandQueue::Instance()->Update(dt);
    CMouse::Instance().Update(dt);
    // Taken once, so that all players' controls are updated with the same answer.
    const bool windowOpen = WindowIsOpen(eAnyWindowOpen);
    for (CControlConfiguration* controls : m_pPlayerControls)
        if (controls)
            controls->Update(false, windowOpen);
    COverlayText::Instance()->Update(dt);
    if (m_pBoard)
        m_pBoard->Update(dt);
    CMascot::Instance()->Update(dt);

    switch (m_Mode) {
    case eModeGame: {
        ScrollLevelTitle();
        // Asked again and not taken from windowOpen, because the updates in between may have
        // opened or closed a window.
        if (!WindowIsOpen(eAnyWindowOpen)) {
            CMouse::Instance().LockToWindow();
            m_pPlayfield->Update(dt);
        } else {
            // While a window is open the playfield stands still and its countdown is started anew
            // at each update, so play resumes after a full countdown once the window has closed.
            CMouse::Instance().UnlockFromWindow();
            m_pPlayfield->StartCountdownToResume();
        }
        CControlConfiguration* first = m_pPlayerControls[0];
        // During a demo's playback the first player's timeout or shoot action ends it. The keys
        // are flushed so that the key press does not act a second time.
        if (CDemoRecorder::Instance().IsPlayingBack() && first &&
            (first->GetActionBit(eActionTimeout) || first->GetActionBit(eActionShoot))) {
            CKeyboard::Instance().FlushKeys(eFlushPumpEvents);
            CDemoRecorder::Instance().StopPlayback();
        }
        if (first && first->GetActionBit(eActionTimeout))
            TryToOpenPauseMenu();
        break;
    }
    case eModeMainMenu:
        // Only a menu level runs here: without one (the data lacks "Main Menu Start") the
        // playfield would play an empty normal round behind the menu.
        if (MainMenuIsActive() && m_pPlayfield->m_MasterRoundIndex != CVirtualArray::NotFound)
            m_pPlayfield->Update(dt);
        break;
    default: break;
    }

    // Runs whatever the mode and the windows are, so a cross-fade goes on while the playfield is
    // paused.
    CMusicMixer::Instance()->Update(dt);
    CGameBase::Update(dt);
}

bool COrbalith::MainMenuIsActive() const
{
    CJWindow* menu = CGameWindows::Instance().GetMainMenu();
    CJWindow* root = GetRootJWindow();
    // Until the main menu window exists the menu level plays while no other window is open.
    if (!menu)
        return !WindowIsOpen(eAnyWindowOpen);
    if (!root)
        return false;
    // The first active child decides. If it is another window the menu is not the active one, even
    // if it is active further down the list.
    for (CJWindow* child = root->GetFirstChild(); child; child = child->GetNext())
        if (child->IsActive())
            return child == menu;
    return false;
}

void COrbalith::ScrollLevelTitle()
{
    // Moves one unit per update and wraps at the title's width: with width 100, position 101
    // becomes 1. If the width has shrunk, one subtraction may not be enough; 301 less 100 is still
    // beyond 100, and the scroll starts over at 0.
    ++m_LevelTitleScroll;
    if (m_LevelTitleScroll > m_LevelTitleWidth) {
        m_LevelTitleScroll -= m_LevelTitleWidth;
        if (m_LevelTitleScroll > m_LevelTitleWidth)
            m_LevelTitleScroll = 0;
    }
}

// ======== One draw ========

void COrbalith::InvalidateWholeBackground()
{
    if (!m_pBackBuffer)
        return;
    // Just records the area; MakeBackgroundCompositeFrame paints it at the next draw, so several
    // calls before that cost one repaint.
    CRect whole;
    m_pBackBuffer->GetClippingRect(&whole);
    m_InvalidBackground.GrowToIncludeSupportEmpty(&whole);
}

// Repaints the stale part of the background: black, then the playfield's background, the
// scoreboard's, and in the main menu the version. Must run before the playfield is drawn, as
// erasing copies from this picture.
void COrbalith::MakeBackgroundCompositeFrame()
{
    // With no pixels in the back buffer the area stays recorded and is painted once there are
    // some.
    if (m_InvalidBackground.IsEmpty() || !m_pBackBuffer->GetBuffer())
        return;
    CDirtyRectFrame* below = GetpPlayfieldBufferFrame();
    if (!below->GetEraseFrame())
        below->SetEraseFrame(m_pBackBuffer);
    m_pBackBuffer->RemoveAllDynamicProperties();
    CRect area = m_InvalidBackground;
    // Drawing goes through a view clipped to the stale area, so the layers can paint as if for the
    // whole picture without touching the rest.
    COffsetClippedProxyFrame view(m_pBackBuffer);
    view.SetClippingRect(&area);
    view.FillBox(&area, CColor(0, 0, 0, 255));
    m_pPlayfield->MakeBackgroundCompositeFrame(&view);
    if (m_pPlayfield->m_ShowScoreboard)
        DrawScoreBoardBackground(&view);
    if (m_Mode == eModeMainMenu) {
        if (CFont* font = FontList.GetObject("Small Blue")) {
            CJString version(VersionPrefixString);
            CJString number;
            CVersion::GetVersionNumerString(&number);
            version += number;
            // Right-justified to a point 6 pixels from the right edge, with the line close to the
            // bottom.
            font->Print(&view, int(m_pBackBuffer->GetWidth()) - 6,
                        int(m_pBackBuffer->GetHeight()) - font->GetHeight() + 2, version, eJustifyRight);
        }
    }
    // The buffer below is told that its erase source changed here, otherwise it would go on
    // showing the old background. The area is emptied last, after the repaint is complete.
    below->EraseFrameOrColorChanged(&area);
    m_InvalidBackground = CRect();
}

// Composes the picture, copies its dirty parts to the screen and flips. Returns whether the flip
// took place, as reported by the base class.
bool COrbalith::Draw()
{
    CTransformedFrameCache::IncrementScreenDrawCount();
    CScreenFrame& screen = CScreenFrame::Instance();
    // While the screen fades, and once after, the whole picture is copied again.
    const bool fading = screen.GetScreenTotalGamma() != 1.0f;
    if (fading || m_WasFading)
        MarkWhollyDirty(m_pGameBuffer);
    m_WasFading = fading;
    const unsigned int buffers = screen.GetAdditionalBufferCount() + 1;
    // A different number of screen buffers makes the old dirty sets meaningless, so they are set
    // up again and the picture is copied whole.
    if (buffers != m_LastBufferCount) {
        m_LastBufferCount = buffers;
        m_pGameBuffer->SetNumBuffers(buffers);
        MarkWhollyDirty(m_pGameBuffer);
    }

    // A debugging view: the screen is filled with blue first, so that the parts copied afterwards
    // stand out from those left untouched.
    if (g_AllowShowDirtyRects && CKeyboard::Instance().KeyIsDown(61)) {
        CRect all(0, 0, long(screen.GetWidth()), long(screen.GetHeight()));
        screen.FillBox(&all, CColor(0, 0, 255, 255));
    }
    DrawIntoGameBuffer();

    screen.LockBits();
    m_pGameBuffer->DrawDirtyRects(&screen, &BlitNormal);
    screen.UnlockBits();
    const bool flipped = CGameBase::Draw();
    // The dirty sets advance just when the screen really flipped, otherwise they would be matched
    // with the wrong screen buffer.
    if (flipped)
        m_pGameBuffer->SwitchBuffers();
    return flipped;
}

// The buffer the playfield is drawn into: the separate one while windows are kept, else the game
// buffer, which then holds playfield and windows together.
CDirtyRectFrame* COrbalith::GetpPlayfieldBufferFrame() const
{
    return m_WindowsKept ? m_pUnderWindowsBuffer : m_pGameBuffer;
}

void COrbalith::SetKeepWindowsBetweenFrames(bool keep) { s_KeepWindowsBetweenFrames = keep; }

void COrbalith::SetWindowsKept(bool kept)
{
    // A switch repaints everything, so an unchanged state has to return here, as this is called
    // for each picture.
    if (kept == m_WindowsKept)
        return;
    m_WindowsKept = kept;
    // Recordings made under the previous arrangement do not fit the new erase source.
    m_pKeptWindows->Forget(nullptr);
    m_pKeptPlayfield->Forget(nullptr);
    // Each buffer starts again from a whole picture: the one below the windows from the
    // background, the game buffer from it or from the background.
    m_pGameBuffer->SetEraseFrame(kept ? m_pUnderWindowsBuffer : m_pBackBuffer);
    MarkWhollyDirty(m_pGameBuffer);
    if (kept)
        MarkWhollyDirty(m_pUnderWindowsBuffer);
}

namespace {

// A layer that drew what cannot be kept is drawn whole for a while before it is recorded again:
// each failed recording costs a second draw of the layer.
constexpr unsigned int kFramesBetweenRecordings = 30;

}  // namespace

// Draws from the bottom up: background, playfield, windows, mouse, performance data. Each step
// relies on the one before having settled what is dirty.
void COrbalith::DrawIntoGameBuffer()
{
    const bool windowOpen = WindowIsOpen(eAnyWindowOpen);
    // Comes first because it decides which buffer lies below, and the background composite and the
    // playfield both need that. Windows are not kept if the buffer for it has no pixels.
    SetWindowsKept(windowOpen && s_KeepWindowsBetweenFrames && m_pUnderWindowsBuffer->GetBuffer());
    MakeBackgroundCompositeFrame();
    CDirtyRectFrame* below = GetpPlayfieldBufferFrame();
    CMouse::Instance().SetIsVisible(windowOpen);
    SetStartDrawMark();
    CDemoRecorder& demo = CDemoRecorder::Instance();
    // The marks enclose the playfield alone, so windows, mouse pointer and performance data lie
    // outside a demo's frame.
    demo.MarkBeginingOfFrame();
    // A menu level below kept windows is kept too: most of its sprites show the same picture
    // from one frame to the next. A demo's frames are drawn whole, as they are recorded.
    if (m_WindowsKept && !demo.IsRecording() && !demo.IsPlayingBack() && m_pPlayfield->GetAMenuLevelIsPlaying())
        DrawKeptPlayfield(below);
    else
        DrawPlayfield(below);
    demo.MarkEndOfFrame();

    if (m_WindowsKept) {
        // Called again after the playfield's own call, to pass up what drawing the playfield has
        // marked since. DrawKeptWindows then erases the game buffer from the finished picture
        // below.
        TakeChangesBelowWindows(below);
        DrawKeptWindows();
    } else {
        DrawJWindows();
    }
    CJWindow* root = GetRootJWindow();
    if (root && root->IsAScreenWindow() && static_cast<CScreenWindow*>(root)->GetMouseEnabled())
        CMouse::Instance().Draw(m_pGameBuffer);
    DrawPerformanceData(m_pGameBuffer);
}

// The game buffer erases from the buffer below, so areas to be erased there are stale here as
// well. Callers run this before they erase the lower buffer, while its set still lists them.
// Without kept windows both are one buffer and nothing is passed.
void COrbalith::TakeChangesBelowWindows(const CDirtyRectFrame* below)
{
    if (m_WindowsKept)
        m_pGameBuffer->SetDirtyInBufferSpace(CDirtyRectFrame::kEraseSet | CDirtyRectFrame::kAllBuffers,
                                             below->GetEraseSet());
}

void COrbalith::DrawPlayfield(CDirtyRectFrame* below)
{
    // Forgetting comes first, so that whatever it marks in the buffer is still passed up and
    // erased below.
    m_pKeptPlayfield->Forget(below);
    TakeChangesBelowWindows(below);
    below->Erase();
    DrawPlayfieldInto(below);
}

void COrbalith::DrawPlayfieldInto(CFrameInterface* frame)
{
    // Playback leaves the playfield and the scoreboard out and draws m_pBoard in their place.
    // Otherwise the scoreboard lies between the playfield's bottom and top halves. The overlay
    // text is on top in both cases.
    if (!CDemoRecorder::Instance().IsPlayingBack()) {
        m_pPlayfield->DrawBottom(frame);
        if (m_pPlayfield->m_ShowScoreboard)
            DrawScoreBoardForeground(frame);
        m_pPlayfield->DrawTop(frame);
    } else if (m_pBoard) {
        m_pBoard->Draw(frame);
    }
    COverlayText::Instance()->Draw(frame);
}

// Records the playfield's drawing before anything is erased, then erases and draws it from the
// recording. If the recording cannot be kept, the playfield is drawn a second time, directly.
void COrbalith::DrawKeptPlayfield(CDirtyRectFrame* below)
{
    // After a failure the counter is 30: the next 30 pictures are drawn whole and the one after
    // them tries to record again.
    if (m_FramesBeforeRecordingPlayfield > 0) {
        --m_FramesBeforeRecordingPlayfield;
        DrawPlayfield(below);
        return;
    }
    DrawPlayfieldInto(m_pKeptPlayfield->BeginRecording(below));
    const bool kept = m_pKeptPlayfield->EndRecording();
    TakeChangesBelowWindows(below);
    below->Erase();
    if (kept) {
        m_pKeptPlayfield->Draw();
    } else {
        m_FramesBeforeRecordingPlayfield = kFramesBetweenRecordings;
        DrawPlayfieldInto(below);
    }
}

// Works as DrawKeptPlayfield does, but windows draw through the screen window's proxy, so the
// recording is made by redirecting that proxy.
void COrbalith::DrawKeptWindows()
{
    CJWindow* root = GetRootJWindow();
    auto* screen = root && root->IsAScreenWindow() ? static_cast<CScreenWindow*>(root) : nullptr;
    COffsetClippedProxyFrame* proxy = screen ? screen->GetDrawProxy() : nullptr;
    bool kept = false;
    // Recording needs a screen window with a proxy that draws into the game buffer, and no pause
    // left from an earlier failure. In other cases the old recording is dropped and the windows
    // are drawn directly.
    if (proxy && screen->GetDestFrame() == m_pGameBuffer && m_FramesBeforeRecordingWindows == 0) {
        CFrameInterface* target = proxy->GetTarget();
        proxy->SetTarget(m_pKeptWindows->BeginRecording(m_pGameBuffer));
        DrawJWindows();
        // The old target is put back before EndRecording, since a failed recording is followed by
        // a direct DrawJWindows that must reach the game buffer.
        proxy->SetTarget(target);
        kept = m_pKeptWindows->EndRecording();
        if (!kept)
            m_FramesBeforeRecordingWindows = kFramesBetweenRecordings;
    } else {
        if (m_FramesBeforeRecordingWindows > 0)
            --m_FramesBeforeRecordingWindows;
        m_pKeptWindows->Forget(m_pGameBuffer);
    }
    // Follows the recording, so that areas it marked are erased too, and precedes the drawing,
    // which goes on top of the restored picture.
    m_pGameBuffer->Erase();
    if (kept)
        m_pKeptWindows->Draw();
    else
        DrawJWindows();
}

void COrbalith::ChangedResolution()
{
    // Before the buffers are first sized there is nothing to redo; LoadGameData takes the screen's
    // size then.
    if (!m_GameBufferInitialized)
        return;
    InitializeToScreen(m_pGameBuffer);
    m_pGameBuffer->SetNumBuffers(CScreenFrame::Instance().GetAdditionalBufferCount() + 1);
    MarkWhollyDirty(m_pGameBuffer);
    InitializeToScreen(m_pUnderWindowsBuffer);
    m_pUnderWindowsBuffer->SetNumBuffers(1);
    MarkWhollyDirty(m_pUnderWindowsBuffer);
}

bool COrbalith::SetApplicationActive(bool active)
{
    // Coming back gives the player a countdown before play goes on, even if the base class then
    // reports no change.
    if (active && m_pPlayfield)
        m_pPlayfield->StartCountdownToResume();
    const bool changed = CGameBase::SetApplicationActive(active);
    // The screen's contents may be lost while another program is in front, so the whole picture is
    // copied again after a change.
    if (changed && m_pGameBuffer && m_GameBufferInitialized)
        MarkWhollyDirty(m_pGameBuffer);
    return changed;
}

// ======== Modes ========

void COrbalith::ActivatMainMenu()
{
    if (m_Mode == eModeMainMenu)
        return;
    // Set before ChangeMenuAnimation below, which does nothing in another mode.
    m_Mode = eModeMainMenu;
    InvalidateWholeBackground();
    if (CJWindow* menu = CGameWindows::Instance().CreateMainMenu())
        OpenWindow(menu, false);
    m_pPlayfield->SetBackgroundFrame(CColor(0, 0, 0, 255), nullptr, nullptr, true);
    // The index selects the overload that takes a round number, so the menu opens on this fixed
    // level and not on a shuffled one. NotFound is ignored there.
    ChangeMenuAnimation(CPlayfield::GetServices()->FindMasterRound("Main Menu Start"));
}

// The shared first half of a new and a resumed game. The background is reset to black, so that the
// menu level's picture does not stay until the round sets its own.
void COrbalith::EnterGameMode()
{
    m_Mode = eModeGame;
    InvalidateWholeBackground();
    m_pPlayfield->SetBackgroundFrame(CColor(0, 0, 0, 255), nullptr, nullptr, true);
}

void COrbalith::StartNewGame(unsigned int difficulty, unsigned int round, bool fromEditor)
{
    CFileBuf::LoadOrderLogBeginLoadSession("StartNewGame");
    EnterGameMode();
    // The playfield takes the round before the difficulty, the reverse of this method's own order.
    m_pPlayfield->StartNewGame(round, difficulty, false, fromEditor, false, false);
    CFileBuf::LoadOrderLogEndSession();
}

void COrbalith::ResumeGameForCurrentUser()
{
    CFileBuf::LoadOrderLogBeginLoadSession("ResumeGameForCurrentUser");
    EnterGameMode();
    m_pPlayfield->LoadGameStateFromSuspendStructure();
    CFileBuf::LoadOrderLogEndSession();
}

// ---- The menu levels ----

void COrbalith::BuildArrayOfMenuRounds()
{
    m_MenuRounds.clear();
    CPlayfieldServices* rounds = CPlayfield::GetServices();
    // The patterns' folder is listed alone: the whole list would read the folder of every level
    // set.
    const unsigned int listed = rounds->ListMasterRoundFolder("Rounds/Main Menu Brick Patterns/");
    // A round listed here is kept by its number, so the numbers hold for as long as the services
    // keep their listing.
    for (unsigned int i = 0; i < listed; ++i)
        if (rounds->GetMasterRoundName(i).FindStringNoCase("/Main Menu Brick Patterns/") >= 0)
            m_MenuRounds.push_back(i);
    ShuffleMenuRounds();
}

// Swaps entries in place, so the list still holds each round once and a pass shows them without
// repeats. An empty list just resets the position.
void COrbalith::ShuffleMenuRounds()
{
    const uint32_t count = uint32_t(m_MenuRounds.size());
    for (uint32_t i = 0; i < count; ++i)
        std::swap(m_MenuRounds[i], m_MenuRounds[NetRand.Rand(count)]);
    m_NextMenuRound = 0;
}

unsigned int COrbalith::GetNextMenuRound()
{
    // Read before the position moves on, because a reshuffle at the end of the list puts another
    // round in this place. The list must not be empty.
    const unsigned int round = m_MenuRounds[m_NextMenuRound];
    if (++m_NextMenuRound >= m_MenuRounds.size())
        ShuffleMenuRounds();
    return round;
}

void COrbalith::ChangeMenuAnimation(const char*)
{
    if (m_Mode != eModeMainMenu)
        return;
    if (m_MenuRounds.empty())
        BuildArrayOfMenuRounds();
    CPlayfieldServices* rounds = CPlayfield::GetServices();
    // Twice the length covers the rest of the current pass and a complete one after it, so each
    // round is looked at. With 5 rounds and 2 left in the pass, 10 tries take those 2 and then all
    // 5. An empty list goes straight to the fixed level below.
    for (size_t tries = 0; tries < 2 * m_MenuRounds.size(); ++tries) {
        const unsigned int round = GetNextMenuRound();
        if (rounds->GetMasterRoundName(round).FindStringNoCase("None") >= 0) {
            ChangeMenuAnimation(round);
            return;
        }
    }
    ChangeMenuAnimation(rounds->FindMasterRound("Main Menu Start"));
}

void COrbalith::ChangeMenuAnimation(unsigned int roundIndex)
{
    // A data folder without the level ("Main Menu Start" missing) leaves the menu's background
    // empty rather than playing a round of nothing.
    if (m_Mode != eModeMainMenu || roundIndex == CVirtualArray::NotFound)
        return;
    m_pPlayfield->StartNewGame(roundIndex, 2, false, false, false, true);
    m_pPlayfield->CheatUsed(false);
}

// ======== The loading screen ========

void COrbalith::ShowLoadingScreen()
{
    // A nested call just counts, so the delay runs from the outermost one and the callback is set
    // once.
    if (m_LoadingNesting++ == 0) {
        s_StartedLoadingTime = GetSystemTickCount();
        CObject::SetNotifyReadObjectCallback(&UpdateLoadingScreen);
    }
}

void COrbalith::HideLoadingScreen()
{
    // A call without a matching ShowLoadingScreen is ignored, which keeps the count from wrapping
    // below zero.
    if (m_LoadingNesting == 0 || --m_LoadingNesting != 0)
        return;
    CObject::SetNotifyReadObjectCallback(nullptr);
    if (CSlideShow* slideShow = s_pLoadingSlideShow) {
        // Cleared before the slide is ended, since that pumps events and code run from them should
        // not find a slide about to be deleted.
        s_pLoadingSlideShow = nullptr;
        EndSlideShow(slideShow);
    }
}

bool COrbalith::IsLoadingSlideShown() { return s_pLoadingSlideShow != nullptr; }

void COrbalith::UpdateLoadingScreen()
{
    // A load that ends within this time shows no slide. The unsigned difference stays right when
    // the tick count wraps around.
    if (GetSystemTickCount() - s_StartedLoadingTime < kLoadingSlideDelay)
        return;
    if (!s_pLoadingSlideShow) {
        s_pLoadingSlideShow = new CSlideShow;
        s_pLoadingSlideShow->m_MinimumDisplayTime = 0.0f;
        const CGameBaseLayoutServices* layouts = GetGameBaseLayoutServices();
        s_pLoadingSlideShow->Show(DefaultFrameList.GetObject("Splash"),
                                  layouts && layouts->m_pFindLayout ? layouts->m_pFindLayout("Splash") : nullptr,
                                  nullptr);
    }
    UpdateLoadActiveImage();
}

void COrbalith::UpdateLoadActiveImage()
{
    const uint32_t now = GetSystemTickCount();
    // Called for each object read, which can be many times in a millisecond; this holds it to one
    // step in 51 milliseconds.
    if (s_HaveLoadStep && now - s_LastLoadStepTime < kLoadAnimationStep)
        return;
    s_HaveLoadStep = true;
    s_LastLoadStepTime = now;
    const CLoadingFeedbackDisplayOptions& options = CLoadingFeedbackDisplayOptions::Instance();
    CSequence* sequence = options.m_SequenceToUse < DefaultSequenceList.GetNumItems()
                              ? DefaultSequenceList.GetObject(options.m_SequenceToUse)
                              : nullptr;
    // The screen's pixels are reachable only while it is locked, which its blit does itself:
    // what must exist is the screen.
    const unsigned int count = sequence ? sequence->GetTotalFrames() : 0;
    if (!count || !CScreenFrame::IsInitialized())
        return;
    CScreenFrame& screen = CScreenFrame::Instance();
    // The clock's frame, used below just to tell whether it is time for a new picture. At 10
    // frames a second, tick 12345 gives 123, and with 8 frames 123 % 8 = 3.
    const unsigned int current = unsigned((double(now) * double(sequence->GetFPS())) / 1000.0) % count;
    if (current == s_LastCalculatedLoadFrame)
        return;
    s_LastCalculatedLoadFrame = current;
    // The shown frame moves on by one and does not jump to the calculated one, so a slow read
    // delays the animation without skipping pictures.
    s_LastLoadFrameShown = (s_LastLoadFrameShown + 1) % count;
    if (CFrame* frame = sequence->GetpFrame(s_LastLoadFrameShown)) {
        const float gamma = screen.GetGammaCorrection();
        // The picture is copied without gamma correction, and the screen's own value is put back
        // for what is drawn later.
        screen.SetGammaCorrection(1.0f);
        screen.Blit(frame, options.m_XPositon, options.m_YPositon, &BlitTrans);
        screen.SetGammaCorrection(gamma);
        screen.Flip();
    }
}

bool COrbalith::GetIsEditorFeatureAccessible(const char*)
{
    // Answered once per process from where the credits file lies; the feature asked for plays no
    // part. Features are accessible as long as that file is not inside an archive.
    static const bool s_Archived = CFile::IsFileInAnArchive("Credits.txt", 0);
    return !s_Archived;
}

// ======== Options ========

void COrbalith::SetBackgroundDetailLevel(unsigned int level)
{
    m_BackgroundDetailLevel = level;
    ConfigFile.WriteInt("Background Detail Level", int(level));
    if (CBrickLayout* level_ = m_pPlayfield->GetBrickLayout()) {
        // Effect sprites of the old detail level go before the theme is applied again, so that
        // they do not remain beside what the new level sets up.
        for (CSpriteList& list : m_pPlayfield->m_EffectSpriteLists)
            list.Destroy();
        CBrickLayout::ApplyBackgroundTheme(level_, level_->GetBackgroundColor(), level_->m_BackgroundType, false, true);
    }
    InvalidateWholeBackground();
}

void COrbalith::SetMascotViewOption(unsigned int option)
{
    m_MascotViewOption = option;
    // Written at once, so the constructor reads the choice back at the next start.
    ConfigFile.WriteInt("Mascot View Option", int(option));
}

void COrbalith::SetInternetConnectWindowOption(unsigned int option)
{
    m_InternetConnectWindowOption = option;
    ConfigFile.WriteInt("Internet Connect Window Option", int(option));
}

CControlConfiguration* COrbalith::GetPlayerControls(unsigned int player)
{
    // Null for a number above 2, and also for a player whose controls LoadGameData has not made
    // yet.
    return player < 3 ? m_pPlayerControls[player] : nullptr;
}
