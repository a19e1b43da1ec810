// The named items the ball and the player ship look up with the fatal lookups (their sequences,
// particle generators and the ship polygons "ShipPolygon1" to "ShipPolygon5", boxes as wide as
// the shields), made in memory and put into the sequence, particle-generator and brick style
// sheet lists for the scope's lifetime (the lists are emptied at its end). Item 0 of the sequence list is
// "!None", as in the shipped data, and the current player's ball art is "Ball". Balls are solid
// 16 x 16 (small 6 x 6), shields solid bars. With a data folder, the ship's private sounds are
// written as short silent WAVE files and put into the sound list too (emptied at the end).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "PolygonShapes.h"
#include "SoundFiles.h"
#include "TempDataFolder.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/ParticleGenerators.h"
#include "game/progress/Stats.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "sound/SoundList.h"

// A style sheet that only carries a polygon, as the ship's polygons are kept in the style sheet
// list; no brick is made from it.
class CShipPolygonStyleSheet : public CBrickStyleSheet {
public:
    CClassInfo* GetBrickClass() const override { return nullptr; }
    unsigned int GetPrimarySequenceIndex() const override { return 0; }
};

class CBallShipItemsScope {
public:
    CBallShipItemsScope()
    {
        DefaultSequenceList.RemoveAll();
        ParticleGeneratorInfoList.RemoveAll();
        AddSequence("!None", 0, 0);
        AddSequence("Ball", 16, 16);
        AddSequence("Small Ball", 6, 6);
        const char* const shields[] = {"RS Small Shield", "RS Small Shield 2", "RS Normal Shield", "RS Long Shield",
                                       "RS Biggest Shield"};
        const unsigned int widths[] = {26, 40, 32, 42, 66};
        for (unsigned int i = 0; i < 5; ++i)
            AddSequence(shields[i], widths[i], 8);
        for (const char* name : {"Player Parts/Thrust Left", "Player Parts/Thrust Right", "RS Small Guns Recoil Left",
                                 "RS Small Guns", "RespawnShipFromMultiplayerBombHit"})
            AddSequence(name, 8, 8, 4);
        for (const char* name : {"Ball Hit Wall", "Ball Hit Wall Small", "Ball Hit Brick", "Ball Hit Brick Small",
                                 "Ball Hit Ship Small", "Ship Thruster", "Ship Recall", "Recall Balll"})
            ParticleGeneratorInfoList.AddObjectToList(new CParticleGeneratorInfo, CJString(name));
        CStats::Instance()->GetCurrentPlayer()->m_BallArt = Sequence("Ball");
        CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
        sheets->RemoveAll();
        for (unsigned int size = 0; size < 5; ++size) {
            auto* sheet = new CShipPolygonStyleSheet;
            sheet->m_CollisionPoly = MakeBox(widths[size] / 2.0f, 9.0f);
            sheets->AddObjectToList(sheet, CJString(("ShipPolygon" + std::to_string(size + 1)).c_str()));
        }
    }
    ~CBallShipItemsScope()
    {
        DefaultSequenceList.RemoveAll();
        ParticleGeneratorInfoList.RemoveAll();
        CBrickStyleSheetArray::Instance()->RemoveAll();
        if (m_Sounds)
            SoundList.RemoveAll();
    }

    // Writes the sounds the ship copies privately into the data folder's "Sounds" (a host path)
    // and builds the sound list from that folder.
    void AddShipSounds(const std::string& dataFolder)
    {
        for (const char* name : {"Electric/Can Catch.wav", "Electric/Hold.wav", "Recall.wav"})
            WriteWholeFile(dataFolder + "/Sounds/" + name, SoundFiles::Wave(std::vector<int16_t>(100, 0), 22050));
        SoundList.BuildFileList(nullptr, "Sounds", ".wav", ".ogg");
        m_Sounds = true;
    }
    CBallShipItemsScope(const CBallShipItemsScope&) = delete;
    CBallShipItemsScope& operator=(const CBallShipItemsScope&) = delete;

    // A sequence of frames solid frames of the size (none for a 0 size), hot spots centred.
    static unsigned int AddSequence(const char* name, unsigned int w, unsigned int h, unsigned int frames = 1)
    {
        auto* sequence = new CSequence;
        for (unsigned int i = 0; w && h && i < frames; ++i)
            sequence->AddFrame(MakeFilledFrame(w, h, CColor(90, 160, 220, 255), int(w / 2), int(h / 2)), false, false);
        return DefaultSequenceList.AddObjectToList(sequence, CJString(name));
    }
    static unsigned int Sequence(const char* name) { return DefaultSequenceList.Find(name); }

private:
    bool m_Sounds = false;
};
