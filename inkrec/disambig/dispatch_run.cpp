/*
 * Runs at most one table row for the top code and stroke count.
 */
#include "core/top20.h"
#include "disambig/dispatch_tables.h"

i32 RunDispatch(const DispatchTable& t, const PairCall& c) {
  const u16 top = _ucMinModels[0];
  const bool runnable = c.f != nullptr && (c.ctx != nullptr || !t.needsContext);
  bool known = false;
  for (i32 i = 0; i < t.count; ++i) {
    const DispatchRow& row = t.rows[i];
    if (row.code != top) continue;
    known = true;
    // The range test on n must precede StrokesOf, which shifts by it.
    if (runnable && c.n >= 1 && c.n <= 6 && (row.strokes & StrokesOf(c.n)) != 0) {
      row.run(c);
      break;
    }
  }
  return known ? 1 : 0;
}
