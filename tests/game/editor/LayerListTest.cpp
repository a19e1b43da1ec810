// The palette's layer list: the flags of the first opening, rows of view box, edit box and name,
// the boxes' images from the shipped frames, and the rule that a hidden layer is not editable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "game/editor/LayerList.h"
#include "gui/JWindowControls.h"

namespace {

// The rows of the list, top to bottom, each found by its name and its boxes' tool tips (a click
// may change the order of the list's children).
struct CRow {
    CJStatic* m_pLabel;
    CJImageCheckBox* m_pEdit;
    CJImageCheckBox* m_pView;
};

std::vector<CRow> Rows(CLayerList* list)
{
    std::vector<CRow> rows;
    for (CJWindow* child = list->GetFirstChild(); child; child = child->GetNext()) {
        auto* label = dynamic_cast<CJStatic*>(child);
        if (!label)
            continue;
        CRow row{label, nullptr, nullptr};
        const std::string name = label->GetTitleASCII();
        for (CJWindow* other = list->GetFirstChild(); other; other = other->GetNext()) {
            auto* box = dynamic_cast<CJImageCheckBox*>(other);
            const std::string tip = box ? box->GetToolTipText().GetCharPtr() : "";
            if (tip == "View " + name)
                row.m_pView = box;
            else if (tip == "Edit " + name)
                row.m_pEdit = box;
        }
        EXPECT_TRUE(row.m_pEdit && row.m_pView) << name;
        if (row.m_pEdit && row.m_pView)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end(),
              [](const CRow& a, const CRow& b) { return a.m_pLabel->GetPos().top < b.m_pLabel->GetPos().top; });
    EXPECT_EQ(rows.size(), 3u);
    return rows;
}

class LayerListTest : public CShippedGuiTest {
protected:
    void SetUp() override
    {
        CShippedGuiTest::SetUp();
        // As at the start of a run: no list was made yet.
        CLayerList::s_LayerVisability.Set(nullptr, 0);
        CLayerList::s_LayersEditing.Set(nullptr, 0);
    }
    // Only the layer boxes' frames are needed of the shipped data.
    bool SkipFile(const std::string& relative) const override
    {
        return relative.rfind("Resources/", 0) != 0 || relative.find("Layer") == std::string::npos;
    }
    CLayerList* OpenList()
    {
        auto* list = new CLayerList(Screen());
        Screen()->AddChild(list, eWinPosTopLeft, nullptr, 10, 10, eWinStylePixels);
        Step();
        return list;
    }
};

}  // namespace

TEST(LayerNames, TheTableNamesThreeLayersAndFurtherCanvasLayersAreNumbered)
{
    const struct {
        unsigned int layer;
        const char* name;
    } cases[] = {{eBackgroundLayer, "Background Layer"},
                 {eBrickLayer, "Brick Layer"},
                 {eCanvasArtLayer, "Canvas Art Layer"},
                 {3, "Canvas Art Layer 2"},
                 {12, "Canvas Art Layer 11"}};
    for (const auto& c : cases)
        EXPECT_STREQ(CLayerList::GetLayerName(c.layer).GetCharPtr(), c.name) << c.layer;
}

TEST_F(LayerListTest, TheFirstOpeningHidesTheCanvasArtLayerAndEditsOnlyBricks)
{
    CLayerList* list = OpenList();
    const std::vector<CRow> rows = Rows(list);
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        const char* name;
        unsigned int layer;
        bool visible;
        bool editable;
    } expected[] = {{"Canvas Art Layer", eCanvasArtLayer, false, false},
                    {"Brick Layer", eBrickLayer, true, true},
                    {"Background Layer", eBackgroundLayer, true, false}};
    for (unsigned int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        const CRow& row = rows[i];
        EXPECT_STREQ(row.m_pLabel->GetTitleASCII(), expected[i].name);
        EXPECT_EQ(CLayerList::GetIsLayerVisible(expected[i].layer), expected[i].visible);
        EXPECT_EQ(CLayerList::GetIsLayerEditable(expected[i].layer), expected[i].editable);
        EXPECT_EQ(row.m_pView->GetValue(), expected[i].visible ? 1u : 0u);
        EXPECT_EQ(row.m_pEdit->GetValue(), expected[i].editable ? 1u : 0u);
        EXPECT_EQ(std::string(row.m_pView->GetToolTipText().GetCharPtr()), std::string("View ") + expected[i].name);
        EXPECT_EQ(std::string(row.m_pEdit->GetToolTipText().GetCharPtr()), std::string("Edit ") + expected[i].name);
        // A row reads view box, edit box, name; the boxes are square, the edit box centred on
        // its name.
        const CRect& label = row.m_pLabel->GetPos();
        const CRect& edit = row.m_pEdit->GetPos();
        const CRect& view = row.m_pView->GetPos();
        EXPECT_LT(view.right, edit.left + 1);
        EXPECT_LT(edit.right, label.left + 1);
        EXPECT_GE(view.left, 0);
        EXPECT_EQ(edit.GetWidth(), edit.GetHeight());
        EXPECT_EQ(view.GetWidth(), view.GetHeight());
        EXPECT_LE(std::abs((edit.top + edit.bottom) - (label.top + label.bottom)), 1);
        if (i > 0) {
            EXPECT_GE(label.top, rows[i - 1].m_pLabel->GetPos().bottom);
        }
        // The boxes draw the shipped frames.
        EXPECT_EQ(row.m_pEdit->GetWidth(), 16);
    }
    EXPECT_GE(list->GetWidth(), rows[0].m_pLabel->GetPos().right);
    EXPECT_GE(list->GetHeight(), rows[2].m_pLabel->GetPos().bottom);
}

TEST_F(LayerListTest, AHiddenLayerIsNotEditableThoughItsEditBoxStaysChecked)
{
    CLayerList* list = OpenList();
    ASSERT_EQ(Rows(list).size(), 3u);
    CRow bricks = Rows(list)[1];
    ClickOn(bricks.m_pView);
    EXPECT_FALSE(CLayerList::GetIsLayerVisible(eBrickLayer));
    EXPECT_FALSE(CLayerList::GetIsLayerEditable(eBrickLayer));
    EXPECT_EQ(bricks.m_pEdit->GetValue(), 1u);
    EXPECT_TRUE(CLayerList::s_LayersEditing[eBrickLayer]);
    ClickOn(bricks.m_pView);
    EXPECT_TRUE(CLayerList::GetIsLayerEditable(eBrickLayer));

    // Showing the canvas art layer makes it visible, not editable; its edit box then does.
    CRow canvas = Rows(list)[0];
    ClickOn(canvas.m_pView);
    EXPECT_TRUE(CLayerList::GetIsLayerVisible(eCanvasArtLayer));
    EXPECT_FALSE(CLayerList::GetIsLayerEditable(eCanvasArtLayer));
    ClickOn(canvas.m_pEdit);
    EXPECT_TRUE(CLayerList::GetIsLayerEditable(eCanvasArtLayer));
}

TEST_F(LayerListTest, TheFlagsOutliveTheListForTheRestOfTheRun)
{
    CLayerList* list = OpenList();
    ASSERT_EQ(Rows(list).size(), 3u);
    ClickOn(Rows(list)[2].m_pEdit);  // the background layer becomes editable
    ClickOn(Rows(list)[1].m_pView);  // the brick layer is hidden
    delete list;

    list = OpenList();
    const std::vector<CRow> rows = Rows(list);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].m_pEdit->GetValue(), 1u);
    EXPECT_EQ(rows[1].m_pView->GetValue(), 0u);
    EXPECT_EQ(rows[0].m_pView->GetValue(), 0u);
    EXPECT_TRUE(CLayerList::GetIsLayerEditable(eBackgroundLayer));
    EXPECT_FALSE(CLayerList::GetIsLayerVisible(eBrickLayer));

    // Rebuilt rows show the same flags.
    list->FillList();
    EXPECT_EQ(Rows(list).size(), 3u);
    EXPECT_EQ(Rows(list)[2].m_pEdit->GetValue(), 1u);
}
