// Working memory of the stroke-model engine's recognisers. Every allocation
// they make goes through ZEL_Malloc or ZEL_Calloc, and one that fails is
// kept until the call ends: the recogniser goes on without what it asked
// for (a shorter path, a skipped step, no reading at all), and the wrapper
// answers "no memory" for the whole call, whatever the rest read. One check
// where the call ends, instead of one on every road a null can take.
#pragma once
#include <cstddef>

void* ZEL_Malloc(size_t bytes);
void* ZEL_Calloc(size_t count, size_t size);
// For memory had otherwise (new (std::nothrow)) that came back null.
void ZEL_NoMemory();

// A call starts with no failure kept; true once an allocation of it failed.
void ZEL_ClearNoMemory();
bool ZEL_RanOutOfMemory();
