// The triggers and the self-destruct plug-ins.
#include "game/script/ScriptTriggers.h"

#include <cmath>

#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/script/ScriptActions.h"
#include "object/PropertyDeclaration.h"

// Connects brick plug-ins to actions and to the removal of their own brick. The triggers hand
// their action to Run, which passes the brick in and returns whether the action reported done; of
// the three, the hit trigger alone acts on that answer. Two triggers react to messages, while
// timing is counted in calls to Update, so it follows the number of updates and not a clock.
// Plug-ins that can finish say so by setting m_Done in the update parameters. The timed trigger
// needs RestartFromBegining before it runs anything.
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInTriggerActionWhenDestroyed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInTriggerActionWhenHit, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInTriggerActionEveryXSeconds, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInDestroySelf, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInDestroySelfIfOffScreen, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInDeleteSelf, 1.0f)

namespace {

// The fixed amount an interval counts down per update (as the timed wait does).
const float kSecondsPerUpdate = 1.0f / 60.0f;

// Runs the action for the brick; whether it reported done.
bool Run(CAction* action, CBrickBase* brick)
{
    // A trigger without an action counts as not done, so callers need no null check of their own
    // before calling.
    if (!action)
        return false;
    CAction::CExecuteParams execute;
    execute.m_pObject = brick;
    action->CallExecute(&execute);
    return execute.m_Done;
}

void DrawAction(CAction* action, CBrickBase* brick, CBrickPlugIn::CEditorDrawParams* params)
{
    // All three links are needed, because the frame is read through the brick parameters below;
    // without them nothing is drawn.
    if (!action || !params || !params->m_pBrickParams)
        return;
    CAction::CEditorDrawParams draw;
    draw.m_pBrick = brick;
    draw.m_pFrame = params->m_pBrickParams->m_pFrame;
    action->EditorDraw(&draw);
}

// Destroys the brick with the full destroyed behaviour, its points going to the shared score.
void DestroyForNoParticularPlayer(CBrickBase* brick)
{
    // This has to come before Destroy, so that a player recorded by an earlier hit is no longer
    // set on the brick while it is being destroyed.
    brick->SetHittingPlayer(CBrickBase::kNoParticularPlayer);
    CBrickBase::CDestroyParams destroy(brick, brick->GetOwnerSprite(), false);
    brick->Destroy(&destroy);
}

}  // namespace

// ---- When destroyed ----

void CBrickPlugInTriggerActionWhenDestroyed::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Trigger Action");
    auto d = Declare<CBrickPlugInTriggerActionWhenDestroyed>();
    d.PObject("Action", &CBrickPlugInTriggerActionWhenDestroyed::m_pAction);
}
CBrickPlugInTriggerActionWhenDestroyed::CBrickPlugInTriggerActionWhenDestroyed() { InitProperties(); }
CBrickPlugInTriggerActionWhenDestroyed::~CBrickPlugInTriggerActionWhenDestroyed() { FreeProperties(); }

void CBrickPlugInTriggerActionWhenDestroyed::HandleMessage(CMessage* message)
{
    // Whether the action reported done is ignored here, as the trigger has no lockout and no state
    // to update.
    if (message->GetTypeID() == GetBrickDestroyedMessageID())
        Run(m_pAction, m_pBrick);
}

void CBrickPlugInTriggerActionWhenDestroyed::EditorDraw(CEditorDrawParams* params)
{
    DrawAction(m_pAction, m_pBrick, params);
}

// ---- When hit ----

void CBrickPlugInTriggerActionWhenHit::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Trigger Action");
    auto d = Declare<CBrickPlugInTriggerActionWhenHit>();
    d.PObject("Action", &CBrickPlugInTriggerActionWhenHit::m_pAction);
    d.Float("Retrigger Disallow Time", &CBrickPlugInTriggerActionWhenHit::m_RetriggerDisallowTime)
        .Units("Seconds")
        .Default(0.5f)
        .Range(0.0f, 1000000000.0f)
        .Step(0.1f);
}
CBrickPlugInTriggerActionWhenHit::CBrickPlugInTriggerActionWhenHit() { InitProperties(); }
CBrickPlugInTriggerActionWhenHit::~CBrickPlugInTriggerActionWhenHit() { FreeProperties(); }

void CBrickPlugInTriggerActionWhenHit::HandleMessage(CMessage* message)
{
    // Hits that arrive during the lockout are dropped, not kept for later. Without an action the
    // trigger neither locks nor sends its message.
    if (message->GetTypeID() != CBrickHitByBallOrShotMessage::GetMessageID() || !m_pAction || m_Lockout)
        return;
    // An action that did not report done leaves the trigger open, so the next hit tries again at
    // once and the brick gets no "Triggered" message for this one.
    if (!Run(m_pAction, m_pBrick))
        return;
    // The time read from a level is bounded to what an unsigned count of updates holds.
    const float updates = std::round(60.0f * m_RetriggerDisallowTime);
    // The default of 0.5 seconds gives 30 updates. The property's upper limit of 1000000000
    // seconds would give 60000000000, more than 32 bits hold, and converting a float outside the
    // target's range is undefined behaviour. 4294967040 is the largest float below 2^32, so it is
    // the highest bound that survives the conversion. A time that rounds to 0 updates means no
    // lockout.
    m_Lockout = updates <= 0.0f ? 0u : (updates >= 4294967040.0f ? 4294967040u : unsigned(updates));
    // The lockout is already set at this point, so if handling the message leads to another hit on
    // this brick, a nonzero lockout stops the trigger from running again inside its own
    // notification.
    if (m_pBrick) {
        CMessage triggered(GetTriggeredMessageID());
        m_pBrick->HandleMessage(&triggered);
    }
}

void CBrickPlugInTriggerActionWhenHit::Update(CUpdateParams*)
{
    // The test keeps the unsigned counter from wrapping below 0 to a huge lockout. A count of 30
    // reaches 0 in the 30th update, after which hits are accepted again.
    if (m_Lockout)
        --m_Lockout;
}

void CBrickPlugInTriggerActionWhenHit::EditorDraw(CEditorDrawParams* params)
{
    DrawAction(m_pAction, m_pBrick, params);
}

// ---- Every X seconds ----

void CBrickPlugInTriggerActionEveryXSeconds::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Trigger Action");
    auto d = Declare<CBrickPlugInTriggerActionEveryXSeconds>();
    d.Float("Time To Wait", &CBrickPlugInTriggerActionEveryXSeconds::m_TimeToWait)
        .Units("Seconds")
        .Default(2.0f)
        .Range(0.0f, 9999999.0f)
        .Step(0.1f);
    d.PObject("Action", &CBrickPlugInTriggerActionEveryXSeconds::m_pAction);
    d.Uint("Repeat Limit", &CBrickPlugInTriggerActionEveryXSeconds::m_RepeatLimit)
        .Default(1)
        .Range(1, 9999999)
        .SpecialValue(0, "Unlimited")
        .Description(
            "This is how many times to trigger the action before signaling done (to a sequence/simultaneous "
            "block)This repeat limit will also cause it to stop triggering if it is a root plug-in for a "
            "brickIf this value is 0, it will never stop/signal done");
}
CBrickPlugInTriggerActionEveryXSeconds::CBrickPlugInTriggerActionEveryXSeconds() { InitProperties(); }
CBrickPlugInTriggerActionEveryXSeconds::~CBrickPlugInTriggerActionEveryXSeconds() { FreeProperties(); }

// Arms the trigger. m_Finished starts as true, so until this has been called Update only reports
// done and never runs the action. The repeat counter is loaded here, so a changed limit reaches it
// with the next restart.
void CBrickPlugInTriggerActionEveryXSeconds::RestartFromBegining(CRestartParams*)
{
    m_Finished = false;
    m_TimeLeft = m_TimeToWait;
    m_RepeatsLeft = m_RepeatLimit;
}

void CBrickPlugInTriggerActionEveryXSeconds::Update(CUpdateParams* params)
{
    if (!m_Finished) {
        // A wait of 2 seconds takes about 120 updates. With a wait of 0 the first subtraction
        // already passes 0, so the action runs in every update until the limit is reached.
        m_TimeLeft -= kSecondsPerUpdate;
        if (m_TimeLeft <= 0.0f) {
            Run(m_pAction, m_pBrick);
            // With a limit of 3 the counter is 3 at the first run, 2 at the second and 1 at the
            // third, which finishes. With a limit of 0 the counter is also 0, and the second test
            // is what keeps the trigger going.
            if (m_RepeatsLeft < 2 && m_RepeatLimit != 0) {
                m_Finished = true;
            } else {
                // An unlimited trigger keeps its counter at 0; decrementing it would wrap the
                // unsigned value.
                if (m_RepeatsLeft)
                    --m_RepeatsLeft;
                // The full wait is loaded again instead of being added, so a small overshoot below
                // 0 is not carried into the next interval.
                m_TimeLeft = m_TimeToWait;
            }
        }
    }
    // This stands outside the block above so that done is reported in the same update as the last
    // run, and again in each later update until a restart.
    if (m_Finished)
        params->m_Done = true;
}

void CBrickPlugInTriggerActionEveryXSeconds::EditorDraw(CEditorDrawParams* params)
{
    DrawAction(m_pAction, m_pBrick, params);
}

void CBrickPlugInTriggerActionEveryXSeconds::GetDescription(CJString& out, const char*)
{
    CJString number;
    // Without a wait the interval says nothing useful, so the repeat limit is shown instead: a
    // limit of 5 gives "Trigger Action 5 Times."
    if (m_TimeToWait == 0.0f) {
        out = "Trigger Action X Times.";
        number.AppendDecimal(int32_t(m_RepeatLimit));
    } else {
        out = "Trigger Action Every X Sec.";
        number.AppendFloat(m_TimeToWait);
    }
    out.ReplaceAllStrings("X", number.GetCharPtr());
}

// ---- Self-destruct ----

void CBrickPlugInDestroySelf::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Script");
    SGetClassInfo()->SetClassDescription(
        "This plug-in is most useful when used in a sequence. It will try to destroy the brick it is plugged into "
        "and do whatever is supposed to happen when they brick is destroyed. e.g. A power-up brick will spawn a "
        "power-up.  This plug-in will not be able to destroy indestructible bricks such as ball deflectors and "
        "teleporters.  Use the \"Delete Self\" plug-in to get rid of those types of bricks or to get rid of any "
        "brick without doing its destroyed behavior.");
}
CBrickPlugInDestroySelf::CBrickPlugInDestroySelf() { InitProperties(); }
CBrickPlugInDestroySelf::~CBrickPlugInDestroySelf() { FreeProperties(); }

void CBrickPlugInDestroySelf::Update(CUpdateParams* params)
{
    // Not while the bricks are pre-updated before the brick layer starts.
    if (g_BrickLayerSpecialUpdateInProgress || !m_pBrick)
        return;
    // Done is reported after the attempt whether or not the brick could be destroyed, so an
    // indestructible brick does not hold up a sequence. During the pre-update the early return
    // leaves done unset, and the attempt is made in a later update.
    DestroyForNoParticularPlayer(m_pBrick);
    params->m_Done = true;
}

void CBrickPlugInDestroySelfIfOffScreen::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Script");
    SGetClassInfo()->SetClassDescription(
        "This plug-in is most useful when used simultaneously with a movement that follows other bricks. When this "
        "plug-in is used, this brick will destroy itself if the movement of the leader brick causes this brick to "
        "move off screen. If/When this brick destroys itself, it will do whatever is supposed to happen when the "
        "brick is destroyed. e.g. A power-up brick will spawn a power-up.  This plug-in will not be able to destroy "
        "indestructible bricks such as ball deflectors and teleporters");
}
CBrickPlugInDestroySelfIfOffScreen::CBrickPlugInDestroySelfIfOffScreen() { InitProperties(); }
CBrickPlugInDestroySelfIfOffScreen::~CBrickPlugInDestroySelfIfOffScreen() { FreeProperties(); }

void CBrickPlugInDestroySelfIfOffScreen::Update(CUpdateParams* params)
{
    // While the brick is on screen done stays unset, so the plug-in goes on checking in each
    // update.
    if (!m_pBrick || m_pBrick->IsOnScreen())
        return;
    DestroyForNoParticularPlayer(m_pBrick);
    params->m_Done = true;
}

void CBrickPlugInDeleteSelf::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Script");
    SGetClassInfo()->SetClassDescription(
        "This plug-in is most useful when used in a sequence. It will delete the brick it is plugged into without "
        "doing whatever is supposed to happen when the brick is destroyed. e.g. A power-up brick will NOT spawn a "
        "power-up if it is deleted.  Use the \"Destroy Self\" plug-in to if you want a brick to do its destroyed "
        "behavior.");
}
CBrickPlugInDeleteSelf::CBrickPlugInDeleteSelf() { InitProperties(); }
CBrickPlugInDeleteSelf::~CBrickPlugInDeleteSelf() { FreeProperties(); }

void CBrickPlugInDeleteSelf::Update(CUpdateParams* params)
{
    // The sprite is only marked and Destroy is not called, which is why the destroyed behaviour
    // does not run. Done is reported even when there is no brick or sprite to mark.
    if (m_pBrick)
        if (CLayeredSprite* sprite = m_pBrick->GetOwnerSprite())
            sprite->MarkForDeletion();
    params->m_Done = true;
}
