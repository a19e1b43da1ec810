// Bricks with their scripts from outside (downloaded or user levels): the text form of any brick
// class named by the first line, with the script root's plug-in slots, nested containers and
// class names that the game lacks; and the binary form of a normal brick. What reads is written,
// copied and bound to a sprite for one step, so the script tree is walked as a round walks it.
#include <cstring>
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "game/bricks/BrickKinds.h"
#include "game/script/BrickPlugInWaits.h"
#include "game/script/ScriptActions.h"
#include "game/script/ScriptTriggers.h"
#include "game/core/LayeredSprite.h"
#include "object/ClassInfoList.h"
#include "object/ObjectStream.h"
#include "runtime/MemFile.h"

namespace {

// The class the first line names, when it is a brick class (style sheets and the rest of the
// game's classes have readers of their own).
bool NamesABrickClass(const uint8_t* data, size_t size)
{
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data, '\n', size < 80 ? size : 80));
    if (!end)
        return false;
    std::string name(reinterpret_cast<const char*>(data), size_t(end - data));
    while (!name.empty() && (name.back() == '\r' || name.back() == ' ' || name.back() == '\t'))
        name.pop_back();
    CClassInfo* record = GetClassInfoList()->Find(name.c_str(), nullptr);
    return record && !record->IsAbstract() && record->IsA(CBrickBase::SGetClassInfo());
}

void Exercise(CBrickBase* brick, bool references)
{
    OrbFuzz::WriteObjectText(*brick, references);
    std::unique_ptr<CObject> copy(brick->CloneObject(__FILE__, __LINE__));
    auto* bound = static_cast<CBrickBase*>(copy.release());
    if (!bound)
        return;
    CLayeredSprite sprite;  // owns the copy from here on
    bound->Initialize(&sprite);
    bound->Update(&sprite, 0);
    CBrickBase::CDestroyParams params;
    bound->Destroy(&params);
}

}  // namespace

ORB_FUZZ_TARGET(brick_script)
{
    if (size > 0x100000)
        return 0;
    if (NamesABrickClass(data, size)) {
        unsigned char* copy = new unsigned char[size ? size : 1];
        std::copy(data, data + size, copy);
        CJString error;
        std::unique_ptr<CObject> object(CObject::NewAndLoad(new CMemFileBuf(copy, uint32_t(size), true), 0, nullptr,
                                                            false, true, false, &error, true));
        if (auto* brick = TemplateSafeCast<CBrickBase>(object.get()))
            Exercise(brick, false);
        return 0;
    }
    CBrickNormal brick;
    brick.ResetToDefault();
    CObjectStream stream;
    CMemFileBuf* buffer = new CMemFileBuf();
    if (size)
        buffer->Write(data, uint32_t(size));
    buffer->SeekAbsolute(0);
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(true);
    if (brick.ReadBin(&stream) && !stream.GetLoadHasFailed())
        Exercise(&brick, false);
    return 0;
}

ORB_FUZZ_SEEDS(brick_script)
{
    CBrickNormal normal;
    normal.ResetToDefault();
    normal.SetScriptingName(CJString("Door"));
    normal.m_StartPosition = CFPoint(12.5f, -3.0f);
    auto* inner = new CBrickPlugInSimultaneous;
    inner->AddPlugIn(new CBrickPlugInSimultaneous);
    normal.GetScriptRoot()->AddPlugIn(inner);
    normal.GetScriptRoot()->AddPlugIn(nullptr);
    seeds.push_back(OrbFuzz::WriteObjectText(normal, false));
    seeds.push_back(OrbFuzz::WriteObjectBinary(normal, false));
    CBrickNHitSide multiHit;
    multiHit.ResetToDefault();
    multiHit.m_HitCount = 2;
    multiHit.m_PartialHitAccumulation = 0.5f;
    seeds.push_back(OrbFuzz::WriteObjectText(multiHit, false));
    CBrickOnOff detonator;
    detonator.ResetToDefault();
    detonator.m_Activated = true;
    seeds.push_back(OrbFuzz::WriteObjectText(detonator, false));
    // Every container, wait, trigger, action and position kind in one script, with a fast
    // forward inside a fast forward and actions that message their own brick.
    CBrickNormal scripted;
    scripted.ResetToDefault();
    scripted.SetScriptingName(CJString("Self"));
    auto* fast = new CBrickPlugInFastForward;
    fast->m_Speed = CBrickPlugInFastForward::kMaxSpeed;
    auto* nested = new CBrickPlugInFastForward;
    nested->m_Speed = CBrickPlugInFastForward::kMaxSpeed;
    nested->AddPlugIn(new CBrickPlugInWaitXSeconds);
    fast->AddPlugIn(nested);
    scripted.GetScriptRoot()->AddPlugIn(fast);
    auto* sequence = new CBrickPlugInRandomOrderSequence;
    sequence->AppendStep(new CBrickPlugInWaitForMessage);
    sequence->AppendStep(new CBrickPlugInWaitForExpression);
    sequence->AppendStep(new CBrickPlugInWaitForBrickToBeDestroyed);
    sequence->AppendStep(new CBrickPlugInWaitForMultipleHits);
    scripted.GetScriptRoot()->AddPlugIn(sequence);
    auto* branch = new CBrickPlugInIf;
    branch->m_pThen = new CBrickPlugInDestroySelfIfOffScreen;
    branch->m_pElse = new CBrickPlugInSequence;
    scripted.GetScriptRoot()->AddPlugIn(branch);
    scripted.GetScriptRoot()->AddPlugIn(new CBrickPlugInStateMachine);
    auto* onDestroyed = new CBrickPlugInTriggerActionWhenDestroyed;
    auto* send = new CActionSendMessage;
    send->m_Message = CJString("BrickDestroyed");
    send->m_BrickToSendTo.m_Name = CJString("Self");
    auto* actions = new CActionShuffledSequence;
    actions->AddAction(send);
    actions->AddAction(new CActionBroadcastMessage);
    actions->AddAction(new CActionPlaySound);
    actions->AddAction(new CAdvanceToNextItemInSequence);
    actions->AddAction(new CActionRandomAction);
    onDestroyed->m_pAction = actions;
    scripted.GetScriptRoot()->AddPlugIn(onDestroyed);
    auto* onHit = new CBrickPlugInTriggerActionWhenHit;
    onHit->m_pAction = new CActionSimultaneousActions;
    scripted.GetScriptRoot()->AddPlugIn(onHit);
    auto* every = new CBrickPlugInTriggerActionEveryXSeconds;
    every->m_TimeToWait = 0.0f;
    every->m_RepeatLimit = 0;
    every->m_pAction = new CActionDisplayTutialPage;
    scripted.GetScriptRoot()->AddPlugIn(every);
    scripted.GetScriptRoot()->AddPlugIn(new CBrickPlugInDestroySelf);
    scripted.GetScriptRoot()->AddPlugIn(new CBrickPlugInDeleteSelf);
    seeds.push_back(OrbFuzz::WriteObjectText(scripted, false));
    seeds.push_back(OrbFuzz::WriteObjectBinary(scripted, false));
    // A script naming a plug-in kind the game does not have.
    seeds.push_back(
        "CBrickExploder\r\n{\r\n\tPlugIns=CBrickPlugInSimultaneous\r\n\t{\r\n\t\tSimultaneous PlugIns=Array\r\n"
        "\t\t{\r\n\t\t\tSimultaneous PlugIn=CBrickPlugInWaitForever\r\n\t\t\t{\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n}\r\n");
}
