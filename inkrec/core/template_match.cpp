/*
 * Scores feature strokes against packed template records and turns the closest ones into a
 * candidate list. newTestLetter drives the pass: a record must first fit the recognition mode,
 * directly or through GetSharedModel, then the preclass masks, before newEvalMatching sums point
 * distances. Survivors go through InsertTop20 into the shared top-20 arrays, which stay sorted by
 * distance and keep the result after the call. The next call resets codes and distances, so read
 * the arrays before matching again.
 */
#include "core/template_match.h"

#include "core/char_class.h"
#include "core/le_read.h"
#include "core/model_table.h"
#include "core/top20.h"
#include "disambig/euro_lang.h"

const u16 _SquareRootTbl[2] = {0x1A, 0x221A};

// A template passes when its mask contains all bits of the input preclass: 0x05 fits mask 0x07 but
// not 0x03, and 0 fits any mask.
i32 TestPreClass(const u16* pre, const u8* block, i32 n) {
  for (i32 k = 0; k < n; ++k) {
    const u16 mask = ReadU16LE(block + k * kStrokeBlockBytes + 2);
    if ((pre[k] & mask) != pre[k]) return 0;
  }
  return 1;
}

// Mean squared point distance, rounded to nearest and capped at 5000. With all 12 points off by 3
// and 4 the sum is 300, and (300 + 6) / 12 gives 25.
u16 newGetPrimitiveDist(const FetStroke* f, const u8* coords, i32 count) {
  if (count < 12) return 5000;
  u32 sum = 0;
  for (i32 i = 0; i < 12; ++i) {
    const i32 dx = f->xy[i].x - coords[2 * i];
    const i32 dy = f->xy[i].y - coords[2 * i + 1];
    sum += static_cast<u32>(dx * dx + dy * dy);
  }
  const u32 d = (sum + 6) / 12;
  return static_cast<u16>(d > 5000 ? 5000 : d);
}

// Stroke distances are summed, not averaged. coords points past the first block's 4-byte head, so
// a step of one whole block lands on the next stroke's points.
u16 newEvalMatching(const FetStroke* f, i32 n, const u8* coords, u16 nBytes) {
  if (n == 0) return 0;
  if (f[0].nCoord != nBytes) return 5000;
  for (i32 k = 0; k < n; ++k) {
    if (f[k].nCoord != f[0].nCoord) return 5000;
  }
  u32 sum = 0;
  for (i32 k = 0; k < n; ++k) sum += newGetPrimitiveDist(&f[k], coords + k * kStrokeBlockBytes, f[k].nCoord);
  return static_cast<u16>(sum > 5000 ? 5000 : sum);
}

// Writes *code only when it returns 1. The mode bits are compared as a whole, so a combination
// without its own case gets no mapping.
i32 GetSharedModel(const RCCONTEXT* ctx, u16* code, u16 flags) {
  if (!(flags & 0x80) || _nUserCharSet != 0) return 0;
  const u16 c = *code;
  const auto in = [c](const char* set) {
    for (; *set; ++set) {
      if (c == static_cast<u8>(*set)) return true;
    }
    return false;
  };
  switch (ctx->nRecMode & 0x1C0) {
    case RM_UPPER:
      if (c == '0') {
        *code = 'O';
        return 1;
      }
      if (c == '1') {
        *code = 'I';
        return 1;
      }
      // Latin-1 cases lie 32 apart, so 0xE7 becomes 0xC7. The ranges leave out 0xF7, the division
      // sign, which has no capital.
      if (in("wozxvkpsc") || c == 0xE7 || (c >= 0xF2 && c <= 0xF6) || (c >= 0xF9 && c <= 0xFC)) {
        *code = static_cast<u16>(c - 32);
        return 1;
      }
      return 0;
    case RM_LOWER:
      if (c == '0') {
        *code = 'o';
        return 1;
      }
      if (c == '1') {
        *code = 'l';
        return 1;
      }
      if (in("WOZXVKPSC") || c == 0xC7 || (c >= 0xD2 && c <= 0xD6) || (c >= 0xD9 && c <= 0xDC)) {
        *code = static_cast<u16>(c + 32);
        return 1;
      }
      return 0;
    case RM_DIGIT:
      if (c == 'o' || c == 'O') {
        *code = '0';
        return 1;
      }
      if (c == 'l' || c == 'I') {
        *code = '1';
        return 1;
      }
      return 0;
    case RM_UPPER | RM_LOWER:
      if (c == '0') {
        *code = 'o';
        return 1;
      }
      return 0;
    default: return 0;
  }
}

namespace {

bool TakesYTurnPenalty(u16 code) { return code == 'v' || code == 'm' || code == 'n' || code == 0xDF || code == 'r'; }

// Keeps the top-20 arrays sorted with one entry per code; among equal
// distances the earlier arrival stays ahead.
void InsertTop20(u16 code, u16 d, u16 flags) {
  // An existing entry for the code is replaced only by a smaller distance, and moves up from its
  // own slot; a new code pushes out entry 19.
  if (d >= _unMinDist[19]) return;
  i32 slot = 19;
  for (i32 i = 0; i < 20; ++i) {
    if (_ucMinModels[i] == code) {
      if (_unMinDist[i] <= d) return;
      slot = i;
      break;
    }
  }
  while (slot > 0 && _unMinDist[slot - 1] > d) {
    _ucMinModels[slot] = _ucMinModels[slot - 1];
    _unMinDist[slot] = _unMinDist[slot - 1];
    _cModelInfo[slot] = _cModelInfo[slot - 1];
    --slot;
  }
  _ucMinModels[slot] = code;
  _unMinDist[slot] = d;
  _cModelInfo[slot] = flags;
}

}  // namespace

i32 newTestLetter(const RCCONTEXT* ctx, i32 kind, const FetStroke* f, i32 n, const u8* records, u16 count,
                  RCRESULT* out, i16 wide) {
  // Codes and distances only: the flag words keep what they held.
  for (i32 i = 0; i < kMaxCands; ++i) {
    _ucMinModels[i] = kEmptyCode;
    _unMinDist[i] = kNoMatchDist;
    out->cand[i].code = kEmptyCode;
    out->cand[i].distance = kNoMatchDist;
  }
  // pre has room for six strokes. A refusal leaves out->nCand as it was.
  if (n < 1 || n > 6) return 0;
  u16 pre[6];
  for (i32 k = 0; k < n; ++k) pre[k] = f[k].preclass;
  // Multi-stroke input gets 1, which switches the turn penalty off.
  const i32 yTurn = n == 1 ? GetYTurnCount(f) : 1;
  const u32 header = wide ? 6u : 4u;
  const u32 recSize = ModelRecordSize(wide != 0, static_cast<u32>(n));
  for (u32 r = 0; r < count; ++r) {
    const u8* rec = records + r * recSize;
    u16 code = wide ? ReadU16LE(rec + 2) : rec[2];
    const u16 flags = wide ? ReadU16LE(rec + 4) : rec[3];
    if (!IsSameMode(ctx, code) && !GetSharedModel(ctx, &code, flags)) continue;
    // Swapped after the mode test, which therefore sees the table's own code.
    if (code == _SquareRootTbl[0]) code = _SquareRootTbl[1];
    const u8* blocks = rec + header;
    if (!TestPreClass(pre, blocks, n)) continue;
    u32 d = newEvalMatching(f, n, blocks + 4, ReadU16LE(blocks));
    // A distance already at the 5000 cap takes no penalty.
    if (d <= 4999 && yTurn == 0 && TakesYTurnPenalty(code)) d += 200;
    if (d < _unMinDist[19]) InsertTop20(code, static_cast<u16>(d), flags);
  }
  if (ctx->nRecMode & RM_LETTERS) {
    EuroCharFilteringByLang(ctx, _ucMinModels, _unMinDist, _cModelInfo);
  }
  i32 limit = ctx->nCand;
  if (limit > kMaxCands) limit = kMaxCands;
  i32 copied = 0;
  // The arrays are sorted, so the first unmatched entry ends the list.
  while (copied < limit && _unMinDist[copied] < kNoMatchDist) {
    out->cand[copied].code = _ucMinModels[copied];
    out->cand[copied].distance = _unMinDist[copied];
    out->cand[copied].flags = _cModelInfo[copied];
    ++copied;
  }
  out->nCand = static_cast<i16>(copied);
  if ((ctx->nRecMode & RM_UNICODE) && (ctx->nRecMode & RM_ANY_SYMBOL)) {
    for (i32 i = 0; i < copied; ++i) {
      u16 c = out->cand[i].code;
      // Codes 0x80 to 0x9F index the symbol table, so 0x85 takes entry 5. The arrays get the same
      // code to stay in step with the list.
      if (c >= 0x80 && c <= 0x9F) c = _latin1Symbol[c - 0x80];
      if (c == 0x0A) c = 0x20A9;
      out->cand[i].code = c;
      _ucMinModels[i] = c;
    }
  }
  return 1;
}
