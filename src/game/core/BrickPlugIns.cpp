// The brick plug-in base, the proxy's forwarding, the script root and the brick-script messages.
#include "game/core/BrickPlugIns.h"

#include "game/core/BrickBase.h"
#include "game/core/Expressions.h"
#include "game/core/PlayLimits.h"
#include "game/core/PlayfieldObserver.h"
#include "object/ClassInfoList.h"
#include "object/ObjectStream.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/StringParse.h"

// Runs brick scripts as trees of plug-ins. Calls enter at the simultaneous container, whose base,
// the proxy, passes them from child to child, and leaf plug-ins override the operations that the
// base leaves empty. One parameter record is shared by the whole traversal, so results such as
// done and destroyed travel back up in it. The script-depth scope and the plug-in update budget
// bound how far play-time calls spread. The rest covers editing and owning the child array,
// reading plug-in slots without a fatal class lookup, and the ids of the script messages.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickPlugIn, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickPlugInProxy, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInSimultaneous, 1.0f)

const char* const kBrickDestroyedMessage = "BrickDestroyed";
const char* const kTriggeredMessage = "Triggered";
const char* const kRemovingPlugInMessage = "RemovingPluIn";

namespace {

// Interned during static initialisation, so every later lookup by name finds these spellings.
const unsigned int s_BrickDestroyedID = CMessage::GetMessageTypeID(kBrickDestroyedMessage);
const unsigned int s_TriggeredID = CMessage::GetMessageTypeID(kTriggeredMessage);
const unsigned int s_RemovingPlugInID = CMessage::GetMessageTypeID(kRemovingPlugInMessage);

}  // namespace

// The stored id is still zero if another file's static initialiser calls this before this file's
// statics have run. The name is then looked up directly, so the caller gets a usable id at any
// point of start-up. The two getters below work the same way.
unsigned int GetBrickDestroyedMessageID()
{
    return s_BrickDestroyedID ? s_BrickDestroyedID : CMessage::GetMessageTypeID(kBrickDestroyedMessage);
}
unsigned int GetTriggeredMessageID()
{
    return s_TriggeredID ? s_TriggeredID : CMessage::GetMessageTypeID(kTriggeredMessage);
}
unsigned int GetRemovingPlugInMessageID()
{
    return s_RemovingPlugInID ? s_RemovingPlugInID : CMessage::GetMessageTypeID(kRemovingPlugInMessage);
}

// ======================================================================================
// The base
// ======================================================================================

void CBrickPlugIn::AddProperties() {}
CBrickPlugIn::CBrickPlugIn() { InitProperties(); }
CBrickPlugIn::~CBrickPlugIn() { FreeProperties(); }

void CBrickPlugIn::HandleMessage(CMessage*) {}
void CBrickPlugIn::AttachToBrick(CBrickBase* brick) { m_pBrick = brick; }
void CBrickPlugIn::Update(CUpdateParams*) {}
void CBrickPlugIn::RestartFromBegining(CRestartParams*) {}
void CBrickPlugIn::DoSelfDestructiveBehavior(CSelfDestructiveParams*) {}
void CBrickPlugIn::EditorDraw(CEditorDrawParams*) {}
void CBrickPlugIn::Draw(CDrawParams*) {}
unsigned int CBrickPlugIn::UpdateCRCForBrick(unsigned int crc, bool) { return crc; }

namespace {

// The expression's value for the plug-in's brick, in a context of its own whose call chain
// holds the plug-in.
void Evaluate(CBrickPlugIn* plugIn, CExpression* expression, CVariant* value)
{
    CScriptingContext context(plugIn->GetBrick());
    context.AppendToCallChain(plugIn);
    CExpression::Run(expression, context, value);
}

}  // namespace

float CBrickPlugIn::GetValue(CExpression* expression)
{
    if (!expression)
        return 0.0f;
    // Evaluates afresh on each call and keeps nothing between calls, so the result follows the
    // brick's current state. The two variants below differ only in the conversion of the variant
    // and in the value given for a null expression.
    CVariant value;
    Evaluate(this, expression, &value);
    return value.GetFloat();
}

bool CBrickPlugIn::GetBoolValue(CExpression* expression)
{
    if (!expression)
        return false;
    CVariant value;
    Evaluate(this, expression, &value);
    return value.GetBool();
}

CJString CBrickPlugIn::GetStringValue(CExpression* expression)
{
    if (!expression)
        return CJString();
    CVariant value;
    Evaluate(this, expression, &value);
    return value.GetString();
}

// ======================================================================================
// The proxy
// ======================================================================================

void CBrickPlugInProxy::AddProperties()
{
    // The editors file every container under "Script".
    SGetClassInfo()->SetGroupToPutThisIn("Script");
}
CBrickPlugInProxy::CBrickPlugInProxy() { InitProperties(); }
CBrickPlugInProxy::~CBrickPlugInProxy() { FreeProperties(); }

// The containers' forwarding is where a script's work multiplies: each child it reaches during a
// step is taken from the step's budget of plug-in updates, and containers nested past the script
// depth forward nothing (game/core/PlayLimits.h).
void CBrickPlugInProxy::HandleMessage(CMessage* message)
{
    CScriptDepthScope depth;
    if (!depth.Entered())
        return;
    for (unsigned int i = 0; i < GetNumberOfActiveTargets(); ++i)
        if (CBrickPlugIn* child = GetActiveTarget(i)) {
            // Spent only for a child that exists, so empty slots cost nothing. When the budget
            // runs out, the remaining children do not get this message.
            if (!CPlayLimits::Spend(CPlayLimits::ePlugInUpdates))
                return;
            child->HandleMessage(message);
        }
}

void CBrickPlugInProxy::AttachToBrick(CBrickBase* brick)
{
    CBrickPlugIn::AttachToBrick(brick);
    // Goes through all targets, not just the active ones, so a child that becomes active later
    // already knows its brick. Nested containers pass the brick on through their own override.
    for (unsigned int i = 0; i < GetTotalNumberOfTargets(); ++i)
        if (CBrickPlugIn* child = GetTarget(i))
            child->AttachToBrick(brick);
}

void CBrickPlugInProxy::Update(CUpdateParams* params)
{
    CScriptDepthScope depth;
    if (!depth.Entered()) {
        // The result is written on this path too, so a true left in the record by the caller is
        // not taken for this container having finished.
        params->m_Done = false;
        return;
    }
    // Gathered in a local because the children share one record. If the first child reports true
    // and the second false, the record ends up false while the local stays true, and the container
    // reports done.
    bool done = false;
    for (unsigned int i = 0; i < GetNumberOfActiveTargets(); ++i)
        if (CBrickPlugIn* child = GetActiveTarget(i)) {
            // Leaves the loop instead of returning, so the result gathered so far is still written
            // to the record below.
            if (!CPlayLimits::Spend(CPlayLimits::ePlugInUpdates))
                break;
            params->m_Done = false;
            // Told first: a step may replace the script the child belongs to.
            CPlayfieldObserver::Tell(CPlayfieldObserver::ePlugInRan, *child);
            child->Update(params);
            done = done || params->m_Done;
        }
    params->m_Done = done;
}

void CBrickPlugInProxy::RestartFromBegining(CRestartParams* params)
{
    // Restarting is bounded by the script depth alone. In this class only messages and updates
    // draw on the plug-in update budget.
    CScriptDepthScope depth;
    if (!depth.Entered())
        return;
    for (unsigned int i = 0; i < GetNumberOfActiveTargets(); ++i)
        if (CBrickPlugIn* child = GetActiveTarget(i))
            child->RestartFromBegining(params);
}

void CBrickPlugInProxy::DoSelfDestructiveBehavior(CSelfDestructiveParams* params)
{
    CScriptDepthScope depth;
    if (!depth.Entered())
        return;
    for (unsigned int i = 0; i < GetNumberOfActiveTargets(); ++i)
        if (CBrickPlugIn* child = GetActiveTarget(i)) {
            child->DoSelfDestructiveBehavior(params);
            // Returns before the count or the next child is read again, since the child may have
            // taken the brick, and this container with it. The flag stays set in the shared
            // record, so enclosing proxies stop in the same way.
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
    CScriptDepthScope depth;
    if (!depth.Entered())
        return;
    for (unsigned int i = 0; i < GetNumberOfActiveTargets(); ++i)
        if (CBrickPlugIn* child = GetActiveTarget(i))
            child->Draw(params);
}

unsigned int CBrickPlugInProxy::UpdateCRCForBrick(unsigned int crc, bool option)
{
    // The checksum is threaded through the children: each starts from the value the previous one
    // returned. Inactive children count too, so the result does not depend on which child is
    // running. With no children the incoming value comes back unchanged.
    for (unsigned int i = 0; i < GetTotalNumberOfTargets(); ++i)
        if (CBrickPlugIn* child = GetTarget(i))
            crc = child->UpdateCRCForBrick(crc, option);
    return crc;
}

// ======================================================================================
// The simultaneous container
// ======================================================================================

void CBrickPlugInSimultaneous::AddProperties()
{
    auto d = Declare<CBrickPlugInSimultaneous>();
    // PlugInsProperty() finds this row again through the count member, and appending and removing
    // both go through it. Count, array and capacity should therefore change only by way of the
    // property.
    d.PropertyArray("Simultaneous PlugIns", &CBrickPlugInSimultaneous::m_NumPlugIns,
                    &CBrickPlugInSimultaneous::m_PlugIns, CBrickPlugInSlotElement("Simultaneous PlugIn"))
        .Capacity(&CBrickPlugInSimultaneous::m_PlugInsCapacity);
}

CBrickPlugInSimultaneous::CBrickPlugInSimultaneous() { InitProperties(); }

CBrickPlugInSimultaneous::~CBrickPlugInSimultaneous()
{
    // Empties the array child by child first, so FreeProperties finds no plug-ins left to release.
    ReplaceAllPlugIns(nullptr);
    FreeProperties();
}

namespace {

CPropertyArrayProperty* PlugInsProperty()
{
    // Looked up on first use and kept for all containers. The cast relies on AddProperties
    // declaring m_NumPlugIns as the count of a property array.
    static CPropertyArrayProperty* s_pProperty = static_cast<CPropertyArrayProperty*>(
        CBrickPlugInSimultaneous::SGetClassInfo()->FindPropertyByMember(&CBrickPlugInSimultaneous::m_NumPlugIns));
    return s_pProperty;
}

}  // namespace

void CBrickPlugInSimultaneous::Append(CBrickPlugIn* plugIn)
{
    // AddItem makes the new slot and returns its address, and the pointer is written into it as a
    // CObject*, the type the slot property is sized for. From here on the container owns the
    // plug-in.
    CInstanceData* slot = PlugInsProperty()->AddItem(AsInstanceData(this));
    *reinterpret_cast<CObject**>(slot) = plugIn;
}

void CBrickPlugInSimultaneous::RemoveAt(unsigned int i, bool deletePlugIn)
{
    // The element's own release deletes what the slot holds, so a kept plug-in leaves it first.
    if (!deletePlugIn)
        m_PlugIns[i] = nullptr;
    // Takes one entry out at i, and the later ones move down: removing index 1 of three leaves the
    // old entry 2 at index 1. The index must be below the count, since on an empty array the new
    // count would wrap around.
    PlugInsProperty()->SetCount(AsInstanceData(this), m_NumPlugIns - 1, i);
}

unsigned int CBrickPlugInSimultaneous::Find(const CBrickPlugIn* plugIn) const
{
    for (unsigned int i = 0; i < m_NumPlugIns; ++i)
        if (m_PlugIns[i] == plugIn)
            return i;
    return 0xFFFFFFFFu;
}

void CBrickPlugInSimultaneous::AddPlugIn(CBrickPlugIn* plugIn)
{
    // A null plug-in still gets an entry, which the traversals skip. It only has nothing to attach
    // or restart.
    Append(plugIn);
    if (!plugIn)
        return;
    // Attached before the restart, so the plug-in can already reach its brick while restarting. If
    // the container has no brick yet, the child gets null here and the real brick when the
    // container itself is attached.
    plugIn->AttachToBrick(m_pBrick);
    if (m_pBrick && m_pBrick->GetPlugInsStarted()) {
        CRestartParams restart;
        plugIn->RestartFromBegining(&restart);
    }
}

void CBrickPlugInSimultaneous::DetachPlugIns(CBrickPlugIn* plugIn)
{
    // Runs backwards so that a removal shifts only entries already checked. Detaching A from A, B,
    // A removes index 2, keeps 1 and removes 0, which leaves B. The test before the decrement also
    // ends the loop at once for an empty array.
    for (unsigned int i = m_NumPlugIns; i-- > 0;)
        if (m_PlugIns[i] == plugIn)
            RemoveAt(i, false);
}

void CBrickPlugInSimultaneous::AppendAllPlugIns(CBrickPlugIn* plugIn)
{
    if (!plugIn)
        return;
    if (auto* other = TemplateSafeCast<CBrickPlugInSimultaneous>(plugIn)) {
        // Appending the container to itself would end in deleting it below, so nothing happens.
        if (other == this)
            return;
        for (unsigned int i = 0; i < other->m_NumPlugIns; ++i)
            Append(other->m_PlugIns[i]);
        // Both containers list the children at this point. The other one must let go of them
        // without deleting before it is deleted itself, because its destructor deletes whatever it
        // still lists.
        while (other->m_NumPlugIns)
            other->RemoveAt(other->m_NumPlugIns - 1, false);
        delete other;
        return;
    }
    Append(plugIn);
}

void CBrickPlugInSimultaneous::TransferPluginsFrom(CBrickPlugInSimultaneous* other)
{
    // Checked before the clearing below, which would otherwise delete the very children that are
    // to be taken over.
    if (other == this)
        return;
    ReplaceAllPlugIns(nullptr);
    if (!other)
        return;
    // Moved as they stand, so the children keep the brick they were attached to until
    // AttachToBrick is called on this container.
    for (unsigned int i = 0; i < other->m_NumPlugIns; ++i)
        Append(other->m_PlugIns[i]);
    while (other->m_NumPlugIns)
        other->RemoveAt(other->m_NumPlugIns - 1, false);
}

void CBrickPlugInSimultaneous::ReplaceAllPlugIns(CBrickPlugIn* plugIn)
{
    while (m_NumPlugIns) {
        // Taken out before it is deleted, so a child's destructor never sees itself listed.
        CBrickPlugIn* child = m_PlugIns[m_NumPlugIns - 1];
        RemoveAt(m_NumPlugIns - 1, false);
        delete child;
    }
    // The old children are gone by now, so the argument must not be one of them or belong to one.
    // Null leaves the container empty.
    AppendAllPlugIns(plugIn);
}

// ======================================================================================
// Plug-in slots
// ======================================================================================

CBrickPlugInSlotProperty::CBrickPlugInSlotProperty(const char* name)
    : CPObjectProperty(name, 0, uint32_t(sizeof(CObject*)), nullptr, CBrickPlugIn::SGetClassInfo(), eEditable)
{
}

void CBrickPlugInSlotProperty::SetValueFromAsciiWithName(CInstanceData* instance, const char* key, const char* value,
                                                         CObjectStream* stream, unsigned long linePosition) const
{
    // A missing key means the value is for the slot itself. Other keys skip the class check and go
    // straight to the base.
    const bool namesTheSlot = !key || AsciiStricmp(GetName(), key) == 0;
    if (stream && namesTheSlot && value && value[0]) {
        // Checked before the base sees the name, so the failure is recorded on the stream and the
        // slot is left untouched. An empty value or a call without a stream is not checked here.
        CClassInfo* record = GetClassInfoList()->Find(value, nullptr);
        if (!record || record->IsAbstract()) {
            CJString failure("Tried to use an unknown class ");
            failure += value;
            stream->SetLoadHasFailed(failure);
            return;
        }
    }
    CPObjectProperty::SetValueFromAsciiWithName(instance, key, value, stream, linePosition);
}

bool CBrickPlugInSlotProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    const bool wasNotFatal = stream->GetClassLookupsNotFatal();
    stream->SetClassLookupsNotFatal(true);
    const bool ok = CPObjectProperty::ReadBin(instance, stream);
    // Puts back the earlier setting, not simply false. A plug-in being read can hold slots of its
    // own, and their reads must not make lookups fatal again for the rest of the outer one.
    stream->SetClassLookupsNotFatal(wasNotFatal);
    return ok;
}

// ======================================================================================
// Messages
// ======================================================================================

const unsigned int CBrickHitByBallOrShotMessage::MessageID = CMessage::GetMessageTypeID("CBrickHitByBallOrShotMessage");

// Takes the id from the getter, not the static member, so a message built during static
// initialisation also carries the right type.
CBrickHitByBallOrShotMessage::CBrickHitByBallOrShotMessage(CHitterOfBricks* hitter)
    : CMessage(GetMessageID()), m_pHitter(hitter)
{
}

unsigned int CBrickHitByBallOrShotMessage::GetMessageID()
{
    return MessageID ? MessageID : CMessage::GetMessageTypeID("CBrickHitByBallOrShotMessage");
}

CBrickHitByBallOrShotMessage* AsHitMessage(CMessage* message)
{
    // The id comparison turns away null and other message types first. The cast then tells a real
    // hit message from a plain one with the same id.
    if (!message || message->GetTypeID() != CBrickHitByBallOrShotMessage::GetMessageID())
        return nullptr;
    return dynamic_cast<CBrickHitByBallOrShotMessage*>(message);
}
