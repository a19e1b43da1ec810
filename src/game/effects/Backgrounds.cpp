// Backgrounds' stand-in: records without properties, an empty list, no music.
#include "game/effects/Backgrounds.h"

#include "game/core/StandInClass.h"

// Registers the three classes for persistence and gives them fixed answers: no shadows, no music,
// and yes to each dirty-rect question. One shared list object serves lookups by name.
IMPLEMENT_PERSISTENT_CLASS(CBackgroundDefinition, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CMusicPicker, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CMusicPickerDefault, 1.0f)

ORB_STAND_IN_CLASS_MEMBERS(CBackgroundDefinition)
bool CBackgroundDefinition::GetDrawShadows(CColor*) const { return false; }
bool CBackgroundDefinition::GetMidGroundSequenceCanBeDirtyRectOptimized() const { return true; }
bool CBackgroundDefinition::GetForegroundSequenceCanBeDirtyRectOptimized() const { return true; }
bool CBackgroundDefinition::GetForeground2SequenceCanBeDirtyRectOptimized() const { return true; }

CBackgroundDefinitionList* CBackgroundDefinitionList::Instance()
{
    // Built on the first call and shared by later callers, who must not delete it.
    static CBackgroundDefinitionList s_List;
    return &s_List;
}

CBackgroundDefinition* CBackgroundDefinitionList::FindByName(const char* name)
{
    // NotFound is tested before GetObject, so an unknown name gives null instead of reaching the
    // list as an index.
    const unsigned int index = Find(name);
    return index == NotFound ? nullptr : GetObject(index);
}

ORB_STAND_IN_CLASS_MEMBERS(CMusicPicker)
CMusicMixerData* CMusicPicker::GetMusicMixerData(CBackgroundDefinition*) { return nullptr; }

ORB_STAND_IN_CLASS_MEMBERS(CMusicPickerDefault)
