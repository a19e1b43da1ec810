// A level file from outside played as the game plays it, at 32 bits (tests/fuzz/PlayLevel.h).
#include "PlayLevel.h"

ORB_FUZZ_TARGET(play_level) { return OrbPlayLevel::Play(data, size, 32); }

ORB_FUZZ_SEEDS(play_level) { OrbPlayLevel::Seeds(seeds); }
