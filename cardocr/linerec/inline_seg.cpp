// Cutting low-confidence boxes of a line in two at a column found from the
// box's own ink: five column strategies over the whole line, in fixed order.
#include <algorithm>

#include "classify/char_predicates.h"
#include "classify/char_recog.h"
#include "linerec/cell_array.h"
#include "linerec/recut.h"
#include "records/box_bounds.h"

namespace {

// The profiles live in the scratch arrays of para and are indexed by block column, so a column
// past this size has no profile.
constexpr i32 kProfileSize = kSegmentScratch;
constexpr i32 kMaxWordCut = 38;  // longer words are left alone

// The box in the current block's frame with its column profiles.
struct Frame {
  EnginePara* para;
  LayoutContext* ctx;
  i16* top;     // first ink row of a column
  i16* bottom;  // last ink row of a column
  i32 x0, x1, y0, y1;

  i32 H() const { return y1 - y0; }
  bool Ink(i32 x, i32 y) const {
    // Outside the block everything is paper, which lets the path searches probe a neighbour column
    // without a check of their own.
    if (ctx->blockPixels == nullptr || x < 0 || y < 0 || x >= ctx->blockWidth || y >= ctx->blockHeight) return false;
    return ctx->blockPixels[y * ctx->blockWidth + x] == 0;
  }
  bool Paper(i32 x, i32 y) const { return !Ink(x, y); }
  // Profile reads outside the array see an empty column.
  i32 T(i32 x) const { return x >= 0 && x < kProfileSize ? top[x] : y1; }
  // A column without a profile gives B = y0 and T = y1, the same pair WriteProfiles leaves for a
  // column without ink.
  i32 B(i32 x) const { return x >= 0 && x < kProfileSize ? bottom[x] : y0; }
  // The first ink row at m lies more than one row past one neighbour's and not before the other's.
  // Rows 10, 13, 12 make a notch at the middle column; 10, 11, 11 do not.
  bool TopNotch(i32 m) const {
    return (T(m) - T(m - 1) > 1 && T(m) >= T(m + 1)) || (T(m) - T(m + 1) > 1 && T(m) >= T(m - 1));
  }
  // The same for the last ink row, with the comparisons turned round.
  bool BottomNotch(i32 m) const {
    return (B(m - 1) - B(m) > 1 && B(m) <= B(m + 1)) || (B(m + 1) - B(m) > 1 && B(m) <= B(m - 1));
  }
};

// The result fits the block that ctx holds now. Both passes and SegCharInLine call it right after
// Candidate, whose GetDataChar call must have returned 1 for this very cell.
Frame FrameOf(EnginePara* para, const CharCell& cell) {
  LayoutContext* ctx = &para->layout;
  return Frame{para,
               ctx,
               para->segScratchA,
               para->segScratchB,
               cell.box.left - ctx->blockX,
               cell.box.right - ctx->blockX,
               cell.box.top - ctx->blockY,
               cell.box.bottom - ctx->blockY};
}

bool LowOrWideFour(const CharCell& c) {
  const i32 h = InnerH(c.box);
  // At an inner height of 24 a "4" counts as wide from 19 columns on, even when its confidence is
  // good.
  return HasLowConf(&c) || (c.code[0] == '4' && InnerW(c.box) > ((3 * h) >> 2));
}

// A box worth cutting; the wide "4" (often "4" and a neighbour) only where
// the profiles and the band pass look.
bool Candidate(LayoutContext* ctx, const CharCell& c, i32 minH, i32 maxH, bool wideFour) {
  const i32 h = InnerH(c.box);
  const i32 w = InnerW(c.box);
  if (h < minH || h > maxH) return false;
  // A narrow "Z" is kept whole whatever its confidence.
  if (h > w && c.code[0] == 'Z') return false;
  const bool weak = wideFour ? LowOrWideFour(c) : HasLowConf(&c);
  // GetDataChar stands last so that it runs just for boxes that passed the cheaper tests; the
  // frame built next relies on it.
  return weak && GetDataChar(ctx, &c) == 1;
}

void WriteProfiles(const Frame& f) {
  for (i32 x = std::max(f.x0 + 1, 0); x <= f.x1 - 1 && x < kProfileSize; x++) {
    // Starting values for a column without ink: the first row stays y1 and the last stays y0, so
    // last < first. Empty tests for exactly this.
    i32 t = f.y1;
    i32 b = f.y0;
    // The border rows and columns of the box are left out, as in the searches below.
    for (i32 y = f.y0 + 1; y <= f.y1 - 1; y++) {
      if (!f.Ink(x, y)) continue;
      if (t == f.y1) t = y;
      b = y;
    }
    f.top[x] = static_cast<i16>(t);
    f.bottom[x] = static_cast<i16>(b);
  }
}

// Cuts cell idx at block columns (a, b): the box ends at a, a copy of it
// starts at b; both are read again.
bool CutAt(const Frame& f, LayoutNode* word, i32 idx, i32 a, i32 b, bool refit, bool dropCheck) {
  LayoutContext* ctx = f.ctx;
  // On failure nothing has been changed yet, so the callers can simply report that no cut was
  // made.
  if (ctx->cellCount >= kCellLimit || !InsertCells(ctx, idx + 1, 1)) return false;
  // Has to go with the insertion: the passes find the cells of later words by summing these
  // counts.
  word->count++;
  const i32 bx = ctx->blockX;
  CharCell* cells = ctx->cells;
  // Copied before the left piece is narrowed and read, so the right piece still carries the full
  // box. Columns strictly between a and b end up in neither piece.
  CharCell right = cells[idx];
  cells[idx].box.right = static_cast<i16>(bx + a);
  EngCharRecog(f.para, &cells[idx], 0);
  right.box.left = static_cast<i16>(bx + b);
  // Loads the right piece and fits its box to the ink, which also prepares the comparison of
  // bottoms below.
  if (refit) {
    GetDataChar(ctx, &right);
    BoundCharBoxChar(ctx, &right);
  }
  // If the right piece ends more than an eighth of the height before the left one, it is widened
  // back to a so that no ink between a and b is lost. At height 32 that is more than 4 rows.
  if (dropCheck && right.box.bottom < cells[idx].box.bottom - f.H() / 8) right.box.left = static_cast<i16>(bx + a);
  EngCharRecog(f.para, &right, 0);
  cells[idx + 1] = right;
  return true;
}

// A path of paper from the top edge down to where the lower ink ends.
bool FromTop(const Frame& f, LayoutNode* word, i32* idx) {
  // Each start column gets one try, from left to right, and the first path that gets through
  // decides the cut.
  for (i32 c = f.x0 + 2; c < f.x1 - 4; c++) {
    if (!f.Paper(c, f.y0 + 1)) continue;
    i32 col = c;
    i32 row = f.y0 + 2;
    i32 step = 1;
    bool through = false;
    bool atLast = false;
    bool blocked = false;
    while (row < f.y1) {
      if (f.Ink(col, row)) {
        // On ink the path may slip one column aside, left before right. It may not do so before
        // its first drift, nor in the row right after a drift (step 0); there the start column is
        // given up.
        if (step > 0 && col > c && f.Paper(col - 1, row)) {
          col--;
        } else if (step > 0 && col > c && f.Paper(col + 1, row)) {
          col++;
          if (col == f.x1 - 1) atLast = true;
        } else {
          blocked = true;
        }
        if (blocked || atLast) break;
      }
      // Every third row the path drifts one column to the right, so it follows a slanting gap
      // between two characters.
      if (step == 2) {
        col++;
        if (col == f.x1 - 1) {
          atLast = true;
          break;
        }
        // In the far half of the box the path is through once the new column has no ink beyond
        // this row; the rest of the way is open.
        if (row > (f.y0 + f.y1) / 2 && f.B(col) <= row) {
          through = true;
          break;
        }
        step = 0;
      } else {
        step++;
      }
      row++;
    }
    if (blocked) continue;
    // At the last inner column there is no room to drift, so the path goes straight on and counts
    // only if it reaches the far edge.
    if (atLast) {
      while (row < f.y1 && f.Paper(col, row)) row++;
    }
    if (!through && row < f.y1) continue;
    const i32 e = col;
    i32 a = c;
    // Narrows the cut to the path's own steps: a is the first column whose right neighbour has ink
    // starting more than one row earlier. Without such a step the start column stays.
    for (i32 m = c; m <= e; m++) {
      if (f.T(m + 1) + 1 < f.T(m)) {
        a = m;
        break;
      }
    }
    i32 b = e;
    // Likewise from the far end: b is the last column whose ink ends more than one row before that
    // of its left neighbour.
    for (i32 m = e; m >= a; m--) {
      if (f.B(m) < f.B(m - 1) - 1) {
        b = m;
        break;
      }
    }
    if (!CutAt(f, word, *idx, a, b, true, true)) return false;
    (*idx)--;
    return true;
  }
  return false;
}

// The same from the bottom edge up to where the upper ink ends.
bool FromBottom(const Frame& f, LayoutNode* word, i32* idx) {
  // Start columns run closer to the right edge than in FromTop, but a path that reaches the last
  // inner column fails here instead of going straight on.
  for (i32 c = f.x0 + 2; c < f.x1 - 1; c++) {
    if (!f.Paper(c, f.y1 - 1)) continue;
    i32 col = c;
    i32 row = f.y1 - 2;
    i32 step = 1;
    bool through = false;
    bool failed = false;
    while (row > f.y0) {
      if (f.Ink(col, row)) {
        if (step > 0 && col > c && f.Paper(col - 1, row)) {
          col--;
        } else if (step > 0 && col > c && f.Paper(col + 1, row)) {
          col++;
          // Unlike in FromTop, a slip into the last inner column ends this try.
          failed = col == f.x1 - 1;
        } else {
          failed = true;
        }
        if (failed) break;
      }
      if (step == 2) {
        col++;
        if (col == f.x1 - 1) {
          failed = true;
          break;
        }
        // The mirrored test for being through: in the near half, with the new column's first ink
        // at or past this row.
        if (row < (f.y0 + f.y1) / 2 && f.T(col) >= row) {
          through = true;
          break;
        }
        step = 0;
      } else {
        step++;
      }
      row--;
    }
    if (failed || (!through && row > f.y0)) continue;
    const i32 e = col;
    i32 a = c;
    for (i32 m = c; m <= e; m++) {
      if (f.B(m) < f.B(m + 1) - 1) {
        a = m;
        break;
      }
    }
    i32 b = e;
    for (i32 m = e; m >= a; m--) {
      if (f.T(m - 1) + 1 < f.T(m)) {
        b = m;
        break;
      }
    }
    // No check of the bottoms here: the right piece starts at b, or where fitting to its ink puts
    // it.
    if (!CutAt(f, word, *idx, a, b, true, false)) return false;
    (*idx)--;
    return true;
  }
  return false;
}

// Paper entering from both edges that meets or nearly meets.
bool BothSide(const Frame& f, LayoutNode* word, i32* idx) {
  i32 candA = -1;
  i32 candB = -1;
  // The margins keep x - 2 and x + 2, which are probed below, inside the box.
  for (i32 x = f.x0 + 4; x + 1 < f.x1 - 3; x++) {
    if (!f.Paper(x, f.y0 + 1) || !f.Paper(x, f.y1 - 1)) continue;
    i32 tp = f.y0 + 1;
    while (tp + 1 <= f.y1 - 1 && f.Paper(x, tp + 1)) tp++;
    // The column is blank from edge to edge and replaces an earlier candidate; of several such
    // columns the last one stays.
    if (tp == f.y1 - 1) {
      candA = candB = x;
      continue;
    }
    i32 bp = f.y1 - 1;
    while (bp - 1 > tp && f.Paper(x, bp - 1)) bp--;
    // The ink between the two tips must be less than two thirds of the height: under 20 rows at
    // height 30.
    if (bp - tp >= 2 * (f.y1 - f.y0) / 3) continue;
    auto tips = [&](i32 col) {
      return (f.Paper(col, tp) || f.Paper(col, tp - 1)) && (f.Paper(col, bp) || f.Paper(col, bp + 1));
    };
    auto passes = [&](i32 col) {
      // A neighbour column joins the tips when it has paper at or next to both and no ink between
      // them, so the two gaps meet through it.
      if (!tips(col)) return false;
      if (bp < tp) return true;
      for (i32 y = tp + 1; y <= bp; y++)
        if (f.Ink(col, y)) return false;
      return true;
    };
    // Wider detours and those to the right are taken only while no candidate exists. A clean pass
    // one column to the left replaces an earlier one.
    const bool none = candA < 0;
    if (passes(x - 1)) {
      candA = x - 1;
      candB = x;
    } else if (none && tips(x - 1) && passes(x - 2)) {
      candA = x - 2;
      candB = x;
    } else if (none && passes(x + 1)) {
      candA = x;
      candB = x + 1;
    } else if (none && tips(x + 1) && passes(x + 2)) {
      candA = x;
      candB = x + 2;
    }
  }
  if (candA < 0 || !CutAt(f, word, *idx, candA, candB, true, false)) return false;
  (*idx)--;
  return true;
}

// Rows 10, 11, 12, 12, 11 around v pass: no direct neighbour lies beyond 12, and two columns away
// the rise is 2 on one side and 1 on the other.
bool TopValley(const Frame& f, i32 v) {
  if (f.T(v) < f.T(v - 1) || f.T(v) < f.T(v + 1)) return false;
  const i32 l = f.T(v) - f.T(v - 2);
  const i32 r = f.T(v) - f.T(v + 2);
  return (l >= 2 && r >= 1) || (l >= 1 && r >= 2);
}

// The mirror image on the last ink rows, with the same limits of 2 and 1.
bool BottomPeak(const Frame& f, i32 v) {
  if (f.B(v) > f.B(v - 1) || f.B(v) > f.B(v + 1)) return false;
  const i32 l = f.B(v - 2) - f.B(v);
  const i32 r = f.B(v + 2) - f.B(v);
  return (l >= 2 && r >= 1) || (l >= 1 && r >= 2);
}

// A column with ink has its last row at or past its first, so this order occurs only where
// WriteProfiles or the frame's fallback left the starting values.
bool Empty(const Frame& f, i32 x) { return f.B(x) < f.T(x); }

// The columns (a, b) at a blank gap, a diagonal gap or an extreme point.
bool ExtremeColumns(const Frame& f, i32* a, i32* b) {
  i32 d = -1;
  // Only the first blank run is looked at. If it touches an edge, no later run is tried and the
  // search goes on with the diagonal gaps.
  if (Empty(f, f.x0 + 1)) {
    d = f.x0 + 1;
  } else {
    for (i32 x = f.x0 + 2; x < f.x1; x++) {
      if (Empty(f, x)) {
        d = x;
        break;
      }
    }
  }
  if (d >= 0) {
    i32 e = d;
    while (e + 1 < f.x1 && Empty(f, e + 1)) e++;
    // Blank columns at an edge part nothing: a piece without ink would
    // be cut again and again.
    if (d > f.x0 + 1 && e < f.x1 - 1) {
      *a = d;
      *b = e;
      return true;
    }
  }
  // Two neighbour columns share no row here, as with ink ending at row 12 and the right
  // neighbour's starting at row 15: the strokes lie diagonally apart though no column is blank.
  auto apart = [&](i32 l) { return f.B(l) < f.T(l - 1) || f.B(l) < f.T(l + 1); };
  for (i32 j = f.x0 + 4; j <= f.x1 - 5; j++) {
    if (apart(j)) {
      i32 e = j;
      for (i32 l = j + 1; l < f.x1 - 4 && apart(l); l++) e = l;
      *a = j;
      *b = e;
      return true;
    }
    // The ink is pinched from both sides: the last row jumps back by more than 2 against both
    // neighbours, and within one column the first row has a valley.
    const bool lowPoint = f.B(j) < f.B(j - 1) - 2 && f.B(j) < f.B(j + 1) - 2 &&
                          (TopValley(f, j - 1) || TopValley(f, j) || TopValley(f, j + 1));
    const bool highPoint = f.T(j) > f.T(j - 1) + 2 && f.T(j) > f.T(j + 1) + 2 &&
                           (BottomPeak(f, j - 1) || BottomPeak(f, j) || BottomPeak(f, j + 1));
    // Both borders are the same column, so no ink is skipped between the pieces.
    if (lowPoint || highPoint) {
      *a = *b = j;
      return true;
    }
  }
  return false;
}

bool ExtremePoint(const Frame& f, LayoutNode* word, i32* idx) {
  i32 a = 0;
  i32 b = 0;
  if (!ExtremeColumns(f, &a, &b)) return false;
  // Kept so that the cut can be undone with the original box.
  const CharCell before = f.ctx->cells[*idx];
  if (!CutAt(f, word, *idx, a, b, false, false)) return false;
  CharCell* cells = f.ctx->cells;
  // An "m" is often cut into "n" and its last stroke; keep the "m".
  if (before.code[0] == 'm' && cells[*idx].code[0] == 'n' && IsSlimChar(cells[*idx + 1].code[0])) {
    // Undoing needs all three steps: the extra cell, the word count and the old cell. Returning
    // false makes StrategyPass move on instead of cutting the same "m" again.
    RemoveCell(f.ctx, *idx + 1);
    word->count--;
    cells[*idx] = before;
    cells[*idx].code[0] = 'm';
    cells[*idx].conf = 80;
    cells[*idx].nCand = 1;
    return false;
  }
  (*idx)--;
  return true;
}

// A "-" low in the box is an underscore.
void DashToUnderscore(CharCell* piece, i32 refTop, i32 H) {
  // refTop comes from another cell, so the dash is measured against its surroundings: with H 30 it
  // must end within 10 rows of refTop.
  if (piece->code[0] == '-' && piece->box.bottom <= refTop + H / 3) piece->code[0] = '_';
}

// Takes page columns and works on a copy by value, so a trial reading leaves the cell array
// untouched until the caller stores it.
CharCell ReadCopy(const Frame& f, CharCell copy, i32 left, i32 right) {
  copy.box.left = static_cast<i16>(left);
  copy.box.right = static_cast<i16>(right);
  EngCharRecog(f.para, &copy, 0);
  return copy;
}

// s and e are block columns, both inside the band; thick is the last ink row less the first, and
// bottom is that last row.
struct Band {
  i32 s, e, thick, bottom;
};

bool FindBand(const Frame& f, Band* band) {
  const i32 H = f.H();
  const i32 maxThick = 5 * H / 16;
  const i32 lowLimit = f.y0 + 3 * H / 4;
  i32 s = -1;
  i32 top = 0;
  i32 bot = 0;
  auto begin = [&](i32 x) {
    // A band starts at a column whose ink is at most 5/16 of the height and ends before three
    // quarters of it: at H 32, 10 rows and row y0 + 24.
    if (f.B(x) - f.T(x) <= maxThick && f.B(x) < lowLimit) {
      s = x;
      top = f.T(x);
      bot = f.B(x);
    }
  };
  for (i32 x = f.x0 + 1; x <= f.x1 - 1; x++) {
    if (s < 0) {
      begin(x);
      continue;
    }
    const i32 nt = std::min(top, f.T(x));
    const i32 nb = std::max(bot, f.B(x));
    // The joined extent must keep within the limits and may grow by just one row on either side
    // per column, so a steep stroke breaks the band.
    const bool fits =
        f.B(x) - f.T(x) <= maxThick && nb - nt <= maxThick && nb < lowLimit && nt >= top - 1 && nb <= bot + 1;
    // If the first column was thick and the second is at most half as thick, the first was the rim
    // of a neighbouring stroke. At H 32 a start of 8 rows followed by 4 moves the band's start to
    // the second column.
    if (fits && x == s + 1 && bot - top >= H / 4 && f.B(x) - f.T(x) <= (bot - top) / 2) {
      s = x;
      top = f.T(x);
      bot = f.B(x);
      continue;
    }
    if (fits) {
      top = nt;
      bot = nb;
      continue;
    }
    const i32 len = x - 1 - s;
    const i32 thick = bot - top;
    // Length must exceed 5/4 of the thickness: a band 4 thick needs a length of 6. The first band
    // that qualifies ends the search.
    if (len > 5 * thick / 4 && thick > 1) {
      *band = Band{s, x - 1, thick, bot};
      return true;
    }
    // The run was too short; the column that broke it may itself begin the next one.
    s = -1;
    begin(x);
  }
  if (s < 0) return false;
  const i32 len = f.x1 - 1 - s;
  const i32 thick = bot - top;
  // A band reaching the box's right side gets a second, milder rule: longer than it is thick,
  // longer than a quarter of the height, and ending past 3/8 of it.
  if (thick > 1 && (len > 5 * thick / 4 || (len > thick && bot > f.y0 + 3 * H / 8 && len > H / 4))) {
    *band = Band{s, f.x1 - 1, thick, bot};
    return true;
  }
  return false;
}

// A thin horizontal stroke joined to its neighbours.
void CrossBand(const Frame& f, LayoutNode* word, i32 idx, i32 numberLine) {
  LayoutContext* ctx = f.ctx;
  Band band{};
  // Without room for one more cell no trial reading is started.
  if (!FindBand(f, &band) || ctx->cellCount >= kCellLimit) return;
  const i32 H = f.H();
  const i32 first = f.x0 + 1;
  const i32 last = f.x1 - 1;
  const i32 t = band.thick;
  i32 s = band.s;
  i32 e = band.e;
  // A rest of at most half the thickness at the right is not worth a piece and joins the band; the
  // number-line rule below stretches this to a full thickness on both sides.
  if (f.x1 - e <= t / 2) e = last;
  // The band fills the whole box, so there is no neighbour to cut it from.
  if (s == first && e == last) return;
  if (numberLine) {
    if (s - first <= t) s = first;
    if (last - e <= t) e = last;
  }
  const i32 bx = ctx->blockX;
  CharCell* cells = ctx->cells;
  const CharCell orig = cells[idx];
  if (s == first) {
    // Looks for a notch from the band's end backwards, as the join to the next character shows
    // there. More than t columns are kept for the band.
    for (i32 m = e; m > first + t; m--) {
      if (f.TopNotch(m) || f.BottomNotch(m)) {
        e = m;
        break;
      }
    }
    const i32 L = e - f.x0 + 1;
    bool plus = false;
    i32 cutRight = bx + e;
    // The band may be the left arm of a "+". With x0 = 0 and e = 9, L is 10, and the thinnest
    // column from 24 to 33 is sought as the end of the right arm; on a tie the last one wins.
    if (e + 3 * L / 2 < f.x1 - 2) {
      i32 thin = -1;
      for (i32 m = e + 3 * L / 2; m < e + 5 * L / 2 && m < f.x1 - 2; m++) {
        if (thin < 0 || f.B(m) - f.T(m) <= f.B(thin) - f.T(thin)) thin = m;
      }
      // A plus sign is not expected to be wider than the word is tall.
      if (thin >= 0 && thin - f.x0 < word->box.bottom - word->box.top) {
        const CharCell copy = ReadCopy(f, orig, orig.box.left, bx + thin);
        if (copy.code[0] == '+') {
          plus = true;
          cutRight = bx + thin;
          cells[idx] = copy;
          if (cells[idx].conf < 26) cells[idx].conf = 26;
        }
      }
    }
    if (!InsertCells(ctx, idx + 1, 1)) return;
    word->count++;
    if (!plus) {
      cells[idx].box.right = static_cast<i16>(cutRight);
      EngCharRecog(f.para, &cells[idx], 0);
      DashToUnderscore(&cells[idx], orig.box.top, H);
    }
    // Read from orig because the left cell has been narrowed by now; cutRight is the end of the
    // dash or of the whole plus sign.
    cells[idx + 1] = ReadCopy(f, orig, cutRight, orig.box.right);
    return;
  }
  if (e == last) {
    // Here the join lies at the band's start, so the first notch from there is taken.
    i32 cut = s;
    for (i32 m = s; m < e - t; m++) {
      if (f.TopNotch(m) || f.BottomNotch(m)) {
        cut = m;
        break;
      }
    }
    if (!InsertCells(ctx, idx + 1, 1)) return;
    word->count++;
    cells[idx].box.right = static_cast<i16>(bx + cut);
    EngCharRecog(f.para, &cells[idx], 0);
    cells[idx + 1] = ReadCopy(f, orig, bx + cut, orig.box.right);
    // The new piece is compared with the cell that now follows it, which exists only if the array
    // goes on that far.
    if (idx + 2 < ctx->cellCount) DashToUnderscore(&cells[idx + 1], cells[idx + 2].box.top, H);
    return;
  }
  // A band inside the box must leave a third of the height free on both sides, and the box must be
  // wider than tall; otherwise it is likely the bar of a single character.
  if (s < f.x0 + H / 3 || e > f.x1 - H / 3 || CellWidth(orig) <= CellHeight(orig)) return;
  // Both ends are moved inward to the nearest notch, so that the outer pieces keep their full
  // strokes.
  for (i32 m = s + 1; m < e - t; m++) {
    if (f.TopNotch(m) || f.BottomNotch(m)) {
      s = m;
      break;
    }
  }
  for (i32 m = e - 1; m > s + t; m--) {
    if (f.TopNotch(m) || f.BottomNotch(m)) {
      e = m;
      break;
    }
  }
  // Tries the left part together with the band first, since cutting the band out would destroy a
  // plus sign.
  const CharCell upTo = ReadCopy(f, orig, orig.box.left, bx + e);
  if (upTo.code[0] == '+') {
    if (!InsertCells(ctx, idx + 1, 1)) return;
    word->count++;
    cells[idx] = upTo;
    if (cells[idx].conf < 26) cells[idx].conf = 26;
    cells[idx + 1] = ReadCopy(f, orig, bx + e, orig.box.right);
    return;
  }
  // Three pieces need two slots; the limit holds for both.
  if (ctx->cellCount + 2 > kCellLimit || !InsertCells(ctx, idx + 1, 2)) return;
  word->count += 2;
  cells[idx] = ReadCopy(f, orig, orig.box.left, bx + s);
  cells[idx + 1] = ReadCopy(f, orig, bx + s, bx + e);
  cells[idx + 2] = ReadCopy(f, orig, bx + e, orig.box.right);
  CharCell& mid = cells[idx + 1];
  if (mid.code[0] == '-') {
    DashToUnderscore(&mid, cells[idx + 2].box.top, H);
    return;
  }
  bool drop = mid.code[0] == '.' && mid.box.top <= cells[idx].box.top + 3;
  // The left piece is already sure. If it stays sure with the band added, the band was part of
  // that character and does not get a cell of its own; this trial reading is not stored.
  if (!drop && cells[idx].conf > 25) {
    drop = ReadCopy(f, cells[idx], cells[idx].box.left, bx + e).conf > 25;
  }
  if (drop) {
    RemoveCell(ctx, idx + 1);
    word->count--;
  }
}

using Strategy = bool (*)(const Frame&, LayoutNode*, i32*);

void StrategyPass(EnginePara* para, LayoutNode* line, i32 firstCell, Strategy strategy) {
  LayoutContext* ctx = &para->layout;
  // Cells are found by summing word counts from firstCell, so f must also step over words that are
  // skipped.
  i32 f = firstCell;
  for (i32 w = 0; w < line->count && w < 40; w++) {
    LayoutNode* word = line->child[w];
    if (word == nullptr) continue;
    if (word->count < 1 || word->count > kMaxWordCut) {
      f += std::max(word->count, 0);
      continue;
    }
    i32 idx = f;
    // p counts finished pieces. After a cut the strategy has set idx back by one, so the left
    // piece is tried again with its new box, and the right piece follows once no further cut is
    // found.
    for (i32 p = 0; p < word->count && idx < ctx->cellCount;) {
      // Cuts raise the count inside the loop, so the length limit is tested again here.
      if (word->count > kMaxWordCut) break;
      const CharCell& cell = ctx->cells[idx];
      bool cut = false;
      if (Candidate(ctx, cell, 18, 0x7FFF, false)) cut = strategy(FrameOf(para, cell), word, &idx);
      idx++;
      if (!cut) p++;
    }
    // Uses the count after the cuts, which is what places the next word correctly.
    f += word->count;
  }
}

void CrossBandPass(EnginePara* para, LayoutNode* line, i32 firstCell) {
  LayoutContext* ctx = &para->layout;
  const bool numberTag = line->tag == FIELD_TELEPHONE || line->tag == FIELD_HOME_TELEPHONE || line->tag == FIELD_FAX ||
                         line->tag == FIELD_MOBILE || line->tag == FIELD_POSTCODE;
  i32 f = firstCell;
  for (i32 w = 0; w < line->count && w < 40; w++) {
    LayoutNode* word = line->child[w];
    if (word == nullptr) continue;
    // One less than in the other passes, because a cut here can add two cells.
    if (word->count < 1 || word->count > kMaxWordCut - 1) {
      f += std::max(word->count, 0);
      continue;
    }
    // The bound follows word->count, so the new right-hand pieces are visited too; the left piece
    // is not tried again.
    for (i32 idx = f; idx < f + word->count && idx < ctx->cellCount; idx++) {
      CharCell& cell = ctx->cells[idx];
      const i32 w0 = InnerW(cell.box);
      const i32 h0 = InnerH(cell.box);
      // Lifts a plus sign, or the code 0x5341, over the limit of 25 when the box is roughly square
      // or narrower: at height 24 up to 27 columns.
      if ((cell.code[0] == '+' || cell.code[0] == 0x5341) && w0 <= 9 * h0 / 8 && cell.conf < 26) cell.conf = 26;
      if (!Candidate(ctx, cell, 18, 36, true)) continue;
      i32 numberLine = 0;
      if (numberTag) {
        // Tells whether this box is too wide for one character beside a neighbour of the same
        // word. Next to a "7" 12 columns wide 18 suffice; next to a "1" of that width it takes 24.
        auto wider = [&](i32 n) {
          const i32 nw = InnerW(ctx->cells[n].box);
          const u16 nc = ctx->cells[n].code[0];
          return w0 >= 2 * nw || (w0 >= 3 * nw / 2 && nc >= '2' && nc <= '9');
        };
        numberLine =
            (idx > f && wider(idx - 1)) || (idx + 1 < f + word->count && idx + 1 < ctx->cellCount && wider(idx + 1))
                ? 1
                : 0;
      }
      CrossBand(FrameOf(para, cell), word, idx, numberLine);
    }
    f += word->count;
  }
}

}  // namespace

void SegCharInLine(EnginePara* para, LayoutNode* line, i32 firstCell) {
  if (para == nullptr || line == nullptr || firstCell < 0) return;
  LayoutContext* ctx = &para->layout;
  // Clears what an earlier line left in the shared scratch arrays, so its columns cannot be taken
  // for this line's.
  std::fill_n(para->segScratchA, kSegmentScratch, i16{0});
  std::fill_n(para->segScratchB, kSegmentScratch, i16{0});
  i32 f = firstCell;
  for (i32 w = 0; w < line->count && w < 40; w++) {
    const LayoutNode* word = line->child[w];
    if (word == nullptr) continue;
    if (word->count >= 1 && word->count <= kMaxWordCut) {
      for (i32 i = f; i < f + word->count && i < ctx->cellCount; i++) {
        const CharCell& cell = ctx->cells[i];
        // Profiles are written once, before the first cut, for whatever the later passes may
        // accept; hence the wide "4" and no upper height limit.
        if (Candidate(ctx, cell, 18, 0x7FFF, true)) WriteProfiles(FrameOf(para, cell));
      }
    }
    f += std::max(word->count, 0);
  }
  // The order matters: each pass works on the cells and readings the one before it left. firstCell
  // stays valid throughout because cells are inserted only behind it.
  StrategyPass(para, line, firstCell, ExtremePoint);
  StrategyPass(para, line, firstCell, FromTop);
  StrategyPass(para, line, firstCell, FromBottom);
  StrategyPass(para, line, firstCell, BothSide);
  CrossBandPass(para, line, firstCell);
}
