// CBlobProperty: a counted byte buffer (a level's compressed thumbnail) kept as a buffer
// pointer and a 32-bit byte count in the owner, written in text files as escaped ASCII lines.
//
//     d.Blob("Thumbnail/Compressed Thumbnail", &CLevel::m_pThumbnail, &CLevel::m_ThumbnailSize);
//
// The buffer belongs to the owner through the descriptor: it is allocated with new[] and
// released with delete[]. The binary object form has no room for it: a class with a blob is
// written in binary only with the blob's binary flag cleared (SetWriteToBinary(false)).
#pragma once

#include <cstdint>

#include "object/Object.h"
#include "object/Property.h"

class CBlobProperty : public CProperty {
public:
    template <class C>
    CBlobProperty(const char* name, unsigned char* C::*data, unsigned int C::*count, CEditableFlag editable)
        : CProperty(name, nullptr, 0, uint32_t(sizeof(unsigned char*)), editable), m_Data(data), m_Count(count)
    {
        SetFieldLocation(m_Data.GetOffset(), uint32_t(sizeof(unsigned char*)));
    }
    CBlobProperty(const char* name, uint32_t dataOffset, uint32_t dataSize, unsigned char** typedData,
                  uint32_t countOffset, uint32_t countSize, unsigned int* typedCount, CEditableFlag editable);
    explicit CBlobProperty(const CBlobProperty* other);

    const unsigned char* GetData(const CInstanceData* instance) const { return *m_Data.Get(instance); }
    unsigned int GetCount(const CInstanceData* instance) const { return *m_Count.Get(instance); }
    // Frees the old buffer and keeps a copy of count bytes.
    void SetData(CInstanceData* instance, const unsigned char* bytes, unsigned int count) const;

    CProperty* Clone() const override { return new CBlobProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return false; }
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    // Equal counts and equal bytes.
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    void Init(CInstanceData* instance) const override;
    void Free(CInstanceData* instance) const override;
    void ResetToDefault(CInstanceData* instance) const override { Free(instance); }
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    // "N bytes of binary in ASCII esc", then (for N above 0) the braced block of escaped lines.
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    void WriteAscii(const CInstanceData* instance, CObjectStream* stream) const override;
    // Nothing is written, and reading always fails.
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;

    // Source bytes written on one line of the text form.
    static constexpr uint32_t kBytesPerLine = 81;

private:
    // The text form of the bytes: '!' escapes every control character, the space, '!', the
    // braces and 0xFF, so the text holds no white space and no braces and survives the line
    // reader and the brace counting of skipped blocks.
    static void Encode(const unsigned char* bytes, uint32_t count, CJString& out);

    CFieldLocation<unsigned char*> m_Data;
    CFieldLocation<unsigned int> m_Count;
};
