// The "Normal" blit mode: its global instance and its registrations.

#include "blit/BlitNormal.h"

#include "blit/BlitTypeList.h"
#include "runtime/Kestrovar.h"

CBlitNormal::CBlitNormal()
{
    // 8-, 16-, 24- and 32-bit plain sources, then the five-level and the alpha-stream sources.
    // Where "Transparent Mask" already draws a pair as a plain copy, the very same function is
    // registered.
    RegisterBlitFunction(8, 0, 8, 0, &CBlitNormal8To8::Blit);
    RegisterBlitFunction(8, 0, 16, 0, &CBlitNormal8To16::Blit);
    RegisterBlitFunction(8, 0, 24, 0, &CBlitNormal8To24::Blit);
    RegisterBlitFunction(8, 0, 32, 0, &CBlitNormal8To32::Blit);
    RegisterBlitFunction(16, 0, 8, 0, &CBlitNormal16To8::Blit);
    RegisterBlitFunction(16, 0, 16, 0, &CBlitNormal16To16::Blit);
    RegisterBlitFunction(16, 0, 24, 0, &CBlitNormal16To24::Blit);
    RegisterBlitFunction(16, 0, 32, 0, &CBlitTrans16To32::Blit);
    RegisterBlitFunction(24, 0, 8, 0, &CBlitNormal24To8::Blit);
    RegisterBlitFunction(24, 0, 16, 0, &CBlitNormal24To16::Blit);
    RegisterBlitFunction(24, 0, 24, 0, &CBlitTrans24To24::Blit);
    RegisterBlitFunction(24, 0, 32, 0, &CBlitTrans24To32::Blit);
    RegisterBlitFunction(32, 0, 16, 0, &CBlitNormal32To16::Blit);
    RegisterBlitFunction(32, 0, 24, 0, &CBlitNormal32To24::Blit);
    RegisterBlitFunction(32, 0, 32, 0, &CBlitNormal32To32::Blit);
    RegisterBlitFunction(8, 2, 8, 0, &CBlitTrans5Level8To8::Blit);
    RegisterBlitFunction(8, 2, 16, 0, &CBlitTrans5Level8To16::Blit);
    RegisterBlitFunction(16, 4, 16, 0, &CBlitTransRLE16To16::Blit);
    RegisterBlitFunction(16, 4, 24, 0, &CBlitNormalRLE16To24::Blit);
    RegisterBlitFunction(16, 4, 32, 0, &CBlitTransRLE16To32::Blit);
}

CBlitNormal::~CBlitNormal() = default;

CBlitNormal BlitNormal;

namespace {
void RegisterBlitter() { CBlitTypeList::Instance()->AddBlitType("Normal", &BlitNormal); }
CKickStart s_KickStart(RegisterBlitter);
}  // namespace
