// European language filter: which of the selected languages use a letter.
// The two masks of RCCONTEXT pick the languages; every letter the engine
// knows has a row with the languages that write it.
#pragma once
#include "core/rc_context.h"
#include "core/types.h"

// Code ranges, also the index of _stEuroCodeInfo.
enum EuroCodeRange : i32 {
  kEuroBasicLatin = 0,  // A-Z, a-z
  kEuroLatin1 = 1,      // U+00C0..U+00FF
  kEuroLatinExA = 2,    // U+0100..U+01B0
  kEuroCyrillic = 3,    // U+0401..U+04E9
  kEuroOther = 4,       // digits, symbols, other scripts, Vietnamese composites
};

struct EuroCodeLang {
  u16 code;
  u16 upper;  // 1 for an upper-case letter; kept for the record, not looked up
  u32 lang1;  // bits of nEuroLang1 whose languages use the letter
  u32 lang2;  // bits of nEuroLang2 likewise
};

struct EuroCodeInfo {
  u16 count;
  const EuroCodeLang* rows;
};

// Ascending by code. The Latin Extended-A table ends with two zero rows.
extern const EuroCodeLang _unLatinBasic[52];
extern const EuroCodeLang _unLatin1[62];
extern const EuroCodeLang _unLatinExA[90];
extern const EuroCodeLang _unCyrillic[112];
extern const EuroCodeInfo _stEuroCodeInfo[5];

// 1 while the run-on word recogniser reads its characters; handed to
// zelIsValidEuroAlpha by the word-aware callers.
extern i32 _bAlnumWordRec;

i32 FindEuroCodeRange(u16 code);

// Lets every non-letter pass; tests basic Latin letters against both masks.
i32 MatchingEuroLang(const RCCONTEXT* ctx, u16 code);

// Rejects non-letters; basic Latin letters pass unless a language that
// restricts them is selected. inWord does not change the answer.
i32 zelIsValidEuroAlpha(const RCCONTEXT* ctx, u16 code, i32 inWord);

// Drops (or turns to the other case, for case-shared templates) every top-20
// entry that the selected languages do not write.
void EuroCharFilteringByLang(const RCCONTEXT* ctx, u16* codes, u16* distances, u16* flags);
