/*
 * Translates between object pointers and the numeric ids that stand for them in a file. When
 * writing, a placeholder goes out early, ids collect as objects are saved and referred to, and
 * Close appends the list at the end of the file, then goes back to put its position into the
 * placeholder. When reading, that position is followed once and the file returned to where it was,
 * while pointer slots gather until Close fills them. Init comes first, because it sets the file,
 * flags and option that the other steps test.
 */
#include "object/ReferencePatcher.h"

#include <cstring>

#include "runtime/File.h"
#include "runtime/StringParse.h"

// Reads digits until the first character that does not fit the base, so trailing text is ignored;
// null or text without digits gives 0.
uint32_t ParseCNotationInteger(const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    unsigned base = 10;
    // The prefix counts only when a hex digit follows. "0xg" falls to the octal branch instead,
    // reads the 0, stops at the x and gives 0.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        ((p[2] >= '0' && p[2] <= '9') || (p[2] >= 'a' && p[2] <= 'f') || (p[2] >= 'A' && p[2] <= 'F'))) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    uint64_t value = 0;
    bool overflow = false;
    for (;; ++p) {
        unsigned digit;
        if (*p >= '0' && *p <= '9')
            digit = unsigned(*p - '0');
        else if (*p >= 'a' && *p <= 'z')
            digit = unsigned(*p - 'a' + 10);
        else if (*p >= 'A' && *p <= 'Z')
            digit = unsigned(*p - 'A' + 10);
        else
            break;
        // Letters stand for 10 to 35, so this one test ends the number in every base: "019" is
        // octal and gives 1, as 9 is not below 8.
        if (digit >= base)
            break;
        // The flag has to stick: with enough digits even the 64-bit value wraps and could fall
        // back under the limit.
        value = value * base + digit;
        if (value > 0xFFFFFFFFull)
            overflow = true;
    }
    // Overflow wins over the sign, so "-4294967296" also gives 0xFFFFFFFF.
    if (overflow)
        return 0xFFFFFFFFu;
    const uint32_t result = uint32_t(value);
    // Negation is modulo 2^32: "-0x10" gives 0xFFFFFFF0.
    return negative ? uint32_t(0u - result) : result;
}

namespace {

bool WriteU32(CFile* file, uint32_t value)
{
    // Low byte first whatever the host's byte order: 0x12345678 goes out as 78 56 34 12.
    const unsigned char bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return file->Write(bytes, 4) == 4;
}

bool ReadU32(CFile* file, uint32_t& value)
{
    unsigned char bytes[4];
    if (file->Read(bytes, 4) != 4)
        return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

const char kPlaceHolderKey[] = "Referenced Object List Location";
const char kListTitle[] = "Referenced Objects";

}  // namespace

CReferencePatcher::CReferencePatcher() = default;

void CReferencePatcher::Init(CFile* file, unsigned int openFlags, CObjectStream::CReferenceOption option)
{
    m_Open = true;
    m_pFile = file;
    m_OpenFlags = openFlags;
    m_ReferenceOption = option;
    // A new file gets its own list; what was recorded before stays.
    m_ListPosition = kNoListPosition;
    m_ListRead = false;
    m_ListFormat = eListNone;
}

void CReferencePatcher::WriteReferencedObjectListPlaceHolderAscii()
{
    if (!ReferencesOn() || m_ListPosition != kNoListPosition || !m_pFile)
        return;
    m_ListFormat = eListText;
    // Taken before the line is written, since WriteReferenceList seeks here to overwrite it. Being
    // set, it also turns later calls away.
    m_ListPosition = uint32_t(m_pFile->GetPosition());
    CJString line;
    line.Format("%s=0x%08X", kPlaceHolderKey, kTextPlaceHolder);
    m_pFile->WriteLine(line);
}

void CReferencePatcher::WriteReferencedObjectListPlaceHolderBinary()
{
    if (!ReferencesOn() || m_ListPosition != kNoListPosition || !m_pFile)
        return;
    m_ListFormat = eListBinary;
    m_ListPosition = uint32_t(m_pFile->GetPosition());
    WriteU32(m_pFile, kBinaryPlaceHolder);
}

uint32_t CReferencePatcher::GetObjectID(const CObject* object)
{
    // An object may be referred to before it is saved; whichever comes first assigns the id and
    // the other finds the same one here.
    auto found = m_Identities.find(object);
    if (found != m_Identities.end())
        return found->second;
    const uint32_t id = m_NextIdentity++;
    m_Identities.emplace(object, id);
    return id;
}

uint32_t CReferencePatcher::RecordAnObject(const CObject* object)
{
    const uint32_t id = GetObjectID(object);
    // Not checked for duplicates: WriteReferenceList only asks whether this list is empty.
    m_SavedObjects.Add(id);
    return id;
}

uint32_t CReferencePatcher::RecordReference(const CObject* object)
{
    const uint32_t id = GetObjectID(object);
    if (m_ReferencedIDs.Find(id) < 0)
        m_ReferencedIDs.Add(id);
    return id;
}

void CReferencePatcher::RecordNewAddress(uint32_t oldID, CObject* object)
{
    if (!ReferencesOn())
        return;
    // With a list of 3 and 7, an object read under old id 4 is not kept, and a patch for 4 would
    // resolve to null.
    if (m_ListRead && m_ReferencedIDs.Find(oldID) < 0)
        return;
    CAddressOldNew pair;
    pair.m_OldID = oldID;
    pair.m_pNew = object;
    m_AddressMap.Add(pair);
}

CObject* CReferencePatcher::GetNewAddress(uint32_t oldID) const
{
    for (uint32_t i = 0; i < m_AddressMap.GetCount(); ++i)
        if (m_AddressMap[i].m_OldID == oldID)
            return m_AddressMap[i].m_pNew;
    return nullptr;
}

// Only the slot's address is kept, and it is written through later by ProcessPatchList, so the
// slot must stay valid until then.
void CReferencePatcher::AddPatch(uint32_t oldID, CObject** slot)
{
    CPatchItem item;
    item.m_OldID = oldID;
    item.m_ppSlot = slot;
    m_PatchList.Add(item);
}

void CReferencePatcher::ReadReferencedObjectListAscii(const char* value)
{
    if (m_ListPosition != kNoListPosition || !m_pFile)
        return;
    m_ListFormat = eListText;
    const uint32_t listPosition = ParseCNotationInteger(value);
    const int64_t returnPosition = m_pFile->GetPosition();
    // While reading, this holds the place to return to rather than the list's; its main use is to
    // stop a second call from reading the list again.
    m_ListPosition = uint32_t(returnPosition);
    // A placeholder that was never filled in holds 0x00420042, which is 4325442. A shorter file
    // fails the length test, and in a longer one the title check below turns it away, leaving
    // m_ListRead false so that RecordNewAddress keeps all objects.
    if (listPosition < m_pFile->GetLength() && m_pFile->SeekAbsolute(listPosition)) {
        CJString line;
        if (m_pFile->ReadLine(&line) && line.GetLen() <= kMaxTextListLine) {
            line.LTrim();
            if (line.CompareNoCase(kListTitle) == 0) {
                m_ListRead = true;
                m_pFile->ReadLine(&line);  // "{"
                m_pFile->ReadLine(&line);  // the count; the ids themselves say how many there are
                m_ReferencedIDs.Zero();
                // Ends at the closing brace or when no further line can be read. Overlong lines
                // are skipped without ending the list.
                while (m_pFile->ReadLine(&line)) {
                    const uint32_t first = line.FindFirstNonWhiteSpace();
                    if (first < line.GetLen() && line.GetCharacter(first) == '}')
                        break;
                    if (line.GetLen() > kMaxTextListLine)
                        continue;
                    line.ConvertToASCII();
                    m_ReferencedIDs.Add(ParseCNotationInteger(line.GetCharPtr()));
                }
            }
        }
    }
    // Done whether or not a list was found, so the caller goes on reading right after the
    // placeholder.
    m_pFile->SeekAbsolute(returnPosition);
}

bool CReferencePatcher::ReadReferencedObjectListBinary()
{
    if (m_ListPosition != kNoListPosition || !m_pFile)
        return true;
    m_ListFormat = eListBinary;
    uint32_t listPosition;
    if (!ReadU32(m_pFile, listPosition))
        return false;
    const int64_t returnPosition = m_pFile->GetPosition();
    m_ListPosition = uint32_t(returnPosition);
    const int64_t length = m_pFile->GetLength();
    bool ok = false;
    uint32_t marker;
    uint32_t count;
    // The 8 bytes are the marker and the count. Sizes are compared in 64 bits: in 32 bits a count
    // of 0x40000000 times 4 would wrap to 0 and pass the check below.
    if (int64_t(listPosition) + 8 <= length && m_pFile->SeekAbsolute(listPosition) && ReadU32(m_pFile, marker) &&
        ReadU32(m_pFile, count)) {
        // The ids must all be in the file before anything is made for them.
        if (uint64_t(count) * 4 <= uint64_t(length - (int64_t(listPosition) + 8))) {
            m_ReferencedIDs.Zero();
            ok = true;
            for (uint32_t i = 0; i < count && ok; ++i) {
                uint32_t id;
                ok = ReadU32(m_pFile, id);
                if (ok)
                    m_ReferencedIDs.Add(id);
            }
            // Stays false after a read that broke off, so RecordNewAddress does not filter by half
            // a list.
            m_ListRead = ok;
        }
    }
    m_pFile->SeekAbsolute(returnPosition);
    return ok;
}

// An id without a recorded object sets its slot to null, overwriting what was there. The list is
// emptied afterwards, so a second call does nothing.
void CReferencePatcher::ProcessPatchList()
{
    for (uint32_t i = 0; i < m_PatchList.GetCount(); ++i) {
        CPatchItem& item = m_PatchList[i];
        if (!item.m_Resolved && item.m_ppSlot) {
            *item.m_ppSlot = GetNewAddress(item.m_OldID);
            item.m_Resolved = true;
        }
    }
    m_PatchList.RemoveAll();
}

bool CReferencePatcher::WriteReferenceList()
{
    // With no object saved there is nothing to list; this counts as success and the placeholder
    // keeps its initial value.
    if (!m_pFile || m_SavedObjects.GetCount() == 0 || m_ListPosition == kNoListPosition)
        return true;
    const int64_t end = m_pFile->GetLength();
    if (!m_pFile->SeekAbsolute(end))
        return false;
    const uint32_t listPosition = uint32_t(end);
    bool ok = true;
    if (m_ListFormat == eListBinary) {
        // Marker, count, then the ids, 4 bytes each: two ids make a list of 16 bytes.
        ok = WriteU32(m_pFile, kBinaryListMarker) && WriteU32(m_pFile, m_ReferencedIDs.GetCount());
        for (uint32_t i = 0; ok && i < m_ReferencedIDs.GetCount(); ++i)
            ok = WriteU32(m_pFile, m_ReferencedIDs[i]);
        const int64_t after = m_pFile->GetPosition();
        // The position is filled in only after the whole list was written, so a failed write never
        // leaves the placeholder pointing at a partial list.
        ok = ok && m_pFile->SeekAbsolute(m_ListPosition) && WriteU32(m_pFile, listPosition);
        m_pFile->SeekAbsolute(after);
    } else if (m_ListFormat == eListText) {
        CJString line;
        m_pFile->WriteLine(kListTitle);
        m_pFile->WriteLine("{");
        m_pFile->Indent();
        line.Format("%d", int(m_ReferencedIDs.GetCount()));
        m_pFile->WriteLine(line);
        for (uint32_t i = 0; i < m_ReferencedIDs.GetCount(); ++i) {
            line.Format("0x%08X", m_ReferencedIDs[i]);
            m_pFile->WriteLine(line);
        }
        m_pFile->Exdent();
        m_pFile->WriteLine("}");
        const int64_t after = m_pFile->GetPosition();
        // The placeholder keeps its length, so it is rewritten in place.
        line.Format("%s=0x%08X", kPlaceHolderKey, listPosition);
        ok = m_pFile->SeekAbsolute(m_ListPosition);
        if (ok) {
            m_pFile->WriteString(line);
            // The result is judged by how far the file moved: 31 characters of key, the equals
            // sign and ten of number must put it 42 past the start.
            ok = m_pFile->GetPosition() == int64_t(m_ListPosition) + int64_t(line.GetLen());
        }
        m_pFile->SeekAbsolute(after);
    }
    return ok;
}

bool CReferencePatcher::Close()
{
    if (!m_Open)
        return true;
    // Cleared before the work, so a repeated Close cannot append a second list.
    m_Open = false;
    if (!ReferencesOn())
        return true;
    // A stream with both flags 0x2 and 0x4 set does not count as reading and writes its list.
    if (IsReading()) {
        ProcessPatchList();
        return true;
    }
    return WriteReferenceList();
}
