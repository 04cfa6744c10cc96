/*
 * Maps between a composed letter and its base and tone through one grid, whose row is the place in
 * the base table and whose column is the place in the tone table. Composing looks up both places
 * and reads the cell; taking apart searches the grid and splits the cell number again. The three
 * tables therefore have to change together. A result of 0 stands for no letter, and -1 for no
 * place.
 */
#include "disambig/viet_table.h"

#include "disambig/viet_tone.h"

// The order fixes the rows of _unVietCompTbl, and AscendingIdx needs it ascending, so a new letter
// must go in at the same place in both.
const u16 _unVietBaseTbl[kVietBases] = {'A',  'E',   'I',   'O',   'U',   'Y',   'a',  'e',  'i',
                                        'l',  'o',   'u',   'y',   0xC2,  0xCA,  0xD4, 0xE2, 0xEA,
                                        0xF4, 0x102, 0x103, 0x1A0, 0x1A1, 0x1AF, 0x1B0};

const u16 _unVietToneTbl[kVietTones] = {kToneGrave, kToneAcute, kToneTilde, kToneHook, kToneDotBelow};

const u16 _unVietCompTbl[kVietBases][kVietTones] = {
    {0xC0, 0xC1, 0xC3, 0x1EA2, 0x1EA0},        // A
    {0xC8, 0xC9, 0x1EBC, 0x1EBA, 0x1EB8},      // E
    {0xCC, 0xCD, 0x128, 0x1EC8, 0x1ECA},       // I
    {0xD2, 0xD3, 0xD5, 0x1ECE, 0x1ECC},        // O
    {0xD9, 0xDA, 0x168, 0x1EE6, 0x1EE4},       // U
    {0x1EF2, 0xDD, 0x1EF8, 0x1EF6, 0x1EF4},    // Y
    {0xE0, 0xE1, 0xE3, 0x1EA3, 0x1EA1},        // a
    {0xE8, 0xE9, 0x1EBD, 0x1EBB, 0x1EB9},      // e
    {0, 0, 0, 0, 0x1ECB},                      // i: its dot leaves room only below
    {0xEC, 0xED, 0x129, 0x1EC9, 0x1ECA},       // l, the bar of i
    {0xF2, 0xF3, 0xF5, 0x1ECF, 0x1ECD},        // o
    {0xF9, 0xFA, 0x169, 0x1EE7, 0x1EE5},       // u
    {0x1EF3, 0xFD, 0x1EF9, 0x1EF7, 0x1EF5},    // y
    {0x1EA6, 0x1EA4, 0x1EAA, 0x1EA8, 0x1EAC},  // Â
    {0x1EC0, 0x1EBE, 0x1EC4, 0x1EC2, 0x1EC6},  // Ê
    {0x1ED2, 0x1ED0, 0x1ED6, 0x1ED4, 0x1ED8},  // Ô
    {0x1EA7, 0x1EA5, 0x1EAB, 0x1EA9, 0x1EAD},  // â
    {0x1EC1, 0x1EBF, 0x1EC5, 0x1EC3, 0x1EC7},  // ê
    {0x1ED3, 0x1ED1, 0x1ED7, 0x1ED5, 0x1ED9},  // ô
    {0x1EB0, 0x1EAE, 0x1EB4, 0x1EB2, 0x1EB6},  // Ă
    {0x1EB1, 0x1EAF, 0x1EB5, 0x1EB3, 0x1EB7},  // ă
    {0x1EDC, 0x1EDA, 0x1EE0, 0x1EDE, 0x1EE2},  // Ơ
    {0x1EDD, 0x1EDB, 0x1EE1, 0x1EDF, 0x1EE3},  // ơ
    {0x1EEA, 0x1EE8, 0x1EEE, 0x1EEC, 0x1EF0},  // Ư
    {0x1EEB, 0x1EE9, 0x1EEF, 0x1EED, 0x1EF1},  // ư
};

namespace {

// Place of code in an ascending table, scanned until an entry above it.
i32 AscendingIdx(const u16* tbl, i32 n, u16 code) {
  // Stops at the first larger entry, so a value out of order would hide those behind it.
  for (i32 k = 0; k < n && tbl[k] <= code; ++k) {
    if (tbl[k] == code) return k;
  }
  return -1;
}

}  // namespace

i32 GetVietBaseIdx(u16 code) { return AscendingIdx(_unVietBaseTbl, kVietBases, code); }

i32 GetVietCompCodeIdx(u16 code) {
  // The empty cells of the 'i' row hold 0 and would otherwise match.
  if (code == 0) return -1;
  for (i32 r = 0; r < kVietBases; ++r) {
    for (i32 c = 0; c < kVietTones; ++c) {
      // The first cell wins where a code occurs twice: 0x1ECA stands under 'I' and 'l' and gives 2
      // * 5 + 4 = 14, hence 'I'.
      if (_unVietCompTbl[r][c] == code) return r * kVietTones + c;
    }
  }
  return -1;
}

i32 IsVietCompCode(u16 code) { return GetVietCompCodeIdx(code) >= 0 ? 1 : 0; }

u16 GetVietBaseCode(u16 code) {
  const i32 idx = GetVietCompCodeIdx(code);
  // Division gives the row and the remainder the column: 0x1EA5 is cell 81, so row 16 (0xE2) and
  // column 1, the acute.
  return idx < 0 ? 0 : _unVietBaseTbl[idx / kVietTones];
}

u16 GetVietToneCode(u16 code) {
  const i32 idx = GetVietCompCodeIdx(code);
  return idx < 0 ? 0 : _unVietToneTbl[idx % kVietTones];
}

// Gives 0 for an unknown base, an unknown tone or an empty cell, so callers need a single test.
u16 GetVietCompCode(u16 base, u16 tone) {
  const i32 row = GetVietBaseIdx(base);
  if (row < 0) return 0;
  const i32 col = AscendingIdx(_unVietToneTbl, kVietTones, tone);
  if (col < 0) return 0;
  return _unVietCompTbl[row][col];
}

// The horned letters are bases too but do not count here, since their extra mark is no hat or
// breve.
i32 IsVietHatBase(u16 code) {
  switch (code) {
    case 0xC2:
    case 0xCA:
    case 0xD4:
    case 0xE2:
    case 0xEA:
    case 0xF4:
    case 0x102:
    case 0x103: return 1;
    default: return 0;
  }
}

void SetToneCand(RCRESULT* list, u16 tone, i32 size) {
  list->nCand = 1;
  // Up to size 6 the distance is 150, up to 13 it is 300, beyond that 600. Entries after the first
  // keep their old content.
  list->cand[0] = CandEntry{tone, static_cast<u16>(size <= 6 ? 150 : size <= 13 ? 300 : 600), 0, InkRect{0, 0, 0, 0}};
}
