// The one shape of every fuzz target: ORB_FUZZ_TARGET(name) defines the entry point that
// libFuzzer calls in the clang tree and the corpus replay calls in the test build, and
// ORB_FUZZ_SEEDS(name) makes the target's seed inputs with the engine's own writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CFile;

namespace OrbFuzz {

// Once per process: a data folder of its own (a fresh temporary folder) and a fatal-exit
// handler, which aborts under libFuzzer (a fatal exit on outside data is a finding) and which
// the replay test replaces with one that reports the input.
void Init();

// Opens file over a copy of the bytes (read-only memory stream); false when it cannot.
bool OpenMemory(CFile& file, const uint8_t* data, size_t size);

// Whole host files, for readers that take only a file name: false when it cannot be written;
// empty when it cannot be read.
bool WriteHostFile(const std::string& path, const uint8_t* data, size_t size);
std::string ReadHostFile(const std::string& path);
// The host path of a name below the user data folder.
std::string UserPath(const char* name);
// The host path of a file of the shipped data folder (seeds taken from the shipped levels).
std::string ShippedDataPath(const char* relative);

// A promise of the code under test: when it does not hold, the input is a finding (the same
// road as a fatal exit: libFuzzer aborts, the replay reports the input). What names it.
void Require(bool holds, const char* what);

// Seeds are plain byte strings.
using CSeeds = std::vector<std::string>;

}  // namespace OrbFuzz

#define ORB_FUZZ_ENTRY_NAME(name) OrbFuzzEntry_##name
#define ORB_FUZZ_SEEDS_NAME(name) OrbFuzzSeeds_##name

#if defined(ORB_FUZZ_LIBFUZZER)
// The clang tree builds one binary per target, with libFuzzer's entry.
#define ORB_FUZZ_TARGET(name)                                               \
    int ORB_FUZZ_ENTRY_NAME(name)(const uint8_t* data, size_t size);        \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) \
    {                                                                       \
        OrbFuzz::Init();                                                    \
        return ORB_FUZZ_ENTRY_NAME(name)(data, size);                       \
    }                                                                       \
    int ORB_FUZZ_ENTRY_NAME(name)(const uint8_t* data, size_t size)
#else
#define ORB_FUZZ_TARGET(name) int ORB_FUZZ_ENTRY_NAME(name)(const uint8_t* data, size_t size)
#endif

#define ORB_FUZZ_SEEDS(name) void ORB_FUZZ_SEEDS_NAME(name)(OrbFuzz::CSeeds & seeds)

class CObject;

namespace OrbFuzz {

// The engine's own text and binary forms of an object (references on or off), as seeds.
std::string WriteObjectText(CObject& object, bool references);
std::string WriteObjectBinary(CObject& object, bool references);
// A new object of the named class (null when there is none or it is abstract).
CObject* NewObjectOfClass(const char* name);

}  // namespace OrbFuzz

class CFrame;

namespace OrbFuzz {

// A small frame with a pattern and a hot spot at the depth, run-length compressed when asked
// (the engine's own load chain does that), for seeds. The caller deletes it.
CFrame* NewSeedFrame(unsigned int depth, bool runLength);
// What a game does next with a frame it loaded: copies it, draws it onto a small target at a
// few places and reads pixels back, so a record that lies about its rows shows here.
void UseFrame(const CFrame& frame);

}  // namespace OrbFuzz
