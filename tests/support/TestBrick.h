// CTestBrick: a brick kind with the base rules, required to win, whose destroy answer the test
// chooses. It has no class record of its own, so its constructor and destructor leave the
// brick base's properties to the base (they would otherwise be set up twice).
#pragma once

#include "game/bricks/BrickBase.h"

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
