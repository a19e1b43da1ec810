// The "Blend Black Bias" and "Blend Test Light" blit modes: their global objects and registrations.

#include "blit/BlitBlackBias.h"

#include "blit/BlitTypeList.h"
#include "runtime/Kestrovar.h"

CBlitBlackBias::CBlitBlackBias()
{
    // The strip tables are constant data. Where "Transparent Mask" or "Normal" already draws a
    // pair the same way, the very same function is registered.
    RegisterBlitFunction(8, 0, 8, 0, &CBlitLookup64K8To8::Blit);
    RegisterBlitFunction(16, 0, 16, 0, &CBlitNormal16To16::Blit);
    RegisterBlitFunction(32, 0, 16, 0, &CBlitTrans32To16::Blit);
    RegisterBlitFunction(24, 0, 24, 0, &CBlitTrans24To24::Blit);
    RegisterBlitFunction(32, 0, 24, 0, &CBlitTrans32To24::Blit);
    RegisterBlitFunction(32, 0, 32, 0, &CBlitNormal32To32::Blit);
    RegisterBlitFunction(8, 2, 8, 0, &CBlitBlackBias5Level8To8::Blit);
    RegisterBlitFunction(16, 4, 16, 0, &CBlitTransRLE16To16::Blit);
    RegisterBlitFunction(24, 4, 24, 0, &CBlitTransRLE24To24::Blit);
}

CBlitBlackBias::~CBlitBlackBias() = default;

CBlitBlackBias BlackBiasBlit;
CBlitBlackBias BlendTestLightBlit;

namespace {
void RegisterBlitter()
{
    CBlitTypeList::Instance()->AddBlitType("Blend Black Bias", &BlackBiasBlit);
    CBlitTypeList::Instance()->AddBlitType("Blend Test Light", &BlendTestLightBlit);
}
CKickStart s_KickStart(RegisterBlitter);
}  // namespace
