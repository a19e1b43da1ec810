// Compressed blocks (format byte, sizes, zlib stream) read one after another from memory, as
// the file layer and the caches read them.
#include <string>

#include "FuzzTarget.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"
#include "runtime/ZLibCompressor.h"

ORB_FUZZ_TARGET(zlib_block)
{
    CFile file;
    if (!OrbFuzz::OpenMemory(file, data, size))
        return 0;
    // The cap bounds the work on a long run of blocks. The seeds below hold two blocks each, so
    // reading one ends well before it.
    for (int blocks = 0; blocks < 8; ++blocks) {
        uint32_t unpacked = 0;
        uint8_t* bytes = CZLibCompressor::ReadAndDecompress(&file, &unpacked);
        // A null result ends the run, since nothing after a block that gave no bytes is read.
        if (!bytes)
            break;
        // The caller owns the unpacked array and frees it before the next block is read.
        delete[] bytes;
    }
    return 0;
}

ORB_FUZZ_SEEDS(zlib_block)
{
    const std::string texts[] = {"", "CLevel\r\n{\r\n\tName=One\r\n}\r\n", std::string(3000, 'a') + "tail"};
    for (const std::string& text : texts) {
        CFile file;
        file.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ);
        CZLibCompressor::CompressAndWrite(&file, text.data(), uint32_t(text.size()), 6);
        // This second block follows directly on the first and packs the front half: of the
        // 3004-byte text that is 1502 bytes, all of them 'a'.
        CZLibCompressor::CompressAndWrite(&file, text.data(), uint32_t(text.size() / 2), 9);
        CMemFileBuf* buffer = static_cast<CMemFileBuf*>(file.GetFileBuf());
        // The bytes are copied with an explicit length, because packed data may hold zero bytes,
        // and while the file is still open.
        seeds.emplace_back(reinterpret_cast<const char*>(buffer->GetData()), size_t(buffer->GetLength()));
    }
}
