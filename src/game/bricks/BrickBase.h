// CBrickBase, the behaviour of every brick in a round, as the rest of the game calls it: its
// virtual operations in slot order (the rule queries the playfield, the balls, the shots, the
// power-ups and the scripts ask, and the hooks every brick kind fills), the hit and destroy
// protocol, and the scripting-name cache.
//
// Stand-in until the brick model is built: the rule queries give the base answers; a brick has
// its script root and run-time fields but declares no properties yet; the tick restarts and runs
// the (empty) script and then the rest of the chain; a hit asks the kind's WasHitByHitter and
// destroys on 2; Destroy sends "BrickDestroyed" through the script, asks DoDestroy and marks the
// sprite for deletion (no score, tutorial, statistics or effects); the movement, blast, fuse,
// style-sheet, editor and checksum operations do nothing (or answer false, 0, null).
#pragma once

#include "game/core/SpriteAI.h"
#include "game/script/BrickPlugIns.h"
#include "image/PixelTypes.h"
#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/Rect.h"

class CBrickLayout;
class CBrickPlugIn;
class CBrickStyleSheet;
class CExpression;
class CFloatingBrick;
class CFrameInterface;
class CHitterOfBricks;
class CLayeredSprite;
class CLevelBuilder;
class CMessage;
class CPolygon2D;

// What an editor drawing of a brick needs.
class CBrickBaseEditorDrawParams {
public:
    CFrameInterface* m_pFrame = nullptr;
    CLayeredSprite* m_pSprite = nullptr;
    bool m_Selected = false;
    float m_HighlightOpacity = 0.0f;  // 0 .. 1
};

class CBrickBase : public CSpriteAI {
    DECLARE_PERSISTENT_CLASS(CBrickBase, CSpriteAI)
    // Results of WasHitByHitter.
    enum CHitResult { eNoDamage = 0, eDamaged = 1, eDestroy = 2 };
    // Results of DoDestroy.
    enum CDestroyResult { eDestroyed = 0, eDestroyedOwnBlast = 1, eRefused = 2 };
    // The player index of bricks destroyed by no particular player.
    static constexpr unsigned int kNoParticularPlayer = 42;

    // Who and what destroys a brick.
    class CDestroyParams {
    public:
        CDestroyParams(CSpriteAI* causeAI = nullptr, CSprite* causeSprite = nullptr, bool quiet = false)
            : m_pCauseAI(causeAI), m_pCauseSprite(causeSprite), m_Quiet(quiet)
        {
        }
        CSpriteAI* m_pCauseAI;
        CSprite* m_pCauseSprite;
        bool m_Quiet;  // no sound, explosion or sparks
    };
    // An acid ball about to infect the brick; the brick sets m_Refused to refuse.
    class CInfectParams {
    public:
        CHitterOfBricks* m_pBall = nullptr;
        bool m_Refused = false;
    };

    CBrickBase();
    ~CBrickBase() override;

    // ---- CSpriteAI ----
    // The tick (once per step from the brick sprite list).
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override;
    void Draw(CSpriteAIDrawParams* params) override;
    // The style sheet's "Collision Poly", untransformed (the sprite applies position, scale and
    // rotation); null without a style sheet.
    const CPolygon2D* GetCollisionPolygon(CSprite* sprite) override;

    // ---- Own operations, in slot order, with the base behaviour ----
    virtual void AboutToInfect(CInfectParams* params);  // nothing (infection accepted)
    // A ship touched the brick: fused to one step when ShouldBeDestroyedIfHitByPlayerShip.
    virtual void HitPaddle(CLayeredSprite* ship);
    // Passes the message to the script root.
    virtual void HandleMessage(CMessage* message);
    virtual void EditorDraw(CBrickBaseEditorDrawParams* params);
    virtual void Rotate(float angle, const CFPoint* centre, bool onlyPosition);
    virtual void Scale(float sx, float sy, const CFPoint* centre, bool onlyPosition);
    // The kind's translated display name.
    virtual CJString GetFriendlyName() = 0;
    virtual CJString GetPrefixForAutoScriptingName();  // "Brick"
    virtual void AboutToStartRound();                  // nothing
    virtual void SetCollisionPolygon(const CPolygon2D* polygon);
    virtual const CPolygon2D* GetGridPolygon();
    virtual const CPolygon2D* GetTransformedGridPolygon();
    virtual void ClearTransformedGridPolygon();
    virtual CFPoint GetGridSize();
    // ---- Rule queries ----
    // The brick stops this hitter as an indestructible obstacle; asked with no hitter, true also
    // makes it ignore fuses.
    virtual bool IsAnIndestructibleObstacle(CHitterOfBricks* hitter);  // false
    virtual bool ShouldBePreSpawnedBeforeBrickLayerStarts();           // false
    virtual bool CanBeChangedToDifferentTypeByChangerBricks();         // false
    // Balls and shots pass through without hitting.
    virtual bool HitterShouldPass(const CHitterOfBricks* hitter);  // false
    virtual bool CanBeMovedByPlugIns() const;                      // true
    // Counts among the bricks that must be gone to complete the round.
    virtual bool NeedToDestroyToWin() = 0;
    // Counts as visible when the playfield decides whether to fast-forward.
    virtual bool CanBeSeen();                                        // true
    virtual bool ShouldBeDestroyedIfHitByPlayerShip();               // false
    virtual bool CanBeDestroyedByShootingFrom(const CFPoint& from);  // true
    // The style-sheet class this brick accepts.
    virtual CClassInfo* GetClassInfoForStyleSheet() const = 0;
    virtual bool LooksLikeABrick();  // true
    // ---- Shape and state hooks ----
    virtual float GetRadRotated();
    virtual void SetRadRotated(float radians);
    virtual CFPoint GetScale();
    virtual void SetScale(CFPoint scale);
    virtual void InitializeBrick();  // nothing
    virtual void UpdateBrick();      // nothing
    // 0 no damage, 1 damaged, 2 destroy.
    virtual unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact);  // 2
    virtual bool CollidesWithBricks();                                                     // true
    virtual void WasHitByBrick(CBrickBase* mover, const CFPoint& delta, bool forced);      // nothing
    virtual void HitAnotherBrick(CBrickBase* other, CFPoint* delta, bool forced);
    virtual bool HitWall(bool forced);
    virtual void ApplyVelocityAndApplyDrag(CFPoint* velocity, float drag);
    virtual void FuseExpired();
    // 0 destroyed, 1 destroyed with its own blast, 2 refused.
    virtual unsigned int DoDestroy(CDestroyParams* params);                 // 0
    virtual unsigned int DoDestroy();                                       // never called
    virtual unsigned int PullDateFromFloatingBrick(CFloatingBrick* brick);  // never called
    virtual unsigned int PullDateFromFloatingBrick(CBrickLayout* layout, CFloatingBrick* brick);
    virtual bool IsAnIndestructibleObstacle();  // never called

    // ---- Non-virtual operations ----
    // Binds the brick to its sprite at round start.
    void Initialize(CLayeredSprite* sprite);
    // A ball or shot hit the brick; true when the hit counted (result 1 or 2).
    bool WasHit(CHitterOfBricks* hitter, const CFPoint& contact);
    // False when the kind refused.
    bool Destroy(CDestroyParams* params);
    bool DestroyAndExplodeNeighbors(float scale, float fuseSeconds, CSprite* cause);
    static void ExplodeNeighbors(CSprite* centre, float xRadius, float yRadius, float fuseSeconds, bool quiet,
                                 float angle, CSpriteAI* cause);
    void ExplodeNeighbors(float xRadius, float yRadius, float fuseSeconds, bool quiet, float angle, CSpriteAI* cause);
    static void ExplodeInRect(CSprite* cause, CRect* rect);
    void SetFuse(float seconds);
    void AddVelocity(const CFPoint& velocity);
    void ApplyMovement(const CFPoint& delta, bool forced, bool collide, bool* movedFully, bool stopOnTouch);
    void MoveToPosition(const CFPoint& position, bool forced, bool collide, bool* movedFully, bool stopOnTouch);
    bool CanUseThisStyleSheet(CBrickStyleSheet* styleSheet) const;
    bool UseThisStyleSheet(unsigned int index);
    CBrickStyleSheet* GetBaseStyleSheet() const;
    // The first top-level plug-in of the class (or derived), or null.
    CBrickPlugIn* HasPlugIn(const CClassInfo* type);
    void ReplaceAllPlugIns(CBrickPlugIn* plugIn);
    void TransferPluginsFrom(CBrickBase* other);
    float GetValue(CExpression* expression);
    CLayeredSprite* GetOwnerSprite() const { return m_pOwnerSprite; }
    // No sprite, or its sprite is marked for deletion.
    bool IsDestroyed() const;
    // The sprite's collision polygon reaches into the playfield.
    bool IsOnScreen();
    void SetStartPositionInScreenSpace(const CFPoint& position);
    CFPoint GetStartPositionInScreenSpace() const;
    CJString GetCompositedFriendlyName();
    unsigned int UpdateCRCForBrick(unsigned int crc, unsigned int options);

    const CJString& GetScriptingName() const { return m_ScriptingName; }
    unsigned int GetHittingPlayer() const { return m_HittingPlayer; }
    void SetHittingPlayer(unsigned int player) { m_HittingPlayer = player; }
    bool GetPlugInsStarted() const { return m_PlugInsStarted; }
    CBrickPlugInSimultaneous* GetScriptRoot() { return &m_PlugIns; }

    // ---- Fields, in their order ----
    CLevelBuilder* m_pLevelBuilder = nullptr;
    CColor m_Tint{255, 255, 255, 255};  // "Tint"
    CLayeredSprite* m_pOwnerSprite = nullptr;
    CFPoint m_StartPosition;                     // "Debug/Brick Position", level coordinates
    float m_ScaleX = 1.0f;                       // "Scale X"
    float m_ScaleY = 1.0f;                       // "Scale Y"
    float m_Rotation = 0.0f;                     // "Rotate", radians
    unsigned int m_StyleSheetIndex = 0;          // "Debug/Style Sheet"
    bool m_SpawnedByBrickLayer = true;           // "Spawned by Brick Layer"
    unsigned int m_HittingPlayer = 0xFFFFFFFFu;  // credited for this brick; 42 no particular player
    CJString m_ScriptingName;                    // "Name"
    CFPoint m_Velocity;
    unsigned int m_Fuse = 0;  // steps; 0 no fuse
    bool m_Moving = false;
    CBrickPlugInSimultaneous m_PlugIns;  // "PlugIns": the script root
    bool m_PlugInsStarted = false;
    bool m_HiddenInEditor = false;
    bool m_WaitingForBrickLayer = false;
    bool m_TemporaryWhileLaying = false;
    CPolygon2D* m_pTransformedGridPolygon = nullptr;  // owned cache
};

// The scripting-name cache: first match wins, names compared without regard to case.
class CBrickNameCache {
public:
    CBrickNameCache();
    bool Find(const CJString& name, CBrickBase** out) const;
    void Add(const CJString& name, CBrickBase* brick);
    void Flush();

private:
    CArrayNonPOD<CJString> m_Names;
    CArrayPOD<CBrickBase*> m_Bricks;
};

extern CBrickNameCache BrickNameCache;

// While the effect brick layer fast-forwards a new level, bricks and plug-ins that would fire
// shots, destroy their brick or create objects do nothing.
extern bool g_BrickLayerSpecialUpdateInProgress;
// The first fast-forward update only: a brick only restarts its script.
extern bool g_BrickLayerSpecialBeginOnlyUpdateInProgress;
