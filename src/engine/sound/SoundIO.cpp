/*
 * Opens sound files and hands out their samples as PCM bytes, copied from a WAVE file or decoded
 * from Ogg Vorbis. The static Open picks a reader by the first twelve bytes and gives it the file;
 * after that, positions and sizes are counted in bytes of PCM, so a caller need not know the
 * format. The Ogg reader first takes the file into memory and lets vorbisfile pull from it through
 * callbacks. A reader can also blend its samples into a buffer that already holds others. Decoder
 * states and blend buffers are borrowed from two shared, mutex-guarded pools and must be given
 * back.
 */
#include "sound/SoundIO.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "runtime/File.h"
#include "runtime/Hal.h"
#include "runtime/MemFile.h"

namespace {

// Put together byte by byte, so neither the alignment of p nor the byte order of the machine
// matters: 24 08 00 00 in hex gives 0x824, which is 2084. The casts come before the shifts because
// a top byte of 0x80 or more, shifted by 24 as an int, would not fit.
uint32_t ReadLE32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

uint16_t ReadLE16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Compares exactly four bytes, so a shorter id needs its padding, as in "fmt " with the space.
bool IsId(const unsigned char* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// A sound that cannot be read is skipped (it stays silent), and said once in the log: a file
// asked for again and again (every play retries a delayed load) is not reported each time. The
// music streams open their files on their own threads.
void ReportUnreadableSoundFile(const char* fileName, const char* why)
{
    static std::mutex s_Lock;
    // Never deleted, so a stream thread that reports late during exit still finds the set.
    static auto* s_pReported = new std::set<std::string>;
    const std::string name = fileName ? fileName : "";
    {
        std::lock_guard<std::mutex> hold(s_Lock);
        // The insert is both the test and the record: second is false when the name was there
        // already. A null name counts as the empty one. The lock covers only the set; the text is
        // built and written after it is released.
        if (!s_pReported->insert(name).second)
            return;
    }
    const std::string text = "The sound file \"" + name + "\" cannot be read: " + why + ".";
    HalOutputDebugString(text.c_str());
}

// ---- vorbisfile reads the reader's in-memory file through these ----

size_t OggRead(void* destination, size_t size, size_t count, void* source)
{
    if (size == 0)
        return 0;
    CFile* file = static_cast<COggSoundReader*>(source)->GetFile();
    if (!file)
        return 0;
    // Like fread, the answer counts whole items and not bytes: 10 bytes read with a size of 4 give
    // 2. The check for a size of 0 above keeps this division valid.
    return file->Read(destination, size * count) / size;
}

// vorbisfile's convention: 0 on success, -1 on failure. SEEK_END goes to the end whatever the
// offset (the decoder only ever asks for the end itself).
int OggSeek(void* source, ogg_int64_t offset, int origin)
{
    CFile* file = static_cast<COggSoundReader*>(source)->GetFile();
    if (!file)
        return -1;
    bool done = false;
    switch (origin) {
    case SEEK_SET:
        done = file->SeekAbsolute(offset);
        break;
    case SEEK_CUR:
        done = file->SeekRelative(offset);
        break;
    case SEEK_END:
        done = file->SeekAbsolute(file->GetLength());
        break;
    default:
        return -1;
    }
    return done ? 0 : -1;
}

int OggClose(void* source)
{
    // Closes the file but does not delete it: the CFile still belongs to the reader, and
    // CSoundReader::Close deletes it later.
    if (CFile* file = static_cast<COggSoundReader*>(source)->GetFile())
        file->Close();
    return 1;
}

long OggTell(void* source)
{
    CFile* file = static_cast<COggSoundReader*>(source)->GetFile();
    return file ? long(file->GetPosition()) : -1;
}

const ov_callbacks s_OggCallbacks = {OggRead, OggSeek, OggClose, OggTell};

// True when every page of the file belongs to the logical streams whose first pages open it.
// A chained file (a second link that begins after the first one's data) can change channels
// and rate part way, which one format record cannot describe; and vorbisfile's search for the
// links of a seekable file leaks what it parsed when a later link is damaged. The pages are
// found as vorbisfile finds them, by libogg's sync over the bytes.
bool HoldsOneLink(const unsigned char* data, size_t size)
{
    // libogg's sync state finds page borders by itself, so the data can be fed in blocks of up to
    // 65536 bytes that cut pages anywhere. Each way out of the loop passes ogg_sync_clear, which
    // frees the sync buffer.
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    long serials[64];
    int count = 0;
    bool opening = true;
    bool one = true;
    size_t fed = 0;
    while (one) {
        ogg_page page;
        const long found = ogg_sync_pageseek(&sync, &page);
        if (found < 0)
            continue;  // bytes that are no page were skipped
        // Zero means that more bytes are needed for a whole page. Once everything has been fed the
        // scan ends with the verdict so far, so data without a single page also gives true here
        // and is left for ov_open_callbacks to refuse.
        if (found == 0) {
            if (fed == size)
                break;
            const size_t chunk = std::min<size_t>(size - fed, 65536);
            char* buffer = ogg_sync_buffer(&sync, long(chunk));
            if (!buffer) {
                one = false;
                break;
            }
            std::memcpy(buffer, data + fed, chunk);
            ogg_sync_wrote(&sync, long(chunk));
            fed += chunk;
            continue;
        }
        const long serial = ogg_page_serialno(&page);
        const bool begins = ogg_page_bos(&page) != 0;
        // First pages are collected until the first page that is not one; a 65th stream does not
        // fit the table and gives false.
        if (opening && begins) {
            // The streams of one link open together before any of their data.
            if (count == int(sizeof serials / sizeof serials[0]))
                one = false;
            else
                serials[count++] = serial;
            continue;
        }
        opening = false;
        // From here on a further first page means a second link, and an unknown serial a stream
        // that was not announced. With opening serials {7}, data pages of 7 pass, while a data
        // page of 9 or a new first page of 7 ends the scan with false.
        one = !begins && std::find(serials, serials + count, serial) != serials + count;
    }
    ogg_sync_clear(&sync);
    return one;
}

// A stream counts its PCM bytes in 32 signed bits.
constexpr long long kMaxPcmBytes = 0x7FFFFFFF;

}  // namespace

// ======================================================================================
// CSoundReader
// ======================================================================================

CSoundReader::CSoundReader() = default;

// Runs after the destructor of the derived reader, so the file is still there while that one shuts
// down its decoder.
CSoundReader::~CSoundReader() { CSoundReader::Close(); }

CSoundReader* CSoundReader::Open(const char* fileName, unsigned long openFlags)
{
    CFile* file = new CFile;
    if (!file->Open(fileName, unsigned(openFlags | kReadFlag))) {
        delete file;
        ReportUnreadableSoundFile(fileName, "it cannot be opened");
        return nullptr;
    }
    unsigned char header[12] = {};
    const size_t got = file->Read(header, sizeof header);
    // The reader's own Open starts from the current position and reads the RIFF header again, so
    // the file must be back at its start.
    file->SeekAbsolute(0);
    CSoundReader* reader = nullptr;
    // Whatever is not RIFF/WAVE, a file shorter than twelve bytes included, goes to the Ogg
    // reader, whose Open is then the one to refuse it.
    if (got == sizeof header && IsId(header, "RIFF") && IsId(header + 8, "WAVE"))
        reader = new CWaveSoundReader;
    else
        reader = new COggSoundReader;
    // The reader owns the file from here on, whether or not it opens.
    if (!reader->Open(file)) {
        delete reader;
        ReportUnreadableSoundFile(fileName, "it is damaged, or no WAVE or Ogg Vorbis sound");
        return nullptr;
    }
    return reader;
}

unsigned long CSoundReader::Read(unsigned char* buffer, unsigned long bytes)
{
    return m_pFile ? m_pFile->Read(buffer, bytes) : 0;
}

unsigned long CSoundReader::GetPosition()
{
    const int64_t position = m_pFile ? m_pFile->GetPosition() : 0;
    return position < 0 ? 0 : (unsigned long)position;
}

bool CSoundReader::Seek(unsigned long position) { return m_pFile && m_pFile->SeekAbsolute(int64_t(position)); }

void CSoundReader::Close()
{
    // Each pointer is set to null once it is given up, so Close may run repeatedly, as it does
    // when a reader is closed and then destroyed.
    if (m_pBlendBuffer) {
        CStreamRingBufferList::Instance().UnlockRingBuffer(m_pBlendBuffer);
        m_pBlendBuffer = nullptr;
    }
    delete m_pFormat;
    m_pFormat = nullptr;
    delete m_pFile;
    m_pFile = nullptr;
}

void CSoundReader::GetFormat(CWaveFormatEx* format) const
{
    if (!format)
        return;
    // Cleared first, so a reader that has no format yet answers with all fields 0, the format tag
    // too.
    std::memset(format, 0, sizeof *format);
    if (!m_pFormat)
        return;
    format->m_FormatTag = 1;
    format->m_Channels = m_pFormat->m_Channels;
    format->m_SamplesPerSec = m_pFormat->m_SamplesPerSec;
    format->m_AvgBytesPerSec = m_pFormat->m_AvgBytesPerSec;
    format->m_BlockAlign = m_pFormat->m_BlockAlign;
    format->m_BitsPerSample = m_pFormat->m_BitsPerSample;
    format->m_ExtraSize = 0;
}

void CSoundReader::BlendSamples(short* destination, const short* second, unsigned long count, float* ratio,
                                float step)
{
    // The ratio is the share of the destination: 1 keeps it, 0 replaces it by the second sound.
    // With 1000 in the destination, 3000 in the second and a ratio of 0.75 the result is 0.25 *
    // 2000 + 1000 = 1500. The ratio moves by step after each short, not each frame, stays within
    // 0..1, and is handed back through the pointer so that the next block continues the fade.
    float r = *ratio;
    for (unsigned long i = 0; i < count; ++i) {
        const float d = float(destination[i]);
        const float s = float(second[i]);
        int value = int((1.0f - r) * (s - d) + d);
        if (value < -32767)
            value = -32767;
        if (value > 32767)
            value = 32767;
        destination[i] = short(value);
        r += step;
        if (r <= 0.0f)
            r = 0.0f;
        if (r > 1.0f)
            r = 1.0f;
    }
    *ratio = r;
}

unsigned long CSoundReader::ReadAndBlend(short* destination, unsigned long bytes, float* ratio, float step)
{
    // The buffer is borrowed at the first blend and kept until Close, so readers that never blend
    // take none from the pool.
    if (!m_pBlendBuffer)
        m_pBlendBuffer = CStreamRingBufferList::Instance().LockRingBuffer();
    if (!m_pBlendBuffer)
        return 0;
    // A request above the size of the blend buffer is cut to it, so callers must go by the
    // returned byte count.
    bytes = std::min(bytes, CStreamRingBufferList::kBufferSize);
    const unsigned long got = Read(m_pBlendBuffer, bytes);
    short samples[1024];
    // The blend buffer holds bytes; copy them out in blocks so no sample is read misaligned.
    for (unsigned long done = 0; done + 1 < got;) {
        // 5000 bytes are 2500 samples and go in blocks of 1024, 1024 and 452. The loop condition
        // stops before a lone last byte, which is no whole sample.
        const unsigned long count = std::min<unsigned long>((got - done) / 2, 1024);
        std::memcpy(samples, m_pBlendBuffer + done, count * 2);
        BlendSamples(destination + done / 2, samples, count, ratio, step);
        done += count * 2;
    }
    return got;
}

// ======================================================================================
// CWaveSoundReader
// ======================================================================================

CWaveSoundReader::~CWaveSoundReader() { CWaveSoundReader::Close(); }

void CWaveSoundReader::Close()
{
    CSoundReader::Close();
    m_SampleStart = 0;
    m_Size = 0;
    m_DataSize = 0;
}

bool CWaveSoundReader::Open(CFile* file)
{
    // Drops the previous sound before the new file is stored; the other way round, Close would
    // delete the file just handed in.
    Close();
    m_pFile = file;
    if (!file)
        return false;
    unsigned char header[12];
    if (file->Read(header, sizeof header) != sizeof header)
        return false;
    const int64_t length = file->GetLength();
    // Chunks are walked inside the RIFF form, and never past what the file holds.
    const int64_t end = std::min<int64_t>(8 + int64_t(ReadLE32(header + 4)), length);

    bool haveData = false;
    bool haveFormat = false;
    int64_t position = 12;
    // Stops as soon as both chunks are known, in whichever order they come. The first chunk starts
    // after the 12 header bytes, and one is looked at only if its 8-byte head lies before the end.
    while (!(haveData && haveFormat) && position + 8 <= end) {
        unsigned char chunk[8];
        if (!file->SeekAbsolute(position) || file->Read(chunk, sizeof chunk) != sizeof chunk)
            break;
        const uint32_t size = ReadLE32(chunk + 4);
        const int64_t body = position + 8;
        if (IsId(chunk, "data")) {
            m_SampleStart = (unsigned long)body;
            // The size a chunk claims is cut to what the file holds: with the body at 44 in a file
            // of 1044 bytes, a claimed 5000 becomes 1000.
            m_DataSize = (unsigned long)std::max<int64_t>(0, std::min<int64_t>(size, length - body));
            m_Size = m_DataSize;
            haveData = true;
        } else if (IsId(chunk, "fmt ")) {
            // The PCM fields take 16 bytes; anything shorter cannot describe the samples.
            if (size < 16)
                return false;
            unsigned char raw[18] = {};
            const size_t want = std::min<size_t>(size, sizeof raw);
            if (file->Read(raw, want) < 16)
                return false;
            // A second "fmt " chunk met before the data replaces the first, whose record would
            // leak without this.
            delete m_pFormat;
            m_pFormat = new CWaveFormatEx;
            m_pFormat->m_FormatTag = ReadLE16(raw);
            m_pFormat->m_Channels = ReadLE16(raw + 2);
            m_pFormat->m_SamplesPerSec = ReadLE32(raw + 4);
            m_pFormat->m_AvgBytesPerSec = ReadLE32(raw + 8);
            m_pFormat->m_BlockAlign = ReadLE16(raw + 12);
            m_pFormat->m_BitsPerSample = ReadLE16(raw + 14);
            m_pFormat->m_ExtraSize = 0;
            haveFormat = true;
        }
        // A chunk of odd size is followed by one pad byte.
        position = body + int64_t(size) + (size & 1);
    }
    if (!haveData || !haveFormat)
        return false;
    // Only plain PCM, tag 1, is accepted, since Read hands the bytes on without decoding them.
    if (m_pFormat->m_FormatTag != 1)
        return false;
    // Leaves the file at the first sample, where Read expects to start; the walk may have ended on
    // a later chunk.
    return file->SeekAbsolute(int64_t(m_SampleStart));
}

unsigned long CWaveSoundReader::Read(unsigned char* buffer, unsigned long bytes)
{
    if (!m_pFile)
        return 0;
    // Whatever follows the "data" chunk is not sound.
    const unsigned long position = GetPosition();
    if (position >= m_Size)
        return 0;
    return m_pFile->Read(buffer, std::min(bytes, m_Size - position));
}

unsigned long CWaveSoundReader::GetPosition()
{
    const int64_t position = m_pFile ? m_pFile->GetPosition() : 0;
    return position <= int64_t(m_SampleStart) ? 0 : (unsigned long)(position - int64_t(m_SampleStart));
}

bool CWaveSoundReader::Seek(unsigned long position)
{
    // Positions past the end land on the end: with samples at 44 and a size of 1000, a seek to
    // 5000 goes to 1044, and the next Read gives 0.
    return m_pFile && m_pFile->SeekAbsolute(int64_t(m_SampleStart) + int64_t(std::min(position, m_Size)));
}

// ======================================================================================
// COggSoundReader
// ======================================================================================

COggSoundReader::COggSoundReader() : m_pVorbisFile(CVorbisFileList::Instance().LockVorbisFile()) {}

COggSoundReader::~COggSoundReader()
{
    // ov_clear reaches the file through GetFile, so this must come before the base destructor
    // deletes the file, and before the decoder state goes back to the pool for another reader to
    // take.
    COggSoundReader::Close();
    CVorbisFileList::Instance().UnlockVorbisFile(m_pVorbisFile);
    m_pVorbisFile = nullptr;
}

void COggSoundReader::Close()
{
    if (m_Opened) {
        m_Opened = false;
        ov_clear(m_pVorbisFile);  // closes the file through the close callback
    }
}

bool COggSoundReader::Open(CFile* file)
{
    // The order matters: the decoder is cleared while its file still exists, and only then does
    // the base part delete the file and the format.
    Close();
    CSoundReader::Close();
    m_Size = 0;
    m_DataSize = 0;
    if (!file || !m_pVorbisFile)
        return false;
    // Decoding runs from a copy in memory, so the file passed in is deleted at once, whether or
    // not the copy succeeded.
    CMemFileBuf* memory = CMemFileBuf::CreateFromFile(file);
    delete file;
    if (!memory)
        return false;
    if (!HoldsOneLink(memory->GetData(), size_t(memory->GetLength()))) {
        delete memory;
        return false;
    }
    m_pFile = new CFile;
    if (!m_pFile->Open(memory, unsigned(kReadFlag)))
        return false;
    // Here m_DataSize is the size of the compressed file, while m_Size below is the size of the
    // decoded samples.
    m_DataSize = (unsigned long)m_pFile->GetLength();

    if (ov_open_callbacks(this, m_pVorbisFile, nullptr, 0, s_OggCallbacks) != 0)
        return false;
    m_Opened = true;
    const vorbis_info* info = ov_info(m_pVorbisFile, -1);
    const ogg_int64_t samples = ov_pcm_total(m_pVorbisFile, -1);
    // Dividing the limit avoids a product that could overflow. For stereo at 2 bytes a sample, up
    // to 2147483647 / 4 = 536870911 frames pass.
    if (!info || info->channels < 1 || info->rate < 1 || samples < 0 ||
        samples > kMaxPcmBytes / (2LL * info->channels)) {
        Close();
        return false;
    }
    m_Size = (unsigned long)(samples * info->channels * 2);
    m_pFormat = new CWaveFormatEx;
    m_pFormat->m_FormatTag = 1;
    m_pFormat->m_Channels = uint16_t(info->channels);
    m_pFormat->m_SamplesPerSec = uint32_t(info->rate);
    m_pFormat->m_BitsPerSample = 16;
    // Stereo gives 16 * 2 / 8 = 4 bytes a frame, and at 44100 Hz the next line gives 176400 bytes
    // a second.
    m_pFormat->m_BlockAlign = uint16_t(16 * info->channels / 8);
    m_pFormat->m_AvgBytesPerSec = uint32_t(m_pFormat->m_BlockAlign) * uint32_t(info->rate);
    m_pFormat->m_ExtraSize = 0;
    return true;
}

unsigned long COggSoundReader::Read(unsigned char* buffer, unsigned long bytes)
{
    // A call that comes while another is still decoding gets 0 bytes, the same answer as at the
    // end of the sound.
    if (!m_Opened || m_Reading)
        return 0;
    m_Reading = true;
    unsigned long done = 0;
    int faults = 0;
    while (done < bytes) {
        const int want = int(std::min<unsigned long>(bytes - done, INT_MAX / 2));
        int bitstream = 0;
        // Asks for little-endian, 16-bit, signed samples, matching the format record. One call
        // often returns less than wanted, hence the loop; 0 is the end of the stream.
        const long got = ov_read(m_pVorbisFile, reinterpret_cast<char*>(buffer + done), want, 0, 2, 1, &bitstream);
        if (got == 0)
            break;
        if (got == OV_HOLE || got == OV_EBADLINK) {
            // Damage in the stream: carry on past it, but not for ever.
            if (++faults > 64)
                break;
            continue;
        }
        if (got < 0)
            break;
        done += (unsigned long)got;
    }
    m_Reading = false;
    return done;
}

unsigned long COggSoundReader::GetPosition()
{
    if (!m_Opened || !m_pFormat)
        return 0;
    const ogg_int64_t sample = ov_pcm_tell(m_pVorbisFile);
    // vorbisfile counts frames, so they are turned into bytes here; its negative error answer
    // becomes 0.
    const long long bytes = sample < 0 ? 0 : (long long)sample * m_pFormat->m_BlockAlign;
    return (unsigned long)std::min<long long>(bytes, 0xFFFFFFFFLL);
}

bool COggSoundReader::Seek(unsigned long position)
{
    if (!m_Opened || !m_pFormat || !m_pFormat->m_BlockAlign)
        return false;
    // Rounds down to a whole frame: byte 10 with 4 bytes a frame seeks to frame 2, which is byte
    // 8.
    return ov_pcm_seek(m_pVorbisFile, ogg_int64_t(position / m_pFormat->m_BlockAlign)) == 0;
}

// ======================================================================================
// Pools
// ======================================================================================

CReusePool::CReusePool(void* (*make)(), void (*destroy)(void*)) : m_pMake(make), m_pDestroy(destroy)
{
    // All three are held before any is given back; locking and unlocking one at a time would hand
    // out the same block three times and leave the pool with one.
    void* taken[3];
    for (void*& block : taken)
        block = Lock();
    for (void* block : taken)
        Unlock(block);
}

CReusePool::~CReusePool()
{
    // Destroys lent blocks as well as free ones, so no borrower may use a block after the pool is
    // gone.
    for (const CEntry& entry : m_Entries)
        m_pDestroy(entry.m_pBlock);
}

void* CReusePool::Lock()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (CEntry& entry : m_Entries) {
        if (entry.m_Free) {
            entry.m_Free = false;
            return entry.m_pBlock;
        }
    }
    // With no free block the pool grows rather than waits. Making the block happens under the
    // lock, so the make function must not call back into the same pool.
    const CEntry entry = {m_pMake(), false};
    m_Entries.Add(entry);
    return entry.m_pBlock;
}

void CReusePool::Unlock(void* block)
{
    // Only marks the block free; its contents stay as they are for the next borrower, and a
    // pointer that is not in the pool changes nothing.
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (CEntry& entry : m_Entries)
        if (entry.m_pBlock == block)
            entry.m_Free = true;
}

uint32_t CReusePool::GetCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Entries.GetCount();
}

CStreamRingBufferList::CStreamRingBufferList()
    : m_Pool([]() -> void* { return new unsigned char[kBufferSize]; },
             [](void* block) { delete[] static_cast<unsigned char*>(block); })
{
}

CStreamRingBufferList& CStreamRingBufferList::Instance()
{
    // Made on the first call, which C++ guarantees to happen once even when several threads arrive
    // together.
    static CStreamRingBufferList s_List;
    return s_List;
}

// The parentheses after the type zero a new decoder state; a reused one comes back as ov_clear
// left it.
CVorbisFileList::CVorbisFileList()
    : m_Pool([]() -> void* { return new OggVorbis_File(); }, [](void* block) { delete static_cast<OggVorbis_File*>(block); })
{
}

CVorbisFileList& CVorbisFileList::Instance()
{
    static CVorbisFileList s_List;
    return s_List;
}
