// Script values: setting and reading, the text forms, arithmetic and ordering.
#include "game/core/Variant.h"

#include <cmath>

#include "game/core/PlayLimits.h"

const CCodeStringTable VariantTypeStrings[] = {
    {0, "Unknown", nullptr}, {1, "Integer", nullptr}, {2, "Float", nullptr},
    {3, "String", nullptr},  {0, nullptr, nullptr},
};
CCodeTableList VariantTypeTable(VariantTypeStrings);

const CJString g_1String("1");
const CJString g_0String("0");

namespace {

uint64_t s_NumberTextsFormed = 0;

// The text of a float as "%g" gives it (widened to double).
void FormatFloat(CJString& out, float value) { out.Format("%g", double(value)); }

// Truncation toward zero, with -2147483648 for what 32 bits cannot hold (and for NaN).
int32_t FloatToInteger(float value)
{
    if (value >= -2147483648.0f && value < 2147483648.0f)
        return int32_t(value);
    return INT32_MIN;
}

// 32-bit integer arithmetic: sums and products wrap, '/' truncates toward zero, '%' takes the
// dividend's sign. False when the operator is none of these or the divisor is 0 (the value
// then stays as it was). The one quotient 32 bits cannot hold wraps as well.
bool IntegerOp(int32_t a, int32_t b, char op, int32_t* out)
{
    switch (op) {
    case '+': *out = int32_t(uint32_t(a) + uint32_t(b)); return true;
    case '-': *out = int32_t(uint32_t(a) - uint32_t(b)); return true;
    case '*': *out = int32_t(uint32_t(int64_t(a) * int64_t(b))); return true;
    case '/':
        if (b == 0)
            return false;
        *out = (a == INT32_MIN && b == -1) ? INT32_MIN : a / b;
        return true;
    case '%':
        if (b == 0)
            return false;
        *out = (b == -1) ? 0 : a % b;
        return true;
    default: return false;
    }
}

// Single-precision arithmetic; the remainder is the C library's fmod in double.
bool FloatOp(float a, float b, char op, float* out)
{
    switch (op) {
    case '+': *out = a + b; return true;
    case '-': *out = a - b; return true;
    case '*': *out = a * b; return true;
    case '/':
        if (b == 0.0f)
            return false;
        *out = a / b;
        return true;
    case '%':
        if (b == 0.0f)
            return false;
        *out = float(std::fmod(double(a), double(b)));
        return true;
    default: return false;
    }
}

int Sign(float a, float b) { return a < b ? -1 : (a > b ? 1 : 0); }
int Sign(long a, long b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

uint64_t CVariant::GetNumberTextsFormed() { return s_NumberTextsFormed; }

// ---- Setting ----

void CVariant::SetIntegerWord(int32_t value)
{
    m_Type = eInteger;
    m_Integer = value;
    m_TextIsCurrent = false;
}

void CVariant::SetFloatWord(float value)
{
    m_Type = eFloat;
    m_Float = value;
    m_TextIsCurrent = false;
}

void CVariant::SetInteger(long value) { SetIntegerWord(int32_t(uint32_t(value))); }

void CVariant::SetFloat(float value) { SetFloatWord(value); }

namespace {

// A script's text, cut at the cap of a script text's characters (game/core/PlayLimits.h), so a
// text that doubles at every step stops growing.
CJString Bounded(const CJString& text)
{
    if (text.GetLen() <= CPlayLimits::kMaxScriptText)
        return text;
    CPlayLimits::Reached(CPlayLimits::eScriptText);
    return text.Mid(0, CPlayLimits::kMaxScriptText);
}

}  // namespace

void CVariant::SetString(const CJString& value)
{
    m_Type = eString;
    m_Text = Bounded(value);
    m_TextIsCurrent = true;
}

void CVariant::SetBool(int value)
{
    m_Type = eInteger;
    m_Integer = value ? 1 : 0;
    m_Text = value ? g_1String : g_0String;
    m_TextIsCurrent = true;
}

void CVariant::SetByType(const CJString& text, Type type)
{
    if (type == eInteger)
        m_Integer = text.Atol();
    else if (type == eFloat)
        m_Float = float(text.Atof());
    m_Type = type;
    m_Text = Bounded(text);
    m_TextIsCurrent = true;
}

void CVariant::SetValue(const CVariant& other)
{
    if (&other != this)
        *this = other;
}

void CVariant::SetEmpty()
{
    m_Type = eEmpty;
    m_Text.Empty();
    m_TextIsCurrent = true;
}

// ---- Reading ----

const CJString& CVariant::GetString() const
{
    if (!m_TextIsCurrent) {
        ++s_NumberTextsFormed;
        if (m_Type == eFloat)
            FormatFloat(m_Text, m_Float);
        else
            m_Text.Format("%d", int(m_Integer));
        m_TextIsCurrent = true;
    }
    return m_Text;
}

long CVariant::GetInteger() const
{
    switch (m_Type) {
    case eInteger: return m_Integer;
    case eFloat: return FloatToInteger(m_Float);
    case eString: return m_Text.Atol();
    case eEmpty: break;
    }
    return 0;
}

float CVariant::GetFloat() const
{
    switch (m_Type) {
    case eInteger: return float(m_Integer);
    case eFloat: return m_Float;
    case eString: return float(m_Text.Atof());
    case eEmpty: break;
    }
    return 0.0f;
}

bool CVariant::GetBool() const
{
    switch (m_Type) {
    case eInteger: return m_Integer != 0;
    case eFloat: return m_Float != 0.0f;  // NaN counts as true
    case eString: return m_Text.Atol() != 0;
    case eEmpty: break;
    }
    return false;
}

// ---- Arithmetic ----

void CVariant::AppendNumberText(const CVariant& other)
{
    // A number is appended as freshly formatted, whatever text it was built from.
    CJString number;
    if (other.m_Type == eInteger)
        number.Format("%d", int(other.m_Integer));
    else if (other.m_Type == eFloat)
        FormatFloat(number, other.m_Float);
    else if (other.m_Type == eString)
        number = other.m_Text;
    m_Text += number;
}

void CVariant::PerformMathOp(const CVariant& other, char op)
{
    // A divisor whose value is zero leaves everything as it was; one that is no number does not.
    if ((op == '/' || op == '%') && other.GetFloat() == 0.0f)
        return;
    switch (m_Type) {
    case eInteger:
        if (other.m_Type == eInteger) {
            int32_t result;
            if (IntegerOp(m_Integer, other.m_Integer, op, &result))
                SetIntegerWord(result);
        } else if (other.m_Type == eFloat) {
            float result;
            if (FloatOp(float(m_Integer), other.m_Float, op, &result))
                SetFloatWord(result);
        } else if (other.m_Type == eString) {
            const float f = float(other.m_Text.Atof());
            const double whole = double(f) - std::floor(double(f));
            if (whole < 5e-05) {
                int32_t result;
                if (IntegerOp(m_Integer, other.m_Text.Atol(), op, &result))
                    SetIntegerWord(result);
            } else {
                float result;
                if (FloatOp(float(m_Integer), f, op, &result))
                    SetFloatWord(result);
            }
        }
        break;
    case eFloat: {
        float result;
        if (FloatOp(m_Float, other.GetFloat(), op, &result))
            SetFloatWord(result);
        break;
    }
    case eString: AppendNumberText(other); break;
    case eEmpty: break;
    }
}

int CVariant::Compare(const CVariant& other, int caseSensitive) const
{
    if (m_Type == eFloat || other.m_Type == eFloat)
        return Sign(GetFloat(), other.GetFloat());
    if (m_Type == eInteger || other.m_Type == eInteger)
        return Sign(GetInteger(), other.GetInteger());
    return caseSensitive ? m_Text.Compare(other.m_Text) : m_Text.CompareNoCase(other.m_Text);
}
