// The benchmarks' brick: it must be destroyed to win and takes no damage, so a field of them
// stays the same for the whole run; it counts the hits it is told of.
#pragma once

#include "game/core/BrickBase.h"
#include "geometry/Polygon2D.h"

class CBenchBrick : public CBrickBase {
public:
    explicit CBenchBrick(const CPolygon2D* polygon) : m_pPolygon(polygon) { InitProperties(); }
    ~CBenchBrick() override { FreeProperties(); }
    CJString GetFriendlyName() override { return CJString("Bench Brick"); }
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override { return nullptr; }
    const CPolygon2D* GetCollisionPolygon(CSprite*) override { return m_pPolygon; }
    unsigned int WasHitByHitter(CHitterOfBricks*, const CFPoint&) override
    {
        ++s_Hits;
        return eNoDamage;
    }
    const CPolygon2D* m_pPolygon;
    static inline unsigned long s_Hits = 0;
};
