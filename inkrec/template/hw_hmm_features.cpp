// Fine features of one character for the HMM verifier: the strokes joined
// into one polyline by straight pen-up strokes, normalised, resampled by the
// path length, and one symbol per step between resampled points.
#include "core/le_read.h"
#include "halcyon/int_math.h"
#include "template/hw_base.h"
#include "template/hw_hmm.h"
#include "template/hw_hmm_local_shape.h"
#include "template/hw_ink.h"

namespace {

using namespace hwhmm;

constexpr i32 kFrameSide = 255;
constexpr i32 kMinStep = 5;
constexpr i32 kStepBias = 16;
constexpr i32 kUnit = 3500;
constexpr i32 kClamp = 10370;
constexpr i32 kPointScale = 32;
constexpr i32 kLengthPerFrame = 1000;
constexpr u32 kMaxOnePointRun = 4;

i32 Clamp(i32 v, i32 lo, i32 hi) { return v < lo ? lo : (v > hi ? hi : v); }
i16 ReadI16(const u8* p) { return static_cast<i16>(ReadU16LE(p)); }

// Two pairs in the ink are markers: HW_PEN_UP twice ends the whole ink, and HW_PEN_UP with 0 ends
// a stroke.
bool IsEnd(u16 x, u16 y) { return x == HW_PEN_UP && y == HW_PEN_UP; }
bool IsPenUp(u16 x, u16 y) { return x == HW_PEN_UP && y == 0; }

// Box of the real points of the whole ink; 13 when it has none.
i32 HWX_HmmInkBox(const u16* ink, i32* box) {
  bool any = false;
  // Only the end marker stops this scan, so the ink must contain one. The box is filled as
  // smallest x, smallest y, largest x, largest y.
  for (i32 i = 0; !IsEnd(ink[2 * i], ink[2 * i + 1]); ++i) {
    if (ink[2 * i] == HW_PEN_UP) continue;
    const i32 x = ink[2 * i];
    const i32 y = ink[2 * i + 1];
    if (!any) {
      box[0] = box[2] = x;
      box[1] = box[3] = y;
      any = true;
    }
    if (x < box[0]) box[0] = x;
    if (x > box[2]) box[2] = x;
    if (y < box[1]) box[1] = y;
    if (y > box[3]) box[3] = y;
  }
  return any ? 0 : 13;
}

void HWX_HmmRescaleInk(HWPoint16* points, u32 n, const i32* box) {
  // The longer side scales both axes, which keeps the proportions. For a box 0..509 wide the size
  // is 510, and x = 509 becomes 509 * 255 / 510 = 254. A smaller box is only shifted to the
  // origin.
  const i32 size = (box[2] - box[0] > box[3] - box[1] ? box[2] - box[0] : box[3] - box[1]) + 1;
  for (u32 i = 0; i < n; ++i) {
    i32 x = points[i].x - box[0];
    i32 y = points[i].y - box[1];
    if (size > kFrameSide) {
      x = x * kFrameSide / size;
      y = y * kFrameSide / size;
    }
    points[i] = HWPoint16{static_cast<i16>(x), static_cast<i16>(y)};
  }
}

void SLH_RecordEnd(const u32* strokePoints, u32 strokeCount, HWFineFeatures* record) {
  u32 total = 0;
  u32 start = 0;
  for (u32 i = 0; i < strokeCount; ++i) {
    total += strokePoints[i];
    // Strokes of 3 and 2 points give the inclusive ranges {0, 2} and {3, 4}, but strokeEnd values
    // 3 and 6, because strokeEnd also counts one extra place for each earlier stroke.
    record->strokeEnd[i] = total + i;
    record->ranges[i] = HWStrokeRange{start, start + strokePoints[i] - 1};
    start += strokePoints[i];
  }
}

// Longest step inside one stroke, plus one, at least 5.
i32 HWX_HmmStepLength(const HWPoint16* points, const u32* strokePoints, u32 strokeCount) {
  i32 longest = 0;
  u32 at = 0;
  for (u32 s = 0; s < strokeCount; ++s) {
    // Starting at 1 within each stroke leaves out the jump from one stroke's last point to the
    // next stroke's first.
    for (u32 k = 1; k < strokePoints[s]; ++k) {
      const i32 d = HWX_IntLength(points[at + k].x - points[at + k - 1].x, points[at + k].y - points[at + k - 1].y);
      if (d > longest) longest = d;
    }
    at += strokePoints[s];
  }
  return longest + 1 < kMinStep ? kMinStep : longest + 1;
}

// n must not be 0, since both the means and the spread are divided by it. Mode 0 measures the
// vertical spread alone; another mode takes the larger of the two axes.
i32 HWX_PointMeanDeviation(const HWPoint16* points, u32 n, i32* mean, u32 mode) {
  i64 sx = 0;
  i64 sy = 0;
  for (u32 i = 0; i < n; ++i) {
    sx += points[i].x;
    sy += points[i].y;
  }
  mean[0] = static_cast<i32>(sx / static_cast<i64>(n));
  mean[1] = static_cast<i32>(sy / static_cast<i64>(n));
  i64 dx = 0;
  i64 dy = 0;
  for (u32 i = 0; i < n; ++i) {
    dx += Abs(points[i].x - mean[0]);
    dy += Abs(points[i].y - mean[1]);
  }
  const i64 spread = mode == 0 ? dy : (dx > dy ? dx : dy);
  return static_cast<i32>(spread / static_cast<i64>(n));
}

void HWX_HmmNormalizePoints(HWHmmFeatureContext* context) {
  const u32 n = context->pointCount;
  HWPoint16* points = context->points;
  for (u32 i = 0; i < n; ++i) {
    points[i] = HWPoint16{static_cast<i16>(points[i].x * kPointScale), static_cast<i16>(points[i].y * kPointScale)};
  }
  // From here on context->points holds the scaled polyline, while buffer.copy receives the
  // normalised one that HWX_HmmComputeFrames resamples.
  HWPoint16* out = context->buffer.copy;
  HWX_CopyPoints(points, out, n);
  i32 mean[2];
  i32 deviation = HWX_PointMeanDeviation(out, n, mean, context->deviationMode);
  if (deviation == 0) deviation = 1;
  HWX_HmmSetLevelThresholds(context, kUnit);
  for (u32 i = 0; i < n; ++i) {
    // One deviation divides both axes, so the shape is not distorted, and the added 128 limits how
    // far a very small spread is magnified. A point 1,000 from the mean with deviation 872 lands
    // at 1000 * 3500 / 1000 = 3500. Clamping then keeps the result, and the difference of two such
    // results, within i16.
    const i32 x = (out[i].x - mean[0]) * kUnit / (deviation + 128);
    const i32 y = (out[i].y - mean[1]) * kUnit / (deviation + 128);
    out[i] = HWPoint16{static_cast<i16>(Clamp(x, -kClamp, kClamp)), static_cast<i16>(Clamp(y, -kClamp, kClamp))};
  }
}

u32 HWX_HmmPathLength(const HWPoint16* points, u32 n, u16* stepLengths) {
  u32 total = 0;
  stepLengths[0] = 0;
  for (u32 k = 1; k < n; ++k) {
    // The bias is added to each step, so even coincident points lengthen the path. Entry k is the
    // step arriving at point k, which is why entry 0 is 0.
    const i32 step = HWX_IntLength(points[k].x - points[k - 1].x, points[k].y - points[k - 1].y) + kStepBias;
    stepLengths[k] = static_cast<u16>(step);
    total += static_cast<u32>(step);
  }
  return total;
}

// m points spread evenly by point index over the n-point polyline.
void HWX_HmmResample(const HWPoint16* points, u32 n, HWPoint16* out, u32 m, u16 (*spans)[2]) {
  // m must be at least 2, or the divisor is 0. With n = 4 and m = 10, k = 4 gives pos 12, q 1 and
  // r 3, a point one third of the way from point 1 to point 2 with span {1, 2}. The final k has r
  // = 0, so the polyline is not read past its last point. out must be a separate array, because
  // the source points are still needed.
  const i32 last = static_cast<i32>(m) - 1;
  for (u32 k = 0; k < m; ++k) {
    const i32 pos = static_cast<i32>(k) * (static_cast<i32>(n) - 1);
    const i32 q = pos / last;
    const i32 r = pos % last;
    if (r == 0) {
      out[k] = points[q];
      spans[k][0] = spans[k][1] = static_cast<u16>(q);
    } else {
      out[k] = HWPoint16{static_cast<i16>((points[q + 1].x * r + points[q].x * (last - r)) / last),
                         static_cast<i16>((points[q + 1].y * r + points[q].y * (last - r)) / last)};
      spans[k][0] = static_cast<u16>(q);
      spans[k][1] = static_cast<u16>(q + 1);
    }
  }
}

void HWX_HmmFeatureFlags(u32 bits, u32* featureOn) {
  for (u32 k = 0; k < 6; ++k) featureOn[k] = (bits >> k) & 1u;
}

i32 HWX_CurvatureCode(i32 direction, i32 change, const u8* codebook, u32 entries, i32 weight) {
  i32 best = 0;
  i64 bestCost = -1;
  for (u32 e = 0; e < entries; ++e) {
    const i32 d = Drctn_DiffAngleAbs(ReadI16(codebook + 4 * e), direction, 256);
    const i32 c = Drctn_DiffAngleAbs(ReadI16(codebook + 4 * e + 2), change, 256);
    const i64 wd = static_cast<i64>(weight) * d;
    // Both differences are angles on a circle of 256. With weight 4, a direction off by 10 and a
    // change off by 3 cost 40 * 40 + 24 * 24 = 2176. Equal costs keep the lowest entry.
    const i64 cost = wd * wd + static_cast<i64>(8 * c) * (8 * c);
    if (bestCost < 0 || cost < bestCost) {
      bestCost = cost;
      best = static_cast<i32>(e);
    }
  }
  return best;
}

i32 HWX_LevelCode(i32 y, const i32* thresholds) {
  const i32 a = Abs(y);
  i32 level = 0;
  while (level < 7 && a >= thresholds[level]) ++level;
  // The sixteen codes mirror around zero: 8 and up for y >= 0, 7 and down below it. With the
  // thresholds for unit 3500, y = 1500 passes 700 and 1400 and gives 10, while -1500 gives 5.
  return y < 0 ? 7 - level : 8 + level;
}

// A raw feature value: two little-endian i16.
u8* PutRaw(u8* out, i32 a, i32 b) {
  // Raw values take four bytes per kind where codes take one. Both writers return the next free
  // byte, so a frame holds the enabled kinds packed without gaps, and frameBytes has to agree with
  // the mode.
  const u16 ua = static_cast<u16>(static_cast<i16>(a));
  const u16 ub = static_cast<u16>(static_cast<i16>(b));
  out[0] = static_cast<u8>(ua);
  out[1] = static_cast<u8>(ua >> 8);
  out[2] = static_cast<u8>(ub);
  out[3] = static_cast<u8>(ub >> 8);
  return out + 4;
}

u8* PutCode(u8* out, i32 code) {
  *out = static_cast<u8>(code);
  return out + 1;
}

// Appends stroke s and, unless it is the last, cut or fills the polyline,
// the straight pen-up points to the next stroke. Answers the virtual points.
u32 HWX_HmmAppendStroke(HWPoint16* polyline, const HWPoint16* points, u32* count, u32* position,
                        const u32* strokePoints, i32 step, u32 strokeCount, u32 s, bool* cut) {
  const u32 k = strokePoints[s];
  u32 take = k;
  if (*count + take > HW_HMM_MAX_COPY) take = HW_HMM_MAX_COPY - *count;
  for (u32 i = 0; i < take; ++i) polyline[(*count)++] = points[*position + i];
  *cut = take < k;
  // The position moves past the whole stroke even when only part of it fitted, so it stays in step
  // with strokePoints.
  const u32 from = *position;
  *position += k;
  if (s + 1 >= strokeCount || *cut || *count >= HW_HMM_MAX_COPY) return 0;
  const HWPoint16 p = points[from + k - 1];
  const HWPoint16 q = points[*position];
  const i32 dx = q.x - p.x;
  const i32 dy = q.y - p.y;
  // v is the number of intervals in the gap, chosen so that none is longer than about one step. A
  // gap of 30 across with step 10 gives 4 intervals and new points at 7, 15 and 22.
  const i32 v = HWX_IntLength(dx, dy) / step + 1;
  const i32 room = static_cast<i32>(HW_HMM_MAX_COPY - *count);
  // Only w - 1 points are written, so limiting w to the room left keeps them inside the buffer.
  // Both end points belong to the strokes and are not repeated.
  const i32 w = v < room ? v : room;
  if (w <= 1) return 0;
  for (i32 j = 1; j < w; ++j) {
    polyline[(*count)++] = HWPoint16{static_cast<i16>(p.x + j * dx / w), static_cast<i16>(p.y + j * dy / w)};
  }
  return static_cast<u32>(w - 1);
}

}  // namespace

// Five even steps up to unit, then wider ones towards the i16 limit. Unit 3500 gives 700, 1400,
// 2100, 2800, 3500, 7158, 13255 and 32767. HWX_LevelCode relies on the ascending order.
void HWX_HmmSetLevelThresholds(HWHmmFeatureContext* context, i32 unit) {
  i32* t = context->levelThreshold;
  for (i32 k = 0; k < 4; ++k) t[k] = (k + 1) * unit / 5;
  t[4] = unit;
  t[5] = unit + (32767 - unit) / 8;
  t[6] = unit + (32767 - unit) / 3;
  t[7] = 32767;
}

i32 HWX_IntLength(i32 dx, i32 dy) {
  const i64 s = static_cast<i64>(dx) * dx + static_cast<i64>(dy) * dy;
  if (s < 1) return 0;
  const i64 a = Abs(dx);
  const i64 b = Abs(dy);
  // The larger side plus half the smaller is a close first guess at the root, and it is at least 1
  // because s is, so the division is defined.
  i64 g = (a > b ? a : b) + (a > b ? b : a) / 2;
  // Newton's steps from above; a few dozen always suffice for 32-bit input.
  for (i32 round = 0; round < 64; ++round) {
    const i64 q = s / g;
    g = (q + g) / 2;
    // The integer steps can settle with the quotient one above g, so that case stops too: for (1,
    // 1), s = 2 and g = 1 give q = 2, and the answer is 1.
    if (q == g || q == g + 1) break;
  }
  return static_cast<i32>(g);
}

i32 HWX_AngleDegrees(i32 dx, i32 dy, const u8* arctangent) {
  if (dx == 0 && dy == 0) return 0;
  const i32 a = Abs(dx);
  const i32 b = Abs(dy);
  // Dividing the smaller side by the larger keeps the table index in 0..128; past the diagonal the
  // complement to 90 is used. For (3, -4) the index is 128 * 3 / 4 = 96, and the last line then
  // reflects the angle into the fourth quadrant.
  const i32 angle = a >= b ? arctangent[128 * b / a] : 90 - arctangent[128 * a / b];
  if (dx >= 0 && dy >= 0) return angle;
  if (dx < 0 && dy >= 0) return 180 - angle;
  if (dx < 0) return 180 + angle;
  // A zero angle stays 0 instead of becoming 360, since the result indexes the model's angle map.
  return angle == 0 ? 0 : 360 - angle;
}

// The codebook is entries rows of dims i16 values, and the answer is the row with the least
// squared distance, the lowest one on a tie.
i32 HWX_VectorQuantize(const i32* vector, u32 dims, const u8* codebook, u32 entries) {
  i32 best = 0;
  i64 bestCost = -1;
  for (u32 e = 0; e < entries; ++e) {
    i64 cost = 0;
    for (u32 d = 0; d < dims; ++d) {
      const i64 diff = vector[d] - ReadI16(codebook + 2 * (e * dims + d));
      cost += diff * diff;
    }
    if (bestCost < 0 || cost < bestCost) {
      bestCost = cost;
      best = static_cast<i32>(e);
    }
  }
  return best;
}

// This must run before Apl_ExtractFineFeaturesPlus, which takes the ink, the enabled kinds and the
// frame size from the context. The flag chooses between the verifier's and the component model's
// words.
void HWX_HmmSetInput(HWHmmFeatureContext* context, const u16* ink, const HWHmmTables* tables, i32 forVerification) {
  context->ink = ink;
  context->tables = tables;
  const u8* m = tables->model;
  // Raw values are a mode of the whole model, switched by the component word.
  const u32 bits = ReadU32LE(m + (forVerification != 0 ? kVerifyBits : kComponentBits));
  context->featureBits = (bits & ~kRawMode) | (ReadU32LE(m + kComponentBits) & kRawMode);
  context->frameBytes = ReadU32LE(m + (forVerification != 0 ? kVerifyFrameBytes : kComponentFrameBytes));
  context->deviationMode = ReadU32LE(m + kDeviationMode);
  HWX_HmmFeatureFlags(context->featureBits, context->featureOn);
}

i32 HWX_HmmCopyStrokes(HWPoint16* out, const u16* ink, u32* strokePoints, u32* strokeCount,
                       HWHmmFeatureContext* context) {
  *strokeCount = 0;
  i32* box = context->box;
  if (HWX_HmmInkBox(ink, box) != 0) return 0;
  u32 i = 0;
  while (IsPenUp(ink[2 * i], ink[2 * i + 1])) ++i;
  u32 written = 0;
  u32 inStroke = 0;
  u32 onePointRun = 0;
  bool more = true;
  while (more) {
    const u16 x = ink[2 * i];
    const u16 y = ink[2 * i + 1];
    ++i;
    // A coordinate above 255 ends the copy just as the end marker does.
    const bool end = IsEnd(x, y) || (x != HW_PEN_UP && (x > kFrameSide || y > kFrameSide));
    if (!end && !IsPenUp(x, y)) {
      const HWPoint16 p{static_cast<i16>(x), static_cast<i16>(y)};
      // Repeated points are dropped only within a stroke. Testing inStroke first avoids reading
      // before the buffer and lets a stroke begin where the previous one ended.
      if (inStroke == 0 || out[written - 1].x != p.x || out[written - 1].y != p.y) {
        out[written++] = p;
        ++inStroke;
      }
      // When the buffer fills, control falls through so that the unfinished stroke is still closed
      // and counted.
      more = written < HW_HMM_MAX_COPY;
      if (more) continue;
    }
    // Close the stroke.
    if (inStroke >= 2) {
      strokePoints[(*strokeCount)++] = inStroke;
      onePointRun = 0;
    } else if (inStroke == 1) {
      // A lone point is doubled so that each stroke kept has at least two points. After four such
      // strokes in a row, further ones are removed again until a longer stroke resets the run.
      if (onePointRun < kMaxOnePointRun) {
        out[written] = out[written - 1];
        ++written;
        strokePoints[(*strokeCount)++] = 2;
        ++onePointRun;
      } else {
        --written;
      }
    }
    inStroke = 0;
    more = more && !end && *strokeCount < HW_HMM_MAX_STROKES && written < HW_HMM_MAX_COPY;
  }
  out[written] = HWPoint16{-1, -1};
  if (box[2] > kFrameSide || box[3] > kFrameSide) HWX_HmmRescaleInk(out, written, box);
  return static_cast<i32>(written);
}

i32 Apl_ConcatenateStrokesPlus(HWHmmFeatureContext* context, HWFineFeatures* record) {
  u32* strokePoints = context->strokePoints;
  u32 strokeCount = 0;
  const HWPoint16* copy = context->buffer.copy;
  const u32 n =
      static_cast<u32>(HWX_HmmCopyStrokes(context->buffer.copy, context->ink, strokePoints, &strokeCount, context));
  context->strokeCount = strokeCount;
  record->strokeCount = strokeCount;
  SLH_RecordEnd(strokePoints, strokeCount, record);
  // Without a second stroke there is no pen-up gap to fill, so the copy is the polyline.
  if (strokeCount < 2) {
    HWX_CopyPoints(copy, context->points, n);
    return static_cast<i32>(n);
  }
  const i32 step = HWX_HmmStepLength(copy, strokePoints, strokeCount);
  u32 count = 0;
  u32 position = 0;
  u32 inserted = 0;
  u32 s = 0;
  for (; s < strokeCount; ++s) {
    // Each range moves by the points inserted before its stroke, so the shift comes before the
    // append that adds more. Strokes of 3 and 2 points with 3 pen-up points between them end with
    // ranges {0, 2} and {6, 7}.
    record->ranges[s].start += inserted;
    record->ranges[s].end += inserted;
    bool cut = false;
    inserted += HWX_HmmAppendStroke(context->points, copy, &count, &position, strokePoints, step, strokeCount, s, &cut);
    if (cut) break;
  }
  // Strokes that found no room get a range just past the last point, so no span of the polyline
  // reaches beyond it.
  for (++s; s < strokeCount; ++s) record->ranges[s] = HWStrokeRange{count, count};
  return static_cast<i32>(count);
}

i32 HWX_HmmComputeFrames(HWHmmFeatureContext* context) {
  HWX_HmmNormalizePoints(context);
  const u32 n = context->pointCount;
  const HWPoint16* normalised = context->buffer.copy;
  const u32 length = HWX_HmmPathLength(normalised, n, context->record->stepLengths);
  u32 m = length / kLengthPerFrame;
  if (m < 1 || m > 1000) return 0;
  // One point per 1,000 units of path, raised to at least 10 and limited by the buffers. A length
  // of 23,400 gives 23 points, a mean step of 23411 / 23 = 1017 and 21 frames. A path under 1,000
  // units or one needing over 1,000 points gives none.
  m = m > 9 ? (m < HW_HMM_MAX_RESAMPLED ? m : HW_HMM_MAX_RESAMPLED) : 10;
  const u32 meanStep = (length + m / 2) / m;
  context->meanStep = meanStep < 16 ? 16 : meanStep;
  HWPoint16* p = context->points;
  // The resampled points replace the joined polyline in context->points; the spans are then the
  // only link back to the strokes.
  HWX_HmmResample(normalised, n, p, m, context->record->spans);
  const HWHmmTables* t = context->tables;
  const u8* model = t->model;
  const i32 curvatureWeight = static_cast<i32>(ReadU32LE(model + kCurvatureWeight));
  const bool raw = (context->featureBits & kRawMode) != 0;
  // A frame needs the point before and the point after, so the first and last have none and frame
  // j - 1 describes point j.
  for (u32 j = 1; j + 1 < m; ++j) {
    u8* frame = context->frames + (j - 1) * context->frameBytes;
    const i32 dx = p[j + 1].x - p[j].x;
    const i32 dy = p[j + 1].y - p[j].y;
    if (context->featureOn[0] != 0) {
      const i32 angle = HWX_AngleDegrees(dx, dy, model + kArctangent);
      frame = raw ? PutRaw(frame, angle, 0) : PutCode(frame, model[kAngleMap + angle]);
    }
    if (context->featureOn[1] != 0) {
      const i32 d[2] = {dx, dy};
      frame = raw ? PutRaw(frame, dx, dy) : PutCode(frame, HWX_VectorQuantize(d, 2, t->codebook, kStepCodewords));
    }
    if (context->featureOn[2] != 0) {
      const i32 before = Drctn_GetDirection256(p[j].x - p[j - 1].x, p[j].y - p[j - 1].y);
      const i32 change = Drctn_DiffAngle(before, Drctn_GetDirection256(dx, dy), 256);
      frame = raw ? PutRaw(frame, before, change)
                  : PutCode(frame, HWX_CurvatureCode(before, change, t->codebook, kCodebookEntries, curvatureWeight));
    }
    if (context->featureOn[3] != 0) frame = HWX_LocalShapeCode(context, frame, p, m, j, raw ? 1 : 0);
    if (context->featureOn[4] != 0) {
      frame = raw ? PutRaw(frame, p[j].y, 0) : PutCode(frame, HWX_LevelCode(p[j].y, context->levelThreshold));
    }
    if (context->featureOn[5] != 0) frame = raw ? PutRaw(frame, 0, 0) : PutCode(frame, 0);
  }
  return static_cast<i32>(m - 2);
}

u32 AplE_CheckVirtualFtr(u8* frames, u32 frameCount, const HWFineFeatures* record, const HWHmmFeatureContext* context) {
  const bool raw = (context->featureBits & kRawMode) != 0;
  const u32 strokes = record->strokeCount;
  // One stroke has no pen-up frames. Raw frames with neither of the first two kinds enabled are
  // also left as they are.
  if (strokes < 2 || (raw && (context->featureBits & 0x3u) == 0)) return frameCount;
  const HWPoint16* p = context->points;
  const u32 bytes = context->frameBytes;
  u32 kept = 0;
  u32 s = 0;
  bool checking = true;
  for (u32 i = 0; i < frameCount; ++i) {
    bool penUp = false;
    // Frame i belongs to resampled point i + 1. With ranges {0, 2} and {6, 7}, the spans {2, 3}
    // and {5, 6} are pen-up, while {6, 7} moves on to the second stroke. Checking stops at the
    // last stroke, which has no next range to read.
    if (checking && record->spans[i + 1][1] > record->ranges[s].end) {
      if (record->spans[i + 1][0] < record->ranges[s + 1].start) {
        penUp = true;
      } else {
        ++s;
        checking = s + 1 < strokes;
      }
    }
    // Raw pen-up frames are dropped, and later frames move down over them. Coded frames all stay,
    // with the first byte replaced by one of eight direction codes starting at kStepCodewords,
    // above the codes the step quantiser gives.
    if (penUp && raw) continue;
    if (penUp) {
      const i32 dir = Drctn_GetDirection8(p[i + 2].x - p[i + 1].x, p[i + 2].y - p[i + 1].y);
      frames[i * bytes] = static_cast<u8>(kStepCodewords + dir);
    } else if (kept != i) {
      for (u32 k = 0; k < bytes; ++k) frames[kept * bytes + k] = frames[i * bytes + k];
    }
    ++kept;
  }
  return kept;
}

void HWX_CopyPoints(const HWPoint16* from, HWPoint16* to, u32 n) {
  for (u32 i = 0; i < n; ++i) to[i] = from[i];
}

i32 Apl_ExtractFineFeaturesPlus(HWHmmFeatureContext* context, HWFineFeatures* record) {
  context->record = record;
  context->frameCount = 0;
  const i32 n = Apl_ConcatenateStrokesPlus(context, record);
  // The count is limited to what the later buffers hold. Fewer than two points give no direction,
  // so the frame count stays 0, which HWX_HmmRecognizeComponents treats as failure.
  context->pointCount = static_cast<u32>(n < static_cast<i32>(HW_HMM_MAX_POLYLINE) ? n : HW_HMM_MAX_POLYLINE);
  if (n > 1) {
    const i32 frames = HWX_HmmComputeFrames(context);
    context->frameCount = static_cast<u32>(frames);
    if (frames >= 1) {
      record->frameCount = static_cast<u32>(frames);
      // The check needs the frames, spans and resampled points that HWX_HmmComputeFrames has just
      // left, and it may shorten the list, so the record's count is set again afterwards.
      context->frameCount = AplE_CheckVirtualFtr(context->frames, context->frameCount, record, context);
      record->frameCount = context->frameCount;
    }
  }
  return static_cast<i32>(context->frameCount);
}
