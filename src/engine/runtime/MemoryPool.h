// CMemoryPool: hands out pieces of one size from blocks taken from the heap.
// Pieces go back to the pool's free list, never to the heap, until the pool is destroyed.
#pragma once

#include <cstdint>

class CMemoryPool {
public:
    CMemoryPool();
    ~CMemoryPool();
    CMemoryPool(const CMemoryPool&) = delete;
    CMemoryPool& operator=(const CMemoryPool&) = delete;

    void SetPieceSize(uint32_t size);    // max(size, 4)
    void SetBlockSize(uint32_t bytes);   // pieces per block = bytes / piece size

    void* Allocate();
    void Free(void* piece);

    uint32_t GetPieceSize() const { return m_PieceSize; }
    uint32_t GetPiecesPerBlock() const { return m_PiecesPerBlock; }
    uint32_t GetTotalPieces() const { return m_TotalPieces; }
    uint32_t GetPiecesInUse() const { return m_PiecesInUse; }
    uint32_t GetBlockCount() const;

private:
    void AllocateBlock();
    uint32_t GetStride() const;

    uint32_t m_PieceSize;
    void* m_pBlockList;       // newest block; each block's first word links to the previous one
    void* m_pFreeList;        // first free piece; each free piece's first word links to the next
    uint32_t m_PiecesPerBlock;
    uint32_t m_TotalPieces;
    uint32_t m_PiecesInUse;
};
