/*
 * Labels connected pixels of one value and returns a packed array with the box, pixel count and
 * widest run of each component. Each row is cut into runs that are joined to the runs of the row
 * before; where components meet, one absorbs the others and they link to it. Records, run lists
 * and root list share one scratch block. The table is thinned when it fills up, and labelling ends
 * early if that frees too little.
 */
#include "frontend/image/image_primitives.h"
#include "frontend/image/scratch_heap.h"

namespace {

constexpr i32 kMaxRecords = 1000;
constexpr i32 kMaxRuns = 200;
// Leaves room for one more row: 395 pixels hold at most 198 runs, and 800 + 198 stays below 1000.
constexpr i32 kCompactAbove = 800;
constexpr i32 kMaxWidth = 395;

struct Run {
  i32 start;
  i32 end;  // inclusive
  i32 record;
};

struct Labeller {
  ComponentRecord* rec;
  Run* prev;
  Run* cur;
  i32* roots;
  i32 recCount = 0;
  i32 prevCount = 0;
  i32 curCount = 0;

  // A count of 0 marks an absorbed record, whose link leads towards the live one.
  i32 Root(i32 r) const {
    while (rec[r].pixelCount == 0) r = rec[r].link;
    return r;
  }

  void Open(Run& run, i32 y) {
    ComponentRecord& r = rec[recCount];
    const i32 len = run.end - run.start + 1;
    r = ComponentRecord{static_cast<u16>(run.start),
                        static_cast<u16>(run.end),
                        static_cast<u16>(y),
                        static_cast<u16>(y),
                        len,
                        0,
                        static_cast<u16>(len),
                        0};
    run.record = recCount++;
  }

  void Extend(i32 root, const Run& run, i32 y) {
    ComponentRecord& r = rec[root];
    const i32 len = run.end - run.start + 1;
    r.bottom = static_cast<u16>(y);
    r.pixelCount += len;
    if (run.start < r.left) r.left = static_cast<u16>(run.start);
    if (run.end > r.right) r.right = static_cast<u16>(run.end);
    if (len > r.widestRun) r.widestRun = static_cast<u16>(len);
  }

  // Leaves bottom alone, so LinkRow must call Extend afterwards to set it to the current row.
  void Absorb(i32 root, i32 other) {
    ComponentRecord& r = rec[root];
    ComponentRecord& o = rec[other];
    r.pixelCount += o.pixelCount;
    if (o.left < r.left) r.left = o.left;
    if (o.right > r.right) r.right = o.right;
    if (o.top < r.top) r.top = o.top;
    if (o.widestRun > r.widestRun) r.widestRun = o.widestRun;
    o.pixelCount = 0;
    o.link = root;
  }

  void FindRuns(const u8* row, i32 width, u8 value) {
    curCount = 0;
    for (i32 x = 0; x < width;) {
      if (row[x] != value) {
        ++x;
        continue;
      }
      const i32 start = x;
      while (x < width && row[x] == value) ++x;
      cur[curCount++] = Run{start, x - 1, -1};
    }
  }

  // Both run lists are sorted by start, so one forward walk pairs them. With c = 1 diagonal
  // contact counts: run 5..7 meets 8..9 in the row above, which c = 0 rejects.
  void LinkRow(i32 y, i32 c) {
    if (prevCount == 0) {
      for (i32 i = 0; i < curCount; ++i) Open(cur[i], y);
      return;
    }
    i32 pos = 0;
    for (i32 i = 0; i < curCount; ++i) {
      Run& run = cur[i];
      i32 nRoots = 0;
      i32 j = pos;
      for (; j < prevCount; ++j) {
        Run& p = prev[j];
        if (p.start > run.end + c) break;
        if (p.end < run.start - c) continue;
        const i32 root = Root(p.record);
        bool seen = false;
        for (i32 k = 0; k < nRoots; ++k) seen = seen || roots[k] == root;
        if (!seen) roots[nRoots++] = root;
        p.record = roots[0];
      }
      // The last previous run within reach may also touch the next run, so the walk resumes on it
      // and not behind it.
      if (j - 1 > pos) pos = j - 1;
      if (nRoots == 0) {
        Open(run, y);
        continue;
      }
      for (i32 k = 1; k < nRoots; ++k) Absorb(roots[0], roots[k]);
      Extend(roots[0], run, y);
      run.record = roots[0];
    }
    // A later run may have absorbed the record given to an earlier one; Compact needs live records
    // here.
    for (i32 i = 0; i < curCount; ++i) cur[i].record = Root(cur[i].record);
  }

  // Drops finished small records; false when too many would stay.
  bool Compact(i32 y) {
    i32 kept = 0;
    for (i32 r = 0; r < recCount; ++r) {
      ComponentRecord& c = rec[r];
      // A small record that reaches this row may still grow, so only those of 3 pixels or fewer
      // that ended above it are dropped.
      const bool keep = c.pixelCount > 0 && (c.bottom == y || c.pixelCount > 3);
      c.renumber = static_cast<u16>(keep ? kept : kMaxRecords);
      if (keep) ++kept;
    }
    if (kept > kCompactAbove) return false;
    // Every current run belongs to a live record ending on this row.
    for (i32 i = 0; i < curCount; ++i) cur[i].record = rec[cur[i].record].renumber;
    // Records only move down, so ascending order overwrites nothing still needed: with 0 and 2
    // kept, 2 goes to slot 1, which was already passed.
    for (i32 r = 0; r < recCount; ++r) {
      if (rec[r].renumber != kMaxRecords) rec[rec[r].renumber] = rec[r];
    }
    recCount = kept;
    return true;
  }
};

}  // namespace

ComponentRecord* CCAnalysis(const u8* image, i32 width, i32 height, i32* count, i32 connectivity, i32 value) {
  if (count != nullptr) *count = 0;
  const i32 recBytes = kMaxRecords * static_cast<i32>(sizeof(ComponentRecord));
  const i32 runBytes = kMaxRuns * static_cast<i32>(sizeof(Run));
  const i32 blockBytes = recBytes + 2 * runBytes + kMaxRuns * static_cast<i32>(sizeof(i32));
  u8* block = HeapTake(blockBytes);
  if (block == nullptr) return nullptr;
  if (image == nullptr || count == nullptr || width <= 0 || height <= 0 || width > kMaxWidth) {
    HeapGive(blockBytes);
    return nullptr;
  }
  Labeller lab;
  lab.rec = reinterpret_cast<ComponentRecord*>(block);
  lab.prev = reinterpret_cast<Run*>(block + recBytes);
  lab.cur = reinterpret_cast<Run*>(block + recBytes + runBytes);
  lab.roots = reinterpret_cast<i32*>(block + recBytes + 2 * runBytes);
  const i32 stride = PaddedStride(width);
  const i32 c = connectivity != 0 ? 1 : 0;
  for (i32 y = 0; y < height; ++y) {
    lab.FindRuns(image + static_cast<i64>(y) * stride, width, static_cast<u8>(value));
    lab.LinkRow(y, c);
    bool stop = false;
    if (lab.recCount > kCompactAbove) stop = !lab.Compact(y);
    // The finished row becomes the previous one by swapping pointers; FindRuns then reuses the
    // older list.
    Run* t = lab.prev;
    lab.prev = lab.cur;
    lab.cur = t;
    lab.prevCount = lab.curCount;
    if (stop) break;
  }
  i32 n = 0;
  for (i32 r = 0; r < lab.recCount; ++r) {
    if (lab.rec[r].pixelCount <= 0) continue;
    lab.rec[n] = lab.rec[r];
    lab.rec[n].link = 0;
    ++n;
  }
  if (n == 0) {
    HeapGive(blockBytes);
    return nullptr;
  }
  *count = n;
  // Gives back all but the n records at the front, which remain taken for the caller.
  HeapGive(blockBytes - n * static_cast<i32>(sizeof(ComponentRecord)));
  return lab.rec;
}
