// Even-interval resampling of the segmented strokes along the normalised
// ink (about 9 frame units apart, kept as squared distances), the piece
// typing of the result, and the same for one jaso.
#include <cstring>

#include "core/int_math.h"
#include "hangul/prep.h"

namespace {

// Respaces the points kept from each stroke to steps of about 9 units, filling long gaps from the
// raw ink and skipping or replacing points that crowd. The two sampling entry points clear their
// output, test the input with SegIsUsable, run SampleStroke over the strokes through one
// SampleOut, and type the pieces last, because typing needs the final stroke bounds. nPoints is
// set only on success, so a failed call leaves it 0. A third entry point copies the leading points
// of a record already sampled.
i32 Dist2(i32 ax, i32 ay, i32 bx, i32 by) { return (ax - bx) * (ax - bx) + (ay - by) * (ay - by); }

// Where resampled points go: a PREPDATA or a JASOSAMPLE.
struct SampleOut {
  u8 (*xy)[2];
  u16* sourceIndex;
  u8* strokeStart;
  i32 limit;
  i32 j = 0;

  // Returns false once limit is reached, which ends the whole sampling. Put has no such test, so
  // its slot must already be in range.
  bool Write(i32 x, i32 y, i32 src) {
    if (j >= limit) return false;
    Put(j++, x, y, src);
    return true;
  }
  void Put(i32 slot, i32 x, i32 y, i32 src) {
    xy[slot][0] = to_u8(x);
    xy[slot][1] = to_u8(y);
    sourceIndex[slot] = to_u16(src);
  }
};

// SampleStroke follows these source indices into the ink without tests of its own, so this has to
// pass first. An empty stroke or an empty range is refused too.
bool SegIsUsable(const InkC* ink, const PREPDATA* seg, i32 first, i32 end) {
  if (!ink || !seg || seg->nStrokes > kPrepMaxStrokes || first < 0 || end > seg->nStrokes || end <= first) return false;
  for (i32 s = first; s < end; ++s) {
    if (seg->strokeStart[s + 1] <= seg->strokeStart[s] || seg->strokeStart[s + 1] > kPrepMaxPoints) return false;
    for (i32 k = seg->strokeStart[s]; k < seg->strokeStart[s + 1]; ++k) {
      if (seg->sourceIndex[k] >= ink->nPoints || ink->nPoints > kInkCMaxPoints) return false;
    }
  }
  return true;
}

bool SampleStroke(const InkC* ink, const PREPDATA* seg, i32 stroke, SampleOut* out) {
  const i32 a = seg->strokeStart[stroke], b = seg->strokeStart[stroke + 1];
  const u8(*P)[2] = seg->xy;
  if (!out->Write(P[a][0], P[a][1], seg->sourceIndex[a])) return false;
  const i32 firstWritten = out->j - 1;
  // A is the segmentation point that d is measured from, while dq is measured from the last point
  // written; the two differ after a skip.
  i32 A = a;
  bool flag = false;
  for (i32 s = a + 1; s < b; ++s) {
    const i32 d = Dist2(P[A][0], P[A][1], P[s][0], P[s][1]);
    const i32 q = out->j - 1;
    const i32 dq = Dist2(out->xy[q][0], out->xy[q][1], P[s][0], P[s][1]);
    if (d > 81) {
      i32 qx = out->xy[q][0], qy = out->xy[q][1];
      for (i32 k = seg->sourceIndex[A] + 1; k <= seg->sourceIndex[s]; ++k) {
        const InkPoint& p = ink->points[k];
        // Over 80 means at least 9 units from the last written point. Level ink with one point per
        // unit from x = 0 to 30 gives 9, 18 and 27 here.
        if (Dist2(p.x, p.y, qx, qy) > 80) {
          if (!out->Write(p.x, p.y, k)) return false;
          qx = p.x;
          qy = p.y;
        }
      }
      // The segmentation point itself must survive. In that example 27 to 30 leaves 9, so 30
      // replaces 27; an end at 35 would leave 64 and be appended.
      if (Dist2(qx, qy, P[s][0], P[s][1]) > 61) {
        if (!out->Write(P[s][0], P[s][1], seg->sourceIndex[s])) return false;
      } else {
        out->Put(out->j - 1, P[s][0], P[s][1], seg->sourceIndex[s]);
      }
      flag = false;
      A = s;
    } else if (d == 81) {
      if (!out->Write(P[s][0], P[s][1], seg->sourceIndex[s])) return false;
      A = s;
    } else if (s != b - 1) {
      if (d <= 40) flag = false;
      if (flag || dq > 61) {
        if (!out->Write(P[s][0], P[s][1], seg->sourceIndex[s])) return false;
        flag = false;
        A = s;
      } else {
        // A close middle point is passed over and the flag remembers it. The next close one is
        // then written if it lies more than 40 from A, so skips do not pile up along a slow curve.
        flag = true;
        A = s - 1;
      }
    } else if (!(flag && d > 40) && q != firstWritten && d <= 61 && dq <= 61) {
      // The stroke's end replaces a crowded neighbour, but not the stroke's first point, so a very
      // short stroke of two points keeps both ends.
      out->Put(q, P[s][0], P[s][1], seg->sourceIndex[s]);
    } else if (!out->Write(P[s][0], P[s][1], seg->sourceIndex[s])) {
      return false;
    }
  }
  return true;
}

bool SampleStrokes(const InkC* ink, const PREPDATA* seg, i32 first, i32 end, SampleOut* out) {
  out->strokeStart[0] = 0;
  for (i32 s = first; s < end; ++s) {
    if (!SampleStroke(ink, seg, s, out)) return false;
    // Bounds are counted from the first stroke taken: strokes 2 and 3 fill slots 1 and 2.
    out->strokeStart[s + 1 - first] = to_u8(out->j);
    if (s < end - 1 && out->j > out->limit - 1) return false;
  }
  return true;
}

void TypePieces(const u8 xy[][2], const u8* strokeStart, i32 nStrokes, u8* types) {
  for (i32 s = 0; s < nStrokes; ++s) {
    const i32 first = strokeStart[s], end = strokeStart[s + 1];
    if (end <= first) continue;
    const bool two = end - first == 2;
    for (i32 j = first; j < end - 1; ++j) {
      // In a two-point stroke, a move of 20 right and 5 down gives a = 21 and b = 6, and 18 <= 21
      // makes it horizontal. A move of 10 by 10 passes neither ratio and is typed by where it
      // ends.
      const i32 a = xy[j + 1][0] - xy[j][0] + 1, b = xy[j + 1][1] - xy[j][1] + 1;
      u8 t;
      if (two) {
        if (3 * b <= a)
          t = kPieceHorizontal;
        else if (b >= 2 * a)
          t = kPieceVertical;
        else if (xy[j + 1][0] >= 66 && xy[j + 1][1] < 48)
          t = kPieceHorizontal;
        else
          t = kPieceBoth;
      } else if (a > b && a > 3) {
        t = kPieceHorizontal;
      } else if (b >= a && b > 3) {
        t = kPieceVertical;
      } else {
        t = kPieceNone;
      }
      types[j] = t;
    }
    // No piece starts at a stroke's last point.
    types[end - 1] = kPieceNone;
  }
}

}  // namespace

void PREP_SetSegmentType(const PREPDATA* p, u8* types) {
  if (!p || !types || p->nStrokes > kPrepMaxStrokes || p->strokeStart[p->nStrokes] > kPrepMaxPoints) return;
  TypePieces(p->xy, p->strokeStart, p->nStrokes, types);
}

// The output is cleared before seg is read, so the two must be different records.
i16 PREP_SameIntervalSampling(const InkC* ink, const PREPDATA* seg, PREPDATA* out) {
  if (!out) return 0;
  std::memset(out, 0, sizeof *out);
  if (!SegIsUsable(ink, seg, 0, seg ? seg->nStrokes : 0)) return 0;
  out->nStrokes = seg->nStrokes;
  SampleOut o{out->xy, out->sourceIndex, out->strokeStart, kPrepMaxPoints};
  if (!SampleStrokes(ink, seg, 0, seg->nStrokes, &o)) return 0;
  out->nPoints = to_u8(o.j);
  PREP_SetSegmentType(out, out->pointType);
  return 1;
}

i16 PREP_SameIntervalJasoSampling(const InkC* ink, const PREPDATA* seg, i16 firstStroke, i16 endStroke,
                                  JASOSAMPLE* out) {
  if (!out) return 0;
  std::memset(out, 0, sizeof *out);
  // The stroke count is tested against the smaller jaso record before anything is written to its
  // bounds.
  if (endStroke - firstStroke > kJasoMaxStrokes || !SegIsUsable(ink, seg, firstStroke, endStroke)) return 0;
  out->nStrokes = to_u8(endStroke - firstStroke);
  SampleOut o{out->xy, out->sourceIndex, out->strokeStart, kJasoMaxPoints};
  if (!SampleStrokes(ink, seg, firstStroke, endStroke, &o)) return 0;
  out->nPoints = to_u8(o.j);
  TypePieces(out->xy, out->strokeStart, out->nStrokes, out->pointType);
  return 1;
}

i16 PREP_CopyChosungSameInterval(const PREPDATA* sampled, i16 nPoints, JASOSAMPLE* out) {
  if (!out) return 0;
  std::memset(out, 0, sizeof *out);
  if (!sampled || nPoints < 1 || nPoints > kJasoMaxPoints || sampled->nStrokes > kPrepMaxStrokes) return 0;
  i32 n = 0;
  // Takes the strokes that start before nPoints and cuts the last one there. With starts 0, 6, 14
  // and nPoints 10, two strokes are kept and the closing bound is 10.
  for (i32 s = 0; s < sampled->nStrokes && sampled->strokeStart[s] < nPoints; ++s) {
    if (n == kJasoMaxStrokes) return 0;
    out->strokeStart[n++] = sampled->strokeStart[s];
  }
  out->nStrokes = to_u8(n);
  out->strokeStart[n] = to_u8(nPoints);
  out->nPoints = to_u8(nPoints);
  out->type = kJasoInitial;
  std::memcpy(out->xy, sampled->xy, 2 * static_cast<size_t>(nPoints));
  std::memcpy(out->sourceIndex, sampled->sourceIndex, 2 * static_cast<size_t>(nPoints));
  std::memcpy(out->pointType, sampled->pointType, static_cast<size_t>(nPoints));
  return 1;
}
