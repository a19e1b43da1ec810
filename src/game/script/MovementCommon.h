// What the movement plug-ins share: the eased fraction of a move, the lookup of a scripted point
// that may be missing, and the colours and selection level of their editor overlays.
#pragma once

#include "game/core/BrickPlugIns.h"
#include "image/PixelTypes.h"
#include "runtime/Rect.h"

class CScriptPosition;

// The eased fraction of t for an "Ease InOut" percentage: EaseInOut(t, percent / 200), so half the
// percentage accelerates at each end. A percentage of 0 or less is linear: the curve divides by
// its share.
float EaseMovementFraction(float t, float easeInOutPercent);

// The point's position for the brick into *position; false (and *position untouched) when the
// point object is missing or names nothing found yet, so the caller skips that update.
bool GetScriptedPoint(CScriptPosition* point, CBrickBase* brick, CFPoint* position);

// The brick's sprite position into *position; false when the brick has no sprite.
bool GetBrickPosition(CBrickBase* brick, CFPoint* position);

// A stored time, with exactly 0 replaced by the given fallback (the stored property is left as it
// is, so a level saved after test play is unchanged).
inline float NonZeroTime(float seconds, float fallback) { return seconds == 0.0f ? fallback : seconds; }

// The editor overlays: f is 1 for a selected brick and 0 otherwise; each colour is its
// components times f, rounded, alpha 255.
struct CMovementOverlay {
    // Null when there is nothing to draw into.
    static CFrameInterface* Frame(const CBrickPlugIn::CEditorDrawParams* params);
    static float SelectionLevel(const CBrickPlugIn::CEditorDrawParams* params);
    static CColor Red(float f);
    static CColor Blue(float f);
    static CColor Green(float f);
    static CColor White(float f);
};
