// The front-end window tests' fixture: the toolkit's test fixture (fake clocks, pushed mouse and
// keys) over a copy of the shipped data with every asset list built as the program builds them,
// an 800 x 600 screen with the game's system font and theme, a fresh statistics store, the
// game flow recorded, the playfield's services faked, and golden images stored at half size.
#pragma once

#include <optional>

#include "../../data/DataTestSupport.h"
#include "FakeFrontEndServices.h"
#include "FakePlayfield.h"
#include "GoldenImage.h"
#include "GuiTestSupport.h"
#include "game/core/RoundSet.h"
#include "game/frontend/FrontEndPictures.h"
#include "game/progress/Quests.h"
#include "game/progress/Stats.h"
#include "gui/JMessageBox.h"
#include "gui/JWindowControls.h"
#include "gui/SequenceWindow.h"
#include "gui/WindowedBrowsableImage.h"
#include "text/FontList.h"

class CFrontEndWindowTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_Folder.emplace();
        const std::string shipped = ORB_DATA_DIR;
        for (const std::string& file : FilesBelow(shipped)) {
            std::filesystem::create_directories(std::filesystem::path(m_Folder->Data(file)).parent_path());
            std::filesystem::copy_file(shipped + "/" + file, m_Folder->Data(file));
        }
        BuildShippedLists();
        m_Target.Initialize(800, 600, 32);
        CJWindow::pGlobalSystemFont = FontList.GetObject("OCR Monospaced Numbers");
        CJWindow::s_DefaultSkinTheme = CSkinThemeList::Instance()->GetObject("Orbalith");
        CJWindow::SetFrameLists(&DefaultFrameList, &UiTextureList());
        m_pScreen = new CScreenWindow(&m_Target, CJWindow::pGlobalSystemFont);
        m_pScreen->SetSkinTheme(CJWindow::s_DefaultSkinTheme);
        m_Services.emplace(m_pScreen);
        m_Playfield.emplace();
        CStats::Instance()->Load();
    }
    void TearDown() override
    {
        delete m_pScreen;
        m_pScreen = nullptr;
        m_Services.reset();
        m_Playfield.reset();
        CJWindow::s_DefaultSkinTheme = nullptr;
        CGuiTest::TearDown();
        CFileListList::Instance()->UnloadAllLists();
        m_Folder.reset();
    }

    static CPlayerStats* Player() { return CStats::Instance()->GetCurrentPlayer(); }
    static CQuest* StandardQuest() { return CQuestArray::Instance().GetObject("Orbalith Quenzara"); }
    // The level set the standard quest's planet plays (the shipped sets, ten levels each).
    static unsigned int SetOf(unsigned int planet) { return StandardQuest()->GetPlanet(planet)->m_RoundSetIndex; }
    static unsigned int LevelsIn(unsigned int set)
    {
        return CRoundSetInfoCache::Instance()->GetInfoForRoundSet(set)->m_TotalRoundsInSet;
    }
    // A set named in the list that no file holds: it cannot be loaded and its summary holds the
    // given level count. Answers its index.
    static unsigned int AddUnloadableSet(const char* name, unsigned int rounds)
    {
        CRoundSetList::Instance()->AddObjectToList(nullptr, CJString(name));
        CJString file;
        CJString::SplitPathName(CJString(name), nullptr, &file);
        CRoundSetInfoCache::Instance()->AddOrUpdate(file, rounds);
        return CRoundSetList::Instance()->Find(name);
    }
    // Only the first planet's set stays in the list (every planet of every quest then plays it).
    // The quests are read first, while the list still holds the sets their planets name.
    static void KeepOnlyTheFirstSet()
    {
        const CJString first = CRoundSetList::Instance()->GetJString(SetOf(0));
        CQuestArray& quests = CQuestArray::Instance();
        for (unsigned int q = 0; q < quests.GetNumItems(); ++q)
            quests.GetObject(q);
        CRoundSetList::Instance()->RemoveAll();
        CRoundSetList::Instance()->AddObjectToList(nullptr, first);
        const unsigned int only = CRoundSetList::Instance()->Find(first);
        for (unsigned int q = 0; q < quests.GetNumItems(); ++q)
            for (unsigned int i = 0; i < quests.GetObject(q)->GetNumPlanets(); ++i)
                quests.GetObject(q)->GetPlanet(i)->m_RoundSetIndex = only;
        CInfo::SetSelectedRoundsetIndex(only);
    }

    // Key presses as the event pump delivers them, each followed by an update.
    void Press(unsigned int character)
    {
        Type(character);
        Step();
    }
    void TypeText(const char* text)
    {
        for (const char* c = text; *c; ++c)
            Press(static_cast<unsigned char>(*c));
    }
    // The centre of a window on the screen.
    static CPoint CentreOf(CJWindow* window)
    {
        const CRect& rect = window->GetScreenRect();
        return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    void ClickOn(CJWindow* window)
    {
        Draw();  // screen rectangles are those of the last draw
        const CPoint at = CentreOf(window);
        Click(at.x, at.y);
    }
    // The screen drawn over a dark backdrop.
    void DrawScreen()
    {
        m_Target.Fill(CColor(8, 12, 30, 255));
        Draw();
    }
    // The screen, drawn, compared at half size with tests/fixtures/frontend/<name>.png.
    void ExpectScreenMatches(const std::string& name)
    {
        DrawScreen();
        ExpectTargetMatches("frontend/" + name);
    }
    // The target as it stands, shrunk by the factor (each pixel the mean of a square of them),
    // compared with tests/fixtures/<fixture>.png.
    void ExpectTargetMatches(const std::string& fixture, unsigned int factor = 2)
    {
        CFrame small;
        const unsigned int width = m_Target.GetWidth() / factor, height = m_Target.GetHeight() / factor;
        small.Initialize(width, height, 32);
        for (unsigned int y = 0; y < height; ++y)
            for (unsigned int x = 0; x < width; ++x) {
                unsigned int sum[4] = {0, 0, 0, 0};
                for (unsigned int dy = 0; dy < factor; ++dy)
                    for (unsigned int dx = 0; dx < factor; ++dx) {
                        const uint8_t* p = m_Target.GetBuffer() +
                                           (size_t(factor * y + dy) * m_Target.GetScanWidth() + factor * x + dx) * 4;
                        for (int c = 0; c < 4; ++c)
                            sum[c] += p[c];
                    }
                uint8_t* out = small.GetBuffer() + (size_t(y) * small.GetScanWidth() + x) * 4;
                for (int c = 0; c < 3; ++c)
                    out[c] = uint8_t((sum[c] + factor * factor / 2) / (factor * factor));
                out[3] = 255;
            }
        // The full-size screen beside the written small one, to look at.
        if (const char* out = std::getenv("ORB_GOLDEN_OUT")) {
            std::vector<uint8_t> rgba = golden::RgbaOf(m_Target);
            for (size_t i = 3; i < rgba.size(); i += 4)
                rgba[i] = 255;
            golden::WritePng(std::string(out) + "/" + fixture.substr(fixture.rfind('/') + 1) + "-full.png", 800, 600,
                             rgba);
        }
        golden::ExpectMatches(small, fixture);
    }

    // The message box open on the screen (the first one found), or null.
    CJMessageBox* OpenMessageBox() const
    {
        for (CJWindow* child = m_pScreen->GetFirstChild(); child; child = child->GetNext())
            if (auto* box = dynamic_cast<CJMessageBox*>(child))
                return box;
        return nullptr;
    }
    // The text of a message box or page (its first static text), its line breaks read as blanks.
    static std::string MessageText(CJWindow* box)
    {
        for (CJWindow* child = box ? box->GetFirstChild() : nullptr; child; child = child->GetNext())
            if (dynamic_cast<CJStatic*>(child)) {
                std::string text = child->GetTitleJ().GetCharPtr();
                for (char& c : text)
                    if (c == '\n')
                        c = ' ';
                return text;
            }
        return std::string();
    }
    // The button of the window whose title, without its hot-key marks, is the text.
    static CJButton* ButtonTitled(CJWindow* window, const char* text)
    {
        for (CJWindow* child = window ? window->GetFirstChild() : nullptr; child; child = child->GetNext()) {
            std::string title = child->GetTitleJ().GetCharPtr();
            std::erase(title, '&');
            if (auto* button = dynamic_cast<CJButton*>(child); button && title == text)
                return button;
        }
        return nullptr;
    }
    // The first window of that class open on the screen, or null.
    template <class TWindow>
    TWindow* Open() const
    {
        for (CJWindow* child = m_pScreen->GetFirstChild(); child; child = child->GetNext())
            if (auto* window = dynamic_cast<TWindow*>(child))
                return window;
        return nullptr;
    }

    // The sequences the pictures on a window show, front first.
    static std::vector<unsigned int> PicturesOn(CJWindow* window)
    {
        std::vector<unsigned int> sequences;
        for (CJWindow* child = window->GetFirstChild(); child; child = child->GetNext())
            if (dynamic_cast<CWindowedBrowsableImage*>(child))
                sequences.push_back(GetPictureSequence(child));
        return sequences;
    }
    static bool ShowsPicture(CJWindow* window, const char* sequence)
    {
        const std::vector<unsigned int> pictures = PicturesOn(window);
        return std::find(pictures.begin(), pictures.end(), DefaultSequenceList.Find(sequence)) != pictures.end();
    }
    // The one-shot effects playing in a window.
    static unsigned int EffectsIn(CJWindow* window)
    {
        unsigned int effects = 0;
        for (CJWindow* child = window->GetFirstChild(); child; child = child->GetNext())
            effects += dynamic_cast<CSequenceWindow*>(child) != nullptr;
        return effects;
    }

    std::optional<CTempDataFolder> m_Folder;
    std::optional<CFakeFrontEndServices> m_Services;
    // The playfield's services faked (levels of its own); a test that wants the selected set's
    // real levels resets it.
    std::optional<CFakePlayfieldServices> m_Playfield;
};
