// Bricks in level files: every built kind reads back what it wrote, an empty script writes no
// "PlugIns", and scripts naming classes the game lacks, or nested too deep, fail the read with a
// message instead of ending the program.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BrickTestSupport.h"
#include "ObjectBytes.h"
#include "object/ObjectStream.h"

namespace {

// Reads an object file from memory as a level would (shipped data unless outside).
std::unique_ptr<CObject> Load(const std::string& text, bool outside, CJString* error)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(text.data(), uint32_t(text.size()));
    // Writing leaves the position at the end of the data, so it goes back to the start before the
    // read.
    buffer->SeekAbsolute(0);
    // A failed read gives a null pointer and puts the reason into error, which is what the tests
    // on bad scripts look at.
    return std::unique_ptr<CObject>(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, error, outside));
}

// The script lands inside the braces just before the closing one, so it has to bring its own line
// ends.
std::string BrickText(const char* className, const std::string& script)
{
    return std::string(className) + "\r\n{\r\n\tName=Door\r\n" + script + "}\r\n";
}

// "PlugIns" holding containers nested depth deep.
std::string NestedScript(int depth)
{
    // Each level opens two braces, one for the array and one for the container, and adds two to
    // close, so the text stays balanced. The outermost container is not counted: depth 2 gives
    // three containers, one inside the other.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "Simultaneous PlugIns=Array\r\n{\r\nSimultaneous PlugIn=CBrickPlugInSimultaneous\r\n{\r\n";
        close += "}\r\n}\r\n";
    }
    return "\tPlugIns=CBrickPlugInSimultaneous\r\n\t{\r\n" + open + close + "\t}\r\n";
}

}  // namespace

using BrickFiles = CBrickWorldTest;

// The input leaves out keys that the writer puts in, such as "Scale Y", so the first written text
// is the reference and a second read must reproduce it exactly.
TEST_F(BrickFiles, EveryBuiltKindReadsBackWhatItWrote)
{
    struct CCase {
        const char* m_Class;
        const char* m_Style;
        const char* m_OwnKeys;
    } cases[] = {
        {"CBrickNormal", "Normal/Red", ""},
        {"CBrickNearlyIndestructible", "Indestructible", ""},
        {"CBrickOptional", "Bonus", "\tShould Be Destroyed If Hit By Player Ship=0\r\n"},
        {"CBrickShredder", "!None", ""},
        {"CBrickOnOff", "!None", "\tActivated=1\r\n"},
        {"CBrickNHitSide", "Three Hit", "\tHit Count=2\r\n\tPartial Hit Accumulation=0.5\r\n"},
        {"CBrickExploder", "!None", ""},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Class);
        // Placement, tint and a script of nested containers, then the kind's own keys.
        const std::string placement = std::string("\tName=Door\r\n\tBrick Position=12.5,-3\r\n\tStyle Sheet=") +
                                      c.m_Style + "\r\n\tScale X=1.5\r\n\tRotate=0.25\r\n\tTint=1,2,3,4\r\n";
        const std::string text =
            std::string(c.m_Class) + "\r\n{\r\n" + placement + NestedScript(2) + c.m_OwnKeys + "}\r\n";
        CJString error;
        std::unique_ptr<CObject> first = Load(text, false, &error);
        ASSERT_NE(first, nullptr) << error.GetCharPtr();
        const std::string written = WriteTextToMemory(*first);
        std::unique_ptr<CObject> second = Load(written, false, &error);
        ASSERT_NE(second, nullptr) << error.GetCharPtr();
        EXPECT_EQ(WriteTextToMemory(*second), written);
        // Compares the objects themselves, which would also show a difference that the text does
        // not carry.
        EXPECT_TRUE(second->IsSame(first.get()));
        auto* brick = TemplateSafeCast<CBrickBase>(second.get());
        ASSERT_NE(brick, nullptr);
        EXPECT_STREQ(brick->GetScriptingName().GetCharPtr(), "Door");
        EXPECT_EQ(brick->GetStyleSheetIndex(), StyleIndex(c.m_Style));
        EXPECT_EQ(brick->m_Tint, CColor(1, 2, 3, 4));
        // The root counts its direct children only: the outer container is one target, however
        // many are nested in it.
        ASSERT_EQ(brick->GetScriptRoot()->GetTotalNumberOfTargets(), 1u);
        // And the binary form.
        const std::string binary = WriteBinaryToMemory(*second);
        // ReadBin fills an object that already exists, so an empty one of the same class is made
        // first. Since the second object equals the first and the third equals the second, text
        // and binary form carry the same state.
        std::unique_ptr<CObject> third(second->GetClassInfo()->New(__FILE__, __LINE__));
        CObjectStream stream;
        OpenMemoryReader(stream, binary);
        ASSERT_TRUE(third->ReadBin(&stream));
        EXPECT_TRUE(third->IsSame(second.get()));
    }
}

TEST_F(BrickFiles, AnEmptyScriptWritesNoPlugInsKey)
{
    CBrickNormal brick;
    brick.ResetToDefault();
    EXPECT_EQ(WriteTextToMemory(brick).find("PlugIns"), std::string::npos);
    // Even a container with nothing in it counts as a script and brings the key back; what decides
    // is whether the root has a child.
    brick.GetScriptRoot()->AddPlugIn(new CBrickPlugInSimultaneous);
    EXPECT_NE(WriteTextToMemory(brick).find("PlugIns=CBrickPlugInSimultaneous"), std::string::npos);
    brick.ReplaceAllPlugIns(nullptr);
    EXPECT_EQ(WriteTextToMemory(brick).find("PlugIns"), std::string::npos);

    // A level brick read with an empty root writes back exactly.
    const std::string text =
        "CBrickNormal\r\n{\r\n\tBrick Position=0,0\r\n\tStyle Sheet=!None\r\n\tScale X=1\r\n"
        "\tScale Y=1\r\n\tRotate=0\r\n\tTint=255,255,255,255\r\n}\r\n";
    CJString error;
    std::unique_ptr<CObject> read = Load(text, false, &error);
    ASSERT_NE(read, nullptr) << error.GetCharPtr();
    // Here the text is compared with the input itself, so the input must hold each key the writer
    // puts out, in its order and with the same line ends.
    EXPECT_EQ(WriteTextToMemory(*read), text);
}

TEST_F(BrickFiles, AScriptNamingAClassTheGameLacksFailsWithItsName)
{
    // The unknown class is tried with the outside flag off and on, since both ways of loading must
    // fail alike. The abstract class is known by name but cannot be made, and it ends in the same
    // message.
    struct CCase {
        const char* m_Class;
        bool m_Outside;
    } cases[] = {
        {"CBrickPlugInWaitForever", false},
        {"CBrickPlugInWaitForever", true},
        {"CBrickPlugInProxy", false},  // known, but abstract
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::string(c.m_Class) + (c.m_Outside ? " outside" : " shipped"));
        const std::string script = std::string("\tPlugIns=CBrickPlugInSimultaneous\r\n\t{\r\n") +
                                   "Simultaneous PlugIns=Array\r\n{\r\nSimultaneous PlugIn=" + c.m_Class +
                                   "\r\n{\r\n\tSeconds=1\r\n}\r\n}\r\n\t}\r\n";
        CJString error;
        std::unique_ptr<CObject> read = Load(BrickText("CBrickNormal", script), c.m_Outside, &error);
        EXPECT_EQ(read, nullptr);
        // The message has to contain the class name, so that whoever made the level can find the
        // bad entry.
        EXPECT_NE(std::string(error.GetCharPtr()).find(std::string("Tried to use an unknown class ") + c.m_Class),
                  std::string::npos)
            << error.GetCharPtr();
    }
}

TEST_F(BrickFiles, AScriptNestedTooDeepFailsWithAMessage)
{
    // The limit lies somewhere between the two depths: 50 must still load and 300 must fail. Both
    // are read as outside files and share this string, which is checked for the message after the
    // second read.
    CJString error;
    std::unique_ptr<CObject> fine = Load(BrickText("CBrickNormal", NestedScript(50)), true, &error);
    EXPECT_NE(fine, nullptr) << error.GetCharPtr();
    std::unique_ptr<CObject> deep = Load(BrickText("CBrickNormal", NestedScript(300)), true, &error);
    EXPECT_EQ(deep, nullptr);
    EXPECT_NE(std::string(error.GetCharPtr()).find("nested more than"), std::string::npos) << error.GetCharPtr();
}
