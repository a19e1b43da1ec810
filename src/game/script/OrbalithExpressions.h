// Expressions that read the state of the game: the player's score, lives and rings, the round
// clock, balls, ships, bricks by style, by name or by nearness, positions and distances, and the
// fire and recall buttons. Each evaluation reads the live state; nothing is cached.
//
// An operand a level file left empty (a position) gives the empty value, which is 0 as a number.
#pragma once

#include "game/core/Expressions.h"
#include "runtime/Rect.h"

class CScriptPosition;

// The current player's name.
class CExpressionPlayerName : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionPlayerName, CExpression)
    CExpressionPlayerName();
    ~CExpressionPlayerName() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// The hidden rings of this round the current player found.
class CExpressionRingsCollectedOnThisLevel : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionRingsCollectedOnThisLevel, CExpression)
    CExpressionRingsCollectedOnThisLevel();
    ~CExpressionRingsCollectedOnThisLevel() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// The playfield's ball-on-ship bounce counter.
class CExpressionTimesBallBouncedOffShip : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionTimesBallBouncedOffShip, CExpression)
    CExpressionTimesBallBouncedOffShip();
    ~CExpressionTimesBallBouncedOffShip() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// The score of the current game.
class CExpressionScore : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionScore, CExpression)
    CExpressionScore();
    ~CExpressionScore() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// The lives left.
class CExpressionLivesLeft : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionLivesLeft, CExpression)
    CExpressionLivesLeft();
    ~CExpressionLivesLeft() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// The round clock in seconds.
class CExpressionSecondsSinceLevelStarted : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionSecondsSinceLevelStarted, CExpression)
    CExpressionSecondsSinceLevelStarted();
    ~CExpressionSecondsSinceLevelStarted() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// The round clock as minutes:seconds:hundredths.
class CExpressionFormatedTimeSinceLevelStarted : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionFormatedTimeSinceLevelStarted, CExpression)
    CExpressionFormatedTimeSinceLevelStarted();
    ~CExpressionFormatedTimeSinceLevelStarted() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// The last recorded ball speed, 100 for 408 pixels per second.
class CExpressionBallSpeed : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionBallSpeed, CExpression)
    CExpressionBallSpeed();
    ~CExpressionBallSpeed() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// The first ball's direction in radians, 0 to 2 pi; empty without a ball.
class CExpressionBallAngle : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionBallAngle, CExpression)
    CExpressionBallAngle();
    ~CExpressionBallAngle() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// The players' balls.
class CExpressionNumberOfBallsInPlay : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionNumberOfBallsInPlay, CExpression)
    CExpressionNumberOfBallsInPlay();
    ~CExpressionNumberOfBallsInPlay() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// The players' balls moving faster than one pixel per second.
class CExpressionNumberOfMovingBallsInPlay : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionNumberOfMovingBallsInPlay, CExpression)
    CExpressionNumberOfMovingBallsInPlay();
    ~CExpressionNumberOfMovingBallsInPlay() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// The context brick's name; the result is untouched without a brick.
class CExpressionThisBricksName : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionThisBricksName, CExpression)
    CExpressionThisBricksName();
    ~CExpressionThisBricksName() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// 1 while a player steering a ship holds "Shoot".
class CExpressionFireButtonPressed : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionFireButtonPressed, CExpression)
    CExpressionFireButtonPressed();
    ~CExpressionFireButtonPressed() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// 1 while a player steering a ship holds "Recall To Ship".
class CExpressionRecallButtonPressed : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionRecallButtonPressed, CExpression)
    CExpressionRecallButtonPressed();
    ~CExpressionRecallButtonPressed() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};

// The player ships; without "Include Destroyed Ships In Count" only the visible ones.
class CExpressionNumberOfPlayerShips : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionNumberOfPlayerShips, CExpression)
    CExpressionNumberOfPlayerShips();
    ~CExpressionNumberOfPlayerShips() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    bool m_IncludeDestroyedShipsInCount = true;  // "Include Destroyed Ships In Count"
};

// The live bricks of the style sheet "Brick Style" (invisible and off-screen ones as asked).
class CExpressionNumberOfBricksOfStyle : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionNumberOfBricksOfStyle, CExpression)
    CExpressionNumberOfBricksOfStyle();
    ~CExpressionNumberOfBricksOfStyle() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    unsigned int m_BrickStyle = 0;          // "Brick Style": item of the brick style-sheet list
    bool m_IncludeInvisibleBricks = false;  // "Include Invisible Bricks"
    bool m_IncludeOffScreenBricks = true;   // "Include Off Screen Bricks"
};

// The live bricks still needed to win (invisible and off-screen ones as asked).
class CExpressionNumberOfRequiredBricksLeft : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionNumberOfRequiredBricksLeft, CExpression)
    CExpressionNumberOfRequiredBricksLeft();
    ~CExpressionNumberOfRequiredBricksLeft() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    bool m_IncludeInvisibleBricks = false;  // "Include Invisible Bricks"
    bool m_IncludeOffScreenBricks = true;   // "Include Off Screen Bricks"
};

// How many bricks carry the name (spaces significant); 0 when none.
class CExpressionNumberOfBricksWithName : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionNumberOfBricksWithName, CExpression)
    CExpressionNumberOfBricksWithName();
    ~CExpressionNumberOfBricksWithName() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CScriptReferenceToTarget m_Brick;  // "Brick"
};

// 1 when a brick carries the name, else 0.
class CExpressionBrickWithNameExists : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionBrickWithNameExists, CExpression)
    CExpressionBrickWithNameExists();
    ~CExpressionBrickWithNameExists() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CScriptReferenceToTarget m_Brick;  // "Brick"
};

// Where the playfield's lookup puts the name now (special names included); empty when nowhere.
class CExpressionBrickXPosition : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionBrickXPosition, CExpression)
    CExpressionBrickXPosition();
    ~CExpressionBrickXPosition() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CScriptReferenceToTarget m_Brick;  // "Brick"
};

class CExpressionBrickYPosition : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionBrickYPosition, CExpression)
    CExpressionBrickYPosition();
    ~CExpressionBrickYPosition() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CScriptReferenceToTarget m_Brick;  // "Brick"
};

// The start position in screen space of the brick of that plain name; empty when none.
class CExpressionBrickStartingXPosition : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionBrickStartingXPosition, CExpression)
    CExpressionBrickStartingXPosition();
    ~CExpressionBrickStartingXPosition() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CScriptReferenceToTarget m_Brick;  // "Brick"
};

class CExpressionBrickStartingYPosition : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionBrickStartingYPosition, CExpression)
    CExpressionBrickStartingYPosition();
    ~CExpressionBrickStartingYPosition() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CScriptReferenceToTarget m_Brick;  // "Brick"
};

// The distance from "Point 1" to "Point 2" in single precision.
class CExpressionDistanceBetweenPoints : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionDistanceBetweenPoints, CExpression)
    CExpressionDistanceBetweenPoints();
    ~CExpressionDistanceBetweenPoints() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CScriptPosition* m_pPoint1 = nullptr;  // "Point 1": owned
    CScriptPosition* m_pPoint2 = nullptr;  // "Point 2": owned
};

// The bricks within the rectangle of half-widths "Range" around "Position", edges included.
class CExpressionBricksNearPosition : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionBricksNearPosition, CExpression)
    CExpressionBricksNearPosition();
    ~CExpressionBricksNearPosition() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;

    CScriptPosition* m_pPosition = nullptr;   // "Position": owned
    CFPoint m_Range{20.0f, 20.0f};            // "Range"
    bool m_IgnorePositionMarkers = true;      // "Ignore Position Markers"
    bool m_CountPoisonousSpaceships = false;  // "Count Poisonous Spaceships"
};
