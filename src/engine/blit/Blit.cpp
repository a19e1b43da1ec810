// CBlitType: registry, lookup cache, opacity and state, and the shared colour tables.

#include "blit/Blit.h"

#include <cmath>
#include <cstring>

#include "image/FrameInterface.h"
#include "runtime/MemFile.h"

// ---- Shared tables (zero until LoadAndSetGamePaletteFromBMP) ----
unsigned int CBlitType::RoundingTable8To5Bit[256];
// The shifted copies hold each rounded channel already in its bit field, so packing a colour takes
// three lookups and two additions.
unsigned int CBlitType::RoundingTable8To5BitShift5[256];
unsigned int CBlitType::RoundingTable8To5BitShift10[256];
unsigned int CBlitType::RoundingTable8To5BitShift11[256];
unsigned int CBlitType::RoundingTable8To6BitShift5[256];
unsigned int CBlitType::pAlphaMullTable[256][256];
unsigned int CBlitType::pOpacityLookup256LevelTo6Level[256];
// Starts on the row for full opacity, where (255 * b) / 255 gives b back. It points into the
// static array itself, so it sees the values as soon as the table is built in place.
const unsigned int* CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[255];
unsigned int CBlitType::p15BitGamePaletteLookup[256];
unsigned int CBlitType::p16BitGamePaletteLookup[256];

// Constant-initialised (CPalette has a constexpr constructor), so modes built by other files'
// static initialisers may use them whatever the order.
CPalette CBlitType::GamePalette;
CPalette CBlitType::InvGamePalette15;
CPalette CBlitType::InvGamePalette16;
CPalette CBlitType::Alpha20_80;
CPalette CBlitType::Alpha40_60;
unsigned int CBlitType::GamePalettIndexRedComponent[256];
unsigned int CBlitType::GamePalettIndexGreenComponent[256];
unsigned int CBlitType::GamePalettIndexBlueComponent[256];
unsigned int CBlitType::TransMul20Shift8[256];
unsigned int CBlitType::TransMul40Shift8[256];
unsigned int CBlitType::TransMul60Shift8[256];
unsigned int CBlitType::TransMul80Shift8[256];

unsigned int g_Clamp512To255[512];

// Full scale maps to full scale: 31 gives 255, where a plain shift left by 3 would stop at 248 and
// dull white.
const unsigned int pTable5BitTo8Bit[32] = {0,   8,   16,  25,  33,  41,  49,  58,  66,  74,  82,
                                           91,  99,  107, 115, 123, 132, 140, 148, 156, 165, 173,
                                           181, 189, 197, 206, 214, 222, 230, 239, 247, 255};

// round(v * 255 / 63).
const unsigned int pTable6BitTo8Bit[64] = {
    0,   4,   8,   12,  16,  20,  24,  28,  32,  36,  40,  45,  49,  53,  57,  61,
    65,  69,  73,  77,  81,  85,  89,  93,  97,  101, 105, 109, 113, 117, 121, 125,
    130, 134, 138, 142, 146, 150, 154, 158, 162, 166, 170, 174, 178, 182, 186, 190,
    194, 198, 202, 206, 210, 215, 219, 223, 227, 231, 235, 239, 243, 247, 251, 255};

// ---- CBlitType ----

CBlitType::CBlitType() = default;

// The class declares this destructor pure virtual, but the body is still needed because the
// destructor of each derived mode calls it.
CBlitType::~CBlitType()
{
    CFrameInterface::ForgetRecordedReference(this);
    m_BlitFunctions.RemoveAll();
    m_RemapPalette.Free();
}

unsigned int CBlitType::GetSourceDestFrameFlags1616(const CFrameInterface* source, const CFrameInterface* dest) const
{
    // The mask keeps nine bits at most, so the two halves cannot overlap. A 16-bit source with an
    // alpha stream (0x44) onto a plain 16-bit destination (0x40) gives 0x00440040.
    return ((source->GetFlags() & kBlitFlagsKeyMask) << 16) + (dest->GetFlags() & kBlitFlagsKeyMask);
}

BlitFunction CBlitType::GetBlitFunction(const CFrameInterface* source, const CFrameInterface* dest) const
{
    // A frame's depth follows from its depth bits, so one key always stands for the same four
    // registry fields and a cached answer is never stale.
    unsigned int key = GetSourceDestFrameFlags1616(source, dest);
    // The initial key 0 paired with a null function is a valid entry too: two frames without depth
    // or compression bits get null without a search.
    if (key == m_LastFlagsKey)
        return m_LastBlitFunction;
    m_LastBlitFunction = FindBlitFunction(source->GetBitDepth(), source->GetFlags() & kBlitFlagsCompressionMask,
                                          dest->GetBitDepth(), dest->GetFlags() & kBlitFlagsCompressionMask);
    m_LastFlagsKey = key;
    return m_LastBlitFunction;
}

BlitFunction CBlitType::GetBlitFunction(const CFrame*, const CFrame*) const { return nullptr; }

const CPalette* CBlitType::GetRemapPalette() const { return &m_RemapPalette; }

bool CBlitType::DebugRequiresSameSizeSourceAndDest() const { return true; }

void CBlitType::RegisterBlitFunction(unsigned int sourceDepth, unsigned int sourceCompression, unsigned int destDepth,
                                     unsigned int destCompression, BlitFunction function)
{
    // Replacing in place keeps the four fields unique in the list, so the first match in
    // FindBlitFunction is the only one. The lookup cache is not reset here, so register before the
    // first lookup, as the mode constructors do.
    for (CBlitFuncInfo& info : m_BlitFunctions) {
        if (info.m_SourceBitDepth == sourceDepth && info.m_SourceCompression == sourceCompression &&
            info.m_DestBitDepth == destDepth && info.m_DestCompression == destCompression) {
            info.m_Function = function;
            return;
        }
    }
    m_BlitFunctions.Add(CBlitFuncInfo{sourceDepth, sourceCompression, destDepth, destCompression, function});
}

BlitFunction CBlitType::FindBlitFunction(unsigned int sourceDepth, unsigned int sourceCompression,
                                         unsigned int destDepth, unsigned int destCompression) const
{
    // All four fields must match exactly; there is no fallback to a similar format. The scan is
    // linear, which the cache in GetBlitFunction spares for repeated pairs.
    for (const CBlitFuncInfo& info : m_BlitFunctions) {
        if (info.m_SourceBitDepth == sourceDepth && info.m_SourceCompression == sourceCompression &&
            info.m_DestBitDepth == destDepth && info.m_DestCompression == destCompression)
            return info.m_Function;
    }
    return nullptr;
}

void CBlitType::SetOpacity(float opacity)
{
    // The level indexes tables of 256 rows: keep it in range whatever the caller passes.
    if (!(opacity >= 0.0f))  // also NaN
        opacity = 0.0f;
    else if (opacity > 1.0f)
        opacity = 1.0f;
    m_Opacity = opacity;
    // For example, 0.5 scales to 127.5, which rounds to the even 128, and level 128 has six-level
    // index 5 - (768 >> 8) = 2.
    float scaled = opacity * 255.0f;
    // nearbyint rounds to nearest, ties to even, in the default rounding mode.
    m_Opacity256Level = static_cast<unsigned int>(std::nearbyint(scaled));
    if (m_Opacity256Level > 255)
        m_Opacity256Level = 255;
    // Until LoadAndSetGamePaletteFromBMP has run, the table is all zeros and this yields index 0
    // for any level. Building the table does not update existing modes; they keep that index until
    // their opacity is set again.
    m_Opacity6Level = pOpacityLookup256LevelTo6Level[m_Opacity256Level];
}

void CBlitType::WriteState(CMemFileBuf* file) const
{
    // Little-endian single-precision float, as the batched drawing records store it.
    uint32_t bits = 0;
    // Copying the bits avoids an aliasing violation, and the shifts below fix the byte order on
    // any host: 1.0 is 0x3F800000 and is written as 00 00 80 3F.
    std::memcpy(&bits, &m_Opacity, 4);
    unsigned char bytes[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    file->Write(bytes, 4);
}

void CBlitType::ReadState(CMemFileBuf* file)
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    if (file->Read(bytes, 4) != 4)
        return;  // nothing recorded: keep the current state
    uint32_t bits = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    float opacity = 0.0f;
    std::memcpy(&opacity, &bits, 4);
    // Only the float is stored, so the level and the index must be derived again; going through
    // SetOpacity also clamps a value out of range or NaN.
    SetOpacity(opacity);
}

int CBlitType::LoadAndSetGamePaletteFromBMP(const char*, const char*)
{
    for (unsigned int v = 0; v < 256; ++v) {
        float f = float(v) / 255.0f;
        // Adding 0.5 before the truncating cast rounds to nearest: v = 128 gives 16.06, hence 16,
        // and in the six-bit case 32.12, hence 32.
        float f5 = f * 31.0f + 0.5f;
        float f6 = f * 63.0f + 0.5f;
        unsigned int r5 = f5 > 0.0f ? static_cast<unsigned int>(f5) : 0;
        unsigned int r6 = f6 > 0.0f ? static_cast<unsigned int>(f6) : 0;
        RoundingTable8To5Bit[v] = r5;
        RoundingTable8To5BitShift5[v] = r5 << 5;
        RoundingTable8To5BitShift10[v] = r5 << 10;
        RoundingTable8To5BitShift11[v] = r5 << 11;
        RoundingTable8To6BitShift5[v] = r6 << 5;
    }
    // The product is at most 65025, so an entry never exceeds 255 and can itself serve as a column
    // index.
    for (unsigned int a = 0; a < 256; ++a)
        for (unsigned int b = 0; b < 256; ++b)
            pAlphaMullTable[a][b] = (a * b) / 255;
    // Entry 128 is 2 once the table is built, so a zero there means it is still empty, and a
    // repeated call skips this loop.
    if (pOpacityLookup256LevelTo6Level[128] == 0) {
        // Splits the levels into six bands: 0 to 42 give 5, and 214 to 255 give 0.
        for (unsigned int level = 0; level < 256; ++level)
            pOpacityLookup256LevelTo6Level[level] = 5 - ((6 * level) >> 8);
    }
    return 0;
}

namespace {
// Before the rounding tables are built (colours made during static initialisation).
unsigned int ShiftTo5(unsigned int v)
{
    // The top values round up past the field: 255 gives 259 >> 3 = 32, which would spill into the
    // neighbouring channel without the clamp. Results can differ by one from the rounding table: 4
    // gives 1 here and 0 there.
    unsigned int r = (v + 4) >> 3;
    return r > 31 ? 31 : r;
}
unsigned int ShiftTo6(unsigned int v)
{
    unsigned int r = (v + 2) >> 2;
    return r > 63 ? 63 : r;
}
}  // namespace

unsigned int CBlitType::RGBTo15Bit(unsigned int r, unsigned int g, unsigned int b)
{
    // Keeps the table indices in range by wrapping, not saturating: 256 becomes 0, not 255.
    r &= 255;
    g &= 255;
    b &= 255;
    // Entry 128 is 16 once the tables are built and zero before, so it serves as the built flag.
    if (RoundingTable8To5Bit[128] != 0)
        return RoundingTable8To5BitShift10[r] + RoundingTable8To5BitShift5[g] + RoundingTable8To5Bit[b];
    return ShiftTo5(r) << 10 | ShiftTo5(g) << 5 | ShiftTo5(b);
}

unsigned int CBlitType::RGBTo16Bit(unsigned int r, unsigned int g, unsigned int b)
{
    r &= 255;
    g &= 255;
    b &= 255;
    if (RoundingTable8To5Bit[128] != 0)
        return RoundingTable8To5BitShift11[r] + RoundingTable8To6BitShift5[g] + RoundingTable8To5Bit[b];
    // Green has six bits here, so red moves up to bit 11. Mid grey (128, 128, 128) packs to 16 <<
    // 11 | 32 << 5 | 16 = 0x8410.
    return ShiftTo5(r) << 11 | ShiftTo6(g) << 5 | ShiftTo5(b);
}

void CBlitType::Set8To16BitLookups(const CPalette* palette)
{
    // Index 0 is the transparent colour of 16-bit frames: it alone converts to 0.
    p15BitGamePaletteLookup[0] = 0;
    p16BitGamePaletteLookup[0] = 0;
    const unsigned char* data = palette ? palette->GetData() : nullptr;
    // A null or short palette is not an error: each index from 1 up is then treated as black and
    // gets the substitute blue below.
    bool hasColours = data && palette->GetSize() >= 768;
    for (unsigned int i = 1; i < 256; ++i) {
        unsigned int b = 0, g = 0, r = 0;
        if (hasColours) {
            // Palette entries are three bytes in the order blue, green, red.
            b = data[3 * i];
            g = data[3 * i + 1];
            r = data[3 * i + 2];
        }
        if (r == 0 && g == 0 && b == 0)
            b = 8;  // black must stay visible, not become the transparent 0
        // Blue 8 packs to 1 with or without the rounding tables. Other colours keep the rounding
        // in force at this call, so lookups filled before the tables exist are not refreshed when
        // they are built.
        p15BitGamePaletteLookup[i] = RGBTo15Bit(r, g, b);
        p16BitGamePaletteLookup[i] = RGBTo16Bit(r, g, b);
    }
}

void FastByteFill(unsigned char* dest, unsigned int value, unsigned int count)
{
    // A null destination or a zero count does nothing, and bits of value above the low byte are
    // dropped: 0x1FF fills with 0xFF.
    if (dest && count)
        std::memset(dest, int(value & 255), count);
}
