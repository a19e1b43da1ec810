// Brick scripts' stand-in: the base behaviour and the containers' forwarding; no kinds exist.
#include "game/script/BrickPlugIns.h"

#include "game/core/StandInClass.h"

#include "game/bricks/BrickBase.h"

// Passes the calls a brick makes on its script down a tree of plug-ins: the base answers with
// defaults that do next to nothing, and containers repeat the call on their children. The proxy
// knows its children only through the target functions, so a new container mainly has to supply
// those. The simultaneous container adds a list it owns; its methods differ in whether they also
// attach and restart what they take in.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickPlugIn, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickPlugInProxy, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInSimultaneous, 1.0f)

const char* const kBrickDestroyedMessage = "BrickDestroyed";
const char* const kTriggeredMessage = "Triggered";
const char* const kRemovingPlugInMessage = "RemovingPluIn";

// ---- The base ----

ORB_STAND_IN_CLASS_MEMBERS(CBrickPlugIn)
void CBrickPlugIn::HandleMessage(CMessage*) {}
void CBrickPlugIn::AttachToBrick(CBrickBase* brick) { m_pBrick = brick; }
void CBrickPlugIn::Update(CUpdateParams*) {}
void CBrickPlugIn::RestartFromBegining(CRestartParams*) {}
void CBrickPlugIn::DoSelfDestructiveBehavior(CSelfDestructiveParams*) {}
void CBrickPlugIn::EditorDraw(CEditorDrawParams*) {}
void CBrickPlugIn::Draw(CDrawParams*) {}
unsigned int CBrickPlugIn::UpdateCRCForBrick(unsigned int crc, bool) { return crc; }
float CBrickPlugIn::GetValue(CExpression*) { return 0.0f; }
bool CBrickPlugIn::GetBoolValue(CExpression*) { return false; }
CJString CBrickPlugIn::GetStringValue(CExpression*) { return CJString(); }

// ---- The proxy ----

ORB_STAND_IN_CLASS_MEMBERS(CBrickPlugInProxy)

void CBrickPlugInProxy::HandleMessage(CMessage* message)
{
    // The walk does not stop at a handled message, so the remaining active children receive it
    // too.
    for (unsigned int i = 0; i < GetNumberOfActiveTargets(); ++i)
        if (CBrickPlugIn* child = GetActiveTarget(i))
            child->HandleMessage(message);
}

void CBrickPlugInProxy::AttachToBrick(CBrickBase* brick)
{
    CBrickPlugIn::AttachToBrick(brick);
    // Inactive children are attached as well, because a container may activate them later without
    // attaching again.
    for (unsigned int i = 0; i < GetTotalNumberOfTargets(); ++i)
        if (CBrickPlugIn* child = GetTarget(i))
            child->AttachToBrick(brick);
}

void CBrickPlugInProxy::Update(CUpdateParams* params)
{
    bool done = false;
    for (unsigned int i = 0; i < GetNumberOfActiveTargets(); ++i)
        if (CBrickPlugIn* child = GetActiveTarget(i)) {
            // Cleared for each child so that one child's result does not pass for the next one's.
            // Results of false, true, false still give true: one finished child is enough, yet the
            // others run. Without active children the answer is false.
            params->m_Done = false;
            child->Update(params);
            done = done || params->m_Done;
        }
    params->m_Done = done;
}

void CBrickPlugInProxy::RestartFromBegining(CRestartParams* params)
{
    for (unsigned int i = 0; i < GetNumberOfActiveTargets(); ++i)
        if (CBrickPlugIn* child = GetActiveTarget(i))
            child->RestartFromBegining(params);
}

void CBrickPlugInProxy::DoSelfDestructiveBehavior(CSelfDestructiveParams* params)
{
    for (unsigned int i = 0; i < GetNumberOfActiveTargets(); ++i)
        if (CBrickPlugIn* child = GetActiveTarget(i)) {
            child->DoSelfDestructiveBehavior(params);
            // The child may have removed the brick or itself, and this container with it, so
            // nothing here may be touched any more.
            if (params->m_Destroyed)
                return;
        }
}

void CBrickPlugInProxy::EditorDraw(CEditorDrawParams* params)
{
    for (unsigned int i = 0; i < GetTotalNumberOfTargets(); ++i)
        if (CBrickPlugIn* child = GetTarget(i))
            child->EditorDraw(params);
}

void CBrickPlugInProxy::Draw(CDrawParams* params)
{
    for (unsigned int i = 0; i < GetNumberOfActiveTargets(); ++i)
        if (CBrickPlugIn* child = GetActiveTarget(i))
            child->Draw(params);
}

unsigned int CBrickPlugInProxy::UpdateCRCForBrick(unsigned int crc, bool option)
{
    // Each child continues from the previous one's result, so order matters. Going over all
    // children keeps the checksum independent of which one is active.
    for (unsigned int i = 0; i < GetTotalNumberOfTargets(); ++i)
        if (CBrickPlugIn* child = GetTarget(i))
            crc = child->UpdateCRCForBrick(crc, option);
    return crc;
}

// ---- The simultaneous container ----

void CBrickPlugInSimultaneous::AddProperties() {}
CBrickPlugInSimultaneous::CBrickPlugInSimultaneous() { InitProperties(); }

CBrickPlugInSimultaneous::~CBrickPlugInSimultaneous()
{
    // The list is not a declared property, so the children have to be deleted here.
    ReplaceAllPlugIns(nullptr);
    FreeProperties();
}

unsigned int CBrickPlugInSimultaneous::Find(const CBrickPlugIn* plugIn) const
{
    // Null is a valid search value and finds the first empty entry.
    for (unsigned int i = 0; i < m_PlugIns.GetCount(); ++i)
        if (m_PlugIns[i] == plugIn)
            return i;
    return 0xFFFFFFFFu;
}

void CBrickPlugInSimultaneous::AddPlugIn(CBrickPlugIn* plugIn)
{
    m_PlugIns.Add(plugIn);
    if (!plugIn)
        return;
    // Attaching comes before the restart, since restarting may evaluate expressions for the brick.
    plugIn->AttachToBrick(m_pBrick);
    if (m_pBrick && m_pBrick->GetPlugInsStarted()) {
        CRestartParams restart;
        plugIn->RestartFromBegining(&restart);
    }
}

void CBrickPlugInSimultaneous::DetachPlugIns(CBrickPlugIn* plugIn)
{
    // Walking down keeps the indexes still to be visited valid while entries are removed. The
    // caller owns the plug-in afterwards.
    for (unsigned int i = m_PlugIns.GetCount(); i-- > 0;)
        if (m_PlugIns[i] == plugIn)
            m_PlugIns.RemoveByIndex(i);
}

void CBrickPlugInSimultaneous::AppendAllPlugIns(CBrickPlugIn* plugIn)
{
    if (!plugIn)
        return;
    if (auto* other = dynamic_cast<CBrickPlugInSimultaneous*>(plugIn)) {
        for (CBrickPlugIn* child : other->m_PlugIns)
            m_PlugIns.Add(child);
        // The list must be emptied before the delete, or the container's destructor would delete
        // the children just moved.
        other->m_PlugIns.Set(nullptr, 0);
        delete other;
        return;
    }
    m_PlugIns.Add(plugIn);
}

void CBrickPlugInSimultaneous::TransferPluginsFrom(CBrickPlugInSimultaneous* other)
{
    // A null argument therefore just empties this container. Children taken over are not attached
    // here; that is left to the caller.
    ReplaceAllPlugIns(nullptr);
    if (!other || other == this)
        return;
    m_PlugIns = other->m_PlugIns;
    other->m_PlugIns.Set(nullptr, 0);
}

void CBrickPlugInSimultaneous::ReplaceAllPlugIns(CBrickPlugIn* plugIn)
{
    for (unsigned int i = m_PlugIns.GetCount(); i-- > 0;) {
        CBrickPlugIn* child = m_PlugIns[i];
        // Taken out before the delete, so the list holds no pointer to a deleted child. The
        // argument must not be one of the present children.
        m_PlugIns.RemoveByIndex(i);
        delete child;
    }
    AppendAllPlugIns(plugIn);
}

// ---- Messages ----

CBrickHitByBallOrShotMessage::CBrickHitByBallOrShotMessage(CHitterOfBricks* hitter)
    : CMessage(GetMessageID()), m_pHitter(hitter)
{
}

unsigned int CBrickHitByBallOrShotMessage::GetMessageID()
{
    // The name is looked up on the first call only; later calls reuse the ID.
    static const unsigned int s_ID = CMessage::GetMessageTypeID("CBrickHitByBallOrShotMessage");
    return s_ID;
}
