// The stored forms of a CFrame: the native frame record (its memory image, read back without
// conversion) and the ".Frame" cache (a 32-bit copy, delta-coded and zlib- or JPEG-packed), and
// the loader that rebuilds a frame's cache from its source image when the source is newer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/JString.h"

class CClassInfo;
class CFile;
class CFrame;
class CFrameFilter;

class CFrameStorage {
public:
    // ---- Native frame record: a 36-byte header, then each present buffer and its row table ----
    static constexpr uint8_t kNativeVersion = 0x35;
    static constexpr uint32_t kNativeHeaderSize = 36;
    // Larger buffer sizes mean a corrupt record (16,000,000 itself is allowed).
    static constexpr uint32_t kMaxNativeBufferSize = 16000000;

    // Writes the record; false when a write fell short.
    static bool Save(const CFrame* frame, CFile* file);
    // Reads a record. False, the frame unchanged, for a version other than 0x35; a buffer size
    // above the limit ends the program ("Fatal Error loading a frame") for shipped data and
    // fails the read (false, frame unchanged) for data from outside; a record whose size,
    // buffers, row tables, rows or hot spot do not fit together fails (false) and leaves the
    // frame empty. From a memory-backed file the buffers are borrowed (flag 0x4000) instead of
    // copied.
    static bool Load(CFrame* frame, CFile* file, bool dataIsFromOutside = false);

    // ---- ".Frame" cache ----
    // The property-window help of the two cache options that stand-alone frames and sequences
    // both offer ("Loss Less 2", "JPEG Quality 2").
    static const char* const kLossLessDescription;
    static const char* const kJPEGQualityDescription;
    // The cache body of a plain 32-bit frame at the file's position: lossless (delta-coded
    // planes) or lossy (JPEG and an alpha plane), whichever is sufficiently smaller. True when
    // the chosen encoding succeeded and was written whole.
    static bool SaveCompressedToOpenFile(const CFrame* frame, CFile* file, unsigned int quality, bool lossless);
    // Reads a cache body; the frame becomes a plain 32-bit frame with offsets 0, or stays empty
    // on failure.
    static bool LoadCompressedFromOpenFile(CFrame* frame, CFile* file);
    // "Cache/<folder>/<name>.Frame" (the folder part left out when empty).
    static void GetCompressedPathAndName(CJString* out, const char* folder, const char* name);
    // Writes the cache file of the frame: its offsets, then the body of a 32-bit copy. The file
    // is replaced whole, so a failed or interrupted write leaves the old cache (or none).
    static bool SaveCompressed(const CFrame* frame, const char* folder, const char* name, unsigned int quality,
                               bool lossless);
    // Reads the cache file into the frame; false when it is missing or unreadable.
    static bool LoadCompressed(CFrame* frame, const char* folder, const char* name);
    // Replaces a cache file (an engine name such as "Cache/Art/Ball.Frame", with the open flags
    // that pick its base folder and FILE_MAKE_FOLDERS as needed) whole, without waiting for the
    // disk: caches are built again from their sources, so a crash costs a rebuild, never data.
    // False when it could not be written; the old file then stays.
    static bool ReplaceCacheFile(const char* path, unsigned int openFlags, const void* data, size_t size);

    // Whether the lossy body of that size is kept over the lossless one.
    static bool ShouldUseLossy(uint32_t lossySize, uint32_t losslessSize);
    // The smallest lossless body size over which the lossy body of that size is kept (every
    // larger one loses too); 0 when no lossless body can be that large.
    static uint64_t SmallestLosslessSizeLosingTo(uint32_t lossySize);
    // The lossless body's bytes besides its packed planes: the form byte, the block's header,
    // the width and the height.
    static constexpr uint32_t kLosslessBodyOverhead = 1 + 9 + 8;
    // Plane coding: alpha quantised to steps (all but the first byte), and delta coding.
    static void QuantizeEncode(unsigned char* data, size_t count, unsigned int step);
    static void DeltaEncode(unsigned char* data, size_t count);
    static void DeltaDecode(unsigned char* data, size_t count);

    // ---- Loading with build-if-required ----
    // The engine's default load chain, rebuilt at each call: remove dead alpha, crop colour 0,
    // remove black blending, bit-depth change with dither, run-length compression.
    static CFrameFilter* GetDefaultFilter();
    // Fills the frame from its cache, rebuilding the cache from the source image when the
    // source or the frame's ".txt" is newer. Stand-alone frames build their own chain first.
    static bool LoadAndBuildIfRequired(CFrame* frame, const char* folder, const char* name,
                                       const CFrameFilter* filter, bool flag, unsigned int openFlags);
    // The plain frame's behaviour of the above, which frame classes with options call last.
    static bool FrameLoadAndBuildIfRequired(CFrame* frame, const char* folder, const char* name,
                                            const CFrameFilter* filter, bool flag, unsigned int openFlags);
    // Creates the frame object for an image (from its ".txt" when there is one, else of the
    // class given, CFrame when null) and loads it; an object made with defaults writes its
    // ".txt". Null when the load failed, with the reason in *error when given.
    static CFrame* NewAndLoadAndBuildIfRequired(const char* folder, const char* name, const CFrameFilter* filter,
                                                bool flag, unsigned int openFlags, CClassInfo* classRecord,
                                                CJString* error = nullptr);
    // The last step of every load: the bit-depth change to depth (dithered or not) and, when
    // rle, run-length compression.
    static bool FilterCompressedFrame(CFrame* frame, bool dither, bool rle, unsigned int depth);

private:
    static bool WriteBody(const CFrame* frame, CFile* file, unsigned int quality, bool lossless);
    // The cache file's contents (offsets and body) to and from an open stream.
    static bool WriteCacheFile(const CFrame* frame, CFile* file, unsigned int quality, bool lossless);
    static bool ReadCacheFile(CFrame* frame, CFile* file);
    // Replaces the cache file of folder/name by the memory stream's bytes.
    static bool WriteCacheBytes(const char* folder, const char* name, CFile* body);
};
