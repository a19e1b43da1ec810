// Brick scripts as the bricks and the playfield drive them: the plug-in base with its parameter
// records and eight operations in slot order, the proxy every container derives from, the
// simultaneous container that is every brick's script root (key "Simultaneous PlugIns"), and the
// messages that travel through one brick's script.
//
// It lives with the brick base because every brick owns a script root; the plug-in kinds and the
// other containers are the script area's (script/BrickPlugInContainers.h,
// script/BrickPlugInKinds.h), the expression trees are the core's (core/Expression.h). The value
// functions evaluate expression trees for the plug-in's brick, with the plug-in as the call chain.
// A plug-in slot that names a class the game lacks (or an abstract one) fails the read with "Tried
// to use an unknown class <name>" and never ends the program, whatever the data's origin.
#pragma once

#include "object/Object.h"
#include "object/PObjectProperty.h"
#include "runtime/JString.h"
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

    // ---- Value functions: the expression evaluated anew for the plug-in's brick ----
    // A null expression gives 0, false or the empty string without evaluating anything.
    float GetValue(CExpression* expression);
    bool GetBoolValue(CExpression* expression);
    CJString GetStringValue(CExpression* expression);

    CBrickBase* GetBrick() const { return m_pBrick; }

protected:
    CBrickBase* m_pBrick = nullptr;  // not owned
};

// The base of the containers: forwards every operation to its children (active ones for
// messages, updates, restarts, self-destruction and drawing; all for attaching, editor drawing
// and the checksum), null children skipped. The number of active children is asked again before
// each child, so a child that changes the active set takes effect within the same traversal.
class CBrickPlugInProxy : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInProxy, CBrickPlugIn)
    CBrickPlugInProxy();
    ~CBrickPlugInProxy() override;

    void HandleMessage(CMessage* message) override;
    // Stores the brick first, then attaches every child to it.
    void AttachToBrick(CBrickBase* brick) override;
    // Done is cleared before each child; the proxy reports done when at least one child did.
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

    unsigned int GetTotalNumberOfTargets() const override { return m_NumPlugIns; }
    // Entry i, without a range check (callers stay below the count).
    CBrickPlugIn* GetTarget(unsigned int i) const override { return m_PlugIns[i]; }

    // The index of the first entry equal to the pointer, or 0xFFFFFFFF.
    unsigned int Find(const CBrickPlugIn* plugIn) const;
    // Appends the plug-in, attaches it to the container's brick and restarts it at once when
    // that brick's script has already started.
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
    // Appends an entry as it stands (a container too), without attaching it.
    void Append(CBrickPlugIn* plugIn);

    // "Simultaneous PlugIns": owned, in script order; entries may be null.
    CBrickPlugIn** m_PlugIns = nullptr;
    unsigned int m_NumPlugIns = 0;
    unsigned int m_PlugInsCapacity = 0;

private:
    // Removes entry i; the plug-in is deleted only when asked.
    void RemoveAt(unsigned int i, bool deletePlugIn);
};

// An owned plug-in slot of a script. A class the game lacks, or an abstract one, fails the read
// with a message naming the class instead of ending the program, also in shipped data.
class CBrickPlugInSlotProperty : public CPObjectProperty {
public:
    // A CBrickPlugIn* at offset 0 of its own block (a property-array element).
    explicit CBrickPlugInSlotProperty(const char* name);
    // An owned plug-in member of a script class ("Then", "Action", ...).
    template <class C, class T>
    CBrickPlugInSlotProperty(const char* name, T* C::*field)
        : CPObjectProperty(name, field, T::SGetClassInfo(), eEditable)
    {
    }
    explicit CBrickPlugInSlotProperty(const CBrickPlugInSlotProperty* other) : CPObjectProperty(other) {}

    CProperty* Clone() const override { return new CBrickPlugInSlotProperty(this); }
    void SetValueFromAsciiWithName(CInstanceData* instance, const char* key, const char* value, CObjectStream* stream,
                                   unsigned long linePosition) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
};

// The element row of an array of plug-in slots:
//     d.PropertyArray("Steps", &C::m_NumSteps, &C::m_Steps, CBrickPlugInSlotElement("Step"));
class CBrickPlugInSlotElement {
public:
    typedef CBrickPlugIn* TValue;
    explicit CBrickPlugInSlotElement(const char* key) : m_pKey(key) {}
    CProperty* Make() && { return new CBrickPlugInSlotProperty(m_pKey); }

private:
    const char* m_pKey;
};

// The message a brick's script receives when a ball or shot hits the brick. Receivers tell it
// from a plain message of the same type name (a message action can send one) by its dynamic type.
class CBrickHitByBallOrShotMessage : public CMessage {
public:
    explicit CBrickHitByBallOrShotMessage(CHitterOfBricks* hitter);
    static unsigned int GetMessageID();
    // "CBrickHitByBallOrShotMessage", interned at start-up.
    static const unsigned int MessageID;

    CHitterOfBricks* m_pHitter;  // not owned
    bool m_Absorbed = false;     // a plug-in sets it to cancel the hit's effect on the brick
};

// The message as a hit message, or null when it is a plain message (also one that a message
// action sent under the hit message's type name): only the hit message's own type answers.
CBrickHitByBallOrShotMessage* AsHitMessage(CMessage* message);

// Type names of the messages brick scripts use.
extern const char* const kBrickDestroyedMessage;  // "BrickDestroyed"
extern const char* const kTriggeredMessage;       // "Triggered"
extern const char* const kRemovingPlugInMessage;  // "RemovingPluIn"
// Their type ids, interned at start-up.
unsigned int GetBrickDestroyedMessageID();
unsigned int GetTriggeredMessageID();
unsigned int GetRemovingPlugInMessageID();
