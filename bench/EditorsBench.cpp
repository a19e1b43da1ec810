// The property window over a class of 150 properties on four pages (50 number spins, 25 check
// boxes, 25 text fields, 25 point rows and 25 colour rows): building the whole window (rows,
// labels, pages, scroll bars) and closing it, and one frame of its drawing on an 800 x 600
// screen, in the classic theme and in the shipped alpha theme "Orbalith". No peer builds or
// draws this window, so there is nothing to set beside it: the figures are the time of one
// operation.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ToolkitBenchSetup.h"
#include "blit/Blit.h"
#include "editors/ObjectEditor.h"
#include "editors/PropertyEditor.h"
#include "gui/ClassicTheme.h"
#include "gui/JScreenWindow.h"
#include "gui/JTabControl.h"
#include "gui/SkinTheme.h"
#include "image/ColorProperty.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "image/StandAloneFrame.h"
#include "object/PropertyDeclaration.h"
#include "text/FontList.h"

// clang-format off
#define ORB_BENCH_25(M) \
    M(0) M(1) M(2) M(3) M(4) M(5) M(6) M(7) M(8) M(9) M(10) M(11) M(12) M(13) M(14) M(15) M(16) M(17) M(18) M(19) \
    M(20) M(21) M(22) M(23) M(24)
// clang-format on

// Six properties per number n: an int and a float on "Numbers", a bool on "Switches", a string
// on "Texts", a point and a colour on "Places".
class CBenchEditable : public CObject {
    DECLARE_PERSISTENT_CLASS(CBenchEditable, CObject)
    CBenchEditable() { InitProperties(); }
    ~CBenchEditable() override { FreeProperties(); }

#define ORB_BENCH_FIELDS(n)  \
    int m_Count##n = 0;      \
    float m_Speed##n = 0.0f; \
    bool m_On##n = false;    \
    CJString m_Name##n;      \
    CPoint m_Spot##n;        \
    CColor m_Tint##n;
    ORB_BENCH_25(ORB_BENCH_FIELDS)
#undef ORB_BENCH_FIELDS
};

IMPLEMENT_PERSISTENT_CLASS(CBenchEditable, 1.0f)

void CBenchEditable::AddProperties()
{
    auto d = Declare<CBenchEditable>();
#define ORB_BENCH_ROWS(n)                                                                                    \
    d.Int("Numbers/Count " #n, &CBenchEditable::m_Count##n).Range(0, 100).Default(n);                        \
    d.Float("Numbers/Speed " #n, &CBenchEditable::m_Speed##n).Units("pixels").Range(0.0f, 20.0f).Step(0.5f); \
    d.Bool("Switches/Enabled " #n, &CBenchEditable::m_On##n);                                                \
    d.String("Texts/Name " #n, &CBenchEditable::m_Name##n).Default("Brick " #n);                             \
    d.Point("Places/Spot " #n, &CBenchEditable::m_Spot##n);                                                  \
    d.Add<CColorRow>("Places/Tint " #n, &CBenchEditable::m_Tint##n).Default(200, 40, 40, 255);
    ORB_BENCH_25(ORB_BENCH_ROWS)
#undef ORB_BENCH_ROWS
}

namespace {

// The toolkit over a copy of the shipped data, and the edited object, for the whole run.
struct CEditorsBenchSetup : CToolkitBenchSetup {
    CEditorsBenchSetup() : CToolkitBenchSetup("orbeditorsbench") { m_Object.ResetToDefault(); }

    CBenchEditable m_Object;
};

CEditorsBenchSetup& Setup()
{
    static CEditorsBenchSetup s_Setup;
    return s_Setup;
}

CSkinTheme* Theme(bool alpha)
{
    return alpha ? CSkinThemeList::Instance()->GetObject("Orbalith") : &CJWindowClassicTheme::Instance();
}

// The window built on the screen and closed again (without saving: the object has no file).
void BM_BuildPropertyWindow(benchmark::State& state)
{
    CEditorsBenchSetup& setup = Setup();
    std::unique_ptr<CScreenWindow> screen(new CScreenWindow(&setup.m_Target, &setup.m_Font));
    screen->SetSkinTheme(Theme(state.range(0) != 0));
    unsigned int rows = 0;
    unsigned int pages = 0;
    for (auto _ : state) {
        CObjectEditor* window = CObjectEditor::Open(screen.get(), &setup.m_Object, nullptr, false);
        rows = window->GetPropertyEditors().GetCount();
        pages = window->GetTabControl()->GetNumPages();
        window->Close(false);
    }
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.SetLabel("no peer builds this window");
}
BENCHMARK(BM_BuildPropertyWindow)->ArgName("alpha")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame of the open window, on its first page, drawn by the screen window.
void BM_DrawPropertyWindow(benchmark::State& state)
{
    CEditorsBenchSetup& setup = Setup();
    std::unique_ptr<CScreenWindow> screen(new CScreenWindow(&setup.m_Target, &setup.m_Font));
    screen->SetSkinTheme(Theme(state.range(0) != 0));
    CObjectEditor* window = CObjectEditor::Open(screen.get(), &setup.m_Object, nullptr, false);
    screen->Update(1.0f / 60.0f);
    screen->Draw();  // first-draw notices and glyph caches
    for (auto _ : state)
        screen->Draw();
    state.counters["rows"] = window->GetPropertyEditors().GetCount();
    state.SetLabel("no peer draws this window");
    window->Close(false);
}
BENCHMARK(BM_DrawPropertyWindow)->ArgName("alpha")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
