// The two-ended arena of the template engine's runtime.
#include <cstdint>
#include <cstring>

#include "template/hw_base.h"

namespace {

// Hands out memory from both ends of one caller-supplied buffer, each end working as a stack. A
// block's length word, which counts itself, lies after a bottom block and before a top one, so it
// can be found from that end's top pointer alone. Freeing and extending therefore affect only the
// latest block of the chosen end.
u32 LoadWord(const u8* p) {
  u32 v = 0;
  std::memcpy(&v, p, 4);
  return v;
}
void StoreWord(u8* p, u32 v) { std::memcpy(p, &v, 4); }

u32 RoundUp4(i32 n) { return (static_cast<u32>(n) + 3u) & ~3u; }

u64 FreeBytes(const GL_GlobalMem* a) { return static_cast<u64>(a->highTop - a->lowTop); }

}  // namespace

i32 GL_InitGlobalMem(GL_GlobalMem* arena, void* base, i32 size) {
  if (arena == nullptr || base == nullptr || size <= 0) return 0;
  if ((reinterpret_cast<std::uintptr_t>(base) & 3u) != 0) return 6;
  arena->base = static_cast<u8*>(base);
  arena->end = arena->base + size;
  arena->lowTop = arena->base;
  arena->highTop = arena->end;
  return 0;
}

void* GL_AllocateBuffer(GL_GlobalMem* arena, i32 n, i32 fromTop) {
  if (arena == nullptr || n < 0 || n > 0x7FFFFFF0) return nullptr;
  // Payload rounded up to 4 plus the length word: 5 bytes take 12. The limit on n keeps this sum
  // from overflowing.
  const u32 block = RoundUp4(n) + 4;
  // An exact fit is refused too, so the two tops never meet.
  if (block >= FreeBytes(arena)) return nullptr;
  if (fromTop != 0) {
    arena->highTop -= block;
    StoreWord(arena->highTop, block);
    return arena->highTop + 4;
  }
  u8* start = arena->lowTop;
  arena->lowTop += block;
  StoreWord(arena->lowTop - 4, block);
  return start;
}

void GL_DeallocateBuffer(GL_GlobalMem* arena, i32 fromTop) {
  if (arena == nullptr) return;
  if (fromTop != 0) {
    if (arena->highTop >= arena->end) return;
    const u32 block = LoadWord(arena->highTop);
    // A length that reaches the end or beyond empties this side instead of moving the pointer
    // outside the buffer.
    arena->highTop = block >= static_cast<u64>(arena->end - arena->highTop) ? arena->end : arena->highTop + block;
    return;
  }
  if (arena->lowTop <= arena->base) return;
  const u32 block = LoadWord(arena->lowTop - 4);
  arena->lowTop = block >= static_cast<u64>(arena->lowTop - arena->base) ? arena->base : arena->lowTop - block;
}

void* GL_ExtendBuffer(GL_GlobalMem* arena, i32 n, i32 fromTop) {
  if (arena == nullptr || n < 0 || n > 0x7FFFFFF0) return nullptr;
  const u32 grow = RoundUp4(n);
  if (grow >= FreeBytes(arena)) return nullptr;
  if (fromTop != 0) {
    if (arena->highTop >= arena->end) return nullptr;
    const u32 block = LoadWord(arena->highTop) + grow;
    // The block grows downward, so the returned address changes. Its bytes are not moved and now
    // begin grow bytes above the new start.
    arena->highTop -= grow;
    StoreWord(arena->highTop, block);
    return arena->highTop + 4;
  }
  if (arena->lowTop <= arena->base) return nullptr;
  const u32 block = LoadWord(arena->lowTop - 4) + grow;
  arena->lowTop += grow;
  StoreWord(arena->lowTop - 4, block);
  // Both lowTop and the length grew by the same amount, so this is the block's old address.
  return arena->lowTop - block;
}
