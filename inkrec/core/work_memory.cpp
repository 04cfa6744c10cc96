#include "core/work_memory.h"

#include <cstdlib>

namespace {

// One call is inside the engine at a time (the wrapper's EngineCall).
bool s_bNoMemory = false;

// A null for no bytes at all is no shortage.
void* Kept(void* block, size_t bytes) {
  if (block == nullptr && bytes != 0) s_bNoMemory = true;
  return block;
}

}  // namespace

void* ZEL_Malloc(size_t bytes) { return Kept(std::malloc(bytes), bytes); }
void* ZEL_Calloc(size_t count, size_t size) { return Kept(std::calloc(count, size), count * size); }
void ZEL_NoMemory() { s_bNoMemory = true; }
void ZEL_ClearNoMemory() { s_bNoMemory = false; }
bool ZEL_RanOutOfMemory() { return s_bNoMemory; }
