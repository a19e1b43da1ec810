// Registrars that no code of any program refers to: a persistent class and a named blit mode,
// built into a library of their own. The blit tests find both by name, which holds only while
// every area's archive is linked whole (cmake/OrbArea.cmake).

#include "UnreferencedRegistrars.h"

#include "blit/Blit.h"
#include "blit/BlitTypeList.h"
#include "object/Object.h"
#include "runtime/Kestrovar.h"

namespace {

class CUnreferencedBlitMode : public CBlitType {
public:
    ~CUnreferencedBlitMode() override = default;
};

CUnreferencedBlitMode s_UnreferencedBlitMode;

void RegisterUnreferencedBlitMode()
{
    CBlitTypeList::Instance()->AddBlitType("Unreferenced Test Mode", &s_UnreferencedBlitMode);
}

CKickStart s_KickStart(&RegisterUnreferencedBlitMode);

}  // namespace

IMPLEMENT_PERSISTENT_CLASS(CUnreferencedTestClass, 1.0f)

void CUnreferencedTestClass::AddProperties() {}
