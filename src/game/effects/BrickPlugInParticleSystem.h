// The brick plug-in that runs a particle system from a brick's script: the emitter starts at the
// brick on every script restart and draws in screen coordinates; the editor edits its polygon.
#pragma once

#include "game/core/BrickPlugIns.h"
#include "runtime/Rect.h"

class CBrickBase;
class CParticleSystem;
class CPolygon2D;

class CBrickPlugInParticleSystem : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInParticleSystem, CBrickPlugIn)
    CBrickPlugInParticleSystem();
    // Deletes the emitter and its particles.
    ~CBrickPlugInParticleSystem() override;

    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    void EditorDraw(CEditorDrawParams* params) override;
    void Draw(CDrawParams* params) override;

    // The "Emitter Polygon" of the listed system named by "Particle System", or null; setting it
    // changes that listed system, so every brick running it follows.
    virtual CPolygon2D* GetPolygon();
    virtual void SetPolygon(const CPolygon2D* polygon);
    // The brick sprite's integer position plus "Offset From Owner", truncated; one static point
    // overwritten by each call.
    virtual CPoint* GetPolygonPosition(CBrickBase* brick);

    // Starts system index of the list on the brick's first top-level particle plug-in (made
    // when there is none) at the brick's position; null for no brick, an index past the list,
    // or a plug-in without an emitter while the emitters are at their cap.
    static CParticleSystem* ActivateParticleSystem(CBrickBase* brick, unsigned int index);
    // The first top-level particle plug-in of the brick's script root; with create, a new one
    // added to the root when there is none.
    static CBrickPlugInParticleSystem* GetParticleSystemPlugin(CBrickBase* brick, bool create);

    CParticleSystem* GetEmitter() const { return m_pEmitter; }
    // The emitters alive in every particle plug-in: at most kMaxParticleSystems
    // (game/core/PlayLimits.h).
    static unsigned int GetNumEmitters();

    unsigned int m_ParticleSystem = 0;  // "Particle System": item of the particle-system list
    CFPoint m_OffsetFromOwner;          // "Offset From Owner"

private:
    CParticleSystem* m_pEmitter = nullptr;  // owned, not stored
};
