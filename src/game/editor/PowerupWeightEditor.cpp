// The power-up weight display of the level editor.
#include "game/editor/PowerupWeightEditor.h"

#include <algorithm>

#include "game/core/BrickLayout.h"
#include "game/core/PowerUps.h"
#include "gui/JScreenWindow.h"
#include "gui/JSpin.h"
#include "gui/JWindowControls.h"

namespace {

// The summary's placeholder: 25 characters give the label its width.
constexpr const char* kSummaryPlaceholder = "XXXXXXXXXXXXXXXXXXXXXXXXX";
constexpr int kRowGap = 2;
constexpr float kMaximumWeight = 100.0f;
// Pixels between one column of rows and the next.
constexpr int kColumnGap = 16;
// The height to fit when the window is opened outside a screen (tests).
constexpr int kFallbackScreenHeight = 600;

// The rows of one column so that the window fits the height: the title bar is already taken
// off; the margins and the summary line below the rows take about three more rows. The rows are
// shared out evenly between the columns needed.
unsigned int RowsPerColumn(unsigned int count, int rowHeight, int height)
{
    const int fitting = std::max(1, height / std::max(1, rowHeight) - 3);
    const unsigned int columns = (count + unsigned(fitting) - 1) / unsigned(fitting);
    return std::max(1u, (count + columns - 1) / std::max(1u, columns));
}

// A share in whole percent, rounded half up.
int Percent(float part, float total) { return int(part / total * 100.0f + 0.5f); }

// The type's karma; a type that cannot be loaded counts as neutral.
unsigned int KarmaOf(unsigned int type)
{
    CPowerUpBase* object = CPowerUpTypeArray::Instance()->GetObject(type);
    return object ? object->GetKarmaType() : unsigned(CPowerUpBase::eNeutralEffect);
}

}  // namespace

CPowerupWeightEditor::CPowerupWeightEditor(const CJWindow* parent, CBrickLayout* level)
    : CMenuWindow(parent, "Power Up Weights"), m_pLevel(level)
{
    SetModalFlag(true);
    AddCloseButton();

    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    const unsigned int count = types->GetNumItems();
    const CScreenWindow* screen = parent ? parent->GetScreenWindow() : nullptr;
    const int screenHeight = screen ? screen->GetHeight() : kFallbackScreenHeight;
    unsigned int rowsPerColumn = count;
    for (unsigned int first = 0; first < count; first += rowsPerColumn) {
        // The first row's height sizes the columns; the bound is taken afresh on each row.
        for (unsigned int i = first; i < std::min(count, first + rowsPerColumn); ++i) {
            auto* name = new CJStatic(this, types->GetJString(i));
            name->SetJustification(eJustifyRight);
            if (i == 0) {
                AddChild(name, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
                rowsPerColumn = RowsPerColumn(count, name->GetHeight() + kRowGap, screenHeight - GetOrigonTop());
            } else if (i == first) {
                // A further column starts right of the one before, level with the first row.
                AddChild(name, eWinPosRightOf, m_PercentageLabels[first - rowsPerColumn], kColumnGap, 0,
                         eWinStylePixels);
                name->SetYPos(m_NameLabels[0]->GetPos().top);
            } else {
                AddChild(name, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kRowGap, 0);
            }
            m_NameLabels.Add(name);
        }
        const unsigned int last = std::min(count, first + rowsPerColumn);
        m_NameLabels[first]->StretchAllToWidestWidth(m_NameLabels[last - 1], eJustifyLeft);

        for (unsigned int i = first; i < last; ++i) {
            auto* weight = new CJSpin(this);
            weight->SetRange(0.0f, kMaximumWeight);
            weight->SetStep(1.0f);
            weight->SetValue(int(GetWeight(i)));
            AddChild(weight, eWinPosRightOfCentred, m_NameLabels[i], kDefaultSpacing, kDefaultSpacing, 0);
            m_WeightControls.Add(weight);
            auto* percentage = new CJStatic(this, "100%");
            AddChild(percentage, eWinPosRightOfPreviousCentred, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
            m_PercentageLabels.Add(percentage);
        }
    }
    if (count > 0)
        m_WeightControls[0]->SetEnabled(false);

    m_pSummaryLabel = new CJStatic(this, kSummaryPlaceholder);
    m_pSummaryLabel->SetJustification(eJustifyCenter);
    // Below the first column, the tallest.
    CJWindow* lowest = count > 0 ? m_PercentageLabels[std::min(count, rowsPerColumn) - 1] : nullptr;
    AddChild(m_pSummaryLabel, eWinPosBelowCentredInParent, lowest, kDefaultSpacing, kDefaultSpacing, 0);

    CalculatePercents(false);
}

// The labels and controls are children: the window tree deletes them.
CPowerupWeightEditor::~CPowerupWeightEditor() = default;

unsigned int CPowerupWeightEditor::GetWeight(unsigned int type) const
{
    if (!m_pLevel || type >= m_pLevel->m_PowerUpWeights.GetCount())
        return 0;
    return m_pLevel->m_PowerUpWeights[type];
}

bool CPowerupWeightEditor::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (code == eNotifyValueChanged)
        for (unsigned int i = 0; i < m_WeightControls.GetCount(); ++i)
            if (sender == m_WeightControls[i])
                return true;
    return CJFrameWindow::ParentNotify(sender, code);
}

void CPowerupWeightEditor::CalculatePercents(bool setControls)
{
    // Type 0 ("no power-up") is left out of the total, so a level of no weights shows 0%.
    const unsigned int total = m_pLevel ? m_pLevel->GetPowerUpWeightTotal() : 0;
    const float t = total ? float(total) : 1.0f;
    float good = 0.0f;
    float neutral = 0.0f;
    float bad = 0.0f;
    for (unsigned int i = 0; i < m_WeightControls.GetCount(); ++i) {
        if (i != 0)
            m_WeightControls[i]->SetEnabled(false);
        const unsigned int weight = GetWeight(i);
        if (setControls)
            m_WeightControls[i]->SetValue(int(weight));
        switch (KarmaOf(i)) {
        case CPowerUpBase::eGoodEffect: good += float(weight); break;
        case CPowerUpBase::eBadEffect: bad += float(weight); break;
        default: neutral += float(weight); break;
        }
        CJString text;
        text.Format("%d%%", Percent(float(weight), t));
        m_PercentageLabels[i]->SetTitleWithoutResizing(text);
    }
    CJString summary;
    summary.Format("Good %d%% - %d%% - %d%% Bad", Percent(good, t), Percent(neutral, t), Percent(bad, t));
    m_pSummaryLabel->SetTitleWithoutResizing(summary);
}
