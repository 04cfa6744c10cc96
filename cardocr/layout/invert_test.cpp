// Light text on a dark ground: the rows (or columns) at a block's edges are
// darker than its text lines, or blank lines are darker than text lines.
#include <algorithm>
#include <bitset>

#include "layout/binarize_access.h"

namespace {

constexpr i32 kBlankDiff = 20;

// Counts of one side of the block.
struct Side {
  i32 textLines = 0;
  i64 textSum = 0;
  i32 blankLines = 0;

  void Count(i32 sum, i32 diff) {
    if (diff < kBlankDiff) {
      blankLines++;
    } else {
      textLines++;
      textSum += sum;
    }
  }
};

// Lines are rows of a wide block or columns of a tall one; the profile of
// line i is its grey sum and largest grey step along it.
struct Lines {
  i32 count;
  u8* diff;
  i32* sum;
  bool IsText(i32 i) const { return diff[i] >= kBlankDiff; }
};

// The side's rule: both kinds of line were seen and no blank line of the
// window is lighter than the mean text line.
bool RuleHolds(const Side& side, const Lines& lines, i32 from, i32 to) {
  if (side.textLines < 1 || side.blankLines < 1) return false;
  for (i32 i = std::max(std::min(from, to), 0); i <= std::max(from, to); i++)
    if (!lines.IsText(i) && static_cast<i64>(lines.sum[i]) * side.textLines > side.textSum) return false;
  return true;
}

// An edge line with text stands in for a blank neighbour just inside it.
void Substitute(Lines& lines, i32 edge, i32 step) {
  if (!lines.IsText(edge)) return;
  for (i32 k = 1; k <= 2; k++) {
    const i32 i = edge + k * step;
    if (!lines.IsText(i)) {
      lines.sum[edge] = lines.sum[i];
      lines.diff[edge] = lines.diff[i];
      return;
    }
  }
}

bool AllText(const Lines& lines, i32 a, i32 b, i32 c) { return lines.IsText(a) && lines.IsText(b) && lines.IsText(c); }

// Edge lines all text: they are dark when they average under three quarters
// of the five middle lines.
bool EdgesDarkerThanMiddle(const Lines& lines) {
  const i32 n = lines.count;
  i64 edge = 0;
  for (i32 i : {0, 1, 2, n - 3, n - 2, n - 1}) edge += lines.sum[i];
  i64 middle = 0;
  for (i32 i = n / 2 - 2; i <= n / 2 + 2; i++) middle += lines.sum[i];
  return 5 * edge < (18 * middle) >> 2;
}

// The near side: lines 0 to 2, and unless all of them hold text, the lines
// up to the middle. Sets allText; true when the side's rule holds.
template <typename Profile>
bool NearSideDark(Lines& lines, Profile profile, bool* allText) {
  Side near;
  for (i32 i = 0; i <= 2; i++) {
    profile(i);
    near.Count(lines.sum[i], lines.diff[i]);
  }
  *allText = AllText(lines, 0, 1, 2);
  if (*allText) return false;
  Substitute(lines, 0, 1);
  const i32 half = lines.count / 2;
  for (i32 i = 3; i <= half; i++) {
    profile(i);
    near.Count(lines.sum[i], lines.diff[i]);
  }
  return RuleHolds(near, lines, 0, half);
}

// The far side: the last three lines, then (unless all of them hold text)
// the walk from walkFrom down to stop, each line counted as it stands.
template <typename Profile, typename WalkProfile>
bool FarSideDark(Lines& lines, Profile profile, WalkProfile walkProfile, i32 walkFrom, i32 stop, bool* allText) {
  const i32 n = lines.count;
  Side far;
  for (i32 i = n - 1; i >= n - 3; i--) {
    profile(i);
    far.Count(lines.sum[i], lines.diff[i]);
  }
  *allText = AllText(lines, n - 1, n - 2, n - 3);
  if (*allText) return false;
  Substitute(lines, n - 1, -1);
  for (i32 i = walkFrom; i >= stop; i--) {
    walkProfile(i);
    far.Count(lines.sum[i], lines.diff[i]);
  }
  return RuleHolds(far, lines, n - 1, stop);
}

}  // namespace

i32 ShouldInvertHoriBlockColor(const u8* grey, i32 W, i32 H, u8* lineDiff, i32* lineMean) {
  if (W < 3 || H < 5 || H > kBinLineSlots) return 0;
  auto at = [&](i32 x, i32 y) -> i32 { return grey[static_cast<i64>(y) * W + x]; };
  // The row's largest step is raised from what the block left for it.
  auto profile = [&](i32 y) {
    i32 sum = 0;
    i32 diff = lineDiff[y];
    for (i32 x = 2; x < W; x++) {
      sum += at(x, y);
      diff = std::max(diff, AbsDiff(at(x, y), at(x - 2, y)));
    }
    lineMean[y] = sum;
    lineDiff[y] = static_cast<u8>(diff);
  };
  Lines rows{H, lineDiff, lineMean};

  bool nearAllText = false;
  if (NearSideDark(rows, profile, &nearAllText)) return 1;
  // The three edge rows are counted again as they now stand.
  auto walkProfile = [&](i32 y) {
    if (y < H - 3 && lineDiff[y] == 0) profile(y);
  };
  bool farAllText = false;
  if (FarSideDark(rows, profile, walkProfile, H - 1, std::max(H - 24, 0), &farAllText)) return 1;
  if (nearAllText && farAllText) {
    // The middle rows may not have been profiled when the near side
    // was skipped.
    for (i32 y = H / 2 - 2; y <= H / 2 + 2; y++) profile(y);
    return EdgesDarkerThanMiddle(rows) ? 1 : 0;
  }
  return 0;
}

i32 ShouldInvertVertBlockColor(const u8* grey, i32 W, i32 H, u8* lineDiff, i32* lineMean) {
  if (W < 24 || H < 3 || W > kBinLineSlots) return 0;
  auto at = [&](i32 x, i32 y) -> i32 { return grey[static_cast<i64>(y) * W + x]; };
  std::bitset<kBinLineSlots> profiled;
  auto profile = [&](i32 x) {
    i32 sum = 0;
    i32 diff = 0;
    for (i32 y = 1; y <= H - 2; y++) {
      sum += at(x, y);
      diff = std::max(diff, AbsDiff(at(x, y + 1), at(x, y - 1)));
    }
    lineMean[x] = sum;
    lineDiff[x] = static_cast<u8>(diff);
    profiled[static_cast<size_t>(x)] = true;
  };
  Lines cols{W, lineDiff, lineMean};

  bool nearAllText = false;
  if (NearSideDark(cols, profile, &nearAllText)) return 1;
  // Columns of the near half keep the profile they got there.
  auto farProfile = [&](i32 x) {
    if (x > W / 2 || !profiled[static_cast<size_t>(x)]) profile(x);
  };
  bool farAllText = false;
  if (FarSideDark(cols, farProfile, farProfile, W - 4, W < 48 ? W - 12 : W - 24, &farAllText)) return 1;
  if (nearAllText && farAllText) {
    for (i32 x = W / 2 - 2; x <= W / 2 + 2; x++)
      if (!profiled[static_cast<size_t>(x)]) profile(x);
    return EdgesDarkerThanMiddle(cols) ? 1 : 0;
  }
  return 0;
}
