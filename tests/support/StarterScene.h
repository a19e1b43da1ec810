// A round on screen over the shipped data, for the game's golden frame and the frame benchmark:
// a new game on the starter background "Backgrounds/Vessa Shallows", five rows of the starter
// bricks, the default ship with a ball above it and the board naming the round. Needs a started
// game object (pOrbalithTheGame) with the shipped data. The ship and the ball are plain sprites
// of the shipped art, so the frame does not change with the ball's and ship's behaviours.
#pragma once

#include "game/core/Backgrounds.h"
#include "game/core/BrickLayer.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/GameWindows.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Orbalith.h"
#include "game/core/Playfield.h"
#include "image/SequenceList.h"
#include "runtime/File.h"
#include "runtime/Rand.h"

// The game's generators from fixed seeds: background creatures take their places and colours
// from them when a round starts, and a golden frame must not change from run to run.
inline void SeedGameGenerators()
{
    NetRand.Seed(1);
    LocalRand.Seed(2);
    CRand::GetLocalRand().Seed(3);
}

inline void BuildStarterScene()
{
    SeedGameGenerators();
    COrbalith* game = pOrbalithTheGame;
    CPlayfield* playfield = game->GetPlayfield();
    CGameWindows::Instance().CloseMainMenu();  // as the level select does before it starts the game
    game->StartNewGame(2, 0, false);
    // Built as a level is laid: inside a load session, so nothing is reported as loaded late.
    CFileBuf::LoadOrderLogBeginLoadSession("Starter scene");
    const unsigned int background = CBackgroundDefinitionList::Instance()->Find("Backgrounds/Vessa Shallows");
    CBrickLayout::ApplyBackgroundTheme(nullptr, CColor(0, 0, 0, 255), background, false, false);

    // The first step, then the layer is done (as when the player skips it) and the board says
    // "Begin"; the scene's bricks replace the level's.
    playfield->Update(CPlayfield::kStep);
    if (playfield->m_pBrickLayer)
        playfield->m_pBrickLayer->Cancel();
    CPlayfieldSimulationData* data = playfield->GetSimulationData();
    data->m_PlayerShips.Destroy();
    data->m_BallListA.Destroy();
    data->m_Bricks.Destroy();
    // Eight bricks a row, 48 pixels apart, from the top of the playfield.
    static const char* const kRows[] = {"Three Hit", "Normal/Red", "Normal/Yellow", "Normal/Green", "Normal/Blue"};
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    for (int row = 0; row < 5; ++row) {
        const unsigned int sheet = sheets->Find(kRows[row]);
        for (int column = 0; column < 8; ++column) {
            const CFPoint at(150.0f + 48.0f * float(column), 90.0f + 30.0f * float(row));
            if (CLayeredSprite* brick =
                    sheets->CreateNewBrickSpriteUsingStyleSheet(sheet, CBrickStyleSheetArray::eCopy, nullptr, &at)) {
                brick->SetVisible(true);
                data->m_Bricks.AddToEnd(brick);
            }
        }
    }
    const struct {
        const char* m_Sequence;
        CFPoint m_At;
        CSpriteList* m_pList;
    } kSprites[] = {{"Player Ship/Default Ship", CFPoint(320.0f, 560.0f), &data->m_PlayerShips},
                    {"Ball", CFPoint(332.0f, 420.0f), &data->m_BallListA}};
    for (const auto& sprite : kSprites) {
        auto* made = new CLayeredSprite;
        made->AddLayer(DefaultSequenceList.GetObject(sprite.m_Sequence));
        made->SetPosition(sprite.m_At);
        made->SetVisible(true);
        sprite.m_pList->AddToEnd(made);
    }
    CFileBuf::LoadOrderLogEndSession();
    game->InvalidateWholeBackground();
}
