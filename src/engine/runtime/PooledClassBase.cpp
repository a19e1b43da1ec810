/*
 * Routes new and delete of derived classes to CMemoryPoolArray, passing the byte size both times.
 */
#include "runtime/PooledClassBase.h"

#include "runtime/MemoryPoolArray.h"

void* CPooledClassBase::operator new(std::size_t size)
{
    return CMemoryPoolArray::Instance()->Allocate(uint32_t(size));
}

void CPooledClassBase::operator delete(void* pointer, std::size_t size)
{
    CMemoryPoolArray::FreeToInstance(pointer, uint32_t(size));
}
