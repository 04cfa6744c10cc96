// The Vietnamese letter table: base letters, tone marks and the composed
// letter of every pair, with the lookups between them.
#pragma once
#include "core/cand_list.h"
#include "core/types.h"

constexpr i32 kVietBases = 25;
constexpr i32 kVietTones = 5;

constexpr u16 kToneGrave = 0x300;
constexpr u16 kToneAcute = 0x301;
constexpr u16 kToneTilde = 0x303;
constexpr u16 kToneHook = 0x309;
constexpr u16 kToneDotBelow = 0x323;

// Ascending; 'l' stands for the dotless bar of i.
extern const u16 _unVietBaseTbl[kVietBases];
// Ascending combining codes: grave, acute, tilde, hook above, dot below.
extern const u16 _unVietToneTbl[kVietTones];
// Row = base index, column = tone index, 0 where no letter exists.
extern const u16 _unVietCompTbl[kVietBases][kVietTones];

i32 GetVietBaseIdx(u16 code);
// row * 5 + column of the first cell holding code, -1 for 0 or no cell.
i32 GetVietCompCodeIdx(u16 code);
u16 GetVietBaseCode(u16 code);
u16 GetVietToneCode(u16 code);
u16 GetVietCompCode(u16 base, u16 tone);
// Â Ê Ô â ê ô Ă ă.
i32 IsVietHatBase(u16 code);

// A one-entry list whose distance grows with the stroke size.
void SetToneCand(RCRESULT* list, u16 tone, i32 size);
