// ".Sequence" caches and binary sequence records (whose frames are native frame records) from
// outside. A cache starts with its compressed block's format byte 1, a record with its format
// version 27.0 (a zero byte first). Every frame that loads is then used.
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "object/ObjectStream.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"
#include "runtime/ZLibCompressor.h"

namespace {

void UseFrames(CSequence& sequence)
{
    for (unsigned int i = 0; i < sequence.GetTotalFrames() && i < 16; ++i)
        if (const CFrame* frame = sequence.GetpFrame(i))
            OrbFuzz::UseFrame(*frame);
}

}  // namespace

ORB_FUZZ_TARGET(sequence_cache)
{
    CSequence sequence;
    sequence.ResetToDefault();
    if (size && data[0] == CZLibCompressor::kFormatByte) {
        CFile file;
        if (OrbFuzz::OpenMemory(file, data, size) && sequence.LoadCompressedSequenceFromOpenFile(&file))
            UseFrames(sequence);
        return 0;
    }
    // Frames read from memory borrow their buffers from it: the stream outlives their use.
    CObjectStream stream;
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(data, size);
    buffer->SeekAbsolute(0);
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(true);
    if (sequence.ReadBin(&stream) && !stream.GetLoadHasFailed())
        UseFrames(sequence);
    sequence.FreeFrames();
    return 0;
}

ORB_FUZZ_SEEDS(sequence_cache)
{
    for (const bool runLength : {false, true}) {
        CSequence sequence;
        sequence.ResetToDefault();
        sequence.AddFrame(OrbFuzz::NewSeedFrame(32, runLength), false, false);
        sequence.AddFrame(nullptr, false, false);
        sequence.AddFrame(OrbFuzz::NewSeedFrame(runLength ? 16 : 32, runLength), false, true);
        seeds.push_back(OrbFuzz::WriteObjectBinary(sequence, false));
        if (!runLength) {
            CFile file;
            file.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ);
            if (sequence.SaveCompressedSequenceToOpenFile(&file, 70, true, false)) {
                CMemFileBuf* buffer = static_cast<CMemFileBuf*>(file.GetFileBuf());
                seeds.emplace_back(reinterpret_cast<const char*>(buffer->GetData()), size_t(buffer->GetLength()));
            }
        }
    }
}
