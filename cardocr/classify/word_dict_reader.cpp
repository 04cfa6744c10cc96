/*
 * Maps the word dictionary part of the classifier file into a TemplateCard and refuses it when a
 * trie reference leads out of its table. GetDict sets the order: header, pinyin syllables, a walk
 * of the trie, the root node, the confusion letters and last the built-in split rules. The trie,
 * letter and string tables stay pointers into the reader's data, which must outlive their use,
 * while syllables and confusion letters are copied. A failed step may leave fields already set, so
 * the card counts only after GetDict returns 1.
 */
#include "classify/word_dict_reader.h"

#include <cstring>

namespace {

constexpr u16 kDictMagic = 1234;

// Letter-split readings of the word correction: letter, then its two-letter
// readings.
struct SplitSource {
  char letter;
  const char* readings[3];
};
constexpr SplitSource kSplitSources[6] = {
    {'m', {"rn", "ro", "na"}},    {'N', {"rv", "hi", nullptr}},    {'n', {"rv", "re", "fi"}},
    {'d', {"ci", "cl", nullptr}}, {'q', {"ry", nullptr, nullptr}}, {'b', {"tr", nullptr, nullptr}},
};

void BuildSplitRules(TemplateCard* card) {
  for (int i = 0; i < 6; i++) {
    const SplitSource& src = kSplitSources[i];
    SplitRule& rule = card->splitRules[i];
    rule = SplitRule{};
    for (const char* reading : src.readings) {
      if (reading == nullptr) break;
      rule.pair[rule.count][0] = static_cast<u8>(reading[0]);
      rule.pair[rule.count][1] = static_cast<u8>(reading[1]);
      rule.count++;
    }
    card->splitLetters[i] = static_cast<u8>(src.letter);
  }
}

}  // namespace

i16 GetCharIndex(DataReader* in, WordDict* dict) {
  if (in->data == nullptr) return 0;
  dict->charTable = in->Take(256);
  const i32 n = in->I32();
  if (in->failed || n < 0) return 0;
  dict->letterTable = in->Take(n);
  dict->letterCount = n;
  in->Align();
  return in->failed ? 0 : 1;
}

i32 GetDictHeader(WordDict* dict, DataReader* in) {
  // Reads on a copy, so that a failure leaves the caller's reader at the header's start.
  DataReader at = *in;
  if (GetCharIndex(&at, dict) != 1) return 0;
  dict->wordCount = at.I32();
  const i32 rootOffset = at.I32();
  dict->nodeBytes = at.I32();
  // The upper bound on wordCount keeps wordCount + 3, the root's lastId in GetDict, from
  // overflowing.
  if (at.failed || dict->wordCount < 0 || dict->wordCount > INT32_MAX - 3 || dict->nodeBytes < 1 || rootOffset < 0 ||
      rootOffset >= dict->nodeBytes)
    return 0;
  dict->nodeBase = at.Take(dict->nodeBytes);
  at.Align();
  dict->stringBytes = at.I32();
  if (at.failed || dict->stringBytes < 0) return 0;
  dict->stringArea = at.Take(dict->stringBytes);
  at.Align();
  for (u16& offset : dict->stringOffset) offset = at.U16();
  for (const u8*& list : dict->sharedList) {
    const i32 shared = at.I32();
    if (at.failed || shared < 0 || shared >= dict->nodeBytes) return 0;
    list = dict->nodeBase + shared;
  }
  dict->reservedValue = at.U16();
  const u16 magic = at.U16();
  if (at.failed || magic != kDictMagic) return 0;
  dict->rootList = dict->nodeBase + rootOffset;
  *in = at;
  return 1;
}

i32 ReadPinYin(WordDict* dict, DataReader* in) {
  DataReader at = *in;
  for (auto& syllable : dict->pinyin) {
    const u8 length = at.U8();
    // Checked before the copy, since 6 letters and the 0 already take seven bytes of the syllable.
    if (at.failed || length > 6) return -1;
    const u8* letters = at.Take(length);
    if (letters == nullptr) return -1;
    std::memcpy(syllable, letters, length);
    syllable[length] = 0;
  }
  *in = at;
  return 1;
}

i32 ReadDict(WordDict* dict, DataReader* in) {
  if (in->data == nullptr) return -1;
  const i32 header = GetDictHeader(dict, in);
  if (header != 1) dict->wordCount = 0;
  if (ReadPinYin(dict, in) != 1) return -1;
  return header;
}

i32 GetDict(TemplateCard* card, DataReader* in) {
  WordDict& dict = card->wordDict;
  // A dictionary that cannot be read refuses the whole file: reading on
  // from its first byte would map every later table from the wrong place.
  if (ReadDict(&dict, in) != 1) return -1;
  if (CheckTrie(&dict) != 1) return -1;
  // The root is made here, not read from the file: its ids start at 3, so 100 words give 3 and
  // 103.
  dict.root = DictNode{};
  dict.root.flags = 1;
  dict.root.firstId = 3;
  dict.root.lastId = dict.wordCount + 3;
  dict.root.stream = nullptr;
  dict.root.children = dict.rootList;

  in->Align();
  for (int c = 0; c < kEngClassCount; c++) {
    const u8 n = in->U8();
    if (in->failed || n > kConfusionRoom) return -1;
    const u8* letters = in->Take(n);
    if (letters == nullptr) return -1;
    card->confusionCount[c] = n;
    std::memset(card->confusionLetters[c], 0, kConfusionRoom);
    std::memcpy(card->confusionLetters[c], letters, n);
  }
  BuildSplitRules(card);
  return 1;
}

namespace {

// A lookup never goes deeper than 32 letters, so lists nested deeper than
// that can never be reached.
constexpr i32 kMaxNesting = 33;
// A sound trie is walked in a few million steps; a crafted one of shared
// lists could multiply its paths without end.
constexpr i64 kStepBudget = 8000000;

struct TrieWalk {
  const WordDict* dict;
  i64 steps;

  bool Byte(i64 pos, u8* out) const {
    if (pos < 0 || pos >= dict->nodeBytes) return false;
    *out = dict->nodeBase[pos];
    return true;
  }

  bool Letter(u8 b) const {
    // The low six bits pick a letter or, with 0x40 set, a string of letters: 0x05 is letter 5,
    // 0x45 is string 5. Bit 0x80 is left to Chain.
    if ((b & 0x40) == 0) return (b & 0x3F) < dict->letterCount;
    const i32 start = dict->stringOffset[b & 0x3F];
    if (start >= dict->stringBytes) return false;
    const i32 length = dict->stringArea[start];
    if (length < 1 || start + 1 + length > dict->stringBytes) return false;
    for (i32 i = 0; i < length; i++) {
      if (dict->stringArea[start + 1 + i] >= dict->letterCount) return false;
    }
    return true;
  }

  // Skips one chain of letter bytes starting at *pos.
  bool Chain(i64* pos) const {
    // A byte with 0x80 set is the chain's last; without one, Byte fails at the table's end and
    // stops the loop.
    for (;;) {
      u8 b;
      if (!Byte(*pos, &b) || !Letter(b)) return false;
      (*pos)++;
      if (b & 0x80) return true;
    }
  }

  // Reads an inner child's list reference at *pos; *target is where the
  // list's word count sits.
  bool Reference(i64 listPos, i64* pos, i64* target) const {
    // The first byte picks the form: 0x10 means 16 bytes back from the list's start, 0x80 to 0xBF
    // a shared list, 0xC1 0x05 means 261 bytes back, and 0xFF leads a three-byte offset from the
    // table's start, high byte first.
    u8 r;
    if (!Byte((*pos)++, &r)) return false;
    if (r < 0x80) {
      *target = listPos - r;
    } else if (r < 0xC0) {
      *target = dict->sharedList[r - 0x80] - dict->nodeBase;
    } else if (r < 0xFF) {
      u8 low;
      if (!Byte((*pos)++, &low)) return false;
      *target = listPos - ((r - 0xC0) * 256 + low);
    } else {
      u8 b[3];
      for (u8& v : b)
        if (!Byte((*pos)++, &v)) return false;
      *target = b[0] << 16 | b[1] << 8 | b[2];
    }
    return *target >= 0 && *target < dict->nodeBytes;
  }

  // Skips the word count in front of a referenced list.
  bool Count(i64* pos) const {
    // The count takes one byte, three when the first is 0xFF, or six when the second is 0xFF too;
    // pos ends on the list's header.
    u8 b;
    if (!Byte((*pos)++, &b)) return false;
    if (b != 0xFF) return true;
    u8 hi;
    if (!Byte(*pos, &hi)) return false;
    *pos += hi != 0xFF ? 2 : 5;
    return *pos <= dict->nodeBytes;
  }

  // Checks one list and, depth first, the lists under it. Header 0x23 means two leaves and three
  // inner children; counts of 7 and 15 mean that a 0xFF ends the run instead.
  bool List(i64 listPos, i32 nesting) {
    if (++steps > kStepBudget) return false;
    u8 header;
    if (!Byte(listPos, &header)) return false;
    i64 pos = listPos + 1;
    const i32 leaves = (header >> 4) & 7;
    const i32 inner = header & 15;
    for (i32 i = 0; leaves == 7 || i < leaves; i++) {
      u8 b;
      if (!Byte(pos, &b)) return false;
      // Tested before Chain, which would take the 0xFF for a letter; the inner children start
      // right after it.
      if (leaves == 7 && b == 0xFF) {
        pos++;
        break;
      }
      if (!Chain(&pos)) return false;
    }
    for (i32 i = 0; inner == 15 || i < inner; i++) {
      u8 b;
      if (!Byte(pos, &b)) return false;
      if (inner == 15 && b == 0xFF) break;
      if (!Chain(&pos)) return false;
      i64 target;
      if (!Reference(listPos, &pos, &target)) return false;
      if (!Count(&target)) return false;
      // Lists at nesting 0 to 32 are entered; for deeper ones only the reference and count are
      // checked. This also ends a cycle of references.
      if (nesting + 1 < kMaxNesting && !List(target, nesting + 1)) return false;
      // Inner children count as steps too, so wide lists use up the budget as well as deep ones.
      if (++steps > kStepBudget) return false;
    }
    return true;
  }
};

}  // namespace

i32 CheckTrie(const WordDict* dict) {
  TrieWalk walk{dict, 0};
  return walk.List(dict->rootList - dict->nodeBase, 0) ? 1 : 0;
}
