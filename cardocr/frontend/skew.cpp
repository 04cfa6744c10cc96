/*
 * Measures how far the text in an edge map leans, for the whole picture and for single blocks.
 * FindRoughBlocks prepares the context and cuts the map into a few large boxes; GetImageSkew
 * projects their edge pixels at a range of angles and takes the one with the sharpest profile,
 * since text lines seen end-on pile up in few bins. GetBlockSkew does the same for one box over a
 * narrow range, and IsLegalSkewAngle decides whether the box may be turned by that much. Trial
 * angles are half-degrees around 180, which is taken off the result.
 */
#include <initializer_list>

#include "frontend/image/image_primitives.h"
#include "frontend/text_finder.h"
#include "frontend/text_finder_util.h"
#include "records/int_sqrt.h"

using namespace tf;

namespace {

constexpr i32 kMaxSide = 2048;
// One bin for each offset from -kMaxSide to kMaxSide, with offset 0 in the middle.
constexpr i32 kMaxBins = 2 * kMaxSide + 1;

struct Box {
  i32 left, right, top, bottom;
};

// The first value decides for each box by its shape; the other two impose one direction on all
// boxes.
enum class LineRun { kLongSide, kAcross, kDown };

// Projection profile of the edge pixels strictly inside the boxes onto the
// direction of angle a; coordinates are taken relative to (ox, oy).
class Profile {
 public:
  explicit Profile(i32 d) : d_(d) {}

  // Counts every edge pixel; false when nothing landed in a bin. Lines are
  // taken to run along the longer side of each box unless `lines` says.
  bool Project(const u8* edge, i32 width, const Box* boxes, i32 n, i32 a, bool relative,
               LineRun lines = LineRun::kLongSide) {
    // Clearing here lets one object serve many angles. Variance, Mean and Spread describe the
    // latest call and need it to have returned true, because first_ is -1 otherwise.
    for (i32 k = 0; k < 2 * d_ + 1; ++k) bins_[k] = 0;
    const i32 c = qCos(a);
    const i32 s = qSin(a);
    for (i32 i = 0; i < n; ++i) {
      const Box& b = boxes[i];
      const bool wide = lines == LineRun::kLongSide ? b.right - b.left > b.bottom - b.top : lines == LineRun::kAcross;
      const i32 ox = relative ? b.left : 0;
      const i32 oy = relative ? b.top : 0;
      for (i32 y = b.top + 1; y <= b.bottom - 1; ++y) {
        const i64 yc = static_cast<i64>(y - oy) * c;
        const i64 ys = static_cast<i64>(y - oy) * s;
        const u8* row = edge + static_cast<i64>(y) * width;
        for (i32 x = b.left + 1; x <= b.right - 1; ++x) {
          if (row[x] != 0) continue;
          const i64 xc = static_cast<i64>(x - ox) * c;
          const i64 xs = static_cast<i64>(x - ox) * s;
          // At a = 180 the cosine is 0 and the sine 1, so lines running across are binned by y and
          // lines running down by -x. The shift removes the 16 fraction bits.
          const i64 r = wide ? (xc + ys) >> 16 : (yc - xs) >> 16;
          if (r >= -d_ && r <= d_) ++bins_[r + d_];
        }
      }
    }
    first_ = -1;
    for (i32 k = 0; k < 2 * d_ + 1; ++k)
      if (bins_[k] != 0) {
        if (first_ < 0) first_ = k;
        last_ = k;
      }
    return first_ >= 0;
  }

  // Works in whole numbers: bins 4, 0, 4 give 32 / 3 - 2 * 2 = 6, while an even 3, 3, 3 gives 0.
  i64 Variance() const {
    const i64 n = last_ - first_ + 1;
    i64 total = 0;
    i64 squares = 0;
    for (i32 k = first_; k <= last_; ++k) {
      total += bins_[k];
      squares += static_cast<i64>(bins_[k]) * bins_[k];
    }
    return squares / n - (total / n) * (total / n);
  }

  // The mean count per bin between the first and last filled one.
  i64 Mean() const {
    i64 total = 0;
    for (i32 k = first_; k <= last_; ++k) total += bins_[k];
    return total / (last_ - first_ + 1);
  }

  i32 Spread() const { return last_ - first_; }

 private:
  i32 d_;
  i32 bins_[kMaxBins];
  i32 first_ = -1;
  i32 last_ = -1;
};

Box FromBound(const BoundBox& b) { return Box{b.left, b.right, b.top, b.bottom}; }

// Takes the middle three quarters of the map, for 640 by 480 columns 80 to 560 and rows 60 to 420.
// It writes through blocks[0], so PlaceFinderScratch must have succeeded before.
void FallbackBlock(LayoutContext* c, i32 W, i32 H) {
  c->blocks[0]->box = MakeBox(W / 8, 7 * W / 8, H / 8, 7 * H / 8);
  c->blockCount = 1;
}

}  // namespace

i32 FindRoughBlocks(u8* edge, i32 width, i32 height, LayoutContext* ctx) {
  if (edge == nullptr) return 0;
  const i32 W = width;
  const i32 H = height;
  ctx->edgeImage = edge;
  ctx->mapWidth = W;
  ctx->mapHeight = H;
  ctx->areaLeft = ctx->areaRight = ctx->areaTop = ctx->areaBottom = 0;
  ctx->topGapStart = ctx->bottomGapStart = ctx->topGapLength = ctx->bottomGapLength = 0;
  if (PlaceFinderScratch(ctx, ctx) < 0) return -6;
  // The column counts lie directly behind the row counts, so one loop clears both.
  // RecordAccumulateNumber builds on the first row and column without writing them, and they must
  // be 0.
  for (i64 i = 0; i < 2 * static_cast<i64>(W) * H; ++i) ctx->rowEdgeSum[i] = 0;
  RecordAccumulateNumber(edge, ctx);
  for (i32 i = 0; i < kMaxBoxes; ++i) {
    ctx->boxes[i] = BoundBox{0, 0, 0, 0};
    ctx->boxValid[i] = 0;
  }
  ctx->blockCount = 0;
  if (static_cast<i16>(FindTextBoundary(ctx, ctx)) < 0) {
    FallbackBlock(ctx, W, H);
    return 1;
  }
  ctx->boxes[0] = MakeBox(ctx->areaLeft, ctx->areaRight, ctx->areaTop, ctx->areaBottom);
  ctx->boxValid[0] = 1;
  ctx->boxCount = 1;
  // A tall area is cut into columns first and a wide one into rows. The second pair of scans works
  // on the boxes the first pair produced, where new gaps can appear.
  if (ctx->areaBottom - ctx->areaTop > ctx->areaRight - ctx->areaLeft) {
    PreVerticalScan(ctx);
    PreHorizontalScan(ctx);
    PreVerticalScan(ctx);
    PreHorizontalScan(ctx);
  } else {
    PreHorizontalScan(ctx);
    PreVerticalScan(ctx);
    PreHorizontalScan(ctx);
    PreVerticalScan(ctx);
  }
  i32 n = 0;
  for (i32 i = 0; i < ctx->boxCount; ++i) {
    const BoundBox& b = ctx->boxes[i];
    if (!ctx->boxValid[i] || !(b.right - b.left > W / 8 || b.bottom - b.top > H / 8)) continue;
    ctx->blocks[n]->box = b;
    if (++n == 50) break;
  }
  // No large box at all, or a full list, gives no usable layout, so the middle of the map stands
  // in.
  if (n == 0 || n == 50) {
    FallbackBlock(ctx, W, H);
    return 1;
  }
  auto elongated = [](const BoundBox& b) {
    const i32 w = b.right - b.left;
    const i32 h = b.bottom - b.top;
    return w >= 5 * h / 4 || h >= 5 * w / 4;
  };
  i32 longOnes = 0;
  for (i32 i = 0; i < n; ++i) longOnes += elongated(ctx->blocks[i]->box);
  // With two or more oblong boxes the squarish ones are left out, as they say little about
  // direction. 50 by 40 is oblong, 49 by 40 is not. k never passes i, so copying down overwrites
  // no box still to be read.
  if (longOnes >= 2) {
    i32 k = 0;
    for (i32 i = 0; i < n; ++i)
      if (elongated(ctx->blocks[i]->box)) ctx->blocks[k++]->box = ctx->blocks[i]->box;
    n = k;
  }
  ctx->blockCount = n;
  return 1;
}

i32 GetImageSkew(LayoutContext* ctx, u8* edge, i32 width, i32 height) {
  const i32 W = width;
  const i32 H = height;
  // 180 stands for no result; an angle that scored lies within 40 of zero, so the two cannot be
  // confused.
  if (edge == nullptr || W <= 0 || H <= 0 || W > kMaxSide || H > kMaxSide) return 180;
  if (FindRoughBlocks(edge, W, H, ctx) < 0) return 180;
  const bool landscape = W > H;

  Box chosen[50];
  i32 n = 0;
  i32 t1 = -1, t2 = 0, best = -1;
  for (i32 i = 0; i < ctx->blockCount; ++i) {
    const BoundBox& b = ctx->blocks[i]->box;
    const i32 w = b.right - b.left;
    const i32 h = b.bottom - b.top;
    if (landscape ? !(w > h) : !(h > w)) continue;
    const i32 t = landscape ? h : w;
    if (t > t1) {
      t2 = t1 < 0 ? 0 : t1;
      t1 = t;
      best = i;
    } else if (t >= t2) {
      t2 = t;
    }
  }
  // The thickest box lying along the picture is used alone when it clearly exceeds the second.
  // Thicknesses 50 and 30 pass by the second test, as 50 > 42 and 45 < 50; with 40 and 30 all
  // boxes are used.
  if (ctx->blockCount > 1 && best >= 0 && ((t2 > 0 && 2 * t2 < t1) || (t1 > 42 && 3 * t2 / 2 < t1))) {
    chosen[n++] = FromBound(ctx->blocks[best]->box);
  } else {
    for (i32 i = 0; i < ctx->blockCount; ++i) chosen[n++] = FromBound(ctx->blocks[i]->box);
  }

  // Allows 20 degrees either way in a landscape picture and 10 in a portrait one.
  const i32 lo = landscape ? 140 : 160;
  const i32 hi = landscape ? 220 : 200;
  const i32 d = FastSqrt(static_cast<u32>(2 * W * H));
  Profile profile(d);
  // The sharpest profile of one line direction: its angle, variance and
  // mean; angle 0 when no angle scored.
  struct Search {
    i32 angle = 0;
    i64 variance = 0;
    i64 mean = 0;
  };
  auto search = [&](LineRun lines, Search* found) {
    auto tryAngle = [&](i32 a) {
      if (!profile.Project(edge, W, chosen, n, a, false, lines)) return false;
      const i64 score = profile.Variance();
      if (score > found->variance) *found = {a, score, profile.Mean()};
      return true;
    };
    for (i32 a = lo; a <= hi; a += 2)
      if (!tryAngle(a)) return false;
    if (found->angle != 0) {
      // The first round tried even angles; starting at an odd distance makes this one try the odd
      // angles around the best. A best of 186 leads to 177, 179 and so on up to 195.
      const i32 from = found->angle - 9 < lo ? lo + 1 : found->angle - 9;
      // tryAngle may move found->angle during the loop, so the centre is kept apart.
      const i32 centre = found->angle;
      for (i32 a = from; a <= centre + 9 && a <= hi; a += 2)
        if (!tryAngle(a)) return false;
    }
    return true;
  };
  // A block's shape does not tell which way its lines run: a few short
  // lines make a tall block and a turned card lays its lines down the
  // picture. Both directions are searched; the lines run where the profile
  // is the more dispersed (variance over mean; scattered pixels give about
  // 1, lines far more). The 1 added keeps an empty mean from dividing.
  Search across, down;
  if (!search(LineRun::kAcross, &across) || !search(LineRun::kDown, &down)) return 180;
  // Compares the two quotients by cross products. Down with variance 900 and mean 9 loses to
  // across with 500 and 4, since 900 * 5 < 500 * 10. A tie goes to across.
  const bool downWins =
      down.angle != 0 && (across.angle == 0 || down.variance * (across.mean + 1) > across.variance * (down.mean + 1));
  return (downWins ? down.angle : across.angle) - 180;
}

i32 GetBlockSkew(const u8* edge, const BoundBox* box, i32 width, i32 height) {
  const Box b = FromBound(*box);
  if (b.left < 0 || b.top < 0 || b.right >= width || b.bottom >= height) return 0;
  const i32 bw = b.right - b.left + 1;
  const i32 bh = b.bottom - b.top + 1;
  if (bw <= 0 || bh <= 0 || bw > kMaxSide || bh > kMaxSide) return 0;
  const i32 d = FastSqrt(static_cast<u32>(bw * bw + bh * bh));
  if (d > kMaxSide) return 0;
  // Thicker blocks are scored by variance. For the others the narrowest profile wins, as a thin
  // line casts its shortest shadow when seen end-on.
  const bool byVariance = (bh > 35 && bw > bh) || (bw > 41 && bh > bw);
  Profile profile(d);
  i64 bestVar = 0;
  i64 bestSpread = d;
  i64 at180 = 0;
  i32 bestAngle = 180;
  for (i32 a = 177; a <= 183; ++a) {
    // Offsets are taken from the box's own corner, which keeps them within its diagonal d.
    const bool any = profile.Project(edge, width, &b, 1, a, true);
    if (byVariance) {
      if (!any) return 180;
      const i64 v = profile.Variance();
      if (a == 180) at180 = v;
      if (v > bestVar) {
        bestVar = v;
        bestAngle = a;
      }
    } else {
      // An empty profile gets d, the starting best, and so cannot win.
      const i64 s = any ? profile.Spread() : d;
      if (a == 180) at180 = s;
      if (s < bestSpread) {
        bestSpread = s;
        bestAngle = a;
      }
    }
  }
  if (bestAngle != 180 && (bestVar > at180 || bestSpread < at180)) return bestAngle - 180;
  return 0;
}

// Turns the corners of the box, grown by one pixel, about the map's centre. On success the box
// becomes the union of its old sides and the turned corners, so it never shrinks; on 0 it is left
// as it was.
i32 IsLegalSkewAngle(const u8* edge, BoundBox* box, i32 width, i32 height, i32 angle) {
  const i32 W = width;
  const i32 H = height;
  const i64 c = qCos(angle);
  const i64 s = qSin(angle);
  const i32 cx = (W - 1) / 2;
  const i32 cy = (H - 1) / 2;
  auto pixel = [&](i32 x, i32 y) { return edge[static_cast<i64>(y) * W + x]; };
  const BoundBox b = *box;
  if (b.left < 0 || b.top < 0 || b.right >= W || b.bottom >= H || b.left >= b.right || b.top >= b.bottom) return 0;
  const i32 px[4] = {b.left - 1, b.left - 1, b.right + 1, b.right + 1};
  const i32 py[4] = {b.top - 1, b.bottom + 1, b.top - 1, b.bottom + 1};
  i32 left = b.left, right = b.right, top = b.top, bottom = b.bottom;
  for (i32 k = 0; k < 4; ++k) {
    // Doubled coordinates keep the half-pixel centre of an even side exact, and the shift by 17
    // removes that factor with the 16 fraction bits, after adding half for rounding. With W = 100
    // and no turn, px = 10 gives u = -79, then -39, and x = 49 - 39 = 10.
    const i64 u = 2 * static_cast<i64>(px[k]) - W + 1;
    const i64 v = 2 * static_cast<i64>(py[k]) - H + 1;
    const i32 x = cx + static_cast<i32>((c * u + s * v + 65536) >> 17);
    const i32 y = cy + static_cast<i32>((c * v - s * u + 65536) >> 17);
    if (x < 1 || x > W - 2 || y < 1 || y > H - 2 || pixel(x, y) == kOutside) return 0;
    left = Min(left, x);
    right = Max(right, x);
    top = Min(top, y);
    bottom = Max(bottom, y);
  }
  if (pixel(left, top) == kOutside || pixel(right, top) == kOutside || pixel(left, bottom) == kOutside ||
      pixel(right, bottom) == kOutside)
    return 0;
  auto colHas = [&](i32 x, i32 from, i32 to) {  // rows from down to to, exclusive
    for (i32 y = from; y > to; --y)
      if (pixel(x, y) == kEdge) return true;
    return false;
  };
  auto rowHas = [&](i32 y, i32 from, i32 to) {
    for (i32 x = from; x > to; --x)
      if (pixel(x, y) == kEdge) return true;
    return false;
  };
  // A leaning block touches a long side of its box mostly near one end. Edge pixels along the same
  // side in both halves speak for a straight block, so the turn is refused.
  if (b.right - b.left < b.bottom - b.top) {
    const i32 half = (b.bottom - b.top) / 2;
    for (const i32 x : {b.left + 1, b.right - 1})
      if (colHas(x, b.top + half, b.top) && colHas(x, b.bottom - 1, b.bottom - half)) return 0;
  } else {
    const i32 half = (b.right - b.left) / 2;
    for (const i32 y : {b.top + 1, b.bottom - 1})
      if (rowHas(y, b.left + half, b.left) && rowHas(y, b.right - 1, b.right - half)) return 0;
  }
  *box = MakeBox(left, right, top, bottom);
  return 1;
}
