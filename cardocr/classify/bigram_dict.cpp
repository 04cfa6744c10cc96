// The Chinese bigram lists and the traditional-to-simplified table. Record
// ranges were checked against the member lists at load.
#include <algorithm>

#include "classify/data_reader.h"
#include "classify/word_dict.h"

namespace {

constexpr u16 kFirstChinese = 0x4E00;
constexpr i32 kScanRange = 16;

// One direction of the bigram lists: keys, {count, start} records and
// members.
struct BigramSide {
  const u16* keys;
  i32 keyCount;
  const u8* recs;
  const u16* members;
};

BigramSide NextSide(const TemplateCard* card) {
  return {card->bigramNextKeys, card->bigramNextCount, card->bigramNextRecs, card->bigramNextMembers};
}

BigramSide PrevSide(const TemplateCard* card) {
  return {card->bigramPrevKeys, card->bigramPrevCount, card->bigramPrevRecs, card->bigramPrevMembers};
}

// The member range of key, or false when key has no entry.
bool FindPartners(TemplateCard* card, const BigramSide& side, u16 key, i32* start, i32* count) {
  if (!FindChar(card, side.keys, key, 0, side.keyCount)) return false;
  const u8* rec = side.recs + 4 * card->foundIndex;
  *count = LoadU16(rec);
  *start = LoadU16(rec + 2);
  return true;
}

// Repairs cur from its neighbour: a candidate that pairs with the
// neighbour moves first; a weak cell gets the neighbour's partners as a
// class list to be re-read against.
i32 SearchNeighbour(TemplateCard* card, const BigramSide& side, CharCell* cur, const CharCell* other, u16* classesOut,
                    i32* countOut) {
  *countOut = 0;
  i32 start;
  i32 count;
  if (!FindPartners(card, side, SimplifiedChs(card, other->code[0]), &start, &count)) return 0;
  if (cur->nCand != 0) {
    if (cur->code[0] < kFirstChinese) return 0;
    const i32 cands = std::min<i32>(cur->nCand, 4);
    for (i32 i = 0; i < cands; i++) {
      if (cur->code[i] < kFirstChinese) return 0;
      if (FindChar(card, side.members, SimplifiedChs(card, cur->code[i]), start, start + count)) {
        std::swap(cur->code[i], cur->code[0]);
        if (cur->conf < 25) cur->conf = 25;
        return 1;
      }
      if (i == 0 && cur->conf > 36 && (other->conf <= cur->conf + 24 || cur->conf > 49)) return 0;
    }
  }
  if (cur->conf >= 25) return 0;
  // The caller's class list holds kBigramCandidates; a key may have up to
  // 65,535 partners.
  const i32 n = std::min(count, kBigramCandidates);
  for (i32 k = 0; k < n; k++) classesOut[k] = static_cast<u16>(FindCharIndex(card, side.members[start + k]));
  *countOut = n;
  return 1;
}

}  // namespace

bool FindChar(TemplateCard* card, const u16* sorted, u16 code, i32 from, i32 to) {
  if (code < kFirstChinese) return false;
  card->foundIndex = 0;
  while (to - from > kScanRange) {
    const i32 mid = (from + to) / 2;
    if (sorted[mid] == code) {
      card->foundIndex = mid;
      return true;
    }
    if (code > sorted[mid])
      from = mid + 1;
    else
      to = mid;
  }
  for (i32 i = to - 1; i >= from; i--) {
    if (sorted[i] == code) {
      card->foundIndex = i;
      return true;
    }
  }
  return false;
}

u16 SimplifiedChs(TemplateCard* card, u16 code) {
  const u16* end = card->tradCodes + card->tradCount;
  const u16* at = std::lower_bound(card->tradCodes, end, code);
  return at != end && *at == code ? card->simpCodes[at - card->tradCodes] : code;
}

bool ChsWordInDict(TemplateCard* card, u16 first, u16 second) {
  i32 start;
  i32 count;
  if (!FindPartners(card, NextSide(card), SimplifiedChs(card, first), &start, &count)) return false;
  return FindChar(card, card->bigramNextMembers, SimplifiedChs(card, second), start, start + count);
}

i16 FindCharIndex(TemplateCard* card, u16 code) {
  for (i32 i = 0; i < kChsClassCount; i++) {
    if (card->chsCodes[i] == code) return static_cast<i16>(i);
  }
  return 0;
}

i32 SearchPrevCha(TemplateCard* card, i32 index, CharCell* cells, u16* classesOut, i32* countOut) {
  *countOut = 0;
  if (index < 1 || index >= kMaxCells) return 0;
  return SearchNeighbour(card, NextSide(card), &cells[index], &cells[index - 1], classesOut, countOut);
}

i32 SearchNextCha(TemplateCard* card, i32 index, CharCell* cells, u16* classesOut, i32* countOut) {
  *countOut = 0;
  if (index < 0 || index >= kMaxCells - 1) return 0;
  return SearchNeighbour(card, PrevSide(card), &cells[index], &cells[index + 1], classesOut, countOut);
}
