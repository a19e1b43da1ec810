// What a property window tells an edited object after one of its rows changed a value: the
// property of the object through which the value was reached, and the window.
#pragma once

class CObjectEditor;
class CProperty;

class CEditorChangeNotification {
public:
    CEditorChangeNotification(const CProperty* property, CObjectEditor* editor)
        : m_pProperty(property), m_pObjectEditor(editor)
    {
    }

    const CProperty* m_pProperty;
    CObjectEditor* m_pObjectEditor;
};
