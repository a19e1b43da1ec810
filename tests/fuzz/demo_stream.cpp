// A demo draw stream from a file: every block kind the game reads (sprites, sprite lists, the mid
// layer, effect spawns, both spark formats, lightning, sounds, backgrounds, the end of a frame)
// played back into a frame until the stream ends. Playback must stop by itself, within one frame
// per byte, and the effects it spawns die with the playfield's lists.
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/DemoRecorder.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/NetworkMessageStream.h"
#include "object/ObjectArrayProperty.h"
#include "runtime/File.h"

namespace {

// Two sequences (one of three frames), a particle generator whose sparks use the first, a style
// sheet: what the streams name.
void MakeLists()
{
    static const bool s_Made = [] {
        // Other targets of the same process may have made some of these lists' items already.
        const auto sequence = [](const char* name, unsigned int frames) {
            if (DefaultSequenceList.Find(name) != CVirtualArray::NotFound)
                return;
            auto* made = new CSequence;
            for (unsigned int i = 0; i < frames; ++i) {
                auto* frame = new CFrame;
                frame->Initialize(6, 4, 32);
                frame->Fill(CColor(40 * i, 200, 100, 255));
                made->AddFrame(frame, false, true);
            }
            DefaultSequenceList.AddObjectToList(made, CJString(name));
        };
        sequence("!None", 0);
        sequence("Spark", 1);
        sequence("Steps", 3);
        for (const char* name : {"!None", "Burst"}) {
            if (ParticleGeneratorInfoList.Find(name) != CVirtualArray::NotFound)
                continue;
            auto* generator = new CParticleGeneratorInfo;
            generator->ResetToDefault();
            generator->m_Particles = 4;
            static_cast<const CObjectArrayProperty*>(
                CParticleGeneratorInfo::SGetClassInfo()->FindProperty("Particle Types"))
                ->SetCount(AsInstanceData(generator), 1);
            generator->m_pParticleTypes[0].m_ParticleType = DefaultSequenceList.Find("Spark");
            generator->m_pParticleTypes[0].m_Weight = 1;
            ParticleGeneratorInfoList.AddObjectToList(generator, CJString(name));
        }
        if (CBrickStyleSheetArray::Instance()->Find("Plain") == CVirtualArray::NotFound)
            CBrickStyleSheetArray::Instance()->AddObjectToList(new CBrickStyleSheetNormal, CJString("Plain"));
        return true;
    }();
    (void)s_Made;
}

CFrame* Target()
{
    static CFrame* s_pTarget = [] {
        auto* frame = new CFrame;
        frame->Initialize(200, 150, 32);
        return frame;
    }();
    return s_pTarget;
}

}  // namespace

ORB_FUZZ_TARGET(demo_stream)
{
    MakeLists();
    CFile file;
    if (!OrbFuzz::OpenMemory(file, data, size))
        return 0;
    CDemoRecorder& recorder = CDemoRecorder::Instance();
    recorder.StartPlayback(Target(), &file);
    size_t frames = 0;
    while (recorder.IsPlayingBack()) {
        OrbFuzz::Require(frames <= size + 1, "playback stops within one frame per byte");
        recorder.MarkBeginingOfFrame();
        recorder.MarkEndOfFrame();
        CPlayfield::Instance()->GetSpriteByNumber(CPlayfield::kEffectList3)->Update();
        ++frames;
    }
    CPlayfield::Instance()->DestryAllSprites();
    return 0;
}

ORB_FUZZ_SEEDS(demo_stream)
{
    MakeLists();
    CDemoRecorder& recorder = CDemoRecorder::Instance();
    CPlayfield* playfield = CPlayfield::Instance();
    CSpriteList& bricks = playfield->GetSimulationData()->m_Bricks;
    const auto addSprite = [&](unsigned int sequence, unsigned int frame, float x, float y) {
        auto* sprite = new CLayeredSprite;
        sprite->AddLayer(DefaultSequenceList.GetObject(sequence));
        sprite->GetLayer(0)->SetCurFrameInt(frame);
        sprite->SetPosition(x, y);
        bricks.AddToEnd(sprite);
    };
    const auto take = [&] {
        const CNetworkMessageStream* stream = recorder.GetStream();
        seeds.emplace_back(reinterpret_cast<const char*>(stream->GetBuffer()), stream->GetLength());
    };

    // Sprites over three frames, the last one hanging over the edges.
    const unsigned int spark = DefaultSequenceList.Find("Spark");
    const unsigned int steps = DefaultSequenceList.Find("Steps");
    addSprite(spark, 0, 10.0f, 10.0f);
    addSprite(steps, 2, 60.0f, 40.0f);
    recorder.StartRecording();
    for (int frame = 0; frame < 3; ++frame) {
        recorder.MarkBeginingOfFrame();
        bricks.GetSprite(1)->SetPosition(60.0f + 70.0f * float(frame), 40.0f - 30.0f * float(frame));
        playfield->DrawSpriteList(&bricks, Target());
        playfield->DrawMidLayer(Target());
        recorder.MarkEndOfFrame();
    }
    recorder.StopRecording();
    take();

    // Effects: a spawn with every optional field, bursts of both formats, lightning.
    recorder.StartRecording();
    recorder.MarkBeginingOfFrame();
    const CFPoint at(90.0f, 70.0f);
    const CFPoint velocity(1.0f, -2.0f);
    const CFPoint acceleration(0.0f, 0.1f);
    playfield->SpawnAnimatedEffectSprite(false, DefaultSequenceList.GetObject(steps), &at, nullptr, &velocity,
                                         &acceleration, 0.5f, nullptr, 0.0f, 0.0f, 1.0f, 1.0f);
    CParticleGeneratorInfo* burst = ParticleGeneratorInfoList.GetObject("Burst");
    playfield->SpawnSparks2(&at, CPlayfield::eSparksDisc, 8.0f, 0.0f, 1.0f, burst, nullptr, nullptr, nullptr, 1.0f,
                            1.0f);
    playfield->SpawnSparks2(&at, CPlayfield::eSparksDisc, 0.0f, 0.0f, -2.0f, burst, nullptr, nullptr, nullptr, 1.0f,
                            1.0f);
    playfield->SpawnSparks2(&at, CPlayfield::eSparksRectangle, 19.0f, 11.0f, 0.5f, burst, nullptr,
                            CBrickStyleSheetArray::Instance()->GetObject("Plain"), nullptr, 1.0f, 1.0f);
    CFPoint from(20.0f, 20.0f);
    CFPoint to(150.0f, 120.0f);
    DrawElecticity(Target(), &from, &to, CColor(255, 255, 0, 255), 3);
    playfield->DrawSpriteList(playfield->GetSpriteByNumber(CPlayfield::kEffectList3), Target());
    recorder.MarkEndOfFrame();
    recorder.StopRecording();
    take();
    playfield->DestryAllSprites();
}
