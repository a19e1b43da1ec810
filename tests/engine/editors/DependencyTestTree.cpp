/*
 * Builds five small assets on disk in two passes, since the lists turn names into indexes and can
 * only do so for names they already hold. BuildDependencyTestTree writes blank files, has the
 * asset list enumerate them, then loads each asset, fills in the indexes that kTree's names
 * resolve to and writes it again. The property declarations tie those index fields to two lists
 * that are shared by all callers and outlive each call.
 */
#include "DependencyTestTree.h"

#include <iterator>
#include <string>

#include "ObjectBytes.h"
#include "TempDataFolder.h"
#include "object/PropertyDeclaration.h"

IMPLEMENT_PERSISTENT_CLASS(CDependencyTestPart, 1.0f)

void CDependencyTestPart::AddProperties()
{
    auto d = Declare<CDependencyTestPart>();
    d.List("Skin", &CDependencyTestPart::m_Skin, &DependencyAssets());
}

IMPLEMENT_PERSISTENT_CLASS(CDependencyTestAsset, 1.0f)

void CDependencyTestAsset::AddProperties()
{
    auto d = Declare<CDependencyTestAsset>();
    d.List("Look", &CDependencyTestAsset::m_Look, &DependencyAssets());
    d.List("Tune", &CDependencyTestAsset::m_Tune, &DependencyTunes());
    d.Object("Front", &CDependencyTestAsset::m_Front);
    d.Object("Back", &CDependencyTestAsset::m_Back);
}

// Built on first use, so AddProperties can take the list's address whatever the order of static
// initialisation.
CDependencyAssetList& DependencyAssets()
{
    static CDependencyAssetList s_List;
    return s_List;
}

CDependencyTuneList& DependencyTunes()
{
    static CDependencyTuneList s_List;
    return s_List;
}

namespace {

// One asset: its name and the names it refers to ("" keeps item 0).
struct CAssetRecipe {
    const char* m_pName;
    const char* m_pLook;
    const char* m_pTune;
    const char* m_pFrontSkin;
    const char* m_pBackSkin;
};

// Sorted by name, so the list's indexes follow this order.
const CAssetRecipe kTree[] = {
    {"!None", "", "", "", ""},
    {"Blocks/Brick", "Blocks/Stone", "Tunes/Drums", "Walls/Wall", "Walls/Wall"},
    {"Blocks/Stone", "", "Tunes/Drums", "Lonely", ""},
    {"Lonely", "", "Tunes/Harp", "", ""},
    {"Walls/Wall", "Blocks/Stone", "", "", ""},
};

// A slash in the name becomes a subfolder: "Blocks/Brick" gives DepAssets/Blocks/Brick.Object.txt.
// The folder must match the one passed to BuildObjectList.
std::string FileOf(const CTempDataFolder& folder, const CAssetRecipe& recipe)
{
    return folder.Data(std::string("DepAssets/") + recipe.m_pName + ".Object.txt");
}

}  // namespace

unsigned int DependencyTestAsset(const char* name) { return *name ? DependencyAssets().Find(name) : 0; }

bool BuildDependencyTestTree(const CTempDataFolder& folder)
{
    // Blank files give the list its names; the files written afterwards name each other.
    for (const CAssetRecipe& recipe : kTree)
        WriteWholeFile(FileOf(folder, recipe), "CDependencyTestAsset\n{\n}\n");
    static bool s_Registered = false;
    DependencyAssets().UnloadAllItems();
    DependencyAssets().BuildObjectList(s_Registered ? nullptr : "Dep Assets", "DepAssets", 0);
    if (!s_Registered)
        CFileListList::Instance()->AddList("Dep Tunes", "", &DependencyTunes(), nullptr);
    // Set before the count is checked, so a call that fails below does not make the next one
    // register the lists again.
    s_Registered = true;
    if (DependencyAssets().GetNumItems() != std::size(kTree))
        return false;
    for (const CAssetRecipe& recipe : kTree) {
        CDependencyTestAsset* asset = DependencyAssets().GetObject(recipe.m_pName);
        if (!asset)
            return false;
        asset->m_Look = DependencyTestAsset(recipe.m_pLook);
        // The tunes have no "!None", so an empty name stores 0, the same index as "Tunes/Drums".
        asset->m_Tune = *recipe.m_pTune ? DependencyTunes().Find(recipe.m_pTune) : 0;
        asset->m_Front.m_Skin = DependencyTestAsset(recipe.m_pFrontSkin);
        asset->m_Back.m_Skin = DependencyTestAsset(recipe.m_pBackSkin);
        WriteWholeFile(FileOf(folder, recipe), WriteTextToMemory(*asset));
    }
    // Drops the objects edited here, so that later users load them from the finished files.
    DependencyAssets().UnloadAllItems();
    return true;
}
