// What the editing tools ask of the keyboard and the data while they run: whether either key of
// a modifier pair is held, and a named cursor that may be missing from the data.
#pragma once

#include "app/Keyboard.h"
#include "gui/JWindow.h"
#include "image/SequenceList.h"
#include "runtime/VirtualArray.h"

inline bool EitherModifierIsDown(unsigned int left, unsigned int right)
{
    const CKeyboard& keyboard = CKeyboard::Instance();
    return keyboard.ModifierKeyIsDown(left) || keyboard.ModifierKeyIsDown(right);
}
inline bool ShiftIsDown() { return EitherModifierIsDown(kKeyLeftShift, kKeyRightShift); }
inline bool CtrlIsDown() { return EitherModifierIsDown(kKeyLeftCtrl, kKeyRightCtrl); }
inline bool AltIsDown() { return EitherModifierIsDown(kKeyLeftAlt, kKeyRightAlt); }

// The cursor of the default sequence list with that name; null (the standard cursor) when the
// data lack it, where the list's own lookup would end the program.
inline CSequence* FindEditorCursor(const char* name)
{
    const unsigned int index = DefaultSequenceList.Find(name);
    return index == CVirtualArray::NotFound ? nullptr : DefaultSequenceList.GetObject(index);
}
