// CPooledClassBase: derive from it to give a class pooled new and sized delete.
// No data and no virtual operations; delete must see the object's real size.
#pragma once

#include <cstddef>

class CPooledClassBase {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer, std::size_t size);
};
