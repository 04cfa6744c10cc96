#include "engine/rel/source/jni/result_pack.h"

void PackCandidates(const u16* buf, u32 units, i32 count, u16* out, i32 length) {
  i32 i = 0;
  u32 p = 0;
  i32 k = 0;
  for (;;) {
    while (p < units && buf[p] != 0 && i < length - 2) out[i++] = buf[p++];
    out[i++] = 0;
    ++p;
    // Count first: after the last wanted candidate the buffer may end.
    if (++k == count) break;
    if (p >= units || buf[p] == 0 || i == length - 1) break;
  }
  out[i] = 0;
}
