// The English word trie, read in place. The reader checked every list a
// lookup can reach once at load, so the walk here trusts the stream.
#include "classify/word_dict.h"

namespace {

constexpr i32 kIdUnset = 9999999;
constexpr i32 kBranchRoom = 100;

// Word ids from counts the file states; a spoilt count wraps instead of
// overflowing.
i32 AddIds(i32 id, i32 count) { return static_cast<i32>(static_cast<u32>(id) + static_cast<u32>(count)); }

// A string reference's letters: a length byte, then letter numbers.
const u8* StringAt(const WordDict* dict, u8 ref) { return dict->stringArea + dict->stringOffset[ref & 0x3F]; }

// Reads the first letter of the chain byte at node->stream into node: a
// single letter moves the stream on; a string of several letters keeps the
// stream on its reference until its last letter.
void TakeLetter(const WordDict* dict, DictNode* node) {
  const u8 b = *node->stream;
  node->strPos = 0;
  node->strLen = 0;
  if ((b & 0x40) == 0) {
    node->letter = dict->letterTable[b & 0x3F];
    node->stream++;
    return;
  }
  const u8* str = StringAt(dict, b);
  node->letter = dict->letterTable[str[1]];
  if (str[0] > 1) {
    node->strPos = 1;
    node->strLen = str[0];
  } else {
    node->stream++;
  }
}

// The word count in front of a referenced list; moves p past it.
i32 ReadCount(const u8** p) {
  const u8* c = *p;
  if (c[0] != 0xFF) {
    *p = c + 1;
    return c[0];
  }
  if (c[1] != 0xFF) {
    *p = c + 3;
    return c[1] << 8 | c[2];
  }
  *p = c + 6;
  return static_cast<i32>(static_cast<u32>(c[2]) << 24 | static_cast<u32>(c[3]) << 16 | static_cast<u32>(c[4]) << 8 |
                          c[5]);
}

// Follows an inner child's list reference at *p (relative to the list that
// holds it) to the counted list.
const u8* FollowReference(const WordDict* dict, const u8* list, const u8** p) {
  const u8 r = *(*p)++;
  if (r < 0x80) return list - r;
  if (r < 0xC0) return dict->sharedList[r - 0x80];
  if (r < 0xFF) return list - ((r - 0xC0) * 256 + *(*p)++);
  const u8* b = *p;
  *p += 3;
  return dict->nodeBase + (b[0] << 16 | b[1] << 8 | b[2]);
}

// One child of a finished chain, from the list entry at *p; moves p past
// the entry.
DictNode ListChild(const WordDict* dict, const DictNode* parent, const u8* list, const u8** p, bool leaf, i32* id) {
  DictNode child{};
  child.stream = *p;
  TakeLetter(dict, &child);
  child.depth = static_cast<u8>(parent->depth + 1);
  const u8 first = **p;
  if (first & 0x80) {
    child.flags = child.strPos == child.strLen ? 1 : 0;
    (*p)++;
  } else {
    child.flags = 0;
    while ((*(*p)++ & 0x80) == 0) {}
  }
  if (leaf) {
    child.flags |= 2;
    child.firstId = *id;
    child.lastId = *id;
    child.children = nullptr;
    *id = AddIds(*id, 1);
    return child;
  }
  const u8* counted = FollowReference(dict, list, p);
  const i32 count = ReadCount(&counted);
  child.children = counted;
  if (counted[0] & 0x80) child.flags |= 2;
  child.firstId = *id;
  child.lastId = AddIds(AddIds(*id, count), -1);
  *id = AddIds(*id, count);
  return child;
}

}  // namespace

DictNode* DictCompGetRoot(WordDict* dict) { return &dict->root; }

void CopyNode(DictNode* dst, const DictNode* src) { *dst = *src; }

bool IsWordEnd(const DictNode* node) { return (node->flags & 3) == 3; }

i32 GetCharBranch(WordDict* dict, const DictNode* node, DictNode* out, i32 max) {
  // Lists deeper than a lookup can go were never checked at load.
  if (max < 1 || node->depth >= kMaxWordLetters) return 0;
  if (node->strPos < node->strLen) {
    DictNode child = *node;
    const u8 ref = *node->stream;
    child.letter = dict->letterTable[StringAt(dict, ref)[1 + node->strPos]];
    child.strPos = static_cast<u8>(node->strPos + 1);
    child.depth = static_cast<u8>(node->depth + 1);
    child.lastId = kIdUnset;
    // At the string's end the chain goes on after the reference, so the
    // stream always moves past it; only a last byte ends the chain.
    if (child.strPos == child.strLen) {
      child.stream++;
      if (ref & 0x80) child.flags |= 1;
    }
    out[0] = child;
    return 1;
  }
  if ((node->flags & 1) == 0) {
    DictNode child = *node;
    const u8 b = *node->stream;
    TakeLetter(dict, &child);
    child.depth = static_cast<u8>(node->depth + 1);
    child.lastId = kIdUnset;
    if ((b & 0x80) && child.strPos == child.strLen) child.flags |= 1;
    out[0] = child;
    return 1;
  }
  const u8* list = node->children;
  if (list == nullptr) return 0;
  const u8 header = list[0];
  const u8* p = list + 1;
  i32 id = AddIds(node->firstId, (header & 0x80) ? 1 : 0);
  const i32 leaves = (header >> 4) & 7;
  const i32 inner = header & 15;
  i32 n = 0;
  for (i32 i = 0; (leaves == 7 || i < leaves) && n < max; i++) {
    if (leaves == 7 && *p == 0xFF) {
      p++;
      break;
    }
    out[n++] = ListChild(dict, node, list, &p, true, &id);
  }
  for (i32 i = 0; (inner == 15 || i < inner) && n < max; i++) {
    if (inner == 15 && *p == 0xFF) break;
    out[n++] = ListChild(dict, node, list, &p, false, &id);
  }
  return n;
}

i32 GetWordId(WordDict* dict, const u16* word) {
  i32 length = 0;
  while (length < kMaxWordLetters && word[length] != 0) length++;
  if (length >= kMaxWordLetters) return -1;
  DictNode cursor;
  CopyNode(&cursor, DictCompGetRoot(dict));
  DictNode children[kBranchRoom];
  i32 count = GetCharBranch(dict, &cursor, children, kBranchRoom);
  for (i32 i = 0; i < length; i++) {
    const DictNode* next = nullptr;
    for (i32 k = 0; k < count && next == nullptr; k++) {
      if (children[k].letter == word[i]) next = &children[k];
    }
    if (next == nullptr) return IsLegalPinYin(dict, word) ? 32 : -1;
    CopyNode(&cursor, next);
    count = GetCharBranch(dict, &cursor, children, kBranchRoom);
  }
  if (IsWordEnd(&cursor)) return cursor.firstId;
  return IsLegalPinYin(dict, word) ? 32 : -1;
}

bool EngWordInDict(TemplateCard* card, i32 length, const char* text) {
  // The word is built in wordBuf, which holds 31 letters and the 0. A card
  // whose word list was never mapped knows no words.
  if (card == nullptr || card->wordDict.rootList == nullptr || text == nullptr || length < 0 ||
      length >= kMaxWordLetters)
    return false;
  for (i32 i = 0; i < length; i++) {
    const auto c = static_cast<u8>(text[i]);
    u16 letter;
    if (c >= 'A' && c <= 'Z')
      letter = static_cast<u16>(c + 32);
    else if (c == '0')
      letter = 'o';
    else if (c >= 'a' && c <= 'z')
      letter = c;
    else
      return false;
    card->wordBuf[i] = letter;
  }
  card->wordBuf[length] = 0;
  return GetWordId(&card->wordDict, card->wordBuf) >= 1;
}

void GetLowerCaseString(char* text, i32 length) {
  for (i32 i = 0; i < length; i++) {
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] + 32);
  }
}
