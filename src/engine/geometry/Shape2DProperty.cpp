/*
 * Turns a shape into one line of text and back, and uses that text for saving, loading and network
 * messages, while copying, comparing and moving work on the shape objects directly. Writers all go
 * through GetShapeAsText. Reading takes one of two routes: object streams marked as outside data
 * use the strict reader, which builds a scratch shape and copies it over only once the whole text
 * has read; other input uses the forgiving reader, which empties the target first and skips
 * commands it cannot read. Array elements stay constructed shapes from ArrayAlloc to ArrayDealloc,
 * even after their contents have moved elsewhere.
 */
#include "geometry/Shape2DProperty.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>

#include "geometry/ConstructedArrayBlock.h"
#include "object/FPointProperty.h"
#include "object/NetworkMessageStream.h"
#include "object/ObjectStream.h"

using Kestrovar::CShape2D;

namespace {

bool IsTextSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The numbers of one command as " %f, %f, ..." reads them: the first after optional white space,
// every further one after a comma right behind the previous number and optional white space.
bool ReadNumbers(const char* text, float* values, int count)
{
    // The pointer is the function's own copy, so the caller's position does not move. On false
    // some values may already be written, so callers use them only on true. Text behind the last
    // number is not looked at.
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (*text != ',')
                return false;
            ++text;
        }
        if (!ScanDecimalFloat(text, values[i]))
            return false;
    }
    return true;
}

// Whether the text starts with "[" and the first word after it (white space skipped, at most
// 512 characters) holds "EVEN_ODD".
bool NamesEvenOdd(const char* text)
{
    if (text[0] != '[')
        return false;
    const char* word = text + 1;
    while (IsTextSpace(*word))
        ++word;
    // The shape writer's "[EVEN_ODD]" gives a word of ten characters, bracket included, and "[ ]"
    // gives just "]".
    size_t length = 0;
    while (length < 512 && word[length] && !IsTextSpace(word[length]))
        ++length;
    const char kEvenOdd[] = "EVEN_ODD";
    const size_t needle = sizeof(kEvenOdd) - 1;
    // Adding to i, rather than subtracting from the unsigned length, keeps the test right for
    // words shorter than eight characters: for "]" it is 8 <= 1 and the loop never runs.
    for (size_t i = 0; i + needle <= length; ++i)
        if (std::memcmp(word + i, kEvenOdd, needle) == 0)
            return true;
    return false;
}

// A shape's text read from a stream: 16-bit text (never written by a shape) is read as 8-bit.
void SetShapeFromStoredText(CShape2D* shape, CJString& text)
{
    if (text.IsUnicode())
        text.ConvertToASCII();
    CShape2DProperty::SetShapeFromText(shape, text.GetCharPtr());
}

// The numbers of one command as ReadNumbers reads them, each finite; text moves past the last.
bool ReadFiniteNumbers(const char*& text, float* values, int count)
{
    // The caller's pointer advances even when a later number fails, which is harmless because the
    // strict reader gives up on the first false.
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (*text != ',')
                return false;
            ++text;
        }
        if (!ScanDecimalFloat(text, values[i]) || !std::isfinite(values[i]))
            return false;
    }
    return true;
}

const char* SkipTextSpace(const char* text)
{
    while (IsTextSpace(*text))
        ++text;
    return text;
}

}  // namespace

// ---- The text form ----

void CShape2DProperty::GetShapeAsText(const CShape2D& shape, CJString* out)
{
    out->Empty();
    *out += shape.GetWindingRule() == CShape2D::kEvenOdd ? "[EVEN_ODD]" : "[ ]";
    // Index of the first coordinate of the current segment. A move, a line and a two-coordinate
    // curve start at 0, 1 and 2, and leave it at 4.
    uint32_t c = 0;
    const uint32_t coordinates = shape.GetNumCoordinates();
    for (uint32_t s = 0; s < shape.GetNumSegments(); ++s) {
        const uint32_t type = shape.GetSegmentType(s);
        const uint32_t owned = CShape2D::GetCoordinateCountForType(type);
        // Types and coordinates out of step (only direct writes to the arrays cause that): stop
        // rather than read past the coordinates.
        if (c + owned > coordinates)
            break;
        // "%g" keeps six significant digits, so 1234.5678 is written as 1234.57 and a shape read
        // back can differ slightly from the one written.
        auto x = [&](uint32_t i) { return double(shape.GetCoordinate(c + i).x); };
        auto y = [&](uint32_t i) { return double(shape.GetCoordinate(c + i).y); };
        switch (type) {
        case CShape2D::kMoveTo:
            out->AppendFormat(" :M %g, %g", x(0), y(0));
            break;
        case CShape2D::kLineTo:
            out->AppendFormat(" :L %g, %g", x(0), y(0));
            break;
        // The letters follow the append operations' names, not the curve's degree: C has two
        // coordinates and goes back through CubicCurveTo, Q has three and goes back through
        // QuadCurveTo. Writer and both readers must keep the same pairing.
        case CShape2D::kTwoCoordinateCurve:
            out->AppendFormat(" :C %g, %g, %g, %g", x(0), y(0), x(1), y(1));
            break;
        case CShape2D::kThreeCoordinateCurve:
            out->AppendFormat(" :Q %g, %g, %g, %g, %g, %g", x(0), y(0), x(1), y(1), x(2), y(2));
            break;
        default:
            break;
        }
        c += owned;
    }
}

void CShape2DProperty::SetShapeFromText(CShape2D* shape, const char* text)
{
    // The old contents go before the text is looked at, so null or unreadable text leaves an empty
    // shape with the non-zero rule.
    shape->Empty();
    shape->SetWindingRule(CShape2D::kNonZero);
    if (!text)
        return;
    if (NamesEvenOdd(text))
        shape->SetWindingRule(CShape2D::kEvenOdd);

    // Requiring a character after the colon keeps colon + 2 within the string, at most on its
    // terminator. The search resumes right behind the letter, whether or not the numbers read, so
    // a bad command costs only itself: ":M 1, 2 :L 3 :L 5, 6" gives the move and the line to 5, 6.
    for (const char* colon = std::strchr(text, ':'); colon && colon[1]; colon = std::strchr(colon + 2, ':')) {
        const char letter = colon[1];
        const char* numbers = colon + 2;
        float v[6];
        switch (letter) {
        case 'M':
            if (ReadNumbers(numbers, v, 2))
                shape->MoveTo(v[0], v[1]);
            break;
        case 'L':
            if (ReadNumbers(numbers, v, 2))
                shape->LineTo(v[0], v[1]);
            break;
        case 'C':
            if (ReadNumbers(numbers, v, 4))
                shape->CubicCurveTo(v[0], v[1], v[2], v[3]);
            break;
        case 'Q':
            if (ReadNumbers(numbers, v, 6))
                shape->QuadCurveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        case 'X':
            shape->Close();
            break;
        default:
            break;
        }
    }
}

bool CShape2DProperty::SetShapeFromOutsideText(CShape2D* shape, const char* text)
{
    if (!text)
        return false;
    // Bound the segments before anything is allocated: every command starts with a colon.
    size_t commands = 0;
    // Colons inside a leading bracket count too. The 10000th is accepted and the 10001st refuses
    // the text.
    for (const char* colon = std::strchr(text, ':'); colon; colon = std::strchr(colon + 1, ':'))
        if (++commands > kMaxOutsideSegments)
            return false;

    // Commands are collected here so that a failure halfway leaves the caller's shape untouched.
    CShape2D read(CShape2D::kNonZero, 10);
    const char* cursor = SkipTextSpace(text);
    if (*cursor == '[') {
        if (NamesEvenOdd(cursor))
            read.SetWindingRule(CShape2D::kEvenOdd);
        cursor = std::strchr(cursor, ']');
        if (!cursor)
            return false;
        ++cursor;
    }
    // Each turn must start on a colon, so leftovers behind a command refuse the text: ":M 1, 2, 3"
    // stops at the second comma, where the forgiving reader would take the move. Text with no
    // commands at all is accepted and gives an empty shape.
    for (cursor = SkipTextSpace(cursor); *cursor; cursor = SkipTextSpace(cursor)) {
        if (cursor[0] != ':')
            return false;
        const char letter = cursor[1];
        // A colon that ends the text has no letter to step over. Advancing by one leaves the
        // cursor on the terminator, and the zero letter is then refused by the default case.
        cursor += letter ? 2 : 1;
        float v[6];
        switch (letter) {
        case 'M':
            if (!ReadFiniteNumbers(cursor, v, 2))
                return false;
            read.MoveTo(v[0], v[1]);
            break;
        case 'L':
            if (!ReadFiniteNumbers(cursor, v, 2))
                return false;
            read.LineTo(v[0], v[1]);
            break;
        case 'C':
            if (!ReadFiniteNumbers(cursor, v, 4))
                return false;
            read.CubicCurveTo(v[0], v[1], v[2], v[3]);
            break;
        case 'Q':
            if (!ReadFiniteNumbers(cursor, v, 6))
                return false;
            read.QuadCurveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        case 'X': read.Close(); break;
        default: return false;
        }
    }
    // Reached only when everything has read; this replaces the target's segments and winding rule
    // together.
    shape->Copy(read);
    return true;
}

// ---- Construction ----

CShape2DProperty::CShape2DProperty(const char* name, uint32_t offset, uint32_t size, CShape2D*,
                                   CEditableFlag editable, const CShape2D* defaultShape)
    : CProperty(name, nullptr, offset, size, editable), m_Field(offset), m_pDefault(defaultShape)
{
}

// The clone shares the default shape by pointer, so that shape must outlive the clone as well.
CShape2DProperty::CShape2DProperty(const CShape2DProperty* other)
    : CProperty(other), m_Field(other->m_Field), m_pDefault(other->m_pDefault)
{
}

void CShape2DProperty::SetValue(CInstanceData* instance, const CShape2D& value) const { *GetShape(instance) = value; }

// Finds the shape on the other side of a copy or comparison, which may sit at another offset under
// its own descriptor. A null descriptor means this one's location; a descriptor of another
// property type gives null, on which Copy does nothing and IsSame answers false.
const CShape2D* CShape2DProperty::OtherShape(const CInstanceData* instance, const CProperty* descriptor) const
{
    if (!descriptor || descriptor == this)
        return GetShape(instance);
    const CShape2DProperty* typed = dynamic_cast<const CShape2DProperty*>(descriptor);
    return typed ? typed->GetShape(instance) : nullptr;
}

// ---- CProperty ----

void CShape2DProperty::Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const
{
    if (const CShape2D* source = OtherShape(from, fromDescriptor))
        GetShape(to)->Copy(*source);
}

bool CShape2DProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const
{
    const CShape2D* other = OtherShape(b, bDescriptor);
    return other && *GetShape(a) == *other;
}

void CShape2DProperty::ResetToDefault(CInstanceData* instance) const
{
    CShape2D* shape = GetShape(instance);
    shape->Empty();
    if (m_pDefault)
        shape->Copy(*m_pDefault);
}

void CShape2DProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    GetShapeAsText(*GetShape(instance), &out);
}

void CShape2DProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const
{
    // Without a stream the text counts as the game's own and is read forgivingly.
    if (stream && stream->GetDataIsFromOutside()) {
        if (!SetShapeFromOutsideText(GetShape(instance), value))
            stream->FailOrFatal("Shape", CJString("A shape's text does not read: ") + GetName());
        return;
    }
    SetShapeFromText(GetShape(instance), value);
}

void CShape2DProperty::WriteAscii(const CInstanceData* instance, CObjectStream* stream) const
{
    CJString value;
    GetShapeAsText(*GetShape(instance), &value);
    stream->WriteLine(value);
}

// The binary form carries the same text as the ASCII one, including its rounding to six digits.
void CShape2DProperty::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    CJString value;
    GetShapeAsText(*GetShape(instance), &value);
    *stream << value;
}

bool CShape2DProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    CJString value;
    *stream >> value;
    // An overrun of the string read shows up in errno. It is cleared here so that a later check
    // does not find the same error again, and the shape has not been touched yet.
    if (errno == ERANGE) {
        errno = 0;
        return false;
    }
    if (stream->GetDataIsFromOutside()) {
        if (value.IsUnicode())
            value.ConvertToASCII();
        if (!SetShapeFromOutsideText(GetShape(instance), value.GetCharPtr()))
            return stream->FailOrFatal("Shape", CJString("A shape's text does not read: ") + GetName());
        return true;
    }
    // On this route unreadable commands are dropped and the read still succeeds.
    SetShapeFromStoredText(GetShape(instance), value);
    return true;
}

// The reference instance is ignored: the whole shape is sent each time, not a difference.
void CShape2DProperty::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                            const CInstanceData*) const
{
    CJString value;
    GetShapeAsText(*GetShape(instance), &value);
    stream->WriteString(value);
}

void CShape2DProperty::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    CJString value;
    // The string lands in a local first, so the shape is emptied and refilled only after a good
    // read.
    if (stream->ReadStringJ(value) && !stream->GetFailed())
        SetShapeFromStoredText(GetShape(instance), value);
}

CInstanceData* CShape2DProperty::ArrayAlloc(unsigned long count, const char*, unsigned int) const
{
    // Elements are whole shapes laid end to end.
    if (GetElementSize() != sizeof(CShape2D) || GetElementOffset() != 0)
        return nullptr;
    // The block hands out raw memory, so each element is constructed in place; Copy and the
    // destructor rely on that.
    return static_cast<CInstanceData*>(ConstructedArrayBlock::Allocate<CShape2D>(
        count, [](void* place) { ::new (place) CShape2D(CShape2D::kNonZero, 10); }));
}

// Frees only blocks made by ArrayAlloc, with the same element type, since the count stored there
// drives the destruction.
void CShape2DProperty::ArrayDealloc(CInstanceData* array) const { ConstructedArrayBlock::Free<CShape2D>(array); }

void CShape2DProperty::MoveProperty(CInstanceData* to, const CInstanceData* from) const
{
    // Without this test a move onto itself would end with the shape destroyed and replaced by an
    // empty one.
    if (to == from)
        return;
    // The source is declared const but is emptied by the move, hence the cast. The target must
    // already be a constructed shape, because Copy assigns into it. The copy has to come before
    // the destructor, and the source is then rebuilt empty so that it can be reused or destroyed
    // later like its neighbours.
    CShape2D* source = const_cast<CShape2D*>(GetShape(from));
    GetShape(to)->Copy(*source);
    source->~CShape2D();
    ::new (static_cast<void*>(source)) CShape2D(CShape2D::kNonZero, 10);
}
