// CCustomEditor: the base of the editors a class adds beside its rows (previews, pages of their
// own) from its NewCustomEditor; the property window attaches, updates and notifies them, and
// deletes them when it closes.
#pragma once

#include "gui/JWindow.h"
#include "runtime/PooledClassBase.h"

class CObject;

class CCustomEditor : public CPooledClassBase {
public:
    // category: the page it goes on (not copied; null: "General").
    explicit CCustomEditor(const char* category = nullptr) : m_pCatagory(category) {}
    CCustomEditor(const CCustomEditor&) = delete;
    CCustomEditor& operator=(const CCustomEditor&) = delete;
    virtual ~CCustomEditor() = default;

    virtual const char* GetCatagoryName() { return m_pCatagory; }
    // Places its controls on the page, after the page's last row label (null when none).
    virtual void Attatch(CJWindow* pane, CJWindow* lastLabel, CObject* object, CObject* fileObject) = 0;
    // Told every child notification of the window before the rows are; true when it was its own.
    virtual bool ParentNotify(CJWindow* sender, unsigned int code) = 0;
    virtual void Update(float) {}

protected:
    const char* m_pCatagory;
};
