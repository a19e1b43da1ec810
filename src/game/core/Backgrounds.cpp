// Background definitions, their sprite generators and list, and the music pickers.
#include "game/core/Backgrounds.h"

#include "game/core/BackgroundSprite.h"
#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/core/MusicMixer.h"
#include "game/core/Playfield.h"
#include "image/FrameList.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "sound/Jukebox.h"

// Describes background definitions to the property system, fills the playfield's sprite lists from
// their generators, and supplies the music record for a level. A definition takes its brick folder
// name from its place in the list, so the naming is tried after reading and again after the list
// has loaded the item. Generators hold prototypes that are cloned for each sprite and stay
// untouched themselves. The music pickers share one call: the default one hands out the
// background's own record, while the other two build a record and keep ownership of it.
IMPLEMENT_PERSISTENT_CLASS(CBackgroundSpriteGenerator, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBackgroundDefinition, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CMusicPicker, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CMusicPickerDefault, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CMusicPickerNoMusic, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CMusicPickerChooseMusic, 1.0f)

const CCodeStringTable LayerTable[] = {
    {0, "Foreground Sprites", nullptr},
    {1, "Midground Sprites", nullptr},
    {2, "Background Sprites", nullptr},
    {3, "WayBackground Sprites", nullptr},
    {0, nullptr, nullptr},
};
// The codes equal the values of CBackgroundSpriteGenerator::CLayer, because m_Layer is compared
// with them in EditorDraw and switched on in GetEffectListForLayer.
CCodeTableList LayerTableList(LayerTable);

// ======================================================================================
// Sprite generators
// ======================================================================================

void CBackgroundSpriteGenerator::AddProperties()
{
    using C = CBackgroundSpriteGenerator;
    auto d = Declare<C>();
    d.PObject("Type", &C::m_pType);
    d.Uint("Count", &C::m_Count);
    d.List("Layer", &C::m_Layer, &LayerTableList);
}

CBackgroundSpriteGenerator::CBackgroundSpriteGenerator() { InitProperties(); }
CBackgroundSpriteGenerator::~CBackgroundSpriteGenerator() { FreeProperties(); }

// ======================================================================================
// Definitions
// ======================================================================================

void CBackgroundDefinition::AddProperties()
{
    using C = CBackgroundDefinition;
    auto d = Declare<C>();
    d.Bool("Draw Shadows", &C::m_DrawShadows);
    d.Bool("Draw Shadows If Background Is Colored", &C::m_DrawShadowsIfBackgroundIsColored);
    d.Point("Shadow Offset", &C::m_ShadowOffset).Default(10, 10);
    // The layer entries from here to the background image are declared from front to back. The
    // read-only flags among them mark where sprites and playfield lie between the images, so a new
    // layer belongs at its depth.
    d.List("Layers/Foreground Image2", &C::m_ForegroundImage2, &DefaultFrameList);
    d.List("Layers/Foreground Image", &C::m_ForegroundImage, &DefaultFrameList)
        .Description("This image is infront of everything including the playfield and the ship");
    d.Bool("Layers/Foreground Sprites", &C::m_ForegroundSprites).Editable(eEditableDisabled);
    d.Bool("Layers/Playfield", &C::m_Playfield).Editable(eEditableDisabled);
    d.Bool("Layers/Midground Sprites", &C::m_MidgroundSprites).Editable(eEditableDisabled);
    d.List("Layers/Midground Image", &C::m_MidgroundImage, &DefaultSequenceList)
        .Description("This image is behind the playfield but in front of the background sprites");
    d.Bool("Layers/Background Sprites", &C::m_BackgroundSprites).Editable(eEditableDisabled);
    d.Bool("Layers/WayBackground Sprites", &C::m_WayBackgroundSprites).Editable(eEditableDisabled);
    d.List("Layers/Background Image", &C::m_BackgroundImage, &DefaultFrameList)
        .Description("This image is behind everything including the background sprites");
    d.Bool("Layers/Show Scoreboard", &C::m_ShowScoreboard).Default(true);
    d.PObject("Music Tracks", &C::m_pMusicTracks)
        .DefaultClass(CMusicMixerData::SGetClassInfo())
        .FixedClass()
        .HideDelete()
        .ShowEditorInline();
    // Generators lie by value in one array, with count and capacity in their own fields. The
    // bricks below are an array of pointers instead, since each may be of a different brick class.
    d.ObjectArray("Sprites/Sprite Generators", &C::m_NumSpriteGenerators, &C::m_pSpriteGenerators)
        .Capacity(&C::m_SpriteGeneratorsCapacity);
    d.PropertyArray("Bricks/Every Level Brick", &C::m_NumEveryLevelBricks, &C::m_pEveryLevelBricks,
                    CPObjectElement<CBrickBase>("m_EveryLevelBricks"))
        .Capacity(&C::m_EveryLevelBricksCapacity);
    d.List("Example Brick Sequence", &C::m_ExampleBrickSequence, &DefaultSequenceList);
}

CBackgroundDefinition::CBackgroundDefinition() { InitProperties(); }
CBackgroundDefinition::~CBackgroundDefinition() { FreeProperties(); }

bool CBackgroundDefinition::GetForegroundSequenceCanBeDirtyRectOptimized() const { return m_ShowScoreboard; }

bool CBackgroundDefinition::GetForeground2SequenceCanBeDirtyRectOptimized() const { return true; }

// Index 0 stands for no midground and is static. Otherwise the scoreboard must show and the
// sequence must have fewer than two frames; a sequence that can't be had counts as static too.
bool CBackgroundDefinition::GetMidGroundSequenceCanBeDirtyRectOptimized() const
{
    if (m_MidgroundImage == 0)
        return true;
    if (!m_ShowScoreboard)
        return false;
    CSequence* midground = DefaultSequenceList.GetObject(m_MidgroundImage);
    return !midground || midground->GetTotalFrames() < 2;
}

bool CBackgroundDefinition::GetDrawShadows(const CColor&) const { return false; }

void CBackgroundDefinition::EditorDraw(CFrameInterface* frame, unsigned int layer)
{
    for (unsigned int i = 0; i < m_NumSpriteGenerators; ++i) {
        CBackgroundSpriteGenerator& generator = m_pSpriteGenerators[i];
        if (generator.m_Layer == layer && generator.m_pType)
            generator.m_pType->EditorDraw(nullptr, frame);
    }
}

// The numbering runs the opposite way to the layer codes: code 0, the foreground, goes to list 3
// and code 2 to list 1. Code 3 and unknown codes share list 0.
unsigned int CBackgroundDefinition::GetEffectListForLayer(unsigned int layer)
{
    switch (layer) {
    case CBackgroundSpriteGenerator::eForegroundSprites: return CPlayfield::kEffectList3;
    case CBackgroundSpriteGenerator::eMidgroundSprites: return CPlayfield::kEffectList2;
    case CBackgroundSpriteGenerator::eBackgroundSprites: return CPlayfield::kEffectList1;
    default: return CPlayfield::kEffectList0;
    }
}

void CBackgroundDefinition::CreateBackgroundSprites(CPlayfield* playfield, unsigned int detailLevel)
{
    // Detail levels other than 2 add nothing, so a caller needs no test of its own.
    if (!playfield || detailLevel != 2)
        return;
    for (unsigned int i = 0; i < m_NumSpriteGenerators; ++i) {
        const CBackgroundSpriteGenerator& generator = m_pSpriteGenerators[i];
        if (!generator.m_pType)
            continue;
        CSpriteList* list = playfield->GetSpriteByNumber(GetEffectListForLayer(generator.m_Layer));
        for (unsigned int n = 0; n < generator.m_Count; ++n) {
            // The limit is tested against the list's present length before each clone. A full list
            // ends only this generator's loop, as the next generator may fill another layer.
            if (!CPlayLimits::MayHoldAnother(CPlayLimits::eCreatures, list->GetCount()))
                break;
            auto* copy = static_cast<CSpriteAIBackground*>(generator.m_pType->CloneObject(__FILE__, __LINE__));
            if (!copy)
                break;
            // The clone is made before the sprite, so a failed clone leaves no sprite without a
            // behaviour behind.
            auto* sprite = new CLayeredSprite;
            sprite->m_Flags |= CSprite::kNotInDemoStream;
            sprite->AttachAI(copy);
            list->AddToEnd(sprite);
        }
    }
}

void CBackgroundDefinition::AutoSelectBrickFolderName()
{
    // A name already found is kept, which makes repeated calls harmless.
    if (m_BrickFolderName.ContainsSomething())
        return;
    CBackgroundDefinitionList* list = CBackgroundDefinitionList::Instance();
    const unsigned int index = list->GetObjectIndexForPObject(this);
    // While the object is still being read the list may not hold it yet. The names then stay
    // empty, and CBackgroundDefinitionList::Load calls again once the item is in place.
    if (index == CVirtualArray::NotFound)
        return;
    CJString folder;
    CJString fileName;
    CBackgroundDefinitionList::GetNamesForItem(list->GetJString(index), &folder, &fileName);
    // Only non-empty parts are copied, so an item without a folder leaves the brick folder name
    // empty and a later call tries again.
    if (folder.ContainsSomething())
        m_BrickFolderName = folder;
    if (fileName.ContainsSomething())
        m_FileName = fileName;
}

void CBackgroundDefinition::PostReadCleanUp(CGenericTypedCObjectPointer* holder)
{
    // The base class finishes its own clean-up before the names are looked up.
    CObject::PostReadCleanUp(holder);
    AutoSelectBrickFolderName();
}

// ======================================================================================
// The list
// ======================================================================================

CBackgroundDefinitionList* CBackgroundDefinitionList::Instance()
{
    static CBackgroundDefinitionList s_List;
    return &s_List;
}

CBackgroundDefinition* CBackgroundDefinitionList::FindByName(const char* name)
{
    const unsigned int index = Find(name);
    // The index is tested first, because NotFound is not an item that GetObject could be asked
    // for.
    return index == NotFound ? nullptr : GetObject(index);
}

void CBackgroundDefinitionList::Load(unsigned int i)
{
    CObjectArrayTemplate<CBackgroundDefinition, CBackgroundDefinitionExtension>::Load(i);
    // The base load can leave the item without an object, and an index past the end has no item,
    // so both are tested before the definition is named.
    if (i < m_Items.GetCount() && m_Items[i]->m_pObject)
        m_Items[i]->m_pObject->AutoSelectBrickFolderName();
}

// Splits twice: first into folder path and file name, then the folder path into its last part. An
// item whose last folder is "Space" thus yields "Space", which the table turns into "Chrome Blue";
// a folder not in the table keeps its own name.
void CBackgroundDefinitionList::GetNamesForItem(const CJString& item, CJString* brickFolder, CJString* fileName)
{
    CJString folder;
    CJString::SplitPathName(item, &folder, fileName);
    CJString::SplitPathName(folder, nullptr, brickFolder);
    static const char* const kColourSets[][2] = {
        {"Quenzara", "Red"}, {"Space", "Chrome Blue"}, {"Tech", "Purple Bricks"}, {"Water", "Yellow"}};
    for (const auto& pair : kColourSets)
        if (brickFolder->CompareNoCase(pair[0]) == 0) {
            *brickFolder = CJString(pair[1]);
            // Stopping at the first match keeps the replaced name from being compared with the
            // remaining pairs.
            break;
        }
}

// CompareNoCase gives 0 for equal names, so the negations mean a match. Either name is enough:
// "Chrome Blue" finds a definition in the folder "Space", as the comparison uses the mapped name.
unsigned int CBackgroundDefinitionList::FindForBrickFolder(const CJString& folder)
{
    for (unsigned int i = 0; i < GetNumItems(); ++i) {
        CJString brickFolder;
        CJString fileName;
        GetNamesForItem(GetJString(i), &brickFolder, &fileName);
        if (!brickFolder.CompareNoCase(folder) || !fileName.CompareNoCase(folder))
            return i;
    }
    return NotFound;
}

// ======================================================================================
// Music pickers
// ======================================================================================

namespace {

// Releases the previous record, then makes the new one: switch time 3.0 s (not the record's
// default), the full and medium mixes one song, the ambient mix another.
CMusicMixerData* ReplaceRecord(CMusicMixerData** record, unsigned int mixSong, unsigned int ambientSong)
{
    // A pointer answered by an earlier call dies here, so callers must not keep it across a new
    // request. On the first call the record is null and the delete does nothing.
    delete *record;
    auto* data = new CMusicMixerData;
    // The defaults go in first, since they would otherwise overwrite the values set below.
    data->ResetToDefault();
    data->m_NumSecondsToSwitch = 3.0f;
    data->m_FullMixSong = mixSong;
    data->m_MedMixSong = mixSong;
    data->m_AmbientSong = ambientSong;
    *record = data;
    return data;
}

unsigned int FindSong(const char* name) { return CJukeBox::PlayList.FindNoFail(name, CVirtualArray::NotFound); }

}  // namespace

void CMusicPicker::AddProperties() {}
CMusicPicker::CMusicPicker() { InitProperties(); }
CMusicPicker::~CMusicPicker() { FreeProperties(); }

void CMusicPickerDefault::AddProperties() {}
CMusicPickerDefault::CMusicPickerDefault() { InitProperties(); }
CMusicPickerDefault::~CMusicPickerDefault() { FreeProperties(); }

CMusicMixerData* CMusicPickerDefault::GetMusicMixerData(CBackgroundDefinition* background)
{
    // This record belongs to the background, unlike those of the other pickers, so it lives as
    // long as the definition does and this picker has nothing to delete.
    return background ? background->m_pMusicTracks : nullptr;
}

void CMusicPickerNoMusic::AddProperties() {}
CMusicPickerNoMusic::CMusicPickerNoMusic() { InitProperties(); }

CMusicPickerNoMusic::~CMusicPickerNoMusic()
{
    // The record is not a declared property, so it is deleted by hand here before the properties
    // are freed.
    delete m_pRecord;
    FreeProperties();
}

CMusicMixerData* CMusicPickerNoMusic::GetMusicMixerData(CBackgroundDefinition*)
{
    // Both songs are looked up by name at each call, so the indices fit the play list as it stands
    // now.
    const unsigned int none = FindSong("!None.ogg");
    const unsigned int ambient = FindSong("Ambient.ogg");
    return ReplaceRecord(&m_pRecord, none, ambient);
}

void CMusicPickerChooseMusic::AddProperties()
{
    using C = CMusicPickerChooseMusic;
    auto d = Declare<C>();
    d.List<CMusicMixerSongListProperty>("Music To Play", &C::m_MusicToPlay, &CJukeBox::PlayList).Default("Alien.ogg");
}

CMusicPickerChooseMusic::CMusicPickerChooseMusic() { InitProperties(); }

CMusicPickerChooseMusic::~CMusicPickerChooseMusic()
{
    // As in the picker without music, the record is outside the property system and needs its own
    // delete.
    delete m_pRecord;
    FreeProperties();
}

CMusicMixerData* CMusicPickerChooseMusic::GetMusicMixerData(CBackgroundDefinition*)
{
    const unsigned int ambient = FindSong("Ambient.ogg");
    // m_MusicToPlay is read at the time of the call, so a changed choice takes effect with the
    // next request and not in a record already handed out.
    return ReplaceRecord(&m_pRecord, m_MusicToPlay, ambient);
}
