// CMemoryPoolArray: the process-wide set of memory pools, one per 4-byte size class.
// Sizes above the limit go to the heap; freeing always passes the size given to Allocate.
// Allocate and Free may be called from any thread.
#pragma once

#include <cstdint>

#include "runtime/MemoryPool.h"

class CMemoryPoolArray {
public:
    static constexpr uint32_t kDefaultLimit = 500;

    explicit CMemoryPoolArray(uint32_t limit);
    ~CMemoryPoolArray();
    CMemoryPoolArray(const CMemoryPoolArray&) = delete;
    CMemoryPoolArray& operator=(const CMemoryPoolArray&) = delete;

    // The singleton, created with the limit 500 (126 pools) on first use.
    static CMemoryPoolArray* Instance();
    static void DestroyInstance();

    void* Allocate(uint32_t size);
    void Free(void* pointer, uint32_t size);   // null does nothing

    // Frees through the singleton, or, once it has been destroyed (at process exit),
    // lets pooled pieces go harmlessly; heap arrays are still freed.
    static void FreeToInstance(void* pointer, uint32_t size);

    uint32_t GetLargestPooledSize() const { return m_LargestPooledSize; }
    uint32_t GetPoolCount() const { return m_PoolCount; }
    const CMemoryPool& GetPool(uint32_t index) const { return m_pPools[index]; }
    static uint32_t GetPoolIndex(uint32_t size) { return (size + 3) / 4; }

private:
    uint32_t m_LargestPooledSize;
    uint32_t m_PoolCount;
    CMemoryPool* m_pPools;
};
