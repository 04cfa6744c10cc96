// The dictionaries of the classifier file: the English word trie, the
// pinyin syllables, the Chinese bigrams and the traditional-to-simplified
// table. All lookups read the caller's copy of the file in place.
#pragma once
#include "records/card_records.h"

// Lookups walk at most this many letters; longer words are never words.
inline constexpr i32 kMaxWordLetters = 32;

DictNode* DictCompGetRoot(WordDict* dict);
void CopyNode(DictNode* dst, const DictNode* src);
bool IsWordEnd(const DictNode* node);
// The next letters of node, at most max of them, into out; their number.
i32 GetCharBranch(WordDict* dict, const DictNode* node, DictNode* out, i32 max);
// The word's id (3 or more); 32 for legal pinyin not in the trie; else -1.
i32 GetWordId(WordDict* dict, const u16* word);
// Whether the first length bytes of text are a word ("0" read as "o").
bool EngWordInDict(TemplateCard* card, i32 length, const char* text);
void GetLowerCaseString(char* text, i32 length);

// One syllable of at least 2 letters, alone or followed by one more.
bool IsLegalPinYin(WordDict* dict, const u16* word);
bool IsSameStr(const u16* word, const char* syllable);

// Search of code in sorted[from .. to - 1]; codes below U+4E00 are never
// found. Sets foundIndex on success.
bool FindChar(TemplateCard* card, const u16* sorted, u16 code, i32 from, i32 to);
u16 SimplifiedChs(TemplateCard* card, u16 code);
bool ChsWordInDict(TemplateCard* card, u16 first, u16 second);
// The Chinese class of code; 0 when it has none.
i16 FindCharIndex(TemplateCard* card, u16 code);
// Bigram repair of cells[index] from its left (Prev) or right (Next)
// neighbour. 1 when decided: either a candidate that pairs with the
// neighbour moved first, or, for a weak cell, the neighbour's partners were
// written as classes into classesOut (at most kBigramCandidates, their
// number in *countOut). 0 otherwise.
i32 SearchPrevCha(TemplateCard* card, i32 index, CharCell* cells, u16* classesOut, i32* countOut);
i32 SearchNextCha(TemplateCard* card, i32 index, CharCell* cells, u16* classesOut, i32* countOut);
