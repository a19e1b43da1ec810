// The "Transparent Mask" blit mode: its global instance, the clamp table and its registrations.

#include "blit/BlitTrans.h"

#include "blit/BlitTypeList.h"
#include "runtime/Kestrovar.h"

// Builds the one BlitTrans object during static initialisation. Its constructor fills the clamp
// table first and then registers a Blit function for each supported pair of source and destination
// formats. The kickstart at the end carries the callback that lists the mode in CBlitTypeList. It
// has to stay below BlitTrans, because objects in one file are built in the order of their
// definitions.
void BlitFillClamp512To255()
{
    // Two bytes add up to at most 510, so 512 entries cover such a sum: 200 + 100 = 300 reads 255,
    // while 254 reads 254.
    for (unsigned int i = 0; i < 512; ++i)
        g_Clamp512To255[i] = i <= 254 ? i : 255;
}

CBlitTrans::CBlitTrans()
{
    BlitFillClamp512To255();
    // The strip tables are constant data, complete before any constructor runs.
    RegisterBlitFunction(8, 0, 8, 0, &CBlitTrans8To8::Blit);
    RegisterBlitFunction(8, 0, 16, 0, &CBlitTrans8To16::Blit);
    RegisterBlitFunction(8, 0, 24, 0, &CBlitTrans8To24::Blit);
    RegisterBlitFunction(8, 0, 32, 0, &CBlitTrans8To32::Blit);
    RegisterBlitFunction(16, 0, 16, 0, &CBlitTrans16To16::Blit);
    RegisterBlitFunction(16, 0, 24, 0, &CBlitTrans16To24::Blit);
    RegisterBlitFunction(16, 0, 32, 0, &CBlitTrans16To32::Blit);
    RegisterBlitFunction(24, 0, 24, 0, &CBlitTrans24To24::Blit);
    RegisterBlitFunction(24, 0, 32, 0, &CBlitTrans24To32::Blit);
    RegisterBlitFunction(32, 0, 24, 0, &CBlitTrans32To24::Blit);
    RegisterBlitFunction(32, 0, 32, 0, &CBlitTrans32To32::Blit);
    RegisterBlitFunction(32, 0, 16, 0, &CBlitTrans32To16::Blit);
    // The second argument is the source's compression: 2 goes to the five-level run-length
    // template, 4 to the alpha run-length one.
    RegisterBlitFunction(8, 2, 8, 0, &CBlitTrans5Level8To8::Blit);
    RegisterBlitFunction(8, 2, 16, 0, &CBlitTrans5Level8To16::Blit);
    RegisterBlitFunction(16, 4, 16, 0, &CBlitTransRLE16To16::Blit);
    RegisterBlitFunction(16, 4, 32, 0, &CBlitTransRLE16To32::Blit);
    RegisterBlitFunction(24, 4, 24, 0, &CBlitTransRLE24To24::Blit);
    RegisterBlitFunction(24, 4, 32, 0, &CBlitTransRLE24To32::Blit);
}

CBlitTrans::~CBlitTrans() = default;

CBlitTrans BlitTrans;

namespace {
// The name must match its entry in CBlitTypeList::s_StandardNames, apart from case; another
// spelling would rank after the standard modes.
void RegisterBlitter() { CBlitTypeList::Instance()->AddBlitType("Transparent Mask", &BlitTrans); }
CKickStart s_KickStart(RegisterBlitter);
}  // namespace
