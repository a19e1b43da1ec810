// Asset lists over folders of object files: enumeration and item names, loading on demand,
// unloading and reloading, the load-error policy, names that would leave the folder, adding
// items, the registry of lists and the general objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FatalCatcher.h"
#include "object/FileListList.h"
#include "object/GeneralObjectArray.h"
#include "object/NewFileOptions.h"
#include "object/ObjectFileArray.h"
#include "object/PropertyDeclaration.h"
#include "runtime/VirtualArrayMessages.h"
#include "TempDataFolder.h"

// A record kept in "<name>.Record.txt" files; it is also its own list's file-name masks.
class CAssetTestRecord : public CObject {
    // The macro supplies the declaration of AddProperties, which is defined outside the class
    // below.
    DECLARE_PERSISTENT_CLASS(CAssetTestRecord, CObject)
    CAssetTestRecord() { InitProperties(); }
    // Pairs with InitProperties in the constructor. Both calls sit in this class's own constructor
    // and destructor, because only there does a virtual call still resolve to this class and not
    // to CObject.
    ~CAssetTestRecord() override { FreeProperties(); }
    // Counts calls instead of doing work, so a test can tell one preload from a repeated one.
    void PreloadNow() override { ++m_PreloadCalls; }

    // What the mask matches is cut from the item name: "One.Record.txt" is listed as "One".
    static const char* GetSourceDataFileMask() { return "Record.txt"; }
    static const char* GetNativeDataFileMask() { return "property"; }
    static bool CountSourceFilesOrFolders() { return false; }
    // Null makes AlocateAndSetNewFileOptions answer null even when a maker is set. Adding items
    // still works: the name "Copy" is saved as "Copy.Record.txt".
    static const char* GetSaveExtension() { return nullptr; }

    // The default of 0 matters, since a freshly added item is expected to be saved as exactly
    // RecordText(0).
    int m_Value = 0;
    int m_PreloadCalls = 0;  // not persistent
};

IMPLEMENT_PERSISTENT_CLASS(CAssetTestRecord, 1.0f)

void CAssetTestRecord::AddProperties()
{
    auto d = Declare<CAssetTestRecord>();
    // The name must match the "Value" key that RecordText writes. A second declared property would
    // add to the saved text and break the tests that compare whole files.
    d.Int("Value", &CAssetTestRecord::m_Value);
}

// A class unrelated to CAssetTestRecord.
class CAssetTestOther : public CObject {
    DECLARE_PERSISTENT_CLASS(CAssetTestOther, CObject)
    CAssetTestOther() { InitProperties(); }
    ~CAssetTestOther() override { FreeProperties(); }

    int m_Number = 0;
};

IMPLEMENT_PERSISTENT_CLASS(CAssetTestOther, 1.0f)

void CAssetTestOther::AddProperties()
{
    auto d = Declare<CAssetTestOther>();
    // Read from the "Number" key in the hand-written CAssetTestOther texts below.
    d.Int("Number", &CAssetTestOther::m_Number);
}

// Items that are "-" folders holding a "Properties.txt".
struct CAssetTestFolderItems {
    static const char* GetSourceDataFileMask() { return ""; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    // True makes folders the items instead of files: "Frames/-Idle" is listed as "Idle", while a
    // folder without the "-", such as "Plain", is not an item.
    static bool CountSourceFilesOrFolders() { return true; }
    static const char* GetSaveExtension() { return nullptr; }
};

// The first argument is the class that GetObject hands out, the second supplies the static mask
// functions. The record class fills both places here; the next list keeps the records and swaps
// the masks.
typedef CObjectArrayTemplate<CAssetTestRecord, CAssetTestRecord> CRecordList;
typedef CObjectArrayTemplate<CAssetTestRecord, CAssetTestFolderItems> CFolderItemList;

// Records that name their own save extension.
struct CAssetTestSavedRecords {
    static const char* GetSourceDataFileMask() { return "Record.txt"; }
    static const char* GetNativeDataFileMask() { return "property"; }
    static bool CountSourceFilesOrFolders() { return false; }
    // A non-null extension is what lets the list offer new-file options; they carry it with a dot
    // in front, as ".Record.txt".
    static const char* GetSaveExtension() { return "Record.txt"; }
};
typedef CObjectArrayTemplate<CAssetTestRecord, CAssetTestSavedRecords> CSavedRecordList;

namespace {

// Serves both as input for loading and as the expected result of saving, so the tab, the CRLF line
// ends and the final line break must match what the engine writes byte for byte.
std::string RecordText(int value)
{
    return "CAssetTestRecord\r\n{\r\n\tValue=" + std::to_string(value) + "\r\n}\r\n";
}

// Returns the names in list order, so comparing the result checks the sorting as well as the
// contents.
std::vector<std::string> Names(CVirtualArray& list)
{
    std::vector<std::string> names;
    // The first GetNumItems call also makes a list that was only set up with BuildObjectList
    // search its folder, so no separate step is needed before calling this.
    for (unsigned int i = 0; i < list.GetNumItems(); ++i)
        names.push_back(list.GetString(i));
    return names;
}

// A list whose items' files load through the list itself, as a file referring to itself does.
class CSelfReferringList : public CRecordList {
public:
    using CRecordList::Load;
    // Ignores the names it is given and asks for item 0, the item being loaded. GetObject then
    // needs Load again before the first call has returned, which is the recursion the list has to
    // detect. The using declaration keeps any other Load overloads visible, which this override
    // would hide.
    CAssetTestRecord* Load(const char*, const char*, CAssetTestRecord** out) override
    {
        *out = GetObject(0u);
        return *out;
    }
};

// A list that also searches a folder below the user data folder.
class CUserFolderList : public CRecordList {
public:
    // The path is taken relative to the user data folder and is searched in addition to the root
    // passed to BuildObjectList.
    const char* GetAdditionalNonDataPathLocationToFindFiles() override { return "Rounds/"; }
};

}  // namespace

using AssetList = CTempDataFolderTest;

TEST_F(AssetList, EnumerationNamesItemsByTheirPathBelowTheRootWithoutExtension)
{
    Write(Data("Resources/A.Object.txt"), RecordText(1));
    Write(Data("Resources/Sub/Foo.Object.txt"), RecordText(2));
    Write(Data("Resources/Sub/foo.OBJECT.TXT"), RecordText(2));    // the same name in other letter case
    Write(Data("Resources/-Dashed.Object.txt"), RecordText(3));     // "-" of the file-name part goes
    Write(Data("Resources/-Hidden/H.Object.txt"), RecordText(4));   // "-" folders are not searched
    Write(Data("Resources/Notes.txt"), "not an object");

    CGeneralObjectArray list;
    // This only records the name and root. The folder is searched at the first question about the
    // contents, here GetNumItems, as the flag checks on either side show.
    list.BuildObjectList("Test Objects", "Resources", 0);
    EXPECT_FALSE(list.ListHasBeenEnumerated());
    // Six files give three items: the two spellings of Foo count once, the file in "-Hidden" is
    // skipped and Notes.txt does not match. Where the file system ignores case, the second Foo
    // write lands in the same file and the count is still three.
    EXPECT_EQ(list.GetNumItems(), 3u);
    EXPECT_TRUE(list.ListHasBeenEnumerated());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "Dashed", "Sub/Foo"}));
    EXPECT_TRUE(list.GetIsSorted());

    // Lookup ignores letter case, but the path returned below keeps the spelling of the file on
    // disk.
    const unsigned int foo = list.Find("sub/foo");
    ASSERT_EQ(foo, 2u);
    CJString path;
    ASSERT_TRUE(list.GetPropertyFilePathNameForItem(foo, &path));
    EXPECT_STREQ(path.GetCharPtr(), "Resources/Sub/Foo.Object.txt");
    // The general list can hold objects of different classes, so its result has to be cast before
    // a record's fields can be read.
    CAssetTestRecord* record = TemplateSafeCast<CAssetTestRecord>(list.GetObject(foo));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_Value, 2);
    EXPECT_EQ(list.GetVirtualTree()->GetNumChildren(list.GetVirtualTree()->GetRootNode()), 3u);  // 2 leaves, "Sub"
}

// Covers three ways in which an item name differs from a plain file path: "-" folders as items,
// compiled files in the cache, and a root with a bar in it.
TEST_F(AssetList, FolderItemsCacheFallbackAndBarRootsGiveTheirNames)
{
    Write(Data("Frames/Anim/-Walk/Properties.txt"), RecordText(1));
    Write(Data("Frames/-Idle/Properties.txt"), RecordText(2));
    MakeFolder(Data("Frames/Anim/Plain"));
    CFolderItemList folders;
    folders.BuildObjectList("Folders", "Frames", 0);
    EXPECT_EQ(Names(folders), (std::vector<std::string>{"Anim/Walk", "Idle"}));
    CJString path;
    ASSERT_TRUE(folders.GetPropertyFilePathNameForItem(0, &path));
    // The name drops the dash of the item folder, but the path must keep it: "Anim/Walk" leads
    // back to "Anim/-Walk/Properties.txt".
    EXPECT_STREQ(path.GetCharPtr(), "Frames/Anim/-Walk/Properties.txt");

    // No source file in the folder: the compiled forms below the cache folder give the items.
    MakeFolder(Data("Resources"));
    // Empty files are enough, because only the names are checked and nothing is loaded from them.
    Write(Data("Cache/Resources/X.property"), "");
    Write(Data("Cache/Resources/Deep/Y.property"), "");
    CGeneralObjectArray cached;
    cached.BuildObjectList("Cached", "Resources", 0);
    EXPECT_EQ(Names(cached), (std::vector<std::string>{"Deep/Y", "X"}));

    // With a source file the cache is not consulted.
    Write(Data("Other/Z.Object.txt"), RecordText(5));
    // W would show up in the names if the cache were searched although a source file exists.
    Write(Data("Cache/Other/W.property"), "");
    CGeneralObjectArray sourced;
    sourced.BuildObjectList("Sourced", "Other", 0);
    EXPECT_EQ(Names(sourced), (std::vector<std::string>{"Z"}));

    // "Root|Sub" searches Root/Sub with names relative to Root.
    Write(Data("Res/Fonts/Big.Object.txt"), RecordText(6));
    // Lies in the root but not in the part after the bar, so its absence from the names shows that
    // the search starts at Res/Fonts.
    Write(Data("Res/Outside.Object.txt"), RecordText(7));
    CGeneralObjectArray fonts;
    fonts.BuildObjectList("Fonts", "Res|Fonts", 0);
    EXPECT_EQ(Names(fonts), (std::vector<std::string>{"Fonts/Big"}));
    EXPECT_STREQ(fonts.GetRootFolderPath(), "Res");
    // Loading proves that the name "Fonts/Big" joined to the root "Res" leads to the right file,
    // without "Fonts" being added twice.
    CAssetTestRecord* big = TemplateSafeCast<CAssetTestRecord>(fonts.GetObject(0u));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->m_Value, 6);
}

TEST_F(AssetList, LoadsOnDemandUnloadsAndReloads)
{
    Write(Data("Resources/One.Record.txt"), RecordText(1));
    Write(Data("Resources/Two.Record.txt"), RecordText(2));
    CRecordList list("Records", "Resources");
    const unsigned int two = list.Find("Two");
    // Items are sorted by name, so One is item 0 and Two is item 1. Finding an item does not load
    // it, as the next check shows.
    ASSERT_EQ(two, 1u);
    EXPECT_FALSE(list.ObjectIsLoaded(two));

    CAssetTestRecord* first = list.GetObject(two);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_Value, 2);
    EXPECT_TRUE(list.ObjectIsLoaded(two));
    EXPECT_FALSE(list.ObjectIsLoaded(0));
    EXPECT_EQ(list.GetObject("two"), first);  // loaded once, then handed out
    EXPECT_EQ(list.GetItemData(two)->m_LoadCount, 1u);
    // Two GetObject calls, one by index and one by name, count as two references but a single
    // load.
    EXPECT_EQ(list.GetItemData(two)->m_TotalReferences, 2u);

    // The registry finds the list and the file of the object.
    EXPECT_EQ(list.GetObjectIndexForPObject(first), two);
    unsigned int listIndex = 0;
    unsigned int itemIndex = 0;
    // Goes from a bare object pointer back to the list that holds it and its place in that list;
    // the path lookup below starts from the same pointer.
    ASSERT_TRUE(CFileListList::Instance()->FindAssetIndex(first, &listIndex, &itemIndex));
    EXPECT_EQ(listIndex, CFileListList::Instance()->GetListIndex(&list));
    EXPECT_EQ(itemIndex, two);
    CJString path;
    ASSERT_TRUE(CFileListList::SGetPropertyFilePathName(first, &path));
    EXPECT_STREQ(path.GetCharPtr(), "Resources/Two.Record.txt");

    // Unloaded, the object comes back from the file as it is now.
    Write(Data("Resources/Two.Record.txt"), RecordText(22));
    // The unload is what makes the new text count: while the object is loaded, GetObject hands it
    // out without reading the file again.
    list.UnloadItem(two);
    EXPECT_FALSE(list.ObjectIsLoaded(two));
    // The old pointer serves only as a search key here; the test does not dereference it after the
    // unload.
    EXPECT_EQ(list.GetObjectIndexForPObject(first), CVirtualArray::NotFound);
    CAssetTestRecord* again = list.GetObject(two);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_Value, 22);
    // The counters belong to the item and not to the object, so they survive the unload: two loads
    // and one unload in total.
    EXPECT_EQ(list.GetItemData(two)->m_LoadCount, 2u);
    EXPECT_EQ(list.GetItemData(two)->m_UnloadCount, 1u);

    // Preloading runs the object's own preload once until the flags are cleared.
    list.PreloadItemNow(two);
    list.PreloadItemNow(two);
    EXPECT_EQ(again->m_PreloadCalls, 1);
    EXPECT_TRUE(list.GetIsReferencedFlag(two));
    // The referenced flag is what holds back a repeated preload, so clearing it lets the next
    // PreloadItemNow reach the object again and raises its count from 1 to 2.
    list.ClearAllIsReferencedFlags();
    EXPECT_FALSE(list.GetIsReferencedFlag(two));
    list.PreloadItemNow(two);
    EXPECT_EQ(again->m_PreloadCalls, 2);

    // Unloading drops the objects but keeps the items, so LoadAll can bring both back without a
    // new enumeration.
    list.UnloadAllItems();
    EXPECT_FALSE(list.ObjectIsLoaded(two));
    list.LoadAll(false);
    EXPECT_TRUE(list.ObjectIsLoaded(0));
    EXPECT_TRUE(list.ObjectIsLoaded(two));
}

// The loads a run made, in their order, for a benchmark to repeat: each load from the file
// once, neither an object handed out again nor a load that failed.
TEST_F(AssetList, TheObserverIsToldOfEachLoadFromTheFilesInOrder)
{
    Write(Data("Resources/One.Record.txt"), RecordText(1));
    Write(Data("Resources/Two.Record.txt"), RecordText(2));
    // The closing brace is left out so that this load fails and must not be reported.
    Write(Data("Resources/Three.Record.txt"), "CAssetTestRecord\r\n{\r\n");
    CRecordList list("Records", "Resources");
    // Without this, the broken file would stop the program instead of giving null.
    list.SetDieWithMessageOnLoadError(false);
    // Static storage lets the observer lambda use the vector without capturing it. It then
    // outlives the test body, so it is cleared before use in case the test runs again in the same
    // process.
    static std::vector<std::pair<CObjectFileArray*, std::string>> s_Loads;
    s_Loads.clear();
    const auto previous = CObjectFileArray::SetItemLoadedObserver(
        [](CObjectFileArray* loaded, unsigned int index) { s_Loads.emplace_back(loaded, loaded->GetString(index)); });
    list.GetObject("Two");
    list.GetObject("Two");
    EXPECT_EQ(list.GetObject("Three"), nullptr);
    list.GetObject("One");
    // Puts Two back to unloaded, so the next GetObject reads the file and is reported a second
    // time.
    list.UnloadItem(list.Find("Two"));
    list.GetObject("Two");
    // One call does both jobs: it puts the earlier observer back and returns the lambda set above,
    // hence not null.
    EXPECT_NE(CObjectFileArray::SetItemLoadedObserver(previous), nullptr) << "it answers the observer it replaces";
    // Five GetObject calls give three reports: the second request for Two came from memory and
    // Three failed.
    const std::vector<std::pair<CObjectFileArray*, std::string>> expected = {
        {&list, "Two"}, {&list, "One"}, {&list, "Two"}};
    EXPECT_EQ(s_Loads, expected);
}

TEST_F(AssetList, IndexPastTheEndGivesItemZeroWithAWarning)
{
    Write(Data("Resources/One.Record.txt"), RecordText(1));
    Write(Data("Resources/Two.Record.txt"), RecordText(2));
    CRecordList list("Records", "Resources");
    // Item 0 is loaded before the capture starts, so its pointer can be compared with what the
    // out-of-range requests return.
    CAssetTestRecord* zero = list.GetObject(0u);
    testing::internal::CaptureStdout();
    // With two items this asks for index 7, the number expected in the warning. NotFound on the
    // next line is out of range too and takes the same path.
    CAssetTestRecord* past = list.GetObject(list.GetNumItems() + 5);
    CAssetTestRecord* none = list.GetObject(CVirtualArray::NotFound);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(past, zero);
    EXPECT_EQ(none, zero);
    EXPECT_NE(output.find("DEBUG: Item 7 asked of the \"Records\" list, which holds 2 items; item 0 is used instead"),
              std::string::npos)
        << output;
    // Unlike GetObject, this query does not fall back to item 0, which is loaded at this point and
    // would give true.
    EXPECT_FALSE(list.ObjectIsLoaded(7));
    list.UnloadItem(7);  // nothing outside the list is touched
    EXPECT_TRUE(list.ObjectIsLoaded(0));

    // A missing folder gives an empty list and not an error. With no item 0 to fall back on,
    // GetObject then answers null.
    CRecordList empty("Empty", "No Such Folder");
    EXPECT_EQ(empty.GetNumItems(), 0u);
    EXPECT_EQ(empty.GetObject(5u), nullptr);
}

TEST_F(AssetList, LoadErrorsStopTheProgramOrGiveNullWithoutRetrying)
{
    // Each case is one file that cannot be loaded, tried first with soft errors and then with
    // fatal ones.
    struct Case {
        const char* name;
        const char* contents;   // null: the file goes away after enumeration
        const char* softError;  // the list's last load error when it does not die
        const char* fatalText;  // in the fatal message when it dies
    };
    const Case cases[] = {
        {"Missing", nullptr, "", "Error loading file"},
        {"Other", "CAssetTestOther\r\n{\r\n\tNumber=1\r\n}\r\n", "File contains invalid class type of CAssetTestOther",
         "File contains invalid class type of CAssetTestOther"},
        {"Broken", "CAssetTestRecord\r\n{\r\n\tValue=3\r\n", "Corrupt file missing closing '}' in CAssetTestRecord",
         "Corrupt file missing closing '}' in CAssetTestRecord"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Data(std::string("Bad/") + c.name + ".Record.txt");
        // The case with null contents starts as a valid file, because enumeration has to find it
        // before it can go missing.
        Write(file, c.contents ? c.contents : RecordText(1));
        CRecordList list("Bad Records", "Bad");
        // This call also performs the enumeration, so it must come before the file is removed;
        // otherwise the list would be empty and no load would be tried.
        ASSERT_EQ(list.GetNumItems(), 1u);
        if (!c.contents)
            std::filesystem::remove(file);

        list.SetDieWithMessageOnLoadError(false);
        EXPECT_EQ(list.GetObject(0u), nullptr);
        EXPECT_NE(std::string(list.GetLastLoadError().GetCharPtr()).find(c.softError), std::string::npos)
            << list.GetLastLoadError().GetCharPtr();
        // A repaired file is not read again until the list is enumerated anew.
        Write(file, RecordText(9));
        // The failure is remembered with the item, so the valid text now in the file is not looked
        // at.
        EXPECT_EQ(list.GetObject(0u), nullptr);

        list.SetDieWithMessageOnLoadError(true);
        // The file is valid by now, yet the remembered failure still ends the program, and with
        // the message of the original error.
        FatalResult result = CatchFatal([&] { list.GetObject(0u); });
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.status, -1);
        EXPECT_NE(result.output.find("Fatal Error"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.fatalText), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(std::string("Bad/") + c.name + ".Record.txt\""), std::string::npos)
            << "the file is named: " << result.output;

        // Building the list again discards the remembered failure, so the repaired file is read
        // and gives 9. A null name is accepted here.
        list.BuildObjectList(nullptr, "Bad", 0);
        ASSERT_NE(list.GetObject(0u), nullptr);
        EXPECT_EQ(list.GetObject(0u)->m_Value, 9);
        // All cases share the "Bad" folder, so a file left behind would break the count of one
        // item in the next case.
        std::filesystem::remove(file);
    }
}

TEST_F(AssetList, AFileThatLoadsItselfThroughItsListIsFatal)
{
    Write(Data("Loops/Loop.Record.txt"), RecordText(1));
    CSelfReferringList list;
    list.BuildObjectList("Loops", "Loops", 0);
    // The file itself is valid; the failure comes only from item 0 being requested while its own
    // load is still running.
    FatalResult result = CatchFatal([&] { list.GetObject(0u); });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, -1);
    EXPECT_NE(result.output.find("Got stuck in an infinite loop while trying to load \"Loop\".  This is usually caused "
                                 "by that file refering to itself."),
              std::string::npos)
        << result.output;
}

TEST_F(AssetList, ItemNamesNeverLeaveTheListsFolder)
{
    Write(Data("Resources/In.Record.txt"), RecordText(1));
    // This file and the next really exist outside the list's folder, so the null results below
    // come from the refusal of the name and not from a missing file.
    Write(Data("Outside.Record.txt"), RecordText(66));
    Write(m_Root + "/Host.Record.txt", RecordText(77));
    CRecordList list("Records", "Resources");
    list.SetDieWithMessageOnLoadError(false);

    const std::string hostName = m_Root + "/Host";
    // Three ways out of the folder: straight up, down and then further up ("Sub/../../Outside"
    // comes to "../Outside"), and an absolute path.
    for (const std::string& name : {std::string("../Outside"), std::string("Sub/../../Outside"), hostName}) {
        SCOPED_TRACE(name);
        // AddObjectToList takes the name as it is and returns an index; the refusal comes when
        // GetObject tries to load the item.
        const unsigned int index = list.AddObjectToList(nullptr, CJString(name.c_str()));
        EXPECT_EQ(list.GetObject(index), nullptr);
    }

    // Renaming and adding refuse such names; nothing is written outside.
    const unsigned int in = list.Find("In");
    // A refused rename reports nothing; the item simply keeps its old name.
    list.SetString(in, CJString("../Outside"));
    EXPECT_STREQ(list.GetString(in), "In");
    EXPECT_EQ(list.Add("../Evil.Record.txt"), CVirtualArray::NotFound);
    EXPECT_EQ(list.Add((m_Root + "/Evil").c_str()), CVirtualArray::NotFound);
    EXPECT_FALSE(Exists(Data("Evil.Record.txt")));
    EXPECT_FALSE(Exists(m_Root + "/Evil.Record.txt"));
}

TEST_F(AssetList, AFolderBelowTheUserDataFolderIsSearchedAsWell)
{
    Write(Data("Rounds/Shipped.Record.txt"), RecordText(1));
    Write(User("Rounds/Mine.Record.txt"), RecordText(2));
    CUserFolderList list;
    list.BuildObjectList("Rounds", "Rounds", 0);
    ASSERT_EQ(list.GetNumItems(), 2u);
    // An item from the user data folder is listed under its full path there, not relative to the
    // list's root as shipped items are.
    const std::string mine = User("Rounds/Mine");
    const unsigned int index = list.Find(mine.c_str());
    ASSERT_NE(index, CVirtualArray::NotFound) << list.GetString(0) << " " << list.GetString(1);
    ASSERT_NE(list.GetObject(index), nullptr);
    EXPECT_EQ(list.GetObject(index)->m_Value, 2);
}

TEST_F(AssetList, AddCreatesTheItemAndWritesItsFileOnce)
{
    Write(Data("Resources/Kept.Record.txt"), RecordText(5));
    CRecordList list("Records", "Resources");
    // The extension is given in the file name but is not part of the item name, which becomes
    // "New".
    const unsigned int added = list.Add("New.Record.txt");
    ASSERT_NE(added, CVirtualArray::NotFound);
    EXPECT_STREQ(list.GetString(added), "New");
    EXPECT_EQ(Read(Data("Resources/New.Record.txt")), RecordText(0));
    EXPECT_EQ(list.GetObject(added)->m_Value, 0);

    // An item of that name exists: its file is not overwritten with defaults.
    EXPECT_EQ(list.Add("kept"), CVirtualArray::NotFound);
    EXPECT_EQ(Read(Data("Resources/Kept.Record.txt")), RecordText(5));
    EXPECT_EQ(list.GetNumItems(), 2u);

    // Plain objects have no class of their own to create.
    CGeneralObjectArray general;
    general.BuildObjectList(nullptr, "Resources", 0);
    EXPECT_EQ(general.Add("Fresh.Object.txt"), CVirtualArray::NotFound);
}

namespace {

// Options as the editors' dialog leaves them, without the dialog.
class CTestNewFileOptions : public CNewFileOptionsCObject {
public:
    // Null is enough, because the tests fill the options in directly and show no window.
    CJWindow* CreateNewFileDialog(CJWindow*) override { return nullptr; }
    // Has the form SetMaker expects. The test takes ownership of the options it gets back through
    // AlocateAndSetNewFileOptions.
    static CNewFileOptionsCObject* Make() { return new CTestNewFileOptions; }
};

std::vector<unsigned int> s_AddedIndexes;
// The bus takes a plain function without context, so the indexes go into a variable at namespace
// scope. Its type is checked before the cast because messages of other kinds may arrive here as
// well.
bool RecordAddedItems(CMessage* message)
{
    if (message->m_MessageTypeID == CItemAddedToVirtualArrayMessage::GetMessageID())
        s_AddedIndexes.push_back(static_cast<CItemAddedToVirtualArrayMessage*>(message)->m_Index);
    return true;
}

}  // namespace

TEST_F(AssetList, NewFileOptionsAddAFreshOrClonedItemSaveAndAnnounceIt)
{
    Write(Data("Resources/Kept.Record.txt"), RecordText(5));
    CRecordList list("Records", "Resources");
    // Without the editors there are no options to offer.
    EXPECT_EQ(list.AlocateAndSetNewFileOptions(), nullptr);

    // The maker and the broadcast function are shared by the whole process, so the earlier values
    // are kept and put back at the end of the test.
    const auto previousMaker = CNewFileOptionsCObject::SetMaker(&CTestNewFileOptions::Make);
    const auto previousBus = CMessage::SetBroadcastFunction(&RecordAddedItems);
    s_AddedIndexes.clear();
    // This list has no save extension of its own: no options. One that has fills them in.
    EXPECT_EQ(list.AlocateAndSetNewFileOptions(), nullptr);
    CSavedRecordList saved("Saved Records", "Resources");
    std::unique_ptr<CNewFileOptions> offered(saved.AlocateAndSetNewFileOptions());
    ASSERT_NE(offered, nullptr);
    const auto* filled = dynamic_cast<CNewFileOptionsCObject*>(offered.get());
    ASSERT_NE(filled, nullptr);
    EXPECT_STREQ(filled->m_RootFolder.GetCharPtr(), saved.GetRootFolderPath());
    EXPECT_STREQ(filled->m_Extension.GetCharPtr(), ".Record.txt");
    // The type name is the class name without its leading "C".
    EXPECT_STREQ(filled->m_TypeName.GetCharPtr(), "AssetTestRecord");
    EXPECT_EQ(filled->m_pClassToCreate, CAssetTestRecord::SGetClassInfo());
    EXPECT_EQ(filled->m_pBaseClass, CAssetTestRecord::SGetClassInfo());

    // Options as the dialog leaves them.
    std::unique_ptr<CTestNewFileOptions> options(new CTestNewFileOptions);
    options->m_pBaseClass = options->m_pClassToCreate = CAssetTestRecord::SGetClassInfo();
    // The relative path may carry the extension, as here, or leave it out, as "Copy" does below;
    // both end up as ".Record.txt" files.
    options->m_RelativePath = "Fresh.Record.txt";
    const unsigned int fresh = list.AddUsingNewFileOptions(options.get());
    ASSERT_NE(fresh, CVirtualArray::NotFound);
    EXPECT_EQ(Read(Data("Resources/Fresh.Record.txt")), RecordText(0));

    CAssetTestRecord* prototype = new CAssetTestRecord;
    // Must come before the value is set, since resetting afterwards would wipe out the 42.
    prototype->ResetToDefault();
    prototype->m_Value = 42;
    options->SetPrototypeToCopy(prototype);
    options->m_RelativePath = "Copy";
    const unsigned int copy = list.AddUsingNewFileOptions(options.get());
    ASSERT_NE(copy, CVirtualArray::NotFound);
    EXPECT_EQ(list.GetObject(copy)->m_Value, 42);
    // The list holds a copy of the prototype, not the prototype itself.
    EXPECT_NE(list.GetObject(copy), prototype);
    EXPECT_EQ(Read(Data("Resources/Copy.Record.txt")), RecordText(42));
    // Each successful add is announced once, with the index the add returned and in the order of
    // the adds.
    EXPECT_EQ(s_AddedIndexes, (std::vector<unsigned int>{fresh, copy}));

    // A taken name, a name leaving the folder and a prototype of another class add nothing.
    options->m_RelativePath = "kept";
    EXPECT_EQ(list.AddUsingNewFileOptions(options.get()), CVirtualArray::NotFound);
    options->m_RelativePath = "../Out";
    EXPECT_EQ(list.AddUsingNewFileOptions(options.get()), CVirtualArray::NotFound);
    // CAssetTestOther does not derive from CAssetTestRecord, so an object cloned from it could not
    // be held by this list.
    options->SetPrototypeToCopy(new CAssetTestOther);
    options->m_RelativePath = "Stranger";
    EXPECT_EQ(list.AddUsingNewFileOptions(options.get()), CVirtualArray::NotFound);
    EXPECT_FALSE(Exists(Data("Resources/Stranger.Record.txt")));
    // Kept, Fresh and Copy; the three refused adds left no item behind.
    EXPECT_EQ(list.GetNumItems(), 3u);
    EXPECT_EQ(Read(Data("Resources/Kept.Record.txt")), RecordText(5));

    CMessage::SetBroadcastFunction(previousBus);
    CNewFileOptionsCObject::SetMaker(previousMaker);
}

TEST_F(AssetList, RenamingClearsTheSortedFlagAndRemappedNamesStillFind)
{
    for (const char* name : {"Apple", "Banana", "Cherry"})
        Write(Data(std::string("Fruit/") + name + ".Record.txt"), RecordText(1));
    CRecordList list("Fruit", "Fruit");
    ASSERT_EQ(list.GetNumItems(), 3u);
    EXPECT_TRUE(list.GetIsSorted());
    // Renaming leaves the item in its place, so the order becomes Zucchini, Banana, Cherry. The
    // flag has to drop, because a search that relies on sorted names could miss items; the two
    // lookups below must still succeed.
    list.SetString(0, CJString("Zucchini"));
    EXPECT_FALSE(list.GetIsSorted());
    EXPECT_EQ(list.Find("Zucchini"), 0u);
    EXPECT_EQ(list.Find("Cherry"), 2u);

    // Ties an old name to an existing item, so data that still uses it resolves to Banana at index
    // 1. The old name is matched without regard to case.
    list.AddRemapLegacyNameEntry("Old Banana", "Banana");
    EXPECT_EQ(list.Find("old banana"), 1u);
    // The target of a remap must be in the list. There is no Plum, so the call ends the program
    // instead of keeping an entry that leads nowhere.
    FatalResult result = CatchFatal([&] { list.AddRemapLegacyNameEntry("Old Plum", "Plum"); });
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.output.find("Fatal Not Found Error"), std::string::npos) << result.output;
}

TEST_F(AssetList, RegistryBuildsTheListsWithAnAutomaticFolder)
{
    Write(Data("Resources/R1.Record.txt"), RecordText(1));
    Write(Data("Other/O1.Record.txt"), RecordText(2));
    CFileListList* registry = CFileListList::Instance();
    // The registry is shared by the process and may already hold lists, so the counts below are
    // relative to this one.
    const unsigned int before = registry->GetNumItems();

    CRecordList autoA;
    // Registering stores the folder as the automatic build path but does not set up the list,
    // which stays empty until the registry's build call below.
    autoA.RegisterList("Auto A", "Resources");
    CRecordList autoB;
    autoB.RegisterList("Auto B", "Other");
    // A list built with this constructor is registered too, but has no automatic path because it
    // already knows its folder.
    CRecordList declared("Declared", "Resources");
    EXPECT_EQ(registry->GetNumItems(), before + 3);
    EXPECT_EQ(registry->Find("auto b"), registry->GetListIndex(&autoB));
    EXPECT_STREQ(registry->GetListInfo(&autoA)->m_AutoBuildPath.GetCharPtr(), "Resources");
    EXPECT_TRUE(registry->GetListInfo(&declared)->m_AutoBuildPath.IsEmpty());
    EXPECT_EQ(autoA.GetNumItems(), 0u);  // registered, not armed

    // Does for each list with an automatic path what BuildObjectList does: the folder is set, but
    // the search waits until the names are first asked for.
    registry->TellEachListToBuildItselfNowIfItHasAnAutoBuildFromPathSet();
    EXPECT_FALSE(autoA.ListHasBeenEnumerated());
    EXPECT_FALSE(autoB.ListHasBeenEnumerated());
    EXPECT_EQ(Names(autoA), (std::vector<std::string>{"R1"}));
    EXPECT_EQ(Names(autoB), (std::vector<std::string>{"O1"}));
    EXPECT_STREQ(autoA.GetListName().GetCharPtr(), "Auto A");

    registry->LoadAllItemsInAllLists(false);
    EXPECT_TRUE(autoA.ObjectIsLoaded(0));
    EXPECT_TRUE(autoB.ObjectIsLoaded(0));
    // Nothing had asked this list for its contents before, so loading all lists also brings about
    // a pending enumeration.
    EXPECT_TRUE(declared.ObjectIsLoaded(0));
    registry->UnloadAllLists();
    EXPECT_FALSE(autoA.ObjectIsLoaded(0));
    EXPECT_FALSE(declared.ObjectIsLoaded(0));
    EXPECT_EQ(registry->GetNumItems(), before + 3);  // the lists stay

    {
        // The constructor registers the list and its destructor takes it out again, so the
        // registry keeps no pointer to a list that has gone out of scope.
        CRecordList shortLived("Short Lived", "Resources");
        EXPECT_EQ(registry->GetNumItems(), before + 4);
    }
    EXPECT_EQ(registry->GetNumItems(), before + 3);
    EXPECT_EQ(registry->Find("Short Lived"), CVirtualArray::NotFound);
}

class GeneralObjects : public CTempDataFolderTest {
protected:
    void TearDown() override
    {
        // The list outlives the test; it must not keep items of a removed folder.
        CGeneralObjectArray::Instance()->FreeList();
        CTempDataFolderTest::TearDown();
    }
};

TEST_F(GeneralObjects, RecordsAreFoundByNameAndLoadedOnce)
{
    Write(Data("Resources/Menus/Main Menu Options.Object.txt"), RecordText(5));
    Write(Data("Resources/Ranks.Object.txt"), "CAssetTestOther\r\n{\r\n\tNumber=3\r\n}\r\n");
    CGeneralObjectArray* general = CGeneralObjectArray::Instance();
    general->BuildObjectList("General Objects", "Resources", 0);
    EXPECT_NE(CFileListList::Instance()->Find("General Objects"), CVirtualArray::NotFound);

    const unsigned int byPath = general->FindNoFail("Menus/Main Menu Options");
    // The bare file name finds the same item as the full path below the root, so callers need not
    // know the subfolder.
    EXPECT_EQ(general->FindNoFail("Main Menu Options"), byPath);
    CAssetTestRecord* options = TemplateSafeCast<CAssetTestRecord>(general->GetObject(byPath));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->m_Value, 5);
    EXPECT_EQ(general->GetObject("Menus/Main Menu Options"), options);
    EXPECT_EQ(general->GetItemData(byPath)->m_LoadCount, 1u);
    // One list holds objects of different classes; the class named at the top of each file decides
    // what is created.
    CAssetTestOther* ranks = TemplateSafeCast<CAssetTestOther>(general->GetObject("Ranks"));
    ASSERT_NE(ranks, nullptr);
    EXPECT_EQ(ranks->m_Number, 3);

    // Asking by name for an item that does not exist ends the program and does not give null. The
    // message names the item, the list and its root folder.
    FatalResult result = CatchFatal([&] { general->GetObject("No Such Record"); });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, -1);
    EXPECT_NE(result.output.find("Fatal Not Found Error"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("\"No Such Record\" which should be in the \"General Objects\" list located in the "
                                 "\"Resources\" folder"),
              std::string::npos)
        << result.output;
}
