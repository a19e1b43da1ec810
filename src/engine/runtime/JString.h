// CJString: the engine's one string type. A pointer to a shared, reference-counted,
// copy-on-write block of 8-bit (Latin-1) or 16-bit (UCS-2) characters from the pools.
#pragma once

#include <cstdarg>
#include <cstdint>

class CFile;
class CTranslatedJString;

class CJString {
public:
    // Construction and assignment -------------------------------------------------
    CJString();
    CJString(const char* text);                         // null or "" gives the empty string
    CJString(const char* text, uint32_t length);        // length characters (stops at a 0)
    CJString(const uint16_t* text);                     // 16-bit text; null gives the empty string
    CJString(const uint16_t* text, uint32_t length);
    CJString(const char* first, uint32_t firstLength, const char* second, uint32_t secondLength);
    CJString(int character, uint32_t count);            // 16-bit when the character is above 255
    CJString(const CJString& other);
    CJString(CJString&& other) noexcept;
    ~CJString();

    CJString& operator=(const CJString& other);
    CJString& operator=(CJString&& other) noexcept;
    CJString& operator=(const char* text);

    // For strings whose constructor never ran (raw memory) and their release.
    void InitHack();
    void FreeHack();

    void Set(const CJString& other);
    void Set(const char* text);
    void Set(const char* text, uint32_t length);
    void Set(const CJString& other, uint32_t length);   // the first length characters of other
    void SetUnicode(const uint16_t* text);
    void SetUnicode(const uint16_t* text, uint32_t length);
    void Empty();
    void EmptyContentsButPreserveBuffer();

    // Buffer access -------------------------------------------------------------------
    const char* GetCharPtr() const;
    const uint16_t* GetUnicodePtr() const;
    bool IsUnicode() const;
    bool IsEmpty() const;
    bool ContainsSomething() const { return !IsEmpty(); }

    char GetChar(uint32_t byteIndex) const;             // a byte of the character area
    uint16_t GetCharacter(uint32_t index) const;        // character value (0 for an empty string)
    uint16_t GetUnicode(uint32_t index) const;
    uint16_t operator[](uint32_t index) const;
    uint16_t GetCharElse0(uint32_t index) const;        // 0 at or past the end

    uint32_t GetLen() const;
    uint32_t GetLengthInBytes() const;
    uint32_t GetSizeInBytes() const;                    // with the terminator
    uint32_t GetAvailableSpaceLeftInBuffer() const;
    uint32_t GetCharacterCapacity() const;
    bool GetContainsOnlyAsciiCharacters() const;        // every character 255 or below

    int32_t Atol() const;
    double Atof() const;

    // Writable buffers: unique, with room for max(n, capacity) characters; end with ReleaseBuffer.
    char* GetBuffer(uint32_t length);
    uint16_t* GetUnicodeBuffer(uint32_t length);        // converts to 16-bit first
    char* GetBufferDiscardOldData(uint32_t length);      // 8-bit, old text dropped
    void ReleaseBuffer(uint32_t length = 0xFFFFFFFF);    // default: keep the current length
    void Expand(uint32_t length);

    // Copy on write helpers: make the block unique with room for length characters.
    void ExpandReplaceUnique(uint32_t length);
    void ExpandPreserveUnique(uint32_t length);

    // Comparison (negative, 0, positive) ---------------------------------------------
    int Compare(const CJString& other) const;
    int Compare(const char* text) const;
    int CompareNoCase(const CJString& other) const;
    int CompareNoCase(const char* text) const;
    int ComparePartial(const CJString& other, uint32_t count) const;
    int ComparePartial(const char* text, uint32_t count) const;
    int ComparePartialNoCase(const CJString& other, uint32_t count) const;
    int ComparePartialNoCase(const char* text, uint32_t count) const;

    // Searching (-1 when not found) ---------------------------------------------------
    int32_t FindString(const CJString& pattern, uint32_t start = 0) const;
    int32_t FindString(const char* pattern, uint32_t start = 0) const;
    int32_t FindStringNoCase(const CJString& pattern, uint32_t start = 0) const;
    int32_t FindStringNoCase(const char* pattern, uint32_t start = 0) const;
    int32_t FindCharacter(int character, uint32_t start = 0, bool forward = true) const;
    uint32_t CountOccurrencesOfCharacter(int character, uint32_t start = 0) const;
    uint32_t GetNumberOfLinesInString(uint32_t start = 0) const;

    bool IsWhiteSpace(uint32_t index) const;
    bool IsAllWhiteSpace() const;
    bool ContainsSomethingOtherThanWhiteSpace() const;
    uint32_t FindFirstNonWhiteSpace() const;

    // Substrings ----------------------------------------------------------------------
    CJString Mid(uint32_t start) const;
    CJString Mid(uint32_t start, uint32_t count) const;
    CJString Right(uint32_t count) const;

    // Changing the text -------------------------------------------------------------
    void SetCharacter(uint32_t index, int character);   // index within the capacity
    void InsertCharacter(uint32_t index, int character);
    void InsertString(uint32_t index, const CJString& text);
    void RemovePartOfString(uint32_t start, uint32_t count);
    void ReplaceString(uint32_t start, uint32_t count, const CJString& text);
    bool ReplaceString(const CJString& find, const CJString& with, uint32_t start = 0);
    bool ReplaceString(const char* find, const char* with, uint32_t start = 0);
    uint32_t ReplaceAllStrings(const CJString& find, const CJString& with, uint32_t start = 0);
    uint32_t ReplaceAllStrings(const char* find, const char* with, uint32_t start = 0);
    uint32_t ReplaceAllStringsNoCase(const CJString& find, const CJString& with, uint32_t start = 0);

    void Concatenate(const CJString& text, uint32_t count);
    void Concatenate(const char* text, uint32_t count);
    void Concatenate(int character, uint32_t count);
    void Concatenate(const CJString& text);
    void Concatenate(const char* text);
    CJString& operator+=(const CJString& text);
    CJString& operator+=(const char* text);
    CJString& operator+=(char character);
    void AppendStringWithSeparatorIfNeeded(const CJString& separator, const CJString& text);

    void LTrim();
    void RTrim();
    // A copy without the white space at either end.
    CJString Trimmed() const;
    void ConvertToUnicode();
    void ConvertToASCII();                               // characters above 255 become "*"
    void ConvertToTitleCase();

    // 8-bit text operations.
    void ReplaceChar(char from, char to);
    void ToLower();
    void StripAllBut(const char* keep);
    void StripWhiteSpace();
    bool StripPrefixIfPresent(const char* prefix);
    bool StripSufixIfPresent(const char* suffix);
    uint32_t HexStringToBin(uint8_t* out, uint32_t maxBytes) const;  // bytes written

    // Formatting (locale-independent) -------------------------------------------------
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list arguments);
    void AppendFormatV(const char* format, va_list arguments);
    void CleanUpFormatString();                          // first "%%" becomes "%"
    bool ReplaceString(const CJString& text);            // fills the first "%s"
    bool ReplaceDecimal(int32_t value, int leadingZero = 0, int width = 0);
    bool ReplaceFloat(double value, int leadingZero = 0, int width = 0, int precision = 0);
    void AppendDecimal(int32_t value, int leadingZero = 0, int width = 0);
    void AppendFloat(double value, int leadingZero = 0, int width = 0, int precision = 0);
    void FormatNumber(int32_t value);                    // thousands separators
    void FormatTime(const char* format, float seconds);  // format gets minutes, seconds, hundredths
    void FormatTimeHMS(float seconds);                   // "01:05:09"
    void Itoa(int32_t value, int radix = 10);

    // Paths ("/" is written as the separator) ---------------------------------------
    void AppendFileToFolder(const char* name);
    void AppendFileToFolder(const char* name, uint32_t length);
    void AppendFileToFolder(const CJString& name);
    void MakePathName(const CJString& folder, const CJString& name);
    void MakePathName(const CJString& folder, const CJString& name, const CJString& tail);
    static void SplitPathName(const char* path, CJString* folder, CJString* name);
    static void SplitPathName(const CJString& path, CJString* folder, CJString* name);
    // base/folder-of-path/-name-of-path/sub, then tail (may be null) appended directly.
    void MakeDashFolderPathName(const CJString& base, const CJString& path, const CJString& sub,
                                const char* tail);

    // Hex form of 16-bit text: "UNICODE-HEX<" + hex bytes + ">" ----------------------
    CJString EncodeUnicodeAsHex() const;
    void DecodeHexUnicode();

    // Shared statics.
    static const CJString& GetGlobalEmptyString();
    static const CJString& GetWhiteSpaceChars();         // "\t \r\n"

    struct SBlock;  // the character block (internal)

private:
    explicit CJString(SBlock* block) : m_pBlock(block) {}
    void Release();
    void MakeUnique();
    void SetCharsAt(uint32_t index, uint16_t value);
    void AppendCharacters8(const uint8_t* text, uint32_t count);
    void AppendCharacters16(const uint16_t* text, uint32_t count);
    bool ReplaceFirst(const char* const* placeholders, int count, const CJString& with);

    SBlock* m_pBlock;
};

// A new 8-bit string of the two texts.
CJString operator+(const CJString& left, const char* right);

// Translatable pieces of formatted times and numbers (CTranslatedJString, LocalizedText.h).
// Only the thousands separator and the hour and minute separators are used here.
extern CTranslatedJString HourMinuteSeparatorString;         // ":"
extern CTranslatedJString MinuteSecondsSeparatorString;      // ":"
extern CTranslatedJString SecondsHundredthsSeparatorString;  // "."
extern CTranslatedJString DaysAbreviationString;             // "d"
extern CTranslatedJString MinutesSuffixString;               // "m"
extern CTranslatedJString SecondsSuffixString;               // "s"
extern CTranslatedJString ThousandsSeparatorString;          // ","

// Binary form in file streams: 32-bit little-endian byte count, then the 8-bit bytes
// (16-bit text in its hex form). A count past the end sets errno to ERANGE.
CFile& operator<<(CFile& file, const CJString& text);
CFile& operator>>(CFile& file, CJString& text);
