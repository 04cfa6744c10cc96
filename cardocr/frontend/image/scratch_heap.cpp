/*
 * Serves scratch memory by moving one offset up on a take and down on a give, so blocks go back in
 * reverse order.
 */
#include "frontend/image/scratch_heap.h"

u8* gtlpHeapHead = nullptr;
i32 gtlHeapStr = 0;

u8* HeapTake(i32 n) {
  if (gtlpHeapHead == nullptr || n < 0 || gtlHeapStr < 0) return nullptr;
  if (static_cast<i64>(gtlHeapStr) + n > kScratchHeapSize - 1) return nullptr;
  u8* p = gtlpHeapHead + gtlHeapStr;
  gtlHeapStr += n;
  return p;
}

void HeapGive(i32 n) {
  gtlHeapStr -= n;
  if (gtlHeapStr < 0) gtlHeapStr = 0;
}
