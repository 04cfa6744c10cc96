// Kana code tables: the type of a kana, its voiced, semi-voiced and small
// forms, where a separately written dakuten sits, and the sequence checker
// KANACTX; plus the small-kana fix of a best path.
#pragma once
#include "core/ink_rect.h"
#include "core/kana_class.h"
#include "core/types.h"

struct CvtData;
struct WORDPATH;

enum KanaType : i32 {
  KANA_NONE = 0,
  KANA_PLAIN = 1,
  KANA_SMALL = 2,
  KANA_VOICED = 3,
  KANA_SEMIVOICED = 4,
};

// One row of the small-kana table; the percentages are of the line height.
struct SmallKanaInfo {
  u16 plain;
  u16 small;
  u16 sizePct;  // largest height of the small form
  u16 posPct;   // how far down the line its top sits
};
static_assert(sizeof(SmallKanaInfo) == 8, "rows are read as four u16");

constexpr u16 KANA_DAKUTEN = 0x309B;
constexpr u16 KANA_HANDAKUTEN = 0x309C;

i32 GetKanaType(u16 code);
// The code itself when there is no such form.
u16 GetDakuonCode(u16 code);
u16 GetHandakuonCode(u16 code);
u16 ConvBasicKana2Small(u16 code);
u16 GetSmallKana(u16 code);  // only plain kana change
// What a plain kana and a separate mark compose to, or 0. flag lets リ with a
// dakuten read as ゾ.
u16 GetKanaCompCode(u16 plain, u16 mark, i32 flag);
// rec is {code, x offset, y offset, size}; 1 when rec[0] has a row.
i32 GetDakutenMeanPos(u16* rec);
// rec is {plain, small, sizePct, posPct}; 1 when rec[0] has a small form.
i32 GetSmallKanaInfo(u16* rec);
i32 ExistDakuonCode(u16 code);
i32 ConvertableKana(u16 code);

// Checks that each kana may follow the one before it in a word.
struct KANACTX {
  u32 mode;  // non-zero: small-kana rules off, iteration marks still checked
  u16 prev;  // 0 at the start of a word
};

KANACTX* KANACTX_Create(u32 mode);
void KANACTX_BeginCheck(KANACTX* ctx);
void KANACTX_Close(KANACTX* ctx);
// 1 when code may follow prev; prev becomes code either way.
i32 KANACTX_Append(KANACTX* ctx, u16 code);

// The stroke whose box reaches lowest; the later one on a tie.
u32 KANAPAIR_GetMaxYStroke(const CvtData* cvt);
// Tallest candidate-0 box of a path; 0 for no characters, -1 for a broken path.
i16 GetBasicCharSize(const WORDPATH* path);
// Boxes may be null for a missing neighbour.
i32 IsSmallPos(u16 plain, const InkRect* prevBox, const InkRect* box, const InkRect* nextBox, i32 basicSize);
// Offers the small form of plain kana that are written small on the best path.
void KANA_ConvBasic2Small(WORDPATH* path);
