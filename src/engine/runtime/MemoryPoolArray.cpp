#include "runtime/MemoryPoolArray.h"

#include <mutex>

namespace {
CMemoryPoolArray* s_pInstance = nullptr;
constexpr uint32_t kPoolBlockBytes = 4000;
// The pools are the process-wide allocator of strings, arrays and pooled objects, and the music
// feeding thread allocates too (the blending ring buffers, its strings): the free lists are
// only ever touched under this lock, or the two threads tear them apart.
std::mutex s_PoolLock;
}  // namespace

CMemoryPoolArray::CMemoryPoolArray(uint32_t limit)
{
    m_LargestPooledSize = (limit + 3) & ~3u;
    m_PoolCount = (limit + 3) / 4 + 1;
    m_pPools = new CMemoryPool[m_PoolCount];
    for (uint32_t i = 0; i < m_PoolCount; ++i) {
        m_pPools[i].SetPieceSize(i == 0 ? 4 : 4 * i);
        m_pPools[i].SetBlockSize(kPoolBlockBytes);
    }
}

CMemoryPoolArray::~CMemoryPoolArray() { delete[] m_pPools; }

CMemoryPoolArray* CMemoryPoolArray::Instance()
{
    if (!s_pInstance) {
        s_pInstance = new CMemoryPoolArray(kDefaultLimit);
    }
    return s_pInstance;
}

void CMemoryPoolArray::DestroyInstance()
{
    if (!s_pInstance)
        return;
    delete s_pInstance;
    s_pInstance = nullptr;
}

void* CMemoryPoolArray::Allocate(uint32_t size)
{
    if (size <= m_LargestPooledSize) {
        std::lock_guard<std::mutex> lock(s_PoolLock);
        return m_pPools[GetPoolIndex(size)].Allocate();
    }
    return new char[size];
}

void CMemoryPoolArray::Free(void* pointer, uint32_t size)
{
    if (!pointer)
        return;
    if (size <= m_LargestPooledSize) {
        std::lock_guard<std::mutex> lock(s_PoolLock);
        m_pPools[GetPoolIndex(size)].Free(pointer);
    } else
        delete[] static_cast<char*>(pointer);
}

void CMemoryPoolArray::FreeToInstance(void* pointer, uint32_t size)
{
    if (!pointer)
        return;
    if (s_pInstance) {
        s_pInstance->Free(pointer, size);
        return;
    }
    // The pools are gone (static objects released after the exit hook): a pooled piece
    // lives in a block its destroyed pool kept because it was in use, so letting it go is
    // harmless and does not bring the pools back to life. Heap arrays are still freed.
    if (size > ((kDefaultLimit + 3) & ~3u))
        delete[] static_cast<char*>(pointer);
}
