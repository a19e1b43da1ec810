// CTestBrick: a brick kind with the base rules, required to win, whose destroy answer the test
// chooses. It has no class record of its own, so its constructor and destructor leave the
// brick base's properties to the base (they would otherwise be set up twice). CTestBoxBrick adds
// a box polygon, so shots can aim at it and hit it.
#pragma once

#include "PolygonShapes.h"
#include "game/core/BrickBase.h"

class CTestBrick : public CBrickBase {
public:
    CTestBrick() = default;
    ~CTestBrick() override = default;
    CJString GetFriendlyName() override { return CJString("Test Brick"); }
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override { return nullptr; }
    unsigned int DoDestroy(CDestroyParams*) override { return m_DestroyAnswer; }

    unsigned int m_DestroyAnswer = eDestroyed;
};

// A test brick with a 40 x 20 box polygon that may let every hitter pass.
class CTestBoxBrick : public CTestBrick {
public:
    const CPolygon2D* GetCollisionPolygon(CSprite*) override { return &m_Box; }
    bool HitterShouldPass(const CHitterOfBricks*) override { return m_LetsPass; }

    CPolygon2D m_Box = MakeBox(20.0f, 10.0f);
    bool m_LetsPass = false;
};
