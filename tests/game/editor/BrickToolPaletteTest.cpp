// The level editor's tool palette over the shipped data with style sheets of the test's own: which
// style sheets the grid offers for the level's background and in which order, the grid's rows of
// five, the current style sheet, a new background from the pop-up, the level arrows, number and
// name, the selected count, and the preview face of a style sheet without a button image.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BrickToolPaletteFixture.h"
#include "FakeLevelEditor.h"
#include "FakePlayfield.h"
#include "FixedTestFont.h"
#include "GoldenImage.h"
#include "ShippedLists.h"
#include "editors/ObjectEditor.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickLayout.h"
#include "game/core/LevelEditorOptions.h"
#include "game/editor/BrickToolPalette.h"
#include "game/editor/LayerList.h"
#include "game/editor/SpriteWindow.h"
#include "gui/JComboBox.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowControls.h"
#include "gui/SkinTheme.h"
#include "text/FontList.h"

namespace {

// The palette over the test's own style sheets: those shipped in "Common" are set aside.
class BrickToolPaletteTest : public CBrickToolPaletteFixture {
protected:
    void SetUp() override
    {
        CBrickToolPaletteFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetShippedCommonAside();
    }
};

// Each tool box lies inside the palette, clear of its frame (its edge margin and a pixel more, as
// the box's square is drawn on its very edge), and keeps at least the palette's spacing from every
// other control.
void ExpectToolBoxesClear(CJBrickToolPalette* palette)
{
    const int margin = palette->GetEdgeMargin();
    for (CJCheckBox* box : {palette->GetShapeToolCheckBox(), palette->GetPolygonToolCheckBox()}) {
        SCOPED_TRACE(box->GetTitleASCII());
        const CRect& at = box->GetPos();
        EXPECT_GT(at.left, palette->GetOrigonLeft() + margin);
        EXPECT_GT(at.top, palette->GetOrigonTop() + margin);
        EXPECT_LE(at.right + margin, palette->GetWidth());
        EXPECT_LE(at.bottom + margin, palette->GetHeight());
        for (CJWindow* other = palette->GetFirstChild(); other; other = other->GetNext()) {
            if (other == box)
                continue;
            const CRect& near = other->GetPos();
            const bool apart =
                at.right + palette->GetSpacingX() <= near.left || near.right + palette->GetSpacingX() <= at.left ||
                at.bottom + palette->GetSpacingY() <= near.top || near.bottom + palette->GetSpacingY() <= at.top;
            EXPECT_TRUE(apart) << "too near \"" << other->GetTitleASCII() << "\" at " << near.left << "," << near.top
                               << " " << near.right << "," << near.bottom;
        }
    }
}

}  // namespace

TEST_F(BrickToolPaletteTest, WithoutStyleSheetsOfTheBackgroundOrCommonThePaletteIsEmpty)
{
    RemoveCommon();
    Sheet("Vessa Shallows/Reef", "CBrickStyleSheetNormal");
    Sheet("Loose", "CBrickStyleSheetNormal");
    CJBrickToolPalette* palette = Open(kKorrinDeep);
    EXPECT_EQ(palette->GetNumPaletteStyleSheets(), 0u);
    EXPECT_EQ(palette->GetPaletteButton(0), nullptr);
    // Nothing to insert or paint with.
    EXPECT_EQ(palette->GetCurrentStyleSheet(), 0u);
    // Rebuilding an empty palette stays empty and keeps no button.
    palette->FillStyleSheetPalette();
    palette->CreateSheetPaletteButtons();
    EXPECT_EQ(palette->GetPaletteButton(0), nullptr);
    EXPECT_EQ(palette->GetCurrentStyleSheet(), 0u);
}

TEST_F(BrickToolPaletteTest, CommonComesFirstThenTheBackgroundsOwnEachByBrickClassIgnoringCaseThenByIndex)
{
    // Brick classes CBrickNHitSide, CBrickNearlyIndestructible and CBrickNormal: compared with
    // case "NHit" would come before "Nearly"; without case "nearly" < "nhit" < "normal".
    Sheet("Korrin Deep/Tough", "CBrickStyleSheetNHitSide");
    Sheet("Korrin Deep/Zinc", "CBrickStyleSheetNormal");
    Sheet("Korrin Deep/Steel", "CBrickStyleSheetNearlyIndestructible");
    Sheet("Korrin Deep/Amber", "CBrickStyleSheetNormal");
    Sheet("Common/Gift", "CBrickStyleSheetPowerup");
    Sheet("Common/Block", "CBrickStyleSheetNormal");
    GoldCommonSheet();
    // Neither of the level's background nor of "Common".
    Sheet("Vessa Shallows/Reef", "CBrickStyleSheetNormal");
    CJBrickToolPalette* palette = Open(kKorrinDeep);

    EXPECT_EQ(Offered(palette),
              (std::vector<std::string>{"Common/Block", "Common/Gift", "Common/Gold", "Korrin Deep/Steel",
                                        "Korrin Deep/Tough", "Korrin Deep/Amber", "Korrin Deep/Zinc"}));
    for (unsigned int i = 0; i < palette->GetNumPaletteStyleSheets(); ++i)
        EXPECT_NE(palette->GetPaletteStyleSheet(i), 0u) << "index 0 is never offered";

    // The comparison itself: one order whichever operand comes first, 0 only for one index.
    auto index = [](const char* name) { return CBrickStyleSheetArray::Instance()->Find(name); };
    const unsigned int amber = index("Korrin Deep/Amber");
    const unsigned int zinc = index("Korrin Deep/Zinc");
    const unsigned int block = index("Common/Block");
    const unsigned int reef = index("Vessa Shallows/Reef");
    EXPECT_LT(CompareBrickStyleSheetForPaletteSorting(amber, zinc), 0);
    EXPECT_GT(CompareBrickStyleSheetForPaletteSorting(zinc, amber), 0);
    EXPECT_EQ(CompareBrickStyleSheetForPaletteSorting(zinc, zinc), 0);
    EXPECT_GT(CompareBrickStyleSheetForPaletteSorting(amber, block), 0);
    EXPECT_LT(CompareBrickStyleSheetForPaletteSorting(block, amber), 0);
    EXPECT_LT(CompareBrickStyleSheetForPaletteSorting(reef, zinc) * CompareBrickStyleSheetForPaletteSorting(zinc, reef),
              0);

    // Each button names its style sheet, the first is checked and current.
    ASSERT_NE(palette->GetPaletteButton(6), nullptr);
    EXPECT_EQ(palette->GetPaletteButton(7), nullptr);
    EXPECT_STREQ(palette->GetPaletteButton(1)->GetTitleASCII(),
                 CBrickStyleSheetArray::Instance()->GetDisplayString(index("Common/Gift")).GetCharPtr());
    EXPECT_EQ(CheckedButtons(palette), 1u);
    EXPECT_EQ(palette->GetPaletteButton(0)->GetValue(), 1u);
    EXPECT_EQ(palette->GetCurrentStyleSheet(), block);
}

TEST_F(BrickToolPaletteTest, TwelveStyleSheetsMakeRowsOfFiveFiveAndTwo)
{
    RemoveCommon();
    for (int i = 0; i < 12; ++i)
        Sheet("Korrin Deep/Sheet " + std::to_string(10 + i), "CBrickStyleSheetNormal");
    CJBrickToolPalette* palette = Open(kKorrinDeep);
    ASSERT_EQ(palette->GetNumPaletteStyleSheets(), 12u);

    std::map<int, std::vector<CJRadioButton*>> rows;
    for (unsigned int i = 0; i < 12; ++i) {
        CJRadioButton* button = palette->GetPaletteButton(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetWidth(), CJBrickToolPalette::kButtonWidth);
        EXPECT_EQ(button->GetHeight(), CJBrickToolPalette::kButtonHeight);
        rows[button->GetPos().top].push_back(button);
    }
    ASSERT_EQ(rows.size(), 3u);
    std::vector<size_t> lengths;
    for (const auto& row : rows)
        lengths.push_back(row.second.size());
    EXPECT_EQ(lengths, (std::vector<size_t>{5, 5, 2}));
    // In palette order left to right, each row starting under the one above, the grid below the
    // layer list.
    unsigned int position = 0;
    for (const auto& row : rows) {
        for (size_t k = 0; k < row.second.size(); ++k, ++position) {
            EXPECT_EQ(row.second[k], palette->GetPaletteButton(position));
            if (k) {
                EXPECT_GT(row.second[k]->GetPos().left, row.second[k - 1]->GetPos().right - 1);
            }
        }
        EXPECT_EQ(row.second[0]->GetPos().left, palette->GetPaletteButton(0)->GetPos().left);
    }
    EXPECT_GE(palette->GetPaletteButton(0)->GetPos().top, palette->GetLayerList()->GetPos().bottom);
    // The palette holds its grid.
    EXPECT_LE(palette->GetPaletteButton(11)->GetPos().bottom, palette->GetClientHeight());
}

TEST_F(BrickToolPaletteTest, ButtonsAndPickedBricksChooseTheCurrentStyleSheet)
{
    Sheet("Korrin Deep/Amber", "CBrickStyleSheetNormal");
    Sheet("Korrin Deep/Zinc", "CBrickStyleSheetNormal");
    Sheet("Vessa Shallows/Reef", "CBrickStyleSheetNormal");
    GoldCommonSheet();
    CJBrickToolPalette* palette = Open(kKorrinDeep);
    auto index = [](const char* name) { return CBrickStyleSheetArray::Instance()->Find(name); };
    ASSERT_EQ(Offered(palette), (std::vector<std::string>{"Common/Gold", "Korrin Deep/Amber", "Korrin Deep/Zinc"}));

    Press(palette->GetPaletteButton(2));
    EXPECT_EQ(palette->GetCurrentPalettePosition(), 2u);
    EXPECT_EQ(palette->GetCurrentStyleSheet(), index("Korrin Deep/Zinc"));
    EXPECT_EQ(CheckedButtons(palette), 1u);

    // A picked brick of an offered style sheet moves the palette to it; one of another background
    // leaves it.
    std::unique_ptr<CBrickBase> amber(CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
        index("Korrin Deep/Amber"), CBrickStyleSheetArray::eCopy, nullptr));
    std::unique_ptr<CBrickBase> reef(CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
        index("Vessa Shallows/Reef"), CBrickStyleSheetArray::eCopy, nullptr));
    ASSERT_TRUE(amber && reef);
    {
        CJWindowDispatchScope scope;
        palette->SelectBrickMatching(amber.get());
    }
    EXPECT_EQ(palette->GetCurrentStyleSheet(), index("Korrin Deep/Amber"));
    EXPECT_EQ(palette->GetPaletteButton(1)->GetValue(), 1u);
    {
        CJWindowDispatchScope scope;
        palette->SelectBrickMatching(reef.get());
        palette->SelectBrickMatching(nullptr);
    }
    EXPECT_EQ(palette->GetCurrentStyleSheet(), index("Korrin Deep/Amber"));
    EXPECT_EQ(CheckedButtons(palette), 1u);
}

TEST_F(BrickToolPaletteTest, ANewBackgroundFromThePopUpRebuildsThePaletteWithItsFirstButtonCurrent)
{
    Sheet("Korrin Deep/Amber", "CBrickStyleSheetNormal");
    Sheet("Korrin Deep/Zinc", "CBrickStyleSheetNormal");
    Sheet("Vessa Shallows/Reef", "CBrickStyleSheetNormal");
    Sheet("Vessa Shallows/Kelp", "CBrickStyleSheetNearlyIndestructible");
    GoldCommonSheet();
    CJBrickToolPalette* palette = Open(kKorrinDeep);
    EXPECT_EQ(palette->GetBackgroundPopUp()->GetCurSel(), Background(kKorrinDeep));
    Press(palette->GetPaletteButton(2));
    ASSERT_EQ(palette->GetCurrentPalettePosition(), 2u);

    // A choice that is no background changes nothing, and the pop-up shows the level's again.
    {
        CJWindowDispatchScope scope;
        palette->GetBackgroundPopUp()->SetCurSel(CJListBox::kNone, eNotifyParent);
    }
    EXPECT_EQ(m_Services->GetRound(0)->m_BackgroundType, Background(kKorrinDeep));
    EXPECT_EQ(palette->GetBackgroundPopUp()->GetCurSel(), Background(kKorrinDeep));
    EXPECT_EQ(palette->GetCurrentPalettePosition(), 2u);

    const unsigned int vessa = Background(kVessaShallows);
    {
        CJWindowDispatchScope scope;
        palette->GetBackgroundPopUp()->SetCurSel(vessa, eNotifyParent);
    }
    EXPECT_EQ(m_Services->GetRound(0)->m_BackgroundType, vessa);
    EXPECT_EQ(m_pPlayfield->m_pBackgroundDefinition, CBackgroundDefinitionList::Instance()->GetObject(vessa));
    EXPECT_EQ(Offered(palette),
              (std::vector<std::string>{"Common/Gold", "Vessa Shallows/Kelp", "Vessa Shallows/Reef"}));
    EXPECT_EQ(palette->GetCurrentPalettePosition(), 0u);
    EXPECT_EQ(palette->GetCurrentStyleSheet(), CBrickStyleSheetArray::Instance()->Find("Common/Gold"));
    ASSERT_NE(palette->GetPaletteButton(0), nullptr);
    EXPECT_EQ(palette->GetPaletteButton(0)->GetValue(), 1u);
    EXPECT_EQ(CheckedButtons(palette), 1u);
    EXPECT_EQ(palette->GetPaletteButton(3), nullptr);
    // Only the palette's own buttons went: one radio button per offered style sheet is left.
    unsigned int radios = 0;
    for (CJWindow* child = palette->GetFirstChild(); child; child = child->GetNext())
        radios += dynamic_cast<CJRadioButton*>(child) != nullptr;
    EXPECT_EQ(radios, 3u);
}

TEST_F(BrickToolPaletteTest, TheToolBoxesLieInsideThePaletteApartFromEveryOtherControl)
{
    GoldCommonSheet();
    Sheet("Korrin Deep/Amber", "CBrickStyleSheetNormal");
    CJBrickToolPalette* palette = Open(kKorrinDeep);
    ExpectToolBoxesClear(palette);
    // The report and the layer list follow below the boxes and "Options".
    const int lowest =
        std::max(palette->GetPolygonToolCheckBox()->GetPos().bottom, palette->GetOptionsButton()->GetPos().bottom);
    EXPECT_GE(palette->GetValidationReportLabel()->GetPos().top, lowest);
    EXPECT_GE(palette->GetLayerList()->GetPos().top, palette->GetValidationReportLabel()->GetPos().bottom);
}

TEST_F(BrickToolPaletteTest, TheLevelArrowsNumberAndNameFollowTheCurrentLevel)
{
    const struct {
        unsigned int m_Level;
        bool m_Previous;
        bool m_Next;
        const char* m_Number;
    } cases[] = {{0, false, true, "1"}, {1, true, true, "2"}, {2, true, false, "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Level);
        CJBrickToolPalette* palette = Open(kKorrinDeep, c.m_Level);
        EXPECT_EQ(palette->GetPreviousLevelButton()->IsEnabled(), c.m_Previous);
        EXPECT_EQ(palette->GetNextLevelButton()->IsEnabled(), c.m_Next);
        EXPECT_STREQ(palette->GetLevelNumberButton()->GetTitleASCII(), c.m_Number);
        EXPECT_EQ(palette->GetLevelNameLabel()->GetTitleJ().GetCharPtr(), "Level " + std::to_string(c.m_Level + 1));
        EXPECT_EQ(palette->GetPreviousLevelButton()->GetHotKey(), 11u);
        EXPECT_EQ(palette->GetNextLevelButton()->GetHotKey(), 12u);
        delete palette;
    }

    // Another level becomes current (a level-set switch): the next update follows it; a long name
    // keeps the label's width.
    CJBrickToolPalette* palette = Open(kKorrinDeep, 2);
    const int width = palette->GetLevelNameLabel()->GetWidth();
    m_Services->GetRound(0)->SetDisplayName(CJString("A level whose name is far longer than the label"));
    m_pPlayfield->EditorSetMasterRoundNumber(0, false);
    palette->Update(1.0f / 60.0f);
    EXPECT_FALSE(palette->GetPreviousLevelButton()->IsEnabled());
    EXPECT_TRUE(palette->GetNextLevelButton()->IsEnabled());
    EXPECT_STREQ(palette->GetLevelNumberButton()->GetTitleASCII(), "1");
    EXPECT_STREQ(palette->GetLevelNameLabel()->GetTitleASCII(), "A level whose name is far longer than the label");
    EXPECT_EQ(palette->GetLevelNameLabel()->GetWidth(), width);

    // The previous-level arrow on the first level does nothing.
    {
        CJWindowDispatchScope scope;
        palette->ParentNotify(palette->GetPreviousLevelButton(), eNotifyActivated);
    }
    EXPECT_EQ(m_pPlayfield->m_RoundIndex, 0u);
}

TEST_F(BrickToolPaletteTest, TheCountStartsAtZeroTheReportIsEmptyAndWheelAndKeysPassOn)
{
    CJBrickToolPalette* palette = Open(kKorrinDeep);
    EXPECT_STREQ(palette->GetSelectedCountLabel()->GetTitleASCII(), "0");
    EXPECT_STREQ(palette->GetValidationReportLabel()->GetTitleASCII(), "");
    // Filled by the first report: the empty level has no rings.
    palette->UpdateValidationReport();
    EXPECT_STREQ(palette->GetValidationReportLabel()->GetTitleASCII(), "Rings:0  Warnings:Missing Rings");
    CPoint at(10, 10);
    EXPECT_FALSE(palette->MouseWheelMoved(1, &at));
    EXPECT_FALSE(palette->KeyDown('a'));
    EXPECT_FALSE(palette->KeyDown(11));
    // At the top right corner of the screen.
    EXPECT_EQ(palette->GetPos().right, m_pScreen->GetWidth());
    EXPECT_EQ(palette->GetPos().top, 0);
}

TEST_F(BrickToolPaletteTest, AStyleSheetWithoutButtonImageShowsItsBrickInTheButton)
{
    RemoveCommon();
    Sheet("Korrin Deep/Amber", "CBrickStyleSheetNormal", false);
    Sheet("Korrin Deep/Zinc", "CBrickStyleSheetNormal", true);
    CJBrickToolPalette* palette = Open(kKorrinDeep);
    ASSERT_EQ(palette->GetNumPaletteStyleSheets(), 2u);

    CJRadioButton* plain = palette->GetPaletteButton(0);
    EXPECT_STREQ(plain->GetTitleASCII(), "");
    EXPECT_EQ(plain->GetNormalImage(), nullptr);
    auto* preview = dynamic_cast<CSpriteWindow*>(plain->GetFirstChild());
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->GetSprite(), nullptr);
    // Sized to the brick's picture (40 x 24) and centred in the 41 x 25 button.
    EXPECT_EQ(preview->GetWidth(), 40);
    EXPECT_EQ(preview->GetHeight(), 24);
    EXPECT_EQ(preview->GetPos().left, 0);
    EXPECT_EQ(preview->GetPos().top, 0);
    // The sprite's picture starts at the window's origin.
    CRect bounds;
    preview->GetSprite()->GetBoundingRect(&bounds);
    bounds.Offset(preview->GetSprite()->m_DrawnPosition.x, preview->GetSprite()->m_DrawnPosition.y);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);

    CJRadioButton* pictured = palette->GetPaletteButton(1);
    EXPECT_NE(pictured->GetNormalImage(), nullptr);
    EXPECT_EQ(dynamic_cast<CSpriteWindow*>(pictured->GetFirstChild()), nullptr);
    // The tool tip names the brick kind.
    EXPECT_FALSE(pictured->GetToolTipText().IsEmpty());
}

TEST_F(BrickToolPaletteTest, OptionsAndStyleSheetsOpenThePropertyWindowAndAReadOnlyLevelKeepsItsBackground)
{
    Sheet("Korrin Deep/Amber", "CBrickStyleSheetNormal");
    Sheet("Korrin Deep/Zinc", "CBrickStyleSheetNormal");
    GoldCommonSheet();
    // The editor's window, where the property window goes.
    auto* editorWindow = new CJWindow(m_pScreen, "Level Editor");
    CRect whole(0, 0, 800, 600);
    editorWindow->SetPos(&whole);
    m_pScreen->AddChild(editorWindow, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    CFakeLevelEditor editor(editorWindow);
    CObjectEditor::History.Reset();
    CJBrickToolPalette* palette = Open(kKorrinDeep);

    {
        CJWindowDispatchScope scope;
        palette->GetOptionsButton()->PressedSilent();
    }
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), &CLevelEditorOptions::Instance());
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetParent(), editorWindow);

    const unsigned int zinc = CBrickStyleSheetArray::Instance()->Find("Korrin Deep/Zinc");
    ASSERT_EQ(palette->GetPaletteStyleSheet(2), zinc);
    {
        CJWindowDispatchScope scope;
        CPoint inside(5, 5);
        bool handled = false;
        EXPECT_TRUE(palette->GetPaletteButton(2)->MouseDoubleClick(eLeftButton, &inside, &handled));
    }
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), CBrickStyleSheetArray::Instance()->GetObject(zinc));
    unsigned int propertyWindows = 0;
    for (CJWindow* child = editorWindow->GetFirstChild(); child; child = child->GetNext())
        propertyWindows += dynamic_cast<CObjectEditor*>(child) != nullptr && !child->IsMarkedForClose();
    EXPECT_EQ(propertyWindows, 1u) << "the options' window made way for the style sheet's";

    // This editor's level cannot be written: a new background is refused like every change, and
    // the pop-up shows the level's own again.
    ASSERT_FALSE(editor.IsLevelWritable());
    EXPECT_FALSE(editor.GetModificationRefused());
    {
        CJWindowDispatchScope scope;
        palette->GetBackgroundPopUp()->SetCurSel(Background(kVessaShallows), eNotifyParent);
    }
    EXPECT_TRUE(editor.GetModificationRefused());
    EXPECT_EQ(m_Services->GetRound(0)->m_BackgroundType, Background(kKorrinDeep));
    EXPECT_EQ(palette->GetBackgroundPopUp()->GetCurSel(), Background(kKorrinDeep));
    EXPECT_EQ(palette->GetNumPaletteStyleSheets(), 3u);

    delete palette;
    if (CObjectEditor::m_pGlobalObjectEditor)
        CObjectEditor::m_pGlobalObjectEditor->Close(false);
    CObjectEditor::History.Reset();
}

namespace {

// The palette as the editor shows it: the shipped theme "Orbalith" and the editor's default font.
class GoldenBrickToolPaletteTest : public BrickToolPaletteTest {
protected:
    void TearDown() override
    {
        CJWindow::s_DefaultSkinTheme = nullptr;
        CJWindow::SetFrameLists(nullptr, nullptr);
        BrickToolPaletteTest::TearDown();
    }
};

}  // namespace

TEST_F(GoldenBrickToolPaletteTest, ThePaletteOverAStarterBackgroundInTheOrbalithTheme)
{
    // Two rows of the grid: a gold power-up brick of "Common", then five of the level's
    // background, one of them shown by its brick for want of a button image.
    GoldCommonSheet();
    Sheet("Korrin Deep/Amber", "CBrickStyleSheetNormal");
    Sheet("Korrin Deep/Steel", "CBrickStyleSheetNearlyIndestructible");
    Sheet("Korrin Deep/Tough", "CBrickStyleSheetNHitSide");
    Sheet("Korrin Deep/Zinc", "CBrickStyleSheetNormal", false);
    Sheet("Korrin Deep/Gift", "CBrickStyleSheetPowerup");
    RebuildLists();
    CJWindow::SetFrameLists(&DefaultFrameList, &UiTextureList());
    CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
    ASSERT_NE(theme, nullptr);
    CJWindow::s_DefaultSkinTheme = theme;
    m_pScreen->SetSkinTheme(theme);
    CFont* font = FontList.GetObject("Plain White 12");
    ASSERT_NE(font, nullptr);
    CJWindow::pGlobalSystemFont = font;
    m_Target.Fill(CColor(0, 0, 0, 255));

    m_Services->GetRound(1)->SetDisplayName(CJString("Korrin Deep Two"));
    CJBrickToolPalette* palette = Open(kKorrinDeep, 1, false);
    ASSERT_EQ(palette->GetNumPaletteStyleSheets(), 6u);
    // With the editor's font the tool boxes keep clear too.
    ExpectToolBoxesClear(palette);
    m_pScreen->Update(1.0f / 60.0f);
    m_pScreen->Draw();

    const CRect& place = palette->GetPos();
    const CRect part(place.left - 8, 0, place.right, place.bottom + 8);
    CFrame small;
    golden::HalveRegion(m_Target, part, &small);
    golden::ExpectMatches(small, "editor/tool-palette");
}
