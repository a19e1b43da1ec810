// The program's entry: the entry routine with the game's set-up.
#include "app/MainLoop.h"
#include "game/core/Orbalith.h"

int main(int argc, char** argv) { return RunGame(argc, argv, &SetupGame); }
