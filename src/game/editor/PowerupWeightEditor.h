// The level editor's power-up weight display: for every power-up type its name, the level's
// weight for it and that weight's share of the level's total, and one line with the shares of
// good, neutral and bad power-ups. The weights are the level's run-time ones; nothing here
// changes them, so every value control is disabled.
#pragma once

#include "gui/MenuWindow.h"
#include "runtime/List.h"

class CBrickLayout;
class CJSpin;
class CJStatic;

class CPowerupWeightEditor : public CMenuWindow {
public:
    // A modal window titled "Power Up Weights" over the level's weights (a null level shows every
    // weight as 0); the caller adds it to a parent window.
    CPowerupWeightEditor(const CJWindow* parent, CBrickLayout* level);
    ~CPowerupWeightEditor() override;

    // A value change of a weight control changes nothing; everything else goes to the frame.
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    // Fills the percentage labels and the summary from the level's weights; with setControls
    // the weight controls are set to them too.
    void CalculatePercents(bool setControls);

    // The level's weight for the type index (0 past the end of its weights or without a level).
    unsigned int GetWeight(unsigned int type) const;

    unsigned int GetNumRows() const { return m_WeightControls.GetCount(); }
    CJStatic* GetNameLabel(unsigned int type) const
    {
        return type < m_NameLabels.GetCount() ? m_NameLabels[type] : nullptr;
    }
    CJSpin* GetWeightControl(unsigned int type) const
    {
        return type < m_WeightControls.GetCount() ? m_WeightControls[type] : nullptr;
    }
    CJStatic* GetPercentageLabel(unsigned int type) const
    {
        return type < m_PercentageLabels.GetCount() ? m_PercentageLabels[type] : nullptr;
    }
    CJStatic* GetSummaryLabel() const { return m_pSummaryLabel; }

private:
    CBrickLayout* m_pLevel = nullptr;
    CArrayPOD<CJStatic*> m_NameLabels;
    CArrayPOD<CJSpin*> m_WeightControls;
    CArrayPOD<CJStatic*> m_PercentageLabels;
    CJStatic* m_pSummaryLabel = nullptr;
};
