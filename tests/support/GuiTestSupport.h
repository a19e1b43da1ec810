// The window toolkit tests' fixture: the fixed-metric test font as the system font, fake
// clocks, the mouse and keyboard fed as the event pump feeds them (clicks, drags with modifier
// keys, the wheel, double clicks, typed text), the process clipboard, a 32-bit target under a
// screen window, the interface sounds the controls ask for, probe windows that record what
// reaches them, and finding a control by its title or by the label in front of it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>
#include <optional>

#include "BlitTablesScope.h"
#include "CountingCommand.h"
#include "FakeClocks.h"
#include "FixedTestFont.h"
#include "TempDataFolder.h"
#include "gui/SkinTheme.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "image/StandAloneFrame.h"
#include "object/FileListList.h"
#include "sound/SoundList.h"
#include "text/FontList.h"
#include "app/GamePlugIn.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindow.h"
#include "image/Frame.h"
#include "platform/ScreenFrame.h"
#include "runtime/Clipboard.h"
#include "runtime/Command.h"
#include "runtime/Config.h"
#include "runtime/CoreMessages.h"

// Records the sounds controls ask the application frame to play.
class CSoundRequests : public CGamePlugIn {
public:
    bool HandleMessage(CMessage* message) override
    {
        if (!message || message->GetTypeID() != CPlaySoundMessage::GetMessageID())
            return false;
        m_Names.push_back(static_cast<CPlaySoundMessage*>(message)->m_SoundName.GetCharPtr());
        return true;
    }
    std::vector<std::string> m_Names;
};

// A window that records the input and notices that reach it and answers as told.
class CProbeWindow : public CJWindow {
public:
    explicit CProbeWindow(const CJWindow* parent, const char* title = nullptr) : CJWindow(parent, title) {}
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override
    {
        ++m_Downs;
        if (CJWindow::MouseDown(button, point))
            return true;
        return m_TakeInput;
    }
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override
    {
        ++m_Ups;
        if (CJWindow::MouseUp(button, point))
            return true;
        return m_TakeInput && m_Downs > 0;
    }
    bool MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled) override
    {
        ++m_DoubleClicks;
        return CJWindow::MouseDoubleClick(button, point, handled) || m_TakeInput;
    }
    bool MouseDownAutoRepeat(CMouseButtonNumber, CPoint*) override
    {
        ++m_Repeats;
        return true;
    }
    bool KeyDown(unsigned int character) override
    {
        m_Keys.push_back(character);
        return CJWindow::KeyDown(character) || (m_TakeInput && character != kCharTab);
    }
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override
    {
        m_Notices.push_back(code);
        return CJWindow::ParentNotify(sender, code);
    }
    void ActiveMessage(unsigned int active) override
    {
        m_ActiveMessages.push_back(active);
        CJWindow::ActiveMessage(active);
    }
    bool MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor) override
    {
        if (!m_Draggable)
            return CJWindow::MouseDragged(point, delta, buttons, cursor);
        CPoint moved;
        if (GetDragDeltaWithThreshold(point, delta, &moved, m_Threshold))
            m_DragDeltas.push_back(moved);
        return true;
    }
    void Draw(COffsetClippedProxyFrame* frame) override
    {
        ++m_Draws;
        CJWindow::Draw(frame);
    }

    bool m_TakeInput = true;
    bool m_Draggable = false;
    unsigned int m_Threshold = 0;
    int m_Downs = 0;
    int m_Ups = 0;
    int m_DoubleClicks = 0;
    int m_Repeats = 0;
    int m_Draws = 0;
    std::vector<unsigned int> m_Keys;
    std::vector<int> m_Notices;
    std::vector<unsigned int> m_ActiveMessages;
    std::vector<CPoint> m_DragDeltas;
};

class CGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CFrame::SetDefaultGraphicBitDepth(32);
        CJWindow::ResetStatics();
        m_pFont = std::make_unique<CFixedTestFont>();
        CJWindow::pGlobalSystemFont = m_pFont.get();
        CMouse::Instance().Reset();
        CKeyboard::Instance().FlushKeys(eFlushDontPumpEvents);
        CKeyboard::Instance().ClearAsciiCharBuffer(eFlushDontPumpEvents);
        CScreenWindow::ResetLastMouseButtons();
        m_Target.Initialize(400, 300, 32);
        m_Target.Fill(CColor(0, 0, 0, 255));
    }
    void TearDown() override
    {
        delete m_pScreen;
        m_pScreen = nullptr;
        CJWindow::ResetStatics();
        CMouse::Instance().Reset();
        for (unsigned int code : {kKeyLeftShift, kKeyRightShift, kKeyLeftAlt, kKeyRightAlt})
            CKeyboard::Instance().SetKeyUp(code);
        CKeyboard::Instance().FlushKeys(eFlushDontPumpEvents);
        CScreenWindow::ResetLastMouseButtons();
    }

    // The screen window over the 400 x 300 target.
    CScreenWindow* Screen()
    {
        if (!m_pScreen)
            m_pScreen = new CScreenWindow(&m_Target, m_pFont.get());
        return m_pScreen;
    }
    // A window at the rectangle (parent coordinates), added to the parent with placement 0.
    template <class TWindow = CProbeWindow>
    TWindow* Add(CJWindow* parent, int left, int top, int right, int bottom)
    {
        TWindow* window = new TWindow(parent);
        CRect rect(left, top, right, bottom);
        window->SetPos(&rect);
        parent->AddChild(window, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        return window;
    }

    // The control at the top left of host (offsets in pixels), not growing it, and focused.
    template <class TControl>
    static TControl* PlaceFocused(CJWindow* host, TControl* control)
    {
        host->AddChild(control, eWinPosTopLeft, nullptr, 0, 0, eWinStyleNoGrowParent | eWinStylePixels);
        host->ActivateChild(control);
        return control;
    }

    // ---- Input as the event pump delivers it ----
    static void MoveMouse(int x, int y) { CMouse::Instance().SystemReportCurrentXY(x, y); }
    static void HoldButtons(unsigned int mask) { CMouse::Instance().SetCurButtonsState(mask); }
    static void Type(unsigned int character) { CKeyboard::Instance().PutInAsciiBuffer(character); }
    // One screen update after the clock moved on.
    void Step(uint32_t milliseconds = 16, float dt = 1.0f / 60.0f)
    {
        CFakeClocks::SetTicks(CFakeClocks::GetTicks() + milliseconds);
        Screen()->Update(dt);
    }
    // A left click at the point: move, press and update, release and update.
    void Click(int x, int y)
    {
        MoveMouse(x, y);
        HoldButtons(1);
        Step();
        HoldButtons(0);
        Step();
    }
    void Draw() { Screen()->Draw(); }

    // A drag with the buttons of the mask held from one point to another, in steps of at most
    // 4 pixels, with the modifier keys (key codes such as kKeyLeftShift) held throughout.
    void Drag(CPoint from, CPoint to, unsigned int buttons = 1, std::initializer_list<unsigned int> modifiers = {})
    {
        for (unsigned int key : modifiers)
            CKeyboard::Instance().SetKeyDown(key);
        MoveMouse(from.x, from.y);
        Step();
        HoldButtons(buttons);
        Step();
        CPoint at = from;
        while (at.x != to.x || at.y != to.y) {
            at.x += std::clamp(to.x - at.x, -4, 4);
            at.y += std::clamp(to.y - at.y, -4, 4);
            MoveMouse(at.x, at.y);
            Step();
        }
        HoldButtons(0);
        Step();
        for (unsigned int key : modifiers)
            CKeyboard::Instance().SetKeyUp(key);
    }
    // The wheel turned by delta notches over the point.
    void Wheel(int x, int y, int delta)
    {
        MoveMouse(x, y);
        CMouse::Instance().SetZRel(float(delta));
        Step();
    }
    // A click, then a second press that the mouse reports as a double click.
    void DoubleClick(int x, int y)
    {
        Click(x, y);
        CMouse::Instance().SetButtonDoubleClickFlag(1);
        HoldButtons(1);
        Step();
        HoldButtons(0);
        Step();
    }
    // Each character typed, then one update delivers them.
    void TypeText(const char* text)
    {
        for (const char* c = text; *c; ++c)
            Type((unsigned char)*c);
        Step();
    }
    // A click in the middle of a window.
    void ClickOn(const CJWindow* window)
    {
        const CRect& place = window->GetScreenRect();
        Click((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    }

    // ---- The process clipboard ----
    static void SetClipboardText(const char* text) { CClipboard::Instance()->SetText(CJString(text)); }
    // Raw bytes under "Text" (NULs and line breaks kept as they are).
    static void SetClipboardBytes(const std::string& bytes)
    {
        CClipboard::Instance()->SetText(CJString("-"));  // no 16-bit text left over
        CClipboard::Instance()->Set("Text", reinterpret_cast<const unsigned char*>(bytes.c_str()), bytes.size() + 1);
    }
    static std::string ClipboardText()
    {
        CJString text;
        return CClipboard::Instance()->GetText(&text) ? text.GetCharPtr() : std::string("<none>");
    }

    // ---- Finding controls ----
    // The first window below root (depth first, in child order) whose title is the text.
    static CJWindow* FindByTitle(CJWindow* root, const char* title)
    {
        for (CJWindow* child = root ? root->GetFirstChild() : nullptr; child; child = child->GetNext()) {
            if (std::string(child->GetTitleASCII() ? child->GetTitleASCII() : "") == title)
                return child;
            if (CJWindow* found = FindByTitle(child, title))
                return found;
        }
        return nullptr;
    }
    // The control right after the label titled with the text (the first control of its row).
    static CJWindow* FindControlAfterLabel(CJWindow* root, const char* label, unsigned int skip = 0)
    {
        CJWindow* found = FindByTitle(root, label);
        CJWindow* control = found ? found->GetNext() : nullptr;
        for (; control && skip > 0; --skip)
            control = control->GetNext();
        return control;
    }

    CBlitTablesScope m_BlitTables{CBlitTablesScope::kTablesOnly};
    CFakeClocks m_Clocks{1000, 1000000};
    std::unique_ptr<CFixedTestFont> m_pFont;
    CFrame m_Target;
    CScreenWindow* m_pScreen = nullptr;
    CSoundRequests m_Sounds;
};

// Enumerates an asset list afresh over the current data folder, registering it under its name
// only the first time (another test of the binary may have registered it already).
template <class TList>
inline void RebuildList(TList* list, const char* name, const char* folder)
{
    const bool registered = CFileListList::Instance()->GetListIndex(list) != CVirtualArray::NotFound;
    list->UnloadAllItems();
    list->BuildObjectList(registered ? nullptr : name, folder, 0);
}

// The interface textures, as the game builds them ("User Interface Textures").
inline CFrameList& TestUiTextures()
{
    static CFrameList s_List(CStandAloneFrame::SGetClassInfo());
    return s_List;
}

// The toolkit over a copy of the shipped data folder: frames, fonts, sequences, the window
// textures and the skin themes listed as the game lists them.
class CShippedGuiTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_Folder.emplace();
        const std::filesystem::path shipped = ORB_DATA_DIR;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped)) {
            const std::filesystem::path relative = std::filesystem::relative(entry.path(), shipped);
            if (*relative.begin() == "Cache" || !entry.is_regular_file())
                continue;
            const std::string target = m_Folder->Data(relative.generic_string());
            if (SkipFile(relative.generic_string()))
                continue;
            std::filesystem::create_directories(std::filesystem::path(target).parent_path());
            std::filesystem::copy_file(entry.path(), target);
        }
        BuildLists();
        CJWindow::SetFrameLists(&DefaultFrameList, &TestUiTextures());
    }
    void TearDown() override
    {
        CGuiTest::TearDown();
        CSkinThemeList::Instance()->UnloadAllItems();
        TestUiTextures().UnloadAllItems();
        DefaultSequenceList.UnloadAllItems();
        FontList.UnloadAllItems();
        DefaultFrameList.UnloadAllItems();
        // The lists are listed again over an empty folder, so the next test of the process finds
        // them empty as a process starts, not naming files of the folder that goes now.
        m_Folder.emplace();
        BuildLists();
        m_Folder.reset();
    }
    static void BuildLists()
    {
        RebuildList(&DefaultFrameList, "Frames", "Resources");
        BuildFontLists();
        RebuildList(&DefaultSequenceList, "Sequences", "Resources");
        RebuildList(&TestUiTextures(), "User Interface Textures", "Interface/Textures");
        RebuildList(CSkinThemeList::Instance(), "Skin Themes", "Resources");
        SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    }
    // Files of the shipped data left out of the copy.
    virtual bool SkipFile(const std::string&) const { return false; }

    std::optional<CTempDataFolder> m_Folder;
};

// The toolkit with a temporary folder for the settings: the global configuration is
// "./Config.INI" in the user folder, section "Options", for the test's lifetime.
class CSettingsGuiTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_Folder.emplace();
        m_PreviousConfig = ConfigFile.GetFileName();
        ConfigFile.SetFileName("./Config.INI");
    }
    void TearDown() override
    {
        CGuiTest::TearDown();
        ConfigFile.SetFileName(m_PreviousConfig.c_str());
        m_Folder.reset();
    }
    // The value text under the key of the configuration's section; "<missing>" without one.
    static std::string Stored(const char* key)
    {
        CJString value("<missing>");
        ConfigFile.GetString(key, &value);
        return value.GetCharPtr();
    }
    std::string ConfigText() const { return ReadWholeFile(m_Folder->User("Config.INI")); }

    std::optional<CTempDataFolder> m_Folder;
    std::string m_PreviousConfig;
};

// The root window drawn onto the screen over a dark blue background, the part cut into out and
// made opaque (the screen keeps no alpha), as the golden images of whole pages store it.
inline void DrawScreenPart(CScreenWindow* root, CScreenFrame& screen, const CRect& part, CFrame* out)
{
    CRect whole(0, 0, 800, 600);
    screen.LockBits();
    screen.FillBox(&whole, CColor(8, 12, 24, 255));
    root->Draw();
    CRect shown = part;
    out->Initialize(&screen, &shown);
    screen.UnlockBits();
    for (unsigned int y = 0; y < out->GetHeight(); ++y)
        for (unsigned int x = 0; x < out->GetWidth(); ++x)
            out->GetBuffer()[(size_t(y) * out->GetScanWidth() + x) * 4 + 3] = 255;
}
