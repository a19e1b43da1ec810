/*
 * Keeps one sound object per file found below a folder and hands it out by index or by name.
 * BuildFileList fills the list: the enumeration callbacks collect paths, which are then cut to
 * names below the folder, given a delay-loaded sound and sorted, before a folder tree is built
 * over the result. Lookups by name go through Find to an index, and Play goes through GetSound,
 * which notes the reference. Entries own their sounds, but create and destroy them through
 * CSoundDevice.
 */
#include "sound/SoundList.h"

#include <algorithm>

#include "object/DirectoryTree.h"
#include "object/FileListList.h"
#include "sound/Sound.h"

CSoundList SoundList;

namespace {

// The same name with ".wav" and ".ogg" swapped (letter case ignored); empty for other names.
CJString SwappedSoundExtension(const CJString& name)
{
    // StripSufixIfPresent cuts the copy in place and tells whether it did: "UI/Click.wav" becomes
    // "UI/Click", and the answer is "UI/Click.ogg". An empty answer tells Find that there is no
    // second name to try.
    CJString swapped(name);
    if (swapped.StripSufixIfPresent(".wav"))
        return swapped + ".ogg";
    if (swapped.StripSufixIfPresent(".ogg"))
        return swapped + ".wav";
    return CJString();
}

}  // namespace

CSoundList::CSoundList() = default;

CSoundList::~CSoundList()
{
    DestroyEntries();
    delete m_pFolderTree;
    m_pFolderTree = nullptr;
}

void CSoundList::DestroyEntries()
{
    for (uint32_t i = m_Entries.GetCount(); i-- > 0;) {
        CSoundListItem* entry = m_Entries[i];
        if (entry->m_pSound)
            CSoundDevice::Instance()->DestroySound(entry->m_pSound);
        delete entry;
    }
    // The array still holds the deleted pointers at this point, so it is emptied before anything
    // can index it again.
    m_Entries.Set(nullptr, 0);
}

void CSoundList::RemoveAll()
{
    DestroyEntries();
    if (m_pFolderTree)
        m_pFolderTree->ReBuild(this);
}

CJString CSoundList::MakeFilePath(const CJString& name) const
{
    CJString path(m_FolderName);
    path += "/";
    path += name;
    return path;
}

unsigned int CSoundList::BuildFileList(const char* registryName, const char* folder, const char* extension,
                                       const char* additionalExtension)
{
    m_FolderName = folder;
    if (registryName && !CFileListList::Instance()->GetListInfo(this))
        CFileListList::Instance()->AddList(registryName, "", this, nullptr);
    m_FolderPrefix = m_FolderName;
    m_FolderPrefix += "/";
    DestroyEntries();

    // ".wav" enumerates "wav": the extension is the part after its first ".".
    CJString primary(extension ? extension : "");
    const int32_t dot = primary.FindCharacter('.');
    if (dot >= 0)
        primary = primary.Mid(uint32_t(dot) + 1);
    const CJString lookIn(m_FolderName);
    CFileEnumInputs request;
    request.SetFileLookInAndExtension(lookIn.GetCharPtr(), primary.GetCharPtr());
    if (additionalExtension && *additionalExtension)
        request.AppendAdditionalExtension(additionalExtension);
    CEnumerateFilesCallbackTemplate<CSoundList> callback(this);
    CFile::EnumerateFiles(&callback, &request, 0);

    // An enumerated path that carries the folder loses it here: "Sounds/UI/Click.wav" is stored as
    // "UI/Click.wav", and MakeFilePath puts the folder back for the load.
    for (CSoundListItem* entry : m_Entries) {
        entry->m_Name.StripPrefixIfPresent(m_FolderPrefix.GetCharPtr());
        entry->m_pSound = CSoundDevice::Instance()->CreateSound();
        entry->m_pSound->Load(MakeFilePath(entry->m_Name).GetCharPtr(), false, CSound::DelayLoad, 0);
    }
    // The binary search in Find relies on this order. Sorting moves entries to new indices, so the
    // tree is made afterwards; names that differ only in case keep the order in which they were
    // enumerated.
    if (m_Entries.GetCount() >= 2)
        std::stable_sort(m_Entries.begin(), m_Entries.end(), [](const CSoundListItem* a, const CSoundListItem* b) {
            return a->m_Name.CompareNoCase(b->m_Name) < 0;
        });
    SetIsSorted(true);
    delete m_pFolderTree;
    m_pFolderTree = new CDirectoryTree(this);
    return m_Entries.GetCount();
}

void CSoundList::EnumerateFilesCallbackProcessFileCallBack(const char* name, CFileInfo*)
{
    CSoundListItem* entry = new CSoundListItem;
    entry->m_Name = name;
    m_Entries.Add(entry);
}

// Asked while the enumeration runs, when the names are still unstripped and unsorted; hence the
// walk through the entries with the name as it was delivered.
bool CSoundList::EnumerateFilesCallbackIsFileNameInList(const char* name)
{
    for (const CSoundListItem* entry : m_Entries)
        if (entry->m_Name.CompareNoCase(name) == 0)
            return true;
    return false;
}

const char* CSoundList::GetString(unsigned int i)
{
    return i < m_Entries.GetCount() ? m_Entries[i]->m_Name.GetCharPtr() : nullptr;
}

CJString CSoundList::GetJString(unsigned int i) { return i < m_Entries.GetCount() ? m_Entries[i]->m_Name : CJString(); }

unsigned int CSoundList::Find(const char* name, unsigned int hint) { return Find(CJString(name), hint); }

unsigned int CSoundList::Find(const CJString& name, unsigned int hint)
{
    unsigned int index = FindBinSearchOnly(name, hint);
    if (index != NotFound)
        return index;
    const CJString swapped = SwappedSoundExtension(name);
    if (swapped.ContainsSomething()) {
        // The qualified call keeps this override from running again, which would swap the
        // extension back and forth without end when neither file exists. The hint is not passed on
        // because it was given for the original name.
        index = CObjectFileArray::Find(swapped, NotFound);
        if (index != NotFound)
            return index;
    }
    return FindLegacyName(name);
}

CVirtualTree* CSoundList::GetVirtualTree() { return m_pFolderTree; }

bool CSoundList::ObjectIsLoaded(unsigned int i)
{
    return i < m_Entries.GetCount() && m_Entries[i]->m_pSound && m_Entries[i]->m_pSound->GetLoaded();
}

void CSoundList::PreloadItemNow(unsigned int i)
{
    if (i >= m_Entries.GetCount() || !m_Entries[i]->m_pSound)
        return;
    CSound* sound = m_Entries[i]->m_pSound;
    sound->ForceLoad(CSound::DecodeNow);
    m_Entries[i]->m_Data.m_IsReferenced = 1;
    sound->SetSoundListIndex(i);
}

CObjectFileArrayItem* CSoundList::GetItemData(unsigned int i)
{
    return i < m_Entries.GetCount() ? &m_Entries[i]->m_Data : nullptr;
}

CObject* CSoundList::LoadItem(unsigned int i)
{
    if (i < m_Entries.GetCount() && m_Entries[i]->m_pSound)
        m_Entries[i]->m_pSound->ForceLoad(CSound::DecodeNow);
    return nullptr;
}

// An entry that is not loaded is left alone. Otherwise it keeps its index and name while its sound
// is replaced, so a pointer taken earlier from GetSound must not be used after this call.
void CSoundList::UnloadItem(unsigned int i)
{
    if (!ObjectIsLoaded(i))
        return;
    CSoundListItem* entry = m_Entries[i];
    entry->m_Data.ObjectWasUnloaded();
    CSoundDevice::Instance()->DestroySound(entry->m_pSound);
    entry->m_pSound = CSoundDevice::Instance()->CreateSound();
    entry->m_pSound->Load(MakeFilePath(entry->m_Name).GetCharPtr(), false, CSound::DelayLoad, 0);
}

uint32_t CSoundList::GetItemsMemorySize(unsigned int i)
{
    return i < m_Entries.GetCount() && m_Entries[i]->m_pSound ? m_Entries[i]->m_pSound->GetDataSize() : 0;
}

CSound* CSoundList::GetSound(unsigned int i)
{
    if (i >= m_Entries.GetCount())
        return nullptr;
    CSoundListItem* entry = m_Entries[i];
    entry->m_Data.ObjectWasReferenced();
    if (entry->m_pSound)
        entry->m_pSound->SetSoundListIndex(i);
    return entry->m_pSound;
}

CSound* CSoundList::GetSound(const char* name)
{
    if (m_Entries.GetCount() == 0)
        return nullptr;
    // A name that is not found goes on as NotFound, which the index version turns into null by its
    // range check.
    return GetSound(Find(name, NotFound));
}

bool CSoundList::Play(unsigned int i)
{
    CSound* sound = GetSound(i);
    if (!sound)
        return false;
    sound->Play(CSound::kPlayUsingCopyIfPlaying);
    return true;
}

bool CSoundList::Play(const char* name)
{
    CSound* sound = GetSound(name);
    if (!sound)
        return false;
    sound->Play(CSound::kPlayUsingCopyIfPlaying);
    return true;
}

// Each successful call raises m_Reserved by one, and the caller owes two things in return:
// destroying the copy, and one UnlockPrivateCopyOf with the same index.
CSound* CSoundList::LockPrivateCopyOf(unsigned int i)
{
    if (i >= m_Entries.GetCount() || !m_Entries[i]->m_pSound)
        return nullptr;
    CSound* copy = CSoundDevice::Instance()->CreateSound();
    copy->Copy(m_Entries[i]->m_pSound);  // deferred until the entry is loaded
    ++m_Entries[i]->m_Data.m_Reserved;
    return copy;
}

void CSoundList::UnlockPrivateCopyOf(unsigned int i)
{
    // The test keeps a surplus unlock from taking the count below zero.
    if (i < m_Entries.GetCount() && m_Entries[i]->m_Data.m_Reserved > 0)
        --m_Entries[i]->m_Data.m_Reserved;
}

uint32_t CSoundList::GetPrivateCopyCount(unsigned int i)
{
    return i < m_Entries.GetCount() ? m_Entries[i]->m_Data.m_Reserved : 0;
}
