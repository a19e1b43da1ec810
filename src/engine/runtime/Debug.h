// Debug module: owns the exit processing that gives the memory pools back to the heap.
#pragma once

// Destroys the memory-pool array. Registered with atexit during static initialisation,
// so every program linking the engine frees its pools at exit; safe to call more than once.
void DestroyMemoryPoolsAtExit();
