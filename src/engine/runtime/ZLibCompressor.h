// Packing and unpacking byte arrays with zlib, and the engine's compressed block:
// {format byte 1, packed size (u32 LE), unpacked size (u32 LE), zlib stream}.
#pragma once

#include <cstdint>

class CFile;

class CZLibCompressor {
public:
    // Largest unpacked size a block may claim. Larger claims are refused before anything
    // is allocated (blocks also cannot claim more than zlib's best ratio allows).
    static constexpr uint32_t kMaxUnpackedSize = 0x40000000u;  // 1 GiB
    // zlib never packs better than about 1032:1.
    static constexpr uint32_t kMaxCompressionRatio = 1032u;
    // Size of the block header: format byte, packed size, unpacked size.
    static constexpr uint32_t kHeaderSize = 9;
    static constexpr uint8_t kFormatByte = 1;

    CZLibCompressor() = default;
    ~CZLibCompressor() = default;

    // How data is packed. In one run: exactly zlib's compress2. In runs: data longer than
    // kRunLength is cut into runs of that length, packed side by side on the cores the process
    // may use, each run primed with the 32 KiB before it, and joined into one zlib stream of
    // the same format (a few bytes larger). The bytes of a packing in runs depend on the data
    // and the level alone, never on the number of cores; shorter data is packed in one run.
    enum EPacking { kInOneRun, kInRuns };
    static constexpr uint32_t kRunLength = 128 * 1024;

    // Packs length bytes at level (zlib compress2). Returns the packed size, or 0 on
    // failure. *out receives a new[] array (at least length * 101 / 100 + 12 bytes) the
    // caller frees with delete[]; on failure *out is null.
    static uint32_t Compress(uint8_t** out, const void* data, uint32_t length, int level);
    // The same, given up as soon as the packed size passes limit: then 0, *out null and
    // *overLimit true (false otherwise). A packing within the limit is the very bytes made
    // without one. workers is for tests: how many threads pack runs (0: one per usable core).
    static uint32_t CompressWithin(uint8_t** out, const void* data, uint32_t length, int level, uint32_t limit,
                                   bool* overLimit, EPacking packing = kInOneRun, unsigned workers = 0);

    // Unpacks packedSize bytes into a new[] array of unpackedSize bytes handed out in *out
    // (the caller frees it with delete[], also on failure; null when unpackedSize is
    // refused). True only when zlib succeeds and produced exactly unpackedSize bytes.
    static bool Decompress(uint8_t** out, uint32_t unpackedSize, const void* data, uint32_t packedSize);

    // Writes one compressed block of the data at the file's position. True only when
    // the packing succeeded and every byte of the block was written. When packing fails
    // the header is still written with packed size 0 and no data, and the result is false.
    static bool CompressAndWrite(CFile* file, const void* data, uint32_t length, int level);
    // The same for a block whose packed size may not pass limit: past it nothing is written,
    // the result is false and *overLimit true (false otherwise).
    static bool CompressAndWriteWithin(CFile* file, const void* data, uint32_t length, int level, uint32_t limit,
                                       bool* overLimit, EPacking packing = kInOneRun);

    // Reads one compressed block at the file's position. Returns a new[] array of the
    // unpacked bytes (the caller frees it with delete[]) and stores the unpacked size, or
    // null: a format byte other than 1 (the position is then just after that byte), a
    // truncated block, an absurd unpacked size, or a zlib stream that fails or unpacks to
    // a size other than the stored one.
    static uint8_t* ReadAndDecompress(CFile* file, uint32_t* unpackedSize);
};
