// Every kind the game builds is met in the shipped data: each registered class of a brick, a brick
// style sheet, a brick plug-in, an expression, a power-up, a ball plug-in, a shot, a background
// creature and a frame selector is named by at least one shipped file, unless it is abstract or
// stands on the short list below with the reason no file names it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "object/ClassInfo.h"
#include "object/ClassInfoList.h"

namespace {

// The kinds, by the class every class of the kind derives from.
const char* const kKinds[] = {"CBrickBase",  "CBrickStyleSheet", "CBrickPlugIn",        "CExpression",   "CPowerUpBase",
                              "CBallPlugIn", "CShotAI",          "CSpriteAIBackground", "CFrameSelector"};

// Classes of those kinds that no shipped file needs to name, each with its reason.
const std::map<std::string, const char*> kExempt = {
    {"CBrickBase", "the base every brick derives from"},
    {"CBrickStyleSheet", "the base every style sheet derives from"},
    {"CBrickPlugIn", "the base every brick plug-in derives from"},
    {"CExpression", "the base every expression derives from"},
    {"CPowerUpBase", "the base every power-up derives from"},
    {"CBallPlugIn", "the base every ball plug-in derives from"},
    {"CShotAI", "the base every shot derives from"},
    {"CSpriteAIBackground", "the base every background creature derives from"},
    {"CFrameSelector", "the base every frame selector derives from"},
    {"CLevelBuilder", "the plotter that lays a level's bricks at its start, made by the layout itself"},
    {"CBrickPlugInGun", "the turret a brick gains when something aims it, added by the aiming itself"},
    {"CBrickPlugInChangeSelfAfterDelay", "put on bricks by a change-area brick as it breaks"},
    {"CBrickPlugInExpressionTester", "a level maker's probe, drawn only in the editor's test play"},
    {"CPowerUpBigGun", "its catch is only the common feedback; the Big Gun type carries the big gun accessory"},
    {"CBallPlugInStarFish", "put on the ball by the space starfish goal when it takes hold"},
    {"CShotBallBlossom", "the petals a blossom ball scatters"},
    {"CShotGunBallSplitter", "the bolt the ball splitter's gun fires"},
    {"CShotBallLaser", "the beam a ball laser, a tail gunner or a firing brick makes"},
    {"CPrintPowerUpTextAI", "the floating text a caught power-up or a collected ring prints"},
    {"CBallPlugInType1", "the common base of the ball effects with art of their own, which replace each other"},
    {"CBallPlugInDischargeableBall", "the common base of the charges a ship puts into the ball"},
};

// Every word that looks like a class name ("C" and a capital) in the shipped files that hold
// text: object files, levels, level sets, layouts and the frames' options.
std::set<std::string> NamesInShippedFiles()
{
    static const std::set<std::string> kBinary = {".png", ".tga", ".jpg", ".ogg", ".wav", ".ttf", ".zip"};
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ORB_DATA_DIR)) {
        if (!entry.is_regular_file())
            continue;
        std::string extension = entry.path().extension().string();
        for (char& c : extension)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (kBinary.count(extension) || entry.path().generic_string().find("/Cache/") != std::string::npos)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != 'C' || !std::isupper(static_cast<unsigned char>(text[i + 1])) ||
                (i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]))))
                continue;
            size_t end = i + 1;
            while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end])))
                ++end;
            names.insert(text.substr(i, end - i));
            i = end;
        }
    }
    return names;
}

}  // namespace

TEST(CampaignCoverage, EveryBuiltKindIsNamedByAShippedFile)
{
    CClassInfoList* classes = GetClassInfoList();
    const std::set<std::string> named = NamesInShippedFiles();
    std::vector<std::string> missing;
    unsigned int checked = 0;
    for (const char* kind : kKinds) {
        CClassInfo* base = classes->Find(kind, nullptr);
        ASSERT_NE(base, nullptr) << kind << " is not registered";
        for (unsigned int i = 0; i < classes->GetNumItems(); ++i) {
            CClassInfo* record = classes->GetClassInfo3(i);
            if (!record || !record->IsA(base) || record->IsAbstract())
                continue;
            const std::string name = record->GetClassName();
            ++checked;
            if (!named.count(name) && !kExempt.count(name))
                missing.push_back(std::string(kind) + ": " + name);
        }
    }
    EXPECT_GT(checked, 100u) << "the classes were not registered";
    std::string list;
    for (const std::string& name : missing)
        list += "\n  " + name;
    EXPECT_TRUE(missing.empty()) << missing.size() << " kinds that no shipped file names:" << list;
}
