// Storage and helpers shared by every instance of the generic containers.
#include "runtime/List.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/Fatal.h"
#include "runtime/Hal.h"
#include "runtime/MemoryPoolArray.h"

uint32_t g_SlowListGrowWarningCount = 0;

namespace {

constexpr uint32_t kSlowListGrowWarningThreshold = 1000;

}  // namespace

void* ArrayPODAllocateStorage(size_t bytes)
{
    if (bytes > 0xFFFFFFFFu) {
        // Beyond what the pools can be asked for: straight from the heap.
        void* p = std::malloc(bytes);
        if (!p)
            FatalSystemMessage("Out of Memory", "An array could not be enlarged.");
        return p;
    }
    return CMemoryPoolArray::Instance()->Allocate(uint32_t(bytes));
}

void ArrayPODFreeStorage(void* storage, size_t bytes)
{
    if (!storage)
        return;
    if (bytes > 0xFFFFFFFFu) {
        std::free(storage);
        return;
    }
    // Arrays held by static objects may be released after the pools are gone at exit.
    CMemoryPoolArray::FreeToInstance(storage, uint32_t(bytes));
}

void SlowListGrowWarningFunction()
{
    ++g_SlowListGrowWarningCount;
    if (g_SlowListGrowWarningCount > kSlowListGrowWarningThreshold)
        HalOutputDebugString("Warning: A CList is bing used to store items and is causing non-pooled "
                             "memory allocations. If posable, replace it with a CArrayPOD which is "
                             "more efficent ");
}

void ArrayMoveFunc(void* base, uint32_t elementSize, uint32_t to, uint32_t from)
{
    if (to == from || !base || elementSize == 0)
        return;
    unsigned char* b = static_cast<unsigned char*>(base);
    size_t s = elementSize;
    if (from < to)
        std::rotate(b + from * s, b + (from + 1) * s, b + (size_t(to) + 1) * s);
    else
        std::rotate(b + to * s, b + from * s, b + (size_t(from) + 1) * s);
}
