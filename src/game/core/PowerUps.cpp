// Power-up types, the capsule, the common activation feedback and the registry with its cheat
// typing.
#include "game/core/PowerUps.h"

#include "game/core/BallAI.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "game/core/RivOZodeze.h"
#include "game/progress/Achievements.h"
#include "game/progress/Tutorials.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LocalizedText.h"
#include "runtime/Message.h"
#include "runtime/StringParse.h"
#include "sound/Audio.h"

// Gives one class two roles: a type object held in the registry, and a capsule falling through the
// playfield. A capsule is bound to its sprite by Initialize, collects the ships that touch it
// through HitPaddle, and counts in Update until it calls ActivatePowerup, the same entry a
// completed cheat code uses on the registry's object. ActivatePowerup settles the target ships,
// gives the common feedback and then runs the ship part on each target. Code reached in both roles
// has to allow for a null m_pSprite, since Initialize is what sets it.
IMPLEMENT_PERSISTENT_CLASS(CPowerUpBase, 0.0f)

const CCodeStringTable KarmaTypeStringTable[] = {
    {0, "Neutral Effect", nullptr},
    {1, "Good Effect", nullptr},
    {2, "Bad Effect", nullptr},
    {0, nullptr, nullptr},
};
CCodeTableList KarmaTypeList(KarmaTypeStringTable);

CTranslatedJString PowerUpString("Power Up");

// ======================================================================================
// The type
// ======================================================================================

void CPowerUpBase::AddProperties()
{
    using C = CPowerUpBase;
    // The numeric defaults and the true default below match the field initialisers in the header,
    // so change both together.
    auto d = Declare<C>();
    d.String("Name", &C::m_Name);
    d.String("Specialty Name", &C::m_SpecialtyName);
    d.String("Description", &C::m_Description);
    d.Bool("Is A Level Breaker", &C::m_IsALevelBreaker)
        .Description(
            "Level Breakers are power-ups suck as Big Missiles, Fire Ball, Rail Ball, Bomb Ball, or anything "
            "that can destroy otherwise indestructible bricks. Or it could be anything else what has a high "
            "chance of running a carefully planned level.");
    d.String("Force Feedback Effect Name", &C::m_ForceFeedbackEffectName).Default("PowerUp");
    d.List("Primary Sequence", &C::m_PrimarySequence, &DefaultSequenceList);
    d.List("Activation Sound", &C::m_ActivationSound, CAudioArray::Instance());
    d.Bool("Call a Power-up in HUD", &C::m_CallAPowerUpInHUD).Default(true);
    d.List("Tutorial", &C::m_Tutorial, CTutorialArray::Instance());
    d.List("Karma Type", &C::m_KarmaType, &KarmaTypeList);
    d.Int("Collection Score", &C::m_CollectionScore).Default(100);
    d.Float("Drop Speed", &C::m_DropSpeed).Units("Pixels/Sec").Default(100.0f);
    d.String("Cheat Code", &C::m_CheatCode);
    d.Uint("Occurrence Frequency Weighting", &C::m_OccurrenceFrequencyWeighting).Default(10u);
}

CPowerUpBase::CPowerUpBase() { InitProperties(); }
CPowerUpBase::~CPowerUpBase() { FreeProperties(); }

CPowerUpBase::CActivateParams::CActivateParams(CLayeredSprite* ship)
{
    if (ship)
        m_Ships.Add(ship);
}

void CPowerUpBase::CActivateParams::ResolveShips()
{
    if (!m_ApplyToAllShips)
        return;
    // Emptying the list first keeps a ship given to the constructor from being listed twice once
    // the whole playfield is added.
    m_Ships.Set(nullptr, 0);
    CSpriteList& ships = CPlayfield::Instance()->GetSimulationData()->m_PlayerShips;
    for (unsigned int i = 0; i < ships.GetCount(); ++i)
        m_Ships.Add(static_cast<CLayeredSprite*>(ships.GetSprite(i)));
}

void CPowerUpBase::CActivateParams::ForEachReceivingBall(const std::function<void(CBallAI*)>& receive) const
{
    if (m_pInstantBall) {
        receive(m_pInstantBall);
        return;
    }
    CSpriteList& balls = CPlayfield::Instance()->GetSimulationData()->m_BallListA;
    // The count is read again on each pass, so a ball that receive appends to this list is visited
    // too. A sprite whose AI is of another kind makes the cast yield null and is passed over.
    for (unsigned int i = 0; i < balls.GetCount(); ++i)
        if (auto* ball = dynamic_cast<CBallAI*>(balls.GetSprite(i)->GetAI()))
            receive(ball);
}

void CPowerUpBase::Initialize(CLayeredSprite* sprite)
{
    if (!sprite)
        return;
    m_pSprite = sprite;
    sprite->AttachAI(this);
    // The drop speed is per second but the velocity is per update, at 60 updates a second: 100
    // becomes about 1.67 pixels an update.
    sprite->m_Velocity.Set(0.0f, m_DropSpeed / 60.0f);
    sprite->m_Drag = 1.0f;
    sprite->AddLayer(DefaultSequenceList.GetObject(m_PrimarySequence));
}

void CPowerUpBase::Update(CSprite* sprite, unsigned int flags)
{
    if (m_pSprite)
        if (CSpriteLayer* layer = m_pSprite->GetLayer(0))
            layer->AdvanceFrameLooped();
    if (sprite->m_Position.y > 600.0f)
        sprite->MarkForDeletion();
    // The count goes to 1 on the first update after a touch and reaches 3 two updates later. Other
    // ships that touch the capsule in that window join m_CatchingShips and share the same
    // activation.
    if (m_CatchingShips.GetCount())
        ++m_UpdatesSinceCaught;
    // The third update after the catch (counted only from the catch on, so this happens once).
    if (m_UpdatesSinceCaught == 3) {
        CActivateParams params(nullptr);
        for (CLayeredSprite* ship : m_CatchingShips)
            params.m_Ships.Add(ship);
        CPlayfield* playfield = CPlayfield::Instance();
        if (!playfield->GetAMenuLevelIsPlaying())
            CTutorial::Display(m_Tutorial, false);
        ActivatePowerup(&params);
        CAchievementWorkVariables::Instance().PowerUpCaught();
        playfield->BroadcastMessageToAllBricks(CMessage("PowerUp caught"));
        // The English name keeps the message text the same in every language: a type named "Fire
        // Ball" sends "Fire Ball caught" whatever name the player sees.
        CJString caught(m_Name.GetEnglishString());
        caught += " caught";
        playfield->BroadcastMessageToAllBricks(CMessage(caught.GetCharPtr()));
        sprite->MarkForDeletion();
    }
    UpdateNext(sprite, flags);
}

void CPowerUpBase::CheckSync2() { CheckSyncNext(); }

void CPowerUpBase::HitPaddle(CLayeredSprite* ship)
{
    if (!ship)
        return;
    // A ship may touch the same capsule again before it activates; without this check it would be
    // listed twice, and so scored and powered up twice.
    for (CLayeredSprite* caught : m_CatchingShips)
        if (caught == ship)
            return;
    m_CatchingShips.Add(ship);
}

void CPowerUpBase::HitBall(CBallAI*) {}

void CPowerUpBase::ActivatePowerup(CActivateParams* params)
{
    if (!params)
        return;
    // Comes before the feedback, which adds the score for each ship in m_Ships and may take the
    // first one as the place where the name rises.
    params->ResolveShips();
    StandardActivatePowerup(params, ePlayActivationSound);
    // A target that is no ship (no ship behaviour) has no ship part to run.
    for (CLayeredSprite* ship : params->m_Ships)
        if (ship && ship->FindAttachedAIOfType(CPlayerAI::SGetClassInfo()))
            ActivateShipPortionOfPowerup(ship);
}

void CPowerUpBase::ActivateShipPortionOfPowerup(CLayeredSprite*) {}
bool CPowerUpBase::ActivateShipPortionOfPowerup(CActivateParams*) { return false; }
bool CPowerUpBase::CanBeUsedAsInstantBallPopwerUp() { return false; }
unsigned int CPowerUpBase::GetKarmaType() { return m_KarmaType; }

void CPowerUpBase::StandardActivatePowerup(CActivateParams* params, CActivateOption option)
{
    if (!params || params->m_Silent)
        return;
    // eNoSound matches neither branch, so the rest of the feedback still follows without a sound.
    if (option == ePlayActivationSound)
        CLayeredSprite::PlayAudio(m_ActivationSound);
    else if (option == ePlayScoreSound)
        CLayeredSprite::PlayAudio("Score.wav");
    // For an instant brick's ball the feedback ends with the sound: no board text, score or
    // floating name.
    if (params->m_pInstantBall)
        return;

    const CJString& name = m_Name.GetLocalString();
    CRivOZodeze* board = CRivOZodeze::Instance();
    board->Set(&name, CRivOZodeze::eMedium, 4.0f, false);
    if (m_CallAPowerUpInHUD)
        board->AddLine(&PowerUpString, CRivOZodeze::eSmall);

    CPlayfield* playfield = CPlayfield::Instance();
    // The full score is added once per target, not shared out: two ships catching a capsule worth
    // 100 lead to two calls with 100 each.
    for (CLayeredSprite* ship : params->m_Ships)
        if (ship)
            playfield->AddToScoreBySprite(ship, m_CollectionScore);

    // The flag governs the extra "Power Up" line and the rising name; the name on the board and
    // the score are given either way.
    if (!m_CallAPowerUpInHUD)
        return;
    // The name rises from the capsule, else from the first target ship, else from the first
    // ship in play; with none of them there is nowhere for it to rise from.
    const CSprite* from = m_pSprite;
    if (!from && params->m_Ships.GetCount())
        from = params->m_Ships[0];
    if (!from)
        from = playfield->GetSimulationData()->m_PlayerShips.GetFirst();
    if (from)
        CPrintPowerUpTextAI::SpawnPowerUpText(from->m_Position, name);
}

CJString CPowerUpBase::GetSpecialtyName()
{
    const CJString& specialty = m_SpecialtyName.GetLocalString();
    return specialty.ContainsSomething() ? specialty : m_Name.GetLocalString();
}

void CPowerUpBase::EditorDraw(CEditorDrawParams* params)
{
    if (!params || !params->m_pFrame || m_PrimarySequence == 0)
        return;
    CSequence* sequence = DefaultSequenceList.GetObject(m_PrimarySequence);
    // Besides a missing sequence this catches an empty one, for which the last-frame index below,
    // total minus one, would not exist.
    if (!sequence || sequence->GetTotalFrames() == 0)
        return;
    CFrame* frame = params->m_Animate ? sequence->GetpFrameAmbientAnimation(1.0f)
                                      : sequence->GetpFrame(sequence->GetTotalFrames() - 1);
    if (frame)
        params->m_pFrame->Blit(frame, params->m_X, params->m_Y, sequence->GetBlitType());
}

// ======================================================================================
// The registry
// ======================================================================================

CPowerUpTypeArray* CPowerUpTypeArray::Instance()
{
    static CPowerUpTypeArray s_Array;
    // The comma expression makes the build part of a static's initialisation, so it runs once, on
    // the first call, and s_Built is true whatever the build returns. Nothing reached from
    // BuildObjectList may call Instance(), because re-entering that initialisation is undefined
    // behaviour.
    static const bool s_Built = (s_Array.BuildObjectList("PowerUp", "Resources/Power Ups", 0), true);
    (void)s_Built;
    return &s_Array;
}

void CPowerUpTypeArray::RegisterAtStartUp() { Instance()->AddRemapLegacyNameEntry("No Power-Up", "!None"); }

CJString CPowerUpTypeArray::GetDisplayString(unsigned int i)
{
    CPowerUpBase* type = i < GetNumItems() ? GetObject(i) : nullptr;
    if (type && type->m_Name.GetLocalString().ContainsSomething())
        return type->m_Name.GetLocalString();
    return GetJString(i);
}

void CPowerUpTypeArray::CheatCharTyped(unsigned int character)
{
    if (CPlayfield::Instance()->GetSimulationData()->m_PlayerShips.GetCount() == 0)
        return;
    const unsigned int typed = unsigned(AsciiToUpper(int(character)));
    const unsigned int count = GetNumItems();
    // Each type keeps its own progress, so one character can advance or complete several codes at
    // once.
    for (unsigned int i = 0; i < count; ++i) {
        CPowerUpBase* type = GetObject(i);
        if (!type)
            continue;
        const CJString& code = type->m_CheatCode;
        const unsigned int length = code.GetLen();
        if (length == 0)
            continue;
        // Progress that no longer fits the code's length, as after the code was made shorter,
        // starts again at 0 and so never indexes past the end.
        const unsigned int progress = type->m_CheatCodeProgress < length ? type->m_CheatCodeProgress : 0;
        // A character that breaks a code starts it over; it is not tried as the code's first.
        if (unsigned(AsciiToUpper(code.GetCharacter(progress))) != typed) {
            // With the code "AAB", typing A, A, A, B does not activate it: the third A meets B and
            // resets the progress to 0, and the final B then fails against the first A.
            type->m_CheatCodeProgress = 0;
            continue;
        }
        type->m_CheatCodeProgress = progress + 1;
        if (type->m_CheatCodeProgress == length) {
            // Reset before activating, so the same code can be typed again from its first
            // character.
            type->m_CheatCodeProgress = 0;
            ActivateCheat(i);
        }
    }
}

void CPowerUpTypeArray::ActivateCheat(unsigned int i)
{
    CPowerUpBase* type = GetObject(i);
    if (!type)
        return;
    CPlayfield* playfield = CPlayfield::Instance();
    // With no ship in play GetFirst has nothing to give, and the constructor leaves the target
    // list empty for a null ship.
    CPowerUpBase::CActivateParams params(
        static_cast<CLayeredSprite*>(playfield->GetSimulationData()->m_PlayerShips.GetFirst()));
    // This is the registry's object and not a capsule, so m_pSprite is null and the rising name
    // starts from the target ship.
    type->ActivatePowerup(&params);
    playfield->CheatUsed(true);
}
