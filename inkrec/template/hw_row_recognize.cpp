// A row of characters: the merge ladder over the stroke blocks, every block
// read as one character, and the few characters written in separate parts
// (i, j, colon, quotes, ellipsis) read whole.
#include <cstring>

#include "template/hw_ink.h"
#include "template/hw_row.h"

namespace {

constexpr u32 kSpecialModes = 0x001 | 0x400 | 0x800;
constexpr u32 kGestureMode = 0x8000;
constexpr u32 kSpecialCands = 10;
constexpr i32 kEllipsisPart = 20;
constexpr i32 kNearTolerance = 10;
constexpr u16 kEllipsis = 0x2026;
constexpr u16 kEllipsisLookalike = 0x706C;
constexpr i32 kEllipsisSearch = 5;

const u16 kQuoteLike[] = {0x0022, 0x201C, 0x201D, 0x516B};

u32 Min(u32 a, u32 b) { return a < b ? a : b; }

// The recognizer gets the memory behind the segment workspace, so reading a block leaves the
// strokes and points at the start of work alone.
HWXContext BlockContext(const HWXContext* context) {
  HWXContext c = *context;
  c.work = context->work + HW_SEG_WORKSPACE_BYTES;
  c.workSize = HW_ROW_BLOCK_WORK;
  return c;
}

// A block starts right after the end mark of the one before: if that mark is at index 17, the ink
// starts at 18. FillEndSign must have run for the ink to stop at its own block.
const u16* BlockInk(const SegWorkspace* ws, i32 k) {
  const u32 first = k == 0 ? 0 : ws->strokes[ws->blocks[k - 1].lastStroke].endIndex + 1u;
  return ws->points[first];
}

// Four units come first; the candidate codes follow, one group of perBlock codes per character.
void WriteHeader(u16* result, u32 blocks, u32 perBlock) {
  result[0] = static_cast<u16>(HW_KIND_ROW);
  result[1] = static_cast<u16>(blocks);
  result[2] = static_cast<u16>(perBlock);
  result[3] = 0;
}

// The whole point copy read as one character; answers the top code, or 0.
u16 ReadWhole(const HWXContext* context, SegWorkspace* ws, HWXList* list) {
  // Relies on the end marks between blocks having been turned back into pen-ups, or the reading
  // would stop after the first block.
  HWXContext whole{0,
                   context->mode & ~kGestureMode,
                   Min(context->nCand, kSpecialCands),
                   HW_ROW_BLOCK_WORK,
                   context->work + HW_SEG_WORKSPACE_BYTES,
                   context->model,
                   nullptr};
  std::memset(list, 0, sizeof *list);
  // A failure and an empty list both answer 0, which is not among the codes the caller accepts.
  if (HWX_Recognize(ws->points[0], &whole, list) != 0 || list->count == 0) return 0;
  return HWCandCode(list->entries[0]);
}

bool AllSingleStrokes(const SegWorkspace* ws) {
  for (i32 k = 0; k < ws->blockCount; ++k) {
    if (ws->blocks[k].firstStroke != ws->blocks[k].lastStroke) return false;
  }
  return true;
}

}  // namespace

i32 SegIsUpDownStructureCode(u16 code) {
  static const u16 kUpDown[] = {0x003A, 0xFF1A, 0x003B, 0xFF1B, 0x003F, 0xFF1F, 0x0021, 0xFF01, 0x0069, 0x006A};
  for (const u16 c : kUpDown) {
    if (c == code) return 1;
  }
  return 0;
}

// The dots must be small and come in writing order from left to right, each near the height of the
// next.
i32 SegMaybeEllipsis(const SegBlock& a, const SegBlock& b, const SegBlock& c) {
  if (a.size > kEllipsisPart || b.size > kEllipsisPart || c.size > kEllipsisPart) return 0;
  return SegSmallGetDirLeftOrRight(a, b, kNearTolerance) != 0 && SegSmallGetDirLeftOrRight(b, c, kNearTolerance) != 0
             ? 1
             : 0;
}

// Fills the workspace and answers the number of blocks; values below 1 from GetRootInfo pass
// through unchanged.
i32 HWSegment(const u16* ink, SegWorkspace* ws) {
  if (const i32 strokes = GetRootInfo(ink, ws); strokes < 1) return strokes;
  if (ws->blockCount > 1) {
    for (;;) {
      // a is the count before the joining steps of this round. If b equals it at the end, nothing
      // joined and another round would change nothing.
      const i32 a = MergeOverlapBlock(ws);
      if (a < 2) break;
      i32 b = MergeCoupleBlock(ws);
      if (b <= 1) break;
      b = MergeSmallBlock(ws);
      if (b > 2) b = MergeTripleBlock(ws);
      if (b == a || b <= 1) break;
    }
  }
  SegMergeSmallBlock2(ws);
  // End marks go in only after the last join. Set earlier, they could end up inside a block and
  // cut its ink short.
  FillEndSign(ws);
  return ws->blockCount;
}

// Answers 1 when the row was read as one special character and written to result. On 0 the result
// is untouched, so the caller can write the ordinary row.
i32 SegRecogDoWithSpecialLetter(const HWXContext* context, SegWorkspace* ws, u16* result) {
  if ((context->mode & kSpecialModes) == 0) return 0;
  const i32 n = ws->blockCount;
  for (i32 k = 0; k + 1 < n; ++k) {
    const u16 at = ws->strokes[ws->blocks[k].lastStroke].endIndex;
    // Turns the end mark back into a pen-up so that all strokes read as one ink. BlockInk no
    // longer yields separate characters after this, even if 0 is answered.
    ws->points[at][1] = 0;
  }
  if ((n != 2 && n != 3) || !AllSingleStrokes(ws)) return 0;
  const SegBlock* b = ws->blocks;
  HWXList list;
  bool accept = false;
  if (n == 2) {
    if (SegSmallGetDirAboveOrBelow(b[0], b[1]) != 0 || SegSmallGetDirAboveOrBelow(b[1], b[0]) != 0) {
      accept = SegIsUpDownStructureCode(ReadWhole(context, ws, &list)) != 0;
    }
    // Tried only when the stacked reading was not accepted. Both orders are tested, since the
    // right stroke may be written first.
    if (!accept && (SegSmallGetDirLeftOrRight(b[0], b[1], kNearTolerance) != 0 ||
                    SegSmallGetDirLeftOrRight(b[1], b[0], kNearTolerance) != 0)) {
      const u16 top = ReadWhole(context, ws, &list);
      for (const u16 c : kQuoteLike) accept = accept || c == top;
    }
  } else if (SegMaybeEllipsis(b[0], b[1], b[2]) != 0) {
    u16 top = ReadWhole(context, ws, &list);
    if (top == kEllipsisLookalike) {
      // Three dots read as the look-alike: the ellipsis wins when it is near the top.
      u16 codes[HW_ROW_CANDS];
      const i32 count = static_cast<i32>(Min(list.count, HW_ROW_CANDS));
      for (i32 k = 0; k < count; ++k) codes[k] = HWCandCode(list.entries[k]);
      // The codes are copied out and written back because the call works on bare codes rather than
      // list entries.
      if (HWX_ChangeCodeCandidate(codes, kEllipsis, kEllipsisSearch, count, 0) != 0) {
        for (i32 k = 0; k < count; ++k) list.entries[k] = codes[k];
        top = kEllipsis;
      }
    }
    accept = top == kEllipsis;
  }
  if (!accept) return 0;
  const u32 nCand = context->nCand;
  WriteHeader(result, 1, nCand);
  const u32 take = Min(Min(list.count, nCand), kSpecialCands);
  for (u32 k = 0; k < nCand; ++k) {
    // The header promises nCand codes, so missing ones are filled with 0: nCand 30 and a list of 8
    // give 8 codes and 22 zeros.
    result[HW_ROW_HEADER_UNITS + k] = k < take ? HWCandCode(list.entries[k]) : static_cast<u16>(0);
  }
  return 1;
}

// Answers 0 on success, -1 for bad arguments, -2 when no block was found, -3 when a block fails to
// read, and HW_ROW_TOO_LONG for ink that did not fit.
i32 HWR_SegRecognize(const u16* ink, HWXContext* context, void* result) {
  if (context == nullptr || ink == nullptr || result == nullptr || context->work == nullptr ||
      static_cast<i32>(context->nCand) < 1) {
    return -1;
  }
  // A row answers at most 30 candidates per character, like one character.
  HWXContext row = *context;
  row.nCand = Min(row.nCand, HW_ROW_CANDS);
  SegWorkspace* ws = reinterpret_cast<SegWorkspace*>(row.work);
  if (const i32 blocks = HWSegment(ink, ws); blocks < 1) return blocks == HW_ROW_TOO_LONG ? blocks : -2;
  // Blocks beyond HW_MAX_ROW_CHARS are left out of the answer.
  const u32 blocks = Min(ws->blockCount, HW_MAX_ROW_CHARS);
  u16 table[HW_MAX_ROW_CHARS][HW_ROW_CANDS] = {};
  u32 minCount = row.nCand;
  for (u32 k = 0; k < blocks; ++k) {
    HWXList list;
    std::memset(&list, 0, sizeof list);
    HWXContext one = BlockContext(&row);
    // All blocks are read before the special characters are tried, because that step removes the
    // end marks these readings need.
    if (HWX_Recognize(BlockInk(ws, static_cast<i32>(k)), &one, &list) < 0) return -3;
    const u32 count = Min(list.count, HW_ROW_CANDS);
    for (u32 c = 0; c < count; ++c) table[k][c] = HWCandCode(list.entries[c]);
    if (count < minCount) minCount = count;
  }
  u16* out = static_cast<u16*>(result);
  if (blocks >= 2 && blocks <= 3 && SegRecogDoWithSpecialLetter(&row, ws, out) == 1) return 0;
  // Every character gets the same number of codes, so the shortest list decides: 10, 7 and 9
  // candidates give 7 each. Code 2 of block 1 then stands at 1 * 7 + 2 = 9 after the header.
  const u32 perBlock = minCount < row.nCand ? minCount : row.nCand;
  WriteHeader(out, blocks, perBlock);
  for (u32 k = 0; k < blocks; ++k) {
    for (u32 c = 0; c < perBlock; ++c) out[HW_ROW_HEADER_UNITS + k * perBlock + c] = table[k][c];
  }
  return 0;
}

i32 HWRecognizeRow(const u16* ink, const attrib* request, void* result) {
  if (request == nullptr) return -1;
  HWTemplateModel model{};
  // A model that does not open is no error here; the recognition goes on with a null model
  // pointer.
  const bool open = HWX_OpenModel(request->model, HWX_DeclaredModelSize(request->model), &model) == 0;
  HWXContext context{
      0, request->mode, request->nCand, HW_WORK_ROW, static_cast<u8*>(request->ram), open ? &model : nullptr, nullptr};
  return HWR_SegRecognize(ink, &context, result);
}
