// CShapeEditorFunctionCommand: a context-menu command that calls one of the shape editor's
// operations without arguments and can always run.
#pragma once

#include "editors/Shape2DEditor.h"
#include "runtime/Command.h"

class CShapeEditorFunctionCommand : public CObjectFunctionCommand<CShape2DEditor> {
public:
    // The editor is not owned: the editor closes its open menu before it goes.
    CShapeEditorFunctionCommand(CShape2DEditor* editor, ActionMember member)
        : CObjectFunctionCommand<CShape2DEditor>(editor, member)
    {
    }
};
