// The registry of the saves made when the program quits.
#include "runtime/SaveAtQuit.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<CSaveAtQuitFunction>& Saves()
{
    static std::vector<CSaveAtQuitFunction> s_Saves;
    return s_Saves;
}

}  // namespace

void RegisterSaveAtQuit(CSaveAtQuitFunction save)
{
    std::vector<CSaveAtQuitFunction>& saves = Saves();
    if (save && std::find(saves.begin(), saves.end(), save) == saves.end())
        saves.push_back(save);
}

void RunSavesAtQuit()
{
    // By index: a save that makes another store (which registers its own save) runs that too.
    for (size_t i = 0; i < Saves().size(); ++i)
        Saves()[i]();
}
