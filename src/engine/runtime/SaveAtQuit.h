// The saves the program makes when it ends. The quit path ends the process at once, without the
// destructors of function-static objects, so a store that saves itself when the program ends
// also registers that save here, and the quit path runs the registered saves before it exits.
#pragma once

using CSaveAtQuitFunction = void (*)();

// Registers a save (a function registered again is kept once).
void RegisterSaveAtQuit(CSaveAtQuitFunction save);
// Runs every registered save, in the order they were registered.
void RunSavesAtQuit();
