// Tutorial pages as the game core, the bricks and the scripts show them: the page record, the
// list "Tutorial" (style sheets name pages as items of it) and Display, the one way to show one.
//
// Stand-in until tutorials are built: the page declares no properties yet and the list is never
// built, so it is empty (Find answers NotFound); Display shows nothing, it only counts the
// requests and keeps the last page asked for (for those who check what was offered).
#pragma once

#include "object/ObjectFileArray.h"

class CTutorial : public CObject {
    DECLARE_PERSISTENT_CLASS(CTutorial, CObject)
    CTutorial();
    ~CTutorial() override;

    // Shows page index (0 shows nothing); unless forced, a page the current player has seen is
    // skipped, and it is recorded as seen first.
    static void Display(unsigned int index, bool force);

    // What was asked of Display so far (the stand-in's record).
    static unsigned int s_NumDisplayRequests;
    static unsigned int s_LastDisplayRequest;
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
    static CTutorialArray* Instance();
};
