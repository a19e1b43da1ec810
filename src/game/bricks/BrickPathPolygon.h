// The path polygon: an invisible brick that holds a path for scripts (an open or closed polyline,
// optionally smoothed into a uniform cubic B-spline), answers points along it and draws it in the
// level editor. Balls and shots pass through it; it is never seen, hit or counted for winning.
#pragma once

#include "game/bricks/BrickKinds.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickStyleSheet.h"
#include "geometry/Polygon2D.h"

class CColor;

// The segment between p1 and p2 of the uniform cubic B-spline through the four points, at u in 0..1.
void BSpline(const CFPoint& p0, const CFPoint& p1, const CFPoint& p2, const CFPoint& p3, float u, CFPoint* out);

class CBrickStyleSheetPathPolygon : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetPathPolygon, CBrickStyleSheet)
    CBrickStyleSheetPathPolygon();
    ~CBrickStyleSheetPathPolygon() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return m_PrimarySequence; }

    unsigned int m_PrimarySequence = 0;  // "Primary Sequence": item of the sequence list
};

class CBrickPathPolygon : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickPathPolygon, CBrickBase)
    CBrickPathPolygon();
    ~CBrickPathPolygon() override;

    // ---- CSpriteAI ----
    // The path itself; every sprite passes it.
    const CPolygon2D* GetCollisionPolygon(CSprite* sprite) override;

    // ---- CBrickBase, in slot order ----
    void AboutToInfect(CInfectParams* params) override { RefuseInfection(params); }
    // The plug-ins' overlays, the selection box and the path (not the brick's art).
    void EditorDraw(CBrickBaseEditorDrawParams* params) override;
    // The path turns and stretches with the rest of the selection.
    void Rotate(float angle, const CFPoint* centre, bool onlyPosition) override;
    void Scale(float sx, float sy, const CFPoint* centre, bool onlyPosition) override;
    CJString GetFriendlyName() override;
    CJString GetPrefixForAutoScriptingName() override { return CJString("Path"); }
    void SetCollisionPolygon(const CPolygon2D* polygon) override;
    const CPolygon2D* GetGridPolygon() override { return &m_Polygon; }
    bool ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    bool HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool NeedToDestroyToWin() override { return false; }
    bool CanBeSeen() override { return false; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // A layer only where the editor shows the level; never in play.
    void InitializeBrick() override;
    bool CollidesWithBricks() override { return false; }
    unsigned int DoDestroy(CDestroyParams*) override { return eRefused; }

    // ---- Points along the path, in playfield coordinates ----
    // With shortened, the path ends at the second-to-last stored point.
    // The point at fraction t measured along the length; length < 0 uses the path's own length.
    void GetPointOnPolygon(float t, bool shortened, CFPoint* out, float length = -1.0f);
    // The point at fraction t when every side takes an equal share, whatever its length.
    void GetPointOnPolygon2(float t, bool shortened, CFPoint* out);
    // Straight: the polygon's lines; curved: one dot per pixel of path length. Nothing with
    // fewer than 2 points.
    void DrawPath(CFrameInterface* frame, bool shortened, const CColor& colour, bool highlighted);

    CPolygon2D m_Polygon;       // "m_Polygon": relative to the brick's position
    bool m_CurvedPath = false;  // "Curved Path"

private:
    // The sides used: n - 2 when shortened, else n - 1 (never below 0).
    uint32_t SidesUsed(bool shortened) const;
    // The point at distance along side i (a side of length 0 answers its start), or the
    // spline's point at u on that side when the path is curved.
    CFPoint PointOnSide(uint32_t i, float distance, float u, uint32_t sides) const;
    CFPoint GetOrigin() const;
};
