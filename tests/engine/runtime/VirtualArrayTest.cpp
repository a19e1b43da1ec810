/*
 * Checks the lists that are looked up by name: finding, changing, numbering and announcing items.
 * Find tries the hinted index first, then searches by full name without regard to case, by scan
 * or, if the list says it is sorted, by binary search. If that fails it compares only the file
 * name after the last separator. FindNoFail turns a miss into a fatal message, which CatchFatal
 * captures together with the exit status. The last opened property file, the identifier pool and
 * the message bus are shared by the whole process, so tests put back what they change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FatalCatcher.h"
#include "runtime/Message.h"
#include "runtime/VirtualArray.h"
#include "runtime/VirtualArrayMessages.h"

namespace {

// Serves both as the result for a miss and as the hint that means no hint.
constexpr unsigned int kNone = CVirtualArray::NotFound;

// A list over fixed names that can claim to be sorted and counts how many items it reads.
class CTestList : public CSimpleVirtualArray {
public:
    // The flag is only a claim and nothing is sorted here. A caller that passes true must give the
    // names in order, ignoring case, or the binary search will miss items.
    CTestList(std::vector<std::string> names, bool sorted) : m_Names(std::move(names))
    {
        SetIsSorted(sorted);
    }
    // Counts even a read past the end, which returns null. The pointer stays valid only while the
    // names are left unchanged.
    const char* GetString(unsigned int i) override
    {
        ++m_Reads;
        return i < m_Names.size() ? m_Names[i].c_str() : nullptr;
    }
    CJString GetJString(unsigned int i) override { return CJString(GetString(i)); }
    unsigned int GetNumItems() override { return unsigned(m_Names.size()); }
    CJString GetListName() override { return CJString(m_ListName.c_str()); }
    const char* GetRootFolderPath() override { return m_pFolder; }

    std::vector<std::string> m_Names;
    std::string m_ListName;
    // Borrowed, not owned: the tests point it at strings that outlive the list.
    const char* m_pFolder = nullptr;
    int m_Reads = 0;
};

}  // namespace

TEST(VirtualArray, GenericFindIgnoresCaseUsesHintAndFallsBackToLegacyNames)
{
    CDynamicList list;
    list.Add("Bricks/Red", 10);
    list.Add("Bricks/Blue", 11);
    list.Add("Sounds/Boom", 12);
    list.Add("Old/Red", 13);

    struct Case {
        const char* name;
        unsigned int hint;
        unsigned int expected;
    } cases[] = {
        {"bricks/BLUE", kNone, 1},
        {"Bricks/Blue", 1, 1},
        {"Bricks/Blue", 0, 1},       // wrong hint: still found by the scan
        {"Bricks/Blue", 99, 1},      // hint beyond the list counts as none
        {"Old/Path/Boom", kNone, 2}, // item moved folders: found by its file name
        {"Other\\BOOM", kNone, 2},   // either separator
        {"Elsewhere/Red", kNone, 0}, // the first item with that file name wins
        {"Missing", kNone, kNone},
        {"", kNone, kNone},
    };
    for (const Case& c : cases) {
        // The hint only saves time. An index that is wrong or out of range must give the same
        // answer as no hint.
        EXPECT_EQ(list.Find(c.name, c.hint), c.expected) << c.name << " hint " << c.hint;
        EXPECT_EQ(list.Find(CJString(c.name), c.hint), c.expected) << c.name << " (string form)";
    }
}

TEST(VirtualArray, SortedListBinarySearch)
{
    // In order when case is ignored; "!" comes before the letters in ASCII. A comparison that
    // respects case would put "beta" after "Golf" and lose items.
    CTestList list({"!First", "Alpha", "beta", "Delta", "echo", "Foxtrot", "Golf"}, true);

    list.m_Reads = 0;
    // The hinted item is compared first, so a right hint costs a single read instead of a search.
    EXPECT_EQ(list.Find("ECHO", 4), 4u);
    EXPECT_EQ(list.m_Reads, 1) << "a right hint is answered at once";

    struct Case {
        const char* name;
        unsigned int hint;
        unsigned int expected;
    } cases[] = {
        {"alpha", 6, 1}, {"golf", 0, 6},    {"Delta", kNone, 3}, {"BETA", 1000, 2},
        {"!first", 5, 0}, {"Charlie", 3, kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.FindBinSearchOnly(c.name, c.hint), c.expected) << c.name;
        EXPECT_EQ(list.FindBinSearchOnly(CJString(c.name), c.hint), c.expected) << c.name;
        EXPECT_EQ(list.Find(c.name, c.hint), c.expected) << c.name;
    }

    // After the binary search fails, the sorted list still tries legacy names.
    CTestList moved({"A/One", "B/Two", "C/Three"}, true);
    // The binary search compares whole names, so "Old/Two" does not match "B/Two". Find then
    // compares just "Two" and returns index 1.
    EXPECT_EQ(moved.FindBinSearchOnly("Old/Two"), kNone);
    EXPECT_EQ(moved.Find("Old/Two"), 1u);
    EXPECT_EQ(moved.Find(CJString("Old/Two")), 1u);

    // With no items, a search that began at count minus one would wrap to a huge unsigned index.
    CTestList empty({}, true);
    EXPECT_EQ(empty.Find("x"), kNone);
}

TEST(VirtualArray, FindNoFailMessage)
{
    CTestList list({}, false);
    // Twelve items are more than the message prints: it shows numbers 0 to 9 and then "..." for
    // the rest.
    for (int i = 0; i < 12; ++i)
        list.m_Names.push_back("Item" + std::to_string(i));
    list.m_ListName = "Resources";
    list.m_pFolder = "resources";  // same as the list name but for case: not repeated
    CJString savedReferrer = LastPropertyFileOpened;
    LastPropertyFileOpened = "Levels/One.txt";

    // A name that exists returns its index in the normal way, so the message is produced only for
    // a miss.
    EXPECT_EQ(list.FindNoFail("item3"), 3u);

    FatalResult r = CatchFatal([&] { list.FindNoFail("Gone"); });
    // Put back before the checks, so the shared value is right again whatever they report.
    LastPropertyFileOpened = savedReferrer;
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, -1);
    // The text is compared character by character, spelling and line breaks included, so a change
    // to the wording of the message must be made here too.
    std::string expected =
        "SYSTEM MESSAGE: Fatal Not Found Error ... "
        "The game is looking for some data or a file but can not find it.  The item we are looking for "
        "is \"Gone\" which should be in the \"Resources\" list"
        "\r\n\r\nThat list does contain the following items but \"Gone\" is missing:"
        "\r\n 0) Item0\r\n 1) Item1\r\n 2) Item2\r\n 3) Item3\r\n 4) Item4"
        "\r\n 5) Item5\r\n 6) Item6\r\n 7) Item7\r\n 8) Item8\r\n 9) Item9\r\n ..."
        "\r\n\r\nThe item was referenced by \"Levels/One.txt\""
        "\r\n\r\nThis could mean:"
        "\r\n\r\n   A) You recently got a new file, some art or a new proram EXE, possible \"Levels/One.txt\", "
        "and the new file requires some other new file, \"Gone\", to make them work.  You should be able "
        "to get these other files by doing a get.  It is also possable that someone else did not check "
        "these files in yet.  If doing a get doesn't fix the problem them find out who changed "
        "\"Levels/One.txt\" and ask them to add the new \"Gone\" files."
        "\r\n\r\n or"
        "\r\n\r\n   B) You (or someone else) deleted \"Gone\" but it is being used by \"Levels/One.txt\".  "
        "You need to un-delete \"Gone\" or manually edit the text for \"Levels/One.txt\" to make it no "
        "longer reference \"Gone\"\n";
    EXPECT_EQ(r.output, expected);
}

TEST(VirtualArray, FindNoFailMessageVariants)
{
    // Each case: list name, root folder, items, referrer, CJString form or C string; then pieces the
    // message must hold and must not hold.
    struct Case {
        // The C string and CJString forms word the message slightly differently: "proram" belongs
        // to the first, "program" and "passable" to the second. The cases use this to tell the two
        // apart. They also cover a list without a name, a folder or items, and an empty referrer.
        const char* listName;
        const char* folder;
        std::vector<std::string> items;
        const char* referrer;
        bool stringForm;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {"Frames", "Data/Art", {"A"}, "x.txt", true,
         {"\"Gone\" which should be in the \"Frames\" list located in the \"Data/Art\" folder\r\n",
          "\r\n 0) A\r\n\r\nThe item", "a new program EXE", "It is also passable"},
         {"\r\n ...", "proram"}},
        {"", "Sounds", {}, "", false,
         {"\"Gone\" which should be in the \"Sounds\" folder\r\n\r\n***List contains no items*** \r\n\r\n"
          "The item was referenced by an unknown source\r\n\r\nThis could mean:",
          "possible \"\", and"},
         {" list"}},
        {"", nullptr, {}, "y.txt", false, {"looking for is \"Gone\"\r\n\r\n***List"}, {"folder"}},
    };
    CJString savedReferrer = LastPropertyFileOpened;
    for (const Case& c : cases) {
        // Built again for each case, so no name or folder carries over from the one before.
        CTestList list(c.items, false);
        list.m_ListName = c.listName;
        list.m_pFolder = c.folder;
        LastPropertyFileOpened = c.referrer;
        FatalResult r = CatchFatal([&] {
            if (c.stringForm)
                list.FindNoFail(CJString("Gone"));
            else
                list.FindNoFail("Gone");
        });
        EXPECT_TRUE(r.exited);
        for (const std::string& piece : c.present)
            EXPECT_NE(r.output.find(piece), std::string::npos) << piece << "\nin\n" << r.output;
        // The absent pieces check that a part with nothing to say is left out: no "..." after a
        // single item, no "list" without a list name and no "folder" without a path.
        for (const std::string& piece : c.absent)
            EXPECT_EQ(r.output.find(piece), std::string::npos) << piece << "\nin\n" << r.output;
    }
    LastPropertyFileOpened = savedReferrer;
}

TEST(VirtualArray, ListIdentifiersReuseFreedOnes)
{
    unsigned int ids[6];
    for (unsigned int& id : ids)
        id = CVirtualArray::AllocateNewListID();
    // Holds only if the pool is empty at this point, as pooled identifiers are handed out before
    // the counter moves on.
    for (int i = 1; i < 6; ++i)
        ASSERT_EQ(ids[i], ids[0] + unsigned(i)) << "fresh identifiers come from the counter";

    CVirtualArray::ReturnListIDToPoolOfAvailabaleIDs(ids[3]);  // pushed on the pool
    CVirtualArray::ReturnListIDToPoolOfAvailabaleIDs(ids[5]);  // the last issued: counter steps back
    // The pool is served first, which gives ids[3]. With the pool empty, the counter issues ids[5]
    // a second time.
    EXPECT_EQ(CVirtualArray::AllocateNewListID(), ids[3]);
    EXPECT_EQ(CVirtualArray::AllocateNewListID(), ids[5]);

    // Returned from the highest down, each one is the last issued at that moment, so the counter
    // steps back every time and the pool stays empty. Another order would leave identifiers in the
    // pool.
    for (int i = 5; i >= 0; --i)
        CVirtualArray::ReturnListIDToPoolOfAvailabaleIDs(ids[i]);

    // A list takes an identifier on first use and gives it back when destroyed.
    unsigned int first;
    {
        // The inner scope destroys the list at its end. That returns the identifier, and the list
        // in the next scope must receive the same one.
        CDynamicList list;
        first = list.GetListID();
        EXPECT_EQ(list.GetListID(), first);
    }
    {
        CDynamicList list;
        EXPECT_EQ(list.GetListID(), first);
    }
}

TEST(VirtualArray, CodeTables)
{
    // Each row has a code, a name and an optional alternate name, and the row with a null name
    // ends the table. The codes equal the row numbers here.
    static const CCodeStringTable ordered[] = {
        {0, "All Brick Movement", nullptr},
        {1, "Only Movement of Selected Bricks", "Selected Only"},
        {2, "Folder/Third", nullptr},
        {3, nullptr, nullptr},
    };
    CCodeTableList list(ordered);
    ASSERT_EQ(list.GetNumItems(), 3u);
    EXPECT_STREQ(list.GetString(1), "Only Movement of Selected Bricks");
    // Index 3 is the closing row: it is not counted as an item, its name is null and its string
    // form is empty.
    EXPECT_EQ(list.GetString(3), nullptr);
    EXPECT_EQ(list.GetJString(3).GetLen(), 0u);
    EXPECT_EQ(list.GetCode(2), 2u);

    struct Case {
        const char* name;
        unsigned int hint;
        unsigned int expected;
    } cases[] = {
        {"all brick movement", kNone, 0},
        {"ONLY MOVEMENT OF SELECTED BRICKS", 1, 1},
        {"selected only", kNone, 1},  // alternate name
        {"Old/Third", kNone, 2},      // legacy file name
        {"All Brick Movement", 7, 0}, // hint outside the table
        {"Nope", kNone, kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.Find(c.name, c.hint), c.expected) << c.name;
        EXPECT_EQ(list.Find(CJString(c.name), c.hint), c.expected) << c.name << " (string form)";
    }

    // Codes here are neither in order nor unique, so a code has to be searched for and cannot
    // serve as an index.
    static const CCodeStringTable scattered[] = {
        {40, "Forty", "Alias"},
        {7, "Seven", nullptr},
        {40, "Again", nullptr},
        {0, nullptr, nullptr},
    };
    CCodeTableListNotOrdered byCode(scattered);
    EXPECT_EQ(byCode.GetNumItems(), 3u);
    EXPECT_EQ(byCode.GetIndexForCode(7), 1u);
    // Code 40 stands in rows 0 and 2, and the search returns the first. Going from index to code
    // still works for row 2, so the two directions are not exact inverses.
    EXPECT_EQ(byCode.GetIndexForCode(40), 0u);
    EXPECT_EQ(byCode.GetIndexForCode(3), kNone);
    EXPECT_EQ(byCode.GetCodeForIndex(2), 40u);
    EXPECT_EQ(byCode.Find("Alias"), kNone) << "no alternate-name column in this view";
}

TEST(VirtualArray, DynamicListOperations)
{
    CDynamicList list;
    // Add returns the index of the new item, which goes to the end of the list.
    EXPECT_EQ(list.Add("delta", 4), 0u);
    EXPECT_EQ(list.Add(CJString("Alpha"), 1), 1u);
    // Added without a data value. It is found under 0 further down, so 0 is the default.
    EXPECT_EQ(list.Add("charlie"), 2u);
    EXPECT_EQ(list.Add("Bravo", 2), 3u);
    list.SetToolTip(1, CJString("tip"));
    list.SetIsSelectable(1, false);

    // The copy takes names and data values only. Tool tips start empty and every item is
    // selectable again, even where the source had switched that off.
    CDynamicList copy(list);
    ASSERT_EQ(copy.GetNumItems(), 4u);
    EXPECT_STREQ(copy.GetString(1), "Alpha");
    EXPECT_EQ(copy.GetData(1), 1u);
    EXPECT_TRUE(copy.GetToolTip(1).IsEmpty()) << "tool tips are not copied";
    EXPECT_TRUE(copy.IsSelectable(1));
    EXPECT_FALSE(list.IsSelectable(1));
    EXPECT_EQ(list.GetToolTip(1).Compare("tip"), 0);

    // The argument is the first index to sort; items before it keep their place. The rest are
    // ordered without regard to case, so "charlie" follows "Bravo".
    list.Sort(1);  // "delta" stays first
    std::vector<std::string> order;
    for (unsigned int i = 0; i < list.GetNumItems(); ++i)
        order.push_back(list.GetString(i));
    EXPECT_EQ(order, (std::vector<std::string>{"delta", "Alpha", "Bravo", "charlie"}));
    EXPECT_EQ(list.GetToolTip(1).Compare("tip"), 0) << "items move with their data";

    EXPECT_EQ(list.FindData(2), 2u);
    // The unsigned overload looks for a data value, not a name. The value 0 belongs to "charlie",
    // which the sort has moved to index 3.
    EXPECT_EQ(list.Find(0u), 3u);
    EXPECT_EQ(list.FindData(99), kNone);
    // The swap gives charlie, Alpha, Bravo, delta. Removing index 0 then moves the others down by
    // one, so "Alpha" becomes the first and index 3 no longer exists.
    list.Swap(0, 3);
    EXPECT_STREQ(list.GetString(0), "charlie");
    list.Remove(0);
    EXPECT_EQ(list.GetNumItems(), 3u);
    EXPECT_STREQ(list.GetString(0), "Alpha");
    EXPECT_EQ(list.GetString(3), nullptr);
    // The cast to const makes the call go through the read-only view of the list.
    ASSERT_NE(static_cast<const CDynamicList&>(list).GetpJString(2), nullptr);
    EXPECT_EQ(static_cast<const CDynamicList&>(list).GetpJString(2)->Compare("delta"), 0);
    list.RemoveAll();
    EXPECT_EQ(list.GetNumItems(), 0u);
}

namespace {
// The bus calls a plain function that gets nothing but the message, so what it sees is left in
// these variables for the test to read.
CVirtualArray* s_pSeenList = nullptr;
unsigned int s_SeenIndex = 0;
bool s_SeenRightType = false;
bool CaptureBus(CMessage* message)
{
    // The type is checked by identifier and by name, and both must agree. The result is only
    // recorded, so the cast below relies on the test sending no other kind of message while this
    // function is installed.
    s_SeenRightType = message->GetTypeID() == CItemAddedToVirtualArrayMessage::GetMessageID() &&
                      message->IsType("CItemAddedToVirtualArrayMessage");
    auto* added = static_cast<CItemAddedToVirtualArrayMessage*>(message);
    s_pSeenList = added->m_pList;
    s_SeenIndex = added->m_Index;
    return true;
}
}  // namespace

TEST(VirtualArray, ItemAddedNotificationGoesToTheBus)
{
    CDynamicList list;
    list.SendItemAddedNotificationMessage(0);  // no bus installed: nothing happens

    CMessage::BusFunction old = CMessage::SetBroadcastFunction(&CaptureBus);
    // The list is empty, so index 7 shows that the number reaches the message as given, with no
    // check against the item count.
    list.SendItemAddedNotificationMessage(7);
    // The former function goes back before the results are checked, so later tests do not
    // broadcast into this one.
    CMessage::SetBroadcastFunction(old);
    EXPECT_EQ(s_pSeenList, &list);
    EXPECT_EQ(s_SeenIndex, 7u);
    EXPECT_TRUE(s_SeenRightType);
}
