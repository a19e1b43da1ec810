// The sound list: every ".wav" and ".ogg" file below "Sounds", named by its path below that
// folder ("UI/Button Action.wav"), each with one CSound that stays unloaded until first used.
// Effects are played by index, by name, or through private copies the caller controls.
#pragma once

#include <cstdint>

#include "object/ObjectFileArray.h"
#include "runtime/File.h"
#include "runtime/JString.h"
#include "runtime/List.h"

class CSound;
class CDirectoryTree;

class CSoundListItem {
public:
    CJString m_Name;             // the path below the list's folder
    CSound* m_pSound = nullptr;  // owned
    CObjectFileArrayItem m_Data; // m_Reserved counts the private copies handed out
};

class CSoundList : public CObjectFileArray {
public:
    CSoundList();
    ~CSoundList() override;

    // Registers the list under registryName (once), forgets every sound, enumerates the folder
    // for the extension (the part from its first ".") and the additional one, and gives each
    // file a sound that will load it when first used. Answers the number of entries.
    unsigned int BuildFileList(const char* registryName, const char* folder, const char* extension,
                               const char* additionalExtension);
    // Destroys every sound and entry.
    void RemoveAll() override;

    // ---- Named list ----
    using CObjectFileArray::Find;
    const char* GetString(unsigned int i) override;
    CJString GetJString(unsigned int i) override;
    // The sorted names, then the name with ".wav" and ".ogg" swapped, then legacy names.
    unsigned int Find(const char* name, unsigned int hint = NotFound) override;
    unsigned int Find(const CJString& name, unsigned int hint = NotFound) override;
    CJString GetListName() override { return CJString("Sound List"); }
    const char* GetRootFolderPath() override { return m_FolderName.GetCharPtr(); }
    unsigned int GetNumItems() override { return m_Entries.GetCount(); }
    CVirtualTree* GetVirtualTree() override;
    bool ObjectIsLoaded(unsigned int i) override;
    void PreloadItemNow(unsigned int i) override;
    bool CanPreview() override { return true; }
    CJString GetPreviewButtonName() override { return CJString("Play"); }
    void Preview(unsigned int i) override { Play(i); }
    void NotifyPreviewValueChanged(unsigned int i) override { Preview(i); }

    // ---- Asset list ----
    CObjectFileArrayItem* GetItemData(unsigned int i) override;
    // Completes the entry's delayed load (sounds are no objects: answers null).
    CObject* LoadItem(unsigned int i) override;
    // A loaded entry gets a fresh, unloaded sound (copies taken from it keep their sample).
    void UnloadItem(unsigned int i) override;
    // Bytes of sample data the entry's sound holds.
    uint32_t GetItemsMemorySize(unsigned int i);

    // ---- Sounds ----
    // The entry's sound (noting the reference), or null for an index out of range.
    CSound* GetSound(unsigned int i);
    CSound* GetSound(const char* name);
    // Plays the entry; a playing sound sounds again through a copy. False only when there is
    // no such entry (a refused play still answers true).
    bool Play(unsigned int i);
    bool Play(const char* name);
    // A new sound, a copy of the entry's, that the caller owns and controls (looping, pan, stop)
    // and destroys with CSoundDevice::DestroySound. Null when there is no such entry.
    CSound* LockPrivateCopyOf(unsigned int i);
    // Counts the private copy back in; it does not destroy it.
    void UnlockPrivateCopyOf(unsigned int i);
    uint32_t GetPrivateCopyCount(unsigned int i);

    // ---- The folder enumeration's callback ----
    int EnumerateFilesCallbackGetCount() { return int(m_Entries.GetCount()); }
    void EnumerateFilesCallbackProcessFileCallBack(const char* name, CFileInfo* info);
    bool EnumerateFilesCallbackIsFileNameInList(const char* name);

private:
    void DestroyEntries();
    CJString MakeFilePath(const CJString& name) const;

    CJString m_FolderPrefix;
    CArrayPOD<CSoundListItem*> m_Entries;
    CDirectoryTree* m_pFolderTree = nullptr;
    CJString m_FolderName;
};

// The game's sound list ("Sounds").
extern CSoundList SoundList;
