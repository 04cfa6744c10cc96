// The joining of separately written jamo in a Hangul word's cell matrix:
// the distance of every cell of two to five blocks is weighed against the
// readings of its parts.
#pragma once
#include "core/cand_list.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "core/word_lattice.h"

struct EMOTICON {
  u16 length;
  u16 codes[6];
};
inline constexpr i32 kEmoticonCount = 18;
extern const EMOTICON _udEmoticonTable[kEmoticonCount];

void WORD_MixJasoEmoProcess(const RCCONTEXT* rc, MCELL* matrix, i16 n, i32 extra);
i32 CalcTwoBlock(const RCCONTEXT* rc, MCELL* x, MCELL* a, MCELL* b, i32 extra);
i32 CalcThreeBlock(const RCCONTEXT* rc, MCELL* x, MCELL* p, MCELL* q, MCELL* matrix, i16 n, i16 i);
i32 CalcFourBlock(const RCCONTEXT* rc, MCELL* x, MCELL* p, MCELL* q, MCELL* matrix, i16 n, i16 i);
// The distance below which a reading of the code counts as good.
i16 GetValidDistByRank(const RCCONTEXT* rc, u16 code, i16 rank);
bool IsDoubleConsonant(u16 code);
// The index of the emoticon spelt by codes, or -1.
i16 CheckEmoticonSet(i32 ignored, const u16* codes, i16 length);
bool CheckValidEmoBlock(const RCCONTEXT* rc, u16 code, i16 position, i16 flag);
