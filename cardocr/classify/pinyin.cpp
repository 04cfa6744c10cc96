// Romanised Chinese names pass as words when they read as one or two
// syllables of the pinyin table.
#include "classify/word_dict.h"

namespace {

// No syllable is longer than 6 letters.
constexpr i32 kSyllableRoom = 8;

bool IsSyllable(const WordDict* dict, const u16* letters, i32 count) {
  if (count < 1 || count >= kSyllableRoom) return false;
  u16 part[kSyllableRoom] = {};
  for (i32 i = 0; i < count; i++) part[i] = letters[i];
  for (const auto& syllable : dict->pinyin) {
    if (IsSameStr(part, syllable)) return true;
  }
  return false;
}

}  // namespace

bool IsSameStr(const u16* word, const char* syllable) {
  if (word == nullptr || syllable == nullptr) return false;
  i32 i = 0;
  for (; word[i] != 0 && syllable[i] != 0; i++) {
    if (word[i] != static_cast<u8>(syllable[i])) return false;
  }
  return word[i] == 0 && syllable[i] == 0;
}

bool IsLegalPinYin(WordDict* dict, const u16* word) {
  if (word == nullptr) return false;
  i32 length = 0;
  while (length < kMaxWordLetters && word[length] != 0) length++;
  if (length < 2 || length >= kMaxWordLetters) return false;
  // The longest first syllable wins; a one-letter first syllable is never
  // split off.
  for (i32 i = length; i >= 2; i--) {
    if (!IsSyllable(dict, word, i)) continue;
    if (i == length || IsSyllable(dict, word + i, length - i)) return true;
  }
  return false;
}
