// The mascot's queue and its animation kinds.
#include "game/core/Mascot.h"

#include <algorithm>
#include <cmath>

#include "game/core/Orbalith.h"
#include "game/core/Playfield.h"
#include "game/core/Sprite.h"
#include "game/progress/GeneralObjects.h"
#include "image/FrameInterface.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"
#include "runtime/Hal.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"
#include "sound/Audio.h"

namespace {

// Plays the mascot's scenes from a queue of indices into the animation list, with the front entry
// being the one updated and drawn. Groups are resolved to a member when queued, and a scene gets
// Begin when it reaches the front. Its Update then reports through the params whether it has
// finished or may be interrupted, and CMascot::Update moves the queue on. Play state such as the
// frame position lives in the shared animation object, not in the queue entry, so Begin has to
// reset it. The idle scene also queues scenes itself, through CMascot::Instance.
constexpr float kTwoPi = 6.2831855f;

// The sequence at the index, or null (index 0 means none for shadows and backgrounds).
CSequence* SequenceOrNull(unsigned int index)
{
    if (index == 0 || index >= DefaultSequenceList.GetNumItems())
        return nullptr;
    return DefaultSequenceList.GetObject(index);
}

// The main sequence: out-of-range indices give the list's first item.
CSequence* MainSequence(unsigned int index)
{
    if (DefaultSequenceList.GetNumItems() == 0)
        return nullptr;
    return DefaultSequenceList.GetObject(index < DefaultSequenceList.GetNumItems() ? index : 0u);
}

}  // namespace

// ======================================================================================
// Animation kinds
// ======================================================================================

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CMascotAnimation, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CMascotAnimationSimple, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CMascotAnimationIdle, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CMascotAnimationTrackBall, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CMascotAnimationGroup, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CMascotOptions, 1.0f)

void CMascotAnimation::AddProperties() {}
CMascotAnimation::CMascotAnimation() { InitProperties(); }
CMascotAnimation::~CMascotAnimation() { FreeProperties(); }
int CMascotAnimation::ResolveAlias() { return -1; }
void CMascotAnimation::Begin() {}
void CMascotAnimation::Draw(CFrameInterface*) {}
// This is not 0, so CMascot::Update compares it like a real background when it decides whether to
// insert the static.
unsigned int CMascotAnimation::GetBackgroundSequenceIndex() { return 0xFFFFFFFFu; }
void CMascotAnimation::Update(CUpdateAnimationParams*) {}

void CMascotAnimationSimple::AddProperties()
{
    using C = CMascotAnimationSimple;
    auto d = Declare<C>();
    d.List("Main Sequence", &C::m_MainSequence, &DefaultSequenceList);
    d.List("Shadow Sequence", &C::m_ShadowSequence, &DefaultSequenceList);
    d.List("Background Sequence", &C::m_BackgroundSequence, &DefaultSequenceList);
    d.List("Sound", &C::m_Sound, CAudioArray::Instance()).LegacyName("Sound Index");
}

CMascotAnimationSimple::CMascotAnimationSimple()
{
    InitProperties();
    ResetToDefault();
}
CMascotAnimationSimple::~CMascotAnimationSimple() { FreeProperties(); }

float CMascotAnimationSimple::GetNumFrames() const
{
    CSequence* sequence = MainSequence(m_MainSequence);
    // Callers must cope with 0 frames, which is what a missing main sequence gives.
    return sequence ? float(sequence->GetTotalFrames()) : 0.0f;
}

float CMascotAnimationSimple::GetFramesPerSecond() const
{
    CSequence* sequence = MainSequence(m_MainSequence);
    return sequence ? sequence->GetFPS() : 0.0f;
}

void CMascotAnimationSimple::Begin()
{
    m_FramePosition = 0.0f;
    if (m_Sound != 0)
        CAudioArray::Instance()->Play(m_Sound, CAudioPlayProperties(1.0f, 1.0f, 0.0f, false));
}

void CMascotAnimationSimple::Update(CUpdateAnimationParams* params)
{
    const float frames = GetNumFrames();
    m_FramePosition += GetFramesPerSecond() * params->m_ElapsedSeconds;
    if (m_FramePosition >= frames) {
        // Held just below the end so that truncation in Draw gives the last frame: with 30 frames,
        // 29.999 becomes frame 29.
        m_FramePosition = frames - 0.001f;
        params->m_Finished = true;
    }
}

void CMascotAnimationSimple::Draw(CFrameInterface* target)
{
    if (!target)
        return;
    const CPoint at = CMascotOptions::Instance().m_Position;
    // Drawn back to front: background, shadow, main. The background takes no frame from
    // m_FramePosition, so Begin does not restart it.
    if (CSequence* background = SequenceOrNull(m_BackgroundSequence))
        background->DrawAmbientAnimation(target, at.x, at.y, 1.0f);
    // Truncated towards zero: the held position just below 0 of an empty sequence is frame 0.
    const int frame = int(m_FramePosition);
    if (CSequence* shadow = SequenceOrNull(m_ShadowSequence))
        shadow->DrawByFrameIndex(target, frame, at.x, at.y);  // a missing shadow frame is skipped
    if (CSequence* main = MainSequence(m_MainSequence))
        main->DrawByFrameIndex(target, frame, at.x, at.y);
}

void CMascotAnimationIdle::AddProperties()
{
    using C = CMascotAnimationIdle;
    auto d = Declare<C>();
    d.Float("Fidget Delay", &C::m_FidgetDelay).Units("Seconds").Default(4.0f);
    d.Float("Fidget Delay Plus Or Minus", &C::m_FidgetSpread).Units("Seconds").Default(2.0f);
}

CMascotAnimationIdle::CMascotAnimationIdle()
{
    InitProperties();
    ResetToDefault();
}
CMascotAnimationIdle::~CMascotAnimationIdle() { FreeProperties(); }

void CMascotAnimationIdle::Begin()
{
    CMascotAnimationSimple::Begin();
    // The absolute value keeps the range in order when the spread is negative. A delay of 4 and a
    // spread of 2 give a timer between 2 and 6 seconds. The timer has to start above 0, because
    // Update takes 0 or less as already fired.
    const float spread = std::fabs(m_FidgetSpread);
    m_FidgetTimer = m_FidgetDelay + (spread > 0.0f ? LocalRand.Rand(-spread, spread) : 0.0f);
    // A delay that is not a number counts as none, as one of 0 or less does.
    if (!(m_FidgetTimer > 0.0f))
        m_FidgetTimer = 0.001f;
}

void CMascotAnimationIdle::Update(CUpdateAnimationParams* params)
{
    CMascot* mascot = CMascot::Instance();
    // The timer runs only while this scene is alone in the queue and keeps its value otherwise.
    // Once it has fired it stays at or below 0, so there is no second fidget until Begin sets it
    // again.
    if (m_FidgetTimer > 0.0f && mascot->GetQueueLength() == 1) {
        m_FidgetTimer -= params->m_ElapsedSeconds;
        if (m_FidgetTimer <= 0.0f) {
            // Idle is queued behind the fidget so that the mascot returns to it, with a fresh
            // timer. Both entries already count when CMascot::Update checks the queue length after
            // this call.
            mascot->AddAnimtionToQueue("Fidget 01", false);
            mascot->AddAnimtionToQueue("Idle", false);
        }
    }
    // The base Update is not called, because it would report the scene as finished at the end of
    // the first loop.
    const float frames = GetNumFrames();
    m_FramePosition += GetFramesPerSecond() * params->m_ElapsedSeconds;
    if (!(frames > 0.0f)) {
        // No frames: every step ends a loop.
        m_FramePosition = 0.0f;
        params->m_Interruptible = true;
    } else if (!(m_FramePosition < frames)) {
        // One subtraction for the usual step; a step longer than a loop keeps the remainder.
        m_FramePosition -= frames;
        // With 10 frames, a step that reaches 34 leaves 24 after the subtraction and 4 after fmod.
        // A position that is not finite restarts at 0.
        if (!(m_FramePosition < frames))
            m_FramePosition = std::isfinite(m_FramePosition) ? std::fmod(m_FramePosition, frames) : 0.0f;
        // Set only on a step that wraps, so a waiting scene takes over at the end of a loop and
        // not in the middle.
        params->m_Interruptible = true;
    }
}

void CMascotAnimationTrackBall::AddProperties()
{
    using C = CMascotAnimationTrackBall;
    auto d = Declare<C>();
    d.Float("Min Ball Tracking Angle", &C::m_MinAngle).Units("Degrees").DisplayFormula(&RadToDegFormula);
    d.Float("Max Ball Tracking Angle", &C::m_MaxAngle).Units("Degrees").DisplayFormula(&RadToDegFormula);
    d.Float("Max Loops Per Second", &C::m_MaxLoopsPerSecond).Default(4.0f);
    d.Float("Initial Fraction Into Animation", &C::m_InitialFraction).Default(0.5f);
}

CMascotAnimationTrackBall::CMascotAnimationTrackBall()
{
    InitProperties();
    ResetToDefault();
}
CMascotAnimationTrackBall::~CMascotAnimationTrackBall() { FreeProperties(); }

void CMascotAnimationTrackBall::Begin()
{
    CMascotAnimationSimple::Begin();
    // Replaces the 0 set by the base Begin: 40 frames and a fraction of 0.5 start at frame 20.
    m_FramePosition = GetNumFrames() * m_InitialFraction;
}

float CMascotAnimationTrackBall::GetTrackingFraction(float ballX, float ballY) const
{
    // Screen y grows downwards, so a ball straight below the eye is at 90 degrees and one level
    // with it to the left at 180. Adding a full turn to negative angles keeps the left side
    // continuous, where atan2 would jump from 180 to -180.
    float angle = std::atan2(ballY - kEyeY, ballX - kEyeX);
    if (angle < 0.0f)
        angle += kTwoPi;
    // Equal angles give no range to divide by: the range's first frame.
    const float range = m_MaxAngle - m_MinAngle;
    // With angles of 90 and 270 degrees, a ball at 180 gives 0.5. A maximum below the minimum also
    // works and reverses the direction.
    float t = range != 0.0f ? (angle - m_MinAngle) / range : 0.0f;
    // Written as a negation so that a value that is not a number also becomes 0.
    if (!(t >= 0.0f))
        t = 0.0f;
    // Staying below 1 keeps the frame inside the sequence: 40 frames give at most 39.96, which is
    // frame 39.
    if (t > 0.999f)
        t = 0.999f;
    return t;
}

void CMascotAnimationTrackBall::Update(CUpdateAnimationParams* params)
{
    // Used when there is no simulation data or no ball in the list. The point lies below and to
    // the left of the eye, at about 113 degrees.
    float x = kNoBallX, y = kNoBallY;
    if (CPlayfieldSimulationData* data = CPlayfield::Instance()->GetSimulationData())
        if (CSprite* ball = data->m_BallListA.GetFirst()) {
            x = ball->m_Position.x;
            y = ball->m_Position.y;
        }
    const float frames = GetNumFrames();
    // The frame moves towards the ball's angle at a limited speed and does not jump. With 40
    // frames, 4 loops per second and a step of 0.01 seconds, the limit is 1.6 frames.
    m_FramePosition = AdjustOldValueTowardNew(m_FramePosition, frames * GetTrackingFraction(x, y),
                                              frames * m_MaxLoopsPerSecond * params->m_ElapsedSeconds);
    // Never finished but interruptible on every step, so tracking goes on until something is
    // queued behind it and then gives way at once.
    params->m_Interruptible = true;
}

void CMascotAnimationGroup::AddProperties()
{
    using C = CMascotAnimationGroup;
    auto d = Declare<C>();
    d.PropertyArray("Animations", &C::m_NumMembers, &C::m_pMembers,
                    CListElement("Animation", CMascotAnimationArray::Instance()))
        .Capacity(&C::m_MembersCapacity);
}

CMascotAnimationGroup::CMascotAnimationGroup()
{
    InitProperties();
    ResetToDefault();
}
CMascotAnimationGroup::~CMascotAnimationGroup() { FreeProperties(); }

int CMascotAnimationGroup::ResolveAlias()
{
    if (m_NumMembers == 0 || !m_pMembers)
        return -1;
    // An animation listed twice has two chances of being picked.
    const unsigned int member = m_pMembers[LocalRand.Rand(m_NumMembers)];
    // A member the list does not hold (a name missing when read) is its first item.
    return member < CMascotAnimationArray::Instance()->GetNumItems() ? int(member) : 0;
}

CMascotAnimationArray* CMascotAnimationArray::Instance()
{
    static CMascotAnimationArray s_Array;
    // The comma expression runs BuildObjectList as part of initializing the flag, so the list is
    // built once, on the first call and after s_Array exists.
    static const bool s_Built = (s_Array.BuildObjectList("Mascot Animation", "Resources", 0), true);
    (void)s_Built;
    return &s_Array;
}

void CMascotOptions::AddProperties()
{
    using C = CMascotOptions;
    auto d = Declare<C>();
    d.Point("Mascot Postion", &C::m_Position);
    d.List("Track Ball Animation", &C::m_TrackBallAnimation, CMascotAnimationArray::Instance());
    d.List("Idle Animation", &C::m_IdleAnimation, CMascotAnimationArray::Instance());
}

CMascotOptions::CMascotOptions()
{
    InitProperties();
    ResetToDefault();
}
CMascotOptions::~CMascotOptions() { FreeProperties(); }

CMascotOptions& CMascotOptions::Instance() { return *GeneralObjectNamed<CMascotOptions>("Mascot Options"); }

// ======================================================================================
// The mascot
// ======================================================================================

CMascot::CMascot() : CMascot(static_cast<const unsigned int*>(nullptr)) {}

CMascot* CMascot::s_pInstance = nullptr;

CMascot::CMascot(const unsigned int* viewOption) : m_pViewOption(viewOption)
{
    // Only the first mascot registers itself; a later one works on its own queue but is not what
    // Instance returns.
    if (!s_pInstance)
        s_pInstance = this;
    // AddAnimtionToQueue tests this too, but testing here avoids looking up the options for a
    // mascot that is off.
    if (IsOn())
        AddAnimtionToQueue(CMascotOptions::Instance().m_IdleAnimation, false);
}

CMascot::CMascot(CDetached) : m_bDetached(true) {}

CMascot::~CMascot()
{
    // Another living mascot does not move up. Instance returns the detached one until a new mascot
    // is made.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

CMascot* CMascot::Instance()
{
    if (s_pInstance)
        return s_pInstance;
    // Callers therefore never get null, and whatever they queue on this one is dropped because
    // IsOn is false.
    static CMascot s_Detached{CDetached()};
    return &s_Detached;
}

bool CMascot::IsOn() const
{
    if (m_bDetached)
        return false;
    // An address given to the constructor comes before the game object's option. The value is read
    // on every call, so a change takes effect without telling the mascot.
    const unsigned int option =
        m_pViewOption ? *m_pViewOption : (pOrbalithTheGame ? pOrbalithTheGame->GetMascotViewOption() : 0u);
    return option != 1;
}

CMascotAnimation* CMascot::GetAnimation(unsigned int index)
{
    CMascotAnimationArray* list = CMascotAnimationArray::Instance();
    if (list->GetNumItems() == 0)
        return nullptr;
    return list->GetObject(index < list->GetNumItems() ? index : 0u);
}

void CMascot::AddAnimtionToQueue(unsigned int index, bool purge)
{
    if (!IsOn())
        return;
    // Happens before the group is resolved, so the waiting scenes are gone even if nothing is
    // queued in the end.
    if (purge)
        PurgePendingAnimtionsFromQueue();
    // A group may name a group; a chain that does not end within the limit (a group naming
    // itself through another) queues nothing rather than hang the game.
    unsigned int steps = 0;
    for (;;) {
        CMascotAnimation* animation = GetAnimation(index);
        const int alias = animation ? animation->ResolveAlias() : -1;
        if (alias == -1)
            break;
        // Sixteen steps are followed; the seventeenth gives up.
        if (++steps > kMaxAliasSteps) {
            HalOutputDebugString("Mascot animation groups name each other too deeply; nothing queued");
            return;
        }
        index = unsigned(alias);
    }
    // The capacity grows 0, 1, 2, 4, 8; the + 1 is what gets it away from 0.
    if (m_Queue.size() == m_Queue.capacity())
        m_Queue.reserve(std::max(m_Queue.capacity() + 1, m_Queue.capacity() * 2));
    m_Queue.push_back(index);
    // A scene added to an empty queue starts at once. Any other gets its Begin from Update when it
    // reaches the front.
    if (m_Queue.size() == 1)
        if (CMascotAnimation* animation = GetAnimation(index))
            animation->Begin();
}

void CMascot::AddAnimtionToQueue(const char* name, bool purge)
{
    if (!IsOn())
        return;
    // Tested before the name is looked up, so the lookup is skipped while the mascot is off.
    AddAnimtionToQueue(CMascotAnimationArray::Instance()->FindNoFail(name), purge);
}

// Drops the playing scene too; the next Update fills the queue again.
void CMascot::PurgeAnimtionQueue() { m_Queue.clear(); }

void CMascot::PurgePendingAnimtionsFromQueue()
{
    // Entry 0 is kept so that the playing scene is not cut off.
    if (m_Queue.size() > 1)
        m_Queue.erase(m_Queue.begin() + 1, m_Queue.end());
}

void CMascot::PlayerReadyToLaunchBall()
{
    // Neither call purges, so scenes already waiting play before these two.
    AddAnimtionToQueue("Turn To Track Ball", false);
    AddAnimtionToQueue("Track Ball", false);
}

void CMascot::PlayerLostLife() { AddAnimtionToQueue("Lost Ball", true); }

void CMascot::PlayerLostLastLife() { AddAnimtionToQueue("Lost Last Life", true); }

void CMascot::PlayerFinishedRound()
{
    // Only the first call purges; purging in the second as well would remove "Finished Level"
    // while it still waits.
    AddAnimtionToQueue("Finished Level", true);
    AddAnimtionToQueue("Idle", false);
}

void CMascot::Update(float seconds)
{
    if (!IsOn()) {
        // Emptied so that a mascot switched on again starts with a newly chosen scene and not with
        // old entries.
        m_Queue.clear();
        return;
    }
    if (m_Queue.empty()) {
        if (CPlayfield::Instance()->IsBrickLayerStillLaying())
            AddAnimtionToQueue("Idle", false);
        else
            PlayerReadyToLaunchBall();
    }
    if (m_Queue.empty())
        return;  // every scene queued resolved to nothing
    CMascotAnimation* playing = GetAnimation(m_Queue[0]);
    if (!playing)
        return;
    CMascotAnimation::CUpdateAnimationParams params;
    params.m_ElapsedSeconds = seconds;
    playing->Update(&params);
    // A finished scene leaves even when nothing follows it, while an interruptible one leaves only
    // if another is waiting. The size is read after the scene's Update because that may have added
    // entries.
    if (!params.m_Finished && !(params.m_Interruptible && m_Queue.size() > 1))
        return;

    CMascotAnimationArray* list = CMascotAnimationArray::Instance();
    const unsigned int staticIndex = FindNoFailCached(*list, "Camera Change Static", &m_StaticIndex);
    // Remembered before the erase, which removes the entry.
    const unsigned int ended = m_Queue[0];
    const unsigned int background = playing->GetBackgroundSequenceIndex();
    m_Queue.erase(m_Queue.begin());
    if (m_Queue.empty())
        return;
    // The static itself never calls for more static, whatever its own background.
    CMascotAnimation* next = GetAnimation(m_Queue[0]);
    // If a scene with background 3 ends and the next has background 5, the static goes in front
    // and plays first. A scene that ends with background 0 brings no static.
    if (ended != staticIndex && background != 0 && next && background != next->GetBackgroundSequenceIndex())
        m_Queue.insert(m_Queue.begin(), staticIndex);
    // Whichever scene is now in front is restarted, which also rewinds an animation that follows
    // itself in the queue.
    if (CMascotAnimation* first = GetAnimation(m_Queue[0]))
        first->Begin();
}

void CMascot::Draw(CFrameInterface* target)
{
    // Tests IsOn as well, because the queue still holds entries between switching off and the next
    // Update.
    if (!IsOn() || m_Queue.empty())
        return;
    if (CMascotAnimation* animation = GetAnimation(m_Queue[0]))
        animation->Draw(target);
}
