// The movement plug-ins' shared services.
#include "game/script/MovementCommon.h"

#include <cmath>

#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/script/ScriptPosition.h"
#include "runtime/MiscMath.h"

// Helpers for movement plug-ins: easing a move's fraction, looking up positions, and reading the
// target frame and colours for editor overlays. The two lookups return false on failure and write
// their output only on success, so a caller can keep its old value. Nothing is stored here.
float EaseMovementFraction(float t, float easeInOutPercent)
{
    // The negated test sends a NaN percentage down the linear path too.
    if (!(easeInOutPercent > 0.0f))
        return t;
    // 50 gives a share of 0.25.
    return EaseInOut(t, easeInOutPercent / 200.0f);
}

bool GetScriptedPoint(CScriptPosition* point, CBrickBase* brick, CFPoint* position)
{
    if (!point)
        return false;
    // The position is asked for first; HasResolved then tells whether it can be used.
    const CFPoint found = point->GetPosition(brick);
    if (!point->HasResolved())
        return false;
    *position = found;
    return true;
}

bool GetBrickPosition(CBrickBase* brick, CFPoint* position)
{
    CLayeredSprite* sprite = brick ? brick->GetOwnerSprite() : nullptr;
    if (!sprite)
        return false;
    *position = sprite->m_Position;
    return true;
}

CFrameInterface* CMovementOverlay::Frame(const CBrickPlugIn::CEditorDrawParams* params)
{
    return params && params->m_pBrickParams ? params->m_pBrickParams->m_pFrame : nullptr;
}

float CMovementOverlay::SelectionLevel(const CBrickPlugIn::CEditorDrawParams* params)
{
    return params && params->m_pBrickParams && params->m_pBrickParams->m_Selected ? 1.0f : 0.0f;
}

namespace {

// f must stay within 0..1, since 255 is the most an unsigned char holds.
unsigned char Scaled(float component, float f) { return (unsigned char)std::lround(component * f); }

CColor Overlay(float r, float g, float b, float f) { return CColor(Scaled(r, f), Scaled(g, f), Scaled(b, f), 255); }

}  // namespace

CColor CMovementOverlay::Red(float f) { return Overlay(255.0f, 100.0f, 100.0f, f); }
CColor CMovementOverlay::Blue(float f) { return Overlay(100.0f, 100.0f, 255.0f, f); }
CColor CMovementOverlay::Green(float f) { return Overlay(100.0f, 255.0f, 100.0f, f); }
CColor CMovementOverlay::White(float f) { return Overlay(255.0f, 255.0f, 255.0f, f); }
