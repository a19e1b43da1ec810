// Level sets: the ordered levels a game plays, kept one per ".OrbalithQ" file in the list
// "Round Sets" (shipped sets under "Resources", the player's own in "Rounds/" of the user data
// folder). A user-made set holds its levels inside its own file; a set of separate files names
// level files of the list "Rounds". The summary cache "Levelsets.dat" keeps each set's author,
// description and level count so that menus can list sets without loading them.
#pragma once

#include <string>

#include "object/LocalizedStringProperty.h"
#include "object/Object.h"
#include "object/ObjectFileArray.h"
#include "runtime/JString.h"

class CBrickLayout;

class CRoundSet : public CObject {
    DECLARE_PERSISTENT_CLASS(CRoundSet, CObject)
    CRoundSet();
    ~CRoundSet() override;

    // ---- The active set ----
    // The selected set (the current player's statistics); a set that fails to load switches the
    // selection to the default set (the product record's "Default Level Name").
    static CRoundSet* Active();
    // The file path of the selected set.
    static CJString ActiveFileName();
    // The selected set is a planet of the active quest.
    static bool IsTrophySetActive();
    // Empty for index -1; the translated name of the first planet (quests in list order) that
    // plays the set; else the file-name part of the list's item name.
    static CJString GetNameForStats(unsigned int index);
    // GetNameForStats through the product-name fix-up.
    static CJString GetName(unsigned int index);
    CJString GetNameForStats() const;
    CJString GetName() const;
    CJString GetAuthor() const { return m_Author.GetLocalString(); }
    CJString GetDescription() const { return m_Description.GetLocalString(); }
    // 5 per level, less 5 when the first level says it holds none (SaysItHoldsNoRings).
    unsigned int GetTotalRings();
    // GetTotalRings of the set at that index of the level-set list, loaded without a message;
    // 0 for a set that cannot be loaded (reporting that is the level select's work).
    static unsigned int GetTotalRings(unsigned int index);
    // Whether a set's first level holds no rings to find: its "Note 1" begins with "No Rings"
    // (any case).
    static bool SaysItHoldsNoRings(const CBrickLayout* level);
    // This set's index in the level-set list (while the list loads it, the index it loads);
    // NotFound when it is not one of the list's sets.
    unsigned int GetIndexInList() const;

    // ---- The levels ----
    virtual unsigned int GetNumItems() = 0;
    // Null past the end.
    virtual CBrickLayout* GetRound(unsigned int index) = 0;
    // The level when it is in memory already; never loads one (null otherwise).
    virtual CBrickLayout* GetRoundIfLoaded(unsigned int index) { return GetRound(index); }
    // The object whose file holds round index.
    virtual CObject* GetParentObjectForRound(unsigned int index) = 0;
    virtual void Swap(unsigned int i, unsigned int j) = 0;
    virtual void Insert(unsigned int index, CBrickLayout* level) = 0;
    virtual void Delete(unsigned int index) = 0;
    unsigned int GetNumRounds() { return GetNumItems(); }

    // The level-set menu deleted the set's file; the list keeps the entry until it is rebuilt.
    bool GetIsDeleted() const { return m_bDeleted; }
    void SetIsDeleted(bool deleted) { m_bDeleted = deleted; }

    unsigned int GetNumBrickLayerEffects() const { return m_NumBrickLayerEffects; }
    CBrickLayout* GetBrickLayerEffect(unsigned int i) const
    {
        return i < m_NumBrickLayerEffects ? m_BrickLayerEffects[i] : nullptr;
    }

    CLocalizedStringProperty m_Author;             // "Author"
    CLocalizedStringProperty m_Description;        // "Description"
    unsigned int m_RoundToGetImageFrom = 0;        // "Round To Get Image From"
    CBrickLayout** m_BrickLayerEffects = nullptr;  // "Brick Layer Effects/Brick Layer Effects", owned
    unsigned int m_NumBrickLayerEffects = 0;
    unsigned int m_BrickLayerEffectsCapacity = 0;

private:
    bool m_bDeleted = false;  // not a property
};

// A set whose levels live inside its own file (the kind the editor makes and the catalog
// downloads).
class CRoundSetUserMade : public CRoundSet {
    DECLARE_PERSISTENT_CLASS(CRoundSetUserMade, CRoundSet)
    CRoundSetUserMade();
    ~CRoundSetUserMade() override;

    // Compressed unless plain text is switched on.
    unsigned long GetAdditionalWriteAsciiFileFlags() override;
    // Levels without a source get "<first level's author>/<set name>/<number>".
    void PostReadCleanUp(CGenericTypedCObjectPointer* holder) override;

    unsigned int GetNumItems() override { return m_NumRounds; }
    CBrickLayout* GetRound(unsigned int index) override;
    CObject* GetParentObjectForRound(unsigned int) override { return this; }
    void Swap(unsigned int i, unsigned int j) override;
    // At min(index, count); a null level becomes a copy of the level "Template" of "Rounds".
    void Insert(unsigned int index, CBrickLayout* level) override;
    void Delete(unsigned int index) override;
    // Appends 10 copies of the level "Template".
    void CreateStartingTemplate();

    CBrickLayout** m_Rounds = nullptr;  // "Rounds/Round List", owned
    unsigned int m_NumRounds = 0;
    unsigned int m_RoundsCapacity = 0;
};

// A set naming level files of the list "Rounds".
class CRoundSetSeparateFiles : public CRoundSet {
    DECLARE_PERSISTENT_CLASS(CRoundSetSeparateFiles, CRoundSet)
    CRoundSetSeparateFiles();
    ~CRoundSetSeparateFiles() override;

    unsigned int GetNumItems() override { return m_NumRounds; }
    // The level file of entry index, loaded on demand.
    CBrickLayout* GetRound(unsigned int index) override;
    CBrickLayout* GetRoundIfLoaded(unsigned int index) override;
    CObject* GetParentObjectForRound(unsigned int index) override;
    void Swap(unsigned int i, unsigned int j) override;
    // The level's index in "Rounds" at min(index, count); a level that is not one of the list's
    // files (or null) adds nothing.
    void Insert(unsigned int index, CBrickLayout* level) override;
    // The entry only: the level file stays.
    void Delete(unsigned int index) override;

    unsigned int* m_Rounds = nullptr;  // "Rounds/Round List": items of "Rounds"
    unsigned int m_NumRounds = 0;
    unsigned int m_RoundsCapacity = 0;
};

// Whether user-made sets are written compressed: decided at the first call of a run by the
// presence of "Plain Text Roundsets.txt" (or "Plain Text Roundsets.txt.txt") in the game's
// resource folder, then remembered.
bool GetShouldUserMadeSetsBeCompressed();
// Makes the decision for the rest of the run without looking for the switch file (the data
// generator writes plain text, as a developer's copy with the switch file does).
void DecideShouldUserMadeSetsBeCompressed(bool compressed);
// Forgets the decision, as a new run would (tests).
void ResetShouldUserMadeSetsBeCompressed();

// The most characters the name of a set in the player's folder may have: with the extension and
// a temporary file's suffix it stays well inside a host file name.
constexpr unsigned int MaxLevelSetNameLength = 100;
// Whether the name can be one file name in the player's level-set folder as it stands: not empty,
// at most MaxLevelSetNameLength characters, every character an 8-bit one that is not a control
// character, no "/" or "\", and no leading "." (so neither "." nor ".." nor a hidden file).
// Blanks, commas and other punctuation are allowed.
bool IsSafeLevelSetFileName(const CJString& name);

// The file extension of the level-set list.
class CRoundSetExtension {
public:
    static const char* GetSourceDataFileMask() { return "OrbalithQ"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return "OrbalithQ"; }
};

// The list "Round Sets" over "Resources" and the user's "Rounds/" folder, built on first use.
// Every set file is read through the compressed-file layer (which reads plain text as well);
// sets from the user's folder are outside data: a broken one fails its load with a message and
// never ends the program.
class CRoundSetList : public CObjectArrayTemplate<CRoundSet, CRoundSetExtension> {
public:
    typedef CObjectArrayTemplate<CRoundSet, CRoundSetExtension> CBase;
    static CRoundSetList* Instance();

    unsigned int GetAdditionalReadAsciiFileFlags() override { return FILE_COMPRESSED; }
    const char* GetAdditionalNonDataPathLocationToFindFiles() override { return "Rounds/"; }
    // The template's load inside the game's loading screen; a file from the user's folder is
    // read as outside data.
    CRoundSet* Load(const char* folder, const char* name, CRoundSet** out) override;
    using CBase::Load;
    void Load(unsigned int i) override;

    // As the template's, except that a set from the user's folder never stops the program.
    CRoundSet* GetObject(unsigned int i);
    CRoundSet* GetObject(const char* name) { return GetObject(FindNoFail(name, NotFound)); }
    CObject* LoadItem(unsigned int i) override { return GetObject(i); }
    CObject* GetCObject(unsigned int i) override { return GetObject(i); }
    // Item i's name is a path in the user's folder.
    bool IsUserItem(unsigned int i);
    // Item i is a file of the player's level-set folder ("Rounds/" of the user data folder):
    // the sets the player may rename and delete.
    bool IsInUserFolder(unsigned int i);
    // Item i of the player's folder takes the new name (a host path inside that folder, without
    // the extension); false, nothing changed, for any other item or name.
    bool RenameUserItem(unsigned int i, const CJString& name);

    // The index being loaded by Load(i) (NotFound outside a load).
    unsigned int GetIndexBeingLoaded() const { return m_IndexBeingLoaded; }

private:
    CRoundSetList() = default;
    unsigned int m_IndexBeingLoaded = NotFound;
};

// One set's summary.
class CRoundSetInfoCacheItem : public CObject {
    DECLARE_PERSISTENT_CLASS(CRoundSetInfoCacheItem, CObject)
    CRoundSetInfoCacheItem();
    ~CRoundSetInfoCacheItem() override;

    // Level count, author and description from the set; true when any of them changed.
    bool Update(CRoundSet* set);

    CJString m_FileName;                  // "File Name": the set's file name without folders
    CJString m_Author;                    // "Author"
    CJString m_Description;               // "Description"
    unsigned int m_TotalRoundsInSet = 0;  // "Total Rounds In Set"
};

// The summaries of the level sets: "Levelsets.dat" in the user data folder, one compressed
// block of the cache's text. Read when first used, written (through a temporary file) whenever
// an entry is added or changes and at exit.
class CRoundSetInfoCache : public CObject {
    DECLARE_PERSISTENT_CLASS(CRoundSetInfoCache, CObject)
    CRoundSetInfoCache();
    ~CRoundSetInfoCache() override;

    static CRoundSetInfoCache* Instance();

    // The entry of that file name (without regard to case); a missing one is made from the set
    // of that name (0 levels when it cannot be loaded) and appended.
    CRoundSetInfoCacheItem* GetInfoForRoundSet(const char* fileName);
    // The entry of the list's set, refreshed from the set when it is loaded (past the end of the
    // list: a summary of no levels, nothing added).
    CRoundSetInfoCacheItem* GetInfoForRoundSet(unsigned int index);
    // Sets the entry's file name and level count (the catalog, after a download).
    void AddOrUpdate(const CJString& fileName, unsigned int totalRounds);
    // Reads "Levelsets.dat" (an unreadable or missing file leaves the cache empty).
    void Load();
    // Writes "Levelsets.dat"; false when it could not be written.
    bool Save();
    // Forgets every entry (tests); nothing is written.
    void RemoveAll();

    unsigned int GetNumEntries() const { return m_NumLevelSets; }
    CRoundSetInfoCacheItem* GetEntry(unsigned int i) const { return i < m_NumLevelSets ? m_LevelSets[i] : nullptr; }

    CRoundSetInfoCacheItem** m_LevelSets = nullptr;  // "Level Sets", owned
    unsigned int m_NumLevelSets = 0;
    unsigned int m_LevelSetsCapacity = 0;

protected:
    // The entry, or a new one made and filled (*added set).
    CRoundSetInfoCacheItem* FindOrMake(const char* fileName, bool* added);
    // The host path of "Levelsets.dat" as worked out at the last load or save (the file layer's
    // look-ups may be gone at exit).
    std::string m_HostPath;
};

// The holder that reads the cache when made and writes it when the program ends.
class CRoundSetInfoCacheHolder : public CRoundSetInfoCache {
public:
    CRoundSetInfoCacheHolder();
    ~CRoundSetInfoCacheHolder() override;
};
