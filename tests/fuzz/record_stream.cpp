// The record and delta stream from a peer: blocks of two readers, one applying object deltas
// (every property type, polygons and shapes) and one reading named-list indexes and texts.
#include <string>

#include "FuzzTarget.h"
#include "geometry/GeometryTestClasses.h"
#include "object/NetworkMessageStream.h"
#include "object/PropertyTestClasses.h"
#include "runtime/VirtualArray.h"

namespace {

// The block readers receive only the stream, so they reach their objects through these pointers.
// The target points them at its own locals before reading, and they dangle once it returns: set
// them again before any further read.
CTestEveryType* s_pEvery = nullptr;
CTestGeometryHolder* s_pGeometry = nullptr;

// The order is part of the format: the seed writes the two deltas in this same order into one
// block.
void ReadDeltaBlock(const CNetworkMessageStream* stream)
{
    s_pEvery->ReadDeltasFromNetwork(stream);
    s_pGeometry->ReadDeltasFromNetwork(stream);
}

void ReadListBlock(const CNetworkMessageStream* stream)
{
    // Three bits allow 0 to 7 indexes, and a failed stream ends the loop early; both texts are
    // still asked for afterwards.
    const uint32_t count = stream->ReadBits(3);
    for (uint32_t i = 0; i < count && !stream->GetFailed(); ++i)
        stream->ReadAndTranslateListIndexBits(GetTestBrickList());
    CJString text;
    stream->ReadStringJ(text);
    stream->ReadStringInline();
}

CBlockReaderFunction s_Deltas("Fuzz Deltas", 0, &ReadDeltaBlock);
CBlockReaderFunction s_Lists("Fuzz Lists", 0, &ReadListBlock);

struct CStreams {
    CNetworkMessageStream m_Sender;
    CNetworkMessageStream m_Receiver;
    // Both ends register the same readers in the same order, so blocks written by the sender match
    // what the receiver knows.
    CStreams()
    {
        for (CNetworkMessageStream* s : {&m_Sender, &m_Receiver}) {
            s->RegisterBlockReader(&s_Deltas);
            s->RegisterBlockReader(&s_Lists);
            s->ReInitRemapManager();
        }
    }
};

}  // namespace

ORB_FUZZ_TARGET(record_stream)
{
    CTestEveryType every;
    every.ResetToDefault();
    CTestGeometryHolder geometry;
    geometry.ResetToDefault();
    s_pEvery = &every;
    s_pGeometry = &geometry;
    CStreams streams;
    streams.m_Receiver.FillBuffer(data, uint32_t(size));
    // The body is empty because ReadNextBlock hands each block to its registered reader. Input
    // with many tiny blocks stops after 64.
    for (int blocks = 0; blocks < 64 && streams.m_Receiver.ReadNextBlock(); ++blocks) {
    }
    return 0;
}

ORB_FUZZ_SEEDS(record_stream)
{
    CTestEveryType reference;
    reference.ResetToDefault();
    CTestEveryType changed;
    changed.ResetToDefault();
    changed.m_Title = "Changed";
    changed.m_Position = CPoint(3, -4);
    CTestGeometryHolder geometry;
    geometry.ResetToDefault();
    CStreams streams;
    CNetworkMessageStream& s = streams.m_Sender;
    s.WriteBlockBegin(&s_Deltas, 2);
    // The title and position set above are what differs from the reference; the geometry is
    // written with no reference.
    changed.WriteDeltasToNetwork(&s, &reference);
    geometry.WriteDeltasToNetwork(&s, nullptr);
    s.WriteBlockBegin(&s_Lists, 2);
    // The value 2 in three bits is the count ReadListBlock reads first, so exactly two indexes
    // must follow, then the two texts in its order.
    s.WriteBits(2, 3);
    s.WriteTranslatableListIndexBits(1, GetTestBrickList());
    s.WriteTranslatableListIndexBits(3, GetTestBrickList());
    s.WriteString(CJString("caf\xC3\xA9"));
    s.WriteString("inline");
    seeds.emplace_back(reinterpret_cast<const char*>(s.GetBuffer()), s.GetLength());
}
