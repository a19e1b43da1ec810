// The game's rule records: the game types and the player ship style sheets.
#include "StarterAreas.h"

std::vector<CObjectRecord> GameRecords()
{
    return {
        // The game object's loading animation, under the splash's status line.
        {"CLoadingFeedbackDisplayOptions",
         "Resources/Loading Feedback Display Options.Object.txt",
         {{"Sequence To Use", "Loading Spinner"}, {"X Positon", "400"}, {"Y Positon", "520"}}},
        // The count over each ball while a resumed game counts down.
        {"CBallCountDownDisplayOptions",
         "Resources/Ball Count Down Display Options.Object.txt",
         {{"Font To Use", "Fonts/Big White"}}},
        // Game types, list "Game Type".
        {"CGameType",
         "Resources/Game Types/Quest.GameType.txt",
         {{"Display Name", "Quest"},
          {"Description", "One player, one ship, one score: play the planets of a quest in order."},
          {"Maximum Players", "1"},
          {"Each Player Has Own Score", "0"}}},
        {"CGameType",
         "Resources/Game Types/Competitive.GameType.txt",
         {{"Display Name", "Competitive"},
          {"Description", "Two players, each with a mouse, a ship, a ball and a score of their own."},
          {"Maximum Players", "2"},
          {"Disable Gold Rings", "1"},
          {"Allowed To Unlock Levels", "0"},
          {"Allowed To Respawn From Bomb Hit", "1"},
          {"Each Player Has Own Ball", "1"},
          {"Allowed To Play Locked Levels And Early Planets", "1"}}},
        // The second player rides the ball and fires at a cursor with a mouse of their own (the
        // shots are silent: the sounds are written after the game's rules).
        {"CTailGunner",
         "Resources/Game Types/Tail Gunner.GameType.txt",
         {{"Display Name", "Tail Gunner"},
          {"Description", "Two players, one ship and one score: one steers, the other rides the ball and shoots."},
          {"Maximum Players", "2"},
          {"Each Player Has Own Score", "0"},
          {"Disable Gold Rings", "1"},
          {"Allowed To Unlock Levels", "0"},
          {"Allowed To Play Locked Levels And Early Planets", "1"},
          {"Laser Shot Sequence", "Power Ups/Probe Shot"},
          {"Cursor", "Tail Gunner/Cursor"},
          {"Ball Overlay Sequence", "Tail Gunner/Ball Overlay"}}},
        // Player ship style sheets, list "PlayerShipStyleSheet"; item 0 is none.
        {"CPlayerShipStyleSheet", "Resources/!None.PlayerShipStyleSheet.txt", {}},
        {"CPlayerShipStyleSheet",
         "Resources/Player Ships/Default Player Ship.PlayerShipStyleSheet.txt",
         {{"Ship Sequence", "Player Ship/Default Ship"},
          {"Ship Specialty Description", "A steady all-rounder with no specialty of its own."}}},
    };
}
