// Records of the game areas above that the player's records hold and keep in "Stats.dat" (the
// catalog's filter and its directory of addresses). The records cannot name those classes, so a
// field names its class by name and the class factory finds it when a value is read or a default
// made; the file holds the class name as for any owned object. A set's rating (Ratings.h) is held
// through the same field, so its file form and read checks are those of the catalog's records.
#pragma once

#include "object/PObjectProperty.h"

// An owned object of the named class (or one derived from it), or null. Reading a value of any
// other class fails the read, as a field typed for the class would; a program without the class
// keeps the field empty.
class CNamedClassPObjectProperty : public CPObjectProperty {
public:
    // withDefault: a reset makes a new object of the class (as a default class does), and the
    // field is always written; otherwise a reset empties it.
    template <class C>
    CNamedClassPObjectProperty(const char* key, CObject* C::*field, const char* className, bool withDefault)
        : CPObjectProperty(key, field, CObject::SGetClassInfo(), eEditable), m_pClassName(className),
          m_WithDefault(withDefault)
    {
    }
    explicit CNamedClassPObjectProperty(const CNamedClassPObjectProperty* other)
        : CPObjectProperty(other), m_pClassName(other->m_pClassName), m_WithDefault(other->m_WithDefault)
    {
    }

    // The named class, or null when the program holds none of that name.
    CClassInfo* GetNamedClass() const;

    CProperty* Clone() const override { return new CNamedClassPObjectProperty(this); }
    void ResetToDefault(CInstanceData* instance) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override;
    void SetValueFromAsciiWithName(CInstanceData* instance, const char* key, const char* value, CObjectStream* stream,
                                   unsigned long linePosition) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;

private:
    // Whether the field holds an object of another class than the named one; such an object is
    // deleted and the read reported failed.
    bool RejectOtherClass(CInstanceData* instance, CObjectStream* stream) const;

    const char* m_pClassName;
    bool m_WithDefault;
};
