// The image browser over one folder of 2,000 pictures (64 x 48, in eight colours) on an
// 800 x 600 screen: opening the folder (a cell per item, measured with its wrapped name), and
// laying the cells out and drawing the one screen of them that shows, in milliseconds. No peer
// lays out or draws this browser, so the figures are the time of one operation.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ToolkitBenchSetup.h"
#include "editors/ImageBrowser.h"
#include "editors/ImageBrowserBridges.h"
#include "gui/ClassicTheme.h"
#include "gui/JScreenWindow.h"
#include "image/Frame.h"
#include "object/DirectoryTree.h"

namespace {

constexpr unsigned int kItems = 2000;
constexpr unsigned int kColours = 8;

// A folder of pictures already in memory: nothing is loaded while the browser fills.
class CBenchPictureList : public CSimpleVirtualArray {
public:
    CBenchPictureList()
    {
        for (unsigned int i = 0; i < kItems; ++i)
            m_Names.push_back("Pictures/Picture number " + std::to_string(i));
        for (unsigned int c = 0; c < kColours; ++c) {
            m_Pictures.push_back(std::make_unique<CFrame>());
            m_Pictures.back()->Initialize(64, 48, 32);
            m_Pictures.back()->Fill(CColor(40 + 25 * c, 200 - 20 * c, 90, 255));
        }
        m_Tree.ReBuild(this);
    }
    using CSimpleVirtualArray::Find;
    const char* GetString(unsigned int i) override { return i < m_Names.size() ? m_Names[i].c_str() : ""; }
    CJString GetJString(unsigned int i) override { return CJString(GetString(i)); }
    unsigned int GetNumItems() override { return unsigned(m_Names.size()); }
    CVirtualTree* GetVirtualTree() override { return &m_Tree; }

    static CImageBrowserItemBridge* Factory(CVirtualTree* tree, unsigned int index)
    {
        auto* list = static_cast<CBenchPictureList*>(tree->GetVirtualArray());
        return new CFrameImageBrowserItemBridge(tree, index, list->m_Pictures[index % kColours].get());
    }
    void* Folder() { return m_Tree.GetChild(m_Tree.GetRootNode(), 0); }

    std::vector<std::string> m_Names;
    std::vector<std::unique_ptr<CFrame>> m_Pictures;
    CDirectoryTree m_Tree{nullptr};
};

struct CImageBrowserBenchSetup : CToolkitBenchSetup {
    CImageBrowserBenchSetup() : CToolkitBenchSetup("orbimagebrowserbench")
    {
        m_pScreen = std::make_unique<CScreenWindow>(&m_Target, &m_Font);
        m_pScreen->SetSkinTheme(&CJWindowClassicTheme::Instance());
        m_pBrowser = new CImageBrowser(m_pScreen.get());
        CRect whole(0, 0, 800, 600);
        m_pBrowser->SetPos(&whole);
        m_pBrowser->SetAutoScrollBarsEnabled(true);
        m_pScreen->AddChild(m_pBrowser, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        m_pBrowser->SetBridgeFactory(&CBenchPictureList::Factory);
        m_pBrowser->SetDataSource(m_List.GetVirtualTree());
    }
    void Fill()
    {
        m_pBrowser->RemoveAll();
        m_pBrowser->AddAllItemsInTreeNode(&CBenchPictureList::Factory, &m_List.m_Tree, m_List.Folder(), false);
    }

    CBenchPictureList m_List;
    std::unique_ptr<CScreenWindow> m_pScreen;
    CImageBrowser* m_pBrowser = nullptr;  // owned by the screen
};

CImageBrowserBenchSetup& Setup()
{
    static CImageBrowserBenchSetup s_Setup;
    return s_Setup;
}

// Opening the folder: every cell made and measured.
void BM_FillImageBrowserFolder(benchmark::State& state)
{
    CImageBrowserBenchSetup& setup = Setup();
    for (auto _ : state)
        setup.Fill();
    state.counters["cells"] = setup.m_pBrowser->GetNumItems();
    state.SetLabel("no peer fills this browser");
}
BENCHMARK(BM_FillImageBrowserFolder)->Unit(benchmark::kMillisecond);

// One screen: the 2,000 cells laid out afresh, then the screen drawn.
void BM_LayOutAndDrawImageBrowserScreen(benchmark::State& state)
{
    CImageBrowserBenchSetup& setup = Setup();
    setup.Fill();
    setup.m_pScreen->Draw();  // first-draw notices and glyph caches
    CRect place = setup.m_pBrowser->GetPos();
    for (auto _ : state) {
        setup.m_pBrowser->SetPos(&place);  // the layout is made anew
        setup.m_pScreen->Draw();
    }
    state.counters["cells"] = setup.m_pBrowser->GetNumItems();
    state.counters["rows"] =
        double(setup.m_pBrowser->GetVirtualHeight()) / double(setup.m_pBrowser->GetItem(0)->m_Rect.GetHeight());
    state.SetLabel("no peer lays out or draws this browser");
}
BENCHMARK(BM_LayOutAndDrawImageBrowserScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
