// CFrameOverlayOptions, a screen layout ("FOO" document): the ordered list of overlay items a
// screen, menu page, window or heads-up element is drawn from, with its default font and its
// editor preview; and FrameOverlayOptionsList, the asset list "Frame Overlay Options" of every
// layout ("Resources/<name>.FOO").
#pragma once

#include "layout/FrameOverlay.h"
#include "object/FileListList.h"
#include "object/ObjectFileArray.h"

class CFrameInterface;
class CFrameOverlayPositionMarker;
class CJButton;
class CTextSubstitutionList;

// A layout item that makes live buttons of the window toolkit (the button item derives from it
// besides the position marker); the document's CreateButton finds the item and asks it.
class CFrameOverlayButtonSource {
public:
    virtual ~CFrameOverlayButtonSource() = default;
    // A new button configured from the item, its texts passed through the substitutions, its
    // position moved by the offset (the positions of the nested layouts on the way). The
    // caller owns it.
    virtual CJButton* CreateButtonMovedBy(CTextSubstitutionList* substitutions, const CPoint& offset) = 0;
};

class CFrameOverlayOptions : public CObject {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayOptions, CObject)
public:
    // The layout list keeps layouts in "<name>.FOO" files (these answer for CObjectArrayTemplate).
    static const char* GetSourceDataFileMask() { return "FOO"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return "FOO"; }

    CFrameOverlayOptions();
    ~CFrameOverlayOptions() override;

    // Draws the layout onto the frame: default draw parameters with the target, the
    // substitutions, the editor-view flag and the mouse position when given. What screens call.
    void ApplyToFrame(CFrameInterface* frame, CTextSubstitutionList* substitutions, bool editorView,
                      const CPoint* mousePosition = nullptr) const;
    // The drawing pass with the caller's parameters: the document goes into m_pOptions (and
    // stays there), then each item draws in list order with the parameters' opacity times its
    // own "Opacity". A layout already being drawn on the current path (reached again through
    // nested layouts) draws nothing.
    void ApplyToFrame(CFrameOverlay::CDrawParams* params) const;

    // The first item, in list order, whose search answers the name (containers answer for
    // their descendants); the offset, when given, comes back increased by the positions of the
    // nested layouts on the way. A layout already being searched on the current path finds
    // nothing.
    CFrameOverlay* FindOverlay(const char* name, CTextSubstitutionList* substitutions, CPoint* offset = nullptr) const;
    // The item FindOverlay finds for the name (no substitutions) when it is a position marker
    // (a button item counts); otherwise null, even if a marker of that name follows.
    CFrameOverlayPositionMarker* FindPositionMarker(const char* name) const;
    // A new live button made from the named button item and moved by the positions of the
    // nested layouts on the way; null when the name is missing or names no button item.
    CJButton* CreateButton(const char* name, CTextSubstitutionList* substitutions) const;

    unsigned int GetNumOverlays() const { return m_NumOverlays; }
    // Item i (null past the end or for a null entry).
    CFrameOverlay* GetOverlay(unsigned int i) const { return i < m_NumOverlays ? m_ListOfOverlays[i] : nullptr; }

    unsigned int m_TextFont = 0;                 // FontList index: the text items' font when theirs is 0
    unsigned int m_PreviewFrame = 0;             // DefaultFrameList index: the preview background; 0 none
    CFrameOverlay** m_ListOfOverlays = nullptr;  // owned; drawn first to last; null entries skipped
    unsigned int m_NumOverlays = 0;
    unsigned int m_OverlayCapacity = 0;
    CTextSubstitutionList* m_pPreviewTextSubstitutionList = nullptr;  // owned; the editor's preview

private:
    // Set while the layout is drawn or searched, so that a layout reaching itself through
    // nested layouts stops there instead of recursing without end.
    mutable bool m_bBeingDrawn = false;
    mutable bool m_bBeingSearched = false;
};

class CFrameOverlayOptionsList : public CObjectArrayTemplate<CFrameOverlayOptions, CFrameOverlayOptions> {
public:
    // The maker of the asset browser's items for layouts (FrameOverlayToImageBrowserBridgeFactory
    // once the browsers exist); the editors install it.
    CImageBrowserBridgeFactory GetImageBrowserBridgeFactory() override { return m_pBrowserFactory; }
    void SetImageBrowserBridgeFactory(CImageBrowserBridgeFactory factory);

private:
    CImageBrowserBridgeFactory m_pBrowserFactory = nullptr;
};

// Every layout of the game, loaded on first use.
extern CFrameOverlayOptionsList FrameOverlayOptionsList;

// Sets FrameOverlayOptionsList up as "Frame Overlay Options" over the folder "Resources"
// (enumerated on first use). The application frame calls it at start-up.
void BuildFrameOverlayOptionsList();
