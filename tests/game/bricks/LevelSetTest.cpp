// Level sets and what surrounds them: the product-name fix-up, the plain-text switch read once a
// run, the summary cache "Levelsets.dat", rings of a set, inserting and removing levels, the
// sources given to a player's own levels, sets of separate files, and the active set with its
// fall-back to the default set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "ObjectBytes.h"
#include "game/bricks/BrickFactory.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BrickLayout.h"
#include "game/core/LevelBounds.h"
#include "game/core/PlayLimits.h"
#include "game/core/ProductInfo.h"
#include "game/core/RoundSet.h"
#include "game/progress/Stats.h"
#include "runtime/File.h"

namespace {

class LevelSets : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // The cache is one object for the whole run, so it is loaded for this test's folders here
        // and emptied again in TearDown.
        CRoundSetInfoCache::Instance()->Load();
    }
    void TearDown() override
    {
        CRoundSetInfoCache::Instance()->RemoveAll();
        // The switch remembers its first answer. Without this reset, a test that made the switch
        // file would decide the answer for the tests after it.
        ResetShouldUserMadeSetsBeCompressed();
        CBrickWorldTest::TearDown();
    }

    // A player's set of levels in the user folder's "Rounds/"; each level is (author, note 1,
    // source).
    struct CLevelText {
        const char* m_Author;
        const char* m_Note1;
        const char* m_Source;
    };
    // The fields go into the text as they are, without any escaping, so a line break in one would
    // change the structure. The lists are rebuilt at the end, so a set pointer or index fetched
    // earlier has to be looked up again.
    void WriteUserSet(const std::string& name, const std::vector<CLevelText>& levels)
    {
        std::string text = "CRoundSetUserMade\n{\n\tRound List=Array\n\t{\n";
        for (const CLevelText& level : levels)
            text += std::string("\t\tRound=CBrickLayout\n\t\t{\n\t\t\tAuthor=") + level.m_Author +
                    "\n\t\t\tNote 1=" + level.m_Note1 + "\n\t\t\tSource=" + level.m_Source + "\n\t\t}\n";
        text += "\t}\n}\n";
        WriteWholeFile(User("Rounds/" + name + ".OrbalithQ"), text);
        RebuildLists();
    }
    static unsigned int FindSet(const std::string& fileName)
    {
        CRoundSetList* sets = CRoundSetList::Instance();
        for (unsigned int i = 0; i < sets->GetNumItems(); ++i) {
            const std::string item = sets->GetJString(i).GetCharPtr();
            // The end of the listed name is compared, with case, and the first match wins: "Plain"
            // finds "Rounds/Plain", but would also find a set called "NotPlain". Test sets need
            // names that do not end in one another.
            if (item.size() >= fileName.size() &&
                item.compare(item.size() - fileName.size(), fileName.size(), fileName) == 0)
                return i;
        }
        return CVirtualArray::NotFound;
    }
    static std::string Text(const CJString& text) { return text.GetCharPtr(); }
};

TEST_F(LevelSets, TheProductNameFixUpFollowsTheProductRecord)
{
    CProductInfo* product = CProductInfo::Instance();
    ASSERT_EQ(Text(product->m_DefaultLevelName), "Round Sets/Vessa Shallows");  // the shipped record
    const CJString text("orbalith and Orbalith and ORBALITH, Old Name and old name");
    EXPECT_EQ(Text(CProductInfo::FixProductName(text)), Text(text));

    // The name's first word replaces the two spellings the fix-up knows, lower case and
    // capitalised, each in its own case; the one in capitals stays. "Deluxe" is not used.
    product->m_ProductName = "Vimbrel Deluxe";
    EXPECT_EQ(Text(CProductInfo::FixProductName(text)), "vimbrel and Vimbrel and ORBALITH, Old Name and old name");
    product->m_ProductName = "vimbrel";  // the test of the product's name ignores case
    EXPECT_EQ(Text(CProductInfo::FixProductName(CJString("Orbalith"))), "Vimbrel");
    // This name does not begin with a word the fix-up accepts, so the first three words stay. The
    // former name is replaced instead, and only where the case matches: "Old Name" changes and
    // "old name" does not.
    product->m_ProductName = "New Name";
    product->m_AKAProductName = "Old Name";
    EXPECT_EQ(Text(CProductInfo::FixProductName(text)), "orbalith and Orbalith and ORBALITH, New Name and old name");

    // Without the record, a built-in one at its defaults changes nothing.
    product->m_ProductName = "Orbalith Zarn Hollow";
    product->m_AKAProductName.Empty();
    std::filesystem::remove(Data("Resources/Product Info.Object.txt"));
    RebuildLists();
    // The instance is asked for again after the rebuild, because the pointer fetched at the start
    // belongs to the record that was removed.
    EXPECT_EQ(Text(CProductInfo::Instance()->m_ProductName), "Orbalith Zarn Hollow");
    EXPECT_EQ(Text(CProductInfo::Instance()->m_DefaultLevelName), "Orbalith Zarn Hollow Standard");
    EXPECT_EQ(Text(CProductInfo::FixProductName(text)), Text(text));
}

TEST_F(LevelSets, ThePlainTextSwitchIsReadOnceARun)
{
    // Forgets the remembered answer, so the next question looks for the file as a newly started
    // program would. The question right after it settles the answer for the run.
    ResetShouldUserMadeSetsBeCompressed();
    EXPECT_TRUE(GetShouldUserMadeSetsBeCompressed());
    WriteWholeFile(Game("Plain Text Roundsets.txt"), "");
    EXPECT_TRUE(GetShouldUserMadeSetsBeCompressed());  // made while running: waits for the next run

    WriteUserSet("Plain", {{"Pilot", "", ""}});
    const unsigned int index = FindSet("Plain");
    ASSERT_NE(index, CVirtualArray::NotFound);
    CRoundSet* set = CRoundSetList::Instance()->GetObject(index);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetAdditionalWriteAsciiFileFlags(), unsigned(FILE_COMPRESSED));

    // The next run: the switch is there (also under its doubled extension).
    for (const char* name : {"Plain Text Roundsets.txt", "Plain Text Roundsets.txt.txt"}) {
        SCOPED_TRACE(name);
        // In the second pass this makes sure that the doubled extension alone is present; remove
        // does not mind a missing file.
        std::filesystem::remove(Game("Plain Text Roundsets.txt"));
        WriteWholeFile(Game(name), "");
        ResetShouldUserMadeSetsBeCompressed();
        EXPECT_FALSE(GetShouldUserMadeSetsBeCompressed());
        // Removing the file changes nothing either: the answer was settled by the question before.
        std::filesystem::remove(Game(name));
        EXPECT_FALSE(GetShouldUserMadeSetsBeCompressed());
        // The set object is the one from before the switch changed, so its flags follow the switch
        // at the time of asking.
        EXPECT_EQ(set->GetAdditionalWriteAsciiFileFlags(), 0u);
    }

    // Both forms read back through the list.
    for (bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain text");
        const std::string path = User("Rounds/Written.OrbalithQ");
        ASSERT_TRUE(set->WriteAscii(path.c_str(), compressed ? FILE_COMPRESSED : 0));
        // The plain form starts with the class name and the compressed form does not, which is
        // enough to tell them apart.
        EXPECT_EQ(ReadWholeFile(path).rfind("CRoundSetUserMade", 0) == 0, !compressed);
        RebuildLists();
        CRoundSet* read = CRoundSetList::Instance()->GetObject(FindSet("Written"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetNumItems(), 1u);
        // The rebuild at the end of a pass may have dropped the old object, and the next pass
        // writes from this pointer.
        set = CRoundSetList::Instance()->GetObject(FindSet("Plain"));
    }
}

TEST_F(LevelSets, TheSummaryCacheAddsUnknownSetsOnceAndKeepsThemInItsFile)
{
    CRoundSetInfoCache* cache = CRoundSetInfoCache::Instance();
    cache->RemoveAll();
    CRoundSetInfoCacheItem* unknown = cache->GetInfoForRoundSet("Nowhere");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(Text(unknown->m_FileName), "Nowhere");
    EXPECT_EQ(unknown->m_TotalRoundsInSet, 0u);
    // Names are matched without regard to case, so a second spelling finds the same entry and does
    // not add another.
    EXPECT_EQ(cache->GetInfoForRoundSet("NOWHERE"), unknown);
    EXPECT_EQ(cache->GetNumEntries(), 1u);

    // A shipped set is summed up from its file.
    const unsigned int vessa = CRoundSetList::Instance()->Find("Round Sets/Vessa Shallows");
    CRoundSetInfoCacheItem* entry = cache->GetInfoForRoundSet(vessa);
    EXPECT_EQ(Text(entry->m_FileName), "Vessa Shallows");
    EXPECT_EQ(entry->m_TotalRoundsInSet, 10u);
    EXPECT_EQ(Text(entry->m_Author), "Orbalith Studio");
    EXPECT_EQ(cache->GetInfoForRoundSet(9999u)->m_TotalRoundsInSet, 0u);  // past the end: nothing added
    cache->AddOrUpdate(CJString("Downloaded"), 12);
    // The three are the unknown set, the shipped one and the downloaded one; the index past the
    // end answered an entry with no rounds without storing it.
    EXPECT_EQ(cache->GetNumEntries(), 3u);

    // Every change is on disk at once, compressed; reading it brings the entries back.
    const std::string file = User("Levelsets.dat");
    ASSERT_TRUE(PathExists(file));
    EXPECT_NE(ReadWholeFile(file).rfind("CRoundSetInfoCache", 0), 0u);
    // This empties the memory and leaves the file alone, which is why Load can bring back three
    // entries.
    cache->RemoveAll();
    cache->Load();
    ASSERT_EQ(cache->GetNumEntries(), 3u);
    EXPECT_EQ(cache->GetInfoForRoundSet("downloaded")->m_TotalRoundsInSet, 12u);

    // A damaged file starts an empty cache.
    WriteWholeFile(file, "CRoundSetInfoCache\n{\n\tLevel Sets=Array\n\t{\n\t\tItem Count=99999999\n");
    cache->Load();
    EXPECT_EQ(cache->GetNumEntries(), 0u);
}

TEST_F(LevelSets, RingsCountFivePerLevelLessTheFirstLevelWithoutRings)
{
    const std::vector<CLevelText> ten(10, CLevelText{"Pilot", "", ""});
    std::vector<CLevelText> noRings = ten;
    // The note on the first level is what costs the set that level's five rings: 10 times 5 is 50,
    // less 5 is 45.
    noRings[0].m_Note1 = "no rings here";
    WriteUserSet("Ten", ten);
    WriteUserSet("Sparse", noRings);
    WriteUserSet("Empty", {});
    CRoundSetList* sets = CRoundSetList::Instance();
    EXPECT_EQ(sets->GetObject(FindSet("Ten"))->GetTotalRings(), 50u);
    EXPECT_EQ(sets->GetObject(FindSet("Sparse"))->GetTotalRings(), 45u);
    // A set without levels has no first level to look at, and its total is 0.
    EXPECT_EQ(sets->GetObject(FindSet("Empty"))->GetTotalRings(), 0u);
}

TEST_F(LevelSets, LevelsWithoutASourceAreNamedAfterTheAuthorTheSetAndTheirPlace)
{
    WriteUserSet("Space", {{"Pilot", "", ""}, {"Someone", "", ""}, {"Pilot", "", "Kept/Here/9"}});
    CRoundSet* set = CRoundSetList::Instance()->GetObject(FindSet("Space"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Text(set->GetNameForStats()), "Space");
    EXPECT_EQ(Text(set->GetRound(0)->m_Source), "Pilot/Space/1");
    // The second level's own author is Someone, yet its source starts with Pilot, the author of
    // the first level. Places count from 1, and the third level's source stays because it was
    // filled in.
    EXPECT_EQ(Text(set->GetRound(1)->m_Source), "Pilot/Space/2");
    EXPECT_EQ(Text(set->GetRound(2)->m_Source), "Kept/Here/9");
}

TEST_F(LevelSets, InsertingCopiesTheTemplateAndClampsTheIndex)
{
    CRoundSetUserMade set;
    set.ResetToDefault();
    // A null level asks for a copy of the template. It must be a copy, as the check on the
    // pointers shows: editing the new level would otherwise change the template itself.
    set.Insert(0, nullptr);
    ASSERT_EQ(set.GetNumItems(), 1u);
    EXPECT_EQ(Text(set.GetRound(0)->GetDisplayName()), "New Level");
    EXPECT_NE(set.GetRound(0), CRoundList::Instance()->GetObject("Template"));

    auto* own = new CBrickLayout;
    own->ResetToDefault();
    own->SetDisplayName(CJString("Mine"));
    // Index 99 is brought down to the end of the list. A layout that is passed in is taken over as
    // it is, not copied, so the test does not delete it.
    set.Insert(99, own);
    ASSERT_EQ(set.GetNumItems(), 2u);
    EXPECT_EQ(set.GetRound(1), own);
    set.Swap(0, 1);
    EXPECT_EQ(set.GetRound(0), own);
    // Levels of this kind live inside the set, so the set is the object they belong to. For a set
    // of separate files it is the level itself.
    EXPECT_EQ(set.GetParentObjectForRound(0), &set);
    // An index past the end removes nothing. The next call removes the layout made above, so its
    // pointer must not be used afterwards.
    set.Delete(5);
    set.Delete(0);
    ASSERT_EQ(set.GetNumItems(), 1u);
    EXPECT_EQ(Text(set.GetRound(0)->GetDisplayName()), "New Level");
    set.CreateStartingTemplate();
    // The starting template adds ten levels to the one already there and does not replace it.
    EXPECT_EQ(set.GetNumItems(), 11u);
}

TEST_F(LevelSets, ASetOfSeparateFilesNamesLevelsOfTheLevelList)
{
    CRoundSetList* sets = CRoundSetList::Instance();
    CRoundSet* korrin = sets->GetObject("Round Sets/Korrin Deep");
    ASSERT_NE(korrin, nullptr);
    ASSERT_EQ(korrin->GetNumItems(), 10u);
    CBrickLayout* first = CRoundList::Instance()->GetObject("Rounds/Korrin Deep/Level 1");
    EXPECT_EQ(korrin->GetRound(0), first);
    EXPECT_EQ(korrin->GetParentObjectForRound(0), first);
    EXPECT_EQ(korrin->GetRound(10), nullptr);
    EXPECT_EQ(Text(korrin->GetNameForStats()), "Korrin Deep");  // the planet's name

    // This kind of set stores a reference to a level of the level list, so inserting gives back
    // the very same object and not a copy.
    korrin->Insert(1, CRoundList::Instance()->GetObject("Template"));
    EXPECT_EQ(korrin->GetRound(1), CRoundList::Instance()->GetObject("Template"));
    CBrickLayout stray;
    // The layout is on the stack and in no list. The set must not keep it, as the pointer would
    // outlive the object.
    korrin->Insert(0, &stray);  // not a level file: nothing to name
    korrin->Insert(0, nullptr);
    EXPECT_EQ(korrin->GetNumItems(), 11u);
    korrin->Delete(1);
    EXPECT_EQ(korrin->GetNumItems(), 10u);
    EXPECT_NE(CRoundList::Instance()->GetObject("Template"), nullptr);  // the file stays
}

TEST_F(LevelSets, TheLevelListListsAFolderWhenALevelOfItIsFirstFoundAndKeepsItsNumbersWhenListingTheRest)
{
    // Folders the whole walk never enters hold no item of the list, listed by name or not.
    for (const char* folder : {"Rounds/-Old", "Rounds/Set v1.2"}) {
        std::filesystem::create_directories(Data(std::string("Resources/") + folder));
        std::filesystem::copy_file(Data("Resources/Rounds/Korrin Deep/Level 1.Orbalith"),
                                   Data(std::string("Resources/") + folder + "/Level 1.Orbalith"));
    }
    CRoundList* levels = CRoundList::Instance();
    // Starts the list over, so that no folder is listed before the first Find below.
    levels->BuildObjectList(nullptr, "Resources", 0);
    auto listed = [levels] {
        std::vector<std::string> names;
        // GetNumItemsListed counts what has been listed so far; the test relies on it not bringing
        // in the rest, or the comparisons below would show nothing.
        for (unsigned int i = 0; i < levels->GetNumItemsListed(); ++i)
            names.push_back(Text(levels->GetJString(i)));
        return names;
    };

    const unsigned int second = levels->Find("Rounds/Korrin Deep/Level 2");
    ASSERT_NE(second, CVirtualArray::NotFound);
    const std::vector<std::string> korrin = listed();
    EXPECT_EQ(korrin.size(), 10u);
    for (const std::string& name : korrin)
        EXPECT_EQ(name.rfind("Rounds/Korrin Deep/Level ", 0), 0u) << name;
    EXPECT_NE(levels->Find("rounds/korrin deep/level 3"), CVirtualArray::NotFound);
    EXPECT_EQ(listed(), korrin) << "a folder is listed once, whatever the case of its name";
    const unsigned int level = levels->Find("Template");
    ASSERT_NE(level, CVirtualArray::NotFound);
    EXPECT_GE(level, 10u) << "after the folder listed first";
    // The object is kept to check later that listing the rest neither renumbers the level nor
    // loads it a second time.
    CBrickLayout* loaded = levels->GetObject(second);
    ASSERT_NE(loaded, nullptr);
    const std::vector<std::string> before = listed();

    // A name no file has is looked up by its file-name part among every level, as in the whole
    // list; folders the whole walk never enters hold none of its levels.
    CObjectArrayTemplate<CBrickLayout, CBrickLayoutExtension> walked;
    walked.BuildObjectList(nullptr, "Resources", 0);
    for (const char* name : {"Rounds/-Old/Level 1", "Rounds/Set v1.2/Level 1", "Rounds/Old/Level 1",
                             "../Resources/Template", "Rounds/Korrin Deep/Level 11"}) {
        const unsigned int found = levels->Find(name);
        EXPECT_EQ(Text(levels->GetJString(found)), Text(walked.GetJString(walked.Find(name)))) << name;
        EXPECT_EQ(Text(levels->GetJString(found)).find_first_of("-."), std::string::npos) << name;
    }

    // The whole list: the levels a walk of every folder finds, each once, those listed before at
    // their numbers with the objects they hold.
    ASSERT_EQ(levels->GetNumItems(), walked.GetNumItems());
    std::vector<std::string> all;
    std::vector<std::string> expected;
    for (unsigned int i = 0; i < levels->GetNumItems(); ++i) {
        all.push_back(Text(levels->GetJString(i)));
        expected.push_back(Text(walked.GetJString(i)));
    }
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + before.size()), before);
    // The list holds its folders in the order they were first needed, so its names are sorted
    // without case to match the order of the walked list. The comparison before this one has to
    // come first, since it needs the original order.
    std::sort(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
        return CJString(a.c_str()).CompareNoCase(CJString(b.c_str())) < 0;
    });
    EXPECT_EQ(all, expected);
    EXPECT_EQ(levels->GetObject(second), loaded);
    EXPECT_EQ(levels->Find("Rounds/Vessa Shallows/Level 1"), levels->Find(CJString("Rounds/Vessa Shallows/Level 1")));
    ASSERT_NE(levels->GetVirtualTree(), nullptr);

    // A new level never takes the name of a file in a folder not listed yet.
    levels->BuildObjectList(nullptr, "Resources", 0);
    // Finding Template leaves the Korrin Deep folder unlisted. Add still has to notice that the
    // name is taken there, and it refuses by answering NotFound.
    ASSERT_NE(levels->Find("Template"), CVirtualArray::NotFound);
    EXPECT_EQ(levels->Add("Rounds/Korrin Deep/Level 4"), CVirtualArray::NotFound);
    EXPECT_EQ(levels->GetNumItems(), walked.GetNumItems());
}

// A set of the player's folder is outside data: a level past the bounds of a level refuses the
// whole set with a message naming the level, as a download is refused.
TEST_F(LevelSets, ASetWithALevelPastTheBoundsIsRefusedNamingTheLevel)
{
    std::string text =
        "CRoundSetUserMade\n{\n\tRound List=Array\n\t{\n\t\tItem Count=2\n"
        "\t\tRound=CBrickLayout\n\t\t{\n\t\t\tDisplay Name=Small\n\t\t}\n"
        "\t\tRound=CBrickLayout\n\t\t{\n\t\t\tDisplay Name=Crowded\n\t\t\tBricks=Array\n\t\t\t{\n";
    // The loop runs up to and including the limit, so it lays one brick too many: 1001 where 1000
    // are allowed.
    for (unsigned int i = 0; i <= CPlayLimits::kMaxBricks; ++i)
        text += "\t\t\t\tBrick=CBrickNormal\n\t\t\t\t{\n\t\t\t\t\tStyle Sheet=Common/Yellow\n\t\t\t\t}\n";
    text += "\t\t\t}\n\t\t}\n\t}\n}\n";
    WriteWholeFile(User("Rounds/Crowded.OrbalithQ"), text);
    // Rebuilds the lists, which also brings in the crowded file written above. This second set
    // shows that one refused set does not keep others from loading.
    WriteUserSet("Fine", {{"Pilot", "", ""}});
    CRoundSetList* sets = CRoundSetList::Instance();
    EXPECT_EQ(sets->GetObject(FindSet("Crowded")), nullptr);
    // The message is read before the other set is loaded, because it speaks of the last load.
    EXPECT_NE(Text(sets->GetLastLoadError()).find("Level \"Crowded\" lays 1001 bricks; a level may lay 1000"),
              std::string::npos)
        << Text(sets->GetLastLoadError());
    EXPECT_NE(sets->GetObject(FindSet("Fine")), nullptr);
}

TEST_F(LevelSets, ALevelHoldingMoreObjectsThanALevelMayIsRefusedNamingIt)
{
    CBrickLayout level;
    level.ResetToDefault();
    level.SetDisplayName(CJString("Heavy"));
    auto* brick = new CBrickNormal;
    brick->ResetToDefault();
    level.AddBrick(brick);
    // The reason is optional: null may be passed when just the answer matters.
    EXPECT_TRUE(IsLevelWithinBounds(level, nullptr));
    // Containers inside a template inside a script: every object counts, at any depth.
    auto* maker = new CBrickFactory;
    maker->ResetToDefault();
    maker->m_pBrickToGenerate = new CBrickNormal;
    // The script blocks alone use up the whole allowance of 100000 and the bricks around them push
    // the total past it. The level itself holds just two bricks, so the limit on bricks is not
    // what refuses it.
    for (unsigned int i = 0; i < CPlayLimits::kMaxLevelObjects; ++i)
        maker->m_pBrickToGenerate->GetScriptRoot()->Append(new CBrickPlugInSimultaneous);
    level.AddBrick(maker);
    CJString why;
    EXPECT_FALSE(IsLevelWithinBounds(level, &why));
    // The beginning and the end of the message are checked and the number between them is left
    // open, so the test does not depend on how the count comes out exactly.
    EXPECT_EQ(Text(why).rfind("Level \"Heavy\" holds ", 0), 0u) << Text(why);
    EXPECT_NE(Text(why).find(" objects; a level may hold 100000"), std::string::npos) << Text(why);
}

TEST_F(LevelSets, ABrokenSelectedSetFallsBackToTheDefaultSet)
{
    WriteWholeFile(User("Rounds/Broken.OrbalithQ"), "CRoundSetUserMade\n{\n\tRound List=Array\n\t{\n\t\tRound=");
    RebuildLists();
    const unsigned int broken = FindSet("Broken");
    // The list goes by file names, so a broken set is listed and can be selected; the trouble
    // shows when it is loaded.
    ASSERT_NE(broken, CVirtualArray::NotFound);
    CStats::Instance()->SetRoundSetSelected(broken);
    CRoundSet* active = CRoundSet::Active();
    const unsigned int vessa = CRoundSetList::Instance()->Find("Round Sets/Vessa Shallows");
    EXPECT_EQ(active, CRoundSetList::Instance()->GetObject(vessa));
    // The selection itself has moved to the default set, so code that asks for the selected index
    // agrees with the set Active answered.
    EXPECT_EQ(CInfo::GetSelectedRoundsetIndex(), vessa);
    EXPECT_TRUE(CRoundSet::IsTrophySetActive());
    EXPECT_EQ(Text(CRoundSet::GetName(vessa)), "Vessa Shallows");
    EXPECT_EQ(Text(CRoundSet::GetName(0xFFFFFFFFu)), "");
    EXPECT_NE(std::string(CRoundSet::ActiveFileName().GetCharPtr()).find("Vessa Shallows.OrbalithQ"),
              std::string::npos);

    // A player's set that loads is no planet's.
    WriteUserSet("Mine", {{"Pilot", "", ""}});
    // The number is looked up after WriteUserSet, since rebuilding the lists with one more file
    // may have moved the sets.
    CStats::Instance()->SetRoundSetSelected(FindSet("Mine"));
    EXPECT_EQ(CRoundSet::Active()->GetNumItems(), 1u);
    EXPECT_FALSE(CRoundSet::IsTrophySetActive());
    EXPECT_EQ(Text(CRoundSet::GetNameForStats(FindSet("Mine"))), "Mine");
}

}  // namespace
