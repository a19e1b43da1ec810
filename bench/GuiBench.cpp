// The window toolkit's draw of a whole tree per frame (what DrawJWindows does): a menu page of
// 10 controls and a dialog of 200, in the classic theme and in the shipped alpha theme
// "Orbalith", into an 800 x 600 32-bit back buffer. No peer draws this toolkit's windows, so
// there is nothing to set beside it: the figures are the time of one frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "FixedTestFont.h"
#include "TempDataFolder.h"
#include "blit/Blit.h"
#include "gui/ClassicTheme.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowControls.h"
#include "gui/MenuWindow.h"
#include "gui/SkinTheme.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "image/StandAloneFrame.h"
#include "text/FontList.h"

namespace {

// A copy of the shipped data with the lists the toolkit draws from, for the whole run.
struct CGuiBenchSetup {
    CGuiBenchSetup()
    {
        const std::filesystem::path shipped = ORB_DATA_DIR;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped)) {
            const std::filesystem::path relative = std::filesystem::relative(entry.path(), shipped);
            if (*relative.begin() == "Cache" || !entry.is_regular_file())
                continue;
            const std::string target = m_Folder.Data(relative.generic_string());
            std::filesystem::create_directories(std::filesystem::path(target).parent_path());
            std::filesystem::copy_file(entry.path(), target);
        }
        CFrame::SetDefaultGraphicBitDepth(32);
        CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");
        DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
        BuildFontLists();
        DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
        m_Textures.BuildObjectList("User Interface Textures", "Interface/Textures", 0);
        CSkinThemeList::Instance()->BuildObjectList("Skin Themes", "Resources", 0);
        CJWindow::SetFrameLists(&DefaultFrameList, &m_Textures);
        CJWindow::pGlobalSystemFont = &m_Font;
        m_Target.Initialize(800, 600, 32);
    }

    CTempDataFolder m_Folder{"orbguibench"};
    CFrameList m_Textures{CStandAloneFrame::SGetClassInfo()};
    CFixedTestFont m_Font;
    CFrame m_Target;
};

CGuiBenchSetup& Setup()
{
    static CGuiBenchSetup s_Setup;
    return s_Setup;
}

// Ten controls on a menu page: a label, six buttons, two check boxes and a framed box.
void FillMenuPage(CJWindow* page)
{
    page->AddChild(new CJStatic(page, "Choose where to go"), eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing,
                   0);
    const char* titles[] = {"&Play", "&Options", "&Help", "&Credits", "&Editor", "&Quit"};
    for (const char* title : titles)
        page->AddChild(new CJButton(page, title, nullptr), eWinPosBelowPrevious, nullptr, kDefaultSpacing,
                       kDefaultSpacing, 0);
    page->AddChild(new CJCheckBox(page, "Music", nullptr), eWinPosBelowPrevious, nullptr, kDefaultSpacing,
                   kDefaultSpacing, 0);
    page->AddChild(new CJCheckBox(page, "Effects", nullptr), eWinPosBelowPrevious, nullptr, kDefaultSpacing,
                   kDefaultSpacing, 0);
    page->AddChild(new CJStaticBox(page, 0, 2), eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
}

// Two hundred controls in a grid of 20 rows: labels, buttons and check boxes.
void FillDialog(CJWindow* dialog)
{
    for (int i = 0; i < 200; ++i) {
        const std::string title = "Item " + std::to_string(i);
        CJWindow* control = nullptr;
        switch (i % 3) {
        case 0: control = new CJButton(dialog, title.c_str(), nullptr); break;
        case 1: control = new CJStatic(dialog, title.c_str()); break;
        default: control = new CJCheckBox(dialog, title.c_str(), nullptr); break;
        }
        dialog->AddChild(control, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        control->SetXYPos(10 + (i / 20) * 78, 30 + (i % 20) * 27);
    }
}

void DrawTree(benchmark::State& state, bool alpha, bool dialog)
{
    CGuiBenchSetup& setup = Setup();
    CSkinTheme* theme = alpha ? CSkinThemeList::Instance()->GetObject("Orbalith") : &CJWindowClassicTheme::Instance();
    CJWindow holder(nullptr);
    holder.SetSkinTheme(theme);
    std::unique_ptr<CScreenWindow> screen(new CScreenWindow(&setup.m_Target, &setup.m_Font));
    screen->SetSkinTheme(theme);
    CJWindow* window = dialog ? static_cast<CJWindow*>(new CJFrameWindow(&holder, CJString("Settings")))
                              : static_cast<CJWindow*>(new CMenuWindow(&holder, "Main Menu"));
    if (dialog) {
        window->SetSize(800, 600);
        FillDialog(window);
    } else {
        FillMenuPage(window);
    }
    screen->AddChild(window, dialog ? eWinPosKeep : eWinPosCentred, nullptr, 0, 0, 0);
    unsigned int controls = 0;
    for (CJWindow* c = window->GetFirstChild(); c; c = c->GetNext())
        ++controls;
    screen->Draw();  // first-draw notices and glyph caches
    for (auto _ : state)
        screen->Draw();
    state.counters["controls"] = controls;
    state.SetLabel("no peer draws these windows");
}

void BM_MenuPageClassic(benchmark::State& state) { DrawTree(state, false, false); }
void BM_MenuPageOrbalith(benchmark::State& state) { DrawTree(state, true, false); }
void BM_Dialog200Classic(benchmark::State& state) { DrawTree(state, false, true); }
void BM_Dialog200Orbalith(benchmark::State& state) { DrawTree(state, true, true); }

}  // namespace

BENCHMARK(BM_MenuPageClassic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuPageOrbalith)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dialog200Classic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dialog200Orbalith)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
