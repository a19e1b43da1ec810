// The "Blend Amplify Light" blit mode: its lookups, global object and registrations.

#include "blit/BlitAmplifyLight.h"

#include "blit/BlitTypeList.h"
#include "runtime/Kestrovar.h"

unsigned short pAddAndClampRedLookup[1024];
unsigned short pAddAndClampGreenLookup[1024];
unsigned short pAddAndClampBlueLookup[1024];

CBlitAmplifyLight::CBlitAmplifyLight()
{
    for (unsigned int d = 0; d < 32; ++d) {
        for (unsigned int s = 0; s < 32; ++s) {
            // d + s * d / 31 rounded to nearest: d * (31 + s) / 31 is never halfway, so adding 15
            // before the integer division rounds it.
            unsigned int v = (d * (31 + s) + 15) / 31;
            if (v > 31)
                v = 31;
            pAddAndClampRedLookup[d * 32 + s] = static_cast<unsigned short>(v << 11);
            pAddAndClampGreenLookup[d * 32 + s] = static_cast<unsigned short>(v << 6);
            pAddAndClampBlueLookup[d * 32 + s] = static_cast<unsigned short>(v);
        }
    }
    // The strip tables are constant data. Where another mode already draws a pair the same way,
    // the very same function is registered.
    RegisterBlitFunction(8, 0, 8, 0, &CBlitLookup64K8To8::Blit);
    RegisterBlitFunction(16, 0, 16, 0, &CBlitNormal16To16::Blit);
    RegisterBlitFunction(24, 0, 24, 0, &CBlitTrans24To24::Blit);
    RegisterBlitFunction(32, 0, 24, 0, &CBlitTrans32To24::Blit);
    RegisterBlitFunction(32, 0, 32, 0, &CBlitNormal32To32::Blit);
    RegisterBlitFunction(8, 2, 8, 0, &CBlitAmplifyLight5Level8To8::Blit);
    RegisterBlitFunction(16, 4, 16, 0, &CBlitAmplifyLightRLE16To16::Blit);
    RegisterBlitFunction(24, 4, 24, 0, &CBlitTransRLE24To24::Blit);
}

CBlitAmplifyLight::~CBlitAmplifyLight() = default;

CBlitAmplifyLight BlendAmplifyLightBlit;

namespace {
void RegisterBlitter() { CBlitTypeList::Instance()->AddBlitType("Blend Amplify Light", &BlendAmplifyLightBlit); }
CKickStart s_KickStart(RegisterBlitter);
}  // namespace
