// Brick scripts as the bricks and the playfield drive them: the plug-in base with its parameter
// records and eight operations in slot order, the containers (every brick's script root is a
// CBrickPlugInSimultaneous) and the messages that travel through one brick's script.
//
// Stand-in until brick scripts are built: no script runs and no message is absorbed. The base
// has the base behaviour of every operation; the value functions answer 0, false and the empty
// string (no expression is ever evaluated); the containers forward to their children, and since
// no plug-in kind exists yet every script is empty. The root declares no properties yet.
#pragma once

#include "object/Object.h"
#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/Message.h"

class CBrickBase;
class CBrickBaseEditorDrawParams;
class CExpression;
class CFrameInterface;
class CHitterOfBricks;

class CBrickPlugIn : public CObject {
    DECLARE_PERSISTENT_CLASS(CBrickPlugIn, CObject)
    CBrickPlugIn();
    ~CBrickPlugIn() override;

    struct CUpdateParams {
        float m_Seconds = 1.0f / 60.0f;  // the brick always passes 1/60
        bool m_Done = false;             // set by a plug-in that finished its work
    };
    struct CRestartParams {};
    struct CSelfDestructiveParams {
        bool m_Destroyed = false;  // set by a plug-in that destroyed, replaced or removed its brick or itself
    };
    struct CDrawParams {
        CFrameInterface* m_pBrickFrame = nullptr;  // offset, rotated and scaled to the brick's sprite
        CFrameInterface* m_pFrame = nullptr;       // the playfield target in screen coordinates
    };
    struct CEditorDrawParams {
        CBrickBaseEditorDrawParams* m_pBrickParams = nullptr;
    };

    // ---- In slot order, with the base behaviour ----
    virtual void HandleMessage(CMessage* message);                           // nothing
    virtual void AttachToBrick(CBrickBase* brick);                           // stores the brick
    virtual void Update(CUpdateParams* params);                              // nothing
    virtual void RestartFromBegining(CRestartParams* params);                // nothing
    virtual void DoSelfDestructiveBehavior(CSelfDestructiveParams* params);  // nothing
    virtual void EditorDraw(CEditorDrawParams* params);                      // nothing
    virtual void Draw(CDrawParams* params);                                  // nothing
    virtual unsigned int UpdateCRCForBrick(unsigned int crc, bool option);   // crc unchanged

    // ---- Value functions: the expression evaluated for the plug-in's brick ----
    float GetValue(CExpression* expression);
    bool GetBoolValue(CExpression* expression);
    CJString GetStringValue(CExpression* expression);

    CBrickBase* GetBrick() const { return m_pBrick; }

protected:
    CBrickBase* m_pBrick = nullptr;  // not owned
};

// The base of the containers: forwards every operation to its children (active ones for
// messages, updates, restarts, self-destruction and drawing; all for attaching, editor drawing
// and the checksum), null children skipped.
class CBrickPlugInProxy : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInProxy, CBrickPlugIn)
    CBrickPlugInProxy();
    ~CBrickPlugInProxy() override;

    void HandleMessage(CMessage* message) override;
    void AttachToBrick(CBrickBase* brick) override;
    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    // Stops after the first child that set destroyed.
    void DoSelfDestructiveBehavior(CSelfDestructiveParams* params) override;
    void EditorDraw(CEditorDrawParams* params) override;
    void Draw(CDrawParams* params) override;
    unsigned int UpdateCRCForBrick(unsigned int crc, bool option) override;

    virtual unsigned int GetTotalNumberOfTargets() const = 0;
    virtual CBrickPlugIn* GetTarget(unsigned int i) const = 0;
    virtual unsigned int GetNumberOfActiveTargets() const { return GetTotalNumberOfTargets(); }
    virtual CBrickPlugIn* GetActiveTarget(unsigned int i) const { return GetTarget(i); }
};

// Runs all its children; the root of every brick's script.
class CBrickPlugInSimultaneous : public CBrickPlugInProxy {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInSimultaneous, CBrickPlugInProxy)
    CBrickPlugInSimultaneous();
    // Deletes the children.
    ~CBrickPlugInSimultaneous() override;

    unsigned int GetTotalNumberOfTargets() const override { return m_PlugIns.GetCount(); }
    CBrickPlugIn* GetTarget(unsigned int i) const override { return m_PlugIns[i]; }

    // The index of the first entry equal to the pointer, or 0xFFFFFFFF.
    unsigned int Find(const CBrickPlugIn* plugIn) const;
    // Appends and attaches the plug-in; restarts it at once when the brick's script has started.
    void AddPlugIn(CBrickPlugIn* plugIn);
    // Removes every entry equal to the plug-in without deleting it.
    void DetachPlugIns(CBrickPlugIn* plugIn);
    // A simultaneous container's children are moved over (the container deleted), anything
    // else is appended itself; nothing is attached or restarted.
    void AppendAllPlugIns(CBrickPlugIn* plugIn);
    // Deletes its own children, last first, and takes over the other's, leaving it empty.
    void TransferPluginsFrom(CBrickPlugInSimultaneous* other);
    // Deletes its own children, last first, then appends the argument's (when not null).
    void ReplaceAllPlugIns(CBrickPlugIn* plugIn);

    CArrayPOD<CBrickPlugIn*> m_PlugIns;  // owned, in script order; entries may be null
};

// The message a brick's script receives when a ball or shot hits the brick.
class CBrickHitByBallOrShotMessage : public CMessage {
public:
    explicit CBrickHitByBallOrShotMessage(CHitterOfBricks* hitter);
    static unsigned int GetMessageID();

    CHitterOfBricks* m_pHitter;  // not owned
    bool m_Absorbed = false;     // a plug-in sets it to cancel the hit's effect on the brick
};

// Type names of the messages brick scripts use.
extern const char* const kBrickDestroyedMessage;  // "BrickDestroyed"
extern const char* const kTriggeredMessage;       // "Triggered"
extern const char* const kRemovingPlugInMessage;  // "RemovingPluIn"
