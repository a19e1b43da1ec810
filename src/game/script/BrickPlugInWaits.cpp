// The waits, the If container and the state machine.
#include "game/script/BrickPlugInWaits.h"

#include "game/bricks/PrintPlugIn.h"
#include "game/core/BrickBase.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/core/PlayfieldObserver.h"
#include "game/script/ExpressionProperty.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LevelEditorState.h"
#include "sound/Audio.h"

// Holds a brick's script back until something happens, or chooses which part of it runs next. A
// restart loads the counters and flags, messages and updates change them, and an update reports
// the end by setting m_Done, which the waits set but do not clear. A wait that counts or listens
// therefore needs a restart before its first update. The two containers only decide which child is
// active and leave running it to CBrickPlugInProxy, which asks GetActiveTarget anew on each call.
// The two countdown waits share the printing helpers at the top.
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInWaitXSeconds, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInWaitForBrickToBeDestroyed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInWaitForExpression, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInWaitForMultipleHits, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInWaitForMessage, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInIf, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CState, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInStateMachine, 1.0f)

namespace {

// The row with the null name ends the table; its value cannot mark the end, because eEveryTime is
// 0 as well.
const CCodeStringTable ConditionEvaluationTypeStrings[] = {
    {CBrickPlugInIf::eEveryTime, "Every Time", nullptr},
    {CBrickPlugInIf::eOnlyAtBeginning, "Only At Beginning", nullptr},
    {0, nullptr, nullptr},
};

// The fixed amount a timed wait counts down per update, whatever the update's time step.
const float kSecondsPerUpdate = 1.0f / 60.0f;

// The condition's value for the brick, in a context with an empty call chain; false without one.
bool ConditionHolds(CExpression* condition, CBrickBase* brick)
{
    if (!condition)
        return false;
    CScriptingContext context(brick);
    CVariant value;
    CExpression::Run(condition, context, &value);
    return value.GetBool();
}

// Printers with animated images advance with the brick's steps.
void UpdateCountdown(CPrintPlugIn* display, CBrickBase* brick, const CBrickPlugIn::CUpdateParams* params)
{
    // A wait may have no printer, so a missing display is simply skipped here and again in
    // PrintOnBrick.
    if (!display)
        return;
    CPrintPlugIn::CUpdateParams update;
    update.m_pBrick = brick;
    // The animation follows the step the brick passes in, while the timed wait itself counts in
    // kSecondsPerUpdate.
    update.m_ElapsedSeconds = params->m_Seconds;
    display->Update(&update);
}

void DrawCountdown(CPrintPlugIn* display, CBrickBase* brick, const CBrickPlugIn::CDrawParams* params, long long number)
{
    CJString text;
    text.Format("%lld", number);
    PrintOnBrick(display, brick, params, text);
}

// The integer part of a script's number of seconds; values from levels can be of any size.
long long WholeSeconds(float seconds)
{
    // Converting a float outside the range of long long is undefined in C++, so the value is
    // clamped first: 5e12 gives 1000000000. Inside the limits the cast cuts toward zero, so 3.499
    // gives 3.
    const float kLimit = 1.0e9f;  // exact in single precision
    // Only NaN differs from itself. It has to be caught here, because both comparisons below are
    // false for it and it would reach the cast unclamped.
    if (!(seconds == seconds))
        return 0;
    return static_cast<long long>(seconds < -kLimit ? -kLimit : seconds > kLimit ? kLimit : seconds);
}

void RestartPlugIn(CBrickPlugIn* plugIn)
{
    // Callers pass branches straight from their slots, and an empty slot is null.
    if (!plugIn)
        return;
    CBrickPlugIn::CRestartParams restart;
    plugIn->RestartFromBegining(&restart);
}

}  // namespace

CCodeTableList ConditionEvaluationTypeTable(ConditionEvaluationTypeStrings);

void PrintOnBrick(CPrintPlugIn* display, CBrickBase* brick, const CBrickPlugIn::CDrawParams* params,
                  const CJString& text)
{
    CLayeredSprite* sprite = brick ? brick->GetOwnerSprite() : nullptr;
    if (!display || !sprite || !params)
        return;
    CFrameInterface* target = params->m_pFrame;
    CFPoint position = sprite->m_Position;
    // The brick's frame is already offset, rotated and scaled to the sprite, so adding the
    // sprite's position there would apply the offset twice.
    if (display->m_MatchBrick) {
        target = params->m_pBrickFrame;
        position = CFPoint(0.0f, 0.0f);
    }
    // Tested only after the choice of target, since just the chosen frame has to exist. Leaving
    // here also keeps the observer from being told of a print that does not take place.
    if (!target)
        return;
    CPrintPlugIn::CDrawParams draw(text, target, position, brick);
    CPlayfieldObserver::Tell(CPlayfieldObserver::ePlugInRan, *display);
    display->Draw(&draw);
}

// ======================================================================================
// Wait X seconds
// ======================================================================================

void CBrickPlugInWaitXSeconds::AddProperties()
{
    SGetClassInfo()->SetClassLegacyName("CBrickPlugInWait");
    auto d = Declare<CBrickPlugInWaitXSeconds>();
    d.Add<CExpressionRow>("Time To Wait", &CBrickPlugInWaitXSeconds::m_pTimeToWait).Units("Seconds").Default(2.0f);
    d.PObject("Countdown Display", &CBrickPlugInWaitXSeconds::m_pCountdownDisplay)
        .DefaultClass(CPrintPlugInNone::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
}

CBrickPlugInWaitXSeconds::CBrickPlugInWaitXSeconds() { InitProperties(); }
CBrickPlugInWaitXSeconds::~CBrickPlugInWaitXSeconds() { FreeProperties(); }

// The expression is evaluated once per restart, so a value that changes during the wait has no
// effect until the next one. Zero or a negative time ends the wait with its first update.
void CBrickPlugInWaitXSeconds::RestartFromBegining(CRestartParams*) { m_TimeLeft = GetValue(m_pTimeToWait); }

void CBrickPlugInWaitXSeconds::Update(CUpdateParams* params)
{
    // With 0.04 s to wait, the updates leave about 0.023, 0.007 and -0.01, so the third one
    // reports done. The time is not reset afterwards, so later updates report done again until a
    // restart.
    m_TimeLeft -= kSecondsPerUpdate;
    if (m_TimeLeft <= 0.0f)
        params->m_Done = true;
    UpdateCountdown(m_pCountdownDisplay, m_pBrick, params);
}

// The editor shows the configured time by evaluating the expression on each draw, so an edited
// value appears without a restart; in play the number comes from the running countdown.
void CBrickPlugInWaitXSeconds::Draw(CDrawParams* params)
{
    // Rounded up in play, so 2.5 s left shows 3 and the last thousandth of a second 0.
    const float seconds = IsLevelEditorActive() ? GetValue(m_pTimeToWait) : m_TimeLeft + 0.999f;
    DrawCountdown(m_pCountdownDisplay, m_pBrick, params, WholeSeconds(seconds));
}

void CBrickPlugInWaitXSeconds::GetDescription(CJString& out, const char*)
{
    // The X in this text is the placeholder replaced below: an expression described as "2" gives
    // "Wait 2 Seconds". Without an expression the X stays.
    out = "Wait X Seconds";
    if (m_pTimeToWait) {
        CJString time;
        m_pTimeToWait->GetDescription(time, nullptr);
        out.ReplaceAllStrings("X", time.GetCharPtr());
    }
}

// ======================================================================================
// Wait for a brick to be destroyed
// ======================================================================================

namespace {

// The older key of the reference's name: read into the reference, never kept or written.
class COldTriggerBrickNameProperty : public CJStringProperty {
public:
    using CJStringProperty::CJStringProperty;
    explicit COldTriggerBrickNameProperty(const COldTriggerBrickNameProperty* other) : CJStringProperty(other) {}
    // The copy has to be of this same class; a plain CJStringProperty would store the text in
    // m_OldTriggerBrickName instead of passing it on to the reference.
    CProperty* Clone() const override { return new COldTriggerBrickNameProperty(this); }
    // Goes through the setter and leaves the row's own member alone. That member stays empty,
    // which is what lets SkipInTextWhenEmpty keep the old key out of written text. A null value is
    // read as an empty name.
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream*) const override
    {
        static_cast<CBrickPlugInWaitForBrickToBeDestroyed*>(AsObject(instance))
            ->SetOldTriggerBrickName(CJString(value ? value : ""));
    }
};

}  // namespace

void CBrickPlugInWaitForBrickToBeDestroyed::AddProperties()
{
    auto d = Declare<CBrickPlugInWaitForBrickToBeDestroyed>();
    d.Object("Trigger Brick", &CBrickPlugInWaitForBrickToBeDestroyed::m_TriggerBrick);
    d.String<COldTriggerBrickNameProperty>("Trigger Brick Name",
                                           &CBrickPlugInWaitForBrickToBeDestroyed::m_OldTriggerBrickName)
        .Editable(eNotEditable)
        .SkipInTextWhenEmpty()
        .NotInBinary();
}

CBrickPlugInWaitForBrickToBeDestroyed::CBrickPlugInWaitForBrickToBeDestroyed() { InitProperties(); }
CBrickPlugInWaitForBrickToBeDestroyed::~CBrickPlugInWaitForBrickToBeDestroyed() { FreeProperties(); }

void CBrickPlugInWaitForBrickToBeDestroyed::SetOldTriggerBrickName(CJString name) { m_TriggerBrick.m_Name = name; }

void CBrickPlugInWaitForBrickToBeDestroyed::Update(CUpdateParams* params)
{
    // The brick is looked up again on each update, so no pointer to it is kept that could outlive
    // it. A name that matches no brick from the start ends the wait at once, as does a missing
    // playfield.
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield || !playfield->FindBrickByScriptingName(m_TriggerBrick))
        params->m_Done = true;
}

// ======================================================================================
// Wait for an expression
// ======================================================================================

void CBrickPlugInWaitForExpression::AddProperties()
{
    auto d = Declare<CBrickPlugInWaitForExpression>();
    d.Add<CExpressionRow>("Condition", &CBrickPlugInWaitForExpression::m_pCondition);
}

CBrickPlugInWaitForExpression::CBrickPlugInWaitForExpression() { InitProperties(); }
CBrickPlugInWaitForExpression::~CBrickPlugInWaitForExpression() { FreeProperties(); }

// The condition is tested afresh on each update and nothing is remembered: if it turns false
// again, done is no longer reported. m_Done is left alone in that case, so the caller must clear
// it beforehand, as CBrickPlugInProxy::Update does.
void CBrickPlugInWaitForExpression::Update(CUpdateParams* params)
{
    if (ConditionHolds(m_pCondition, m_pBrick))
        params->m_Done = true;
}

// ======================================================================================
// Wait for multiple hits
// ======================================================================================

void CBrickPlugInWaitForMultipleHits::AddProperties()
{
    auto d = Declare<CBrickPlugInWaitForMultipleHits>();
    d.Uint("Hits To Wait For", &CBrickPlugInWaitForMultipleHits::m_HitsToWaitFor).Default(3);
    d.PObject("Countdown Display", &CBrickPlugInWaitForMultipleHits::m_pCountdownDisplay)
        .DefaultClass(CPrintPlugInPrintFont::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
    d.List<CFirstItemWhenMissingListProperty>("Damaged Sound", &CBrickPlugInWaitForMultipleHits::m_DamagedSound,
                                              CAudioArray::Instance())
        .Default("Damage.ogg");
    d.Bool("Shild Damage From Hits", &CBrickPlugInWaitForMultipleHits::m_ShildDamageFromHits).Default(true);
}

CBrickPlugInWaitForMultipleHits::CBrickPlugInWaitForMultipleHits() { InitProperties(); }
CBrickPlugInWaitForMultipleHits::~CBrickPlugInWaitForMultipleHits() { FreeProperties(); }

// Until the first restart m_HitsLeft is 0, which counts as finished. With 0 hits to wait for, the
// wait is over at once and "Triggered" is not sent, because sending it takes a counted hit.
void CBrickPlugInWaitForMultipleHits::RestartFromBegining(CRestartParams*) { m_HitsLeft = m_HitsToWaitFor; }

void CBrickPlugInWaitForMultipleHits::HandleMessage(CMessage* message)
{
    CBrickHitByBallOrShotMessage* hit = AsHitMessage(message);
    // The test for 0 keeps the unsigned count from wrapping to 4294967295. It also means that hits
    // arriving after the last counted one are neither absorbed nor answered with the sound.
    if (!hit || m_HitsLeft == 0)
        return;
    --m_HitsLeft;
    // Without the shield a hit is still counted, but it keeps its effect on the brick and makes no
    // sound here.
    if (m_ShildDamageFromHits) {
        CLayeredSprite::PlayAudio(m_DamagedSound);
        hit->m_Absorbed = true;
    }
    // With 3 hits to wait for, the counts after each hit are 2, 1 and 0, and only the third gets
    // here. The count is lowered before sending, so whatever the message sets off already finds it
    // at 0. The message lives on the stack and must not be kept beyond the call.
    if (m_HitsLeft == 0 && m_pBrick) {
        CMessage triggered(GetTriggeredMessageID());
        m_pBrick->HandleMessage(&triggered);
    }
}

void CBrickPlugInWaitForMultipleHits::Update(CUpdateParams* params)
{
    if (m_HitsLeft == 0)
        params->m_Done = true;
    UpdateCountdown(m_pCountdownDisplay, m_pBrick, params);
}

void CBrickPlugInWaitForMultipleHits::Draw(CDrawParams* params)
{
    // The editor shows the configured number, since m_HitsLeft is only loaded by a restart. In
    // play the display disappears with the last hit instead of showing 0.
    if (IsLevelEditorActive())
        DrawCountdown(m_pCountdownDisplay, m_pBrick, params, m_HitsToWaitFor);
    else if (m_HitsLeft != 0)
        DrawCountdown(m_pCountdownDisplay, m_pBrick, params, m_HitsLeft);
}

// ======================================================================================
// Wait for a message
// ======================================================================================

void CBrickPlugInWaitForMessage::AddProperties()
{
    auto d = Declare<CBrickPlugInWaitForMessage>();
    d.String("Message To Wait For", &CBrickPlugInWaitForMessage::m_MessageToWaitFor);
}

CBrickPlugInWaitForMessage::CBrickPlugInWaitForMessage() { InitProperties(); }
CBrickPlugInWaitForMessage::~CBrickPlugInWaitForMessage() { FreeProperties(); }

// Clearing the flag makes a message from before the restart not count. The name is turned into a
// type ID here, so that HandleMessage only compares numbers; a changed name takes effect with the
// next restart.
void CBrickPlugInWaitForMessage::RestartFromBegining(CRestartParams*)
{
    m_MessageReceived = false;
    m_AwaitedTypeID = CMessage::GetMessageTypeID(m_MessageToWaitFor.GetCharPtr());
}

void CBrickPlugInWaitForMessage::HandleMessage(CMessage* message)
{
    if (message->GetTypeID() == m_AwaitedTypeID) {
        // The flag bridges the gap between the message and the next Update, and it stays set until
        // a restart, so done is reported on each update from then on.
        m_MessageReceived = true;
        message->m_Handled = 1;
    }
}

void CBrickPlugInWaitForMessage::Update(CUpdateParams* params)
{
    if (m_MessageReceived)
        params->m_Done = true;
}

// ======================================================================================
// If
// ======================================================================================

void CBrickPlugInIf::AddProperties()
{
    auto d = Declare<CBrickPlugInIf>();
    d.Add<CExpressionRow>("Condition", &CBrickPlugInIf::m_pCondition);
    d.List("Evaluate Condition", &CBrickPlugInIf::m_EvaluateCondition, &ConditionEvaluationTypeTable)
        .Default("Every Time")
        .FallBackToDefault()
        .Description(
            "If set to Every Time, the condition will be evaluated constantly. If set to Only At Beginning, "
            "the condition will be evaluated once and then again if the plugin is restarted.");
    AddProperty(new CBrickPlugInSlotProperty("Then", &CBrickPlugInIf::m_pThen));
    AddProperty(new CBrickPlugInSlotProperty("Else", &CBrickPlugInIf::m_pElse));
    d.Bool("Restart When Condition Changes", &CBrickPlugInIf::m_RestartWhenConditionChanges).Default(true);
}

CBrickPlugInIf::CBrickPlugInIf() { InitProperties(); }
CBrickPlugInIf::~CBrickPlugInIf() { FreeProperties(); }

// m_CurrentResult keeps its value from the previous run. With restarting on change, only the
// branch of that old result is restarted here; if the next evaluation differs, Update restarts the
// other. Example: the last result was true, so "Then" is restarted; the first update finds false
// and restarts "Else" before running it.
void CBrickPlugInIf::RestartFromBegining(CRestartParams*)
{
    m_EvaluatedSinceRestart = false;
    if (m_RestartWhenConditionChanges) {
        RestartPlugIn(GetActiveTarget(0));
    } else {
        // In this mode Update switches branches without a restart, so both must start afresh now.
        // Later a branch that becomes active again carries on where it stopped.
        RestartPlugIn(m_pThen);
        RestartPlugIn(m_pElse);
    }
}

void CBrickPlugInIf::Update(CUpdateParams* params)
{
    // In Only At Beginning mode the first update after a restart evaluates, not the restart
    // itself; later updates keep that result.
    if (m_EvaluateCondition == eEveryTime || !m_EvaluatedSinceRestart) {
        const bool result = ConditionHolds(m_pCondition, m_pBrick);
        if (result != m_CurrentResult) {
            // Must be stored before the restart below, because GetActiveTarget picks the branch
            // from it.
            m_CurrentResult = result;
            if (m_RestartWhenConditionChanges)
                RestartPlugIn(GetActiveTarget(0));
        }
        m_EvaluatedSinceRestart = true;
    }
    // The proxy reports not done when it has no active child, so an empty branch sent there would
    // hold up the script for as long as it stayed active.
    if (GetActiveTarget(0))
        CBrickPlugInProxy::Update(params);
    else
        params->m_Done = true;
}

// ======================================================================================
// State machine
// ======================================================================================

void CState::AddProperties()
{
    auto d = Declare<CState>();
    d.String("Message To Wait For", &CState::m_MessageToWaitFor);
    d.Object("Sequence", &CState::m_Sequence);
}

CState::CState() { InitProperties(); }
CState::~CState() { FreeProperties(); }

void CBrickPlugInStateMachine::AddProperties()
{
    auto d = Declare<CBrickPlugInStateMachine>();
    d.PropertyArray("States", &CBrickPlugInStateMachine::m_NumStates, &CBrickPlugInStateMachine::m_States,
                    CPObjectElement<CState>("State").DefaultClass(CState::SGetClassInfo()))
        .Capacity(&CBrickPlugInStateMachine::m_StatesCapacity);
}

CBrickPlugInStateMachine::CBrickPlugInStateMachine() { InitProperties(); }
CBrickPlugInStateMachine::~CBrickPlugInStateMachine() { FreeProperties(); }

void CBrickPlugInStateMachine::RestartFromBegining(CRestartParams* params)
{
    // Set before forwarding, because the proxy finds the sequence to restart through
    // m_CurrentState.
    m_CurrentState = 0;
    CBrickPlugInProxy::RestartFromBegining(params);
}

// The index is not checked here, since GetTarget answers null past the last state. Switching to
// the state that is already current starts its sequence over.
void CBrickPlugInStateMachine::SwitchToState(unsigned int i)
{
    m_CurrentState = i;
    CRestartParams restart;
    CBrickPlugInProxy::RestartFromBegining(&restart);
}

void CBrickPlugInStateMachine::HandleMessage(CMessage* message)
{
    const char* name = CMessage::GetMessageTypeName(message->GetTypeID());
    if (!name)
        name = "";
    // The first match wins, so of two states named "Open" and "open" only the first can be entered
    // by message. The current state takes part too, and its own message restarts it.
    for (unsigned int i = 0; i < m_NumStates; ++i)
        if (m_States[i] && m_States[i]->m_MessageToWaitFor.CompareNoCase(name) == 0) {
            SwitchToState(i);
            message->m_Handled = 1;
            // A message that switches states is not passed on, so neither the old nor the new
            // sequence receives it. Others reach only the current state's sequence.
            return;
        }
    CBrickPlugInProxy::HandleMessage(message);
}
