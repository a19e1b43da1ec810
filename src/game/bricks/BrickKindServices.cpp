// What the game core asks of the brick kinds (core/BrickKindServices.h). Registered while the
// program's objects are built.
#include "game/core/BrickKindServices.h"

#include "game/bricks/BrickKinds.h"
#include "game/core/BrickLayout.h"

namespace {

class CBricksKindServices : public CBrickKindServices {
public:
    void ForceLooseBindingToLink() override { ::ForceLooseBindingToLink(); }
    void FixStarfishDefault() override { ::FixStarfishDefault(); }
    void PrepareRingsOfLevel(const CBrickLayout* level) override
    {
        for (unsigned int i = 0; i < level->GetNumBricks(); ++i)
            if (const CBrickBase* brick = level->GetBrick(i); brick && brick->IsA(CBrickCoin::SGetClassInfo())) {
                PrepareRingMasterCheck();
                return;
            }
    }
    void ResetSpaceshipTimer() override { CBrickStyleSheetPoisonousSpaceship::ResetTimer(); }
    void UpdateSpaceshipTimer() override { CBrickStyleSheetPoisonousSpaceship::Update(); }
    void SpawnSpaceship() override
    {
        // The style sheet itself spawns nothing without its template.
        if (CBrickStyleSheetPoisonousSpaceship* sheet = CBrickStyleSheetPoisonousSpaceship::Instance())
            sheet->ForceSpaceshipSpawn();
    }
};

// Never destroyed: the playfield may still step while the program's objects go.
const bool s_BrickKindServicesRegistered = (CBrickKindServices::Register(new CBricksKindServices), true);

}  // namespace
