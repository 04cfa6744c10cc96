// Lines that continue each other on the same row are joined.
#include <cstring>

#include "layout/layout_box.h"
#include "layout/layout_steps.h"

namespace {

// Joins line nodes that lie side by side on one row, in two passes over the array. The first takes
// lines shorter than four times their height and judges the distance by their word gaps; the
// second joins longer lines under stricter row alignment. A joined line hands its word pointers to
// the left one and is closed out of the array, so n shrinks and later lines move down.
i32 LargestWordGap(const LayoutNode& line) {
  i32 g = -1;
  for (i32 i = 1; i < line.count; i++) g = std::max(g, line.child[i]->box.left - line.child[i - 1]->box.right);
  return g;
}

i32 Chars(const LayoutNode& line) {
  i32 n = 0;
  for (i32 i = 0; i < line.count; i++) n += line.child[i]->count;
  return n;
}

void RemoveLine(LayoutNode* lines, i32* n, i32 k) {
  std::memmove(lines + k, lines + k + 1, sizeof(LayoutNode) * static_cast<size_t>(*n - k - 1));
  (*n)--;
}

void Append(LayoutNode& a, const LayoutNode& b) {
  for (i32 i = 0; i < b.count && a.count < 40; i++) a.child[a.count++] = b.child[i];
  a.box.right = b.box.right;
}

bool FirstPassJoins(LayoutNode& a, LayoutNode& b, i32 G) {
  const i32 ha = SpanH(a.box);
  const i32 hb = SpanH(b.box);
  if (3 * SpanW(b.box) <= 5 * hb || b.box.left <= a.box.right) return false;
  const i32 d = b.box.left - a.box.right;
  if (ha > 72 && 3 * d < G) return false;
  // With a word gap of 20 and a height of 30 the limit is min(40, 45, 48) = 40. Beyond it, only
  // three words of 2 to 4 characters in all may still join.
  if (d >= std::min({2 * G, 3 * ha / 2, 48})) {
    const i32 chars = Chars(a) + Chars(b);
    if (!(d < std::min(4 * G, 2 * SpanW(a.box)) && a.count + b.count == 3 && chars >= 2 && chars <= 4)) return false;
  }
  if (!(b.box.bottom > a.box.top + 3 * ha / 4 && b.box.top < a.box.top + ha / 4)) return false;
  return 4 * hb > 3 * ha && 4 * ha > 3 * hb && a.count + b.count <= 9;
}

bool SecondPassJoins(const LayoutNode& a, const LayoutNode& b) {
  const i32 ha = SpanH(a.box);
  const i32 hb = SpanH(b.box);
  const i32 d = b.box.left - a.box.right;
  if (2 * d >= ha) {
    if (a.count < 2) return false;
    const i32 lastGap = a.child[a.count - 1]->box.left - a.child[a.count - 2]->box.right;
    // A gap of half the height or more needs a tall line and a similar last word gap: height 60,
    // distance 40 and last gap 22 pass, as 20 <= 22.
    if (!(d / 2 <= std::min(24, lastGap) && ha >= 49 && 2 * std::abs(ha - hb) < std::max(ha, hb))) return false;
  }
  return b.box.left > a.box.right && b.box.bottom > a.box.top + 7 * ha / 8 && b.box.top < a.box.top + ha / 8 &&
         a.count + b.count <= 19;
}

}  // namespace

i32 CombineLines(LayoutNode* lines, i32* n) {
  for (i32 a = 0; a < *n; a++) {
    LayoutNode& A = lines[a];
    if (SpanW(A.box) >= 4 * SpanH(A.box)) continue;
    for (i32 b = a + 1; b < *n; b++) {
      LayoutNode& B = lines[b];
      const i32 ga = LargestWordGap(A);
      const i32 gb = LargestWordGap(B);
      i32 G = std::max(ga, gb);
      if (ga < 0 && gb < 0) {
        const i32 ca = Chars(A);
        const i32 cb = Chars(B);
        // Two single words of 2 or 3 characters stay apart, and the search for this line ends
        // here.
        if (A.count == 1 && B.count == 1 && ca >= 2 && ca <= 3 && cb >= 2 && cb <= 3) break;
        // Without any word gap to go by, the smaller line height stands in for it.
        G = std::min(SpanH(A.box), SpanH(B.box));
      }
      if (!FirstPassJoins(A, B, G)) continue;
      if (A.count > 1 && 2 * SpanH(A.child[A.count - 1]->box) > 3 * SpanH(A.child[A.count - 2]->box)) {
        // A large last word starts the next line instead.
        if (B.count >= 40) continue;
        std::memmove(B.child + 1, B.child, sizeof(LayoutNode*) * static_cast<size_t>(B.count));
        B.child[0] = A.child[--A.count];
        B.count++;
        continue;
      }
      Append(A, B);
      // B refers to slot b, which this call overwrites, so its words must already have been
      // appended.
      RemoveLine(lines, n, b);
      break;
    }
  }
  for (i32 a = 0; a < *n; a++) {
    LayoutNode& A = lines[a];
    if (SpanW(A.box) < 2 * SpanH(A.box)) continue;
    for (i32 b = a + 1; b < *n; b++) {
      const LayoutNode& B = lines[b];
      if (SpanW(B.box) < 2 * SpanH(B.box) || !SecondPassJoins(A, B)) continue;
      Append(A, B);
      RemoveLine(lines, n, b);
      break;
    }
  }
  return 1;
}
