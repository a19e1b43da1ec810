// The gun plug-in and the gun angle of any brick.
#include "game/script/BrickPlugInGun.h"

#include <cmath>

#include "game/bricks/BrickGun.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "image/FrameInterface.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"
#include "runtime/MiscMath.h"

// Draws a turret frame chosen by angle over its brick, and gives other code one way to read and
// set the gun angle of any brick. A CBrickGun holds the angle itself; for other bricks it lives in
// a gun plug-in on their script. The static accessors test for CBrickGun first, so reads and
// writes agree on where the angle is kept.
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInGun, 1.0f)

void CBrickPlugInGun::AddProperties()
{
    using C = CBrickPlugInGun;
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Gun Sequence", &C::m_GunSequence, &DefaultSequenceList)
        .Default("Effects/Shooter Brick Overlay");
    // Kept in radians; the editor shows degrees.
    d.Float("Angle", &C::m_Angle).Units("Degrees").DisplayFormula(&RadToDegFormula);
}

CBrickPlugInGun::CBrickPlugInGun() { InitProperties(); }
CBrickPlugInGun::~CBrickPlugInGun() { FreeProperties(); }

unsigned int CBrickPlugInGun::FrameForAngle(float angle, unsigned int frames)
{
    // The frames divide a full turn evenly, starting at angle 0, and the nearest one is taken.
    // With 32 frames, pi / 2 gives 8 and -pi / 2 wraps to 24. An angle of 6.2 gives about 31.6,
    // which rounds to 32, one past the end, and so becomes frame 0 again.
    const float turn = Normalize0To2PI(angle) / MM_2PI;
    const long index = std::lrint(float(frames) * turn);
    return index >= 0 && (unsigned long)index < frames ? unsigned(index) : 0u;
}

void CBrickPlugInGun::Draw(CDrawParams* params)
{
    CLayeredSprite* sprite = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr;
    CSequence* sequence = m_GunSequence ? GetSequenceListItem(m_GunSequence) : nullptr;
    if (!sprite || !sequence || !params || !params->m_pFrame)
        return;
    // A sequence without frames has no turret to show.
    const unsigned int frames = sequence->GetTotalFrames();
    if (frames == 0)
        return;
    if (CFrame* frame = sequence->GetpFrame(FrameForAngle(m_Angle, frames)))
        params->m_pFrame->Blit(frame, sprite->m_DrawnPosition.x, sprite->m_DrawnPosition.y, sequence->GetBlitType());
}

CBrickPlugInGun* CBrickPlugInGun::GetOrAddGunPlugIn(CBrickBase* brick)
{
    if (!brick)
        return nullptr;
    if (auto* gun = static_cast<CBrickPlugInGun*>(brick->HasPlugIn(SGetClassInfo())))
        return gun;
    auto* gun = new CBrickPlugInGun;
    // Gives the new plug-in its declared defaults, among them the overlay sequence that Draw
    // needs.
    gun->ResetToDefault();
    brick->GetScriptRoot()->AddPlugIn(gun);
    return gun;
}

float CBrickPlugInGun::GetGunAngle(CBrickBase* brick)
{
    if (auto* gunBrick = dynamic_cast<CBrickGun*>(brick))
        return gunBrick->m_Angle;
    // Reading can change the brick here: one without a gun plug-in gets one. PeekGunAngle reads
    // the same angle and adds nothing.
    CBrickPlugInGun* gun = GetOrAddGunPlugIn(brick);
    return gun ? gun->m_Angle : 0.0f;
}

float CBrickPlugInGun::PeekGunAngle(CBrickBase* brick)
{
    if (auto* gunBrick = dynamic_cast<CBrickGun*>(brick))
        return gunBrick->m_Angle;
    auto* gun = brick ? static_cast<CBrickPlugInGun*>(brick->HasPlugIn(SGetClassInfo())) : nullptr;
    return gun ? gun->m_Angle : 0.0f;
}

void CBrickPlugInGun::SetGunAngle(CBrickBase* brick, float angle)
{
    if (auto* gunBrick = dynamic_cast<CBrickGun*>(brick)) {
        gunBrick->m_Angle = angle;
        return;
    }
    if (CBrickPlugInGun* gun = GetOrAddGunPlugIn(brick))
        gun->m_Angle = angle;
}
