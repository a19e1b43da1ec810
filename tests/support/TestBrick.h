// CTestBrick: a brick kind with the base rules, required to win, whose destroy answer the test
// chooses (the game's tests put it where the brick model's kinds will go).
#pragma once

#include "game/bricks/BrickBase.h"

class CTestBrick : public CBrickBase {
public:
    CTestBrick() { InitProperties(); }
    ~CTestBrick() override { FreeProperties(); }
    CJString GetFriendlyName() override { return CJString("Test Brick"); }
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override { return nullptr; }
    unsigned int DoDestroy(CDestroyParams*) override { return m_DestroyAnswer; }

    unsigned int m_DestroyAnswer = eDestroyed;
};
