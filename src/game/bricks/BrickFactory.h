// The factory brick, which makes a copy of its template brick on each hit and pushes it out in a
// fixed direction until its stock runs out, and the factory-shutdown brick, whose destruction
// fuses every factory and every other shutdown brick of the round.
#pragma once

#include "game/bricks/BrickDestructible.h"
#include "object/SmartPointerToBeNulled.h"

class CBrickStyleSheetFactory : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetFactory, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetFactory();
    ~CBrickStyleSheetFactory() override;
    CClassInfo* GetBrickClass() const override;

    unsigned int m_GenerateSound = 0;  // "Generate Sound": item of the "Audio" list
    CFPoint m_Direction;               // "Direction": push-out direction in the unscaled, unrotated frame
    unsigned int m_GenerateSeq = 0;    // "Generate Seq": item of the sequence list
};

class CBrickFactory : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickFactory, CBrickBasicDestructible)
    // The quotient that stands for "never" when the direction has no component on an axis.
    static constexpr float kNoLimit = 999999.9f;
    // The longest push-out step, in pixels.
    static constexpr float kPushStep = 5.0f;

    CBrickFactory();
    ~CBrickFactory() override;

    // A file that names only the template takes the template's style as the style to make.
    void PostReadCleanUp(CGenericTypedCObjectPointer* holder) override;
    // Pushes the made brick out by one step, then the brick base's tick.
    void Update(CSprite* sprite, unsigned int flags) override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    void InitializeBrick() override;
    // Plays "Generate Seq" once after each brick made, else the primary sequence looped.
    void UpdateBrick() override;
    // Ignored while a made brick is being pushed out; breaks with no stock left; else makes a
    // brick (when it has a template) and is damaged.
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;

    // The setter of "Generate Brick Style".
    void SetStyleSheetToGenerate(unsigned int index);
    // The template becomes a brick of the style to make (the old template kept when it fits).
    void UpdateBrickToGenerateFromStyleSheet();
    // Clones the template onto the factory and starts pushing it out; false (nothing made, no
    // stock used) without a template or a sprite, or while the brick list is full.
    bool GenerateBrick();
    // The whole push-out of the made brick: along "Direction" until its grid outline no longer
    // overlaps the factory's, scaled and rotated like the factory.
    void DetermineMovementForGeneratedBrick(CFPoint* out);

    CBrickStyleSheetFactory* GetFactoryStyleSheet() const;
    // The made brick still being pushed out (null when none, or when it was destroyed).
    CBrickBase* GetBrickBeingPushedOut() const;

    unsigned int m_GenerateBrickStyle = 0;        // "Generate Brick Style": item of "BrickStyleSheet"
    CBrickBase* m_pBrickToGenerate = nullptr;     // "Generate Brick Details": the owned template
    CFPoint m_FactoryMovementLeftOver;            // "Debug/Factory Movement Left Over"
    unsigned int m_NumberOfBricksToGenerate = 0;  // "Number of bricks to generate": the stock
    CSmartPointerToBeNulled<CBrickBase> m_BrickBeingPushedOut;
    bool m_Generating = false;  // "Generate Seq" is playing
};

class CBrickStyleSheetFactoryShutdown : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetFactoryShutdown, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetFactoryShutdown();
    ~CBrickStyleSheetFactoryShutdown() override;
    CClassInfo* GetBrickClass() const override;

    float m_ShutdownDelay = 0.1f;  // "Shutdown Delay", seconds
};

class CBrickFactoryShutdown : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickFactoryShutdown, CBrickBasicDestructible)
    CBrickFactoryShutdown();
    ~CBrickFactoryShutdown() override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // Fuses every factory and shutdown brick, then breaks like any destructible brick.
    unsigned int DoDestroy(CDestroyParams* params) override;

    // Every other factory and shutdown brick of the brick list, destroyed ones included, gets
    // this brick's hitting player and a fuse of "Shutdown Delay" (overwriting a running one).
    void DestroyAllFactories();
};
