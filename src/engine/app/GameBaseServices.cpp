// The services the areas above the application frame install.
#include "app/GameBaseServices.h"

namespace {
// Keeps one borrowed pointer per service table, null until its setter runs; each set replaces the
// previous pointer and frees nothing.
const CGameBaseWindowServices* s_pWindows = nullptr;
const CGameBaseLayoutServices* s_pLayouts = nullptr;
}  // namespace

void SetGameBaseWindowServices(const CGameBaseWindowServices* services) { s_pWindows = services; }
// Null before any install or after a removal, so test it before calling through it.
const CGameBaseWindowServices* GetGameBaseWindowServices() { return s_pWindows; }
void SetGameBaseLayoutServices(const CGameBaseLayoutServices* services) { s_pLayouts = services; }
const CGameBaseLayoutServices* GetGameBaseLayoutServices() { return s_pLayouts; }
