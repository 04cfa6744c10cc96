// Wide letters the first pass broke into thin pieces are read again as one
// box; a merge that reads well replaces the first piece and empties the rest.
#include <cstdlib>

#include "classify/char_recog.h"
#include "linerec/cell_array.h"
#include "linerec/keyword_line_type.h"
#include "linerec/label_cells.h"
#include "linerec/recut.h"

namespace {

// Measured once by Gather before the first merge and not updated by the passes, which index cells
// from first up to, but not including, end. gap is the average between neighbours inside words.
struct LineStats {
  i32 maxW = 0;
  i32 maxH = 0;
  i32 gap = 0;
  i32 first = 0;
  i32 end = 0;  // one past the line's last cell
};

// Works straight on the line's cells, so its const methods still change them. Emptied pieces keep
// their slots, so indices counted from the words stay right.
struct Merger {
  EnginePara* para;
  CharCell* cells;
  LineStats s;

  i32 H8() const { return s.maxH / 8; }
  i32 H4() const { return s.maxH / 4; }
  i32 H2() const { return s.maxH / 2; }
  i32 G2() const { return s.gap / 2; }
  CharCell& C(i32 i) const { return cells[i]; }
  u16 Code(i32 i) const { return cells[i].code[0]; }
  bool LowOrThin(i32 i) const { return HasLowConf(&cells[i]) || In(Code(i), u"\\il1Itr/)("); }
  bool BottomsClose(i32 a, i32 b) const { return std::abs(cells[a].box.bottom - cells[b].box.bottom) < H8(); }
  i32 Gap(i32 a, i32 b) const { return cells[b].box.left - cells[a].box.right; }

  // Reads a copy, leaving the cells alone until Accept. Only the right edge comes from b; top and
  // bottom stay those of a.
  CharCell Pair(i32 a, i32 b) const {
    CharCell copy = cells[a];
    copy.box.right = cells[b].box.right;
    EngCharRecog(para, &copy, 0);
    return copy;
  }
  CharCell Extend(CharCell copy, i32 left, i32 right) const {
    copy.box.left = static_cast<i16>(left);
    copy.box.right = static_cast<i16>(right);
    EngCharRecog(para, &copy, 0);
    return copy;
  }
  void Empty(i32 i) const {
    cells[i].code[0] = 0;
    cells[i].conf = 0;
    // Zero width at the old right edge keeps the gap to the next cell as it was.
    cells[i].box.left = cells[i].box.right;
  }
  void Accept(i32 into, const CharCell& copy) const {
    cells[into] = copy;
    // Later tests see 80 however the merged box itself read.
    cells[into].conf = 80;
  }
};

// False when the words claim more cells than cellCount. A word's first cell counts for neither gap
// nor maxH, so a line of single-cell words ends with gap 0 and is left as it is.
bool Gather(const LayoutContext* ctx, const LayoutNode* line, LineStats* s) {
  const CharCell* cells = ctx->cells;
  i32 f = s->first;
  i32 gapSum = 0;
  i32 pairs = 0;
  for (i32 w = 0; w < line->count && w < 40; w++) {
    const LayoutNode* word = line->child[w];
    if (word == nullptr || word->count < 0) continue;
    for (i32 i = f; i < f + word->count; i++) {
      if (i >= ctx->cellCount) return false;
      if (cells[i].conf > 25 && CellWidth(cells[i]) > s->maxW) s->maxW = CellWidth(cells[i]);
      if (i > f && CellHeight(cells[i]) > s->maxH) s->maxH = CellHeight(cells[i]);
      if (i > f) {
        gapSum += cells[i].box.left - cells[i - 1].box.right;
        pairs++;
      }
    }
    f += word->count;
  }
  s->end = f;
  s->gap = pairs > 0 ? gapSum / pairs : 0;
  return true;
}

void FirstLetterMN(const Merger& m, const LayoutNode* line) {
  i32 f = m.s.first;
  for (i32 w = 0; w < line->count && w < 40; w++) {
    const LayoutNode* word = line->child[w];
    if (word == nullptr || word->count < 0) continue;
    // A first cell with conf 0 before a thin stroke may be the left part of M or N; the pair's
    // code decides, its conf is not asked.
    if (word->count >= 2 && m.C(f).conf == 0 && CellWidth(m.C(f)) <= m.s.maxW && In(m.Code(f + 1), u"i\\Ilt1")) {
      const CharCell pair = m.Pair(f, f + 1);
      if (pair.code[0] == 'M' || pair.code[0] == 'N') {
        m.Accept(f, pair);
        m.Empty(f + 1);
      }
    }
    f += word->count;
  }
}

void DroppedMiddle(const Merger& m) {
  const i32 last = m.s.end - 1;
  for (i32 i = m.s.first + 1; i < last;) {
    const i32 prev = i - 1;
    const i32 next = i + 1;
    const i32 lift = m.Code(next) == 'g' ? m.H2() : m.H4();
    // With maxH = 40 the top of cell i must lie more than 10 past both neighbours' tops, or more
    // than 20 past that of a following 'g'.
    const bool trigger = m.LowOrThin(prev) && m.C(i).box.top - m.C(prev).box.top > m.H4() &&
                         m.C(i).box.top - m.C(next).box.top > lift && CellWidth(m.C(prev)) <= m.s.maxW &&
                         m.Gap(prev, i) <= m.s.gap;
    if (!trigger) {
      i++;
      continue;
    }
    const CharCell pair = m.Pair(prev, i);
    const i32 pp = i - 2;
    // Three pieces come first, as a pair accepted below would use up cell i.
    if (prev > m.s.first && m.C(prev).box.right - m.C(pp).box.left <= m.s.maxW && m.Gap(pp, prev) <= m.G2()) {
      const CharCell triple = m.Extend(pair, m.C(pp).box.left, pair.box.right);
      if (triple.conf > 25 || (triple.code[0] == 'W' && m.BottomsClose(prev, next))) {
        m.Accept(pp, triple);
        m.Empty(prev);
        m.Empty(i);
        i += 2;
        continue;
      }
    }
    if (pair.conf > 25 || (In(pair.code[0], u"YWyV") && m.BottomsClose(prev, i)) ||
        (pair.code[0] != 0 && pair.code[0] == m.Code(prev))) {
      m.Accept(prev, pair);
      m.Empty(i);
      // Steps over the emptied cell and the one after it, whose left neighbour is now empty.
      i += 2;
      continue;
    }
    i++;
  }
}

// Reads before+cur and, when nxt hangs close, before+cur+nxt; the next
// position to look at.
i32 MergeThree(const Merger& m, i32 before, i32 cur, const char16_t* pairShapes, const char16_t* touchShapes) {
  // With cur = 5 the result is 8 after a triple, 7 after a pair and 6 after no merge; ShortStrokes
  // recognises the triple by it.
  const CharCell pair = m.Pair(before, cur);
  const i32 nxt = cur + 1;
  if (nxt < m.s.end) {
    const i32 g = m.Gap(cur, nxt);
    if (g <= m.G2() || (m.C(nxt).box.top - m.C(cur).box.top > m.H4() && g <= m.s.gap)) {
      const CharCell triple = m.Extend(pair, pair.box.left, m.C(nxt).box.right);
      if (triple.conf > 25 || (In(triple.code[0], u"Wm") && m.BottomsClose(before, nxt))) {
        m.Accept(before, triple);
        m.Empty(cur);
        m.Empty(nxt);
        return cur + 3;
      }
    }
  }
  // A weak pair still counts when its shape is expected: pairShapes need level bottoms,
  // touchShapes a gap of at most 1.
  if (pair.conf > 25 || (In(pair.code[0], pairShapes) && m.BottomsClose(before, cur)) ||
      (In(pair.code[0], touchShapes) && m.Gap(before, cur) <= 1)) {
    m.Accept(before, pair);
    m.Empty(cur);
    return cur + 2;
  }
  return cur + 1;
}

void Backslashes(const Merger& m) {
  const i32 last = m.s.end - 1;
  for (i32 r = m.s.first + 1; r < last;) {
    if (m.Code(r) != '\\' || !m.LowOrThin(r - 1)) {
      r++;
      continue;
    }
    i32 before = r - 1;
    i32 cur = r;
    CharCell& a = m.C(r);
    const CharCell& b = m.C(r + 1);
    // Two backslashes in a row are paired with each other. The first is made to end one column
    // before the second, so their gap is 1 and passes the G2 test, as CombineCharacter lets only a
    // mean gap of 2 or more through. The new edge stays even if no merge follows.
    if (b.code[0] == '\\' && b.box.left - a.box.right < (b.box.bottom - a.box.top) / 4) {
      a.box.right = static_cast<i16>(b.box.left - 1);
      before = r;
      cur = r + 1;
    }
    if (m.Gap(before, cur) > m.G2()) {
      r = cur + 1;
      continue;
    }
    r = MergeThree(m, before, cur, u"MmnRW0U", u"bh");
  }
  for (i32 r = m.s.first; r < last;) {
    if (m.Code(r) != '\\') {
      r++;
      continue;
    }
    const i32 nxt = r + 1;
    const i32 g = m.Gap(r, nxt);
    // A gap between G2 and the mean is enough at the line's start, before a cell whose top lies
    // well past, or when the left neighbour is farther away.
    const bool close =
        g <= m.G2() ||
        (g <= m.s.gap && (r == m.s.first || m.C(nxt).box.top - m.C(r).box.top > m.H4() || g < m.Gap(r - 1, r)));
    if (close) {
      const CharCell pair = m.Pair(r, nxt);
      if (pair.conf > 25 || (In(pair.code[0], u"UVW") && m.BottomsClose(nxt, r))) {
        m.Accept(r, pair);
        m.Empty(nxt);
        r += 3;
        continue;
      }
    }
    r++;
  }
}

void ShortStrokes(const Merger& m, const LayoutNode* line) {
  i32 f = m.s.first;
  for (i32 w = 0; w < line->count && w < 40; w++) {
    const LayoutNode* word = line->child[w];
    if (word == nullptr || word->count < 0) continue;
    for (i32 k = f + 1; k < f + word->count;) {
      const CharCell& cur = m.C(k);
      const i32 h = CellHeight(cur);
      // For a stroke 32 high, raised means ending more than 8 short of the line's bottom or more
      // than 4 short of the word's.
      const bool raised = cur.box.bottom < line->box.bottom - h / 4 || cur.box.bottom < word->box.bottom - h / 8;
      const bool stroke =
          In(cur.code[0], u"i1Il)(/") || (cur.code[0] == 't' && cur.box.bottom < line->box.bottom - m.H4());
      if (m.LowOrThin(k - 1) && raised && stroke && m.Gap(k - 1, k) <= m.G2()) {
        k = MergeThree(m, k - 1, k, u"MmnRW0U", u"bh6") == k + 3 ? k + 2 : k + 1;
      } else {
        k++;
      }
    }
    f += word->count;
  }
}

}  // namespace

// firstCell is the index of the line's first cell among the layout's cells. A mean gap of 1 or
// less ends the work, as the passes judge nearness by that mean and its half. Later passes see the
// cells as earlier ones left them.
void CombineCharacter(EnginePara* para, LayoutNode* line, i32 firstCell) {
  if (para == nullptr || line == nullptr || firstCell < 0) return;
  LayoutContext* ctx = &para->layout;
  Merger m{para, ctx->cells, LineStats{}};
  m.s.first = firstCell;
  if (!Gather(ctx, line, &m.s) || m.s.gap <= 1) return;
  if (!NumberOrAddressTag(line->tag)) FirstLetterMN(m, line);
  if (m.s.end - m.s.first > 1) {
    DroppedMiddle(m);
    Backslashes(m);
  }
  ShortStrokes(m, line);
}
