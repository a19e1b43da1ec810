// CVariant: the one value type of level scripting (empty, integer, float or text), with its text
// form, the scripting language's arithmetic and ordering, and the table of type names.
#pragma once

#include <cstdint>

#include "runtime/JString.h"
#include "runtime/VirtualArray.h"

class CVariant {
public:
    enum Type : uint32_t { eEmpty = 0, eInteger = 1, eFloat = 2, eString = 3 };

    // Empty, with an empty text.
    CVariant() = default;
    CVariant(const CVariant& other) = default;
    CVariant& operator=(const CVariant& other) = default;

    // ---- Setting: each replaces the type ----
    void SetInteger(long value);  // kept in 32 bits; text "%d"
    void SetFloat(float value);   // text "%g"
    void SetString(const CJString& value);
    void SetBool(int value);  // Integer 1 or 0, text "1" or "0"
    // The type t rebuilt from its stored text, which stays exactly as given ('007' is 7 with the
    // text '007'): Atol for an Integer, Atof for a Float; other types keep the numeric word.
    void SetByType(const CJString& text, Type type);
    // Copies the type, the number and the text.
    void SetValue(const CVariant& other);
    void SetEmpty();

    // ---- Reading ----
    Type GetType() const { return m_Type; }
    // The stored text. A number's text is formed when first asked for, so arithmetic on numbers
    // never touches the string pools; what it answers is the text the number was set with.
    const CJString& GetString() const;
    // A float outside the 32-bit range, or not a number, gives -2147483648.
    long GetInteger() const;
    float GetFloat() const;
    bool GetBool() const;

    // ---- Arithmetic in place, by '+', '-', '*', '/' or '%' (the other value is not changed) ----
    void PerformMathOp(const CVariant& other, char op);
    void Sub(const CVariant& other) { PerformMathOp(other, '-'); }
    void Mul(const CVariant& other) { PerformMathOp(other, '*'); }
    void Div(const CVariant& other) { PerformMathOp(other, '/'); }
    void Mod(const CVariant& other) { PerformMathOp(other, '%'); }

    // Negative, zero or positive as this value orders before, equal to or after the other:
    // numerically (exactly -1, 0 or 1) when either side is a number, else by text.
    int Compare(const CVariant& other, int caseSensitive) const;

    // How many number texts were formed in this process (a test and benchmark hook: evaluating
    // numbers that nobody reads as text forms none).
    static uint64_t GetNumberTextsFormed();

private:
    void SetIntegerWord(int32_t value);
    void SetFloatWord(float value);
    void AppendNumberText(const CVariant& other);

    Type m_Type = eEmpty;
    // The numeric word: an Integer's value or a Float's value (whichever the type says).
    union {
        int32_t m_Integer = 0;
        float m_Float;
    };
    mutable bool m_TextIsCurrent = true;  // false: the number's text is still to be formed
    mutable CJString m_Text;
};

// The type names: 0 "Unknown", 1 "Integer", 2 "Float", 3 "String".
extern const CCodeStringTable VariantTypeStrings[];
extern CCodeTableList VariantTypeTable;

// The texts of the truth values.
extern const CJString g_1String;  // "1"
extern const CJString g_0String;  // "0"
