// The board's stand-in: lines in memory, nothing drawn.
#include "game/core/RivOZodeze.h"

CRivOZodeze* CRivOZodeze::Instance()
{
    static CRivOZodeze s_Board;
    return &s_Board;
}

void CRivOZodeze::Set(const CJString* text, CFontSize size, float seconds, bool blink)
{
    m_Blink = blink;
    m_pImage = nullptr;
    m_Lines.clear();
    AddLine(text, size);
    m_RemainingTime = seconds;
}

void CRivOZodeze::Set(CFrameInterface* image, float seconds, bool blink)
{
    m_Blink = blink;
    m_Lines.clear();
    m_pImage = image;
    m_RemainingTime = seconds;
}

void CRivOZodeze::AddLine(const CJString* text, CFontSize size)
{
    m_Lines.push_back(CLine{text ? text->GetCharPtr() : "", size});
}

void CRivOZodeze::ExtandDuration(float seconds)
{
    if (seconds > m_RemainingTime)
        m_RemainingTime = seconds;
}

void CRivOZodeze::Clear()
{
    m_pImage = nullptr;
    m_Lines.clear();
}

void CRivOZodeze::Update(float seconds)
{
    if (m_RemainingTime > 0.0f) {
        m_RemainingTime -= seconds;
        if (m_RemainingTime < 0.0f)
            m_RemainingTime = 0.0f;
    }
}

void CRivOZodeze::Draw(CFrameInterface*) {}
