// What the levels of a run really exercised, level by level: a read-only watcher on the playfield
// keeps each brick class hit or destroyed, each script part that ran (plug-ins, actions,
// printers), each sprite behaviour and decoration class drawn (a canvas brick's style sheet when
// the projection was painted on it); once a pass it also looks at what the playfield's watcher is
// not told of: the mascot's queued animations, the tutorial pages the game asked for and the rings
// collected, a starfish delivered to its goal, a slot machine's match. Entries read "<what> <name>": "hit
// CBrickSwitch", "destroyed CBrickConcussion", "ran CBrickPlugInHide", "drew CFishAI", "decoration CDecal", "mascot
// Mascot/Got All Rings On Level", "tutorial Starfish", "rings 5". Levels are named "<level set> <level number>".
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/bricks/BrickLottery.h"
#include "game/bricks/Starfish.h"
#include "game/core/Mascot.h"
#include "game/core/Playfield.h"
#include "game/core/PlayfieldObserver.h"
#include "game/core/RoundSet.h"
#include "game/frontend/TutorialWindow.h"
#include "game/progress/Tutorials.h"
#include "object/ClassInfo.h"

class CKindsSeen : public CPlayfieldObserver {
public:
    CKindsSeen() : m_pPrevious(Install(this)) {}
    ~CKindsSeen() override { Install(m_pPrevious); }
    CKindsSeen(const CKindsSeen&) = delete;
    CKindsSeen& operator=(const CKindsSeen&) = delete;

    void Observe(CEvent event, const CObject& object) override
    {
        if (!Level())
            return;
        // Kept by class first (this runs for every plug-in step and every sprite drawn); named
        // when asked.
        m_pRaw->insert({event, object.GetClassInfo()});
    }

    // Once a pass of the main loop: what the watcher is not told of.
    void Sample()
    {
        m_pLevelSet = nullptr;  // named afresh: a set may have been replaced at the same place
        if (!Level())
            return;
        CMascot* mascot = CMascot::Instance();
        CMascotAnimationArray* animations = CMascotAnimationArray::Instance();
        for (unsigned int i = 0; i < mascot->GetQueueLength(); ++i) {
            const unsigned int index = mascot->GetQueueEntry(i);
            if (index < animations->GetNumItems())
                Add("mascot " + std::string(animations->GetString(index)));
        }
        SampleTutorial();
        if (const unsigned int rings = CPlayfield::Instance()->GetCoinsCollectedOnThisRound())
            Add("rings " + std::to_string(rings));
        // The outcomes that show only in the bricks' own state: a goal that took a starfish
        // unlocks (or completes), and a slot machine that made a match waits to drop its prize.
        CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
        for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
            CSpriteAI* ai = bricks.GetSprite(i)->GetAI();
            if (auto* goal = dynamic_cast<CBrickStarfishGoal*>(ai); goal && (goal->m_Unlocking || goal->m_Complete))
                Add("starfish delivered");
            if (auto* machine = dynamic_cast<CBrickLottery*>(ai); machine && machine->IsWaitingForDrop())
                Add("slot machine match");
        }
    }

    // The level's entries, or none.
    std::set<std::string> Of(const std::string& level) const
    {
        static const char* const kWhat[] = {"hit ", "destroyed ", "acted ", "ran ", "drew ", "decoration "};
        const auto found = m_Seen.find(level);
        std::set<std::string> entries = found == m_Seen.end() ? std::set<std::string>() : found->second;
        const auto raw = m_Raw.find(level);
        if (raw != m_Raw.end())
            for (const auto& [event, classInfo] : raw->second)
                entries.insert(std::string(kWhat[event]) + classInfo->GetClassName());
        return entries;
    }
    // Whether the level met an entry of the once-a-pass look (mascot, tutorial, rings, outcomes).
    bool Sampled(const std::string& level, const std::string& entry) const
    {
        const auto found = m_Seen.find(level);
        return found != m_Seen.end() && found->second.count(entry) != 0;
    }
    // The wanted entries the level lacks, one a line.
    std::string Missing(const std::string& level, const std::vector<std::string>& wanted) const
    {
        std::string missing;
        const std::set<std::string> seen = Of(level);
        for (const std::string& entry : wanted) {
            // "a|b": either is enough (a brick blown up by its neighbour was met without a hit).
            bool met = false;
            for (size_t start = 0; !met && start <= entry.size();) {
                const size_t bar = std::min(entry.find('|', start), entry.size());
                met = seen.count(entry.substr(start, bar - start)) != 0;
                start = bar + 1;
            }
            if (!met)
                missing += "\n  " + entry;
        }
        return missing;
    }
    // Every entry of the level, one a line (to show what a failing level did meet).
    std::string Listing(const std::string& level) const
    {
        std::string listing;
        for (const std::string& entry : Of(level))
            listing += "\n  " + entry;
        return listing;
    }

    // "<level set> <level number>", as the entries are kept.
    static std::string LevelName(CRoundSet* set, unsigned int round)
    {
        return std::string(set->GetName().GetCharPtr()) + " " + std::to_string(round + 1);
    }

private:
    // The running level's name, kept while the same set plays the same round; null without a set.
    const std::string* Level()
    {
        CRoundSet* set = CRoundSet::Active();
        if (!set)
            return nullptr;
        const unsigned int round = CPlayfield::Instance()->m_RoundIndex;
        if (set != m_pLevelSet || round != m_LevelRound) {
            m_pLevelSet = set;
            m_LevelRound = round;
            m_Level = LevelName(set, round);
            m_pRaw = &m_Raw[m_Level];
        }
        return &m_Level;
    }
    // A page shown waits in its window over the playfield until the player closes it.
    void SampleTutorial()
    {
        CJWindow* root = pTheGame ? pTheGame->GetRootJWindow() : nullptr;
        CTutorialArray* pages = CTutorialArray::Instance();
        for (CJWindow* child = root ? root->GetFirstChild() : nullptr; child; child = child->GetNext()) {
            auto* window = dynamic_cast<CTutorialWindow*>(child);
            if (!window || !window->GetTutorial())
                continue;
            for (unsigned int i = 1; i < pages->GetNumItems(); ++i)
                if (pages->ObjectIsLoaded(i) && pages->GetObject(i) == window->GetTutorial())
                    Add("tutorial " + std::string(pages->GetString(i)));
        }
    }
    void Add(const std::string& entry)
    {
        if (Level())
            m_Seen[m_Level].insert(entry);
    }

    CPlayfieldObserver* m_pPrevious;
    CRoundSet* m_pLevelSet = nullptr;
    unsigned int m_LevelRound = 0;
    std::string m_Level;
    std::map<std::string, std::set<std::pair<int, const CClassInfo*>>> m_Raw;
    std::set<std::pair<int, const CClassInfo*>>* m_pRaw = nullptr;  // the running level's
    std::map<std::string, std::set<std::string>> m_Seen;
};
