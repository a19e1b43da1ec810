// The level editor's power-up weight display: each type's share of the level's total (type 0 left
// out of the total but counted in its karma's share), the good / neutral / bad line, controls that
// can change nothing, and how the window looks in the editor's theme.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenImage.h"
#include "GuiTestSupport.h"
#include "game/core/BrickLayout.h"
#include "game/core/PowerUps.h"
#include "game/editor/PowerupWeightEditor.h"
#include "gui/JEdit.h"
#include "gui/JSpin.h"
#include "gui/JWindowControls.h"

namespace {

constexpr unsigned int kNeutral = CPowerUpBase::eNeutralEffect;
constexpr unsigned int kGood = CPowerUpBase::eGoodEffect;
constexpr unsigned int kBad = CPowerUpBase::eBadEffect;

// The power-up registry holding only the test's types, emptied again afterwards.
class CTestPowerUpTypes {
public:
    CTestPowerUpTypes() { Empty(); }
    ~CTestPowerUpTypes() { Empty(); }
    CTestPowerUpTypes(const CTestPowerUpTypes&) = delete;
    CTestPowerUpTypes& operator=(const CTestPowerUpTypes&) = delete;

    static void Add(const char* name, unsigned int karma)
    {
        auto* type = new CPowerUpBase;
        type->ResetToDefault();
        type->m_KarmaType = karma;
        CPowerUpTypeArray::Instance()->AddObjectToList(type, CJString(name));
    }

private:
    static void Empty()
    {
        CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
        types->GetNumItems();  // enumerates whatever the data folder holds, then forgets it
        types->RemoveAll();
    }
};

template <class TBase>
class CWeightDisplayTestBase : public TBase {
protected:
    // The registry "!None", "Good", "Neutral", "Bad" with these karmas, in this order.
    void Types(const std::vector<unsigned int>& karmas)
    {
        const char* names[] = {"!None", "Good", "Neutral", "Bad"};
        for (unsigned int i = 0; i < karmas.size(); ++i)
            m_Types.Add(names[i], karmas[i]);
    }
    void Weights(const std::vector<unsigned int>& weights)
    {
        m_Level.m_PowerUpWeights.Set(nullptr, 0);
        for (unsigned int weight : weights)
            m_Level.m_PowerUpWeights.Add(weight);
    }
    CPowerupWeightEditor* Open()
    {
        auto* window = new CPowerupWeightEditor(this->Screen(), &m_Level);
        this->Screen()->OpenWindow(window, eWinPosCentred);
        return window;
    }
    static std::vector<std::string> Percentages(const CPowerupWeightEditor* window)
    {
        std::vector<std::string> shown;
        for (unsigned int i = 0; i < window->GetNumRows(); ++i)
            shown.push_back(window->GetPercentageLabel(i)->GetTitleASCII());
        return shown;
    }

    CTestPowerUpTypes m_Types;
    CBrickLayout m_Level;
};

using PowerupWeightEditorTest = CWeightDisplayTestBase<CGuiTest>;

struct CWeightCase {
    const char* m_pWhat;
    std::vector<unsigned int> m_Karmas;
    std::vector<unsigned int> m_Weights;
    std::vector<std::string> m_Percentages;
    const char* m_pSummary;
};

}  // namespace

TEST_F(PowerupWeightEditorTest, EachTypesShareOfTheTotalAndTheKarmaLine)
{
    const CWeightCase cases[] = {
        {"three types of 10, one of each karma: 33.3 rounds to 33",
         {kNeutral, kGood, kNeutral, kBad},
         {0, 10, 10, 10},
         {"0%", "33%", "33%", "33%"},
         "Good 33% - 33% - 33% Bad"},
        {"type 0 joins its karma's share but not the total",
         {kGood, kGood, kNeutral, kBad},
         {10, 10, 10, 10},
         {"33%", "33%", "33%", "33%"},
         "Good 67% - 33% - 33% Bad"},
        {"a level of no weights shows 0% everywhere",
         {kNeutral, kGood, kNeutral, kBad},
         {0, 0, 0, 0},
         {"0%", "0%", "0%", "0%"},
         "Good 0% - 0% - 0% Bad"},
        {"types past the end of the level's weights weigh 0; halves round up",
         {kNeutral, kBad, kGood, kGood},
         {0, 1, 1},
         {"0%", "50%", "50%", "0%"},
         "Good 50% - 0% - 50% Bad"},
    };
    for (const CWeightCase& c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        CTestPowerUpTypes types;
        Types(c.m_Karmas);
        Weights(c.m_Weights);
        CPowerupWeightEditor* window = Open();
        ASSERT_EQ(window->GetNumRows(), 4u);
        EXPECT_EQ(Percentages(window), c.m_Percentages);
        EXPECT_STREQ(window->GetSummaryLabel()->GetTitleASCII(), c.m_pSummary);
        // Each row shows its type's name and the level's weight.
        for (unsigned int i = 0; i < 4; ++i) {
            EXPECT_STREQ(window->GetNameLabel(i)->GetTitleASCII(),
                         CPowerUpTypeArray::Instance()->GetJString(i).GetCharPtr());
            EXPECT_EQ(window->GetWeightControl(i)->GetIntValue(), int(window->GetWeight(i))) << i;
        }
        delete window;
    }
}

TEST_F(PowerupWeightEditorTest, TheRowsLineUpAndNoControlCanChangeAWeight)
{
    Types({kNeutral, kGood, kNeutral, kBad});
    Weights({0, 10, 20, 30});
    CPowerupWeightEditor* window = Open();
    EXPECT_TRUE(window->GetModalFlag());
    ASSERT_NE(window->GetCloseButton(), nullptr);

    // Names stretched to one width and right-justified; each row's control and percentage to the
    // right of its name, the rows top to bottom, the summary below the last one.
    for (unsigned int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CRect& name = window->GetNameLabel(i)->GetPos();
        const CRect& weight = window->GetWeightControl(i)->GetPos();
        const CRect& percentage = window->GetPercentageLabel(i)->GetPos();
        EXPECT_EQ(name.GetWidth(), window->GetNameLabel(0)->GetWidth());
        EXPECT_EQ(window->GetNameLabel(i)->GetJustification(), unsigned(eJustifyRight));
        EXPECT_GE(weight.left, name.right);
        EXPECT_GE(percentage.left, weight.right);
        EXPECT_LT(weight.top, name.bottom);
        EXPECT_GT(weight.bottom, name.top);
        if (i > 0) {
            EXPECT_GT(name.top, window->GetNameLabel(i - 1)->GetPos().top);
        }
    }
    EXPECT_GE(window->GetSummaryLabel()->GetPos().top, window->GetNameLabel(3)->GetPos().bottom);

    // Every weight control is disabled, and a change that reaches the window anyway (an arrow of
    // the control stepping it) is swallowed: the level keeps its weights, the labels their shares.
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_FALSE(window->GetWeightControl(i)->IsEnabled()) << i;
        EXPECT_FLOAT_EQ(window->GetWeightControl(i)->GetMinimum(), 0.0f);
        EXPECT_FLOAT_EQ(window->GetWeightControl(i)->GetMaximum(), 100.0f);
    }
    window->GetWeightControl(2)->Adjust(5.0f);
    EXPECT_EQ(window->GetWeight(2), 20u);
    EXPECT_EQ(m_Level.m_PowerUpWeights[2], 20u);
    EXPECT_STREQ(window->GetPercentageLabel(2)->GetTitleASCII(), "33%");

    // The shares are taken when the window opens; asked again, they follow the level, and the
    // controls are set back to its weights.
    m_Level.m_PowerUpWeights[1] = 40;
    EXPECT_STREQ(window->GetPercentageLabel(1)->GetTitleASCII(), "17%");
    window->CalculatePercents(true);
    EXPECT_EQ(Percentages(window), (std::vector<std::string>{"0%", "44%", "22%", "33%"}));
    EXPECT_EQ(window->GetWeightControl(1)->GetIntValue(), 40);
    EXPECT_EQ(window->GetWeightControl(2)->GetIntValue(), 20);
    EXPECT_STREQ(window->GetSummaryLabel()->GetTitleASCII(), "Good 44% - 22% - 33% Bad");
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_FALSE(window->GetWeightControl(i)->IsEnabled()) << i;
}

TEST_F(PowerupWeightEditorTest, ManyTypesContinueInFurtherColumnsSoTheWindowFitsTheScreensHeight)
{
    // The shipped game has 26 types; the test screen is 300 pixels high.
    for (unsigned int count : {4u, 26u, 45u}) {
        SCOPED_TRACE(count);
        CTestPowerUpTypes types;
        std::vector<std::string> names;
        for (unsigned int i = 0; i < count; ++i)
            names.push_back(i == 0 ? std::string("!None") : "Type " + std::to_string(i));
        for (const std::string& name : names)
            types.Add(name.c_str(), kNeutral);
        Weights(std::vector<unsigned int>(count, 1));
        CPowerupWeightEditor* window = Open();
        ASSERT_EQ(window->GetNumRows(), count);

        // The whole window, title bar and close button included, lies on the screen.
        const CRect& place = window->GetPos();
        EXPECT_GE(place.top, 0);
        EXPECT_LE(place.bottom, Screen()->GetHeight());
        if (count == 4) {
            EXPECT_EQ(window->GetNameLabel(3)->GetPos().left, window->GetNameLabel(0)->GetPos().left);
        }

        // Each row (name to percentage) overlaps no other row, and every row lies above the summary.
        std::vector<CRect> rows;
        for (unsigned int i = 0; i < count; ++i) {
            const CRect& name = window->GetNameLabel(i)->GetPos();
            const CRect& percentage = window->GetPercentageLabel(i)->GetPos();
            rows.emplace_back(name.left, name.top, percentage.right, name.bottom);
            EXPECT_LE(name.bottom, window->GetSummaryLabel()->GetPos().top) << i;
            EXPECT_LE(place.left + percentage.right, place.right) << i;
        }
        for (unsigned int i = 0; i < count; ++i)
            for (unsigned int j = i + 1; j < count; ++j) {
                const bool apart = rows[i].right <= rows[j].left || rows[j].right <= rows[i].left ||
                                   rows[i].bottom <= rows[j].top || rows[j].bottom <= rows[i].top;
                EXPECT_TRUE(apart) << i << " and " << j;
            }
        delete window;
    }
}

namespace {

// The window as the editor shows it: the shipped theme "Orbalith" and the editor's default font.
class GoldenPowerupWeightEditorTest : public CWeightDisplayTestBase<CShippedGuiTest> {
protected:
    void SetUp() override
    {
        CWeightDisplayTestBase<CShippedGuiTest>::SetUp();
        m_Target.Initialize(640, 480, 32);
        m_Target.Fill(CColor(0, 0, 0, 255));
    }
};

}  // namespace

TEST_F(GoldenPowerupWeightEditorTest, TheWeightDisplayInTheOrbalithTheme)
{
    CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
    ASSERT_NE(theme, nullptr);
    CJWindow::s_DefaultSkinTheme = theme;
    CFont* font = FontList.GetObject("Plain White 12");
    ASSERT_NE(font, nullptr);
    CJWindow::pGlobalSystemFont = font;
    Screen()->SetSkinTheme(theme);

    Types({kNeutral, kGood, kNeutral, kBad});
    Weights({0, 25, 10, 15});
    CPowerupWeightEditor* window = Open();
    Step();
    Draw();

    const CRect& place = window->GetPos();
    const CRect part(place.left - 8, place.top - 8, place.right + 8, place.bottom + 8);
    CFrame small;
    golden::HalveRegion(m_Target, part, &small);
    golden::ExpectMatches(small, "editor/power-up-weights");
}
