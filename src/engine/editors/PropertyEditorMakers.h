// The rows the engine's property types get in the property window: installed into the object
// layer's editor hook (CProperty::SetEditorMaker) when the first window opens.
#pragma once

class CObjectEditor;
class CProperty;
class CInstanceData;

// Makes and registers the row editors of one property (nothing for a type without a row).
void MakePropertyEditor(const CProperty* property, CObjectEditor* editor, CInstanceData* instance, const CProperty* top,
                        const char* label);
// Installs MakePropertyEditor, the colour rows' picker and the images' preview editor (once;
// later calls do nothing).
void InstallPropertyEditorMakers();
