// Tutorial records: the page list, each player's history and the display options. The pages
// and their window are not built yet: Display shows nothing.
#include "game/frontend/Tutorials.h"

#include "game/core/StandInClass.h"
#include "game/frontend/AttachedRecords.h"
#include "game/frontend/FrontEndListProperties.h"
#include "game/core/GeneralObjects.h"
#include "gui/SkinTheme.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "sound/Audio.h"
#include "text/FontList.h"

// Remembers which tutorial pages a player has been shown and holds the settings for showing them.
// The page list is built on first use, and a history stores indexes into it. A caller fetches a
// player's history with GetHistory, tests a page with GetHasBeenRecorded and adds it with
// AddToHistory, which resizes the array through its declared property. After a read, entries whose
// page is gone are dropped. Constructors and destructors leave set-up and release of the members
// to the property declarations.
IMPLEMENT_PERSISTENT_CLASS(CTutorial, 1.0f)

ORB_STAND_IN_CLASS_MEMBERS(CTutorial)

unsigned int CTutorial::s_NumDisplayRequests = 0;
unsigned int CTutorial::s_LastDisplayRequest = 0;

void CTutorial::Display(unsigned int index, bool)
{
    ++s_NumDisplayRequests;
    s_LastDisplayRequest = index;
}

CTutorialArray* CTutorialArray::Instance()
{
    static CTutorialArray s_Array;
    // A static initialiser runs once, so the list is built at the first call; the comma expression
    // only gives it a value to store.
    static const bool s_Built = (s_Array.BuildObjectList("Tutorial", "Resources", 0), true);
    (void)s_Built;
    return &s_Array;
}

// ======== History ========

// Registered before any profile is read, so "Stats.dat" finds it by key.
CProperty* const g_pTutorialHistoryProperty = RegisterAttachedRecordProperty<CTutorialHistory>("Tutorial History");

IMPLEMENT_PERSISTENT_CLASS(CTutorialHistory, 0.0f)

void CTutorialHistory::AddProperties()
{
    using C = CTutorialHistory;
    auto d = Declare<C>();
    // Count, array and capacity are declared as one property, so they must be resized through it
    // and not one by one.
    d.PropertyArray("Have Been Displayed", &C::m_NumTutorialIndexesHaveBeenDisplayed,
                    &C::m_TutorialIndexesHaveBeenDisplayed,
                    CDroppedWhenMissingListElement("Has Been Displayed", CTutorialArray::Instance()))
        .Capacity(&C::m_TutorialIndexesHaveBeenDisplayedCapacity);
}

CTutorialHistory::CTutorialHistory() { InitProperties(); }
CTutorialHistory::~CTutorialHistory() { FreeProperties(); }

void CTutorialHistory::PostReadCleanUp(CGenericTypedCObjectPointer* holder)
{
    CObject::PostReadCleanUp(holder);
    // The count goes in by address because it shrinks with the array when entries are removed.
    DropMissingItems(m_TutorialIndexesHaveBeenDisplayed, &m_NumTutorialIndexesHaveBeenDisplayed);
}

CTutorialHistory* CTutorialHistory::GetHistory(CObject* player)
{
    // Uses the same property that was registered under "Tutorial History", so the record found
    // here is the one read from the profile.
    return AttachedRecord<CTutorialHistory>(player, g_pTutorialHistoryProperty);
}

bool CTutorialHistory::GetHasBeenRecorded(unsigned int index) const
{
    return HoldsItem(m_TutorialIndexesHaveBeenDisplayed, m_NumTutorialIndexesHaveBeenDisplayed, index);
}

void CTutorialHistory::AddToHistory(unsigned int index)
{
    // Keeps each page in the list at most once: adding page 7 twice leaves one entry.
    if (GetHasBeenRecorded(index))
        return;
    auto* property = static_cast<CPropertyArrayProperty*>(
        SGetClassInfo()->FindPropertyByMember(&CTutorialHistory::m_NumTutorialIndexesHaveBeenDisplayed));
    // SetCount updates array and count together, so the next line must use the new count: with 3
    // entries the count becomes 4 and the index goes into slot 3.
    property->SetCount(AsInstanceData(this), m_NumTutorialIndexesHaveBeenDisplayed + 1);
    m_TutorialIndexesHaveBeenDisplayed[m_NumTutorialIndexesHaveBeenDisplayed - 1] = index;
}

// ======== Display options ========

IMPLEMENT_PERSISTENT_CLASS(CTutorialDisplayOptions, 0.0f)

void CTutorialDisplayOptions::AddProperties()
{
    using C = CTutorialDisplayOptions;
    auto d = Declare<C>();
    d.List("JWindow Skin Theme", &C::m_JWindowSkinTheme, CSkinThemeList::Instance());
    d.List("Title Font", &C::m_TitleFont, &FontList);
    d.String("Continue Text", &C::m_ContinueText).Default("Click mouse or press any key to continue");
    // With the defaults the page is fully opaque after 0.3 s, well before the hint appears at 1 s.
    d.Float("Continue Delay", &C::m_ContinueDelay).Default(1.0f);
    d.Uint("Maximum Text Width", &C::m_MaximumTextWidth).Default(500);
    // Unsigned, so convert to int before subtracting half a window's size: centre 300 with a width
    // of 700 gives -50.
    d.Uint("Horizontal Center Position", &C::m_HorizontalCenterPosition).Default(300);
    d.Uint("Vertical Center Position", &C::m_VerticalCenterPosition).Default(300);
    d.Float("Fade In Time", &C::m_FadeInTime).Units("Seconds").Default(0.3f);
    d.List("Open Sound", &C::m_OpenSound, CAudioArray::Instance());
    d.Float("Fade Out Time", &C::m_FadeOutTime).Units("Seconds").Default(0.3f);
    d.List("Close Sound", &C::m_CloseSound, CAudioArray::Instance());
}

CTutorialDisplayOptions::CTutorialDisplayOptions() { InitProperties(); }
CTutorialDisplayOptions::~CTutorialDisplayOptions() { FreeProperties(); }

CTutorialDisplayOptions& CTutorialDisplayOptions::Instance()
{
    return *GeneralObjectNamed<CTutorialDisplayOptions>("Tutorial Display Options");
}
