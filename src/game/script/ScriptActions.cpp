// The actions, the depth bounds of CallExecute and the conversions between action containers.
#include "game/script/ScriptActions.h"

#include <cmath>

#include "game/core/BrickBase.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Mascot.h"
#include "game/core/PlayLimits.h"
#include "game/core/Playfield.h"
#include "game/core/PlayfieldObserver.h"
#include "game/progress/Tutorials.h"
#include "game/script/ExpressionProperty.h"
#include "game/script/ScriptPosition.h"
#include "geometry/ShapeDrawing.h"
#include "image/PixelTypes.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "object/Translator.h"
#include "runtime/Rand.h"
#include "sound/Audio.h"

// Runs the actions that level scripts trigger: playing a sound, queuing a mascot animation,
// showing a tutorial page, sending messages to bricks, and running several other actions together,
// at random or in order. A run enters through CallExecute, which checks the nesting limits and the
// step's budget before it hands over to the class's own Execute; containers start their children
// through CallExecute again, so nested scripts meet the same limits. Results travel back in the
// shared CExecuteParams, whose m_Done the actions here set to true and do not clear. Messages
// reach bricks by name or by distance from a centre. The last part holds the translators that turn
// one kind of action into another while keeping the actions inside.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CAction, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CActionPlaySound, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CActionPlayMascotAnimationForAchieveLevelSpecificGoal, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CActionDisplayTutialPage, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CAdvanceToNextItemInSequence, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CActionSendMessage, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CActionBroadcastMessage, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CActionMultipleActions, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CActionSimultaneousActions, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CActionRandomAction, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CActionSequence, 2.0f)
IMPLEMENT_PERSISTENT_CLASS(CActionShuffledSequence, 2.0f)

namespace {

// Each row pairs a stored value with the name shown for it, and the row with the null name ends
// the table. CActionSequence::AddProperties picks its default by the text "Repeat Sequence", so a
// change to that name has to be made in both places.
const CCodeStringTable SeriesDoneOptionTable[] = {
    {CActionSequence::eRepeatSequence, "Repeat Sequence", nullptr},
    {CActionSequence::eRepeatLastAction, "Repeat Last Action", nullptr},
    {CActionSequence::eDoNothing, "Do Nothing", nullptr},
    {0, nullptr, nullptr},
};

// How deeply action runs are nested right now, over all actions.
unsigned int s_ExecuteDepth = 0;

// The expression's value for the object the script runs for (empty call chain).
float ValueFor(CExpression* expression, CObject* object)
{
    // The context is built anew for each evaluation, so nothing carries over from one expression
    // to the next.
    CScriptingContext context(object);
    return CExpression::EvaluateToFloat(expression, context);
}

// Passes a message of the type to the brick's whole script; true when a receiver handled it.
bool SendTo(CBrickBase* brick, unsigned int typeID)
{
    // Each brick gets a message of its own. The handled flag therefore tells about this brick
    // alone, and an earlier receiver cannot make a later one look as if it had answered.
    CMessage message(typeID);
    brick->HandleMessage(&message);
    return message.m_Handled != 0;
}

// Sends the message type to every brick the reference names; done when one handled it.
void SendToNamed(const CScriptReferenceToTarget& reference, unsigned int typeID, CAction::CExecuteParams* params)
{
    // Without a playfield there is nobody to send to, and m_Done keeps the value it came with.
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return;
    // The matches are gathered before the first message goes out, so what a receiver does to names
    // cannot change who else is reached. The array holds plain pointers, which relies on receivers
    // marking bricks for deletion rather than deleting them at once.
    CArrayPOD<CBrickBase*> found;
    playfield->FindBricksByScriptingName(reference, &found, false);
    // The loop does not stop at the first brick that handles the message; the others found still
    // get it.
    for (unsigned int i = 0; i < found.GetCount(); ++i)
        if (SendTo(found[i], typeID))
            params->m_Done = true;
}

}  // namespace

CCodeTableList SeriesDoneOptionList(SeriesDoneOptionTable);

// ======================================================================================
// The base
// ======================================================================================

void CAction::AddProperties() { SGetClassInfo()->SetGroupToPutThisIn("Miscellaneous"); }
// Each action class here calls InitProperties in its own constructor and FreeProperties in its own
// destructor, the base as well as the derived ones. A new action class needs the same pair.
CAction::CAction() { InitProperties(); }
CAction::~CAction() { FreeProperties(); }

// Runs the action unless a limit refuses it. A refusal is silent: Execute is not called and params
// stays as it was, so the caller sees no m_Done from this action.
void CAction::CallExecute(CExecuteParams* params)
{
    // m_Nesting counts the runs of this one action that are still open, s_ExecuteDepth those of
    // all actions together. The first stops an action that triggers itself, the second a long
    // chain of different ones. With a limit of N, N runs may be open at once and the next is
    // refused.
    if (m_Nesting >= kMaxNesting || s_ExecuteDepth >= kMaxExecuteDepth)
        return;
    // This test comes after the depth test, so a run refused for its depth costs nothing from the
    // budget.
    if (!CPlayLimits::Spend(CPlayLimits::eScriptActions))
        return;
    // Both counters go up only once no refusal is possible any more, and come down after Execute.
    // An early return placed between these steps would leave them too high and use up the limit
    // for good.
    ++m_Nesting;
    ++s_ExecuteDepth;
    CPlayfieldObserver::Tell(CPlayfieldObserver::ePlugInRan, *this);
    Execute(params);
    --s_ExecuteDepth;
    --m_Nesting;
}

// By default an action draws nothing in the editor. CActionBroadcastMessage draws its reach, and
// containers pass the call on to their children.
void CAction::EditorDraw(CEditorDrawParams*) {}

// ======================================================================================
// Sound, mascot, tutorial
// ======================================================================================

void CActionPlaySound::AddProperties()
{
    auto d = Declare<CActionPlaySound>();
    d.List<CFirstItemWhenMissingListProperty>("Sound", &CActionPlaySound::m_Sound, CAudioArray::Instance());
    // Both rows are percentages, and Execute divides them by 100: the default of 100 plays at
    // factor 1.0, a value of 50 at 0.5.
    d.Add<CExpressionRow>("Volume", &CActionPlaySound::m_pVolume).Units("%").Default(100.0f);
    d.Add<CExpressionRow>("Pitch", &CActionPlaySound::m_pPitch).Units("%").Default(100.0f);
}
CActionPlaySound::CActionPlaySound() { InitProperties(); }
CActionPlaySound::~CActionPlaySound() { FreeProperties(); }

void CActionPlaySound::Execute(CExecuteParams* params)
{
    // These starting values stand for any row that has no expression, since the two tests below
    // then leave them alone.
    CAudioPlayProperties play(1.0f, 1.0f, 0.0f, false);
    if (m_pPitch)
        play.m_FrequencyRatio = ValueFor(m_pPitch, params->m_pObject) / 100.0f;
    if (m_pVolume)
        play.m_Volume = ValueFor(m_pVolume, params->m_pObject) / 100.0f;
    CAudioArray* list = CAudioArray::Instance();
    // Entry 0 stands for no sound, and an index past the list names none either.
    if (m_Sound != 0 && m_Sound < list->GetNumItems())
        if (CAudio* audio = list->GetObject(m_Sound))
            audio->Play(play);
    // The action counts as done even when no sound was chosen or found.
    params->m_Done = true;
}

void CActionPlayMascotAnimationForAchieveLevelSpecificGoal::AddProperties()
{
    using C = CActionPlayMascotAnimationForAchieveLevelSpecificGoal;
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Kestrovar/Animation", &C::m_Animation, CMascotAnimationArray::Instance())
        .Default("Achieve Level Specific Goal")
        .Editable(eEditableMakerOnly);
}
CActionPlayMascotAnimationForAchieveLevelSpecificGoal::CActionPlayMascotAnimationForAchieveLevelSpecificGoal()
{
    InitProperties();
}
CActionPlayMascotAnimationForAchieveLevelSpecificGoal::~CActionPlayMascotAnimationForAchieveLevelSpecificGoal()
{
    FreeProperties();
}
void CActionPlayMascotAnimationForAchieveLevelSpecificGoal::Execute(CExecuteParams* params)
{
    // An index past the list (a name no list held when read) is the list's first item.
    const unsigned int count = CMascotAnimationArray::Instance()->GetNumItems();
    CMascot* mascot = CMascot::Instance();
    // With 5 animations an index of 7 becomes 0, while 4 is used as it is.
    mascot->AddAnimtionToQueue(m_Animation < count ? m_Animation : 0u, true);
    mascot->PlayerReadyToLaunchBall();
    params->m_Done = true;
}

void CActionDisplayTutialPage::AddProperties()
{
    auto d = Declare<CActionDisplayTutialPage>();
    d.List<CFirstItemWhenMissingListProperty>("Tutorial", &CActionDisplayTutialPage::m_Tutorial,
                                              CTutorialArray::Instance());
}
CActionDisplayTutialPage::CActionDisplayTutialPage() { InitProperties(); }
CActionDisplayTutialPage::~CActionDisplayTutialPage() { FreeProperties(); }
void CActionDisplayTutialPage::Execute(CExecuteParams* params)
{
    CTutorial::Display(m_Tutorial, false);
    params->m_Done = true;
}

// ======================================================================================
// Messages
// ======================================================================================

void CAdvanceToNextItemInSequence::AddProperties()
{
    auto d = Declare<CAdvanceToNextItemInSequence>();
    d.Object("Brick With Sequence", &CAdvanceToNextItemInSequence::m_BrickWithSequence);
}
CAdvanceToNextItemInSequence::CAdvanceToNextItemInSequence() { InitProperties(); }
CAdvanceToNextItemInSequence::~CAdvanceToNextItemInSequence() { FreeProperties(); }
void CAdvanceToNextItemInSequence::Execute(CExecuteParams* params)
{
    // This action touches no sequence itself. It sends a message with a fixed name down the same
    // path as CActionSendMessage, and the named brick's script has to act on it. The text must
    // match the one the receivers listen for.
    SendToNamed(m_BrickWithSequence, CMessage::GetMessageTypeID("AdvanceToNextItemInSequence"), params);
}

void CActionSendMessage::AddProperties()
{
    auto d = Declare<CActionSendMessage>();
    d.String("Message", &CActionSendMessage::m_Message);
    d.Object("Brick To Send To", &CActionSendMessage::m_BrickToSendTo);
}
CActionSendMessage::CActionSendMessage() { InitProperties(); }
CActionSendMessage::~CActionSendMessage() { FreeProperties(); }
void CActionSendMessage::Execute(CExecuteParams* params)
{
    // The type is looked up from the text at each run, so a changed message name takes effect at
    // the next run.
    SendToNamed(m_BrickToSendTo, CMessage::GetMessageTypeID(m_Message.GetCharPtr()), params);
}

void CActionBroadcastMessage::AddProperties()
{
    auto d = Declare<CActionBroadcastMessage>();
    d.String("Message", &CActionBroadcastMessage::m_Message);
    d.PObject("Broadcast Center", &CActionBroadcastMessage::m_pBroadcastCenter)
        .DefaultClass(CScriptPositionThisBrick::SGetClassInfo());
    d.Add<CExpressionRow>("Broadcast Radius", &CActionBroadcastMessage::m_pBroadcastRadius)
        .Units("Pixels")
        .Default(100.0f);
}
CActionBroadcastMessage::CActionBroadcastMessage() { InitProperties(); }
CActionBroadcastMessage::~CActionBroadcastMessage() { FreeProperties(); }

namespace {

// Without an expression the radius is so large that it takes in any ordinary playfield, yet its
// square, about 1e12, is still well within the range of a float. Execute and EditorDraw both ask
// here, so the circle drawn follows the same rule as the reach.
float BroadcastRadius(CExpression* radius, CObject* object) { return radius ? ValueFor(radius, object) : 999999.0f; }

// Without a position object the centre is the origin, not the sending brick.
CFPoint BroadcastCentre(CScriptPosition* centre, CBrickBase* brick)
{
    return centre ? centre->GetPosition(brick) : CFPoint(0.0f, 0.0f);
}

}  // namespace

void CActionBroadcastMessage::Execute(CExecuteParams* params)
{
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return;
    // This is null when the script runs for something other than a brick. The radius is still
    // worked out for the object itself.
    auto* sender = dynamic_cast<CBrickBase*>(params->m_pObject);
    // Radius and centre are fixed before the first message goes out, so a receiver that moves the
    // sender or alters the score does not shift the circle halfway through the bricks.
    const float radius = BroadcastRadius(m_pBroadcastRadius, params->m_pObject);
    const CFPoint centre = BroadcastCentre(m_pBroadcastCenter, sender);
    const unsigned int typeID = CMessage::GetMessageTypeID(m_Message.GetCharPtr());
    CSpriteList& bricks = playfield->GetSimulationData()->m_Bricks;
    // Looking through the bricks costs the step's budget of script actions one per brick, so a
    // storm of broadcasts stops with the budget however few bricks are in reach.
    if (!CPlayLimits::Spend(CPlayLimits::eScriptActions, bricks.GetCount()))
        return;
    // Receivers only mark bricks for deletion, so the list keeps its order while it is walked;
    // its count is read anew all the same.
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        // Sprites whose AI is not a brick are passed over, as are bricks already marked for
        // deletion, including those an earlier receiver marked during this same broadcast.
        auto* brick = dynamic_cast<CBrickBase*>(sprite->GetAI());
        if (!brick || sprite->IsMarkedForDeletion())
            continue;
        const float dx = sprite->m_Position.x - centre.x;
        const float dy = sprite->m_Position.y - centre.y;
        // Comparing squares avoids a square root, and the edge counts as inside: with radius 100,
        // an offset of 60 and 80 gives 3600 + 6400 = 10000 and is reached. The sender is not left
        // out, so a brick in the list can receive its own broadcast; the limits in CallExecute end
        // any loop that follows from this.
        if (dx * dx + dy * dy <= radius * radius && SendTo(brick, typeID))
            params->m_Done = true;
    }
}

void CActionBroadcastMessage::EditorDraw(CEditorDrawParams* params)
{
    // Without a frame there is nothing to draw on.
    if (!params || !params->m_pFrame)
        return;
    const float radius = BroadcastRadius(m_pBroadcastRadius, params->m_pBrick);
    DrawCircle(params->m_pFrame, BroadcastCentre(m_pBroadcastCenter, params->m_pBrick), radius,
               CColor(255, 255, 0, 255));
}

// ======================================================================================
// Several actions
// ======================================================================================

void CActionMultipleActions::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Script");
    auto d = Declare<CActionMultipleActions>();
    d.PropertyArray("Action", &CActionMultipleActions::m_NumActions, &CActionMultipleActions::m_pActions,
                    CPObjectElement<CAction>("Action"))
        .Capacity(&CActionMultipleActions::m_ActionsCapacity);
}
CActionMultipleActions::CActionMultipleActions() { InitProperties(); }
CActionMultipleActions::~CActionMultipleActions() { FreeProperties(); }

// Appends the action and hands it over to this container, which from then on holds the same
// object, not a copy.
void CActionMultipleActions::AddAction(CAction* action)
{
    // The slot is made through the property and not by writing to the array, so that count,
    // capacity and storage change together. The property is looked up in this class's own class
    // info, where AddProperties declared it, whatever derived container the object is.
    auto* property = static_cast<CPropertyArrayProperty*>(
        SGetClassInfo()->FindPropertyByMember(&CActionMultipleActions::m_NumActions));
    CInstanceData* slot = property->AddItem(AsInstanceData(this));
    *reinterpret_cast<CObject**>(slot) = action;
}

// Takes an action out and gives it to the caller. The slot is emptied but stays in the array and
// m_NumActions does not change, which is why the loops over the actions test each slot for null.
// An index past the end gives null.
CAction* CActionMultipleActions::DetachAction(unsigned int i)
{
    if (i >= m_NumActions)
        return nullptr;
    CAction* action = m_pActions[i];
    m_pActions[i] = nullptr;
    return action;
}

void CActionMultipleActions::EditorDraw(CEditorDrawParams* params)
{
    for (unsigned int i = 0; i < m_NumActions; ++i)
        if (m_pActions[i])
            m_pActions[i]->EditorDraw(params);
}

// Builds the container's name followed by its children's names in brackets. It goes one level
// deep: a container inside this one appears by its name alone.
void CActionMultipleActions::GetDescription(CJString& out, const char*)
{
    GetClassInfo()->GetFriendlyName(out);
    out += "(";
    // The comma depends on whether a name was written already, not on the index, because leading
    // slots may be empty: an empty slot followed by A and B gives "(A,B)", without a comma in
    // front.
    bool first = true;
    for (unsigned int i = 0; i < m_NumActions; ++i) {
        if (!m_pActions[i])
            continue;
        CJString name;
        m_pActions[i]->GetClassInfo()->GetFriendlyName(name);
        name.ReplaceAllStrings("Action", "");
        if (!first)
            out += ",";
        out += name;
        first = false;
    }
    out += ")";
}

void CActionSimultaneousActions::AddProperties()
{
    SGetClassInfo()->SetClassDescription(
        "Execute two or more action in any spot that normally allows only a single action to be executed.");
}
CActionSimultaneousActions::CActionSimultaneousActions() { InitProperties(); }
CActionSimultaneousActions::~CActionSimultaneousActions() { FreeProperties(); }
void CActionSimultaneousActions::Execute(CExecuteParams* params)
{
    // The children run one after another in list order, within one call and with the same params,
    // so m_Done ends up true if any of them sets it. Each one spends from the budget by itself; if
    // that runs out halfway, the earlier children have taken effect and the later ones are
    // refused.
    for (unsigned int i = 0; i < m_NumActions; ++i)
        if (m_pActions[i])
            m_pActions[i]->CallExecute(params);
}

void CActionRandomAction::AddProperties()
{
    SGetClassInfo()->SetClassDescription(
        "Pick which action to execute at random.  Each time this action is executed it randomly decides with action "
        "to execute next.  It is posable for the once action to be execute twice in a row or more and another "
        "action never executed.");
}
CActionRandomAction::CActionRandomAction() { InitProperties(); }
CActionRandomAction::~CActionRandomAction() { FreeProperties(); }
void CActionRandomAction::Execute(CExecuteParams* params)
{
    // An empty list must leave before the draw, as there is no index to choose from.
    if (!m_NumActions)
        return;
    // Empty slots take part in the draw; when one is chosen, this run does nothing.
    const unsigned int i = NetRand.Rand(m_NumActions);
    if (m_pActions[i])
        m_pActions[i]->CallExecute(params);
}

void CActionSequence::AddProperties()
{
    SGetClassInfo()->SetClassDescription(
        "Execute a different action each time this action is executed.  The action "
        "are done in sequential order");
    auto d = Declare<CActionSequence>();
    // A stored value that is not in the list falls back to the default, and Execute likewise
    // treats anything but the two other options as a repeat.
    d.List("When Done", &CActionSequence::m_WhenDone, &SeriesDoneOptionList)
        .Default("Repeat Sequence")
        .FallBackToDefault();
    d.Uint("Debug/Next Action Index", &CActionSequence::m_NextActionIndex).Editable(eEditableDisabled);
}
CActionSequence::CActionSequence() { InitProperties(); }
CActionSequence::~CActionSequence() { FreeProperties(); }

// Execute calls this before it runs the first item of a pass. A plain sequence keeps its order;
// CActionShuffledSequence does its shuffle here.
void CActionSequence::AtTopOfList() {}

// Runs one child per call and remembers the place in m_NextActionIndex, so all who trigger this
// action share one progress.
void CActionSequence::Execute(CExecuteParams* params)
{
    if (!m_NumActions)
        return;
    // The index rests at m_NumActions after the last item, and the choice is made at the next
    // call. With 3 actions the calls run 0, 1, 2 and leave 3. Then "Repeat Last Action" steps back
    // to 2, runs it and returns to 3; "Do Nothing" leaves 3 in place; a repeat goes to 0. The
    // comparison is >= so that an index left over from a longer list is caught too.
    if (m_NextActionIndex >= m_NumActions) {
        if (m_WhenDone == eRepeatLastAction)
            m_NextActionIndex = m_NumActions - 1;
        else if (m_WhenDone == eDoNothing)
            return;
        else
            m_NextActionIndex = 0;
    }
    // This must come before the slot is read, since the shuffle changes which action sits at index
    // 0.
    if (m_NextActionIndex == 0)
        AtTopOfList();
    if (CAction* action = m_pActions[m_NextActionIndex])
        action->CallExecute(params);
    // The index moves on after the child has returned, so a run of this sequence from within the
    // child still sees the same index. An empty slot uses up a turn as well.
    ++m_NextActionIndex;
}

void CActionShuffledSequence::AddProperties()
{
    SGetClassInfo()->SetClassDescription(
        "Execute a different action each time this action is executed.  The action are done in RANDOM order.  An "
        "action is never called twice in a row and no action is called a second time until all the action have "
        "been called at least once.  This does not truely pick any action at random.  Instead it does each action "
        "in a random order.");
}
CActionShuffledSequence::CActionShuffledSequence() { InitProperties(); }
CActionShuffledSequence::~CActionShuffledSequence() { FreeProperties(); }

// Shuffles the array itself, so the new order stays until the next pass, which shuffles on from
// there. Pointers are only swapped, so no action is lost or doubled.
void CActionShuffledSequence::AtTopOfList()
{
    for (unsigned int i = 0; i < m_NumActions; ++i) {
        // For A B C and draws of 2, 2, 0 the order goes to C B A, then C A B, then B A C. Drawing
        // i itself swaps a slot with itself and changes nothing.
        const unsigned int j = NetRand.Rand(m_NumActions);
        CAction* action = m_pActions[i];
        m_pActions[i] = m_pActions[j];
        m_pActions[j] = action;
    }
}

// ======================================================================================
// Conversions offered by the property editor
// ======================================================================================

namespace {

// Wraps any action that is not already a simultaneous one (moved, not copied).
class CWrapInSimultaneousActionsTranslator : public CTranslator {
public:
    // Returns the label for the conversion, or null when it does not apply.
    const char* CanTranslate(CObject* object, CClassInfo** targetClass) override
    {
        // The test compares the exact class, so other containers, such as a sequence, can still be
        // wrapped.
        if (!object || !object->IsA(CAction::SGetClassInfo()) ||
            object->GetClassInfo() == CActionSimultaneousActions::SGetClassInfo())
            return nullptr;
        // The caller may pass null when it does not need the target class.
        if (targetClass)
            *targetClass = CActionMultipleActions::SGetClassInfo();
        m_Label = CJString("Simultaneous Actions(");
        m_Label += object->GetClassInfo()->GetNameNoC();
        m_Label += ", ...)";
        return m_Label.GetCharPtr();
    }
    // The object passed in lives on as the first child of the new container, so the caller must
    // not delete it afterwards.
    CObject* DoTranslate(CObject* object) override
    {
        auto* action = TemplateSafeCast<CAction>(object);
        if (!action)
            return nullptr;
        auto* container = new CActionSimultaneousActions;
        container->AddAction(action);
        return container;
    }

private:
    // Kept as a member because CanTranslate returns a pointer into it; a local string would be
    // gone by then. The text is good until the next CanTranslate on this translator.
    CJString m_Label;
};

// A container of fewer than two actions becomes its first action (none for an empty one).
class CSingleActionTranslator : public CTranslator {
public:
    const char* CanTranslate(CObject* object, CClassInfo** targetClass) override
    {
        auto* multiple = TemplateSafeCast<CActionMultipleActions>(object);
        // Two or more actions are refused, since only the first would survive the conversion.
        if (!multiple || multiple->m_NumActions >= 2)
            return nullptr;
        if (targetClass)
            *targetClass = CAction::SGetClassInfo();
        // The first slot can be empty even when the count is 1; such a container gets the same
        // plain label as one without actions.
        CAction* first = multiple->m_NumActions ? multiple->m_pActions[0] : nullptr;
        if (!first) {
            m_Label = CJString("Single Action");
        } else {
            CJString name;
            first->GetClassInfo()->GetFriendlyName(name);
            name.ReplaceAllStrings("Action", "");
            m_Label = CJString("Single ");
            m_Label += name;
            m_Label += " action";
        }
        return m_Label.GetCharPtr();
    }
    // Does not check the count again, so CanTranslate has to be asked first. The container passed
    // in is deleted here, unlike the object in the wrapping translator. An empty container gives
    // null, and it has been deleted by then too.
    CObject* DoTranslate(CObject* object) override
    {
        auto* multiple = TemplateSafeCast<CActionMultipleActions>(object);
        if (!multiple)
            return nullptr;
        // Detaching has to come before the delete: it empties the slot, so the container's
        // destructor no longer finds the action and the pointer returned stays valid.
        CAction* first = multiple->DetachAction(0);
        delete multiple;
        return first;
    }

private:
    CJString m_Label;
};

// The source class of these four is the common base, so any container can become any of the four
// kinds. A new container class needs a line of its own here to be offered as a target.
CGenericTranslator<CActionMultipleActions, CActionSimultaneousActions> s_ToSimultaneousActions("Simultaneous Actions");
CGenericTranslator<CActionMultipleActions, CActionSequence> s_ToActionSequence("ActionSequence");
CGenericTranslator<CActionMultipleActions, CActionShuffledSequence> s_ToShuffledSequence("ActionShuffledSequence");
CGenericTranslator<CActionMultipleActions, CActionRandomAction> s_ToRandomAction("ActionRandomAction");
CWrapInSimultaneousActionsTranslator s_WrapInSimultaneousActions;
CSingleActionTranslator s_ToSingleAction;

}  // namespace
