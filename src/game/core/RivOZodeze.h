// CRivOZodeze, the message board beside the playfield, as the game writes to it: a text in one
// of three font sizes (or an image) shown for a time, lines appended, the time extended.
//
// Stand-in until the board is built: the board keeps its lines as plain texts in memory, with
// their sizes, and counts its time down; it draws nothing. Instance() answers the one board.
#pragma once

#include <string>
#include <vector>

#include "runtime/JString.h"

class CFrameInterface;

class CRivOZodeze {
public:
    enum CFontSize { eSmall = 0, eMedium = 1, eLarge = 2 };

    static CRivOZodeze* Instance();

    // Replaces the content with the text; seconds 0 keeps it until it is replaced or cleared.
    void Set(const CJString* text, CFontSize size, float seconds, bool blink);
    void Set(CFrameInterface* image, float seconds, bool blink);
    // Appends the text (word-wrapped) without changing the remaining time.
    void AddLine(const CJString* text, CFontSize size);
    // The remaining time becomes the larger of itself and the seconds.
    void ExtandDuration(float seconds);
    void Clear();
    void Update(float seconds);
    void Draw(CFrameInterface* target);

    // What the board holds, for those who check it.
    struct CLine {
        std::string m_Text;
        CFontSize m_Size;
    };
    const std::vector<CLine>& GetLines() const { return m_Lines; }
    float GetRemainingTime() const { return m_RemainingTime; }
    bool GetBlink() const { return m_Blink; }
    CFrameInterface* GetImage() const { return m_pImage; }

private:
    CRivOZodeze() = default;
    std::vector<CLine> m_Lines;
    CFrameInterface* m_pImage = nullptr;
    float m_RemainingTime = 0.0f;
    bool m_Blink = false;
};
