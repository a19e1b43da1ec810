// Points pasted into the polygon editor from the clipboard, as outside data: the first byte
// selects that many of the edited square's four points (none: the pasted points replace the
// whole polygon), the rest is the clipboard's object block. Whatever arrives, the polygon keeps
// a bounded number of finite points, an unusable block leaves it as it was, and it draws.
#include <cmath>

#include "FuzzTarget.h"
#include "FuzzWindowScreen.h"
#include "editors/PolygonEditor.h"
#include "gui/JScreenWindow.h"
#include "object/ObjectClipboard.h"
#include "runtime/Clipboard.h"

namespace {

// One polygon unit per pixel, the origin at the window's top left.
class CFuzzPolygonEditor : public CPolygonEditor {
public:
    explicit CFuzzPolygonEditor(const CJWindow* parent) : CPolygonEditor(parent) {}
    void GetMousePosRelPolygon(CFPoint* result, const CPoint* screenPoint) override
    {
        *result = CFPoint(float(screenPoint->x), float(screenPoint->y));
    }
};

class CFuzzHolder : public CPolygon2DHolder {
public:
    virtual ~CFuzzHolder() = default;
    const CPolygon2D* GetpPolygon() const override { return &m_Polygon; }
    void SetPolygon(const CPolygon2D* polygon) override { m_Polygon = *polygon; }
    CPolygon2D m_Polygon;
};

CPolygon2D Square()
{
    CPolygon2D square;
    square.AddPoint(10, 10, CPolygon2D::kNone);
    square.AddPoint(90, 10, CPolygon2D::kNone);
    square.AddPoint(90, 90, CPolygon2D::kNone);
    square.AddPoint(10, 90, CPolygon2D::kNone);
    square.Close();
    return square;
}

// The clipboard's object block after the points were copied through the object clipboard.
std::string Copied(bool whole, std::initializer_list<CFPoint> points)
{
    CPolygonPoints copied;
    copied.ResetToDefault();
    copied.m_IsWhole = whole;
    CArrayPOD<CFPoint> list;
    for (const CFPoint& p : points)
        list.Add(p);
    copied.SetPoints(list);
    CObjectClipboard::Instance()->CopyToClipboard(&copied);
    size_t count = 0;
    const unsigned char* bytes = CClipboard::Instance()->Get(CObjectClipboard::s_ObjectFormat, &count);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), count) : std::string();
}

}  // namespace

ORB_FUZZ_TARGET(polygon_paste)
{
    if (size < 1)
        return 0;
    OrbFuzz::CWindowScreen& screen = OrbFuzz::WindowScreen();
    CClipboard::Instance()->Set(CObjectClipboard::s_ObjectFormat, data + 1, size - 1);

    CScreenWindow* root = new CScreenWindow(&screen.m_Target, &screen.m_Font);
    auto* editor = new CFuzzPolygonEditor(root);
    root->AddChild(editor, eWinPosTopLeft, nullptr, 0, 0, 0);
    editor->SetSize(100, 100);
    CFuzzHolder holder;
    holder.m_Polygon = Square();
    editor->SelectPolygon(&holder);
    const unsigned int selected = data[0] % 5;
    if (selected == 1)
        editor->SetSelection({2});
    else if (selected == 2)
        editor->SetSelection({0, 1});
    else if (selected == 3)
        editor->SetSelection({0, 1, 3});
    else if (selected == 4)
        editor->SetSelection({0, 1, 2, 3});
    const CPolygon2D before = holder.m_Polygon;
    editor->Paste(CJWindow::ePerform);

    const CPolygon2D& after = holder.m_Polygon;
    OrbFuzz::Require(after.GetNumPoints() <= CPolygonEditor::kMaxPastedPoints, "a bounded number of points");
    for (const CFPoint& p : after.GetPoints())
        OrbFuzz::Require(std::isfinite(p.x) && std::isfinite(p.y), "finite points");
    // A whole polygon replaces the points (and clears the selection); otherwise pasted points only
    // move the selected ones.
    if (selected != 0 && editor->GetSelection().GetCount() != 0)
        OrbFuzz::Require(after.GetNumPoints() == before.GetNumPoints(), "pasted points only move the selection");
    OrbFuzz::Require(after == editor->GetPolygon(), "the owner holds what the editor shows");
    root->Draw();
    delete root;
    return 0;
}

ORB_FUZZ_SEEDS(polygon_paste)
{
    seeds.push_back(std::string(1, '\0') + Copied(true, {{-20, -12}, {20, -12}, {20, 12}, {-20, 12}, {-20, -12}}));
    seeds.push_back(std::string(1, '\2') + Copied(false, {{0, -5}, {0, 5}}));
    seeds.push_back(std::string(1, '\3') + Copied(false, {{0, -5}, {0, 5}}));
    seeds.push_back(std::string(1, '\0') + Copied(true, {}));
}
