// The window toolkit's draw of a whole tree per frame (what DrawJWindows does): a menu page of
// 10 controls and a dialog of 200, in the classic theme and in the shipped alpha theme
// "Orbalith", into an 800 x 600 32-bit back buffer; and a list box over 10,000 items: binding
// (which rebuilds and sorts the lines), a type-ahead search and the draw of one visible page.
// The control configuration dialog over 40 actions (opening it, and one frame of it) and the
// skin-theme preview (one rebuild and draw of its sample, four times a second in a browser).
// No peer draws this toolkit's windows or runs its lists, so there is nothing to set beside
// them: the figures are the time of one operation.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ToolkitBenchSetup.h"
#include "blit/Blit.h"
#include "app/ConfigControl.h"
#include "gui/ClassicTheme.h"
#include "gui/ConfigControlUI.h"
#include "gui/JListBox.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowControls.h"
#include "gui/MenuWindow.h"
#include "gui/SkinTheme.h"
#include "gui/WindowedBrowsableImage.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "image/StandAloneFrame.h"
#include "runtime/VirtualArray.h"
#include "text/FontList.h"

namespace {

// The toolkit over a copy of the shipped data, for the whole run.
struct CGuiBenchSetup : CToolkitBenchSetup {
    CGuiBenchSetup() : CToolkitBenchSetup("orbguibench") {}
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

// Ten thousand level names in a shuffled order (a fixed seed), so the sort has work to do.
CDynamicList& TenThousandNames()
{
    static CDynamicList s_Names;
    if (s_Names.GetNumItems() == 0) {
        std::vector<int> order(10000);
        for (int i = 0; i < 10000; ++i)
            order[size_t(i)] = i;
        uint32_t seed = 12345;
        for (int i = 9999; i > 0; --i) {
            seed = seed * 1664525u + 1013904223u;
            std::swap(order[size_t(i)], order[size_t(seed % uint32_t(i + 1))]);
        }
        for (int n : order)
            s_Names.Add(("Level " + std::to_string(n) + (n % 3 ? " of the forest" : " on the ice")).c_str());
    }
    return s_Names;
}

// A list box of 20 lines over the names on the classic screen.
struct CListBench {
    CListBench()
    {
        CGuiBenchSetup& setup = Setup();
        m_Holder.SetSkinTheme(&CJWindowClassicTheme::Instance());
        m_pScreen.reset(new CScreenWindow(&setup.m_Target, &setup.m_Font));
        m_pList = new CJListBox(&m_Holder, &TenThousandNames(), nullptr, 999999, CJListBox::eSort);
        m_pScreen->AddChild(m_pList, eWinPosTopLeft, nullptr, 10, 10, eWinStylePixels);
        m_pList->SetHeightInItems(20);
    }
    CJWindow m_Holder{nullptr};
    std::unique_ptr<CScreenWindow> m_pScreen;
    CJListBox* m_pList = nullptr;
};

void BM_ListBoxRebuildAndSort(benchmark::State& state)
{
    CListBench bench;
    for (auto _ : state)
        bench.m_pList->SetDataSource(&TenThousandNames(), nullptr);
    state.counters["lines"] = bench.m_pList->GetNumLines();
    state.SetLabel("no peer runs these lists");
}

// Home (which ends any typed text), then "9998" typed: prefix searches over every line, then a
// search inside the texts that finds the line.
void BM_ListBoxTypeAhead(benchmark::State& state)
{
    CListBench bench;
    for (auto _ : state) {
        bench.m_pList->KeyDown(5);
        for (unsigned int key : {'9', '9', '9', '8'})
            bench.m_pList->KeyDown(key);
    }
    state.SetLabel(bench.m_pList->GetCurSelString().GetCharPtr());
}

void BM_ListBoxDrawPage(benchmark::State& state)
{
    CListBench bench;
    bench.m_pList->SetCurSel(5000, eDoNotNotifyParent);
    bench.m_pList->CenterSelection();
    bench.m_pScreen->Draw();
    for (auto _ : state)
        bench.m_pScreen->Draw();
    state.counters["visible lines"] = bench.m_pList->GetNumVisibleLines();
    state.SetLabel("no peer draws these lists");
}

void BM_MenuPageClassic(benchmark::State& state) { DrawTree(state, false, false); }
void BM_MenuPageOrbalith(benchmark::State& state) { DrawTree(state, true, false); }
void BM_Dialog200Classic(benchmark::State& state) { DrawTree(state, false, true); }
void BM_Dialog200Orbalith(benchmark::State& state) { DrawTree(state, true, true); }

// Forty actions in two groups, each bound to a key, as a game with many actions has them.
std::unique_ptr<CControlConfiguration> FortyActions()
{
    auto controls = std::make_unique<CControlConfiguration>(false, 0, CControlConfiguration::kNone, 40);
    for (unsigned int i = 0; i < 40; ++i) {
        controls->DefineAction(i, CJString(i < 25 ? "Ship" : "Game"), CJString(("Action " + std::to_string(i)).c_str()),
                               eActionOncePerPress, 0, 0, false);
        controls->SetActionConfig(i, 2 + i, 0, 0, 0);
    }
    return controls;
}

// The dialog in the "Orbalith" theme on the screen; open (built and deleted) or drawn.
void ControlsDialog(benchmark::State& state, bool draw)
{
    CGuiBenchSetup& setup = Setup();
    CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
    std::unique_ptr<CScreenWindow> screen(new CScreenWindow(&setup.m_Target, &setup.m_Font));
    screen->SetSkinTheme(theme);
    auto controls = FortyActions();
    if (!draw) {
        for (auto _ : state) {
            CConfigControlWindow* dialog = new CConfigControlWindow(screen.get(), controls.get(), true);
            screen->AddChild(dialog, eWinPosCentred, nullptr, 0, 0, 0);
            dialog->DestroyWithoutAsking();
        }
    } else {
        screen->AddChild(new CConfigControlWindow(screen.get(), controls.get(), true), eWinPosCentred, nullptr, 0, 0,
                         0);
        screen->Draw();
        for (auto _ : state)
            screen->Draw();
    }
    state.counters["actions"] = 40;
    state.SetLabel("no peer draws these windows");
}
void BM_ControlsDialogOpen(benchmark::State& state) { ControlsDialog(state, false); }
void BM_ControlsDialogDraw(benchmark::State& state) { ControlsDialog(state, true); }

// One rebuild of the "Orbalith" theme's sample window and its draw at a point.
void BM_SkinThemePreviewRebuildAndDraw(benchmark::State& state)
{
    CGuiBenchSetup& setup = Setup();
    std::unique_ptr<CScreenWindow> screen(new CScreenWindow(&setup.m_Target, &setup.m_Font));
    CSkinThemeBrowserItem item(CSkinThemeList::Instance()->GetVirtualTree(),
                               CSkinThemeList::Instance()->Find("Orbalith"));
    CPoint at(200, 150);
    for (auto _ : state) {
        item.RefreshExample();
        item.Draw(&setup.m_Target, &at);
    }
    state.SetLabel("no peer draws these windows");
}

}  // namespace

BENCHMARK(BM_MenuPageClassic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuPageOrbalith)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dialog200Classic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dialog200Orbalith)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListBoxRebuildAndSort)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListBoxTypeAhead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListBoxDrawPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ControlsDialogOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ControlsDialogDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkinThemePreviewRebuildAndDraw)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
