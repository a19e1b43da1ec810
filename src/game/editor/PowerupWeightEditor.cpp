// The power-up weight display of the level editor.
#include "game/editor/PowerupWeightEditor.h"

#include "game/bricks/BrickLayout.h"
#include "game/powerups/PowerUps.h"
#include "gui/JSpin.h"
#include "gui/JWindowControls.h"

namespace {

// The summary's placeholder: 25 characters give the label its width.
constexpr const char* kSummaryPlaceholder = "XXXXXXXXXXXXXXXXXXXXXXXXX";
constexpr int kRowGap = 2;
constexpr float kMaximumWeight = 100.0f;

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
    for (unsigned int i = 0; i < count; ++i) {
        auto* name = new CJStatic(this, types->GetJString(i));
        name->SetJustification(eJustifyRight);
        if (i == 0)
            AddChild(name, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        else
            AddChild(name, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kRowGap, 0);
        m_NameLabels.Add(name);
    }
    if (count > 0)
        m_NameLabels[0]->StretchAllToWidestWidth(m_NameLabels[count - 1], eJustifyLeft);

    for (unsigned int i = 0; i < count; ++i) {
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
    if (count > 0)
        m_WeightControls[0]->SetEnabled(false);

    m_pSummaryLabel = new CJStatic(this, kSummaryPlaceholder);
    m_pSummaryLabel->SetJustification(eJustifyCenter);
    AddChild(m_pSummaryLabel, eWinPosBelowPreviousCentredInParent, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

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
