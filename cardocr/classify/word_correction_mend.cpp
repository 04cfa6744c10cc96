// A second reading of a word the dictionary correction left as read. Two
// misreadings it cannot undo are common on cards: a name made of two words
// ("Northgate", "Oakfield") is in no dictionary, and a touching pair the
// classifier could not read at all ("ti" of "consulting") is dropped as
// noise. Only the classifier's own doubts are tried, one at a time, and a
// reading is taken only when no other reading is as good.
#include <algorithm>
#include <vector>

#include "classify/char_predicates.h"
#include "classify/word_correction.h"
#include "classify/word_dict.h"
#include "records/char_classes.h"

namespace {

// A glyph read this weakly may also be two touching letters.
constexpr u16 kPairConf = 20;
constexpr i32 kMinLetters = 6;
// Each word of a two-word name has at least this many letters.
constexpr i32 kMinPart = 3;
constexpr i32 kMaxOptions = 1 + 3 + kConfusionRoom;
constexpr i32 kBranchRoom = 32;
constexpr i32 kMaxCost = 1;

// The letter a digit inside a word stands for; 0 for other codes.
u16 WordLetter(u16 code) {
  const bool lookalike = code == '0' || code == '1' || code == '8' || code == '9';
  return lookalike || IsLatinLetter(code) ? LookupLetter(code) : 0;
}

// Narrow letters are told apart by small marks (a dot, a bar, a hook) that
// blur and touch first, so a weak one may be any other.
bool IsNarrow(u16 letter) {
  return letter == 'i' || letter == 'l' || letter == 't' || letter == 'f' || letter == 'r' || letter == 'j';
}

// Capitals whose shape differs from their small letter, so that reading one
// says the letter is a capital.
bool IsShapedCapital(u16 code) {
  for (const char* c = "ABDEGHMNQRTY"; *c != 0; c++) {
    if (code == static_cast<u16>(*c)) return true;
  }
  return false;
}

bool IsNoise(const CharCell& cell) {
  return cell.code[0] != 0 && cell.conf == 0 && cell.code[0] < 256 && !IsSlimChar(cell.code[0]);
}

// One glyph of the word: the letters it may be read as, at a cost of 0 for
// its own reading and 1 for a doubt; a glyph read as noise may also be
// nothing (cost 0, as the correction drops it); a very weak one may be any
// one or two letters (cost 1).
struct Slot {
  i32 count;
  i32 candidates;  // letter[1 .. candidates - 1] are the glyph's own others
  u16 letter[kMaxOptions];
  bool open;
  bool mayVanish;
  bool upper;    // read as a capital
  bool capital;  // and shaped as one
};

struct Reading {
  i32 rank = 1 << 30;
  bool ambiguous = false;
  i32 length = 0;
  u16 letters[kMaxWordLetters];
  i32 splitAt = 0;    // the second word's first letter, 0 for one word
  i32 splitSlot = 0;  // and its glyph
};

// Where a walk stands.
struct Step {
  i32 slot;
  i32 depth;
  i32 cost;
  bool guessed;  // a letter the glyph's own candidates do not offer
  i32 splitAt;
  i32 splitSlot;
};

struct Search {
  WordDict* dict;
  const Slot* slots;
  i32 slotCount;
  std::vector<DictNode> branch;  // kBranchRoom children per depth
  u16 path[kMaxWordLetters];
  Reading best;
};

void Record(Search* s, const Step& at) {
  // A name of two words is a weaker reading than one word: it takes the
  // glyphs' own candidates only, and ranks below one word with one doubt.
  const i32 two = at.splitAt > 0 ? 1 : 0;
  if (two && at.guessed) return;
  const i32 rank = 2 * (at.cost + two) + two;
  const i32 length = at.depth;
  if (rank > s->best.rank) return;
  const bool same =
      rank == s->best.rank && length == s->best.length && std::equal(s->path, s->path + length, s->best.letters);
  if (same) return;
  if (rank == s->best.rank) {
    s->best.ambiguous = true;
    return;
  }
  s->best.rank = rank;
  s->best.ambiguous = false;
  s->best.length = length;
  s->best.splitAt = at.splitAt;
  s->best.splitSlot = at.splitSlot;
  std::copy(s->path, s->path + length, s->best.letters);
}

i32 Children(Search* s, const DictNode* node, i32 depth) {
  return GetCharBranch(s->dict, node, &s->branch[static_cast<size_t>(depth) * kBranchRoom], kBranchRoom);
}

// Walks the trie along the slots from the step's glyph on.
void Walk(Search* s, const DictNode* node, Step at) {
  if (at.cost > kMaxCost || at.depth >= kMaxWordLetters - 2) return;
  if (at.slot == s->slotCount) {
    if (IsWordEnd(node) && (at.splitAt == 0 || at.depth - at.splitAt >= kMinPart)) Record(s, at);
    return;
  }
  if (at.splitAt == 0 && at.depth >= kMinPart && IsWordEnd(node)) {
    Step second = at;
    second.splitAt = at.depth;
    second.splitSlot = at.slot;
    Walk(s, DictCompGetRoot(s->dict), second);
  }
  const Slot& slot = s->slots[at.slot];
  Step next = at;
  next.slot = at.slot + 1;
  if (slot.mayVanish) Walk(s, node, next);
  const i32 n = Children(s, node, at.depth);
  DictNode* children = &s->branch[static_cast<size_t>(at.depth) * kBranchRoom];
  for (i32 k = 0; k < n; k++) {
    const DictNode* child = &children[k];
    s->path[at.depth] = child->letter;
    const i32 option = static_cast<i32>(std::find(slot.letter, slot.letter + slot.count, child->letter) - slot.letter);
    Step one = next;
    one.depth = at.depth + 1;
    if (option < slot.count) {
      one.cost = at.cost + (option == 0 ? 0 : 1);
      one.guessed = at.guessed || option >= slot.candidates;
      Walk(s, child, one);
    } else if (slot.open) {
      one.cost = at.cost + 1;
      one.guessed = at.guessed || !slot.mayVanish;
      Walk(s, child, one);
    }
    if (!slot.open || at.cost + 1 > kMaxCost) continue;
    // Two touching letters.
    const i32 m = Children(s, child, at.depth + 1);
    const DictNode* grand = &s->branch[static_cast<size_t>(at.depth + 1) * kBranchRoom];
    Step two = next;
    two.depth = at.depth + 2;
    two.cost = at.cost + 1;
    two.guessed = at.guessed || !slot.mayVanish;
    for (i32 g = 0; g < m; g++) {
      s->path[at.depth + 1] = grand[g].letter;
      Walk(s, &grand[g], two);
    }
  }
}

void AddOption(Slot* slot, u16 letter) {
  if (!IsLatinLetter(letter) || slot->count >= kMaxOptions) return;
  letter = GetLowerCase(letter);
  if (std::find(slot->letter, slot->letter + slot->count, letter) == slot->letter + slot->count) {
    slot->letter[slot->count++] = letter;
  }
}

i32 ClassOf(const TemplateCard* card, u16 code) {
  for (i32 c = 0; c < kEngClassCount; c++) {
    if (IsSameSymbol(code, card->engCodes[c])) return c;
  }
  return -1;
}

// The slot of a glyph; false when the glyph can be no letter.
bool MakeSlot(const TemplateCard* card, const CharCell& cell, bool inner, bool afterSmall, Slot* slot) {
  *slot = Slot{};
  const u16 code = cell.code[0];
  if (IsNoise(cell)) {
    if (!inner) return false;
    slot->open = true;
    slot->mayVanish = true;
    return true;
  }
  const u16 own = WordLetter(code);
  if (own == 0) return false;
  slot->letter[slot->count++] = own;
  slot->candidates = 1;
  slot->upper = code >= 'A' && code <= 'Z';
  slot->capital = IsShapedCapital(code);
  // Slim glyphs and j are never sure, as in the correction, nor is a
  // capital among small letters.
  const bool unsure = IsSlimChar(code) || code == 'j' || (afterSmall && code >= 'A' && code <= 'Z');
  const u16 conf = unsure ? std::min<u16>(cell.conf, 49) : cell.conf;
  if (conf >= kEditableConf) return true;
  for (i32 k = 1; k < std::min<i32>(cell.nCand, 4); k++) AddOption(slot, cell.code[k]);
  if (IsNarrow(own)) {
    for (const char* c = "iltfrj"; *c != 0; c++) AddOption(slot, static_cast<u16>(*c));
  }
  slot->candidates = slot->count;
  const i32 cls = ClassOf(card, code);
  if (cls >= 0) {
    for (i32 k = 0; k < std::min<i32>(card->confusionCount[cls], kConfusionRoom); k++) {
      AddOption(slot, card->confusionLetters[cls][k]);
    }
  }
  slot->open = inner && conf < kPairConf;
  return true;
}

}  // namespace

bool MendWord(TemplateCard* card, const CharCell* cells, i32 length, u16* out, i32 room) {
  if (card == nullptr || card->wordDict.rootList == nullptr || length < kMinLetters || length > kMaxWordLetters - 2) {
    return false;
  }
  // The word proper, without punctuation around it.
  i32 first = 0;
  i32 end = length;
  while (first < end && WordLetter(cells[first].code[0]) == 0) first++;
  while (end > first && WordLetter(cells[end - 1].code[0]) == 0) end--;
  Slot slots[kMaxWordLetters];
  i32 count = 0;
  i32 letters = 0;
  for (i32 i = first; i < end; i++) {
    if (cells[i].code[0] == 0) continue;
    const bool afterSmall = i > first && cells[i - 1].code[0] >= 'a' && cells[i - 1].code[0] <= 'z';
    if (!MakeSlot(card, cells[i], i > first && i < end - 1, afterSmall, &slots[count])) return false;
    letters += slots[count].count > 0 ? 1 : 0;
    count++;
  }
  if (letters < kMinLetters) return false;

  Search s{};
  s.dict = &card->wordDict;
  s.slots = slots;
  s.slotCount = count;
  s.branch.resize(static_cast<size_t>(kMaxWordLetters) * kBranchRoom);
  Walk(&s, DictCompGetRoot(s.dict), Step{});
  // The word as read is the correction's business.
  if (s.best.ambiguous || s.best.length == 0 || s.best.rank == 0) return false;

  if (length - count + s.best.length + 1 >= room) return false;
  i32 n = 0;
  for (i32 i = 0; i < first; i++) {
    if (cells[i].code[0] != 0 && !IsNoise(cells[i])) out[n++] = cells[i].code[0];
  }
  // Two words run together keep their blank when the second one's
  // capital shows where it begins.
  const i32 split = s.best.splitAt;
  const bool blank = split > 0 && slots[s.best.splitSlot].capital && !slots[s.best.splitSlot - 1].capital;
  for (i32 k = 0; k < s.best.length; k++) {
    const u16 c = s.best.letters[k];
    if (blank && k == split) out[n++] = ' ';
    const bool capital = (k == 0 && slots[0].upper) || (blank && k == split);
    out[n++] = capital ? static_cast<u16>(c - 'a' + 'A') : c;
  }
  for (i32 i = end; i < length; i++) {
    if (cells[i].code[0] != 0 && !IsNoise(cells[i])) out[n++] = cells[i].code[0];
  }
  out[n] = 0;
  return true;
}
