// Tutorial records: the pages and Display, the page list, the window's opener, each player's
// history and the display options.
#include "game/progress/Tutorials.h"

#include "app/Keyboard.h"
#include "game/progress/AttachedRecords.h"
#include "game/progress/CurrentPlayer.h"
#include "game/progress/FrontEndListProperties.h"
#include "game/progress/GeneralObjects.h"
#include "gui/JWindow.h"
#include "gui/SkinTheme.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayOptions.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "sound/Audio.h"
#include "text/FontList.h"

// Shows tutorial pages and remembers, per player, which have been shown. Display takes a page
// index, finds the current player's attached history, skips a page already seen, records the index
// and only then fetches the page from the shared list and hands it to the registered opener. The
// history keeps list indexes in an array that its declared property resizes, so the declaration
// and the code that appends must agree on the same members. The display options are a separate
// named record that nothing in the display path here reads.
IMPLEMENT_PERSISTENT_CLASS(CTutorial, 1.0f)

void CTutorial::AddProperties()
{
    using C = CTutorial;
    auto d = Declare<C>();
    d.List("Art", &C::m_Art, &DefaultSequenceList);
    d.List("Frame Overlay Options", &C::m_FrameOverlayOptions, &FrameOverlayOptionsList);
    d.String("Title Text", &C::m_TitleText);
    d.String("Text", &C::m_Text);
}

CTutorial::CTutorial() { InitProperties(); }
CTutorial::~CTutorial() { FreeProperties(); }

void CTutorial::Display(unsigned int index, bool force)
{
    CObject* player = CCurrentPlayer::Find();
    if (index == 0 || !player)
        return;
    CTutorialHistory* history = CTutorialHistory::GetHistory(player);
    // Force skips only this test: a forced page is still recorded below.
    if (!force && history->HasBeenDisplayed(index))
        return;
    // Seen from now on, even if the page is closed at once (a page seen before stays once).
    history->AddToHistory(index);
    // Item 0 stands for "none" and is never shown, not even for an index past the end of the
    // list (a style sheet or profile naming a page that has since gone).
    CTutorialArray* pages = CTutorialArray::Instance();
    // With 5 items the last index that passes is 4. An index stopped here is already in the
    // history.
    if (index >= pages->GetNumItems())
        return;
    if (CTutorial* page = pages->GetObject(index))
        page->DisplayX();
}

void CTutorial::DisplayX()
{
    // The opener is looked up at each display, so it may be registered after the pages are built.
    // Without one, a page coming from Display still stays recorded as seen.
    if (CTutorialOpener* opener = CTutorialOpener::Get())
        opener->Open(this);
}

CTutorialArray* CTutorialArray::Instance()
{
    static CTutorialArray s_Array;
    // The comma expression runs the build inside a static's initialiser, so it happens once, on
    // the first call. The build must not call Instance() itself, since re-entering a static's
    // initialisation is undefined.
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
    // Count, array and capacity describe one buffer and are declared together. Naming the list
    // here also builds it, if no earlier call has.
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
    // The count goes in by address so that it can shrink with the array.
    DropMissingItems(m_TutorialIndexesHaveBeenDisplayed, &m_NumTutorialIndexesHaveBeenDisplayed);
}

CTutorialHistory* CTutorialHistory::GetHistory(CObject* player)
{
    return AttachedRecord<CTutorialHistory>(player, g_pTutorialHistoryProperty);
}

bool CTutorialHistory::GetHasBeenRecorded(unsigned int index) const
{
    return HoldsItem(m_TutorialIndexesHaveBeenDisplayed, m_NumTutorialIndexesHaveBeenDisplayed, index);
}

bool CTutorialHistory::HasBeenDisplayed(unsigned int index) const
{
    const CKeyboard& keys = CKeyboard::Instance();
    // Shift is tested before the record, so a held key makes even a recorded page answer false.
    if (keys.ModifierKeyIsDown(kKeyLeftShift) || keys.ModifierKeyIsDown(kKeyRightShift))
        return false;
    return GetHasBeenRecorded(index);
}

void CTutorialHistory::AddToHistory(unsigned int index)
{
    // Asks for the bare record, not HasBeenDisplayed: with Shift held that would answer false and
    // the page would be appended twice.
    if (GetHasBeenRecorded(index))
        return;
    // The lookup uses the count member because the array property was declared with it; the cast
    // relies on that declaration.
    auto* property = static_cast<CPropertyArrayProperty*>(
        SGetClassInfo()->FindPropertyByMember(&CTutorialHistory::m_NumTutorialIndexesHaveBeenDisplayed));
    // SetCount has raised the count member by the time the next line reads it. With 3 pages
    // recorded it becomes 4 and the index goes into slot 3.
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
    // This text has its default only here, while the numeric defaults below repeat the member
    // initialisers in the header; change both together.
    d.String("Continue Text", &C::m_ContinueText).Default("Click mouse or press any key to continue");
    d.Float("Continue Delay", &C::m_ContinueDelay).Default(1.0f);
    d.Uint("Maximum Text Width", &C::m_MaximumTextWidth).Default(500);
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
    // Looked up by name at each call, so no pointer is kept here between calls.
    return *GeneralObjectNamed<CTutorialDisplayOptions>("Tutorial Display Options");
}
