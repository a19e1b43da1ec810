// Levels from outside (a player's or a downloaded level file, or a level inside a level set):
// every key of a level, its bricks and their scripts, its two decoration sets, music picker,
// play log, level-builder templates and thumbnail blob. What reads is repaired, weighed, named,
// summed, decoded, written and read back whole. The expression trees that brick scripts carry
// (numbers and texts in their short form, every other node in full) are read the same way and
// evaluated; power-up type files of the gun, plug-in and carrier kinds that levels name are read.
#include <memory>
#include <string>
#include <utility>

#include "FuzzTarget.h"
#include "game/bricks/BrickLottery.h"
#include "game/bricks/BrickSlayer.h"
#include "game/bricks/BrickSpaceship.h"
#include "game/bricks/LotteryLists.h"
#include "game/bricks/Starfish.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickPlugIns.h"
#include "game/core/CarrierPowerUps.h"
#include "game/core/Decorations.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LocalVariables.h"
#include "game/core/OwnedArrays.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PowerUps.h"
#include "game/core/ShipPowerUps.h"
#include "game/core/Shots.h"
#include "game/powerups/SpecialWeapons.h"
#include "game/script/ExpressionsCommon.h"
#include "game/script/StringExpressions.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/ObjectStream.h"
#include "object/PropertyArrayProperty.h"
#include "runtime/MemFile.h"

namespace {

// The power-up types every shipped data folder holds and the weights look up by name, and the
// guns and carrier types a level's power-up lists and power-up bricks may name, of their classes;
// the art and sparks the shots' and plug-ins' defaults name, as every shipped data folder has them.
void MakeLists()
{
    static const bool s_Made = [] {
        for (const char* name : {"!None", "Ball/Small Ball", "Player Ship/Big Shot", "Power Ups/Stinger Missile"})
            DefaultSequenceList.AddObjectToList(new CSequence, CJString(name));
        for (const char* name : {"!None", "Effects/Particle Generators/stinger missiles"})
            ParticleGeneratorInfoList.AddObjectToList(new CParticleGeneratorInfo, CJString(name));
        CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
        for (const char* name : {"!None", "Extra Ball"}) {
            auto* type = new CPowerUpBase;
            type->ResetToDefault();
            types->AddObjectToList(type, CJString(name));
        }
        const auto gun = [types](const char* name, CShipAccessory* accessory, CShotAI* shot) {
            accessory->ResetToDefault();
            shot->ResetToDefault();
            static_cast<CAccessoryGunBasicDual*>(accessory)->m_pShotType = shot;
            auto* type = new CPowerUpAddAccessoryToShip;
            type->ResetToDefault();
            type->m_pShipAccessory = accessory;
            types->AddObjectToList(type, CJString(name));
        };
        gun("Laser Gun", new CAccessoryGunLaser, new CShotGunLaser);
        gun("Big Gun", new CAccessoryBigGun, new CShotBigGunMissile);
        gun("Stinger Gun", new CAccessoryStingerMissileGun, new CShotStingerMissile);
        const std::pair<const char*, CPowerUpBase*> carriers[] = {{"Ball Splitter", new CPowerUpGunBallSplitter},
                                                                  {"Freeze", new CPowerUpFreeze},
                                                                  {"Safety Bumper", new CPowerUpSaftyBumper},
                                                                  {"Ship Helper", new CPowerUpShipHelper},
                                                                  {"Fire Ball", new CPowerUpAddPlugInToBall}};
        for (const auto& [name, type] : carriers) {
            type->ResetToDefault();
            types->AddObjectToList(type, CJString(name));
        }
        auto* plugIn = new CBallPlugInType1;
        plugIn->ResetToDefault();
        static_cast<CPowerUpAddPlugInToBall*>(carriers[4].second)->m_pPlugIn = plugIn;
        return true;
    }();
    (void)s_Made;
}

std::unique_ptr<CObject> ReadObject(const std::string& text)
{
    CObjectStream stream;
    auto* buffer = new CMemFileBuf();
    buffer->OpenReadOnly(text.data(), uint32_t(text.size()));
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(true);
    std::unique_ptr<CObject> object(CObject::NewFromAsciiFile(&stream));
    if (stream.GetLoadHasFailed())
        return nullptr;
    return object;
}

std::unique_ptr<CBrickLayout> ReadLevel(const std::string& text)
{
    std::unique_ptr<CObject> object = ReadObject(text);
    return std::unique_ptr<CBrickLayout>(TemplateSafeCast<CBrickLayout>(object.release()));
}

// An expression tree: evaluated for no brick, described, written and read back whole.
void ExerciseExpression(CExpression* expression)
{
    CScriptingContext context(nullptr);
    CVariant value;
    expression->Evaluate(context, &value);
    value.GetString();
    CExpression::EvaluateToFloat(expression, context);
    CJString description;
    expression->GetDescription(description, nullptr);
    const std::string text = OrbFuzz::WriteObjectText(*expression, false);
    std::unique_ptr<CObject> again = ReadObject(text);
    OrbFuzz::Require(again != nullptr, "a written expression reads back");
    OrbFuzz::Require(OrbFuzz::WriteObjectText(*again, false) == text, "an expression read back writes the same text");
}

void Exercise(CBrickLayout* level, unsigned int depth)
{
    OrbFuzz::Require(level->GetFramesBeforeBrickLayer() <= CBrickLayout::kMaxFramesBeforeBrickLayer,
                     "the fast-forward before the brick layer is bounded");
    level->ResetPowerUpWeightsToDefault();
    level->GetPowerUp(level->GetPowerUpWeightTotal() / 2);
    level->GenerateUniqueBrickName(CJString());
    for (unsigned int i = 0; i < level->GetNumBricks(); ++i)
        if (CBrickBase* brick = level->GetBrick(i))
            level->FindBrickWithScriptingName(brick->GetScriptingName(), true);
    level->CaulculateCRCForBrickLayout(CBrickLayout::eWholeLevel);
    level->CaulculateCRCForBrickLayout(CBrickLayout::eBricksOnly);
    CRect rect;
    level->GetThumbnailCaptureRect(&rect);
    OrbFuzz::Require(rect.right - rect.left <= 616 && rect.bottom - rect.top <= 468, "the capture area is bounded");
    level->DecompressThumbnail();
    level->GetHasLevelBeenTested(nullptr);
    // Both decoration sets draw their composite (whatever sizes, scales, radii and nesting the
    // file holds, within bounded memory), answer hit tests and bounds, and group and ungroup.
    CFrame::SetDefaultGraphicBitDepth(32);
    for (unsigned int which : {0u, 2u}) {
        CDecorationSet* set = level->GetDecorationSet(which);
        if (!set)
            continue;
        set->GetCRCForThumbnail();
        CDecoration::CDrawParams params;
        const CFrame* composite = set->GetCompositFrame(&params);
        OrbFuzz::Require(composite && composite->GetWidth() <= 1600 && composite->GetHeight() <= 1200,
                         "the composite is bounded");
        set->FindDecorationAtPoint(CPoint(300, 200));
        CArrayPOD<CDecoration*> found;
        set->FindDecorationsInRect(&found, CRect(0, 0, 800, 600));
        for (uint32_t i = 0; i < found.GetCount(); ++i) {
            CRect bounds;
            found[i]->GetBoundingRect(&bounds);
        }
        if (found.GetCount() > 1 && depth == 0)
            set->Ungroup(set->Group(found));
        set->DeleteCacheFrame();
    }
    for (unsigned int i = 0; i < level->GetNumBrickLayerEffects() && depth < 4; ++i)
        if (CBrickLayout* effect = level->GetBrickLayerEffect(i))
            Exercise(effect, depth + 1);
}

}  // namespace

ORB_FUZZ_TARGET(level_file)
{
    if (size > 0x100000)
        return 0;
    OrbFuzz::Init();
    MakeLists();
    std::unique_ptr<CObject> object = ReadObject(std::string(reinterpret_cast<const char*>(data), size));
    if (auto* expression = TemplateSafeCast<CExpression>(object.get())) {
        ExerciseExpression(expression);
        return 0;
    }
    std::unique_ptr<CBrickLayout> level(TemplateSafeCast<CBrickLayout>(object.release()));
    if (!level)
        return 0;
    Exercise(level.get(), 0);
    // What a level writes reads back as a level that writes the same text.
    const std::string text = OrbFuzz::WriteObjectText(*level, false);
    std::unique_ptr<CBrickLayout> again = ReadLevel(text);
    OrbFuzz::Require(again != nullptr, "a written level reads back");
    OrbFuzz::Require(OrbFuzz::WriteObjectText(*again, false) == text, "a level read back writes the same text");
    return 0;
}

ORB_FUZZ_SEEDS(level_file)
{
    OrbFuzz::Init();
    MakeLists();
    CBrickLayout level;
    level.ResetToDefault();
    seeds.push_back(OrbFuzz::WriteObjectText(level, false));

    // A level with bricks, names, notes, a template of its own and a thumbnail blob.
    level.SetDisplayName(CJString("Seed"));
    level.m_Note1 = "No Rings";
    level.m_CaptureWidth = 200;
    level.m_CaptureCenter = CPoint(600, 590);
    level.m_NumberOfFramesToUpdateBeforeBrickLayer = 120;
    for (int i = 0; i < 3; ++i) {
        auto* brick = static_cast<CBrickBase*>(OrbFuzz::NewObjectOfClass(i == 1 ? "CBrickNHitSide" : "CBrickNormal"));
        brick->ResetToDefault();
        brick->m_StartPosition = CFPoint(40.0f * float(i), 24.0f);
        brick->SetScriptingName(CJString(i == 2 ? "Brick Layer 1" : ""));
        level.AddBrick(brick);
    }
    auto* effect = new CBrickLayout;
    effect->ResetToDefault();
    effect->SetDisplayName(CJString("Effect"));
    const auto* property = static_cast<CPropertyArrayProperty*>(
        CBrickLayout::SGetClassInfo()->FindPropertyByMember(&CBrickLayout::m_NumBrickLayerEffects));
    *reinterpret_cast<CBrickLayout**>(property->AddItem(AsInstanceData(&level))) = effect;
    static const unsigned char kJpegStart[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01};
    level.m_pCompressedThumbnail = new unsigned char[sizeof kJpegStart];
    std::copy(kJpegStart, kJpegStart + sizeof kJpegStart, level.m_pCompressedThumbnail);
    level.m_CompressedThumbnailSize = sizeof kJpegStart;
    seeds.push_back(OrbFuzz::WriteObjectText(level, false));

    // Expression trees as brick scripts carry them: numbers and texts in their short form, a
    // text node in full, lists, plain pointers and every kind of node.
    seeds.push_back(
        "CExpressionIfThen\n{\n\tCondition=CExpressionAnd\n\t{\n\t\tOperand A=1\n\t\tOperator=\n"
        "\t\tOperand B=2 apples\n\t}\n\tIf True=CExpressionMax\n\t{\n\t\tValues List=Array\n\t\t{\n"
        "\t\t\tItem Count=2\n\t\t\tValues=CExpressionNumber\n\t\t\t{\n\t\t\t\tValue=3\n\t\t\t}\n"
        "\t\t\tValues=CExpressionGetInteger\n\t\t\t{\n\t\t\t\tExpression=CExpressionScriptingText\n"
        "\t\t\t\t{\n\t\t\t\t\tText=12abc\n\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n"
        "\tIf False=CExpressionPartOfText\n\t{\n\t\tText=Hello there\n"
        "\t\tNumber Of Characters To Skip=-2\n\t\tNumber Of Characters To Include=1e3\n\t}\n}\n");
    seeds.push_back(
        "CExpressionConcatenate\n{\n\tOperand A=CExpressionAppendText\n\t{\n\t\tOperand A=Score: \n"
        "\t\tOperator=\n\t\tOperand B=CExpressionAsRomanNumerals\n\t\t{\n\t\t\tValue to Convert=1999\n"
        "\t\t}\n\t}\n\tOperator=\n\tOperand B=CExpressionScale\n\t{\n\t\tInput Value=CExpressionRandomFloat\n"
        "\t\t{\n\t\t\tMinumum (inclusive)=-1\n\t\t}\n\t\tMinumum Input Value=10\n"
        "\t\tMaximum Input Value=10\n\t\tClamp Output=0\n\t}\n}\n");
    seeds.push_back(
        "CExpressionIfBetweenInclusive\n{\n\tValue=CExpressionDivide\n\t{\n\t\tOperand A=-7\n"
        "\t\tOperand B=CExpressionModulo\n\t\t{\n\t\t\tOperand A=score\n\t\t\tOperand B=0.00001\n\t\t}\n"
        "\t}\n\tMinimum=CExpressionNot\n\t{\n\t}\n\tMaximum=CExpressionAsOffsetAngle0to360\n\t{\n"
        "\t\tInput Angle=CExpressionCountTextCharacters\n\t\t{\n\t\t\tOperand=12.5\n\t\t}\n"
        "\t\tOffset=90\n\t}\n}\n");
    {
        CExpressionIfLessThan tree;
        tree.ResetToDefault();
        delete tree.m_pOperandB;
        tree.m_pOperandB = new CExpressionScriptingText(CJString("Banana"));
        seeds.push_back(OrbFuzz::WriteObjectText(tree, false));
    }

    // The power-up bricks: an old level's "Which Power-up", the forced and disallowed lists and
    // an instant power-up gate with unlimited uses.
    seeds.push_back(
        "CBrickLayout\n{\n\tBricks=Array\n\t{\n\t\tItem Count=2\n"
        "\t\tBrick=CBrickPowerup\n\t\t{\n\t\t\tStyle Sheet=Power-Up\n\t\t\tWhich Power-up=Extra Ball\n"
        "\t\t\tForced Power-Ups=Array\n\t\t\t{\n\t\t\t\tForced Power-Up=Extra Ball\n\t\t\t}\n"
        "\t\t\tDisallowed Level Breakers=1\n\t\t\tDisallowed Power-Ups=Array\n\t\t\t{\n"
        "\t\t\t\tDisallowed=Extra Ball\n\t\t\t}\n\t\t}\n"
        "\t\tBrick=CBrickInstantPowerUp\n\t\t{\n\t\t\tStyle Sheet=Instant Power-Up\n"
        "\t\t\tMaximum Uses=Unlimited\n\t\t\tPower-Up=Extra Ball\n\t\t}\n\t}\n}\n");

    // A level that gives the guns at round start, forbids the freeze and drops the carrier types
    // from power-up bricks and an instant gate.
    seeds.push_back(
        "CBrickLayout\n{\n\tAutomatic Power Ups=Array\n\t{\n\t\tItem Count=2\n\t\tAutomatic=Laser Gun\n"
        "\t\tAutomatic=Stinger Gun\n\t}\n\tDisallow Automatic Power-Ups=1\n\tDisallowed Power-Ups=Array\n\t{\n"
        "\t\tDisallowed=Freeze\n\t}\n\tBricks=Array\n\t{\n\t\tItem Count=2\n"
        "\t\tBrick=CBrickPowerup\n\t\t{\n\t\t\tStyle Sheet=Power-Up\n\t\t\tForced Power-Ups=Array\n\t\t\t{\n"
        "\t\t\t\tForced Power-Up=Safety Bumper\n\t\t\t\tForced Power-Up=Ship Helper\n"
        "\t\t\t\tForced Power-Up=Ball Splitter\n\t\t\t\tForced Power-Up=Big Gun\n\t\t\t}\n\t\t}\n"
        "\t\tBrick=CBrickInstantPowerUp\n\t\t{\n\t\t\tStyle Sheet=Instant Power-Up\n"
        "\t\t\tMaximum Uses=3\n\t\t\tPower-Up=Fire Ball\n\t\t}\n\t}\n}\n");
    // Power-up type files of the gun, plug-in and carrier classes, with their nested accessory,
    // shot and plug-in objects (read whole, then set aside: they are no level).
    for (unsigned int i = 1; i < CPowerUpTypeArray::Instance()->GetNumItems(); ++i)
        if (CPowerUpBase* type = CPowerUpTypeArray::Instance()->GetObject(i);
            type && type->GetClassInfo() != CPowerUpBase::SGetClassInfo())
            seeds.push_back(OrbFuzz::WriteObjectText(*type, false));

    // Decorations in both sets: decals (an old "Image" key among them), a blurred shape, a
    // nested group, an oversized set.
    CBrickLayout decorated;
    decorated.ResetToDefault();
    decorated.SetDisplayName(CJString("Decorated"));
    for (unsigned int which : {0u, 2u}) {
        CDecorationSet* set = decorated.GetDecorationSet(which);
        if (!set)
            continue;
        auto* decal = new CDecal;
        decal->ResetToDefault();
        decal->SetPositionXY(120.0f, 90.0f);
        decal->m_ScaleX = 1.5f;
        decal->m_Rotation = 30.0f;
        decal->m_Mirror = true;
        decal->m_BlurRadius = 4.0f;
        set->Add(decal);
        auto* shape = new CDecorationShape;
        shape->ResetToDefault();
        shape->SetPositionXY(300.0f, 200.0f);
        shape->m_BlurRadius = 12.0f;
        set->Add(shape);
        auto* group = new CDecorationGroup;
        group->ResetToDefault();
        auto* inner = new CDecorationGroup;
        inner->ResetToDefault();
        auto* innerShape = new CDecorationShape;
        innerShape->ResetToDefault();
        innerShape->SetPositionXY(500.0f, 400.0f);
        inner->AddToBottom(innerShape);
        group->AddToBottom(inner);
        auto* groupDecal = new CDecal;
        groupDecal->ResetToDefault();
        group->AddToBottom(groupDecal);
        set->Add(group);
        set->m_Size = which == 0 ? CPoint(800, 600) : CPoint(2000, 100);
    }
    std::string text = OrbFuzz::WriteObjectText(decorated, false);
    seeds.push_back(text);
    const std::string image = "Image Source=CFrameFrameSelector";
    if (const size_t at = text.find(image); at != std::string::npos) {
        const size_t end = text.find('}', at);
        text.replace(at, end + 1 - at, "Image=Some Old Frame");
        seeds.push_back(text);
    }

    // The scripted starter levels: a keystone and its gates, hit-counting tops with dot
    // printers, and a state machine broadcasting to a row of sequences; a shuttling row, bricks
    // drifting between points with one blended between them, bricks orbiting a named brick, one
    // following a path polygon and one mimicking it mirrored; a switch that reveals a hidden row
    // and counts on its face, speed-up posts, a position marker that drops a capsule after 20 s and
    // a brick whose script runs a particle system of the list; magnets, rails, nudges, deflectors,
    // a ball factory and floating balls; the gold rings of Vessa Shallows 2 and Korrin Deep 3.
    for (const char* level :
         {"Resources/Rounds/Vessa Shallows/Level 2.Orbalith", "Resources/Rounds/Korrin Deep/Level 2.Orbalith",
          "Resources/Rounds/Korrin Deep/Level 1.Orbalith", "Resources/Main Menu Start.Orbalith",
          "Resources/Rounds/Vessa Shallows/Level 1.Orbalith", "Resources/Rounds/Korrin Deep/Level 3.Orbalith",
          "Resources/Rounds/Vessa Shallows/Level 3.Orbalith"})
        seeds.push_back(OrbFuzz::ReadHostFile(OrbFuzz::ShippedDataPath(level)));
    // A factory with its template and a shutdown brick, a trapped ball, a teleporter pair and a
    // speed changer are in the levels above; the splitter stands in Vessa Shallows 3.
    seeds.push_back(
        OrbFuzz::ReadHostFile(OrbFuzz::ShippedDataPath("Resources/Rounds/Vessa Shallows/Level 3.Orbalith")));
    // Brick variables (two names differing in case) and a script holding every plug-in of the
    // variables, the utilities, hide and reveal and the speed-up kinds, with an expression
    // tester listing every game-state expression, on a switch beside a position marker.
    {
        CBrickLayout scripted;
        scripted.ResetToDefault();
        auto* lever = static_cast<CBrickBase*>(OrbFuzz::NewObjectOfClass("CBrickSwitch"));
        lever->ResetToDefault();
        lever->SetScriptingName(CJString("Lever"));
        CVariant count;
        count.SetInteger(3);
        CLocalVariables::SetLocalVariable(lever, CJString("Count"), &count);
        count.SetString(CJString("three"));
        CLocalVariables::SetLocalVariable(lever, CJString("Name"), &count);
        for (const char* kind :
             {"CSetLocalVariable", "CSetForeignVariable", "CBrickPlugInDisplayValue", "CBrickPlugInExpressionTester",
              "CBrickPlugInDropPowerup", "CBrickPlugInDestroyBricksNearPoint", "CBrickPlugInSpawnFloatingText",
              "CBrickPlugInHideAndRevealAfterDelay", "CBrickPlugInHide", "CBrickPlugInReveal", "CBrickPlugInSpeedUp",
              "CBrickPlugInPoisoned"}) {
            auto* plugIn = static_cast<CBrickPlugIn*>(OrbFuzz::NewObjectOfClass(kind));
            plugIn->ResetToDefault();
            lever->GetScriptRoot()->Append(plugIn);
            if (std::string(kind) != "CBrickPlugInExpressionTester")
                continue;
            // The tester lists every game-state expression and the variable readers.
            const auto* list =
                static_cast<CPropertyArrayProperty*>(plugIn->GetClassInfo()->FindProperty("Expressions"));
            for (const char* expression : {"CExpressionPlayerName",
                                           "CExpressionRingsCollectedOnThisLevel",
                                           "CExpressionTimesBallBouncedOffShip",
                                           "CExpressionScore",
                                           "CExpressionLivesLeft",
                                           "CExpressionSecondsSinceLevelStarted",
                                           "CExpressionFormatedTimeSinceLevelStarted",
                                           "CExpressionBallSpeed",
                                           "CExpressionBallAngle",
                                           "CExpressionNumberOfBallsInPlay",
                                           "CExpressionNumberOfMovingBallsInPlay",
                                           "CExpressionNumberOfPlayerShips",
                                           "CExpressionNumberOfBricksOfStyle",
                                           "CExpressionNumberOfRequiredBricksLeft",
                                           "CExpressionNumberOfBricksWithName",
                                           "CExpressionBrickWithNameExists",
                                           "CExpressionBrickXPosition",
                                           "CExpressionBrickYPosition",
                                           "CExpressionBrickStartingXPosition",
                                           "CExpressionBrickStartingYPosition",
                                           "CExpressionDistanceBetweenPoints",
                                           "CExpressionBricksNearPosition",
                                           "CExpressionThisBricksName",
                                           "CExpressionRecallButtonPressed",
                                           "CExpressionFireButtonPressed",
                                           "CExpressionLocalVariable",
                                           "CExpressionForeignVariable"}) {
                CObject* node = OrbFuzz::NewObjectOfClass(expression);
                node->ResetToDefault();
                *reinterpret_cast<CObject**>(list->AddItem(AsInstanceData(plugIn))) = node;
            }
        }
        scripted.AddBrick(lever);
        auto* marker = static_cast<CBrickBase*>(OrbFuzz::NewObjectOfClass("CBrickPositionMarker"));
        marker->ResetToDefault();
        scripted.AddBrick(marker);
        seeds.push_back(OrbFuzz::WriteObjectText(scripted, false));
    }
    // Slot machines with the level's lottery lists: one list naming a type the lists lack beside
    // an empty slot, and an empty one; the machines start off, at random and past the list.
    {
        CBrickLayout slots;
        slots.ResetToDefault();
        CLotteryLists* lists = CLotteryLists::ForLevel(&slots);
        for (const char* group : {"Slots", "Empty"}) {
            auto* list = new CLotteryList;
            list->ResetToDefault();
            list->m_GroupName = CJString(group);
            const unsigned int entries[] = {CPowerUpTypeArray::Instance()->Find("Fire Ball"), 0};
            if (std::string(group) == "Slots")
                list->SetPowerups(entries, 2);
            InsertOwned(lists, &CLotteryLists::m_NumLists, &CLotteryLists::m_pLists, lists->m_NumLists, list);
        }
        for (unsigned int start : {CBrickLottery::kStartOff, CBrickLottery::kRandom, 99u}) {
            auto* machine = new CBrickLottery;
            machine->ResetToDefault();
            machine->m_PowerUpListStartIndex = start;
            slots.AddBrick(machine);
        }
        std::string text = OrbFuzz::WriteObjectText(slots, false);
        const std::string fireBall = "Powerup=Fire Ball";
        if (const size_t at = text.find(fireBall); at != std::string::npos)
            text.replace(at, fireBall.size(), "Powerup=Jackpot");
        seeds.push_back(text);
    }
    // The special weapons' types as their files carry them: shots and plug-ins owned two deep,
    // a colour, frame items.
    CPowerUpProbe probe;
    probe.ResetToDefault();
    probe.m_pBallPlugIn = new CBallPlugInProbe;
    probe.m_pBallPlugIn->ResetToDefault();
    probe.m_pBallPlugIn->m_pShotType = new CShotProbe;
    probe.m_pBallPlugIn->m_pShotType->ResetToDefault();
    seeds.push_back(OrbFuzz::WriteObjectText(probe, false));
    CPowerUpNuclearBeam beam;
    beam.ResetToDefault();
    beam.m_pShotType = new CShotNuclearBeam;
    beam.m_pShotType->ResetToDefault();
    seeds.push_back(OrbFuzz::WriteObjectText(beam, false));
    CPowerUpAddPlugInToBall carrier;
    carrier.ResetToDefault();
    carrier.m_pPlugIn = new CPowerUpLaserSight;
    carrier.m_pPlugIn->ResetToDefault();
    seeds.push_back(OrbFuzz::WriteObjectText(carrier, false));
    // The enemies and prizes: a spaceship with a poison to clone and a bomb, a harmless slayer,
    // a goal, a brick carrying a space starfish.
    {
        CBrickLayout enemies;
        enemies.ResetToDefault();
        auto* ship = static_cast<CBrickPoisonousSpaceship*>(OrbFuzz::NewObjectOfClass("CBrickPoisonousSpaceship"));
        ship->ResetToDefault();
        ship->m_pBrickPlugInToClone = static_cast<CBrickPlugIn*>(OrbFuzz::NewObjectOfClass("CBrickPlugInPoisoned"));
        ship->m_pBrickPlugInToClone->ResetToDefault();
        ship->m_BombReloadYOffset = 12;
        ship->m_SecondsToReload = 1.5f;
        auto* slayer = static_cast<CBrickSlayer*>(OrbFuzz::NewObjectOfClass("CBrickSlayer"));
        slayer->ResetToDefault();
        slayer->m_DestructionEnabled = false;
        auto* goal = static_cast<CBrickBase*>(OrbFuzz::NewObjectOfClass("CBrickStarfishGoal"));
        goal->ResetToDefault();
        auto* carrierBrick = static_cast<CBrickBase*>(OrbFuzz::NewObjectOfClass("CBrickNormal"));
        carrierBrick->ResetToDefault();
        auto* starfish = static_cast<CBrickPlugInStarFish*>(OrbFuzz::NewObjectOfClass("CBrickPlugInStarFish"));
        starfish->ResetToDefault();
        starfish->m_pAnimation = static_cast<CFrameSelector*>(OrbFuzz::NewObjectOfClass("CSyncWithBrickFrameSelector"));
        starfish->m_pAnimation->ResetToDefault();
        starfish->m_pAnimation->SetImageByName(CJString("Starfish4 Space"));
        carrierBrick->GetScriptRoot()->Append(starfish);
        for (CBrickBase* brick : {static_cast<CBrickBase*>(ship), static_cast<CBrickBase*>(slayer), goal, carrierBrick})
            enemies.AddBrick(brick);
        seeds.push_back(OrbFuzz::WriteObjectText(enemies, false));
    }
}
