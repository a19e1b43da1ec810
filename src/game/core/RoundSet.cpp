// Level sets, the level-set list and the level-set summary cache "Levelsets.dat".
#include "game/core/RoundSet.h"

#include "game/core/BrickLayout.h"
#include "game/core/LevelBounds.h"
#include "game/core/Orbalith.h"
#include "game/core/OwnedArrays.h"
#include "game/core/ProductInfo.h"
#include "game/progress/Quests.h"
#include "game/progress/Stats.h"
#include "game/progress/UserDataFiles.h"
#include "object/ObjectStream.h"
#include "object/PropertyDeclaration.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/Formulas.h"
#include "runtime/Hal.h"
#include "runtime/SaveAtQuit.h"

namespace {

// Loads, names, edits and summarises sets of levels. A set either contains its levels or refers to
// them by their index in CRoundList. The list loads a set when its object is asked for and
// remembers the index being loaded, so that a set can work out its own name while it is still
// being read. A failed load gives a null set and a text in m_LastLoadError, and Active() then
// falls back to the default selection. The summary cache finds its entries by file name, fills
// them from loaded sets, and is written when an entry is added or changed and again when the
// program ends.
const char* const kCacheFileName = "Levelsets.dat";

CJString FileNamePartOf(const CJString& entry) { return CJString(GetFileNameFromPathName(entry.GetCharPtr())); }

}  // namespace

// ======================================================================================
// CRoundSet
// ======================================================================================

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CRoundSet, 1.0f)

void CRoundSet::AddProperties()
{
    using C = CRoundSet;
    auto d = Declare<C>();
    d.String("Author", &C::m_Author);
    d.String("Description", &C::m_Description);
    d.Uint("Round To Get Image From", &C::m_RoundToGetImageFrom).Range(0, 9999).DisplayFormula(&Add1Formula);
    d.PropertyArray("Brick Layer Effects/Brick Layer Effects", &C::m_NumBrickLayerEffects, &C::m_BrickLayerEffects,
                    CPObjectElement<CBrickLayout>("Brick Layer Effects/Brick Layer Effect"))
        .Capacity(&C::m_BrickLayerEffectsCapacity);
}

// Each class level sets up the properties it declares and frees them again, which is why the
// derived sets below repeat this pair for their own level.
CRoundSet::CRoundSet() { InitProperties(); }
CRoundSet::~CRoundSet() { FreeProperties(); }

// Gives the selected set, loading it if need be. If the index is out of range or the set does not
// load, the player's selection itself is changed to the default and that set is tried; null is
// still possible when the default index is out of range too.
CRoundSet* CRoundSet::Active()
{
    CRoundSetList* list = CRoundSetList::Instance();
    unsigned int index = CInfo::GetSelectedRoundsetIndex();
    CRoundSet* set = nullptr;
    if (index < list->GetNumItems()) {
        // The flag is switched off so that a set that fails to load leads to the fallback below
        // instead of ending the program. The old value is put back rather than a fixed one,
        // because callers may have switched it off themselves.
        const bool die = list->GetDieWithMessageOnLoadError();
        list->SetDieWithMessageOnLoadError(false);
        set = list->GetObject(index);
        list->SetDieWithMessageOnLoadError(die);
    }
    if (set)
        return set;
    CStats::Instance()->SetRoundSetSelectedToDefault();
    // Has to be read again, since the call above may have changed the selection.
    index = CInfo::GetSelectedRoundsetIndex();
    return index < list->GetNumItems() ? list->GetObject(index) : nullptr;
}

// Works from the selected index alone: the set is not loaded and the selection is not changed, and
// an index outside the list gives an empty path.
CJString CRoundSet::ActiveFileName()
{
    CJString path;
    CRoundSetList* list = CRoundSetList::Instance();
    const unsigned int index = CInfo::GetSelectedRoundsetIndex();
    if (index < list->GetNumItems())
        list->GetPropertyFilePathNameForItem(index, &path);
    return path;
}

bool CRoundSet::IsTrophySetActive()
{
    const CQuest* quest = CQuest::Active();
    return quest && quest->GetPlanetInfoFromRoundSetIndex(CInfo::GetSelectedRoundsetIndex()) != nullptr;
}

// The name before the product-name fix-up, which GetName adds. A planet that uses the set gives
// its own name, the first quest with such a planet winning; otherwise the name is the file name
// without its folders.
CJString CRoundSet::GetNameForStats(unsigned int index)
{
    // Must come before the list is asked, as this value names no entry.
    if (index == 0xFFFFFFFFu)
        return CJString();
    CQuestArray& quests = CQuestArray::Instance();
    for (unsigned int i = 0; i < quests.GetNumItems(); ++i)
        if (const CQuest* quest = quests.GetObject(i))
            if (const CPlanetInfo* planet = quest->GetPlanetInfoFromRoundSetIndex(index))
                return planet->GetName();
    return FileNamePartOf(CRoundSetList::Instance()->GetJString(index));
}

CJString CRoundSet::GetName(unsigned int index) { return CProductInfo::FixProductName(GetNameForStats(index)); }

// While a set is still being read the list may not yet know its pointer, so the index that Load
// noted is used instead. PostReadCleanUp depends on this: it asks for the set's name during the
// load.
unsigned int CRoundSet::GetIndexInList() const
{
    CRoundSetList* list = CRoundSetList::Instance();
    const unsigned int index = list->GetObjectIndexForPObject(this);
    return index != CVirtualArray::NotFound ? index : list->GetIndexBeingLoaded();
}

CJString CRoundSet::GetNameForStats() const
{
    const unsigned int index = GetIndexInList();
    return index == CVirtualArray::NotFound ? CJString() : GetNameForStats(index);
}

CJString CRoundSet::GetName() const { return CProductInfo::FixProductName(GetNameForStats()); }

// Counts five rings a level, less five when the first level's note begins with "No Rings": ten
// levels give 50, or 45 with the note. Such a note on a later level has no effect.
unsigned int CRoundSet::GetTotalRings()
{
    const unsigned int levels = GetNumItems();
    if (levels == 0)
        return 0;
    unsigned int rings = 5 * levels;
    if (SaysItHoldsNoRings(GetRound(0)))
        rings -= 5;
    return rings;
}

// May load the set to count. An index outside the list and a set that does not load both give 0,
// without the load error ending the program.
unsigned int CRoundSet::GetTotalRings(unsigned int index)
{
    CRoundSetList* list = CRoundSetList::Instance();
    if (index >= list->GetNumItems())
        return 0;
    const bool die = list->GetDieWithMessageOnLoadError();
    list->SetDieWithMessageOnLoadError(false);
    CRoundSet* set = list->GetObject(index);
    list->SetDieWithMessageOnLoadError(die);
    return set ? set->GetTotalRings() : 0;
}

// Just the first eight characters count, in any case, so "no rings here" matches and "Has no
// rings" does not. A missing level counts as one with rings.
bool CRoundSet::SaysItHoldsNoRings(const CBrickLayout* level)
{
    if (!level)
        return false;
    const CJString& note = level->m_Note1;
    return note.GetLen() >= 8 && note.Mid(0, 8).CompareNoCase("No Rings") == 0;
}

// ======================================================================================
// CRoundSetUserMade
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CRoundSetUserMade, 1.0f)

void CRoundSetUserMade::AddProperties()
{
    using C = CRoundSetUserMade;
    auto d = Declare<C>();
    // The elements are level objects held by the set itself, unlike in CRoundSetSeparateFiles,
    // whose elements are indexes into CRoundList.
    d.PropertyArray("Rounds/Round List", &C::m_NumRounds, &C::m_Rounds,
                    CPObjectElement<CBrickLayout>("Round").Editable(eEditableMakerOnly))
        .Capacity(&C::m_RoundsCapacity)
        .Editable(eEditableMakerOnly);
}

CRoundSetUserMade::CRoundSetUserMade() { InitProperties(); }
CRoundSetUserMade::~CRoundSetUserMade() { FreeProperties(); }

unsigned long CRoundSetUserMade::GetAdditionalWriteAsciiFileFlags()
{
    return GetShouldUserMadeSetsBeCompressed() ? FILE_COMPRESSED : 0;
}

// Gives each level without a source one made of author, set name and number. With "A" as the first
// level's author and a set named "B", the third level gets "A/B/3".
void CRoundSetUserMade::PostReadCleanUp(CGenericTypedCObjectPointer* holder)
{
    if (m_NumRounds > 0) {
        // The first level's author serves for the whole set, even where other levels name someone
        // else; a missing first level leaves this part empty.
        CJString prefix(m_Rounds[0] ? m_Rounds[0]->m_Author : CJString());
        prefix += "/";
        prefix += GetNameForStats();
        prefix += "/";
        for (unsigned int i = 0; i < m_NumRounds; ++i) {
            CBrickLayout* level = m_Rounds[i];
            // A source that is already there is kept, so a level copied from another set still
            // tells where it came from. Skipped levels still use up their number.
            if (!level || level->m_Source.ContainsSomething())
                continue;
            CJString source(prefix);
            source.AppendFormat("%u", i + 1);
            level->m_Source = source;
        }
    }
    CRoundSet::PostReadCleanUp(holder);
}

CBrickLayout* CRoundSetUserMade::GetRound(unsigned int index)
{
    return index < m_NumRounds ? m_Rounds[index] : nullptr;
}

// Exchanges the pointers, so both levels keep their addresses; an index out of range changes
// nothing.
void CRoundSetUserMade::Swap(unsigned int i, unsigned int j)
{
    if (i < m_NumRounds && j < m_NumRounds)
        std::swap(m_Rounds[i], m_Rounds[j]);
}

// A null level asks for a new one, cloned from the level named "Template"; if that is missing or
// cannot be cloned, the set stays as it was.
void CRoundSetUserMade::Insert(unsigned int index, CBrickLayout* level)
{
    if (!level) {
        CBrickLayout* source = CRoundList::Instance()->GetObject("Template");
        // A clone is needed because the template belongs to the level list, and edits to the new
        // level would otherwise change it.
        level = source ? static_cast<CBrickLayout*>(source->CloneObject(__FILE__, __LINE__)) : nullptr;
        if (!level)
            return;
    }
    InsertOwned(this, &CRoundSetUserMade::m_NumRounds, &CRoundSetUserMade::m_Rounds, index, level);
}

void CRoundSetUserMade::Delete(unsigned int index)
{
    RemoveOwned(this, &CRoundSetUserMade::m_NumRounds, &CRoundSetUserMade::m_Rounds, index, true);
}

// Appends ten copies of the template, reading m_NumRounds anew each time so that each goes to the
// end. Levels already in the set stay, and without a template nothing is added.
void CRoundSetUserMade::CreateStartingTemplate()
{
    for (int i = 0; i < 10; ++i)
        Insert(m_NumRounds, nullptr);
}

// ======================================================================================
// CRoundSetSeparateFiles
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CRoundSetSeparateFiles, 1.0f)

void CRoundSetSeparateFiles::AddProperties()
{
    using C = CRoundSetSeparateFiles;
    auto d = Declare<C>();
    // Stores indexes into CRoundList, so that list is made here, at the latest, before any set of
    // this class is read.
    d.PropertyArray("Rounds/Round List", &C::m_NumRounds, &C::m_Rounds, CListElement("Round", CRoundList::Instance()))
        .Capacity(&C::m_RoundsCapacity);
}

CRoundSetSeparateFiles::CRoundSetSeparateFiles() { InitProperties(); }
CRoundSetSeparateFiles::~CRoundSetSeparateFiles() { FreeProperties(); }

// The level comes from the level list, which loads it when needed and goes on holding it. The
// stored index is checked first, as it may not name a listed level.
CBrickLayout* CRoundSetSeparateFiles::GetRound(unsigned int index)
{
    if (index >= m_NumRounds)
        return nullptr;
    CRoundList* levels = CRoundList::Instance();
    return levels->IsListedItem(m_Rounds[index]) ? levels->GetObject(m_Rounds[index]) : nullptr;
}

// Asks whether the level is loaded before calling GetRound, so this never starts a load; a level
// not in memory gives null.
CBrickLayout* CRoundSetSeparateFiles::GetRoundIfLoaded(unsigned int index)
{
    if (index >= m_NumRounds)
        return nullptr;
    CRoundList* levels = CRoundList::Instance();
    return levels->IsListedItem(m_Rounds[index]) && levels->ObjectIsLoaded(m_Rounds[index]) ? GetRound(index) : nullptr;
}

// A level in a file of its own is not contained in the set, so it is its own parent.
CObject* CRoundSetSeparateFiles::GetParentObjectForRound(unsigned int index) { return GetRound(index); }

void CRoundSetSeparateFiles::Swap(unsigned int i, unsigned int j)
{
    if (i < m_NumRounds && j < m_NumRounds)
        std::swap(m_Rounds[i], m_Rounds[j]);
}

// Takes only a level that CRoundList knows, since an index is all this set can store. A null level
// is ignored here, where CRoundSetUserMade would make a new one.
void CRoundSetSeparateFiles::Insert(unsigned int index, CBrickLayout* level)
{
    const unsigned int entry =
        level ? CRoundList::Instance()->GetObjectIndexForPObject(level) : CVirtualArray::NotFound;
    if (entry == CVirtualArray::NotFound)
        return;
    CPropertyArrayProperty* property = OwnedArrayProperty(&CRoundSetSeparateFiles::m_NumRounds);
    if (index > m_NumRounds)
        index = m_NumRounds;
    // The count grows before the entry is written, with an index past the end first cut back to
    // the end: index 9 in a set of 4 becomes 4. m_Rounds must be read after this call, because
    // growing the array may move it.
    property->SetCount(AsInstanceData(this), m_NumRounds + 1, index);
    m_Rounds[index] = entry;
}

// Removes the set's entry; the level itself stays in CRoundList.
void CRoundSetSeparateFiles::Delete(unsigned int index)
{
    if (index < m_NumRounds)
        OwnedArrayProperty(&CRoundSetSeparateFiles::m_NumRounds)
            ->SetCount(AsInstanceData(this), m_NumRounds - 1, index);
}

// Accepts 1 to MaxLevelSetNameLength characters that form a plain file name. Refusing a leading
// dot also rules out "." and "..", and refusing both slashes keeps folders out: "My Set" passes,
// "a/b" does not.
bool IsSafeLevelSetFileName(const CJString& name)
{
    const uint32_t length = name.GetLen();
    if (length == 0 || length > MaxLevelSetNameLength || name.GetCharacter(0) == '.')
        return false;
    for (uint32_t i = 0; i < length; ++i) {
        const unsigned int c = name.GetCharacter(i);
        // 8-bit characters only: a wider one would reach the host name as "*".
        if (c < 32 || c == 127 || (c >= 128 && c < 160) || c > 255 || c == '/' || c == '\\')
            return false;
    }
    return true;
}

// ======================================================================================
// The compression switch
// ======================================================================================

namespace {

// The undecided state lets the first question look for the marker files, while a decision made
// beforehand skips that look.
enum CCompressionChoice { eUndecided, eCompressed, ePlainText };
CCompressionChoice s_CompressionChoice = eUndecided;

}  // namespace

bool GetShouldUserMadeSetsBeCompressed()
{
    // The files are looked for once and the answer is kept, so a marker file added later has no
    // effect until the choice is reset. Either file name is enough to choose plain text.
    if (s_CompressionChoice == eUndecided) {
        const bool plain = CFile::Exists("Plain Text Roundsets.txt", FILE_BASE_GAME) ||
                           CFile::Exists("Plain Text Roundsets.txt.txt", FILE_BASE_GAME);
        s_CompressionChoice = plain ? ePlainText : eCompressed;
    }
    return s_CompressionChoice == eCompressed;
}

void DecideShouldUserMadeSetsBeCompressed(bool compressed)
{
    s_CompressionChoice = compressed ? eCompressed : ePlainText;
}
void ResetShouldUserMadeSetsBeCompressed() { s_CompressionChoice = eUndecided; }

// ======================================================================================
// The level-set list
// ======================================================================================

CRoundSetList* CRoundSetList::Instance()
{
    static CRoundSetList s_List;
    // Initialised after s_List, so the list is built once, on the first call. BuildObjectList must
    // not come back to Instance(), as this static would then be entered again while it is being
    // initialised.
    static const bool s_Built = (s_List.BuildObjectList("Round Sets", "Resources", 0), true);
    (void)s_Built;
    return &s_List;
}

// The player's sets are listed under a complete path, the game's own are not; the range check
// comes first so that GetJString gets a valid index.
bool CRoundSetList::IsUserItem(unsigned int i) { return i < GetNumItems() && IsCompletePath(GetJString(i)); }

bool CRoundSetList::IsInUserFolder(unsigned int i)
{
    CJString path;
    return IsUserItem(i) && GetPropertyFilePathNameForItem(i, &path) &&
           IsInsideExtraFolder(path, GetAdditionalNonDataPathLocationToFindFiles());
}

// Changes the list's entry and leaves the file on disk alone, so the caller has to rename that.
// Both the old and the new path must lie in the player's folder, or nothing changes and the result
// is false.
bool CRoundSetList::RenameUserItem(unsigned int i, const CJString& name)
{
    if (!IsInUserFolder(i) || !IsCompletePath(name) ||
        !IsInsideExtraFolder(name, GetAdditionalNonDataPathLocationToFindFiles()))
        return false;
    m_Items[i]->m_Name = name;
    // Find searches by sort order, which the new name may break, and the folder tree is built from
    // the names, so both have to be renewed.
    SetIsSorted(false);
    RebuildFolderTree();
    return true;
}

// A set of the player's that does not load gives null whatever the flag says; for the game's own
// sets the flag in force decides.
CRoundSet* CRoundSetList::GetObject(unsigned int i)
{
    if (!IsUserItem(i))
        return CBase::GetObject(i);
    const bool die = GetDieWithMessageOnLoadError();
    SetDieWithMessageOnLoadError(false);
    CRoundSet* set = CBase::GetObject(i);
    SetDieWithMessageOnLoadError(die);
    return set;
}

void CRoundSetList::Load(unsigned int i)
{
    // Kept and put back so that a load started within another one does not lose the outer index:
    // if loading 3 leads to loading 7, the index goes 3, 7 and back to 3.
    const unsigned int outer = m_IndexBeingLoaded;
    m_IndexBeingLoaded = i;
    CBase::Load(i);
    m_IndexBeingLoaded = outer;
}

// Reads one set file and gives null on failure, with the reason in m_LastLoadError. Whether the
// path lies in the player's folder decides how it is read: such a file is never fatal and must
// pass the level bounds, while a game file is named from the data and may end the program.
CRoundSet* CRoundSetList::Load(const char* folder, const char* name, CRoundSet** out)
{
    // The screen is hidden again at the end, so a failure must run on to there and not return
    // early.
    if (pOrbalithTheGame)
        pOrbalithTheGame->ShowLoadingScreen();
    CJString path;
    path.MakePathName(CJString(folder), CJString(name), CJString(".OrbalithQ"));
    const bool outside = IsInsideExtraFolder(path, GetAdditionalNonDataPathLocationToFindFiles());
    unsigned int flags = GetAdditionalReadAsciiFileFlags();
    if (!outside)
        flags |= FILE_NAME_FROM_DATA;
    // Must be emptied first: the general message below is used just when the loader left no text,
    // and an old one would hide the new failure.
    m_LastLoadError.Empty();
    CObject* loaded = nullptr;
    CObject* object = CObject::NewAndLoad(&path, flags, false, &loaded, false,
                                          !outside && GetDieWithMessageOnLoadError(), &m_LastLoadError, outside);
    // The class test has to come first: the bounds check further down casts to CRoundSet and is
    // reached only by objects that passed here. A refused object is deleted, as nobody else has
    // received it.
    if (object && !object->IsA(CRoundSet::SGetClassInfo())) {
        m_LastLoadError = "File contains invalid class type of ";
        m_LastLoadError += object->GetClassInfo()->GetClassName();
        CObjectStream::AppendWhere(&m_LastLoadError, path, 0);
        delete object;
        object = nullptr;
    } else if (!object && m_LastLoadError.IsEmpty()) {
        m_LastLoadError = "Error loading file";
        CObjectStream::AppendWhere(&m_LastLoadError, path, 0);
    } else if (object && outside && !IsLevelSetWithinBounds(*static_cast<CRoundSet*>(object), &m_LastLoadError)) {
        // A set of the player's folder is outside data: a level past the bounds refuses the set
        // as a download's would be refused.
        CObjectStream::AppendWhere(&m_LastLoadError, path, 0);
        delete object;
        object = nullptr;
    }
    auto* set = static_cast<CRoundSet*>(object);
    if (out)
        *out = set;
    if (pOrbalithTheGame)
        pOrbalithTheGame->HideLoadingScreen();
    return set;
}

// ======================================================================================
// The summary cache
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CRoundSetInfoCacheItem, 1.0f)

void CRoundSetInfoCacheItem::AddProperties()
{
    using C = CRoundSetInfoCacheItem;
    auto d = Declare<C>();
    d.String("File Name", &C::m_FileName);
    d.String("Author", &C::m_Author);
    d.String("Description", &C::m_Description);
    d.Uint("Total Rounds In Set", &C::m_TotalRoundsInSet);
}

CRoundSetInfoCacheItem::CRoundSetInfoCacheItem() { InitProperties(); }
CRoundSetInfoCacheItem::~CRoundSetInfoCacheItem() { FreeProperties(); }

// Copies the set's data and tells whether anything differed, which lets callers write the file
// only when needed. The comparison has to come before the copying. The file name is left alone,
// and a null set changes nothing.
bool CRoundSetInfoCacheItem::Update(CRoundSet* set)
{
    if (!set)
        return false;
    const unsigned int rounds = set->GetNumItems();
    const CJString author = set->GetAuthor();
    const CJString description = set->GetDescription();
    const bool changed =
        rounds != m_TotalRoundsInSet || author.Compare(m_Author) != 0 || description.Compare(m_Description) != 0;
    m_TotalRoundsInSet = rounds;
    m_Author = author;
    m_Description = description;
    return changed;
}

IMPLEMENT_PERSISTENT_CLASS(CRoundSetInfoCache, 1.0f)

void CRoundSetInfoCache::AddProperties()
{
    using C = CRoundSetInfoCache;
    auto d = Declare<C>();
    d.PropertyArray("Level Sets", &C::m_NumLevelSets, &C::m_LevelSets,
                    CPObjectElement<CRoundSetInfoCacheItem>("Level Set"))
        .Capacity(&C::m_LevelSetsCapacity);
}

CRoundSetInfoCache::CRoundSetInfoCache() { InitProperties(); }
CRoundSetInfoCache::~CRoundSetInfoCache() { FreeProperties(); }

namespace {

void SaveLevelSetSummariesAtQuit() { CRoundSetInfoCache::Instance()->Save(); }

}  // namespace

// Saved when the program ends: on the quit path, which ends the process at once, and when the
// process's objects are destroyed.
CRoundSetInfoCacheHolder::CRoundSetInfoCacheHolder()
{
    // Runs while Instance() is still making its static holder, so Load must not call Instance().
    Load();
    RegisterSaveAtQuit(&SaveLevelSetSummariesAtQuit);
}

// When the process's objects are destroyed the file layer's look-ups by name may be gone: the
// path worked out last is used, and no folder is made.
CRoundSetInfoCacheHolder::~CRoundSetInfoCacheHolder()
{
    // This body runs before the base destructor frees the properties, so the entries are still
    // there to be written.
    if (!m_HostPath.empty())
        WriteObjectCompressedAtomically(this, m_HostPath.c_str(), 6, false, false);
}

CRoundSetInfoCache* CRoundSetInfoCache::Instance()
{
    static CRoundSetInfoCacheHolder s_Holder;
    return &s_Holder;
}

void CRoundSetInfoCache::Load()
{
    // Worked out before the file is opened, so the destructor has a path even when there was no
    // file to read.
    m_HostPath = UserDataHostPath(kCacheFileName);
    CObjectStream stream;
    bool read = false;
    if (stream.Open(kCacheFileName, FILE_BASE_USER | FILE_COMPRESSED | FILE_IN_MEMORY | FILE_READ,
                    CObjectStream::eReferencesOff)) {
        // Has to be set before ReadAscii, so that the reading itself treats the file as outside
        // data.
        stream.SetDataIsFromOutside(true);
        read = ReadAscii(&stream) && !stream.GetLoadHasFailed();
        stream.Close();
    }
    if (!read) {
        // A damaged cache is only a cache: it starts empty and is written anew.
        ResetToDefault();
        return;
    }
    // Entries a damaged file left empty are dropped.
    for (unsigned int i = m_NumLevelSets; i-- > 0;)
        if (!m_LevelSets[i])
            RemoveOwned(this, &CRoundSetInfoCache::m_NumLevelSets, &CRoundSetInfoCache::m_LevelSets, i, false);
}

bool CRoundSetInfoCache::Save()
{
    // Worked out anew on each save and remembered, as the destructor writes to the last path.
    m_HostPath = UserDataHostPath(kCacheFileName);
    return SaveObjectCompressedAtomically(this, m_HostPath.c_str(), 6, true, false);
}

void CRoundSetInfoCache::RemoveAll()
{
    // Goes from the last entry to the first, so no entry has to move up. The file keeps its
    // entries until the next save.
    while (m_NumLevelSets)
        RemoveOwned(this, &CRoundSetInfoCache::m_NumLevelSets, &CRoundSetInfoCache::m_LevelSets, m_NumLevelSets - 1,
                    true);
}

// Finds the entry by name, ignoring case, or makes one and appends it. It does not save; added
// tells the caller that there is something to write. A null name is treated as an empty one.
CRoundSetInfoCacheItem* CRoundSetInfoCache::FindOrMake(const char* fileName, bool* added)
{
    *added = false;
    const CJString name(fileName ? fileName : "");
    for (unsigned int i = 0; i < m_NumLevelSets; ++i)
        if (m_LevelSets[i] && m_LevelSets[i]->m_FileName.CompareNoCase(name) == 0)
            return m_LevelSets[i];
    auto* entry = new CRoundSetInfoCacheItem;
    entry->ResetToDefault();
    entry->m_FileName = name;
    CRoundSetList* list = CRoundSetList::Instance();
    const unsigned int index = list->Find(name);
    // A name the list does not know still gets an entry, with default values.
    if (index != CVirtualArray::NotFound) {
        const bool die = list->GetDieWithMessageOnLoadError();
        list->SetDieWithMessageOnLoadError(false);
        // Making an entry may load the whole set, which is the cost the cache spares later calls.
        CRoundSet* set = list->GetObject(index);
        list->SetDieWithMessageOnLoadError(die);
        if (set) {
            entry->Update(set);
        } else {
            // The entry is stored even though the set did not load. When the name has no folder
            // part, the next look-up finds it and does not try the load again.
            entry->m_TotalRoundsInSet = 0;
            entry->m_FileName = FileNamePartOf(name);
        }
    }
    InsertOwned(this, &CRoundSetInfoCache::m_NumLevelSets, &CRoundSetInfoCache::m_LevelSets, m_NumLevelSets, entry);
    *added = true;
    return entry;
}

CRoundSetInfoCacheItem* CRoundSetInfoCache::GetInfoForRoundSet(const char* fileName)
{
    bool added = false;
    CRoundSetInfoCacheItem* entry = FindOrMake(fileName, &added);
    // An entry that was already there is returned as it stands, without a look at the set.
    if (added)
        Save();
    return entry;
}

CRoundSetInfoCacheItem* CRoundSetInfoCache::GetInfoForRoundSet(unsigned int index)
{
    CRoundSetList* list = CRoundSetList::Instance();
    if (index >= list->GetNumItems()) {
        // No set: nothing to add, a summary of no levels.
        static CRoundSetInfoCacheItem s_None;
        // The one summary is shared by all such calls, so it is reset each time in case a caller
        // has changed it.
        s_None.ResetToDefault();
        return &s_None;
    }
    const CJString name = FileNamePartOf(list->GetJString(index));
    bool changed = false;
    CRoundSetInfoCacheItem* entry = FindOrMake(name.GetCharPtr(), &changed);
    // Refreshes from a set already in memory but does not load one for this. Update stands to the
    // left of "||" so that it runs even for a new entry, whose changed flag must survive an Update
    // that finds no difference.
    if (list->ObjectIsLoaded(index))
        changed = entry->Update(list->GetObject(index)) || changed;
    if (changed)
        Save();
    return entry;
}

void CRoundSetInfoCache::AddOrUpdate(const CJString& fileName, unsigned int totalRounds)
{
    bool changed = false;
    CRoundSetInfoCacheItem* entry = FindOrMake(fileName.GetCharPtr(), &changed);
    // Compared before the values are overwritten. FindOrMake ignores case, so a name that differs
    // just in case finds the old entry, and the new spelling is stored and saved. Author and
    // description are not touched here.
    changed = changed || entry->m_FileName.Compare(fileName) != 0 || entry->m_TotalRoundsInSet != totalRounds;
    entry->m_FileName = fileName;
    entry->m_TotalRoundsInSet = totalRounds;
    if (changed)
        Save();
}
