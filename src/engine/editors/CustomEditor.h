// CCustomEditor: the base of the editors a class adds beside its rows (previews, pages of their
// own) from its NewCustomEditor; the property window attaches, updates and notifies them.
#pragma once

#include "gui/JWindow.h"
#include "runtime/PooledClassBase.h"

class CObject;

class CCustomEditor : public CPooledClassBase {
public:
    CCustomEditor() = default;
    CCustomEditor(const CCustomEditor&) = delete;
    CCustomEditor& operator=(const CCustomEditor&) = delete;
    virtual ~CCustomEditor() = default;

    // The page it goes on (null: "General").
    virtual const char* GetCatagoryName() { return nullptr; }
    // Places its controls on the page, after the page's last row label (null when none).
    virtual void Attatch(CJWindow* pane, CJWindow* lastLabel, CObject* object, CObject* fileObject) = 0;
    virtual void Update(float) {}
    // True when the notification was its own.
    virtual bool ParentNotify(CJWindow*, unsigned int) { return false; }
};
