// Tutorial pages as the game core, the bricks and the scripts show them: the page record, the
// list "Tutorial" (style sheets name pages as items of it) and Display, the one way to show one;
// each player's record of the pages seen (CTutorialHistory, attached to the player's profile and
// saved with it) and the window's designer settings (the general object "Tutorial Display
// Options"). The window itself belongs to the front end, which registers the opener
// (CTutorialOpener) that Display shows a page through.
#pragma once

#include "game/progress/RegisteredService.h"
#include "object/LocalizedStringProperty.h"
#include "object/ObjectFileArray.h"

class CProperty;

class CTutorial : public CObject {
    DECLARE_PERSISTENT_CLASS(CTutorial, CObject)
    CTutorial();
    ~CTutorial() override;

    // Shows page index (0 shows nothing); unless forced, a page the current player has seen is
    // skipped, and it is recorded as seen first. An index the list does not hold is recorded
    // but shows nothing. Without a current player (CurrentPlayer.h) nothing is recorded or shown.
    static void Display(unsigned int index, bool force);
    // Opens this page's window, seen or not, through the registered opener (nothing without one).
    void DisplayX();

    unsigned int m_Art = 0;                  // "Art": item of the sequence list, 0 none
    unsigned int m_FrameOverlayOptions = 0;  // "Frame Overlay Options": item of the layout list, 0 none
    CLocalizedStringProperty m_TitleText;    // "Title Text": no title when empty
    CLocalizedStringProperty m_Text;         // "Text": the lesson, word-wrapped
};

// The list "Tutorial": files "*.Tutorial.txt" below "Resources".
class CTutorialExtension {
public:
    static const char* GetSourceDataFileMask() { return "Tutorial.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }
};

class CTutorialArray : public CObjectArrayTemplate<CTutorial, CTutorialExtension> {
public:
    // Built on the first call.
    static CTutorialArray* Instance();
};

// The pages a player has seen, in the order shown, each once. A stored name that the list does
// not hold is dropped on reading.
class CTutorialHistory : public CObject {
    DECLARE_PERSISTENT_CLASS(CTutorialHistory, CObject)
    CTutorialHistory();
    ~CTutorialHistory() override;

    void PostReadCleanUp(CGenericTypedCObjectPointer* holder) override;

    // The history attached to the player (made with its defaults and attached when missing).
    static CTutorialHistory* GetHistory(CObject* player);
    // Appends the page unless it is there.
    void AddToHistory(unsigned int index);
    bool GetHasBeenRecorded(unsigned int index) const;
    // Whether the page counts as seen: recorded, and neither Shift key held (holding Shift
    // while the cause happens shows a seen page again).
    bool HasBeenDisplayed(unsigned int index) const;

    unsigned int* m_TutorialIndexesHaveBeenDisplayed = nullptr;  // "Have Been Displayed": tutorial items
    unsigned int m_NumTutorialIndexesHaveBeenDisplayed = 0;
    unsigned int m_TutorialIndexesHaveBeenDisplayedCapacity = 0;
};

// The tutorial window's settings: the general object "Tutorial Display Options".
class CTutorialDisplayOptions : public CObject {
    DECLARE_PERSISTENT_CLASS(CTutorialDisplayOptions, CObject)
    CTutorialDisplayOptions();
    ~CTutorialDisplayOptions() override;

    static CTutorialDisplayOptions& Instance();

    unsigned int m_JWindowSkinTheme = 0;            // "JWindow Skin Theme": item of the skin-theme list
    unsigned int m_TitleFont = 0;                   // "Title Font": item of the font list
    CLocalizedStringProperty m_ContinueText;        // "Continue Text"
    float m_ContinueDelay = 1.0f;                   // "Continue Delay", seconds
    unsigned int m_MaximumTextWidth = 500;          // "Maximum Text Width", pixels
    unsigned int m_HorizontalCenterPosition = 300;  // "Horizontal Center Position"
    unsigned int m_VerticalCenterPosition = 300;    // "Vertical Center Position"
    float m_FadeInTime = 0.3f;                      // "Fade In Time", seconds
    unsigned int m_OpenSound = 0;                   // "Open Sound": item of "Audio"
    float m_FadeOutTime = 0.3f;                     // "Fade Out Time", seconds
    unsigned int m_CloseSound = 0;                  // "Close Sound"
};

// What opens a page's window: the front end registers it when the program starts (the window is
// one of its windows); the pages ask for it at each display.
class CTutorialOpener : public CRegisteredService<CTutorialOpener> {
public:
    // Opens the page's window, under the display options' skin theme.
    virtual void Open(CTutorial* page) = 0;
};

// The dynamic property that carries the history on a player's profile.
extern CProperty* const g_pTutorialHistoryProperty;
