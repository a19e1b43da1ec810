// CRivOZodeze, the message board beside the playfield: a text (word-wrapped to the board's width
// in one of three fonts, at most 13 lines) or an image, shown for a time on a skinned window
// background centred in the layout's rectangle, fading out in its last half second and
// blinking when asked.
#pragma once

#include <string>
#include <vector>

#include "runtime/JString.h"

class CFont;
class CFrameInterface;

class CRivOZodeze {
public:
    enum CFontSize { eSmall = 0, eMedium = 1, eLarge = 2 };
    static constexpr unsigned int kMaxLines = 13;

    // An empty board that then shows the start-up text in the medium font for 4 seconds. The
    // first board made is the instance until it is deleted; the fonts are borrowed.
    CRivOZodeze(CFont* small, CFont* medium, CFont* large);
    ~CRivOZodeze();
    CRivOZodeze(const CRivOZodeze&) = delete;
    CRivOZodeze& operator=(const CRivOZodeze&) = delete;

    // The game object's board; while there is none, a board of its own without fonts (its texts
    // are kept whole, one line each, and it draws no text).
    static CRivOZodeze* Instance();

    // Replaces the content with the text; seconds 0 keeps it until it is replaced or cleared.
    void Set(const CJString* text, CFontSize size, float seconds, bool blink);
    // Replaces the content with the image (borrowed).
    void Set(CFrameInterface* image, float seconds, bool blink);
    // Appends the text, word-wrapped to the board's width, without changing the remaining time.
    void AddLine(const CJString* text, CFontSize size);
    // Appends the first length characters of the text as one line in the font.
    void AddLineNoWrap(const CJString* text, unsigned int length, CFont* font);
    // The remaining time becomes the larger of itself and the seconds.
    void ExtandDuration(float seconds);
    // Removes the image and the lines; the remaining time stays.
    void Clear();
    void Update(float seconds);
    void Draw(CFrameInterface* target);

    // What the board holds, for those who check it.
    struct CLine {
        std::string m_Text;
        CFontSize m_Size;
    };
    std::vector<CLine> GetLines() const;
    CFont* GetLineFont(unsigned int line) const { return line < m_LineCount ? m_pLineFonts[line] : nullptr; }
    float GetRemainingTime() const { return m_RemainingTime; }
    bool GetBlink() const { return m_Blink; }
    float GetBlinkPhase() const { return m_BlinkPhase; }
    unsigned int GetTextHeight() const { return m_TextHeight; }
    CFrameInterface* GetImage() const { return m_pImage; }
    CFont* GetFont(CFontSize size) const;

    // The fade opacity of the remaining time (2 x time in its last half second, else 1).
    float GetFadeOpacity() const;
    // The opacity of the first line at the present blink phase.
    float GetBlinkOpacity() const;

private:
    struct CWithoutFonts {};
    explicit CRivOZodeze(CWithoutFonts);
    void Construct();
    void RemoveContent();
    void AppendLine(const CJString& text, CFont* font, CFontSize size);
    CFontSize SizeOfFont(const CFont* font) const;

    CFrameInterface* m_pImage = nullptr;  // borrowed; null when the board shows text
    CJString m_Lines[kMaxLines];
    CFont* m_pLineFonts[kMaxLines] = {};
    CFontSize m_LineSizes[kMaxLines] = {};
    unsigned int m_LineCount = 0;
    CFont* m_pSmallFont = nullptr;
    CFont* m_pMediumFont = nullptr;
    CFont* m_pLargeFont = nullptr;
    float m_RemainingTime = 0.0f;  // seconds; 0 no limit set, or it ran out
    unsigned int m_TextHeight = 0;
    bool m_Blink = false;
    float m_BlinkPhase = 0.0f;  // seconds, 0 to 1.5

    static CRivOZodeze* s_pInstance;
};
