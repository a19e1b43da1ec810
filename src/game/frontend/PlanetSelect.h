// The planet select window, the campaign's second step: the planets of the active quest as a
// centred row of buttons (laid out by the layout "Planet Select") with their locked, finished and
// all-rings marks and the selected planet's statistics; a planet finished since the last visit
// gets its check mark after a delay, then the planets that opened are revealed. Choosing a
// planet opens the resume menu or the level select of its level set. The layout item
// CPlanetEnvironmentFrameOverlayOverlay shows one environment of the selected planet.
#pragma once

#include <vector>

#include "gui/MenuWindow.h"
#include "layout/FrameOverlay.h"

class CJButton;
class CQuest;
class CTextSubstitutionList;

class CPlanetSelectWindow : public CMenuWindow {
public:
    explicit CPlanetSelectWindow(const CJWindow* parent);
    ~CPlanetSelectWindow() override;

    static CJWindow* Create(CJWindow* parent) { return new CPlanetSelectWindow(parent); }

    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    using CJWindow::Draw;

    void AddControls();
    void RemoveChildrenAndAddControls();
    void DoBack();
    void DoSelectPlanet(unsigned int planet);
    void RefreshStatsButton();
    void DoShowStats();
    void DoSelectPlanetAndBegin(unsigned int planet);
    // The layout's substitutions for the selected planet (and the pictures of its items).
    void FillTextSubstitutions(CTextSubstitutionList* substitutions);

    unsigned int GetSelectedPlanet() const { return m_SelectedPlanet; }
    CJButton* GetBackButton() const { return m_pBackButton; }
    CJButton* GetStatsButton() const { return m_pStatsButton; }
    bool GetUnlockPending() const { return m_bUnlockPending; }
    float GetCheckMarkTimer() const { return m_CheckMarkTimer; }
    float GetUnlockTimer() const { return m_UnlockTimer; }
    const std::vector<unsigned int>& GetRevealedPlanets() const { return m_RevealedPlanets; }
    const std::vector<CJWindow*>& GetPlanetsToAnimate() const { return m_PlanetsToAnimate; }
    CJWindow* GetCheckMarkButton() const { return m_pCheckMarkButton; }
    // The planet buttons in quest order.
    const std::vector<CJButton*>& GetPlanetButtons() const { return m_PlanetButtons; }

private:
    CJButton* m_pBackButton = nullptr;
    CJButton* m_pStatsButton = nullptr;
    unsigned int m_SelectedPlanet = 0;
    bool m_bUnlockPending = false;
    float m_CheckMarkTimer = 0.0f;
    float m_UnlockTimer = 0.0f;
    std::vector<unsigned int> m_RevealedPlanets;
    std::vector<CJWindow*> m_PlanetsToAnimate;
    CJWindow* m_pCheckMarkButton = nullptr;
    std::vector<CJButton*> m_PlanetButtons;
};

class CPlanetEnvironmentFrameOverlayOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CPlanetEnvironmentFrameOverlayOverlay, CFrameOverlay)
public:
    CPlanetEnvironmentFrameOverlayOverlay();
    ~CPlanetEnvironmentFrameOverlayOverlay() override;

    // The planet of the substitution "%s[PlanetInfo]": its environment "Iten Number" (nothing
    // past its list); without that substitution the background "Alien". The background's
    // example brick sequence is drawn as an ambient animation at "Positon".
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    unsigned int m_ItemNumber = 0;  // "Iten Number"
    CPoint m_Position;              // "Positon"
};
