#include "runtime/MemoryPool.h"

#include <cstddef>
#include <cstring>

namespace {

// Each block starts with a header holding the link to the previous block; the header is
// as wide as the strictest alignment so pieces keep the heap's alignment.
constexpr uint32_t kBlockHeader = alignof(std::max_align_t);

// Links are read and written through memcpy: a piece of 12 or 20 bytes is only 4-aligned.
void* LoadLink(const void* where)
{
    void* link;
    std::memcpy(&link, where, sizeof(link));
    return link;
}

void StoreLink(void* where, void* link) { std::memcpy(where, &link, sizeof(link)); }

// Blocks of pools destroyed while pieces were still in use: they must stay allocated, and
// staying reachable from here keeps them from being taken for leaks.
void* s_pOrphanedBlocks = nullptr;

}  // namespace

CMemoryPool::CMemoryPool()
    : m_PieceSize(4), m_pBlockList(nullptr), m_pFreeList(nullptr), m_PiecesPerBlock(64),
      m_TotalPieces(0), m_PiecesInUse(0)
{
}

CMemoryPool::~CMemoryPool()
{
    void* block = m_pBlockList;
    if (m_PiecesInUse == 0) {
        while (block) {
            void* previous = LoadLink(block);
            delete[] static_cast<char*>(block);
            block = previous;
        }
    } else if (block) {
        // Pieces still refer to these blocks: hand the whole chain to the orphan list.
        void* last = block;
        while (void* previous = LoadLink(last))
            last = previous;
        StoreLink(last, s_pOrphanedBlocks);
        s_pOrphanedBlocks = block;
    }
    m_pBlockList = nullptr;
    m_pFreeList = nullptr;
}

void CMemoryPool::SetPieceSize(uint32_t size) { m_PieceSize = size < 4 ? 4 : size; }

void CMemoryPool::SetBlockSize(uint32_t bytes)
{
    m_PiecesPerBlock = bytes / m_PieceSize;
    if (m_PiecesPerBlock == 0)
        m_PiecesPerBlock = 1;  // a block always holds at least one piece
}

uint32_t CMemoryPool::GetStride() const
{
    // A free piece holds a pointer; pieces smaller than a pointer take a pointer's room.
    return m_PieceSize < sizeof(void*) ? uint32_t(sizeof(void*)) : m_PieceSize;
}

void CMemoryPool::AllocateBlock()
{
    const uint32_t stride = GetStride();
    char* block = new char[size_t(kBlockHeader) + size_t(m_PiecesPerBlock) * stride];
    StoreLink(block, m_pBlockList);
    m_pBlockList = block;

    char* first = block + kBlockHeader;
    for (uint32_t i = 0; i < m_PiecesPerBlock; ++i) {
        char* piece = first + size_t(i) * stride;
        StoreLink(piece, i + 1 < m_PiecesPerBlock ? piece + stride : nullptr);
    }
    m_pFreeList = first;
    m_TotalPieces += m_PiecesPerBlock;
}

void* CMemoryPool::Allocate()
{
    if (!m_pFreeList)
        AllocateBlock();
    void* piece = m_pFreeList;
    m_pFreeList = LoadLink(piece);
    ++m_PiecesInUse;
    return piece;
}

void CMemoryPool::Free(void* piece)
{
    if (!piece)
        return;
    StoreLink(piece, m_pFreeList);
    m_pFreeList = piece;
    --m_PiecesInUse;
}

uint32_t CMemoryPool::GetBlockCount() const
{
    uint32_t count = 0;
    for (void* block = m_pBlockList; block; block = LoadLink(block))
        ++count;
    return count;
}
