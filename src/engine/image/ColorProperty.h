// CColorProperty: a colour field, written as "r,g,b" (or "r,g,b,a" when the descriptor
// includes alpha); comparisons look at red, green and blue only.
//
//     d.Add<CColorRow>("Tint", &CBrickStyle::m_Tint).Default(255, 255, 255, 255).IncludeAlpha();
#pragma once

#include <cstdint>

#include "object/Object.h"
#include "image/PixelTypes.h"
#include "object/Property.h"
#include "object/PropertyRow.h"
#include "object/ValueProperty.h"

class CColorProperty : public CValueProperty<CColor, CColorProperty> {
public:
    // A CColor member whose default has these channels (its palette index comes from the exact
    // search). The setter takes the new colour.
    template <class C>
    CColorProperty(const char* name, CColor C::*field, CEditableFlag editable, unsigned int r, unsigned int g,
                   unsigned int b, unsigned int a, CPropertySetter<const CColor*> setter = nullptr)
        : CValueProperty(name, field, editable, AccurateColor(r, g, b, a), setter)
    {
    }
    // A CColor member whose default is a copy of the colour (all its forms and flags); null
    // gives opaque black.
    template <class C>
    CColorProperty(const char* name, CColor C::*field, CEditableFlag editable, const CColor* defaultColor,
                   CPropertySetter<const CColor*> setter = nullptr)
        : CValueProperty(name, field, editable, ColorOrBlack(defaultColor), setter)
    {
    }
    // Fields by byte offset (dynamic-property values, property-array elements); no setter.
    CColorProperty(const char* name, uint32_t offset, uint32_t size, CColor* typed, CEditableFlag editable,
                   unsigned int r, unsigned int g, unsigned int b, unsigned int a);
    CColorProperty(const char* name, uint32_t offset, uint32_t size, CColor* typed, CEditableFlag editable,
                   const CColor* defaultColor);
    explicit CColorProperty(const CColorProperty* other);

    // The alpha forms: "r,g,b,a" in text, four bytes in binary and deltas.
    void SetIncludeAlpha(bool on) { m_IncludeAlpha = on; }
    bool GetIncludeAlpha() const { return m_IncludeAlpha; }

    CProperty* Clone() const override { return new CColorProperty(this); }
    // IsSame (the common one) compares red, green and blue only, as colours compare.
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    // Channels outside 0..255 are clamped; a channel the text does not supply keeps its value,
    // except alpha, which is 255 unless given.
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    // Always false: a colour is always written.
    bool GetHasDefaultValue(const CInstanceData* instance) const override;
    // Bytes blue, green, red (then alpha).
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    // Bytes red, green, blue (then alpha).
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;
    // count colours, each constructed; released without destruction work.
    CInstanceData* ArrayAlloc(unsigned long count, const char* file, unsigned int line) const override;
    void ArrayDealloc(CInstanceData* array) const override;

private:
    // A colour set with SetAccurate.
    static CColor AccurateColor(unsigned int r, unsigned int g, unsigned int b, unsigned int a)
    {
        CColor color;
        color.SetAccurate(r, g, b, a);
        return color;
    }
    // A copy of the colour; opaque black (flags clear) for null.
    static CColor ColorOrBlack(const CColor* color)
    {
        CColor copy;
        if (color)
            copy = *color;
        else
            copy.Zero();
        return copy;
    }

    bool m_IncludeAlpha = false;
};

// ---- Declaration rows (object/PropertyDeclaration.h) ----
template <class TSelf>
class CColorRowOptions : public CPropertyRowOptions<TSelf> {
public:
    // The default's channels (its palette index from the exact search).
    TSelf&& Default(unsigned int r, unsigned int g, unsigned int b, unsigned int a) &&
    {
        m_R = r;
        m_G = g;
        m_B = b;
        m_A = a;
        m_ChannelsGiven = true;
        return this->Self();
    }
    // A copy of the colour, all its forms and flags; without a default: opaque black.
    TSelf&& Default(const CColor* color) &&
    {
        m_pDefault = color;
        m_ChannelsGiven = false;
        return this->Self();
    }
    // "r,g,b,a" in text, four bytes in binary and deltas.
    TSelf&& IncludeAlpha() &&
    {
        m_IncludeAlpha = true;
        return this->Self();
    }

protected:
    using CPropertyRowOptions<TSelf>::CPropertyRowOptions;

    CColorProperty* FinishColor(CColorProperty* property) const
    {
        if (m_IncludeAlpha)
            property->SetIncludeAlpha(true);
        return this->Finish(property);
    }

    unsigned int m_R = 0, m_G = 0, m_B = 0, m_A = 0;
    bool m_ChannelsGiven = false;
    const CColor* m_pDefault = nullptr;
    bool m_IncludeAlpha = false;
};

// d.Add<CColorRow>("Tint", &CBrickStyle::m_Tint).Default(255, 255, 255, 255)
template <class C>
class CColorRow : public CColorRowOptions<CColorRow<C>> {
public:
    CColorRow(const char* key, CColor C::*field) : CColorRow::CColorRowOptions(key), m_Field(field) {}
    ~CColorRow()
    {
        const CEditableFlag editable = this->m_Options.m_Editable;
        AddDeclaredProperty<C>(this->FinishColor(
            this->m_ChannelsGiven ? new CColorProperty(this->m_pKey, m_Field, editable, this->m_R, this->m_G,
                                                       this->m_B, this->m_A, m_Setter)
                                  : new CColorProperty(this->m_pKey, m_Field, editable, this->m_pDefault, m_Setter)));
    }

    // The setter takes the new colour.
    template <class R, class M>
    CColorRow&& Setter(R (M::*function)(const CColor*)) &&
    {
        m_Setter = OwnSetter<C, const CColor*>(function);
        return this->Self();
    }

private:
    CColor C::*m_Field;
    CPropertySetter<const CColor*> m_Setter;
};

class CColorElement : public CColorRowOptions<CColorElement> {
public:
    typedef CColor TValue;
    explicit CColorElement(const char* key) : CColorRowOptions(key) {}
    CColorProperty* Make() &&
    {
        return FinishColor(m_ChannelsGiven ? new CColorProperty(m_pKey, 0, sizeof(CColor), nullptr,
                                                                m_Options.m_Editable, m_R, m_G, m_B, m_A)
                                           : new CColorProperty(m_pKey, 0, sizeof(CColor), nullptr,
                                                                m_Options.m_Editable, m_pDefault));
    }
};
