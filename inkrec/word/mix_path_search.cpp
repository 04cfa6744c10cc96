// Best-first search for the segmentations of one mixed-script word.
#include <cstdlib>
#include <cstring>

#include "core/area_unit.h"
#include "core/code_position.h"
#include "core/kana_tables.h"
#include "core/work_memory.h"
#include "word/mix_path_search.h"

namespace {

// Segmentations grow one character at a time, starting from the open one with the lowest mean
// distance. Nodes come from one fixed pool and move between an ordered open list and a free list.
// A finished node is charged penalties for the layout of its boxes, so the final ranking can
// differ from the order of completion, and the best ones are stored as circular segment lists. If
// none is kept, a single path is walked back through the matrix. The helpers that resize and sort
// paths also serve the later stages of the word.
constexpr i32 kMaxCompleted = 300;
// Nodes the open list may not claim: with a pool of 128 it holds at most 78, which leaves free
// ones for expansion.
constexpr i32 kOpenReserve = 50;
constexpr i32 kPruneFree = 49;
constexpr i32 kNodesPerEight = 128;

// A partial segmentation. ends[i] is the block after character i and so the start of the next:
// ends of 2 and 5 mean blocks 0 to 1 and 2 to 4. nextBlock equals the last end, and score sums the
// top distances without penalties.
struct SearchNode {
  SearchNode* next;
  i16 nextBlock;
  i16 count;
  i16 score;
  u8 ends[kMixMaxChars + 1];
};

// pool holds the memory; open and free only link nodes inside it. freeCount mirrors the length of
// the free list, so it has to change with every node taken or returned.
struct Search {
  SearchNode* open = nullptr;
  SearchNode* free = nullptr;
  SearchNode* pool = nullptr;
  i32 poolSize = 0;
  i32 freeCount = 0;
  bool exhausted = false;
  MCELL* cells = nullptr;
  i32 n = 0;
};

void Release(Search& s, SearchNode* node) {
  node->next = s.free;
  s.free = node;
  ++s.freeCount;
}

void ReleaseChain(Search& s, SearchNode* node) {
  while (node != nullptr) {
    SearchNode* next = node->next;
    Release(s, node);
    node = next;
  }
}

// Before the first node of a larger mean; equal means keep arrival order.
void Insert(Search& s, SearchNode* node) {
  // Means are compared crosswise to avoid a division: 90 over 2 characters stays ahead of 50 over
  // 1, since 90 * 1 <= 50 * 2. Holding the address of the link makes the front of the list no
  // special case.
  SearchNode** at = &s.open;
  i32 index = 0;
  while (*at != nullptr &&
         static_cast<i32>((*at)->score) * node->count <= static_cast<i32>(node->score) * (*at)->count) {
    at = &(*at)->next;
    ++index;
  }
  if (index >= s.poolSize - kOpenReserve) {
    Release(s, node);
    return;
  }
  node->next = *at;
  *at = node;
  // Keep the open list within its room.
  SearchNode* walk = s.open;
  // Walks to the last node that fits; those behind it have the largest means and are dropped.
  for (i32 i = 1; walk != nullptr && i < s.poolSize - kOpenReserve; ++i) walk = walk->next;
  if (walk != nullptr && walk->next != nullptr) {
    ReleaseChain(s, walk->next);
    walk->next = nullptr;
  }
}

// Adds one successor for each run of blocks from nextBlock that has a reading. Runs without one
// are passed over, so no path holds an unread character.
void Expand(Search& s, const SearchNode& from) {
  for (i32 e = from.nextBlock; e < s.n; ++e) {
    const MCELL* cell = WORD_Cell(s.cells, from.nextBlock, e, s.n);
    if (cell->result == nullptr || cell->result->nCand < 1) continue;
    if (s.free == nullptr) {
      s.exhausted = true;
      return;
    }
    SearchNode* node = s.free;
    // Must be unlinked before the copy of from overwrites next.
    s.free = node->next;
    --s.freeCount;
    *node = from;
    node->nextBlock = static_cast<i16>(e + 1);
    node->score = static_cast<i16>(from.score + cell->result->cand[0].distance);
    node->ends[from.count] = static_cast<u8>(e + 1);
    node->count = static_cast<i16>(from.count + 1);
    node->next = nullptr;
    Insert(s, node);
  }
}

const CandEntry& Top(const RCRESULT* list) { return list->cand[0]; }

bool Small(const InkRect& r, i32 maxH) { return 3 * SpanHeight(r) <= maxH && 3 * SpanWidth(r) <= maxH; }

// A box at most a third of maxH in both directions should have a candidate of offset class 1 or 8
// to 15. The first such candidate costs its distance behind the top one: 0 if it is the top, 12 if
// it is 12 behind, at most 20. Without one the full 20 is charged.
i32 CheckPosition(const RCRESULT* list, i32 maxH) {
  if (!Small(Top(list).box, maxH)) return 0;
  for (i32 i = 0; i < list->nCand; ++i) {
    const i32 cls = AOFFSET_GetOffsetOfCode(list->cand[i].code);
    if (cls == 1 || (cls >= 8 && cls <= 15)) {
      const i32 d = list->cand[i].distance - Top(list).distance;
      return d < 20 ? d : 20;
    }
  }
  return 20;
}

// Indexed by the result of MIXPATH_GetCodeClass, so both must change together. Class 0, the narrow
// strokes, is charged only for stepping left.
constexpr i32 kAdvanceThreshold[7] = {0, 70, -100, 70, 70, 55, 70};

bool IsVoicedLookalike(u16 c) {
  switch (c) {
    case 0x3043:
    case 0x3044:
    case 0x308A:
    case 0x30BD:
    case 0x30CF:
    case 0x30EA:
    case '0':
    case 'n':
    case 'o':
    case 'O':
    case 'u': return true;
    default: return false;
  }
}

// A syllable without a final consonant whose vowel leaves room on its right.
bool OpenRightVowel(u16 c) {
  if (c < 0xAC00 || c > 0xD7A3) return false;
  // Syllables are numbered (initial * 21 + vowel) * 28 + final. 0xACE0 gives 224: 224 % 28 is 0,
  // so there is no final, and 224 / 28 % 21 is vowel 8, which is accepted.
  const i32 v = c - 0xAC00;
  if (v % 28 != 0) return false;
  switch ((v / 28) % 21) {
    case 0:
    case 2:
    case 4:
    case 6:
    case 8:
    case 9:
    case 13:
    case 14:
    case 18: return true;
    default: return false;
  }
}

i32 Layout(const RCRESULT* prevList, const RCRESULT* curList, i32 maxH) {
  const InkRect& p = Top(prevList).box;
  const InkRect& c = Top(curList).box;
  const i32 pc = MIXPATH_GetCodeClass(Top(prevList).code);
  const i32 cc = MIXPATH_GetCodeClass(Top(curList).code);
  i32 layout = 0;
  // Vertical gap, negative where the boxes overlap: tops 10 and 20 with bottoms 50 and 60 give 20
  // - 50 = -30. From half of maxH on, the advances are not judged.
  const i32 g = (p.top > c.top ? p.top : c.top) - (p.bottom < c.bottom ? p.bottom : c.bottom);
  if (2 * g < maxH && c.right > p.left - maxH / 3) {
    // Each advance in percent of the box's width counted with its end column,
    // which weighs as much in a larger area as the ink does.
    const i32 r1 = static_cast<i32>(10000 * kAreaParts * (c.left - p.left) / ExtentWithEndColumn(SpanWidth(p)));
    // Only the shortfall is charged, up to 10 per edge: against a threshold of 70, an advance of
    // 65 costs 5 and one of 40 costs 10.
    if (r1 < kAdvanceThreshold[pc]) layout += kAdvanceThreshold[pc] - r1 < 10 ? kAdvanceThreshold[pc] - r1 : 10;
    const i32 r2 = static_cast<i32>(10000 * kAreaParts * (c.right - p.right) / ExtentWithEndColumn(SpanWidth(c)));
    if (r2 < kAdvanceThreshold[cc]) layout += kAdvanceThreshold[cc] - r2 < 10 ? kAdvanceThreshold[cc] - r2 : 10;
    if (cc == 2 || pc == 5) layout /= 3;
  }
  // A small box ending no lower than the middle of the previous one may be that kana's voicing
  // mark instead of a character. If both lists hold fitting candidates under 70, reading the two
  // apart costs 20 more.
  if (Small(c, maxH) && p.top + p.bottom >= 2 * c.bottom && Top(prevList).distance <= 69) {
    bool kana = false;
    for (i32 i = 0; i < prevList->nCand; ++i) {
      if (prevList->cand[i].distance < 70 && ConvertableKana(prevList->cand[i].code)) kana = true;
    }
    bool mark = false;
    for (i32 i = 0; i < curList->nCand && curList->cand[i].distance <= 69; ++i) {
      if (IsVoicedLookalike(curList->cand[i].code)) mark = true;
    }
    if (kana && mark) layout += 20;
  }
  return layout;
}

// A tall narrow box right of an open syllable may be the rest of its vowel, so reading it alone
// costs more the closer it stands. Beside a syllable 50 wide, a gap of 4 costs 15, one of 8 costs
// 7 and one of 10 nothing.
i32 VowelStroke(const RCRESULT* prevList, const RCRESULT* curList) {
  const InkRect& p = Top(prevList).box;
  const InkRect& c = Top(curList).box;
  if (3 * SpanWidth(c) > SpanHeight(c) || p.left + p.right > 2 * c.left || !OpenRightVowel(Top(prevList).code))
    return 0;
  const i32 overlap = (p.bottom < c.bottom ? p.bottom : c.bottom) - (p.top > c.top ? p.top : c.top);
  if (4 * overlap <= 3 * SpanHeight(p)) return 0;
  const i32 d = c.left - p.right;
  if (10 * d < SpanWidth(p)) return 15;
  return 5 * d < SpanWidth(p) ? 7 : 0;
}

const RCRESULT* ListOf(const Search& s, const SearchNode& node, i32 i) {
  const i32 first = i == 0 ? 0 : node.ends[i - 1];
  return WORD_Cell(s.cells, first, node.ends[i] - 1, s.n)->result;
}

// The tallest top box sets the scale for what counts as small or apart. That takes the whole path,
// so the penalty plays no part in the order of the open list.
i32 PathPenalty(const Search& s, const SearchNode& node) {
  i32 maxH = 0;
  for (i32 i = 0; i < node.count; ++i) {
    const i32 h = SpanHeight(Top(ListOf(s, node, i)).box);
    if (h > maxH) maxH = h;
  }
  i32 p = CheckPosition(ListOf(s, node, 0), maxH);
  for (i32 i = 1; i < node.count; ++i) {
    const RCRESULT* prev = ListOf(s, node, i - 1);
    const RCRESULT* cur = ListOf(s, node, i);
    p += CheckPosition(cur, maxH) + Layout(prev, cur, maxH) + VowelStroke(prev, cur);
  }
  return p;
}

// An occupied slot is overwritten in place, its list resized. The nodes point at the cells' own
// candidate lists, which must outlive the slots. On failure the slot keeps its former path.
bool Store(const Search& s, const SearchNode& node, MIXPATHSLOT* slot, i32 mean, i32 penalty) {
  if (!MIXPATH_ResizePathSeg(slot, node.count)) return false;
  slot->mean = static_cast<i16>(mean);
  slot->penalty = static_cast<i16>(penalty);
  BSEGMENT* at = slot->head;
  for (i32 i = 0; i < node.count; ++i, at = at->next) {
    at->first = static_cast<i16>(i == 0 ? 0 : node.ends[i - 1]);
    at->last = static_cast<i16>(node.ends[i] - 1);
    at->cand = 0;
    at->result = WORD_Cell(s.cells, at->first, at->last, s.n)->result;
  }
  return true;
}

// The path of the accumulated best choices, walked back from the last block.
// A character on it without a reading leaves the word without a path: the
// characters around it are no reading of the word.
i32 Fallback(MCELL* cells, i32 n, MIXPATHSLOT* slot) {
  i32 e = n - 1;
  i32 count = 0;
  i32 sum = 0;
  BSEGMENT* head = nullptr;
  bool whole = false;
  while (e >= 0) {
    const i32 s = WORD_GetRowNthgrade(cells, e, 1, n);
    if (s < 0 || s > e) break;
    const MCELL* cell = WORD_Cell(cells, s, e, n);
    if (cell->result == nullptr || cell->result->nCand < 1) break;
    auto* node = static_cast<BSEGMENT*>(ZEL_Calloc(1, sizeof(BSEGMENT)));
    if (node == nullptr) break;
    *node = {static_cast<i16>(s), static_cast<i16>(e), 0, cell->result, nullptr};
    if (head == nullptr) {
      node->next = node;
    } else {
      // The walk runs from the word's end to its start, so each node goes in front, and the tail
      // must be relinked to keep the ring closed.
      BSEGMENT* last = head;
      while (last->next != head) last = last->next;
      node->next = head;
      last->next = node;
    }
    head = node;
    ++count;
    sum += cell->result->cand[0].distance;
    whole = s == 0;
    if (whole) break;
    e = s - 1;
  }
  if (!whole) {
    WORD_FreeBSEGMENT(head);
    return 0;
  }
  slot->head = head;
  slot->count = static_cast<i16>(count);
  slot->mean = static_cast<i16>(sum * 10 / count);
  return 1;
}

}  // namespace

// Single characters are settled before the ranges, which would otherwise put 'T' and 0x3163 into
// class 3. Results must stay within 0 to 6 to index kAdvanceThreshold.
i32 MIXPATH_GetCodeClass(u16 c) {
  switch (c) {
    case 'i':
    case 'j':
    case 'l':
    case '1':
    case '!':
    case '(':
    case ')':
    case '|':
    case '{':
    case '}':
    case '[':
    case ']':
    case ':':
    case ';':
    case '/':
    case 0x3163: return 0;
    case '_':
    case '-':
    case '~':
    case 0x3161:
    case 0x30FC: return 1;
    case ',':
    case '.':
    case '\'':
    case 0x60: return 2;
    case 'T': return 5;
    default: break;
  }
  if ((c >= 0x21 && c <= 0x7E) || (c >= 0x3131 && c <= 0x3163)) return 3;
  if (c >= 0xAC00 && c <= 0xD7A3) return 4;
  return 6;
}

// Makes the circular list exactly count nodes long; returns 0 if count is below 1 or memory runs
// out. Kept nodes retain their contents, added ones are zeroed for the caller to fill, and surplus
// ones at the end are freed.
i32 MIXPATH_ResizePathSeg(MIXPATHSLOT* slot, i32 count) {
  if (count < 1) return 0;
  BSEGMENT* added = nullptr;
  i32 have = 0;
  if (slot->head != nullptr) {
    have = 1;
    for (BSEGMENT* at = slot->head->next; at != slot->head; at = at->next) ++have;
  }
  // Build the missing nodes apart first, so that a failure leaves the slot as it was.
  for (i32 i = have; i < count; ++i) {
    auto* node = static_cast<BSEGMENT*>(ZEL_Calloc(1, sizeof(BSEGMENT)));
    if (node == nullptr) {
      while (added != nullptr) {
        BSEGMENT* next = added->next;
        std::free(added);
        added = next;
      }
      return 0;
    }
    node->next = added;
    added = node;
  }
  // The first node of an empty slot is linked to itself, because the tail search below needs a
  // closed ring.
  if (slot->head == nullptr && added != nullptr) {
    slot->head = added;
    added = added->next;
    slot->head->next = slot->head;
    have = 1;
  }
  BSEGMENT* last = slot->head;
  while (last->next != slot->head) last = last->next;
  while (added != nullptr) {
    BSEGMENT* next = added->next;
    added->next = slot->head;
    last->next = added;
    last = added;
    added = next;
  }
  if (have > count) {
    BSEGMENT* keep = slot->head;
    for (i32 i = 1; i < count; ++i) keep = keep->next;
    BSEGMENT* at = keep->next;
    while (at != slot->head) {
      BSEGMENT* next = at->next;
      std::free(at);
      at = next;
    }
    keep->next = slot->head;
  }
  slot->count = static_cast<i16>(count);
  return 1;
}

// Swapping whole slots moves each list with its mean. Equal means may change places: 50, 50, 30
// ends with the two 50s exchanged.
void MIXPATH_SortPaths(MIXPATHSLOT* slots, i32 n) {
  for (i32 i = 0; i < n; ++i) {
    for (i32 j = i + 1; j < n; ++j) {
      if (slots[j].mean < slots[i].mean) {
        const MIXPATHSLOT t = slots[i];
        slots[i] = slots[j];
        slots[j] = t;
      }
    }
  }
}

// Stops at the first empty slot, so the paths must be packed from slot 0.
void MIXPATH_FreeSlots(MIXPATHSLOT* slots, i32 n) {
  for (i32 i = 0; i < n && slots[i].head != nullptr; ++i) {
    WORD_FreeBSEGMENT(slots[i].head);
    slots[i] = MIXPATHSLOT{};
  }
}

i32 MIXPATH_SearchWord(MCELL* cells, i32 n, MIXPATHSLOT* slots) {
  // Cleared without freeing, so lists still held here must be released before the call.
  for (i32 i = 0; i < kMixPathSlots; ++i) slots[i] = MIXPATHSLOT{};
  if (cells == nullptr || n < 1) return 0;
  Search s;
  s.cells = cells;
  s.n = n;
  // For example, 10 blocks give (1 + 1) * 128 = 256 nodes.
  s.poolSize = (n / 8 + 1) * kNodesPerEight;
  s.pool = static_cast<SearchNode*>(ZEL_Calloc(static_cast<size_t>(s.poolSize), sizeof(SearchNode)));
  i32 used = 0;
  if (s.pool != nullptr) {
    for (i32 i = 0; i < s.poolSize; ++i) Release(s, &s.pool[i]);
    SearchNode start{};
    // The zeroed start node seeds the open list with the readings that begin at block 0.
    Expand(s, start);
    i32 bestBound = 32767;
    i32 bound = 32767;
    i32 completed = 0;
    while (s.open != nullptr && !s.exhausted && completed < kMaxCompleted) {
      SearchNode* node = s.open;
      s.open = node->next;
      if (node->nextBlock >= n || node->count >= kMixMaxChars) {
        const i32 penalty = PathPenalty(s, *node);
        // In tenths, with the penalty spread over the characters: distances 30 and 40 and a
        // penalty of 10 give (10 + 70) * 10 / 2 = 400.
        const i32 mean = (penalty + node->score) * 10 / node->count;
        if (used < kMixPathSlots) {
          if (Store(s, *node, &slots[used], mean, penalty)) ++used;
          bound = 32767;
        } else {
          // The slots stay unsorted during the search, so the worst is looked up each time; only a
          // strictly lower mean replaces it.
          i32 worst = 0;
          for (i32 i = 1; i < used; ++i) {
            if (slots[i].mean > slots[worst].mean) worst = i;
          }
          if (mean < slots[worst].mean) {
            Store(s, *node, &slots[worst], mean, penalty);
            bound = mean;
          } else {
            bound = slots[worst].mean;
          }
        }
        Release(s, node);
        ++completed;
      } else {
        Expand(s, *node);
        Release(s, node);
      }
      if (bound < bestBound && s.freeCount <= kPruneFree) {
        // Drop every open path that cannot beat the kept ones.
        SearchNode** at = &s.open;
        while (*at != nullptr) {
          SearchNode* o = *at;
          const i32 rest = o->count + (n - o->nextBlock);
          i32 optimistic = rest > 0 ? o->score * 10 / rest : 32767;
          if (optimistic > 32767) optimistic = 32767;
          if (optimistic > bound) {
            *at = o->next;
            Release(s, o);
          } else {
            at = &o->next;
          }
        }
        bestBound = bound;
      }
    }
    std::free(s.pool);
  }
  MIXPATH_SortPaths(slots, used);
  // Also reached when the pool could not be allocated.
  if (used == 0) used = Fallback(cells, n, &slots[0]);
  return used;
}
