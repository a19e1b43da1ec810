// Sound file readers: RIFF WAVE (uncompressed PCM) and Ogg Vorbis (through vorbisfile), chosen
// by the file's first bytes, delivering 8- or 16-bit PCM with a WAVEFORMATEX-style format
// record; the blend of a second reader into a slice for cross-fades; and the two small pools
// of reusable decoder states and blend buffers.
#pragma once

#include <cstdint>
#include <mutex>

#include "runtime/List.h"
#include "runtime/PooledClassBase.h"

class CFile;
struct OggVorbis_File;

// The 18 bytes of a RIFF "fmt " chunk, little-endian on disk.
struct CWaveFormatEx {
    uint16_t m_FormatTag;  // 1 = PCM
    uint16_t m_Channels;
    uint32_t m_SamplesPerSec;
    uint32_t m_AvgBytesPerSec;
    uint16_t m_BlockAlign;
    uint16_t m_BitsPerSample;
    uint16_t m_ExtraSize;
};

class CSoundReader : public CPooledClassBase {
public:
    // Open flag of the file layer that every reader adds to the caller's.
    static constexpr unsigned long kReadFlag = 4;

    // A reader for the file: WAVE when it starts with "RIFF" .... "WAVE", Ogg Vorbis otherwise,
    // whatever the extension. Null when the file cannot be opened or read as either.
    static CSoundReader* Open(const char* fileName, unsigned long openFlags);

    CSoundReader();
    CSoundReader(const CSoundReader&) = delete;
    CSoundReader& operator=(const CSoundReader&) = delete;
    virtual ~CSoundReader();
    // Bytes delivered (fewer at the end of the sound).
    virtual unsigned long Read(unsigned char* buffer, unsigned long bytes);
    // Positions count bytes of PCM from the start of the sound.
    virtual unsigned long GetPosition();
    virtual bool Seek(unsigned long position);
    // Takes the file (owned from now on) and reads its header; false when it is not usable.
    virtual bool Open(CFile* file) = 0;
    virtual void Close();

    // Total bytes of PCM the reader delivers.
    unsigned long GetSize() const { return m_Size; }
    // WAVE: the "data" chunk's length; Ogg Vorbis: the compressed file's length.
    unsigned long GetDataSize() const { return m_DataSize; }
    // Tag 1, the channels, rate, average bytes per second, block align and bits of the sound,
    // extra size 0 (all zero before a successful open).
    void GetFormat(CWaveFormatEx* format) const;

    // Reads bytes of this reader and blends them into the 16-bit samples of destination:
    // destination = ratio × destination + (1 − ratio) × this reader, with the ratio moved by
    // step after every sample and kept in 0..1. Samples beyond what was read stay as they were.
    // Answers the bytes read.
    unsigned long ReadAndBlend(short* destination, unsigned long bytes, float* ratio, float step);

    // Blends one block of samples (the arithmetic of ReadAndBlend).
    static void BlendSamples(short* destination, const short* second, unsigned long count, float* ratio,
                             float step);

protected:
    CWaveFormatEx* m_pFormat = nullptr;
    CFile* m_pFile = nullptr;
    unsigned long m_Size = 0;
    unsigned long m_DataSize = 0;
    unsigned char* m_pBlendBuffer = nullptr;
};

class CWaveSoundReader : public CSoundReader {
public:
    ~CWaveSoundReader() override;
    unsigned long Read(unsigned char* buffer, unsigned long bytes) override;
    unsigned long GetPosition() override;
    bool Seek(unsigned long position) override;
    bool Open(CFile* file) override;
    void Close() override;

private:
    unsigned long m_SampleStart = 0;
};

// Reads files of one link only (the logical streams that open the file, and nothing chained
// after them): a chained file is refused at open.
class COggSoundReader : public CSoundReader {
public:
    COggSoundReader();
    ~COggSoundReader() override;
    unsigned long Read(unsigned char* buffer, unsigned long bytes) override;
    unsigned long GetPosition() override;
    bool Seek(unsigned long position) override;
    bool Open(CFile* file) override;
    // Releases the decoder (once); the rest goes when the reader is deleted.
    void Close() override;

    CFile* GetFile() const { return m_pFile; }

private:
    OggVorbis_File* m_pVorbisFile;
    bool m_Opened = false;
    bool m_Reading = false;
};

// A pool of equal blocks that are kept and reused: Lock answers a free one (making a new one when
// none is free), Unlock gives it back (a block the pool does not know is ignored). Three blocks
// exist from the first use on. Locked, so streams on several threads may share it.
class CReusePool {
public:
    CReusePool(void* (*make)(), void (*destroy)(void*));
    ~CReusePool();
    CReusePool(const CReusePool&) = delete;
    CReusePool& operator=(const CReusePool&) = delete;

    void* Lock();
    void Unlock(void* block);
    uint32_t GetCount();

private:
    struct CEntry {
        void* m_pBlock;
        bool m_Free;
    };
    void* (*m_pMake)();
    void (*m_pDestroy)(void*);
    std::mutex m_Mutex;
    CArrayPOD<CEntry> m_Entries;
};

// Scratch buffers of kBufferSize bytes for blending.
class CStreamRingBufferList {
public:
    static constexpr unsigned long kBufferSize = 200000;

    static CStreamRingBufferList& Instance();
    unsigned char* LockRingBuffer() { return static_cast<unsigned char*>(m_Pool.Lock()); }
    void UnlockRingBuffer(unsigned char* buffer) { m_Pool.Unlock(buffer); }
    uint32_t GetNumBuffers() { return m_Pool.GetCount(); }

private:
    CStreamRingBufferList();
    CReusePool m_Pool;
};

// Decoder states of Ogg Vorbis readers.
class CVorbisFileList {
public:
    static CVorbisFileList& Instance();
    OggVorbis_File* LockVorbisFile() { return static_cast<OggVorbis_File*>(m_Pool.Lock()); }
    void UnlockVorbisFile(OggVorbis_File* state) { m_Pool.Unlock(state); }
    uint32_t GetNumStates() { return m_Pool.GetCount(); }

private:
    CVorbisFileList();
    CReusePool m_Pool;
};
