// The gun brick and its style sheet.
#include "game/bricks/BrickGun.h"

#include "game/core/LayeredSprite.h"
#include "image/Sequence.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"
#include "runtime/LocalizedText.h"
#include "runtime/MiscMath.h"

// Shows a gun's aim by choosing the frame of its first layer from m_Angle. The start, the tick and
// the editor's drawing each recompute the frame through SetFrameFromAngle, so code that turns the
// gun only has to change the angle.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetGun, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickGun, 0.0f)

namespace {

CTranslatedJString s_GunName("Gun");

}  // namespace

void CBrickStyleSheetGun::AddProperties() {}
CBrickStyleSheetGun::CBrickStyleSheetGun() { InitProperties(); }
CBrickStyleSheetGun::~CBrickStyleSheetGun() { FreeProperties(); }
CClassInfo* CBrickStyleSheetGun::GetBrickClass() const { return CBrickGun::SGetClassInfo(); }

void CBrickGun::AddProperties()
{
    using C = CBrickGun;
    auto d = Declare<C>();
    // Kept in radians; the editor shows degrees.
    d.Float("Angle", &C::m_Angle).Units("Degrees").DisplayFormula(&RadToDegFormula);
}

CBrickGun::CBrickGun() { InitProperties(); }
CBrickGun::~CBrickGun() { FreeProperties(); }
CJString CBrickGun::GetFriendlyName() { return s_GunName; }
CClassInfo* CBrickGun::GetClassInfoForStyleSheet() const { return CBrickStyleSheetGun::SGetClassInfo(); }

void CBrickGun::InitializeBrick()
{
    CBrickNearlyIndestructible::InitializeBrick();
    SetFrameFromAngle();
}

void CBrickGun::UpdateBrick()
{
    CBrickNearlyIndestructible::UpdateBrick();
    // Running after the base tick gives the angle the last word on the frame.
    SetFrameFromAngle();
}

void CBrickGun::EditorDraw(CBrickBaseEditorDrawParams* params)
{
    // The frame is set before drawing so that an angle just edited shows at once.
    SetFrameFromAngle();
    CBrickNearlyIndestructible::EditorDraw(params);
}

void CBrickGun::SetFrameFromAngle()
{
    CSpriteLayer* layer = m_pOwnerSprite ? m_pOwnerSprite->GetLayer(0) : nullptr;
    CSequence* sequence = layer ? layer->GetSequence() : nullptr;
    const unsigned int frames = sequence ? sequence->GetTotalFrames() : 0;
    if (frames == 0)
        return;
    // Half a frame on, so the truncating frame index picks the nearest direction.
    float fraction = 0.5f / float(frames) + Normalize0To2PI(m_Angle) / MM_2PI;
    // The half frame can carry the sum past 1. With 8 frames, an angle of 0.99 turns gives 0.0625
    // + 0.99 = 1.0525, which wraps to 0.0525 and so to frame 0.
    for (int i = 0; i < 2 && fraction >= 1.0f; ++i)
        fraction -= 1.0f;
    layer->SetCurFrame(fraction);
}
