// Tests of the memory pools: size classes, block growth, reuse and pooled classes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "runtime/MemoryPool.h"
#include "runtime/MemoryPoolArray.h"
#include "runtime/PooledClassBase.h"

// Sizes round up to a multiple of four and the quotient picks the pool, so pool 125 holds 500-byte
// pieces and 126 pools cover 0 to 500. Size 0 has a pool of its own, which still hands out real
// 4-byte pieces.
TEST(MemoryPoolArray, SizeClasses)
{
    CMemoryPoolArray pools(CMemoryPoolArray::kDefaultLimit);
    EXPECT_EQ(pools.GetPoolCount(), 126u);
    EXPECT_EQ(pools.GetLargestPooledSize(), 500u);

    struct Case {
        uint32_t size;
        int pool;  // -1: the heap
    };
    // The sizes sit on both sides of the class edges: 4 stays in pool 1, 5 rounds up to 8 and
    // moves to pool 2, 497 rounds up to 500 in pool 125, and 501 is past the largest class.
    const Case cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}, {497, 125}, {500, 125}, {501, -1}, {4096, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<uint32_t> before;
        for (uint32_t i = 0; i < pools.GetPoolCount(); ++i)
            before.push_back(pools.GetPool(i).GetPiecesInUse());
        void* p = pools.Allocate(c.size);
        ASSERT_NE(p, nullptr);
        std::memset(p, 0xAB, c.size);  // the whole size is usable
        // One allocation may change one count by one. For the heap sizes the expected pool is -1,
        // which matches no index, so every count must stay as it was.
        for (uint32_t i = 0; i < pools.GetPoolCount(); ++i)
            EXPECT_EQ(pools.GetPool(i).GetPiecesInUse(), before[i] + (int(i) == c.pool ? 1u : 0u)) << "pool " << i;
        // The caller passes the size back, and it has to be the size that was allocated, because
        // it is what leads to the owning pool.
        pools.Free(p, c.size);
        for (uint32_t i = 0; i < pools.GetPoolCount(); ++i)
            EXPECT_EQ(pools.GetPool(i).GetPiecesInUse(), before[i]);
    }
    pools.Free(nullptr, 12);

    // Piece sizes and pieces per block of the 4000-byte blocks.
    EXPECT_EQ(pools.GetPool(0).GetPieceSize(), 4u);
    // 4000 / 4 gives 1000 pieces per block, and 4000 / 500 gives 8 for the largest class.
    EXPECT_EQ(pools.GetPool(0).GetPiecesPerBlock(), 1000u);
    EXPECT_EQ(pools.GetPool(1).GetPiecesPerBlock(), 1000u);
    EXPECT_EQ(pools.GetPool(3).GetPieceSize(), 12u);
    EXPECT_EQ(pools.GetPool(125).GetPieceSize(), 500u);
    EXPECT_EQ(pools.GetPool(125).GetPiecesPerBlock(), 8u);

    // A limit that is no multiple of four is rounded up: 10 becomes 12, which needs the pools for
    // 0, 4, 8 and 12 bytes.
    CMemoryPoolArray odd(10);
    EXPECT_EQ(odd.GetLargestPooledSize(), 12u);
    EXPECT_EQ(odd.GetPoolCount(), 4u);
}

TEST(MemoryPool, BlocksFillAndPiecesAreReusedLastFreedFirst)
{
    CMemoryPool pool;
    EXPECT_EQ(pool.GetPiecesPerBlock(), 64u);
    // A piece is never smaller than four bytes, so a request for 1 becomes 4 and a 4000-byte block
    // then holds 1000 pieces.
    pool.SetPieceSize(1);
    EXPECT_EQ(pool.GetPieceSize(), 4u);
    pool.SetBlockSize(4000);

    std::vector<void*> pieces;
    std::set<void*> distinct;
    // The first 1000 pieces fill one block exactly, and the set shows that no address came twice.
    // The next piece forces a second block, so the total doubles to 2000 while 1001 are in use.
    for (int i = 0; i < 1000; ++i) {
        pieces.push_back(pool.Allocate());
        distinct.insert(pieces.back());
    }
    EXPECT_EQ(distinct.size(), 1000u);
    EXPECT_EQ(pool.GetBlockCount(), 1u);
    EXPECT_EQ(pool.GetTotalPieces(), 1000u);
    pieces.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    EXPECT_EQ(pool.GetTotalPieces(), 2000u);
    EXPECT_EQ(pool.GetPiecesInUse(), 1001u);

    void* a = pieces[10];
    void* b = pieces[20];
    // Freed pieces come back in reverse order: b was freed last and returns first. Both addresses
    // are then in use again, so the loop below frees each piece once.
    pool.Free(a);
    pool.Free(b);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.Allocate(), a);
    for (void* p : pieces)
        pool.Free(p);
    EXPECT_EQ(pool.GetPiecesInUse(), 0u);
    EXPECT_EQ(pool.GetBlockCount(), 2u);  // memory of a pool only grows
}

TEST(MemoryPool, PiecesOfOddSizesDoNotOverlap)
{
    for (uint32_t size : {4u, 8u, 12u, 20u, 500u}) {
        SCOPED_TRACE(size);
        CMemoryPool pool;
        pool.SetPieceSize(size);
        pool.SetBlockSize(4000);
        std::vector<unsigned char*> pieces;
        // Three blocks' worth of pieces also covers the step from one block to the next; at 500
        // bytes that is 24 pieces.
        for (uint32_t i = 0; i < 3 * pool.GetPiecesPerBlock(); ++i) {
            auto* p = static_cast<unsigned char*>(pool.Allocate());
            std::memset(p, int(i & 0xFF), size);
            pieces.push_back(p);
        }
        // Checking starts after all pieces are filled, so a later fill that ran into an earlier
        // piece would show as a wrong mark.
        for (uint32_t i = 0; i < pieces.size(); ++i)
            for (uint32_t j = 0; j < size; ++j)
                ASSERT_EQ(pieces[i][j], i & 0xFF);
        for (unsigned char* p : pieces)
            pool.Free(p);
    }
}

TEST(MemoryPool, DestroyedWhilePiecesAreInUseKeepsItsBlocks)
{
    // Declared outside the scope because the pointer must outlive the pool.
    char* piece;
    {
        CMemoryPool pool;
        pool.SetPieceSize(16);
        piece = static_cast<char*>(pool.Allocate());
        std::strcpy(piece, "still here");
    }
    // The block is still allocated (the address sanitiser would report a freed one).
    EXPECT_STREQ(piece, "still here");
    std::strcpy(piece, "written");
    EXPECT_STREQ(piece, "written");
}

namespace {
// The virtual destructor matters: it lets a delete through this base pass the size of the real
// object to the pool.
struct CPooledThing : public CPooledClassBase {
    virtual ~CPooledThing() = default;
    int m_Value = 7;
};
// The nine doubles push the object into a different size class from its base.
struct CBiggerPooledThing : public CPooledThing {
    double m_Values[9] = {};
};
}  // namespace

TEST(PooledClassBase, NewAndDeleteUseThePoolOfTheObjectsSize)
{
    CMemoryPoolArray* pools = CMemoryPoolArray::Instance();
    ASSERT_EQ(pools, CMemoryPoolArray::Instance());
    const uint32_t smallPool = CMemoryPoolArray::GetPoolIndex(sizeof(CPooledThing));
    const uint32_t bigPool = CMemoryPoolArray::GetPoolIndex(sizeof(CBiggerPooledThing));
    ASSERT_NE(smallPool, bigPool);
    // The instance is shared by the whole process and may already have pieces in use, so the test
    // compares against counts taken beforehand.
    const uint32_t smallBefore = pools->GetPool(smallPool).GetPiecesInUse();
    const uint32_t bigBefore = pools->GetPool(bigPool).GetPiecesInUse();

    CPooledThing* small = new CPooledThing;
    CPooledThing* big = new CBiggerPooledThing;  // deleted through the base: the size is the real one
    EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % alignof(CPooledThing), 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(big) % alignof(CBiggerPooledThing), 0u);
    EXPECT_EQ(pools->GetPool(smallPool).GetPiecesInUse(), smallBefore + 1);
    EXPECT_EQ(pools->GetPool(bigPool).GetPiecesInUse(), bigBefore + 1);
    delete small;
    delete big;
    EXPECT_EQ(pools->GetPool(smallPool).GetPiecesInUse(), smallBefore);
    EXPECT_EQ(pools->GetPool(bigPool).GetPiecesInUse(), bigBefore);
}

// The music feeding thread allocates from the same pools as the game: pieces handed out while
// another thread allocates and frees must stay whole and never be handed out twice.
TEST(MemoryPoolArray, TwoThreadsAllocatingAndFreeingAtOnceKeepTheirPiecesWhole)
{
    CMemoryPoolArray pools(CMemoryPoolArray::kDefaultLimit);
    std::atomic<int> ready{0};
    auto churn = [&pools, &ready](unsigned char mark, bool* whole) {
        // Both threads start together, so that their work overlaps.
        ready.fetch_add(1);
        // Spins until both threads have arrived, so churn must run on exactly two threads; a
        // single call would never leave this loop.
        while (ready.load() < 2) {
        }
        std::vector<unsigned char*> held;
        for (int round = 0; round < 20000; ++round) {
            for (uint32_t size : {12u, 24u, 64u}) {
                auto* piece = static_cast<unsigned char*>(pools.Allocate(size));
                std::memset(piece, mark, size);
                held.push_back(piece);
            }
            // Each round adds three pieces, so the list reaches 60 after 20 rounds. It is then
            // emptied completely, which keeps index modulo 3 in step with the sizes 12, 24 and 64.
            if (held.size() >= 60) {
                for (size_t i = 0; i < held.size(); ++i) {
                    const uint32_t size = i % 3 == 0 ? 12u : i % 3 == 1 ? 24u : 64u;
                    // The threads write different marks, so a piece handed to both would carry a
                    // foreign byte here.
                    for (uint32_t b = 0; b < size; ++b)
                        if (held[i][b] != mark)
                            *whole = false;
                    pools.Free(held[i], size);
                }
                held.clear();
            }
        }
        for (size_t i = 0; i < held.size(); ++i)
            pools.Free(held[i], i % 3 == 0 ? 12u : i % 3 == 1 ? 24u : 64u);
    };
    // Each thread writes only its own flag, and the flags are read after the join, so they need no
    // lock.
    bool firstWhole = true;
    bool secondWhole = true;
    std::thread other(churn, (unsigned char)0x5A, &secondWhole);
    churn(0xA5, &firstWhole);
    other.join();
    EXPECT_TRUE(firstWhole);
    EXPECT_TRUE(secondWhole);
    // Everything has been freed, so a count other than zero would mean that an update was lost
    // between the threads.
    for (uint32_t i = 0; i < pools.GetPoolCount(); ++i)
        EXPECT_EQ(pools.GetPool(i).GetPiecesInUse(), 0u) << "pool " << i;
}
