// CBrickBase, the behaviour of every brick in a round: its persistent placement (scripting name,
// start position, style sheet, scale, rotation, tint and the script root "PlugIns"), its virtual
// operations in slot order (the rule queries the playfield, the balls, the shots, the power-ups
// and the scripts ask, and the hooks every brick kind fills), the per-step tick, the hit and
// destroy protocol, blasts, fuses, movement and pushing, the grid polygon, editor drawing, the
// level checksum, and the scripting-name cache.
#pragma once

#include "game/core/BrickPlugIns.h"
#include "game/core/SpriteAI.h"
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
class CEditorChangeNotification;
class CGenericTypedCObjectPointer;
class CLevelBuilder;
class CMessage;
class CNetworkMessageStream;
class CPolygon2D;

// What an editor drawing of a brick needs.
class CBrickBaseEditorDrawParams {
public:
    CFrameInterface* m_pFrame = nullptr;
    CLayeredSprite* m_pSprite = nullptr;
    bool m_Selected = false;
    float m_HighlightOpacity = 0.0f;  // 0 .. 1
    unsigned int m_FrameNumber = 0;   // the editor's frame count, for overlays that pulse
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

    // ---- CObject ----
    // Each of these can change the scripting name without the setter: the name cache is flushed.
    void ResetToDefault() override;
    void ReadDeltasFromNetwork(const CNetworkMessageStream* stream) override;
    void PostReadCleanUp(CGenericTypedCObjectPointer* holder) override;
    // Refreshes the level-editor window (refresh option 1).
    void EditorChangedTheValueOfAProperty(CEditorChangeNotification* notification) override;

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
    // One of the optional bricks that the end of a round clears one at a time for a bonus.
    virtual bool IsBonusBrick();  // false
    // Counts as visible when the playfield decides whether to fast-forward.
    virtual bool CanBeSeen();                                        // true
    virtual bool ShouldBeDestroyedIfHitByPlayerShip();               // false
    virtual bool CanBeDestroyedByShootingFrom(const CFPoint& from);  // true
    // Keeps the playfield from fast-forwarding while it is on screen, though the round does not
    // need it gone.
    virtual bool HoldsOffFastForward();  // false
    // A target that stinger missiles seek out.
    virtual bool IsStingerTarget();  // NeedToDestroyToWin()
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
    // False when the kind refused. "BrickDestroyed" goes through the script before the kind is
    // asked, also when the kind then refuses: scripts react while the brick still stands. A
    // brick already dying (marked, or inside its own destruction) answers true and repeats
    // nothing.
    bool Destroy(CDestroyParams* params);
    // Destroys the brick and blasts the bricks around it (40 x 24 times the scale); the score
    // follows the cause sprite.
    bool DestroyAndExplodeNeighbors(float scale, float fuseSeconds, CSprite* cause);
    // Every live brick whose centre lies in the ellipse around the centre sprite (turned by the
    // angle) is fused (fuseSeconds non-zero) or destroyed at once (the centre's own brick skipped).
    static void ExplodeNeighbors(CSprite* centre, float xRadius, float yRadius, float fuseSeconds, bool quiet,
                                 float angle, CSpriteAI* cause);
    void ExplodeNeighbors(float xRadius, float yRadius, float fuseSeconds, bool quiet, float angle, CSpriteAI* cause);
    // Destroys every live brick whose truncated sprite position lies in the rectangle.
    static void ExplodeInRect(CSprite* cause, CRect* rect);
    // 1 to 99 steps; nothing when the brick is an indestructible obstacle to no hitter.
    void SetFuse(float seconds);
    // Per axis: the larger magnitude when both have the same sign, else the sum.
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
    // CRC-32 continued over the start position, the style sheet's item name, the scales, the
    // rotation and (options 0 only) the tint.
    unsigned int UpdateCRCForBrick(unsigned int crc, unsigned int options);
    // The script root's editor drawing (attached anew first), unless the editor shows only the
    // selected bricks' movement and this one is not selected.
    void EditorDrawPlugIns(CBrickBaseEditorDrawParams* params);

    const CJString& GetScriptingName() const { return m_ScriptingName; }
    // The setter of "Name": a renamed brick flushes the name cache.
    void SetScriptingName(CJString name);
    unsigned int GetStyleSheetIndex() const { return m_StyleSheetIndex; }
    unsigned int GetFuse() const { return m_Fuse; }
    const CFPoint& GetVelocity() const { return m_Velocity; }
    // Draws a 1-pixel arrow from the point along the vector, with two head strokes.
    static void DrawArrow(CFrameInterface* frame, const CFPoint& from, const CFPoint& vector, const CColor& colour);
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
    // The objects this brick's copy holds when a maker made it during play (0 for a laid brick):
    // what it counts against the made bricks' bound (CPlayfieldSimulationData).
    unsigned int m_MadeObjects = 0;
    CPolygon2D* m_pTransformedGridPolygon = nullptr;  // owned cache
    // Set while the brick's own destruction runs: a destruction re-entered from inside it (its
    // script, its kind's DoDestroy) repeats nothing.
    bool m_Destroying = false;

private:
    // The destruction shared by Destroy and DestroyAndExplodeNeighbors: the message, the kind,
    // then (unless refused) the score (to the hitting player, or by the sprite), the count, the
    // tutorial and the mark. Answers the kind's result.
    unsigned int DestroyInternal(CDestroyParams* params, bool scoreBySprite, CSprite* scoreSprite, bool* refused);
};

// Sets the refused flag of an infection: the answer of kinds that acid never takes over.
inline void RefuseInfection(CBrickBase::CInfectParams* params)
{
    if (params)
        params->m_Refused = true;
}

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
