// Hide and reveal.
#include "game/script/BrickPlugInHide.h"

#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/script/ExpressionProperty.h"
#include "object/PropertyDeclaration.h"

// Counts a timer down to hide, show or fade the brick's sprite. RestartFromBegining has to run
// first, since it loads the timer from the property; Update then takes off the elapsed seconds,
// writes the sprite's state again and sets m_Done once the time is used up. The three plug-ins
// keep separate timers and meet only in the sprite, which they reach through the helpers below.
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInHideAndRevealAfterDelay, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInHide, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInReveal, 1.0f)

namespace {

// Every update checks for the sprite: a script may outlive its brick's sprite.
CLayeredSprite* SpriteOf(CBrickBase* brick) { return brick ? brick->GetOwnerSprite() : nullptr; }

void SetVisible(CBrickBase* brick, bool visible)
{
    if (CLayeredSprite* sprite = SpriteOf(brick))
        sprite->SetVisible(visible);
}

void SetOpacity(CBrickBase* brick, float opacity)
{
    if (CLayeredSprite* sprite = SpriteOf(brick))
        sprite->SetOpacity(opacity);
}

}  // namespace

void CBrickPlugInHideAndRevealAfterDelay::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Hide");
    auto d = Declare<CBrickPlugInHideAndRevealAfterDelay>();
    d.Float("Time To Remain Hidden", &CBrickPlugInHideAndRevealAfterDelay::m_TimeToRemainHidden)
        .Units("Seconds")
        .Range(0.0f, 999999.0f)
        .Step(0.1f)
        .Default(1.0f);
}

CBrickPlugInHideAndRevealAfterDelay::CBrickPlugInHideAndRevealAfterDelay() { InitProperties(); }
CBrickPlugInHideAndRevealAfterDelay::~CBrickPlugInHideAndRevealAfterDelay() { FreeProperties(); }

void CBrickPlugInHideAndRevealAfterDelay::RestartFromBegining(CRestartParams*)
{
    // The property itself is left alone, so the next restart gets the full time again.
    m_Remaining = m_TimeToRemainHidden;
    SetVisible(m_pBrick, false);
}

void CBrickPlugInHideAndRevealAfterDelay::Update(CUpdateParams* params)
{
    m_Remaining -= params->m_Seconds;
    if (m_Remaining <= 0.0f) {
        params->m_Done = true;
        m_Remaining = 0.0f;
        SetVisible(m_pBrick, true);
        return;
    }
    // Hidden again on each update, so the brick stays hidden even if something else shows it
    // during the wait.
    SetVisible(m_pBrick, false);
}

void CBrickPlugInHide::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Hide");
    auto d = Declare<CBrickPlugInHide>();
    d.Add<CExpressionRow>("Fade out time", &CBrickPlugInHide::m_pFadeOutTime).Units("Seconds").Default(0.5f);
}

CBrickPlugInHide::CBrickPlugInHide() { InitProperties(); }
CBrickPlugInHide::~CBrickPlugInHide() { FreeProperties(); }

// The expression is evaluated once here; a value that changes during the fade has no effect until
// the next restart.
void CBrickPlugInHide::RestartFromBegining(CRestartParams*) { m_Total = m_Remaining = GetValue(m_pFadeOutTime); }

void CBrickPlugInHide::Update(CUpdateParams* params)
{
    m_Remaining -= params->m_Seconds;
    // Written as a negated test so that a NaN time also ends the fade. A time of 0 ends here on
    // the first update, before the division by m_Total below.
    if (!(m_Remaining > 0.0f)) {
        params->m_Done = true;
        m_Remaining = 0.0f;
        // Opacity goes back to full while the sprite is being hidden, so whatever shows the brick
        // later does not find it transparent.
        SetOpacity(m_pBrick, 1.0f);
        SetVisible(m_pBrick, false);
        return;
    }
    // With a fade of 0.5 seconds, 0.125 seconds in leaves 0.375, so the opacity is 0.75.
    SetOpacity(m_pBrick, m_Remaining / m_Total);
}

void CBrickPlugInReveal::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Hide");
    auto d = Declare<CBrickPlugInReveal>();
    d.Add<CExpressionRow>("Fade in time", &CBrickPlugInReveal::m_pFadeInTime).Units("Seconds").Default(0.5f);
}

CBrickPlugInReveal::CBrickPlugInReveal() { InitProperties(); }
CBrickPlugInReveal::~CBrickPlugInReveal() { FreeProperties(); }

void CBrickPlugInReveal::RestartFromBegining(CRestartParams*) { m_Total = m_Remaining = GetValue(m_pFadeInTime); }

void CBrickPlugInReveal::Update(CUpdateParams* params)
{
    m_Remaining -= params->m_Seconds;
    if (!(m_Remaining > 0.0f)) {
        params->m_Done = true;
        m_Remaining = 0.0f;
        SetOpacity(m_pBrick, 1.0f);
        SetVisible(m_pBrick, true);
        return;
    }
    // The restart does not touch the sprite, so the brick first appears here, in the same update
    // that sets its low starting opacity.
    SetVisible(m_pBrick, true);
    // The reverse of the fade out: 0.125 seconds into a fade of 0.5 gives 1 - 0.75 = 0.25.
    SetOpacity(m_pBrick, 1.0f - m_Remaining / m_Total);
}
