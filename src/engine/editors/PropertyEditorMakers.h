// The rows the engine's property types get in the property window: installed into the object
// layer's editor hook (CProperty::SetEditorMaker) when the first window opens.
#pragma once

class CObjectEditor;
class CProperty;
class CInstanceData;

// Makes and registers the row editors of one property (nothing for a type without a row).
void MakePropertyEditor(const CProperty* property, CObjectEditor* editor, CInstanceData* instance, const CProperty* top,
                        const char* label);
// Installs MakePropertyEditor, the colour rows' picker, the images' preview editor and the pages
// and buttons that fonts, sequences and audio objects add to their windows (once; later calls do
// nothing).
void InstallPropertyEditorMakers();
