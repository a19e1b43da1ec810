// "Levelsets.dat" from outside (the user data folder): the summary cache reads any file, answers
// look-ups by name, takes the catalog's updates, saves, and reads back what it saved.
#include <cstdio>
#include <string>

#include "FuzzTarget.h"
#include "game/core/RoundSet.h"

// The input becomes the cache file on disk, since Load takes no path or data here; an input that
// cannot be written is skipped.
ORB_FUZZ_TARGET(level_set_cache)
{
    if (size > 0x100000)
        return 0;
    OrbFuzz::Init();
    const std::string path = OrbFuzz::UserPath("Levelsets.dat");
    if (!OrbFuzz::WriteHostFile(path, data, size))
        return 0;
    {
        CRoundSetInfoCache cache;
        cache.Load();
        const unsigned int read = cache.GetNumEntries();
        for (unsigned int i = 0; i < read; ++i)
            OrbFuzz::Require(cache.GetEntry(i) != nullptr, "a loaded cache holds no empty entries");
        // Entry 0 is looked up by its own name, so the count must stay at the one just read. An
        // empty cache skips the look-up and the check still holds.
        if (read)
            cache.GetInfoForRoundSet(cache.GetEntry(0)->m_FileName.GetCharPtr());
        OrbFuzz::Require(cache.GetNumEntries() == read, "a known set adds no entry");
        // No exact count is required after this look-up and the update, since the input may
        // already hold either name. The last check therefore compares with the live count.
        cache.GetInfoForRoundSet("Unknown Set");
        cache.AddOrUpdate(CJString("Downloaded"), 7);
        OrbFuzz::Require(cache.Save(), "the cache saves");
        CRoundSetInfoCache again;
        again.Load();
        OrbFuzz::Require(again.GetNumEntries() == cache.GetNumEntries(), "the saved cache reads back whole");
    }
    std::remove(path.c_str());
    return 0;
}

// Both forms of one cache become seeds: the bytes Save leaves on disk, read before the file is
// removed, and the object's text.
ORB_FUZZ_SEEDS(level_set_cache)
{
    OrbFuzz::Init();
    const std::string path = OrbFuzz::UserPath("Levelsets.dat");
    CRoundSetInfoCache cache;
    cache.AddOrUpdate(CJString("Vessa Shallows"), 3);
    cache.AddOrUpdate(CJString("Korrin Deep"), 3);
    cache.GetEntry(0)->m_Author = "Orbalith Studio";
    cache.Save();
    seeds.push_back(OrbFuzz::ReadHostFile(path));
    seeds.push_back(OrbFuzz::WriteObjectText(cache, false));
    std::remove(path.c_str());
}
