// CBatchedProxyFrame: records are 32-bit words in the machine's byte order, each record an
// operation identifier of two words followed by a fixed set of arguments, so that playback
// reads exactly what was written and equal call sequences give equal bytes.

#include "image/BatchedProxyFrame.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "blit/Blit.h"
#include "runtime/MemFile.h"

IMPLEMENT_PERSISTENT_CLASS(CBatchedProxyFrame, 0.0f)

void CBatchedProxyFrame::AddProperties() {}

namespace {

// The objects batches refer to (frames, blit types, remap tables), each given a 32-bit id the
// first time it is recorded and keeping it while it lives, so that the same object always
// gives the same bytes, in any batch of any proxy. Id 0 is no object. Frames and blit types
// give their ids back when they die; a freed id is handed to the next new object.
class CBatchReferenceTable {
public:
    // Made on first use and never destroyed: objects that die during the program's exit
    // still find it. Null when asked not to create it and it does not exist yet.
    static CBatchReferenceTable* Instance(bool create)
    {
        static CBatchReferenceTable* s_pTable = nullptr;
        if (!s_pTable && create)
            s_pTable = new CBatchReferenceTable;
        return s_pTable;
    }

    uint32_t IdOf(const void* object)
    {
        if (!object)
            return 0;
        auto found = m_Ids.find(object);
        if (found != m_Ids.end())
            return found->second;
        uint32_t id;
        if (!m_FreeIds.empty()) {
            id = m_FreeIds.back();
            m_FreeIds.pop_back();
            m_Objects[id - 1] = object;
        } else {
            m_Objects.push_back(object);
            id = uint32_t(m_Objects.size());
        }
        m_Ids.emplace(object, id);
        return id;
    }

    const void* ObjectOf(uint32_t id) const
    {
        if (id == 0 || id > m_Objects.size())
            return nullptr;
        return m_Objects[id - 1];
    }

    void Forget(const void* object)
    {
        auto found = m_Ids.find(object);
        if (found == m_Ids.end())
            return;
        m_Objects[found->second - 1] = nullptr;
        m_FreeIds.push_back(found->second);
        m_Ids.erase(found);
    }

    uint32_t GetCount() const { return uint32_t(m_Ids.size()); }

private:
    std::unordered_map<const void*, uint32_t> m_Ids;
    std::vector<const void*> m_Objects;
    std::vector<uint32_t> m_FreeIds;
};

// Where playback keeps a blit type's own state while the recorded one is loaded.
CMemFileBuf* GetBlitStateScratch()
{
    static CMemFileBuf* s_pScratch = new CMemFileBuf();
    return s_pScratch;
}

// The colour last rebuilt by playback, with the word it came from.
struct CPlayBackColorCache {
    bool m_Valid = false;
    uint32_t m_Word = 0;
    CColor m_Color;
};
CPlayBackColorCache s_ColorCache;

}  // namespace

void CBatchedProxyFrame::ForgetReference(const void* object)
{
    if (CBatchReferenceTable* table = CBatchReferenceTable::Instance(false))
        table->Forget(object);
}

uint32_t CBatchedProxyFrame::GetNumberOfReferences()
{
    const CBatchReferenceTable* table = CBatchReferenceTable::Instance(false);
    return table ? table->GetCount() : 0;
}

CBatchedProxyFrame::CBatchedProxyFrame()
{
    InitProperties();
    Init();
}

CBatchedProxyFrame::~CBatchedProxyFrame()
{
    delete m_pRecordBuffer;
    m_pRecordBuffer = nullptr;
    FreeProperties();
}

void CBatchedProxyFrame::Init()
{
    if (!m_pRecordBuffer)
        m_pRecordBuffer = new CMemFileBuf();
}

void CBatchedProxyFrame::DeleteBatch() { m_pRecordBuffer->Zero(); }

void CBatchedProxyFrame::TerminateBatch() { WriteFunction(ePlayBackEnd); }

// ---- Words ----

void CBatchedProxyFrame::WriteWord(uint32_t word) { m_pRecordBuffer->Write(&word, sizeof(word)); }

uint32_t CBatchedProxyFrame::ReadWord()
{
    uint32_t word = 0;
    if (m_pRecordBuffer->Read(&word, sizeof(word)) != sizeof(word))
        return 0;
    return word;
}

void CBatchedProxyFrame::WriteFloat(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    WriteWord(word);
}

float CBatchedProxyFrame::ReadFloat()
{
    const uint32_t word = ReadWord();
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

void CBatchedProxyFrame::WriteFunction(CPlayBackOperation operation)
{
    WriteWord(uint32_t(operation));
    WriteWord(0);
}

CBatchedProxyFrame::CPlayBackOperation CBatchedProxyFrame::ReadFunction()
{
    const uint32_t code = ReadWord();
    const uint32_t second = ReadWord();
    if (second != 0 || code > ePlayBackTransBox)
        return ePlayBackEnd;  // no identifier this proxy writes: nothing more to play
    return CPlayBackOperation(code);
}

void CBatchedProxyFrame::WriteRect(const CRect* rect)
{
    WriteWord(uint32_t(rect->left));
    WriteWord(uint32_t(rect->top));
    WriteWord(uint32_t(rect->right));
    WriteWord(uint32_t(rect->bottom));
}

void CBatchedProxyFrame::ReadRect(CRect* rect)
{
    rect->left = int32_t(ReadWord());
    rect->top = int32_t(ReadWord());
    rect->right = int32_t(ReadWord());
    rect->bottom = int32_t(ReadWord());
}

void CBatchedProxyFrame::WriteColor(const CColor& color) { WriteWord(color.m_Color32.GetPacked()); }

const CColor& CBatchedProxyFrame::ReadColor()
{
    const uint32_t word = ReadWord();
    if (!s_ColorCache.m_Valid || s_ColorCache.m_Word != word) {
        const Pixel32 p = Pixel32::FromPacked(word);
        s_ColorCache.m_Color.SetFast(p.r, p.g, p.b, p.a);
        s_ColorCache.m_Word = word;
        s_ColorCache.m_Valid = true;
    }
    return s_ColorCache.m_Color;
}

void CBatchedProxyFrame::WriteReference(const void* object)
{
    WriteWord(CBatchReferenceTable::Instance(true)->IdOf(object));
}

const void* CBatchedProxyFrame::ReadReference() { return CBatchReferenceTable::Instance(true)->ObjectOf(ReadWord()); }

// ---- Recording ----

bool CBatchedProxyFrame::Erase(CRect* rect)
{
    if (!rect)
        return false;
    WriteFunction(ePlayBackErase);
    WriteRect(rect);
    return true;
}

bool CBatchedProxyFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                              const CBlitType* blitType)
{
    if (!sourceRect || !destRect || !blitType)
        return false;
    WriteFunction(ePlayBackBlit);
    WriteReference(source);
    WriteRect(sourceRect);
    WriteRect(destRect);
    WriteReference(blitType);
    blitType->WriteState(m_pRecordBuffer);
    return true;
}

void CBatchedProxyFrame::PSet(int32_t x, int32_t y, const CColor& color)
{
    WriteFunction(ePlayBackPSet);
    WriteWord(uint32_t(x));
    WriteWord(uint32_t(y));
    WriteColor(color);
}

void CBatchedProxyFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color)
{
    WriteFunction(ePlayBackLine);
    WriteWord(uint32_t(x1));
    WriteWord(uint32_t(y1));
    WriteWord(uint32_t(x2));
    WriteWord(uint32_t(y2));
    WriteColor(color);
}

void CBatchedProxyFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width)
{
    WriteFunction(ePlayBackLineFloat);
    WriteFloat(x1);
    WriteFloat(y1);
    WriteFloat(x2);
    WriteFloat(y2);
    WriteColor(color);
    WriteFloat(width);
}

void CBatchedProxyFrame::FillBox(const CRect* rect, const CColor& color)
{
    if (!rect)
        return;
    WriteFunction(ePlayBackFillBox);
    WriteRect(rect);
    WriteColor(color);
}

void CBatchedProxyFrame::TransBox(const CRect* rect, const CPalette* remap)
{
    if (!rect)
        return;
    WriteFunction(ePlayBackTransBox);
    WriteRect(rect);
    WriteReference(remap);
}

// ---- Playback ----

void CBatchedProxyFrame::PlayBackBatch()
{
    if (!m_pTarget)
        return;
    // The colour tables may have changed since the last batch: rebuild colours afresh.
    s_ColorCache.m_Valid = false;
    m_pRecordBuffer->SeekAbsolute(0);
    for (;;) {
        bool played = false;
        switch (ReadFunction()) {
        case ePlayBackEnd:
            return;
        case ePlayBackErase:
            played = PlayBackErase();
            break;
        case ePlayBackBlit:
            played = PlayBackBlit();
            break;
        case ePlayBackPSet:
            played = PlayBackPSet();
            break;
        case ePlayBackLine:
            played = PlayBackLine();
            break;
        case ePlayBackFillBox:
            played = PlayBackFillBox();
            break;
        case ePlayBackLineFloat:
            played = PlayBackLineFloat();
            break;
        case ePlayBackTransBox:
            played = PlayBackTransBox();
            break;
        }
        if (!played)
            return;
    }
}

bool CBatchedProxyFrame::PlayBackErase()
{
    CRect rect;
    ReadRect(&rect);
    m_pTarget->Erase(static_cast<const CRect*>(&rect));
    return true;
}

bool CBatchedProxyFrame::PlayBackBlit()
{
    const CFrameInterface* source = static_cast<const CFrameInterface*>(ReadReference());
    CRect sourceRect, destRect;
    ReadRect(&sourceRect);
    ReadRect(&destRect);
    CBlitType* type = const_cast<CBlitType*>(static_cast<const CBlitType*>(ReadReference()));
    if (!type)
        return false;  // the state that follows cannot be framed without its type
    // Blit types are shared: the recorded state is loaded for this one blit.
    CMemFileBuf* scratch = GetBlitStateScratch();
    scratch->SeekAbsolute(0);
    type->WriteState(scratch);
    type->ReadState(m_pRecordBuffer);
    m_pTarget->Blit(source, &sourceRect, &destRect, type);
    scratch->SeekAbsolute(0);
    type->ReadState(scratch);
    return true;
}

bool CBatchedProxyFrame::PlayBackPSet()
{
    const int32_t x = int32_t(ReadWord());
    const int32_t y = int32_t(ReadWord());
    m_pTarget->PSet(x, y, ReadColor());
    return true;
}

bool CBatchedProxyFrame::PlayBackLine()
{
    const int32_t x1 = int32_t(ReadWord());
    const int32_t y1 = int32_t(ReadWord());
    const int32_t x2 = int32_t(ReadWord());
    const int32_t y2 = int32_t(ReadWord());
    m_pTarget->Line(x1, y1, x2, y2, ReadColor());
    return true;
}

bool CBatchedProxyFrame::PlayBackLineFloat()
{
    const float x1 = ReadFloat();
    const float y1 = ReadFloat();
    const float x2 = ReadFloat();
    const float y2 = ReadFloat();
    const CColor color = ReadColor();
    const float width = ReadFloat();
    m_pTarget->LineFloat(x1, y1, x2, y2, color, width);
    return true;
}

bool CBatchedProxyFrame::PlayBackFillBox()
{
    CRect rect;
    ReadRect(&rect);
    m_pTarget->FillBox(&rect, ReadColor());
    return true;
}

bool CBatchedProxyFrame::PlayBackTransBox()
{
    CRect rect;
    ReadRect(&rect);
    const CPalette* remap = static_cast<const CPalette*>(ReadReference());
    m_pTarget->TransBox(&rect, remap);
    return true;
}
