#include "runtime/Debug.h"

#include <cstdlib>

#include "runtime/MemoryPoolArray.h"

void DestroyMemoryPoolsAtExit() { CMemoryPoolArray::DestroyInstance(); }

namespace {
// Registered during static initialisation: at exit the pools go back to the heap. Pooled
// frees that come later (static objects destroyed after this runs) are absorbed by the
// pool array once it is gone.
const int s_RegisterPoolCleanup = (std::atexit(DestroyMemoryPoolsAtExit), 0);
}  // namespace
