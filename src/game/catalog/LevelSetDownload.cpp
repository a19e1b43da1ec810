// Checking and storing a downloaded level set.
#include "game/catalog/LevelSetDownload.h"

#include <cerrno>
#include <memory>
#include <string>

#include "game/core/LevelBounds.h"
#include "game/core/RoundSet.h"
#include "game/progress/UserDataFiles.h"
#include "object/Object.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/MemFile.h"
#include "runtime/ZLibCompressor.h"

namespace {

// The player's level-set folder, relative to the user data folder.
const char* LevelSetFolder() { return CRoundSetList::Instance()->GetAdditionalNonDataPathLocationToFindFiles(); }

}  // namespace

// Tries to decompress the body, falls back to the bytes as they are, and loads the resulting text
// as an object. The object gets out when it is a CRoundSet within the level bounds; the refusals
// delete it, so null leaves the caller nothing to free.
CRoundSet* ReadDownloadedLevelSet(const unsigned char* body, size_t length, CJString* error, bool* refusedLevel)
{
    CJString ignored;
    CJString& why = error ? *error : ignored;
    why.Empty();
    if (refusedLevel)
        *refusedLevel = false;
    // The upper limit keeps the casts to uint32_t exact: a length of 0x100000001 would otherwise
    // be read as 1.
    if (!body || length < 2 || length > 0xFFFFFFFFu) {
        why = "The file is empty";
        return nullptr;
    }
    // A set file is one compressed block of its text, or the text itself.
    auto* raw = new CMemFileBuf();
    raw->OpenReadOnly(body, uint32_t(length));
    CFile packed;
    packed.Open(raw, FILE_READ);
    uint32_t unpackedSize = 0;
    uint8_t* unpacked = CZLibCompressor::ReadAndDecompress(&packed, &unpackedSize);
    packed.Close();
    std::unique_ptr<CMemFileBuf> text;
    if (unpacked) {
        text = std::make_unique<CMemFileBuf>(unpacked, unpackedSize, true);
    } else {
        text = std::make_unique<CMemFileBuf>();
        text->OpenReadOnly(body, uint32_t(length));
    }
    CObject* object = CObject::NewAndLoad(text.get(), FILE_READ, nullptr, false, false, false, &why, true);
    if (object && !object->IsA(CRoundSet::SGetClassInfo())) {
        why = "File contains invalid class type of ";
        why += object->GetClassInfo()->GetClassName();
        delete object;
        return nullptr;
    }
    if (!object && why.IsEmpty())
        why = "Error loading file";
    auto* set = static_cast<CRoundSet*>(object);
    // This is the one place that sets *refusedLevel, which lets the store function tell a set with
    // a bad level from a body that is no set.
    if (set && !IsLevelSetWithinBounds(*set, &why)) {
        delete set;
        if (refusedLevel)
            *refusedLevel = true;
        return nullptr;
    }
    return set;
}

// The name is checked before it becomes part of a path, and the body before the disk is touched,
// so a refused download leaves no folder or file behind.
EStoreLevelSet StoreDownloadedLevelSet(const CJString& name, const unsigned char* body, size_t length,
                                       unsigned int* levels, CJString* itemName, CJString* error)
{
    if (!IsSafeLevelSetFileName(name))
        return EStoreLevelSet::eUnsafeName;
    bool refusedLevel = false;
    std::unique_ptr<CRoundSet> set(ReadDownloadedLevelSet(body, length, error, &refusedLevel));
    if (!set)
        return refusedLevel ? EStoreLevelSet::eRefusedLevel : EStoreLevelSet::eNotASet;

    CJString relative(LevelSetFolder());
    // Joined without a separator, so the folder text has to end with one.
    relative += name;
    CJString item;
    CFile::MakeBasePathName(&item, relative.GetCharPtr(), FILE_BASE_USER);
    item.ReplaceChar('\\', '/');
    CJString file = item;
    file += ".";
    file += CRoundSetExtension::GetSaveExtension();
    std::string hostPath(file.GetCharPtr());

    // Found without regard to case: a set of that name in other letters is the same set.
    std::string probe = hostPath;
    // The lookup gets a writable buffer, so it works on a copy and hostPath keeps its own
    // spelling.
    if (findFileCaseAndKind(probe.data()) != kHostEntryMissing)
        return EStoreLevelSet::eExists;
    const size_t slash = hostPath.rfind('/');
    if (slash != std::string::npos && slash > 0 && !CreateDirectoryRecursive(hostPath.substr(0, slash).c_str()))
        return EStoreLevelSet::eWriteFailed;
    // The folder as it exists on the host (its letters may differ from ours).
    if (slash != std::string::npos) {
        std::string folder = hostPath.substr(0, slash);
        if (findFileCase(folder.data()))
            hostPath = std::string(folder.c_str()) + hostPath.substr(slash);
    }
    // The bytes are stored as received, compressed or not; the set read above serves for the
    // checks and the level count.
    if (!WriteBytesAtomically(hostPath.c_str(), body, length, true))
        return EStoreLevelSet::eWriteFailed;
    if (levels)
        *levels = set->GetNumItems();
    // Cut from hostPath, whose folder may have taken the host's letters, and not copied from item.
    // With a nine-letter extension the difference in length is 10, dot included, so "Rounds/Abc"
    // remains.
    if (itemName)
        *itemName = CJString(hostPath.substr(0, hostPath.size() - (file.GetLen() - item.GetLen())).c_str());
    return EStoreLevelSet::eStored;
}
