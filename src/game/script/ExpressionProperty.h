// CExpressionProperty: the property type of a field that holds an expression tree. Besides the
// object-pointer form it has a short text form: a number stands for a Number node ("Time=2"),
// and any other text that names no class for a text node ("Name=Hello there").
//
//     d.Add<CExpressionRow>("Operand A", &C::m_pOperandA).Default(0.0f);
//     d.Add<CExpressionRow>("Speed", &C::m_pSpeed).Units("pixels per second").Default(100.0f);
//     d.Add<CExpressionRow>("Message", &C::m_pMessage).DefaultClass(CExpressionDisplayableText::SGetClassInfo());
#pragma once

#include "game/core/Expression.h"
#include "object/PObjectProperty.h"
#include "object/PropertyDeclaration.h"

class CExpressionProperty : public CPObjectProperty {
public:
    // Without a default number: a reset makes a new node of the default class when one is
    // given, else leaves no expression.
    template <class C>
    CExpressionProperty(const char* name, CExpression* C::*field, CEditableFlag editable, CClassInfo* defaultClass,
                        CPropertySetter<CObject*> setter = nullptr)
        : CPObjectProperty(name, field, CExpression::SGetClassInfo(), editable, defaultClass, setter)
    {
        SetShowEditorInlineOption(eInlineWhenObjectAsks);
    }
    // With a default number (and optionally the units the in-place number editor shows): a
    // reset makes a Number node holding it.
    template <class C>
    CExpressionProperty(const char* name, const char* units, CExpression* C::*field, CEditableFlag editable,
                        float defaultNumber, CPropertySetter<CObject*> setter = nullptr)
        : CPObjectProperty(name, field, CExpression::SGetClassInfo(), editable, nullptr, setter),
          m_HasDefaultNumber(true), m_DefaultNumber(defaultNumber)
    {
        SetUnitsName(units);
        SetShowEditorInlineOption(eInlineWhenObjectAsks);
    }
    explicit CExpressionProperty(const CExpressionProperty* other);

    bool GetHasDefaultNumber() const { return m_HasDefaultNumber; }
    float GetDefaultNumber() const { return m_DefaultNumber; }

    CProperty* Clone() const override { return new CExpressionProperty(this); }
    // The in-place number editor is labelled with the units while the editors are built.
    void CreateEditor(CObjectEditor* editor, CInstanceData* instance, const CProperty* top,
                      const char* label) const override;
    void ResetToDefault(CInstanceData* instance) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override;
    // A text that strtod takes whole is a Number; a text that names no class is a text node;
    // anything else (no text, a class name and its block) is the object-pointer form.
    void SetValueFromAsciiWithName(CInstanceData* instance, const char* key, const char* value, CObjectStream* stream,
                                   unsigned long linePosition) const override;
    // A Number (or a kind derived from it) as "%g", so six significant digits; anything else
    // in the object-pointer form.
    void WriteAscii(const CInstanceData* instance, CObjectStream* stream) const override;

private:
    bool m_HasDefaultNumber = false;
    float m_DefaultNumber = 0.0f;
};

// The declaration row of an expression field.
template <class C>
class CExpressionRow : public CPropertyRowOptions<CExpressionRow<C>> {
public:
    template <class M>
    CExpressionRow(const char* key, CExpression* M::*field)
        : CExpressionRow::CPropertyRowOptions(key), m_Field(OwnMember<C>(field))
    {
    }
    ~CExpressionRow()
    {
        CExpressionProperty* property =
            m_HasDefaultNumber
                ? new CExpressionProperty(this->m_pKey, m_pUnits, m_Field, this->m_Options.m_Editable, m_DefaultNumber,
                                          m_Setter)
                : new CExpressionProperty(this->m_pKey, m_Field, this->m_Options.m_Editable, m_pDefaultClass, m_Setter);
        AddDeclaredProperty<C>(this->Finish(property));
    }

    // A reset makes a Number node holding the value.
    CExpressionRow&& Default(float value) &&
    {
        m_HasDefaultNumber = true;
        m_DefaultNumber = value;
        return this->Self();
    }
    // A reset makes a new node of the class.
    CExpressionRow&& DefaultClass(CClassInfo* record) &&
    {
        m_pDefaultClass = record;
        return this->Self();
    }
    // The units the in-place number editor shows (with a default number).
    CExpressionRow&& Units(const char* units) &&
    {
        m_pUnits = units;
        return this->Self();
    }
    // The setter takes every new node instead of the field.
    template <class R, class M>
    CExpressionRow&& Setter(R (M::*function)(CObject*)) &&
    {
        m_Setter = OwnSetter<C, CObject*>(function);
        return this->Self();
    }

private:
    CExpression* C::*m_Field;
    bool m_HasDefaultNumber = false;
    float m_DefaultNumber = 0.0f;
    const char* m_pUnits = nullptr;
    CClassInfo* m_pDefaultClass = nullptr;
    CPropertySetter<CObject*> m_Setter;
};
