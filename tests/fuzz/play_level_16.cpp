// A level file from outside played as the game plays it, at 16 bits (tests/fuzz/PlayLevel.h).
#include "PlayLevel.h"

ORB_FUZZ_TARGET(play_level_16) { return OrbPlayLevel::Play(data, size, 16); }

ORB_FUZZ_SEEDS(play_level_16) { OrbPlayLevel::Seeds(seeds); }
