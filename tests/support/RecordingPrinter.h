// CRecordingPrinter: a printer of texts on bricks that draws nothing and records each draw (text,
// target, position, brick) and each update (brick, time step), so the owners of printers can be
// checked without fonts or pictures.
#pragma once

#include <string>
#include <vector>

#include "game/bricks/PrintPlugIn.h"

class CRecordingPrinter : public CPrintPlugIn {
public:
    struct CDraw {
        std::string m_Text;
        CFrameInterface* m_pTarget;
        CFPoint m_Position;
        CBrickBase* m_pBrick;
    };
    struct CUpdate {
        CBrickBase* m_pBrick;
        float m_ElapsedSeconds;
    };

    void Draw(CDrawParams* params) override
    {
        m_Draws.push_back({params->m_Text.GetCharPtr(), params->m_pTarget, params->m_Position, params->m_pBrick});
    }
    void Update(CUpdateParams* params) override { m_Updates.push_back({params->m_pBrick, params->m_ElapsedSeconds}); }

    // The texts drawn so far, then forgotten.
    std::vector<std::string> TakeTexts()
    {
        std::vector<std::string> texts;
        for (const CDraw& draw : m_Draws)
            texts.push_back(draw.m_Text);
        m_Draws.clear();
        return texts;
    }

    std::vector<CDraw> m_Draws;
    std::vector<CUpdate> m_Updates;
};
