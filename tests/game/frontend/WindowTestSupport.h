// The front-end window tests' fixture: the toolkit's test fixture (fake clocks, pushed mouse and
// keys) over a copy of the shipped data with every asset list built as the program builds them,
// an 800 x 600 screen with the game's system font and theme, a fresh statistics store, the
// game flow recorded, the playfield's services faked, and golden images stored at half size.
#pragma once

#include <optional>

#include "../../data/DataTestSupport.h"
#include "../../engine/gui/GuiTestSupport.h"
#include "FakeFrontEndServices.h"
#include "FakePlayfield.h"
#include "GoldenImage.h"
#include "game/bricks/RoundSet.h"
#include "game/frontend/FrontEndPictures.h"
#include "game/frontend/Quests.h"
#include "game/frontend/Stats.h"
#include "gui/JMessageBox.h"
#include "gui/SequenceWindow.h"
#include "gui/WindowedBrowsableImage.h"
#include "gui/JWindowControls.h"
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
        CRoundSetList::Instance()->RemoveAll();
        CRoundSetInfoCache::Instance()->RemoveAll();
        BuildShippedLists();
        m_Target.Initialize(800, 600, 32);
        CJWindow::pGlobalSystemFont = FontList.GetObject("OCR Monospaced Numbers");
        CJWindow::s_DefaultSkinTheme = CSkinThemeList::Instance()->GetObject("Orbalith");
        CJWindow::SetFrameLists(&DefaultFrameList, &UiTextureList());
        m_pScreen = new CScreenWindow(&m_Target, CJWindow::pGlobalSystemFont);
        m_pScreen->SetSkinTheme(CJWindow::s_DefaultSkinTheme);
        m_Services.emplace(m_pScreen);
        CStats::Instance()->Load();
    }
    void TearDown() override
    {
        delete m_pScreen;
        m_pScreen = nullptr;
        m_Services.reset();
        CRoundSetList::Instance()->RemoveAll();
        CRoundSetInfoCache::Instance()->RemoveAll();
        CJWindow::s_DefaultSkinTheme = nullptr;
        CGuiTest::TearDown();
        CFileListList::Instance()->UnloadAllLists();
        m_Folder.reset();
    }

    static CPlayerStats* Player() { return CStats::Instance()->GetCurrentPlayer(); }
    static CQuest* StandardQuest() { return CQuestArray::Instance().GetObject("Orbalith Quenzara"); }
    // A level set of that many levels in the list and the summary cache; answers its index.
    static unsigned int AddSet(const char* name, unsigned int rounds)
    {
        CRoundSetList::Instance()->AddObjectToList(nullptr, CJString(name));
        CRoundSetInfoCache::Instance()->AddOrUpdate(CJString(name), rounds);
        return CRoundSetList::Instance()->Find(name);
    }
    // Gives every planet of the standard quest its own set of that many levels, in quest order.
    static void GiveThePlanetsSets(unsigned int rounds)
    {
        CQuest* quest = StandardQuest();
        for (unsigned int i = 0; i < quest->GetNumPlanets(); ++i)
            AddSet(("Round Sets/" + std::string(quest->GetPlanet(i)->GetName().GetCharPtr())).c_str(), rounds);
        for (unsigned int i = 0; i < quest->GetNumPlanets(); ++i)
            quest->GetPlanet(i)->m_RoundSetIndex = CRoundSetList::Instance()->Find(
                ("Round Sets/" + std::string(quest->GetPlanet(i)->GetName().GetCharPtr())).c_str());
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
        CFrame half;
        half.Initialize(400, 300, 32);
        for (unsigned int y = 0; y < 300; ++y)
            for (unsigned int x = 0; x < 400; ++x) {
                unsigned int sum[4] = {0, 0, 0, 0};
                for (unsigned int dy = 0; dy < 2; ++dy)
                    for (unsigned int dx = 0; dx < 2; ++dx) {
                        const uint8_t* p =
                            m_Target.GetBuffer() + (size_t(2 * y + dy) * m_Target.GetScanWidth() + 2 * x + dx) * 4;
                        for (int c = 0; c < 4; ++c)
                            sum[c] += p[c];
                    }
                uint8_t* out = half.GetBuffer() + (size_t(y) * half.GetScanWidth() + x) * 4;
                for (int c = 0; c < 3; ++c)
                    out[c] = uint8_t((sum[c] + 2) / 4);
                out[3] = 255;
            }
        // The full-size screen beside the written half-size one, to look at.
        if (const char* out = std::getenv("ORB_GOLDEN_OUT")) {
            std::vector<uint8_t> rgba = golden::RgbaOf(m_Target);
            for (size_t i = 3; i < rgba.size(); i += 4)
                rgba[i] = 255;
            golden::WritePng(std::string(out) + "/" + name + "-full.png", 800, 600, rgba);
        }
        golden::ExpectMatches(half, "frontend/" + name);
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
    CFakePlayfieldServices m_Playfield;
};
