// The "Blit As Shadow" blit mode: its global object and registrations.

#include "blit/BlitAsShadow.h"

#include "blit/BlitTypeList.h"
#include "runtime/Kestrovar.h"

CBlitAsShadow::CBlitAsShadow()
{
    // The strip tables are constant data; the translucent ones hold the opacity-scaled shadow
    // strips, so a shadow drawn below full opacity is a fainter shadow.
    RegisterBlitFunction(16, 4, 16, 0, &CBlitAsShadowRLE16To16::Blit);
    RegisterBlitFunction(32, 0, 32, 0, &CBlitAsShadow32To32::Blit);
}

CBlitAsShadow::~CBlitAsShadow() = default;

CBlitAsShadow BlitAsShadowBlit;

namespace {
void RegisterBlitter() { CBlitTypeList::Instance()->AddBlitType("Blit As Shadow", &BlitAsShadowBlit); }
CKickStart s_KickStart(RegisterBlitter);
}  // namespace
