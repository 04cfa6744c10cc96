/*
 * Maps accented letters to a kind of accent and a row of one letter, and back, so that the top
 * candidate can be exchanged for the same letter with another accent. The IsXxxChar sets give the
 * kind and _ucAccentTable gives the row; row and kind together select a code. The swap functions
 * act directly on the shared candidate list _ucMinModels, whose entry 0 is the answer. The
 * language filters decide which codes may be put there or proposed by row.
 */
#include "disambig/accent.h"

#include <cstddef>

#include "core/cand_list.h"
#include "core/top20.h"
#include "disambig/euro_lang.h"

const InkC* _pOrgInkData = nullptr;

// Rows alternate between capital and small letter, and 0 means the letter has no such form. The
// row numbers are also written out in GetBaseCode and in kRowI and kRowLowerI, so inserting or
// reordering rows means changing those too. The caron column also holds the breve letters, such as
// 0x0102 and 0x011E.
const u16 _ucAccentTable[kAccentRows][kAccentKinds] = {
    // grave   acute   circum  tilde   dieres  ring    macron  caron   dot
    {0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x0100, 0x0102, 0},  // A
    {0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x0101, 0x0103, 0},  // a
    {0, 0x0106, 0, 0, 0, 0, 0, 0x010C, 0},                                // C
    {0, 0x0107, 0, 0, 0, 0, 0, 0x010D, 0},                                // c
    {0x00C8, 0x00C9, 0x00CA, 0, 0x00CB, 0, 0x0112, 0x011A, 0x0116},       // E
    {0x00E8, 0x00E9, 0x00EA, 0, 0x00EB, 0, 0x0113, 0x011B, 0x0117},       // e
    {0, 0, 0x011C, 0, 0, 0, 0, 0x011E, 0},                                // G
    {0, 0x0123, 0x011D, 0, 0, 0, 0, 0x011F, 0x0121},                      // g
    {0x00CC, 0x00CD, 0x00CE, 0, 0x00CF, 0, 0x012A, 0, 0x0130},            // I
    {0x00EC, 0x00ED, 0x00EE, 0, 0x00EF, 0, 0x012B, 0, 0x0069},            // i
    {0, 0x0139, 0, 0, 0, 0, 0, 0x013D, 0},                                // L
    {0, 0x013A, 0, 0, 0, 0, 0, 0x013E, 0},                                // l
    {0, 0x0143, 0, 0x00D1, 0, 0, 0, 0x0147, 0},                           // N
    {0, 0x0144, 0, 0x00F1, 0, 0, 0, 0x0148, 0},                           // n
    {0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0, 0, 0, 0},                 // O
    {0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0, 0, 0, 0},                 // o
    {0, 0x0154, 0, 0, 0, 0, 0, 0x0158, 0},                                // R
    {0, 0x0155, 0, 0, 0, 0, 0, 0x0159, 0},                                // r
    {0, 0x015A, 0, 0, 0, 0, 0, 0x0160, 0},                                // S
    {0, 0x015B, 0, 0, 0, 0, 0, 0x0161, 0},                                // s
    {0, 0, 0, 0, 0, 0, 0, 0x0164, 0},                                     // T
    {0, 0, 0, 0, 0, 0, 0, 0x0165, 0},                                     // t
    {0x00D9, 0x00DA, 0x00DB, 0, 0x00DC, 0x016E, 0x016A, 0, 0},            // U
    {0x00F9, 0x00FA, 0x00FB, 0, 0x00FC, 0x016F, 0x016B, 0, 0},            // u
    {0, 0x00DD, 0, 0, 0x009F, 0, 0, 0, 0},                                // Y (with dieresis: internal)
    {0, 0x00FD, 0, 0, 0x00FF, 0, 0, 0, 0},                                // y
    {0, 0x0179, 0, 0, 0, 0, 0, 0x017D, 0x017B},                           // Z
    {0, 0x017A, 0, 0, 0, 0, 0, 0x017E, 0x017C},                           // z
};

// Each row lists the other eight kinds as column numbers of _ucAccentTable, in the order they are
// tried, and leaves out its own kind.
const i8 _ucSimilarAccentOrder[kAccentKinds][8] = {
    {8, 1, 6, 3, 7, 2, 5, 4},  // grave
    {8, 0, 6, 3, 7, 2, 5, 4},  // acute
    {5, 3, 6, 8, 0, 7, 1, 4},  // circumflex
    {6, 2, 7, 8, 0, 5, 1, 4},  // tilde
    {3, 2, 7, 5, 6, 8, 0, 1},  // dieresis
    {7, 2, 3, 6, 1, 8, 0, 4},  // ring
    {3, 2, 0, 7, 8, 1, 5, 4},  // macron
    {5, 6, 3, 8, 0, 2, 1, 4},  // caron or breve
    {6, 1, 0, 7, 2, 5, 3, 4},  // dot above
};

namespace {

constexpr i32 kTop = 20;
constexpr i32 kRowI = 8;
constexpr i32 kRowLowerI = 9;

template <std::size_t N>
i32 InSet(const u16 (&set)[N], u16 code) {
  for (u16 c : set) {
    if (c == code) return 1;
  }
  return 0;
}

constexpr u16 kGrave[] = {0xC0, 0xC8, 0xCC, 0xD2, 0xD9, 0xE0, 0xE8, 0xEC, 0xF2, 0xF9};
constexpr u16 kAcute[] = {0xC1,  0xC9,  0xCD,  0xD3,  0xDA,  0xDD,  0xE1,  0xE9,  0xED,  0xF3,  0xFA,  0xFD, 0x106,
                          0x107, 0x123, 0x139, 0x13A, 0x143, 0x144, 0x154, 0x155, 0x15A, 0x15B, 0x179, 0x17A};
constexpr u16 kCircumflex[] = {0xC2, 0xCA, 0xCE, 0xD4, 0xDB, 0xE2, 0xEA, 0xEE, 0xF4, 0xFB, 0x11C, 0x11D};
constexpr u16 kTilde[] = {0xC3, 0xD1, 0xD5, 0xE3, 0xF1, 0xF5};
// Takes in the double acutes 0x150, 0x151, 0x170 and 0x171, which GetBaseCode likewise assigns to
// the O and U rows.
constexpr u16 kDieresis[] = {0xC4,
                             0xCB,
                             0xCF,
                             0xD6,
                             0xDC,
                             0xE4,
                             0xEB,
                             0xEF,
                             0xF6,
                             0xFC,
                             0xFF,
                             0x150,
                             0x151,
                             0x170,
                             0x171,
                             0x178,
                             kInternalYDieresis};
constexpr u16 kRing[] = {0xC5, 0xE5, 0x16E, 0x16F};
constexpr u16 kMacron[] = {0x100, 0x101, 0x112, 0x113, 0x12A, 0x12B, 0x16A, 0x16B};
// 0x10E and 0x10F are known here but have no row in the table, so they have an accent type while
// GetCorrespondCode gives 0 for them.
constexpr u16 kCaron[] = {0x102, 0x103, 0x10C, 0x10D, 0x10E, 0x10F, 0x11A, 0x11B, 0x11E, 0x11F, 0x13D,
                          0x13E, 0x147, 0x148, 0x158, 0x159, 0x160, 0x161, 0x164, 0x165, 0x17D, 0x17E};
// 0x130 and the plain i are left out although the table has dot cells for them, in line with their
// exclusion in GetBaseCode.
constexpr u16 kDot[] = {0x116, 0x117, 0x121, 0x17B, 0x17C};

bool ValidKind(i32 kind) { return kind >= 0 && kind < kAccentKinds; }

}  // namespace

i32 IsGraveChar(u16 code) { return InSet(kGrave, code); }
i32 IsAcuteChar(u16 code) { return InSet(kAcute, code); }
i32 IsCircumflexChar(u16 code) { return InSet(kCircumflex, code); }
i32 IsTildeChar(u16 code) { return InSet(kTilde, code); }
i32 IsDieresisChar(u16 code) { return InSet(kDieresis, code); }
i32 IsRingChar(u16 code) { return InSet(kRing, code); }
i32 IsMacronChar(u16 code) { return InSet(kMacron, code); }
i32 IsCaronChar(u16 code) { return InSet(kCaron, code); }
i32 IsDotChar(u16 code) { return InSet(kDot, code); }

i32 GetAccentType(u16 code) {
  if (IsGraveChar(code)) return kAccentGrave;
  if (IsAcuteChar(code)) return kAccentAcute;
  if (IsCircumflexChar(code)) return kAccentCircumflex;
  if (IsTildeChar(code)) return kAccentTilde;
  if (IsDieresisChar(code)) return kAccentDieresis;
  if (IsRingChar(code)) return kAccentRing;
  if (IsMacronChar(code)) return kAccentMacron;
  if (IsCaronChar(code)) return kAccentCaron;
  if (IsDotChar(code)) return kAccentDot;
  return kAccentNone;
}

// Returns a row number of _ucAccentTable, not a letter. An unaccented letter such as A is not in
// the table and gives kNoBaseRow.
i32 GetBaseCode(u16 code) {
  // Empty cells hold 0, so a zero code would otherwise match the dot cell of row 0.
  if (code == 0) return kNoBaseRow;
  // The double acute and the capital Y with dieresis have no cell of their
  // own but belong to the O, U and Y rows.
  switch (code) {
    // With these rows 0x150 behaves like any accented O: asking for column 4 gives 0x00D6.
    case 0x150: return 14;
    case 0x151: return 15;
    case 0x170: return 22;
    case 0x171: return 23;
    case 0x178: return 24;
    default: break;
  }
  for (i32 row = 0; row < kAccentRows; ++row) {
    for (i32 k = 0; k < kAccentKinds; ++k) {
      if (_ucAccentTable[row][k] != code) continue;
      // The dot cells of I and i stand for İ and the plain i, which are no
      // accented forms of another letter.
      if (k == kAccentDot && (row == kRowI || row == kRowLowerI)) return kNoBaseRow;
      return row;
    }
  }
  return kNoBaseRow;
}

// Keeps the letter and its case and changes only the accent: 0x00E9 lies in row 5, so column 0
// gives 0x00E8. The result is 0 when the code has no row, the kind is out of range or the cell is
// empty.
u16 GetCorrespondCode(i32 kind, u16 code) {
  const i32 row = GetBaseCode(code);
  if (row == kNoBaseRow || !ValidKind(kind)) return 0;
  return _ucAccentTable[row][kind];
}

// Exchanges the top only with a counterpart that is already a candidate; otherwise the list stays
// as it was. The search ends at the first kEmptyCode.
void SwapResult(i32 kind) {
  const u16 c = GetCorrespondCode(kind, _ucMinModels[0]);
  if (c == 0) return;
  for (i32 j = 1; j < kTop && _ucMinModels[j] != kEmptyCode; ++j) {
    if (_ucMinModels[j] == c) {
      _ucMinModels[j] = _ucMinModels[0];
      _ucMinModels[0] = c;
      return;
    }
  }
}

// Unlike SwapResult, this puts code on top in any case. If it is found among the 20 entries the
// two change places; if not, the former top is overwritten and lost. The return value is always
// code.
u16 SwapResultByValue(u16 code) {
  for (i32 j = 0; j < kTop; ++j) {
    if (_ucMinModels[j] == code) {
      _ucMinModels[j] = _ucMinModels[0];
      _ucMinModels[0] = code;
      return code;
    }
  }
  _ucMinModels[0] = code;
  return code;
}

// Overwrites the top candidate without looking for the code further down, and the former top is
// not kept. Returns 0 and changes nothing when the cell is empty or the code does not fit the
// context's languages.
i32 SwapResultByBase(const RCCONTEXT* ctx, i32 row, i32 kind) {
  if (row < 0 || row >= kAccentRows || !ValidKind(kind)) return 0;
  const u16 c = _ucAccentTable[row][kind];
  if (c == 0 || !MatchingEuroLang(ctx, c)) return 0;
  _ucMinModels[0] = c;
  return 1;
}

// Returns a kind, not a code, for use with the same row; -1 means no other accent of this letter
// is valid. For row 2 (C) and grave, the dot cell is empty and is passed over, then acute gives
// 0x0106, so the answer is 1 if the languages accept that letter.
i32 GetPossibleSimilarAccent(const RCCONTEXT* ctx, i32 row, i32 kind) {
  if (row < 0 || row >= kAccentRows || !ValidKind(kind)) return -1;
  for (i8 a : _ucSimilarAccentOrder[kind]) {
    const u16 c = _ucAccentTable[row][a];
    if (c != 0 && zelIsValidEuroAlpha(ctx, c, _bAlnumWordRec)) return a;
  }
  return -1;
}
