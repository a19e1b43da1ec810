/*
 * Describes a property that is a heap-allocated byte buffer plus its count, both stored in the
 * owning instance and reached through offsets. SetData, Copy and SetValueFromAscii replace the
 * buffer, and Free releases it; a null pointer with count 0 is the empty state that they all start
 * from or return to. In object files the bytes travel as a count line followed by a braced block
 * of escaped text, which WriteAscii produces through Encode and SetValueFromAscii decodes. Any
 * change to the escapes must be made on both sides.
 */
#include "object/BlobProperty.h"

#include <cstring>

#include "object/ObjectStream.h"
#include "runtime/StringParse.h"
#include "runtime/VirtualArray.h"

CBlobProperty::CBlobProperty(const char* name, uint32_t dataOffset, uint32_t dataSize, unsigned char**,
                             uint32_t countOffset, uint32_t, unsigned int*, CEditableFlag editable)
    : CProperty(name, nullptr, dataOffset, dataSize, editable), m_Data(dataOffset), m_Count(countOffset)
{
}

CBlobProperty::CBlobProperty(const CBlobProperty* other)
    : CProperty(other), m_Data(other->m_Data), m_Count(other->m_Count)
{
}

void CBlobProperty::SetData(CInstanceData* instance, const unsigned char* bytes, unsigned int count) const
{
    // The copy is made before the old buffer is freed, so the bytes passed in may lie inside the
    // buffer being replaced. A count of 0 leaves the pointer null.
    unsigned char* copy = nullptr;
    if (count) {
        copy = new unsigned char[count];
        std::memcpy(copy, bytes, count);
    }
    Free(instance);
    *m_Data.Get(instance) = copy;
    *m_Count.Get(instance) = count;
}

void CBlobProperty::Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const
{
    const CBlobProperty* source = this;
    // A blob descriptor given for the source supplies its own offsets, so the two instances may
    // keep their members in different places.
    if (fromDescriptor && fromDescriptor != this)
        if (const CBlobProperty* typed = dynamic_cast<const CBlobProperty*>(fromDescriptor))
            source = typed;
    const unsigned char* bytes = source->GetData(from);
    // Equal pointers mean a copy onto itself or two empty blobs, and there is nothing to do.
    if (bytes == GetData(to))
        return;
    SetData(to, bytes, bytes ? source->GetCount(from) : 0);
}

bool CBlobProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const
{
    const CBlobProperty* other = this;
    if (bDescriptor && bDescriptor != this) {
        // A property of another kind never compares equal to a blob.
        other = dynamic_cast<const CBlobProperty*>(bDescriptor);
        if (!other)
            return false;
    }
    const unsigned int count = GetCount(a);
    if (count != other->GetCount(b))
        return false;
    // The count test comes first so that memcmp is not handed the null pointers of empty blobs.
    return count == 0 || std::memcmp(GetData(a), other->GetData(b), count) == 0;
}

// Overwrites the members without releasing anything, so it suits fresh instances only; on a filled
// one the buffer would leak. Free is the call for those.
void CBlobProperty::Init(CInstanceData* instance) const
{
    *m_Data.Get(instance) = nullptr;
    *m_Count.Get(instance) = 0;
}

void CBlobProperty::Free(CInstanceData* instance) const
{
    // Init afterwards nulls the pointer, which makes a second Free harmless.
    delete[] *m_Data.Get(instance);
    Init(instance);
}

void CBlobProperty::GetValueAsAscii(const CInstanceData*, CJString& out) const { out.Empty(); }

void CBlobProperty::Encode(const unsigned char* bytes, uint32_t count, CJString& out)
{
    out.Empty();
    // Bytes below 0x21 are shifted up by 0x26 into 0x26 to 0x46, clear of the four special codes
    // 0x22 to 0x25. A line feed, 0x0A, becomes "!0" and a zero byte "!&". Blanks and line ends
    // therefore never appear raw, and an escaped 0x7D cannot be taken for the closing brace.
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char byte = bytes[i];
        char pair[2] = {'!', 0};
        if (byte == 0x21)
            pair[1] = '"';
        else if (byte == 0x7B)
            pair[1] = '$';
        else if (byte == 0x7D)
            pair[1] = '%';
        else if (byte == 0xFF)
            pair[1] = '#';
        else if (byte < 0x21)
            pair[1] = char(byte + 0x26);
        // A second character of 0 marks a byte that needs no escape; the smallest shifted code is
        // 0x26, so the two cases cannot be confused.
        if (pair[1])
            out.Concatenate(pair, 2);
        else
            out.Concatenate(int(byte), 1);
    }
}

void CBlobProperty::WriteAscii(const CInstanceData* instance, CObjectStream* stream) const
{
    const unsigned int count = GetCount(instance);
    CJString line;
    line.Format("%u bytes of binary in ASCII esc", count);
    stream->WriteLine(line);
    // An empty blob has no braced block, and the reader likewise expects none after a count of 0.
    if (count == 0)
        return;
    stream->WriteLine("{");
    stream->Indent();
    const unsigned char* bytes = GetData(instance);
    // Each chunk is encoded whole into its own line, so an escape pair is never split between
    // lines. The last line takes what remains.
    for (unsigned int done = 0; done < count; done += kBytesPerLine) {
        const unsigned int chunk = count - done < kBytesPerLine ? count - done : kBytesPerLine;
        Encode(bytes + done, chunk, line);
        stream->WriteLine(line);
    }
    stream->Exdent();
    stream->WriteLine("}");
}

void CBlobProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const
{
    // The old buffer goes first, so every early return below leaves the blob empty.
    Free(instance);
    // Only the leading number of the count line matters; the words after it are ignored.
    const int64_t declared = value ? Ratoi64(value) : 0;
    if (declared <= 0 || !stream)
        return;
    // Every byte takes at least one character of the file: a larger count is corrupt.
    if (declared > int64_t(0xFFFFFFFFu) || !stream->CanHold(uint64_t(declared), 1)) {
        CJString message;
        message.Format("\"%s\" claims %lld bytes of binary, more than the rest of \"%s\" holds", GetName(),
                       (long long)declared, LastPropertyFileOpened.GetCharPtr());
        stream->FailOrFatal("Fatal Error", message);
        return;
    }
    const unsigned int count = unsigned(declared);
    // Bytes the block does not supply stay 0.
    unsigned char* bytes = new unsigned char[count]();
    *m_Data.Get(instance) = bytes;
    *m_Count.Get(instance) = count;

    CJString line;
    stream->ReadLine(&line);  // the "{"
    unsigned int filled = 0;
    bool closed = false;
    while (filled < count && stream->ReadLine(&line)) {
        const uint32_t length = line.GetLen();
        uint32_t i = 0;
        // Skips the indentation. No data is lost, since a blank or tab in the data is written as
        // an escape.
        while (i < length && (line.GetCharacter(i) == ' ' || line.GetCharacter(i) == '\t'))
            ++i;
        // A raw brace can only be the end of the block, here reached before the declared count was
        // filled.
        if (i < length && line.GetCharacter(i) == '}') {
            closed = true;
            break;
        }
        while (i < length && filled < count) {
            const unsigned char c = (unsigned char)line.GetCharacter(i++);
            if (c != '!') {
                bytes[filled++] = c;
                continue;
            }
            // A lone "!" at the end of a line yields no byte, and reading goes on with the next
            // line.
            if (i >= length)
                break;
            const unsigned char next = (unsigned char)line.GetCharacter(i++);
            switch (next) {
            case '"': bytes[filled++] = 0x21; break;
            case '#': bytes[filled++] = 0xFF; break;
            case '$': bytes[filled++] = 0x7B; break;
            case '%': bytes[filled++] = 0x7D; break;
            // Undoes the shift of Encode: "0" is 0x30 and gives back 0x0A.
            default: bytes[filled++] = (unsigned char)(next - 0x26); break;
            }
        }
    }
    // When the count is filled the loop stops before the closing line, which must still be
    // consumed so that the next property starts at its own line.
    if (!closed)
        stream->ReadLine(&line);  // the closing "}"
}

// Neither binary method touches the stream or the instance; the bytes are carried by the ASCII
// form alone.
void CBlobProperty::WriteBin(const CInstanceData*, CObjectStream*) const {}

bool CBlobProperty::ReadBin(CInstanceData*, CObjectStream*) const { return false; }
