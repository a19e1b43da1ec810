// The editor's clipboard records, the naming of pasted bricks, the paste rules and the
// paste-special transfers, over levels built here and a fake editor window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/bricks/BrickAreaKinds.h"
#include "game/bricks/BrickKinds.h"
#include "game/bricks/Starfish.h"
#include "game/core/BrickLayout.h"
#include "game/core/Decorations.h"
#include "game/editor/EditorClipboard.h"
#include "game/editor/SelectedObjects.h"
#include "game/script/ScriptActions.h"
#include "game/script/ScriptTriggers.h"
#include "object/ObjectClipboard.h"
#include "object/Undo.h"
#include "runtime/Clipboard.h"

namespace {

// The editor window as a paste sees it: the level's own bricks stand for the playfield's, and
// every call is logged in order.
class CFakePasteTarget : public CEditorPasteTarget {
public:
    // Starts from a default level, so brick counts and indices in the tests begin at 0 and grow in
    // the order of AddBrick and paste calls.
    CFakePasteTarget() { m_Level.ResetToDefault(); }
    // The selected bricks belong to m_Level. RemoveAll lets go of them without deleting them, so
    // the level remains their one owner when the members are destroyed after this body.
    ~CFakePasteTarget() override { m_Selection.RemoveAll(); }

    bool IsLevelWritable() override { return m_Writable; }
    CBrickLayout* GetBrickLayout() override { return &m_Level; }
    // Counts matches ignoring case, as the search for a free name needs: "gate 13" in the level
    // makes "Gate 13" taken. With strip set, copies of both names are trimmed first, so the
    // bricks' own names stay as they are.
    unsigned int CountBricksByScriptingName(const CJString& name, bool strip) override
    {
        unsigned int count = 0;
        for (unsigned int i = 0; i < m_Level.GetNumBricks(); ++i) {
            CJString have = m_Level.GetBrick(i)->GetScriptingName();
            CJString want = name;
            if (strip) {
                have.StripWhiteSpace();
                want.StripWhiteSpace();
            }
            // The length test leaves out unnamed bricks; without it, asking for an empty name
            // would count every one of them.
            if (have.GetLen() && have.CompareNoCase(want) == 0)
                ++count;
        }
        return count;
    }
    CSelectedObjects* GetSelection() override { return &m_Selection; }
    // On false the layer is left unwritten, so a caller must test the result before reading it.
    bool GetFirstEditableDecorationLayer(unsigned int* layer) override
    {
        if (m_EditableLayer < 0)
            return false;
        *layer = unsigned(m_EditableLayer);
        return true;
    }
    bool GetShouldSnap() override { return m_Snap; }
    bool GetAutoAdjustNames() override { return m_AutoAdjust; }
    // The calls below do no work; they leave a line in m_Log, so a test can compare the whole
    // sequence of a paste, with its arguments, in one go.
    void Refresh(int respawn) override { m_Log.push_back("Refresh " + std::to_string(respawn)); }
    void CenterSelectedDecorationOnMouse() override { m_Log.push_back("Center"); }
    void SelectionChanged() override { m_Log.push_back("SelectionChanged"); }
    void MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(int dx, int dy, CPoint* carry, int distance) override
    {
        m_Log.push_back("Snap " + std::to_string(dx) + " " + std::to_string(dy) + " " + std::to_string(carry->x) + " " +
                        std::to_string(carry->y) + " " + std::to_string(distance));
    }
    void ShowMessage(const char* title, const char* text) override
    {
        m_Log.push_back(std::string(title) + ": " + text);
    }

    // The brick is handed to m_Level; the returned pointer is for inspection and must not be
    // deleted by the test.
    CBrickNormal* AddBrick(const char* name, float x, float y)
    {
        auto* brick = new CBrickNormal;
        brick->ResetToDefault();
        brick->SetScriptingName(CJString(name));
        brick->m_StartPosition = CFPoint(x, y);
        m_Level.AddBrick(brick);
        return brick;
    }

    CBrickLayout m_Level;
    CSelectedObjects m_Selection;
    // Set to false to stand for a read-only level; tests add their bricks first and switch it
    // afterwards.
    bool m_Writable = true;
    bool m_Snap = false;
    bool m_AutoAdjust = true;
    // A plain int so that -1 can stand for "no decoration layer is editable"; other values are
    // layer numbers.
    int m_EditableLayer = eCanvasArtLayer;
    std::vector<std::string> m_Log;
};

// A brick whose script sends a message to the named brick when it is destroyed.
CBrickNormal* NewBrickReferringTo(const char* name, const char* target)
{
    // The caller takes the brick and must give it an owner: one test adds it to a level, another
    // holds it in a unique_ptr. The message finds its target by name and not by pointer, which is
    // why a paste that renames a brick must also rewrite the references to it.
    auto* brick = new CBrickNormal;
    brick->ResetToDefault();
    brick->SetScriptingName(CJString(name));
    auto* trigger = new CBrickPlugInTriggerActionWhenDestroyed;
    trigger->ResetToDefault();
    auto* send = new CActionSendMessage;
    send->ResetToDefault();
    send->m_BrickToSendTo.m_Name = CJString(target);
    // Ownership runs down a chain: the brick's script root holds the trigger, and the trigger
    // holds the action.
    trigger->m_pAction = send;
    brick->GetScriptRoot()->AddPlugIn(trigger);
    return brick;
}

// Reads back what NewBrickReferringTo built, looking at the first plug-in alone. An empty script,
// another kind of trigger or another kind of action each give "(none)", so a failed test shows a
// readable text and does not crash.
CJString ReferenceOf(CBrickBase* brick)
{
    auto* trigger = TemplateSafeCast<CBrickPlugInTriggerActionWhenDestroyed>(
        brick->GetScriptRoot()->m_NumPlugIns ? brick->GetScriptRoot()->m_PlugIns[0] : nullptr);
    auto* send = trigger ? TemplateSafeCast<CActionSendMessage>(trigger->m_pAction) : nullptr;
    return send ? send->m_BrickToSendTo.m_Name : CJString("(none)");
}

// Makes gtest compare by content, case included, and print both texts on a failure.
std::string Text(const CJString& text) { return std::string(text.GetCharPtr()); }

// The record's text form read back as the clipboard would give it.
std::unique_ptr<CObject> ThroughClipboard(CObject* record)
{
    // Writing sets the size, and reading needs it, as the block's end is given by length. The
    // result is a new object independent of the record, or null when the reader refuses the block.
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> block(record->WriteToFlatMemoryBlock(&size));
    return std::unique_ptr<CObject>(NewEditorObjectFromClipboardBlock(block.get(), size));
}

// Copies level bricks into a selection record as copy would put it on the clipboard.
std::unique_ptr<CObject> CopyOf(const std::vector<CBrickBase*>& bricks)
{
    // This record merely borrows the bricks, which still belong to their level.
    CSelectedObjects selection;
    for (CBrickBase* brick : bricks)
        selection.Add(eBrickLayer, brick);
    // The text must be written before RemoveAll, or the copy would be empty; RemoveAll must then
    // come before the end of the scope, so that the record does not take the level's bricks with
    // it.
    std::unique_ptr<CObject> copy = ThroughClipboard(&selection);
    selection.RemoveAll();
    return copy;
}

}  // namespace

// The bricks live on the stack, so any deletion by a record would be an error. The inner block
// ends the selection's life while both bricks still exist, which puts its destructor under test
// too.
TEST(EditorSelectionRecords, OperationsKeepTheObjectsAliveAndDescribeTheGroup)
{
    CBrickNormal a, b;
    a.ResetToDefault();
    b.ResetToDefault();
    {
        CSelectedObjects selection;
        CJString empty;
        // Even an empty selection must describe itself with some text.
        selection.GetDescription(empty, "");
        EXPECT_FALSE(empty.IsEmpty());
        selection.Add(eBrickLayer, &a);
        selection.Add(eCanvasArtLayer, &b);
        ASSERT_EQ(selection.GetNumItems(), 2u);
        EXPECT_EQ(selection[0], &a);
        EXPECT_EQ(selection[1], &b);
        // An index one past the end gives null and not an error; other tests here and callers can
        // probe without asking for the count first.
        EXPECT_EQ(selection[2], nullptr);
        EXPECT_EQ(selection.GetLayer(1), unsigned(eCanvasArtLayer));
        EXPECT_TRUE(selection.IsInArray(&b));

        CJString one;
        b.GetDescription(one, "");
        CJString two;
        selection.GetDescription(two, "");
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test. The group's text is the count, then descriptions, closed by "..."; a group
        // of one, checked below, gives just that object's own description.
        EXPECT_EQ(Text(two).rfind("2 Objects: ", 0), 0u) << Text(two);
        EXPECT_EQ(Text(two).substr(Text(two).size() - 3), "...");

        selection.Remove(&a);
        EXPECT_FALSE(selection.IsInArray(&a));
        ASSERT_EQ(selection.GetNumItems(), 1u);
        CJString single;
        selection.GetDescription(single, "");
        CJString own;
        b.GetDescription(own, "");
        EXPECT_EQ(Text(single), Text(own));
        selection.RemoveAll();
        EXPECT_EQ(selection.GetNumItems(), 0u);
    }
    // Both bricks outlived the records (the sanitizer would see a double delete otherwise).
    CSelectedBricks borrowed;
    // The record would otherwise own the brick and delete it at the end of the scope, though it is
    // a local variable.
    borrowed.m_OwnsBricks = false;
    borrowed.AddBrick(&a);
}

// One brick and one decoration go through the text form together, to show that a mixed group keeps
// its order and that each object keeps its own layer.
TEST(EditorSelectionRecords, CopiesThroughTheClipboardTextWithLayers)
{
    CFakePasteTarget target;
    CBrickNormal* door = target.AddBrick("Door", 10, 20);
    auto* shape = new CDecorationShape;
    shape->ResetToDefault();
    target.m_Level.GetDecorationSet(0)->Add(shape);
    CSelectedObjects selection;
    selection.Add(eBrickLayer, door);
    selection.Add(eBackgroundLayer, shape);
    std::unique_ptr<CObject> copy = ThroughClipboard(&selection);
    // The door belongs to the level and the shape to its decoration set, so the selection must let
    // go of both before it is destroyed.
    selection.RemoveAll();
    auto* objects = TemplateSafeCast<CSelectedObjects>(copy.get());
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(objects->GetNumItems(), 2u);
    auto* brick = TemplateSafeCast<CBrickBase>((*objects)[0]);
    ASSERT_NE(brick, nullptr);
    // A different object with the same name and position: the text was read into a new brick, not
    // resolved to the one in the level.
    EXPECT_NE(brick, door);
    EXPECT_EQ(Text(brick->GetScriptingName()), "Door");
    EXPECT_EQ(brick->m_StartPosition.x, 10.0f);
    EXPECT_NE(TemplateSafeCast<CDecorationShape>((*objects)[1]), nullptr);
    EXPECT_EQ(objects->GetLayer(1), unsigned(eBackgroundLayer));
}

TEST(EditorClipboardNaming, NumbersAtTheEndOfNames)
{
    struct Case {
        const char* text;
        bool had;
        int number;
        const char* rest;
    };
    // Only digits at the very end count: "A1B" is left whole. The space in "Gate 12" stays with
    // the rest, which lets a new number be put on in the same style. A name of digits alone leaves
    // an empty rest, and a number too long for an int is held at 9999 and does not overflow.
    const Case cases[] = {
        {"Door", false, -1, "Door"},
        {"Door7", true, 7, "Door"},
        {"Gate 12", true, 12, "Gate "},
        {"", false, -1, ""},
        {"42", true, 42, ""},
        {"A1B", false, -1, "A1B"},
        {"X99999999999999999999", true, 9999, "X"},
    };
    for (const Case& c : cases) {
        CJString text(c.text);
        // Preset to -1, so a name without a number at its end must still show -1 afterwards.
        int number = -1;
        EXPECT_EQ(RemoveNumberFromEndOfString(&text, &number), c.had) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
        EXPECT_EQ(Text(text), c.rest) << c.text;
    }
    CJString text("Door3");
    // The number may be left out by a caller who just wants it stripped.
    EXPECT_TRUE(RemoveNumberFromEndOfString(&text, nullptr));
}

TEST(EditorClipboardNaming, NewNamesAreFreeInTheGroupAndTheLevel)
{
    CFakePasteTarget target;
    // These names and the padded one in the group are the obstacles: they differ from the wanted
    // names in case or in blanks, and must still count as taken.
    target.AddBrick("Door 2", 0, 0);
    target.AddBrick("gate 13", 0, 0);
    CSelectedObjects group;
    CBrickNormal inGroup;
    inGroup.ResetToDefault();
    inGroup.SetScriptingName(CJString(" Door 3 "));
    group.Add(eBrickLayer, &inGroup);
    struct Case {
        const char* name;
        const char* expected;
    };
    // The search begins one above the name's own number, or at 2 without one. "Gate 12" tries 13,
    // finds "gate 13" in the level and settles on 14. "Door7" had no space before its number and
    // gets none, giving "Door8". "Wall  " loses its trailing blanks before " 2" is added.
    const Case cases[] = {
        {"Door", "Door 4"},  // 2 in the level, 3 (padded) in the group
        {"Door7", "Door8"},   {"Gate 12", "Gate 14"},
        {"Wall  ", "Wall 2"}, {"Key 9998", "Key "},  // no number is left below the last one: the stripped name
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(FindAvailableNameForBrick(&target, &group, CJString(c.name))), c.expected) << c.name;
    // Without a level or a group nothing is taken, so the next number, 13, is free at once.
    EXPECT_EQ(Text(FindAvailableNameForBrick(nullptr, nullptr, CJString("Gate 12"))), "Gate 13");
    // The brick is named " Door 3 ": it matches "door 3" once blanks are stripped, and does not
    // when they are kept.
    EXPECT_EQ(CountBricksNamed(&group, CJString("door 3"), true), 1u);
    EXPECT_EQ(CountBricksNamed(&group, CJString("door 3"), false), 0u);
    EXPECT_EQ(SearchAndReplaceBrickName(&group, CJString(" DOOR 3 "), CJString("Hatch")), 1u);
    EXPECT_EQ(Text(inGroup.GetScriptingName()), "Hatch");
    // The brick is a local declared after the group and so is destroyed before it; the group must
    // not hold it any longer by then.
    group.RemoveAll();
}

// If a copied lever refers to a copied door, the pasted lever must work the pasted door and not
// the original. So the door becomes "Door 2" and the lever's reference follows it. With renaming
// off, both names stay and the level holds two bricks called "Door".
TEST(EditorClipboardPaste, ReferencedBricksGetNewNamesOnlyWithRenamingOn)
{
    for (bool rename : {true, false}) {
        SCOPED_TRACE(rename ? "renaming on" : "renaming off");
        CFakePasteTarget target;
        target.m_AutoAdjust = rename;
        CBrickNormal* door = target.AddBrick("Door", 0, 0);
        CBrickNormal* lever = NewBrickReferringTo("Lever", "Door");
        target.m_Level.AddBrick(lever);
        CBrickNormal* plain = target.AddBrick("Wall", 0, 0);
        // All three go into one record, since a reference counts for renaming when the brick it
        // names is in the same group.
        std::unique_ptr<CObject> copy = CopyOf({door, lever, plain});

        ASSERT_TRUE(PasteClipboardObject(&target, copy.get()));
        ASSERT_EQ(target.m_Level.GetNumBricks(), 6u);
        // The originals are bricks 0 to 2; the paste appends its copies as 3 to 5 in the order of
        // the record.
        auto* pastedDoor = target.m_Level.GetBrick(3);
        auto* pastedLever = target.m_Level.GetBrick(4);
        auto* pastedWall = target.m_Level.GetBrick(5);
        EXPECT_EQ(Text(pastedDoor->GetScriptingName()), rename ? "Door 2" : "Door");
        EXPECT_EQ(Text(ReferenceOf(pastedLever)), rename ? "Door 2" : "Door");
        // Nothing in the group refers to these: they keep their names.
        EXPECT_EQ(Text(pastedLever->GetScriptingName()), "Lever");
        EXPECT_EQ(Text(pastedWall->GetScriptingName()), "Wall");
        // The originals are untouched.
        EXPECT_EQ(Text(door->GetScriptingName()), "Door");
        EXPECT_EQ(Text(ReferenceOf(lever)), "Door");
        // The paste leaves its own copies selected, in the same order, ready to be moved.
        ASSERT_EQ(target.m_Selection.GetNumItems(), 3u);
        EXPECT_EQ(target.m_Selection[0], pastedDoor);
        EXPECT_EQ(target.m_Selection[2], pastedWall);
    }
}

TEST(EditorClipboardPaste, CentresThenSnapsWithThePasteDistance)
{
    for (bool snap : {false, true}) {
        CFakePasteTarget target;
        target.m_Snap = snap;
        std::unique_ptr<CObject> copy = CopyOf({target.AddBrick("A", 5, 5)});
        ASSERT_TRUE(PasteClipboardObject(&target, copy.get()));
        // The order matters as much as the calls: the level is refreshed before and after the
        // centring, and the selection is announced after that. Snapping comes last, with no
        // movement and no carry, just a distance of 20, and needs one more refresh because it may
        // move the bricks.
        std::vector<std::string> expected = {"Refresh 1", "Center", "Refresh 1", "SelectionChanged"};
        if (snap) {
            expected.push_back("Snap 0 0 0 0 20");
            expected.push_back("Refresh 1");
        }
        EXPECT_EQ(target.m_Log, expected);
    }
}

// Pasting the same record twice must work, so the paste has to clone the record's objects and not
// hand them to the level. Moving the first copy to 50 while the second stays at 1 proves that they
// share nothing.
TEST(EditorClipboardPaste, TwoPastesGiveTwoIndependentCopies)
{
    CFakePasteTarget target;
    CBrickNormal* original = target.AddBrick("Block", 1, 2);
    std::unique_ptr<CObject> copy = CopyOf({original});
    ASSERT_TRUE(PasteClipboardObject(&target, copy.get()));
    ASSERT_TRUE(PasteClipboardObject(&target, copy.get()));
    ASSERT_EQ(target.m_Level.GetNumBricks(), 3u);
    CBrickBase* first = target.m_Level.GetBrick(1);
    CBrickBase* second = target.m_Level.GetBrick(2);
    EXPECT_NE(first, second);
    first->m_StartPosition = CFPoint(50, 50);
    EXPECT_EQ(second->m_StartPosition.x, 1.0f);
    // The second paste selects only its own copy.
    ASSERT_EQ(target.m_Selection.GetNumItems(), 1u);
    EXPECT_EQ(target.m_Selection[0], second);
}

TEST(EditorClipboardPaste, OlderFormsAndRefusals)
{
    // Bricks only: pasted on the brick layer.
    {
        CFakePasteTarget target;
        CSelectedBricks bricks;
        auto* brick = new CBrickNormal;
        brick->ResetToDefault();
        // The record owns the brick from here on.
        bricks.AddBrick(brick);
        std::unique_ptr<CObject> copy = ThroughClipboard(&bricks);
        ASSERT_TRUE(PasteClipboardObject(&target, copy.get()));
        EXPECT_EQ(target.m_Level.GetNumBricks(), 1u);
        EXPECT_EQ(target.m_Selection.GetLayer(0), unsigned(eBrickLayer));
    }
    // Decorations only, with just the background layer editable: moved onto layer 0.
    {
        CFakePasteTarget target;
        // The record carries no layer of its own, so the target's editable layer decides where the
        // shape goes.
        target.m_EditableLayer = eBackgroundLayer;
        CSelectedDecorations decorations;
        auto* shape = new CDecorationShape;
        shape->ResetToDefault();
        decorations.AddDecoration(shape);
        std::unique_ptr<CObject> copy = ThroughClipboard(&decorations);
        // Counted beforehand, so the check does not depend on how many decorations a default level
        // has.
        const unsigned int before = target.m_Level.GetDecorationSet(0)->GetNumDecorations();
        ASSERT_TRUE(PasteClipboardObject(&target, copy.get()));
        EXPECT_EQ(target.m_Level.GetDecorationSet(0)->GetNumDecorations(), before + 1);
        EXPECT_EQ(target.m_Selection.GetLayer(0), unsigned(eBackgroundLayer));
        // Unlike a CSelectedObjects record, this one gives its decorations away and is empty
        // afterwards; that is why the next paste reads a new record from the text.
        EXPECT_EQ(static_cast<CSelectedDecorations*>(copy.get())->m_NumDecorations, 0u);
        // No editable decoration layer: the message, and nothing pasted.
        target.m_EditableLayer = -1;
        // Cleared so that the message is the whole log: a refused paste must not refresh, centre
        // or announce anything.
        target.m_Log.clear();
        std::unique_ptr<CObject> again = ThroughClipboard(&decorations);
        EXPECT_FALSE(PasteClipboardObject(&target, again.get()));
        EXPECT_EQ(target.m_Log, std::vector<std::string>{"No Layer Select: You must make one of the decoration "
                                                         "layers editable before you can insert a new decoration"});
    }
    // A read-only level takes nothing; a record of another class is not pasted.
    {
        CFakePasteTarget target;
        std::unique_ptr<CObject> copy = CopyOf({target.AddBrick("A", 0, 0)});
        // Switched off after the brick was added and copied, so the one brick counted below is the
        // original.
        target.m_Writable = false;
        EXPECT_FALSE(PasteClipboardObject(&target, copy.get()));
        EXPECT_EQ(target.m_Level.GetNumBricks(), 1u);
        target.m_Writable = true;
        CBrickNormal loose;
        loose.ResetToDefault();
        EXPECT_FALSE(PasteClipboardObject(&target, &loose));
        CSelectedObjects odd;
        // The record is of the right class, but what it holds is neither a brick nor a decoration,
        // so the paste as a whole fails and the level stays unchanged.
        odd.Add(eBrickLayer, new CActionSendMessage);
        EXPECT_FALSE(PasteClipboardObject(&target, &odd));
        EXPECT_EQ(target.m_Level.GetNumBricks(), 1u);
    }
}

TEST(EditorClipboardReading, RefusesUnknownClassesBrokenBlocksAndOverLongNames)
{
    // The two lengths sit on either side of the limit: a name of exactly kMaxPastedBrickNameLength
    // characters is read, one more makes the reader refuse the record.
    const std::string longName(kMaxPastedBrickNameLength + 1, 'x');
    const std::string fits(kMaxPastedBrickNameLength, 'x');
    auto read = [](const std::string& text) {
        return std::unique_ptr<CObject>(NewEditorObjectFromClipboardBlock(
            reinterpret_cast<const unsigned char*>(text.data()), (unsigned long)text.size()));
    };
    // Builds the smallest selection record by hand in the clipboard's text form, with one object
    // of the given class and name. Writing it out, and not through a record, is what allows a
    // class that does not exist.
    auto selection = [](const std::string& brickClass, const std::string& name) {
        return "CSelectedObjects\r\n{\r\n\tObjects=Array\r\n\t{\r\n\t\tObject=CSelectedObjectInfo\r\n\t\t{\r\n"
               "\t\t\tSelected Object=" +
               brickClass + "\r\n\t\t\t{\r\n\t\t\t\tName=" + name + "\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n}\r\n";
    };
    EXPECT_NE(read(selection("CBrickNormal", fits)), nullptr);
    EXPECT_EQ(read(selection("CBrickNormal", longName)), nullptr);
    EXPECT_EQ(read("CNoSuchSelectionClass\r\n{\r\n}\r\n"), nullptr);
    // Cut off before the closing braces: a half-read record must come back as null and not as a
    // partial group.
    EXPECT_EQ(read("CSelectedObjects\r\n{\r\n\tObjects=Array\r\n\t{\r\n"), nullptr);
    auto unknownInside = read(selection("CNoSuchBrickClass", "A"));
    // Two outcomes are accepted for an unknown class inside a known record: the whole block
    // refused, or a record without a usable object. What must not happen is a first item that is
    // not null.
    if (auto* objects = TemplateSafeCast<CSelectedObjects>(unknownInside.get())) {
        EXPECT_EQ(objects->GetNumItems() ? (*objects)[0] : nullptr, nullptr);
    }
}

TEST(EditorClipboardPasteSpecial, TransfersFromTheSourceBrick)
{
    CBrickNormal source;
    source.ResetToDefault();
    source.SetScriptingName(CJString("Source"));
    source.SetRadRotated(0.5f);
    source.SetScale(CFPoint(2.0f, 3.0f));
    source.m_Tint = CColor(10, 20, 30, 255);
    CBrickNormal target;
    target.ResetToDefault();
    CBrickChangeArea changer;
    changer.ResetToDefault();
    CSelectedObjects selection;
    selection.Add(eBrickLayer, &target);
    selection.Add(eBrickLayer, &changer);
    // The same source inside a selection record, as copying in the editor would leave it. The
    // transfers must accept both this form and the bare brick, so the calls below use them in
    // turn.
    CSelectedObjects wrapped;
    wrapped.Add(eBrickLayer, &source);

    // The first flag alone can forbid the command, even with a good source and selection; so can
    // an empty selection, as the next checks show.
    EXPECT_FALSE(CanDoPasteBrickRotationScaleOrColor(false, &source, &selection));
    EXPECT_TRUE(CanDoPasteBrickRotationScaleOrColor(true, &wrapped, &selection));
    CSelectedObjects none;
    EXPECT_FALSE(CanDoPasteBrickRotationScaleOrColor(true, &source, &none));
    EXPECT_FALSE(CanDoPasteBrickName(true, false, &source, &none));
    // With the second flag set the command is offered even without a source brick or a selection.
    EXPECT_TRUE(CanDoPasteBrickName(true, true, nullptr, &none));

    PasteBrickRotation(&wrapped, &selection);
    PasteBrickScale(&source, &selection);
    PasteColor(&source, &selection);
    EXPECT_FLOAT_EQ(target.GetRadRotated(), 0.5f);
    EXPECT_FLOAT_EQ(changer.GetRadRotated(), 0.5f);
    EXPECT_EQ(target.GetScale().x, 2.0f);
    EXPECT_EQ(target.GetScale().y, 3.0f);
    EXPECT_TRUE(target.m_Tint == source.m_Tint);

    // Text on the system clipboard wins over a brick on the object clipboard.
    const CJString text("FromText");
    // The text comes first in the order of choice; given null, as a few lines below, the name is
    // taken from the source brick.
    PasteBrickName(&text, &source, &selection);
    EXPECT_EQ(Text(target.GetScriptingName()), "FromText");
    EXPECT_EQ(Text(changer.GetScriptingName()), "FromText");
    PasteBrickName(nullptr, &source, &selection);
    EXPECT_EQ(Text(target.GetScriptingName()), "Source");

    // Changer style: from a changer its target style, else the source's own style sheet.
    CBrickChangeArea otherChanger;
    otherChanger.ResetToDefault();
    otherChanger.m_ChangeToStyle = 7;
    PasteReplaceChangeToStyle(&otherChanger, &selection);
    EXPECT_EQ(changer.m_ChangeToStyle, 7u);
    // The source is not a changer and so has no target style to give; its own style sheet index
    // takes that place.
    PasteReplaceChangeToStyle(&source, &selection);
    EXPECT_EQ(changer.m_ChangeToStyle, source.GetStyleSheetIndex());

    // The records held local bricks, which must not be deleted with them.
    selection.RemoveAll();
    wrapped.RemoveAll();
}

TEST(EditorClipboardPasteSpecial, ScriptsAndStarfish)
{
    std::unique_ptr<CBrickNormal> source(NewBrickReferringTo("Source", "Door"));
    CBrickNormal brick;
    brick.ResetToDefault();
    CSelectedObjects selection;
    selection.Add(eBrickLayer, &brick);

    // The steps trace the plug-in count: replacing gives 1, appending adds the source's one for 2,
    // replacing again drops both and gives 1, and deleting gives 0.
    PasteReplacePlugIn(source.get(), &selection);
    EXPECT_EQ(Text(ReferenceOf(&brick)), "Door");
    PasteAppendPlugIns(source.get(), &selection);
    EXPECT_EQ(brick.GetScriptRoot()->m_NumPlugIns, 2u);
    PasteReplacePlugIn(source.get(), &selection);
    EXPECT_EQ(brick.GetScriptRoot()->m_NumPlugIns, 1u);
    // The source keeps its own script.
    EXPECT_EQ(source->GetScriptRoot()->m_NumPlugIns, 1u);
    DeleteAllPlugInFromSelectedBricks(&selection);
    EXPECT_EQ(brick.GetScriptRoot()->m_NumPlugIns, 0u);

    auto* starfish = new CBrickPlugInStarFish;
    starfish->ResetToDefault();
    starfish->m_Type = eActualStarfish;
    // The brick's script owns the plug-in now; the pointer stays usable because the type is
    // changed in place.
    brick.GetScriptRoot()->AddPlugIn(starfish);
    AutoselectStarfishType(&selection);
    EXPECT_EQ(starfish->m_Type, unsigned(eAutomaticStarfish));
    selection.RemoveAll();
}

TEST(EditorClipboardPasteSpecial, ShapeStyleTakesOnlyFillAndOutline)
{
    CDecorationShape source;
    source.ResetToDefault();
    source.m_FillTexture = 3;
    source.m_FillColor = CColor(1, 2, 3, 255);
    source.m_OutlineWidth = 7.0f;
    // Set on the source just to show that it is left behind: the style is the fill texture, fill
    // colour and outline, not how the fill is blended.
    source.m_AdditiveFill = true;
    CDecorationShape shape;
    shape.ResetToDefault();
    CSelectedObjects selection;
    selection.Add(eBackgroundLayer, &shape);
    EXPECT_TRUE(CanDoPasteShapeStyle(true, &source, &selection));
    CBrickNormal brick;
    brick.ResetToDefault();
    // A brick has no shape style, so it is refused as a source although the flag and the selection
    // would do.
    EXPECT_FALSE(CanDoPasteShapeStyle(true, &brick, &selection));
    PasteShapeStyle(&source, &selection);
    EXPECT_EQ(shape.m_FillTexture, 3u);
    EXPECT_TRUE(shape.m_FillColor == source.m_FillColor);
    EXPECT_EQ(shape.m_OutlineWidth, 7.0f);
    EXPECT_FALSE(shape.m_AdditiveFill);
    selection.RemoveAll();
}

TEST(EditorUndo, AutomaticCheckpointsFollowTheOptionAndNamedOnesMerge)
{
    CFakePasteTarget target;
    CUndo undo;
    CBrickLayout& level = target.m_Level;
    UpdateAutomaticUndoCheckpoint(&undo, &level, true);
    // "Enable Undo" off: a paste is not recorded.
    std::unique_ptr<CObject> copy = CopyOf({target.AddBrick("A", 0, 0)});
    // Takes the level with brick "A" as the state to compare with, so the one change seen later is
    // the paste. Undoing it therefore leaves one brick and not none.
    undo.SetLastLevelState(&level);
    ASSERT_TRUE(PasteClipboardObject(&target, copy.get()));
    // With the option off the difference is neither recorded nor absorbed: the known state stays
    // that of before the paste, which is why the next call with the option on still finds it.
    UpdateAutomaticUndoCheckpoint(&undo, &level, false);
    EXPECT_FALSE(undo.CanUndo());
    // On: the same change is recorded once and undone.
    UpdateAutomaticUndoCheckpoint(&undo, &level, true);
    // The level has not changed since the call before, so this must add no second step; the
    // CanUndo check after a single Undo would show it.
    UpdateAutomaticUndoCheckpoint(&undo, &level, true);
    ASSERT_TRUE(undo.CanUndo());
    // The selection points at the pasted brick, which Undo takes out of the level, so it must be
    // emptied first.
    target.m_Selection.RemoveAll();
    EXPECT_TRUE(undo.Undo(&level));
    EXPECT_EQ(level.GetNumBricks(), 1u);
    EXPECT_FALSE(undo.CanUndo());
    // Named drags merge into one step; more than the limit of steps keeps the newest.
    undo.SetCheckPointForUndo(&level, kDraggingCheckpoint);
    undo.SetCheckPointForUndo(&level, kDraggingCheckpoint);
    ASSERT_TRUE(undo.Undo(&level));
    EXPECT_FALSE(undo.CanUndo());
    for (unsigned int i = 0; i < CUndo::s_MaxUndoStates + 5; ++i) {
        // Each pass needs a real difference to be recorded. The brick already stands at x = 0, so
        // the first pass may add nothing; the other s_MaxUndoStates + 4 changes still go over the
        // limit.
        level.GetBrick(0)->m_StartPosition.x = float(i);
        UpdateAutomaticUndoCheckpoint(&undo, &level, true);
    }
    unsigned int steps = 0;
    // Undo returns false once no step is left, so the loop counts exactly the steps that were
    // kept.
    while (undo.Undo(&level))
        ++steps;
    EXPECT_EQ(steps, CUndo::s_MaxUndoStates);
}

TEST(EditorClipboardCommands, CopyPasteAndBrickNameThroughTheClipboard)
{
    CFakePasteTarget target;
    // Nothing selected: copy is refused and leaves the clipboard as it was.
    CClipboard::Instance()->SetText(CJString("Earlier"));
    // Plain text is not something to paste as an object, so both the question and the paste itself
    // answer false.
    EXPECT_FALSE(CopySelectionToClipboard(&target.m_Selection, 1));
    EXPECT_FALSE(CanPasteFromClipboard());
    EXPECT_FALSE(PasteFromClipboard(&target));

    CBrickNormal* door = target.AddBrick("Door", 0, 0);
    target.m_Selection.Add(eBrickLayer, door);
    // With 0 the call answers that a copy is possible but puts nothing on the clipboard, as the
    // next check shows; 1 carries it out.
    EXPECT_TRUE(CopySelectionToClipboard(&target.m_Selection, 0));
    EXPECT_FALSE(CanPasteFromClipboard());
    ASSERT_TRUE(CopySelectionToClipboard(&target.m_Selection, 1));
    ASSERT_TRUE(CanPasteFromClipboard());
    ASSERT_TRUE(PasteFromClipboard(&target));
    // Each paste reads the clipboard anew, so the two copies are separate bricks; the second is
    // the one left selected.
    ASSERT_TRUE(PasteFromClipboard(&target));
    ASSERT_EQ(target.m_Level.GetNumBricks(), 3u);
    EXPECT_NE(target.m_Level.GetBrick(1), target.m_Level.GetBrick(2));

    // Text on the clipboard wins over the selection record there.
    CClipboard::Instance()->SetText(CJString("Portcullis"));
    // Setting a text has not driven out the copied record: the bricks can still be pasted.
    ASSERT_TRUE(CanPasteFromClipboard());
    ASSERT_TRUE(DoPasteBrickName(&target));
    // The name goes to the selection, which is the last pasted brick; the original door was
    // deselected by the paste and keeps its name.
    EXPECT_EQ(Text(target.m_Level.GetBrick(2)->GetScriptingName()), "Portcullis");
    EXPECT_EQ(Text(door->GetScriptingName()), "Door");
    // Renaming changes the level, so a read-only one refuses it just as it refuses a paste.
    target.m_Writable = false;
    EXPECT_FALSE(DoPasteBrickName(&target));
}
