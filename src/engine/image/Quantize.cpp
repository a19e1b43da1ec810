// The colour quantiser: median-cut style splitting of the 64 x 64 x 64 histogram at the cut
// that leaves the least total squared error, largest error first.

#include "image/Quantize.h"

#include <cstddef>
#include <cstdint>
#include <new>

#include "image/ColorHistogram.h"

namespace {
constexpr int kLevels = 64;
constexpr uint32_t kMaxPriority = 4294967295u;
// No image can give more boxes than it has occupied cells.
constexpr unsigned int kMaxBoxes = kLevels * kLevels * kLevels;

// A box of colour space: x is blue >> 2, y green >> 2, z red >> 2; bounds inclusive.
struct CQuantBox {
    uint32_t m_Priority;
    uint64_t m_Count;
    uint64_t m_SumSquares;  // sum of count * (x^2 + y^2 + z^2)
    uint64_t m_Sum[3];      // sums of count * x, y, z
    int m_Lo[3];
    int m_Hi[3];
};

// Per-slice totals along one axis.
struct CSliceSums {
    uint64_t m_Count;
    uint64_t m_SumSquares;
    uint64_t m_Sum[3];
};

class CQuantizer {
public:
    explicit CQuantizer(const uint32_t* counts) : m_pCounts(counts) {}

    uint32_t Cell(int x, int y, int z) const { return m_pCounts[(x * kLevels + y) * kLevels + z]; }

    // Shrinks the box to the bounding box of its non-empty cells; false when it has none.
    bool Shrink(CQuantBox* box) const
    {
        int lo[3] = {kLevels, kLevels, kLevels};
        int hi[3] = {-1, -1, -1};
        for (int x = box->m_Lo[0]; x <= box->m_Hi[0]; ++x)
            for (int y = box->m_Lo[1]; y <= box->m_Hi[1]; ++y)
                for (int z = box->m_Lo[2]; z <= box->m_Hi[2]; ++z) {
                    if (Cell(x, y, z) == 0)
                        continue;
                    const int c[3] = {x, y, z};
                    for (int a = 0; a < 3; ++a) {
                        if (c[a] < lo[a])
                            lo[a] = c[a];
                        if (c[a] > hi[a])
                            hi[a] = c[a];
                    }
                }
        if (hi[0] < 0)
            return false;
        for (int a = 0; a < 3; ++a) {
            box->m_Lo[a] = lo[a];
            box->m_Hi[a] = hi[a];
        }
        return true;
    }

    void ComputeSums(CQuantBox* box) const
    {
        box->m_Count = box->m_SumSquares = 0;
        box->m_Sum[0] = box->m_Sum[1] = box->m_Sum[2] = 0;
        for (int x = box->m_Lo[0]; x <= box->m_Hi[0]; ++x)
            for (int y = box->m_Lo[1]; y <= box->m_Hi[1]; ++y)
                for (int z = box->m_Lo[2]; z <= box->m_Hi[2]; ++z) {
                    const uint64_t n = Cell(x, y, z);
                    if (n == 0)
                        continue;
                    box->m_Count += n;
                    box->m_SumSquares += n * uint64_t(x * x + y * y + z * z);
                    box->m_Sum[0] += n * uint64_t(x);
                    box->m_Sum[1] += n * uint64_t(y);
                    box->m_Sum[2] += n * uint64_t(z);
                }
    }

    // Totals of each slice of the box along each axis.
    void ComputeSlices(const CQuantBox& box, CSliceSums slices[3][kLevels]) const
    {
        for (int a = 0; a < 3; ++a)
            for (int i = box.m_Lo[a]; i <= box.m_Hi[a]; ++i)
                slices[a][i] = CSliceSums{0, 0, {0, 0, 0}};
        for (int x = box.m_Lo[0]; x <= box.m_Hi[0]; ++x)
            for (int y = box.m_Lo[1]; y <= box.m_Hi[1]; ++y)
                for (int z = box.m_Lo[2]; z <= box.m_Hi[2]; ++z) {
                    const uint64_t n = Cell(x, y, z);
                    if (n == 0)
                        continue;
                    const uint64_t sq = n * uint64_t(x * x + y * y + z * z);
                    const int c[3] = {x, y, z};
                    for (int a = 0; a < 3; ++a) {
                        CSliceSums& s = slices[a][c[a]];
                        s.m_Count += n;
                        s.m_SumSquares += sq;
                        s.m_Sum[0] += n * uint64_t(x);
                        s.m_Sum[1] += n * uint64_t(y);
                        s.m_Sum[2] += n * uint64_t(z);
                    }
                }
    }

private:
    const uint32_t* m_pCounts;
};

// Sum of squared distances from the mean, clamped to 0..4294967295 and truncated.
uint32_t SSE(uint64_t count, uint64_t sumSquares, const uint64_t sum[3])
{
    if (count == 0)
        return 0;
    const double sx = double(sum[0]), sy = double(sum[1]), sz = double(sum[2]);
    double v = double(sumSquares) - (sx * sx + sy * sy + sz * sz) / double(count);
    if (!(v > 0.0))
        return 0;
    if (v >= double(kMaxPriority))
        return kMaxPriority;
    return static_cast<uint32_t>(v);
}

uint32_t SSE(const CQuantBox& box) { return SSE(box.m_Count, box.m_SumSquares, box.m_Sum); }

bool SpansMoreThanOneCell(const CQuantBox& box)
{
    return box.m_Hi[0] - box.m_Lo[0] + box.m_Hi[1] - box.m_Lo[1] + box.m_Hi[2] - box.m_Lo[2] > 0;
}

// Max-heap of box indices, 1-based, by priority.
class CBoxHeap {
public:
    CBoxHeap(unsigned int* entries, CQuantBox* boxes) : m_pEntries(entries), m_pBoxes(boxes) {}

    unsigned int GetSize() const { return m_Size; }
    unsigned int Top() const { return m_pEntries[1]; }
    void SetTop(unsigned int box) { m_pEntries[1] = box; }
    void RemoveTop()
    {
        m_pEntries[1] = m_pEntries[m_Size];
        --m_Size;
        if (m_Size > 0)
            SinkTop();
    }
    // Swaps the top down with the larger child (the right only when strictly larger) while
    // the child's priority exceeds it.
    void SinkTop()
    {
        unsigned int i = 1;
        const unsigned int moving = m_pEntries[1];
        const uint32_t priority = m_pBoxes[moving].m_Priority;
        for (;;) {
            unsigned int child = 2 * i;
            if (child > m_Size)
                break;
            if (child + 1 <= m_Size &&
                m_pBoxes[m_pEntries[child + 1]].m_Priority > m_pBoxes[m_pEntries[child]].m_Priority)
                ++child;
            if (!(m_pBoxes[m_pEntries[child]].m_Priority > priority))
                break;
            m_pEntries[i] = m_pEntries[child];
            i = child;
        }
        m_pEntries[i] = moving;
    }
    // Appends the box and lets it rise while its priority exceeds its parent's.
    void Push(unsigned int box)
    {
        unsigned int i = ++m_Size;
        const uint32_t priority = m_pBoxes[box].m_Priority;
        while (i > 1 && priority > m_pBoxes[m_pEntries[i / 2]].m_Priority) {
            m_pEntries[i] = m_pEntries[i / 2];
            i /= 2;
        }
        m_pEntries[i] = box;
    }

private:
    unsigned int* m_pEntries;
    CQuantBox* m_pBoxes;
    unsigned int m_Size = 0;
};

// The cheapest cut of a box over the three axes: the axis, and the last slice of the lower part.
struct CCut {
    int m_Axis = -1;
    int m_Slice = 0;
};

CCut FindCheapestCut(const CQuantBox& box, CSliceSums slices[3][kLevels])
{
    CCut best;
    uint64_t bestCost = 0;
    for (int a = 0; a < 3; ++a) {
        CSliceSums lower{0, 0, {0, 0, 0}};
        int axisSlice = -1;
        uint64_t axisCost = 0;
        for (int c = box.m_Lo[a]; c < box.m_Hi[a]; ++c) {
            const CSliceSums& s = slices[a][c];
            lower.m_Count += s.m_Count;
            lower.m_SumSquares += s.m_SumSquares;
            for (int k = 0; k < 3; ++k)
                lower.m_Sum[k] += s.m_Sum[k];
            const uint64_t upperSum[3] = {box.m_Sum[0] - lower.m_Sum[0], box.m_Sum[1] - lower.m_Sum[1],
                                          box.m_Sum[2] - lower.m_Sum[2]};
            // Both parts' errors are summed without wrapping, so a large image cannot make a
            // poor cut look cheap.
            const uint64_t cost =
                uint64_t(SSE(lower.m_Count, lower.m_SumSquares, lower.m_Sum)) +
                uint64_t(SSE(box.m_Count - lower.m_Count, box.m_SumSquares - lower.m_SumSquares, upperSum));
            if (axisSlice < 0 || cost < axisCost) {
                axisSlice = c;
                axisCost = cost;
            }
        }
        if (axisSlice >= 0 && (best.m_Axis < 0 || axisCost < bestCost)) {
            best.m_Axis = a;
            best.m_Slice = axisSlice;
            bestCost = axisCost;
        }
    }
    return best;
}
}  // namespace

int quantize(CColorHistogram* histogram, unsigned int maxColors, unsigned char* paletteOut, unsigned int* numColors)
{
    if (!histogram || !paletteOut) {
        if (numColors)
            *numColors = 0;
        return histogram ? 0 : 1;
    }
    const unsigned int capacity = maxColors < kMaxBoxes ? maxColors : kMaxBoxes;
    unsigned int* heapEntries = new (std::nothrow) unsigned int[size_t(capacity) + 1];
    CQuantBox* boxes = new (std::nothrow) CQuantBox[capacity > 0 ? capacity : 1];
    auto* slices = new (std::nothrow) CSliceSums[3][kLevels];
    if (!heapEntries || !boxes || !slices) {
        delete[] heapEntries;
        delete[] boxes;
        delete[] slices;
        return 1;
    }

    const CQuantizer quantizer(histogram->GetCounts());
    CBoxHeap heap(heapEntries, boxes);
    unsigned int boxCount = 0;

    CQuantBox first{};
    for (int a = 0; a < 3; ++a) {
        first.m_Lo[a] = 0;
        first.m_Hi[a] = kLevels - 1;
    }
    // An empty histogram has no colour to give.
    if (capacity > 0 && quantizer.Shrink(&first)) {
        quantizer.ComputeSums(&first);
        first.m_Priority = 1;
        boxes[boxCount++] = first;
        if (SpansMoreThanOneCell(first))
            heap.Push(0);
    }

    while (boxCount < capacity && heap.GetSize() > 0) {
        const unsigned int top = heap.Top();
        CQuantBox& box = boxes[top];
        quantizer.ComputeSlices(box, slices);
        const CCut cut = FindCheapestCut(box, slices);
        if (cut.m_Axis < 0) {  // cannot happen for a box that spans more than one cell
            heap.RemoveTop();
            continue;
        }
        const CQuantBox whole = box;
        CQuantBox lower = whole;
        CQuantBox upper = whole;
        lower.m_Hi[cut.m_Axis] = cut.m_Slice;
        upper.m_Lo[cut.m_Axis] = cut.m_Slice + 1;
        quantizer.Shrink(&lower);
        quantizer.Shrink(&upper);
        quantizer.ComputeSums(&lower);
        upper.m_Count = whole.m_Count - lower.m_Count;
        upper.m_SumSquares = whole.m_SumSquares - lower.m_SumSquares;
        for (int k = 0; k < 3; ++k)
            upper.m_Sum[k] = whole.m_Sum[k] - lower.m_Sum[k];
        lower.m_Priority = SSE(lower);
        upper.m_Priority = SSE(upper);
        const unsigned int upperIndex = boxCount++;
        boxes[top] = lower;
        boxes[upperIndex] = upper;

        const bool lowerSpans = SpansMoreThanOneCell(lower);
        const bool upperSpans = SpansMoreThanOneCell(upper);
        if (!lowerSpans && !upperSpans) {
            heap.RemoveTop();
        } else if (!lowerSpans) {
            heap.SetTop(upperIndex);
            heap.SinkTop();
        } else if (!upperSpans) {
            heap.SinkTop();
        } else {
            heap.SinkTop();
            heap.Push(upperIndex);
        }
    }

    for (unsigned int i = 0; i < boxCount; ++i) {
        const CQuantBox& box = boxes[i];
        const uint64_t n = box.m_Count;
        paletteOut[3 * i] = static_cast<unsigned char>((n / 2 + 4 * box.m_Sum[0]) / n);      // blue
        paletteOut[3 * i + 1] = static_cast<unsigned char>((n / 2 + 4 * box.m_Sum[1]) / n);  // green
        paletteOut[3 * i + 2] = static_cast<unsigned char>((n / 2 + 4 * box.m_Sum[2]) / n);  // red
    }
    if (numColors)
        *numColors = boxCount;

    delete[] heapEntries;
    delete[] boxes;
    delete[] slices;
    return 0;
}
