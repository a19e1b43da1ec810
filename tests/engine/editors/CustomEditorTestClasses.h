// Persistent classes for the custom editors and the information row: a class with one row
// whose window adds an image preview, and a base with an "Operator" information property whose
// two subclasses show their own texts.
#pragma once

#include "object/Object.h"

class CEditorTestPreviewed : public CObject {
    DECLARE_PERSISTENT_CLASS(CEditorTestPreviewed, CObject)
    CEditorTestPreviewed() { InitProperties(); }
    ~CEditorTestPreviewed() override { FreeProperties(); }
    void NewCustomEditor(CObjectEditor* editor) override;

    int m_Size = 0;  // "Size"
};

class CEditorTestInfoBase : public CObject {
    DECLARE_PERSISTENT_CLASS(CEditorTestInfoBase, CObject)
    CEditorTestInfoBase() { InitProperties(); }
    ~CEditorTestInfoBase() override { FreeProperties(); }

    // "Operator" ("undefined") is declared before it, so a byte the information property wrote
    // or read would shift it.
    int m_Value = 0;  // "Value"
};

class CEditorTestInfoLess : public CEditorTestInfoBase {
    DECLARE_PERSISTENT_CLASS(CEditorTestInfoLess, CEditorTestInfoBase)
    CEditorTestInfoLess() { InitProperties(); }
    ~CEditorTestInfoLess() override { FreeProperties(); }
};

class CEditorTestInfoMore : public CEditorTestInfoBase {
    DECLARE_PERSISTENT_CLASS(CEditorTestInfoMore, CEditorTestInfoBase)
    CEditorTestInfoMore() { InitProperties(); }
    ~CEditorTestInfoMore() override { FreeProperties(); }
};
