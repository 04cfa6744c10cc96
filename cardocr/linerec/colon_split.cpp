// Label ends of a line, and the split of a line that holds several fields
// at the widest gap between two label ends.
#include "linerec/colon_split.h"

#include <algorithm>

#include "linerec/chs_label.h"
#include "linerec/keyword_line_type.h"
#include "linerec/line_cells.h"
#include "linerec/line_edit.h"

namespace {

// Six entries also serve as the limit for giving up: SeparateLineByColon returns -1 for more than
// five label ends.
constexpr i32 kMaxPositions = 6;
constexpr i32 kKeptPositions = 10;
constexpr i32 kBlockLines = 30;
constexpr u16 kFen = 0x5206;  // "extension" label, first character
constexpr u16 kJi = 0x673A;   // its second
constexpr u16 kJiOld = 0x6A5F;
constexpr u16 kTen = 0x5341;  // a plus sign read as the numeral ten
constexpr u16 kYou = 0x90AE;  // postcode label, first character
constexpr u16 kYouOld = 0x90F5;
constexpr u16 kBian = 0x7F16;  // its second
constexpr u16 kBianOld = 0x7DE8;
constexpr u16 kLastChinese = 0x9FA5;

bool In(u16 c, const char* set) {
  for (; *set != 0; set++) {
    if (c == static_cast<u8>(*set)) return true;
  }
  return false;
}

struct Positions {
  i32 at[kMaxPositions];
  i32 n = 0;
  bool Full() const { return n > 5; }
  void Record(i32 p) {
    if (n < kMaxPositions) at[n++] = p;
  }
};

// A Chinese label pair stands apart from what comes before and after it.
bool Detached(const CellRange& r, i32 i, i32 S) {
  const CharCell& c = r[i];
  // Example: with SpanH 40 the gap on either side must exceed 10. A pair that opens the line needs
  // only the gap after it.
  const i32 q = SpanH(c.box) / 4;
  return (i == S || c.box.left - r[i - 1].box.right > q) && r[i + 2].box.left - r[i + 1].box.right > q;
}

// English label "fax", "tel" or "cel": the number after it, or -1.
i32 NumberAfterLabel(const CellRange& r, i32 i, i32 E) {
  for (i32 j = i + 3; j < E - 5; j++) {
    const u16 k = r.C(j);
    if (k == ':' || k == '(' || k == '+' || k == kTen || IsDigit(k)) return j;
  }
  return -1;
}

// A position is the colon itself or the first cell after a label word. A hit on a label word jumps
// over some of the cells behind it, so a colon right after a Chinese pair is not recorded twice.
// Cells are emptied rather than removed, which keeps line starts and word tags valid.
void ScanLabels(CellRange& r, i32 S, i32 E, Positions* pos) {
  const i32 last = E - 1;
  i32 i = S;
  while (i < last && !pos->Full()) {
    const CharCell& c = r[i];
    const CharCell& pv = r[i - 1];
    const CharCell& nx = r[i + 1];
    const u16 k = c.code[0];
    if (k == ':') {
      const u16 k2 = r.C(i - 2);
      const u16 k1 = r.C(i - 1);
      // An extension label with its colon shrinks to a single 'p' and records no position, so the
      // extension stays with the number before it.
      if (i > S + 4 && ((k2 == kFen && (k1 == kJi || k1 == kJiOld)) || (k2 == 'p' && k1 == 0))) {
        r.At(i).code[0] = 'p';
        for (i32 j = i - 2; j < i; j++) {
          CharCell& e = r.At(j);
          e.code[0] = 0;
          e.conf = 100;
          e.box.right = e.box.left;
        }
      } else if (nx.box.left >= c.box.right + SpanH(c.box) / 2 ||
                 nx.box.left - c.box.right > c.box.left - pv.box.right ||
                 (c.box.left > pv.box.right && nx.box.left > c.box.right + 1)) {
        // Example: with SpanH 20, a gap of 2 before and 1 after records nothing, while 5 before
        // and 3 after passes the last test.
        pos->Record(i);
      }
      i++;
      continue;
    }
    if (i < E - 8) {
      const u16 a = r.C(i + 1);
      const u16 b = r.C(i + 2);
      const bool fax = In(k, "fF") && In(a, "aA") && In(b, "xX");
      const bool tel = In(k, "tTcC") && In(a, "eE") && In(b, "plL");
      if (fax || tel) {
        const i32 j = NumberAfterLabel(r, i, E);
        // With no number found, i goes close to the end, where only a colon can still be recorded.
        if (j < 0) {
          i = E - 3;
          continue;
        }
        const CharCell& p = r[j - 1];
        if (r[j].box.left >= p.box.right + SpanH(p.box) / 4 ||
            (r[j].box.left >= p.box.right && r[j + 1].box.left > r[j].box.right + 1)) {
          pos->Record(j);
        }
        i = j + 2;
        continue;
      }
      if (Detached(r, i, S) && IsChsKeyWord(k, a) != 0) {
        pos->Record(i + 2);
        i += 4;
        continue;
      }
      if (In(k, "wW") && In(a, "wW") && In(b, "wW")) {
        pos->Record(i + 3);
        i += 6;
        continue;
      }
    }
    // Range for a postcode label late in the line, with five to seven cells after the pair: i = E
    // - 8 leaves exactly six.
    if (i >= E - 9 && i < E - 6 && Detached(r, i, S) && (k == kYou || k == kYouOld) &&
        (r.C(i + 1) == kBian || r.C(i + 1) == kBianOld)) {
      pos->Record(i + 2);
      i += 7;
      continue;
    }
    i++;
  }
}

// Gaps wider than the line height, from j on, each recorded two cells on.
void RecordGaps(const CellRange& r, i32 j, i32 last, i32 h, Positions* pos) {
  while (j < last && !pos->Full()) {
    if (r[j].box.left - r[j - 1].box.right > h) {
      // Window starts its search two cells left of its right end, so a gap before cell 20 is
      // recorded as 22 and can still be found there.
      pos->Record(j + 2);
      j += 3;
    } else {
      j++;
    }
  }
}

// Example: with h 40, gaps of 90 and 30 pass, but 90 and 50 fail because 90 is not over twice 50.
bool LoneWideGap(const CellRange& r, i32 S, i32 last, i32 h) {
  i32 best = 0;
  i32 second = 0;
  for (i32 j = S + 1; j < last; j++) {
    const i32 gap = r[j].box.left - r[j - 1].box.right;
    if (gap > best) {
      second = best;
      best = gap;
    } else if (gap > second) {
      second = gap;
    }
  }
  return best > h && best > 2 * second;
}

}  // namespace

// positions must have room for six entries. Cells can change too: ScanLabels rewrites extension
// labels, and the check of the last position may write a point.
void FindColonInLine(LayoutContext* ctx, i32 line, i32* positions, i32* count) {
  if (count != nullptr) *count = 0;
  if (ctx == nullptr || positions == nullptr || count == nullptr || line < 0 || line + 1 >= kMaxLines) return;
  CellRange r(ctx);
  const i32 S = std::max(ctx->lineStart[line], 0);
  const i32 E = std::min(ctx->lineStart[line + 1], r.count);
  if (S >= E) return;
  const i32 last = E - 1;
  const i32 h = ctx->lineHeight[line];
  Positions pos;
  ScanLabels(r, S, E, &pos);
  if (!pos.Full()) {
    // A sole label end near the start leaves room for more fields, so wide gaps after it count as
    // well. With S 0 and E 40, positions up to 9 qualify.
    if (pos.n == 1 && (pos.at[0] <= S + 8 || pos.at[0] < S + (E - S) / 4)) {
      RecordGaps(r, pos.at[0] + 4, last, h, &pos);
    } else if (pos.n == 0 && h <= 48 && E - S > 9 && (IsNumLine(r.cells, S, E) != 0 || LoneWideGap(r, S, last, h))) {
      // S + 2 only gives the first window a left end, and is withdrawn when no wide gap joins it.
      pos.Record(S + 2);
      RecordGaps(r, S + 2, last, h, &pos);
      if (pos.n == 1) pos.n = 0;
    }
  }
  // Two or three cells after the last position are too few for a field. With E 20 and P 17, "cn"
  // in cells 18 and 19 turns cell 17 into the point before it.
  if (pos.n > 0) {
    const i32 P = pos.at[pos.n - 1];
    if (P == E - 3) {
      pos.n--;
      if (In(r.C(E - 2), "cC") && In(r.C(E - 1), "nN")) r.At(E - 3).code[0] = '.';
    } else if (P == E - 4) {
      pos.n--;
      if (In(r.C(E - 3), "cC") && In(r.C(E - 2), "oO0") && In(r.C(E - 1), "mM")) r.At(E - 4).code[0] = '.';
    }
  }
  for (i32 k = 0; k < pos.n; k++) positions[k] = pos.at[k];
  *count = pos.n;
}

namespace {

// A label word read from its first three letters, or -1.
i32 LabelType(u16 c0, u16 c1, u16 c2) {
  // For the first two words two matching letters are enough: "Txl" and "xel" both give 3. Order
  // counts, as "Fel" gives 3 before the F test is reached.
  if ((c0 == 'T' && (In(c1, "eE") || In(c2, "lL"))) || (In(c1, "eE") && In(c2, "lL"))) return 3;
  if ((c0 == 'F' && (In(c1, "aA") || In(c2, "xX"))) || (In(c1, "aA") && In(c2, "xX"))) return 5;
  if (c0 == 'E' && (In(c1, "mM_-") || In(c2, "aAmM"))) return 7;
  if (In(c0, "mM") && In(c1, "sS") && In(c2, "nN")) return 15;
  return -1;
}

// Cuts are made from right to left. ctx->lineIndex and slot keep naming the first piece, S stays,
// and E shrinks to the latest cut.
struct Splitter {
  EnginePara* para;
  LayoutContext* ctx;
  CellRange r;
  TextBlock* block;
  i32 slot;  // the first piece's place in its block; new pieces go there
  i32 S;
  i32 E;
  i32 h;
  i32 pieces = 1;

  // The word of line that starts at cell X, or -1.
  static i32 WordStartingAt(const LayoutNode* line, i32 X) {
    for (i32 w = 1; w < line->count; w++) {
      if (line->child[w]->tag == X) return w;
    }
    return -1;
  }

  // The words before word t go to a new line before the line.
  bool Split(LayoutNode* line, i32 t, i32 X) {
    LayoutNode* node = NewLineNode(ctx);
    if (node == nullptr || t < 1 || t >= line->count) return false;
    // Both inserts must succeed before words move; a failed block insert takes the line entry
    // back.
    if (!InsertLineEntry(ctx, ctx->lineIndex + 1)) return false;
    if (!InsertLineInBlock(block, slot, node)) {
      RemoveLineEntry(ctx, ctx->lineIndex + 1);
      return false;
    }
    node->box = line->box;
    node->tag = 13;
    // Example: words starting at cells 0, 5 and 12, with X 12 and t 2. The new node takes the
    // first two words and the old node keeps the third.
    for (i32 w = 0; w < t; w++) node->child[w] = line->child[w];
    node->count = t;
    node->box.right = node->child[t - 1]->box.right;
    for (i32 w = t; w < line->count; w++) line->child[w - t] = line->child[w];
    line->count -= t;
    line->box.left = line->child[0]->box.left;
    line->tag = 13;
    ctx->lineStart[ctx->lineIndex + 1] = X;
    pieces++;
    return true;
  }

  // The window between label ends a and b; the new first piece, or
  // nullptr when it made no split.
  LayoutNode* Window(LayoutNode* line, i32 a, i32 b, i32 first) {
    const i32 q = h / 4;
    const i32 q2 = q / 2;
    // With a 10 and b 30 the search runs from cell 28 down to 16. When the first position is the
    // line's middle, it runs down to a + 1.
    const i32 m = first == (E + S) / 2 ? a : (a + b) / 2;
    const i32 lo = std::min(a + 5, m);
    i32 best = 0;
    i32 at = -1;
    i32 d = -1;
    for (i32 j = b - 2; j > lo; j--) {
      CharCell& c = r.At(j);
      i32 gap = r[j + 1].box.left - c.box.right;
      const u16 k = c.code[0];
      if (d < 0 && IsDigit(k)) d = j;
      if ((k == '-' || k == '/' || k == '_') && c.conf > 37 && r.C(j + 1) > '9') {
        EraseCell(c);
        gap = r[j + 1].box.left - r[j - 1].box.right;
      } else if ((k == ',' || k == '.') && c.box.left - r[j - 1].box.right > q2 && gap > q2 &&
                 c.box.bottom > r[j - 1].box.top + 2 * q && c.box.bottom > r[j + 1].box.top + 2 * q &&
                 r[j + 1].box.left - r[j - 1].box.right > best) {
        // A point or comma with clear space on both sides counts as a separator: it is erased and
        // the cut is fixed right after it.
        EraseCell(c);
        best = r[j + 1].box.left - r[j - 1].box.right;
        at = j + 1;
        break;
      }
      if (gap > best) {
        best = gap;
        at = j + 1;
      }
    }

    i32 X = -1;
    bool capital = false;
    // The gap after the last digit is preferred if it is over half the widest: with h 40 and a
    // widest gap of 20, 12 is enough and 10 is not.
    if (d > 0 && r[d + 1].box.left - r[d].box.right > q && r[d + 1].box.left - r[d].box.right > best / 2) {
      X = d + 1;
    } else if (best > q) {
      X = at;
    } else if (b - a > 9) {
      // Without a usable gap, a word that starts with a capital right after a digit or ')' opens
      // the next field. Only the rightmost such word counts, and within six cells of a it gives no
      // split.
      for (i32 w = line->count - 1; w >= 0; w--) {
        const i32 P = line->child[w]->tag;
        if (P > b) continue;
        if (P <= a) break;
        const u16 before = r.C(P - 1);
        if (IsUpper(r.C(P)) && (IsDigit(before) || before == ')')) {
          if (w > 0 && P > a + 6) {
            X = P;
            capital = true;
          }
          break;
        }
      }
    }
    if (X < 0) return nullptr;
    // A cut here must fall on the start of a word; X inside a word means no split.
    const i32 t = WordStartingAt(line, X);
    if (t < 0) return nullptr;
    if (!capital) {
      // One short word at the line's start is not cut off. A label word just before a cut this
      // near to S keeps the line whole, tagged with its type.
      if (t == 1 && a == S && X <= S + 10) return nullptr;
      const i32 c0 = line->child[t - 1]->tag;
      const i32 type = LabelType(r.C(c0), r.C(c0 + 1), r.C(c0 + 2));
      if (type >= 0) {
        line->tag = type;
        if (X <= S + 10) return nullptr;
      }
    }
    if (!Split(line, t, X)) return nullptr;
    E = X;
    return block->line[slot];
  }
};

// The label end of the last position is cut out of its word; 2 when split.
i32 CutInsideWord(Splitter& s, i32 P) {
  CellRange& r = s.r;
  const i32 S = s.S;
  const i32 E = s.E;
  if (!(P - S > 12 && E - P > 7) || (r.C(P + 1) >= kFirstChinese && r.C(P + 1) <= kLastChinese)) return 1;
  auto reads = [&](const char* a, const char* b, const char* c) {
    return In(r.C(P - 3), a) && In(r.C(P - 2), b) && In(r.C(P - 1), c);
  };
  const bool english = reads("tT", "eE", "lL") || reads("fF", "aA", "xX") || reads("mM", "sS", "nN");
  i32 cut = P - 3;
  if (!english) {
    // Looks for a short Chinese run just before P. It must start after P - 4 and hold at least one
    // label character.
    auto chinese = [&](i32 i) { return r.C(i) >= kFirstChinese && r.C(i) <= kLastChinese; };
    i32 j = P - 1;
    while (j >= P - 4 && !chinese(j)) j--;
    const i32 runEnd = j;
    while (j >= P - 4 && chinese(j)) j--;
    if (runEnd < P - 4 || j == runEnd || j < P - 4) return 1;
    const i32 sIndex = j;
    bool label = false;
    for (i32 k = sIndex + 1; k < P; k++) label = label || NotChsKeyWordChar(r.C(k)) == 0;
    if (!label) return 1;
    // With P 20, Chinese cells 18 and 19 give cut 18. If only 19 is Chinese, the cell before it is
    // taken along, so cut is 18 again.
    cut = P - (sIndex + 1) > 1 ? sIndex + 1 : sIndex;
  }

  LayoutNode* line = s.block->line[s.slot];
  i32 w = line->count - 1;
  while (w >= 0 && !(line->child[w]->tag < cut && cut <= line->child[w]->tag + line->child[w]->count)) w--;
  if (w <= 0 || w >= line->count - 1) return 1;
  LayoutNode* W = line->child[w];
  LayoutNode* next = line->child[w + 1];
  const i32 kept = cut - W->tag;
  // The tail of W joins the next word, which becomes the line's first.
  LayoutNode* tail[40];
  i32 boxes = 0;
  for (i32 k = kept; k < W->count && boxes < 40; k++) tail[boxes++] = W->child[k];
  for (i32 k = 0; k < next->count && boxes < 40; k++) tail[boxes++] = next->child[k];

  LayoutNode* node = NewLineNode(s.ctx);
  // The words are still unchanged here, so a failed insert can return 1 with the line as it was.
  if (node == nullptr || !InsertLineEntry(s.ctx, s.ctx->lineIndex + 1)) return 1;
  if (!InsertLineInBlock(s.block, s.slot, node)) {
    RemoveLineEntry(s.ctx, s.ctx->lineIndex + 1);
    return 1;
  }
  node->box = line->box;
  node->tag = 13;
  for (i32 k = 0; k <= w; k++) node->child[k] = line->child[k];
  node->count = w + 1;
  W->count = kept;
  node->box.right = r[cut - 1].box.right;

  // The boxes were gathered in tail first, because moving them within next->child would overwrite
  // its own.
  for (i32 k = 0; k < boxes; k++) next->child[k] = tail[k];
  next->tag = cut;
  const i32 rest = line->count - (w + 1);
  next->count = boxes;
  // Must run before the shift below, while w + 2 is still the old index. The second argument is
  // the cells spanned beyond the boxes: cut 18, following word at 27 and 7 boxes give 2.
  GrowWord(next, (rest > 1 ? line->child[w + 2]->tag : E) - cut - boxes);
  for (i32 k = w + 1; k < line->count; k++) line->child[k - (w + 1)] = line->child[k];
  line->count = rest;
  line->tag = 13;
  line->box.left = r[cut].box.left;
  s.ctx->lineStart[s.ctx->lineIndex + 1] = cut;
  return 2;
}

}  // namespace

// Uses the label ends of FindColonInLine, or '@' signs when those give nothing usable.
// CutInsideWord is tried only when no window made a split.
i32 SeparateLineByColon(EnginePara* para) {
  if (para == nullptr) return -1;
  LayoutContext* ctx = &para->layout;
  const i32 cur = ctx->lineIndex;
  if (cur < 0 || cur + 1 >= kMaxLines || ctx->cells == nullptr) return -1;
  CellRange r(ctx);
  const i32 S = ctx->lineStart[cur];
  const i32 E = std::min(ctx->lineStart[cur + 1], r.count);

  i32 found[kMaxPositions];
  i32 n = 0;
  FindColonInLine(ctx, cur, found, &n);
  if (n > 5) return -1;
  i32 pos[kKeptPositions];
  for (i32 k = 0; k < n; k++) pos[k] = found[k];
  if (n == 1) {
    const i32 l = pos[0];
    // With S 0 and E 40 a sole label end counts from 11 on. From 30 on the window opens at the
    // line's middle, before that at S.
    if ((l > S + 9 && l > S + (E - S) / 4) || l > (E + S) / 2) {
      if (r.C(l - 2) == 'M' && r.C(l - 1) == 'D') return 1;
      pos[1] = l;
      pos[0] = l >= S + 3 * (E - S) / 4 ? (E + S) / 2 : S;
      n = 2;
    } else {
      n = 0;
    }
  }
  if (n == 0) {
    for (i32 i = S + 1; i <= E - 5 && n < kKeptPositions; i++) {
      if (r.C(i) == '@' && r[i].conf > 50) pos[n++] = i;
    }
    if (n < 2) return 1;
  }

  LinePlace place{};
  if (!FindLine(ctx, cur, &place)) return -1;
  TextBlock* block = ctx->textBlocks[place.block];
  // n positions add at most n - 1 lines, so room for n is enough.
  if (block->lineCount + n > kBlockLines) return -1;
  LayoutNode* line = block->line[place.slot];
  if (line->tag == 11) return 1;

  Splitter s{para, ctx, r, block, place.slot, S, E, ctx->lineHeight[cur]};
  // Going from right to left keeps the cells of the windows still to come inside the first piece.
  for (i32 k = n - 1; k >= 1; k--) {
    LayoutNode* first = s.Window(line, pos[k - 1], pos[k], pos[0]);
    if (first != nullptr) line = first;
  }
  if (s.pieces > 1) return s.pieces;
  return CutInsideWord(s, pos[n - 1]);
}
