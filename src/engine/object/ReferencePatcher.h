// CReferencePatcher: gives the objects saved to a stream their ids, keeps the list of
// referenced objects at the end of the file, and maps old ids to the objects read back.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "runtime/List.h"
#include "object/ObjectStream.h"

class CFile;
class CObject;

// An integer in C notation: decimal, "0x" hexadecimal or leading-zero octal, after optional
// white space and sign (the rules of strtoul with base 0, independent of the locale).
uint32_t ParseCNotationInteger(const char* text);

class CReferencePatcher {
public:
    struct CAddressOldNew {
        uint32_t m_OldID = 0;
        CObject* m_pNew = nullptr;
    };
    struct CPatchItem {
        uint32_t m_OldID = 0;
        CObject** m_ppSlot = nullptr;
        bool m_Resolved = false;
    };

    enum CListFormat : uint32_t { eListText = 0, eListBinary = 1, eListNone = 2 };

    static constexpr uint32_t kNoListPosition = 0xFFFFFFFFu;
    static constexpr uint32_t kBinaryListMarker = 0x12345678u;
    static constexpr uint32_t kBinaryPlaceHolder = 42;
    static constexpr uint32_t kTextPlaceHolder = 0x00420042u;
    // Longest line of the text list that is read.
    static constexpr uint32_t kMaxTextListLine = 200;

    CReferencePatcher();
    CReferencePatcher(const CReferencePatcher&) = delete;
    CReferencePatcher& operator=(const CReferencePatcher&) = delete;

    void Init(CFile* file, unsigned int openFlags, CObjectStream::CReferenceOption option);

    // The first object of a stream writes where the list will be; later calls do nothing.
    void WriteReferencedObjectListPlaceHolderAscii();
    void WriteReferencedObjectListPlaceHolderBinary();

    // Records the object as saved and answers its identity on this stream.
    uint32_t RecordAnObject(const CObject* object);
    // The identity of an object on this stream: a counter from 1, given on first use, so ids
    // never depend on where objects lie in memory.
    uint32_t GetObjectID(const CObject* object);
    // Notes that the file refers to the object (its id goes into the referenced list).
    uint32_t RecordReference(const CObject* object);

    // Reading: the object read for an old id (ignored with references off; once a list was
    // read, only ids on it are recorded).
    void RecordNewAddress(uint32_t oldID, CObject* object);
    CObject* GetNewAddress(uint32_t oldID) const;
    // A pointer slot to fill with the object of an old id when the stream completes.
    void AddPatch(uint32_t oldID, CObject** slot);

    void ReadReferencedObjectListAscii(const char* value);
    // False when the list is not where the file says or does not fit in the file.
    bool ReadReferencedObjectListBinary();
    void ProcessPatchList();
    bool WriteReferenceList();
    // Once per Init, with references on: a reading stream resolves its patches, a writing
    // stream writes its list. False when writing the list failed.
    bool Close();

    bool IsOpen() const { return m_Open; }
    uint32_t GetListPosition() const { return m_ListPosition; }
    bool GetListRead() const { return m_ListRead; }
    CListFormat GetListFormat() const { return m_ListFormat; }
    uint32_t GetNumReferencedIDs() const { return m_ReferencedIDs.GetCount(); }
    uint32_t GetReferencedID(uint32_t i) const { return m_ReferencedIDs[i]; }
    uint32_t GetNumSavedObjects() const { return m_SavedObjects.GetCount(); }

private:
    bool IsReading() const { return (m_OpenFlags & 0x4) != 0 && (m_OpenFlags & 0x2) == 0; }
    bool ReferencesOn() const { return m_ReferenceOption == CObjectStream::eReferencesOn; }

    bool m_Open = false;
    uint32_t m_ListPosition = kNoListPosition;
    bool m_ListRead = false;
    CListFormat m_ListFormat = eListNone;
    unsigned int m_OpenFlags = 0;
    CFile* m_pFile = nullptr;
    CObjectStream::CReferenceOption m_ReferenceOption = CObjectStream::eReferencesOff;
    CList<CAddressOldNew> m_AddressMap;
    CList<CPatchItem> m_PatchList;
    CList<uint32_t> m_ReferencedIDs;
    CList<uint32_t> m_SavedObjects;
    std::unordered_map<const CObject*, uint32_t> m_Identities;
    uint32_t m_NextIdentity = 1;
};
