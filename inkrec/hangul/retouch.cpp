// Rebuilds the segmentation record of one vowel hypothesis so that the
// initial, the vowel and the final each occupy whole strokes: the strokes at
// the vowel's ends are split at the hypothesis's boundary points, taken from
// the sampled record and placed by the ink point they come from.
#include <cstdlib>

#include "hangul/jaso_stages.h"

namespace {

bool Sound(const PREPDATA& r) {
  if (r.nPoints > kPrepMaxPoints || r.nStrokes > kPrepMaxStrokes) return false;
  if (r.strokeStart[0] != 0 || r.strokeStart[r.nStrokes] != r.nPoints) return false;
  for (i32 s = 0; s < r.nStrokes; ++s) {
    if (r.strokeStart[s] > r.strokeStart[s + 1]) return false;
  }
  return true;
}

bool Near(const u8 a[2], const u8 b[2]) { return std::abs(a[0] - b[0]) <= 3 && std::abs(a[1] - b[1]) <= 3; }

// Writes out's points and strokes; refuses anything beyond the record.
class Builder {
 public:
  Builder(const PREPDATA& prep, const PREPDATA& samp, PREPDATA& out) : prep_(prep), samp_(samp), out_(out) {}

  bool Copy(i32 k) { return Put(prep_.xy[k], prep_.sourceIndex[k], prep_.pointType[k]); }
  bool CopySample(i32 b) { return Put(samp_.xy[b], samp_.sourceIndex[b], samp_.pointType[b]); }
  bool Close() {
    if (out_.nStrokes >= kPrepMaxStrokes) return false;
    ++out_.nStrokes;
    out_.strokeStart[out_.nStrokes] = out_.nPoints;
    return true;
  }
  u8 Strokes() const { return out_.nStrokes; }
  // Drops the last point of the open stroke when it is near sample b, unless
  // it opened the stroke.
  void DropNear(i32 b) {
    const i32 open = out_.strokeStart[out_.nStrokes];
    if (out_.nPoints - 1 > open && Near(out_.xy[out_.nPoints - 1], samp_.xy[b])) --out_.nPoints;
  }
  // Copies prep points k..end-1 whose source lies below sample b's.
  i32 CopyBelow(i32 k, i32 end, i32 b, bool& ok) {
    for (; k < end && prep_.sourceIndex[k] < samp_.sourceIndex[b]; ++k) ok = ok && Copy(k);
    return k;
  }
  // Opens a stroke with sample b, skipping prep points before it and one
  // right next to it.
  i32 OpenWith(i32 k, i32 end, i32 b, bool& ok) {
    while (k < end && prep_.sourceIndex[k] < samp_.sourceIndex[b]) ++k;
    ok = ok && CopySample(b);
    if (k < end && Near(prep_.xy[k], samp_.xy[b])) ++k;
    return k;
  }

 private:
  bool Put(const u8 xy[2], u16 source, u8 type) {
    if (out_.nPoints >= kPrepMaxPoints) return false;
    const i32 n = out_.nPoints++;
    out_.xy[n][0] = xy[0];
    out_.xy[n][1] = xy[1];
    out_.sourceIndex[n] = source;
    out_.pointType[n] = type;
    return true;
  }

  const PREPDATA& prep_;
  const PREPDATA& samp_;
  PREPDATA& out_;
};

bool Build(JUNGCAND* j, const PREPDATA& prep, const PREPDATA& samp, PREPDATA& out) {
  const i32 fs = j->firstStroke;
  const i32 ls = j->lastStroke;
  const i32 np = samp.nPoints;
  if (fs > ls || ls >= prep.nStrokes || prep.nStrokes != samp.nStrokes) return false;
  if (j->firstPoint >= np || j->choEnd >= np || j->lastPoint >= np || j->jongStart >= np) return false;
  const u8* qs = prep.strokeStart;
  Builder w(prep, samp, out);
  bool ok = true;
  i32 k = 0;
  for (i32 s = 0; s < fs; ++s) {
    for (; k < qs[s + 1]; ++k) ok = ok && w.Copy(k);
    ok = ok && w.Close();
  }

  i32 end = qs[fs + 1];
  if (k < end && samp.sourceIndex[j->firstPoint] != prep.sourceIndex[k]) {
    k = w.CopyBelow(k, end, j->choEnd, ok);
    w.DropNear(j->choEnd);
    ok = ok && w.CopySample(j->choEnd) && w.Close();
    k = w.OpenWith(k, end, j->firstPoint, ok);
  }
  j->recFirstStroke = w.Strokes();

  for (i32 s = fs; s < ls; ++s) {
    for (; k < qs[s + 1]; ++k) ok = ok && w.Copy(k);
    ok = ok && w.Close();
  }
  end = qs[ls + 1];
  if (end > qs[ls] && samp.sourceIndex[j->lastPoint] == prep.sourceIndex[end - 1]) {
    for (; k < end; ++k) ok = ok && w.Copy(k);
    ok = ok && w.Close();
    j->recEndStroke = w.Strokes();
  } else {
    k = w.CopyBelow(k, end, j->lastPoint, ok);
    w.DropNear(j->lastPoint);
    ok = ok && w.CopySample(j->lastPoint) && w.Close();
    j->recEndStroke = w.Strokes();
    k = w.OpenWith(k, end, j->jongStart, ok);
    for (; k < end; ++k) ok = ok && w.Copy(k);
    ok = ok && w.Close();
  }
  for (i32 s = ls + 1; s < prep.nStrokes; ++s) {
    for (k = qs[s]; k < qs[s + 1]; ++k) ok = ok && w.Copy(k);
    ok = ok && w.Close();
  }
  return ok;
}

}  // namespace

void MAIN_RetouchPreprocessedData(JUNGCAND* j, const PREPDATA* prep, const PREPDATA* sampling, PREPDATA* out) {
  if (!j || !prep || !sampling || !out) return;
  out->aspect = prep->aspect;
  if (Sound(*prep) && Sound(*sampling) && Build(j, *prep, *sampling, *out)) return;
  // A record that cannot be split is matched as it stands.
  *out = *prep;
  j->recFirstStroke = j->firstStroke;
  j->recEndStroke = static_cast<u8>(j->lastStroke + 1);
}
