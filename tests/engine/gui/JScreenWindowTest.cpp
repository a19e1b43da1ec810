// The screen window: double clicks, clicks shorter than an update, Alt and typed characters, the
// clipboard keys, the tool tip, disabled updates.
#include "GuiTestSupport.h"
#include "SdlEvents.h"
#include "app/MainLoop.h"
#include "gui/JWindowControls.h"
#include "platform/WindowSDL.h"

using CScreenWindowTest = CGuiTest;

TEST_F(CScreenWindowTest, ADoubleClickGivesNoSecondPressButStillARelease)
{
    CProbeWindow* window = Add(Screen(), 10, 10, 100, 100);
    Click(20, 20);
    CMouse::Instance().SetButtonDoubleClickFlag(1);
    HoldButtons(1);
    Step();
    HoldButtons(0);
    Step();
    EXPECT_EQ(window->m_Downs, 1);
    EXPECT_EQ(window->m_DoubleClicks, 1);
    EXPECT_EQ(window->m_Ups, 2);
}

namespace {

// Writes down each press (D), release (U) and double click (2) that reaches it.
class CPressLogWindow : public CProbeWindow {
public:
    using CProbeWindow::CProbeWindow;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override
    {
        m_Log += 'D';
        return CProbeWindow::MouseDown(button, point);
    }
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override
    {
        m_Log += 'U';
        return CProbeWindow::MouseUp(button, point);
    }
    bool MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled) override
    {
        m_Log += '2';
        return CProbeWindow::MouseDoubleClick(button, point, handled);
    }
    std::string m_Log;
};

}  // namespace

// The left button as the event pump delivers it, with the presses and releases of each update
// (1 down, 0 up) pumped just before it; updates 20 ms apart. A press released before the update
// that follows it (a touchpad tap can be that short) is still one click.
TEST_F(CScreenWindowTest, APressReleasedBeforeTheNextUpdateIsStillOneClick)
{
    CSystemEventSink* previous = SetSystemEventSink(GetApplicationEventSink());
    const struct {
        std::vector<const char*> updates;
        const char* log;
    } cases[] = {
        {{"10", ""}, "DU"},
        {{"1", "0"}, "DU"},
        {{"1", "01", "0"}, "D2U"},  // a second press within 300 ms is a double click
        {{"10", "10"}, "DU2U"},
        // Later: held, then released and pressed again between two updates; two taps.
        {{"1", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "01", "0"}, "DUDU"},
        {{"10", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "10"}, "DUDU"},
    };
    for (const auto& c : cases) {
        ResetEventPumpState();
        DrainSdlEvents();
        delete m_pScreen;
        m_pScreen = nullptr;
        CScreenWindow::ResetLastMouseButtons();
        auto* window = Add<CPressLogWindow>(Screen(), 10, 10, 100, 100);
        PushMouseMotion(20, 20);
        ProcessSystemEvents();
        Step(400);
        for (const char* update : c.updates) {
            for (const char* e = update; *e; ++e)
                PushMouseButton(*e == '1', SDL_BUTTON_LEFT, 20, 20);
            ProcessSystemEvents();
            Step(20);
        }
        EXPECT_EQ(window->m_Log, c.log) << c.updates.size() << " updates, the first " << c.updates[0];
    }
    SetSystemEventSink(previous);
}

TEST_F(CScreenWindowTest, AltWithACharacterNoHotKeyMatchesStillReachesKeyDown)
{
    CProbeWindow* window = Add(Screen(), 10, 10, 100, 100);
    CKeyboard::Instance().SetKeyDown(kKeyRightAlt);
    Type('z');
    Step();
    CKeyboard::Instance().SetKeyUp(kKeyRightAlt);
    EXPECT_EQ(window->m_Keys, std::vector<unsigned int>{'z'});
}

namespace {

// Records which clipboard operation reached it.
class CClipboardWindow : public CProbeWindow {
public:
    using CProbeWindow::CProbeWindow;
    bool Cut(CClipboardQueryType) override { return Note("cut"); }
    bool Copy(CClipboardQueryType) override { return Note("copy"); }
    bool Paste(CClipboardQueryType) override { return Note("paste"); }
    bool Delete(CClipboardQueryType) override { return Note("delete"); }
    bool Note(const char* what)
    {
        m_Done += what;
        m_Done += " ";
        return true;
    }
    std::string m_Done;
};

}  // namespace

TEST_F(CScreenWindowTest, UntakenCharactersGoToTheBusThenToTheClipboardKeys)
{
    CClipboardWindow* window = Add<CClipboardWindow>(Screen(), 10, 10, 100, 100);
    window->m_TakeInput = false;
    for (unsigned int c : {3u, 22u, 24u, 17u})
        Type(c), Step();
    CKeyboard::Instance().SetKeyDown(kKeyLeftShift);
    Type(16u);
    Type(17u);
    Step();
    CKeyboard::Instance().SetKeyUp(kKeyLeftShift);
    Type(16u);  // Insert with neither Shift nor Ctrl: nothing
    Step();
    EXPECT_EQ(window->m_Done, "copy paste cut delete paste cut ");

    // A receiver on the bus takes a character first.
    class CTaker : public CGamePlugIn {
    public:
        bool HandleMessage(CMessage* message) override
        {
            if (message->GetTypeID() != CCharacterTypedMessage::GetMessageID())
                return false;
            m_Got.push_back(static_cast<CCharacterTypedMessage*>(message)->m_Character);
            return true;
        }
        std::vector<unsigned int> m_Got;
    } taker;
    Type(3u);
    Step();
    EXPECT_EQ(taker.m_Got, std::vector<unsigned int>{3u});
    EXPECT_EQ(window->m_Done, "copy paste cut delete paste cut ");
}

TEST_F(CScreenWindowTest, TheToolTipWrapsStaysOnScreenAndKeepsItsPlaceForTheSameText)
{
    CScreenWindow* screen = Screen();
    screen->SetToolTip(0, screen, CJString("Short tip"), 100, 50);
    EXPECT_EQ(screen->GetToolTipRect(), CRect(100, 50, 154, 50 + m_pFont->GetHeightMultiLine("Short tip", 5)));
    screen->SetToolTip(0, screen, CJString("Short tip"), 200, 80);
    EXPECT_EQ(screen->GetToolTipRect().left, 100) << "the same text stays where it is";

    // 80 characters are 480 pixels, more than 0.8 of the 400-pixel screen: wrapped at 320.
    std::string words;
    for (int i = 0; i < 16; ++i)
        words += "word ";
    words.pop_back();
    screen->SetToolTip(0, screen, CJString(words.c_str()), 300, 100);
    EXPECT_NE(screen->GetToolTipWrappedText().FindCharacter(10, 0, true), -1);
    EXPECT_LE(screen->GetToolTipRect().GetWidth(), 320);
    EXPECT_EQ(screen->GetToolTipRect().right, 400 - 3) << "pushed left to end 3 pixels before the edge";
    Draw();
    CRect bounds;
    EXPECT_TRUE(screen->GetToolTipBoundingRect(&bounds));

    screen->SetToolTip(0, screen, CJString(), 0, 0);
    EXPECT_FALSE(screen->GetToolTipBoundingRect(&bounds));
}

TEST_F(CScreenWindowTest, DisabledUpdatesStopInputChildUpdatesAndDeferredCloses)
{
    CProbeWindow* window = Add(Screen(), 10, 10, 100, 100);
    CJWindowPointer watch;
    watch.AcquireTarget(window);
    window->MarkForClose();
    Screen()->DisableUpdates();
    Click(20, 20);
    EXPECT_EQ(window->m_Downs, 0);
    EXPECT_NE(watch.Get(), nullptr);
    Screen()->EnableUpdates();
    Step();
    EXPECT_EQ(watch.Get(), nullptr);
}
