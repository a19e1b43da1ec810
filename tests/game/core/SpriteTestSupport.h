// Helpers of the game-core tests: frames and sequences made in memory, a behaviour that records
// its calls and can be told what to do during its update, and sprites with collision polygons.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "FrameTestSupport.h"
#include "PolygonShapes.h"
#include "game/core/LayeredSprite.h"
#include "game/core/SpriteAI.h"
#include "geometry/Polygon2D.h"
#include "image/Sequence.h"

// A behaviour that logs its updates, runs an optional action during each, answers a polygon
// and a passability, and passes the update on to the rest of the chain.
class CTestAI : public CSpriteAI {
    DECLARE_PERSISTENT_CLASS(CTestAI, CSpriteAI)
    CTestAI() { InitProperties(); }
    explicit CTestAI(std::vector<int>* log, int id = 0) : m_pLog(log), m_Id(id) { InitProperties(); }
    ~CTestAI() override { FreeProperties(); }

    void Update(CSprite* sprite, unsigned int flags) override
    {
        ++m_Updates;
        if (m_pLog)
            m_pLog->push_back(m_Id);
        if (m_Action)
            m_Action(sprite);
        UpdateNext(sprite, flags);
    }
    void CheckSync2() override {}
    void AttachedMessage(CSprite* sprite) override { m_pAttachedTo = sprite; }
    const CPolygon2D* GetCollisionPolygon(CSprite*) override { return m_pPolygon; }
    bool GetIsPassable(const CSprite*, const CSprite*, const CCollideInputs*) override { return m_Passable; }

    std::vector<int>* m_pLog = nullptr;
    int m_Id = 0;
    int m_Updates = 0;
    std::function<void(CSprite*)> m_Action;
    CSprite* m_pAttachedTo = nullptr;
    const CPolygon2D* m_pPolygon = nullptr;
    bool m_Passable = false;
};

// A second behaviour class, for the type lookups.
class COtherTestAI : public CTestAI {
    DECLARE_PERSISTENT_CLASS(COtherTestAI, CTestAI)
    explicit COtherTestAI(std::vector<int>* log = nullptr, int id = 0) : CTestAI(log, id) { InitProperties(); }
    ~COtherTestAI() override { FreeProperties(); }
};
