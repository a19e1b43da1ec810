// The dependency browser's test tree: assets of a persistent test class that refer to each other
// through list properties (one of them twice, through two embedded parts), a list of names
// without objects, and a "!None" item 0; written as object files into a data folder.
#pragma once

#include "object/ObjectFileArray.h"

class CTempDataFolder;

class CDependencyTestPart : public CObject {
    DECLARE_PERSISTENT_CLASS(CDependencyTestPart, CObject)
    CDependencyTestPart() { InitProperties(); }
    ~CDependencyTestPart() override { FreeProperties(); }

    unsigned int m_Skin = 0;  // "Skin" of the assets
};

class CDependencyTestAsset : public CObject {
    DECLARE_PERSISTENT_CLASS(CDependencyTestAsset, CObject)
    CDependencyTestAsset() { InitProperties(); }
    ~CDependencyTestAsset() override { FreeProperties(); }

    unsigned int m_Look = 0;  // "Look" of the assets
    unsigned int m_Tune = 0;  // "Tune" of the tunes
    CDependencyTestPart m_Front;
    CDependencyTestPart m_Back;
};

// "Dep Assets": one file each below "DepAssets".
typedef CObjectArrayTemplate<CDependencyTestAsset, CObjectFileExtension> CDependencyAssetList;
CDependencyAssetList& DependencyAssets();

// "Dep Tunes": "Tunes/Drums" and "Tunes/Harp", names without objects as a list of sounds has.
class CDependencyTuneList : public CObjectFileArray {
public:
    const char* GetString(unsigned int i) override { return i < 2 ? kNames[i] : ""; }
    CJString GetJString(unsigned int i) override { return CJString(GetString(i)); }
    unsigned int GetNumItems() override { return 2; }
    CJString GetListName() override { return CJString("Dep Tunes"); }

    static constexpr const char* kNames[2] = {"Tunes/Drums", "Tunes/Harp"};
};
CDependencyTuneList& DependencyTunes();

// Writes the tree's files into the data folder and enumerates the assets afresh with nothing
// loaded; both lists are registered (the assets first) the first time. False on a failure.
//   "!None"         refers to nothing but item 0s (and the drums, item 0 of the tunes)
//   "Blocks/Brick"  Look "Blocks/Stone", Tune "Tunes/Drums", both parts' Skin "Walls/Wall"
//   "Blocks/Stone"  Tune "Tunes/Drums", the front's Skin "Lonely"
//   "Lonely"        Tune "Tunes/Harp"
//   "Walls/Wall"    Look "Blocks/Stone"
bool BuildDependencyTestTree(const CTempDataFolder& folder);

// An asset's index by name ("" gives item 0).
unsigned int DependencyTestAsset(const char* name);
