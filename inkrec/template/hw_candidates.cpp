// Helpers over candidate lists: naming templates by their codes, the final
// code conversion, promotion of a code, and the answer of one character.
#include "template/hw_base.h"
#include "template/hw_engine.h"
#include "template/hw_ink.h"

namespace {

// Works on 32-bit candidates that hold a distance in the upper half and a template index or code
// in the lower. Mapping and table conversion rewrite such a list in place, promotion reorders a
// plain list of codes, and the answer writer copies codes out while filtering them. The ink helper
// stands apart and scales and moves point pairs in place.
constexpr u16 kLastControlCode = 32;

}  // namespace

i32 HWX_MapCandidateCodes(const u8* table, HWXCandidate* entries, i32 n) {
  if (table == nullptr || entries == nullptr || n < 1) return n;
  for (i32 k = 0; k < n; ++k) {
    // Only the lower half changes, so the distance and the order of the list survive the mapping.
    entries[k] = (entries[k] & 0xFFFF0000u) | HWX_TableU16(table, HWCandCode(entries[k]));
  }
  return n;
}

void HWX_ConvertCodesByTable(HWXCandidate* entries, i32 n, const HWTemplateModel* model) {
  if (entries == nullptr || model == nullptr || model->nConvert <= 0) return;
  const u8* keys = HWX_ModelTable(model, HW_SLOT_CONVERT_KEYS);
  const u8* values = HWX_ModelTable(model, HW_SLOT_CONVERT_VALUES);
  if (keys == nullptr || values == nullptr) return;
  for (i32 k = 0; k < n; ++k) {
    // The code is split low byte first to match the two-byte keys that the search compares.
    const u8 key[2] = {static_cast<u8>(entries[k] & 0xFF), static_cast<u8>((entries[k] >> 8) & 0xFF)};
    const i32 at = HW_BiSearch(key, keys, model->nConvert, 2, HW_CompareUnsigned2BYTE);
    if (at < 0) continue;
    if (model->convertWidth == 2) {
      entries[k] = (entries[k] & 0xFFFF0000u) | HWX_TableU16(values, static_cast<u32>(at));
    } else {
      // A wide value replaces the whole entry, so its upper half no longer holds the distance.
      entries[k] = HWX_TableU32(values, static_cast<u32>(at));
    }
  }
}

i32 HWX_IsCodeExcluded(u16) { return 0; }

i32 HWX_ChangeCodeCandidate(u16* codes, u16 code, i32 limit, i32 count, i32 force) {
  if (codes == nullptr || count < 2 || limit < 2) return 0;
  i32 p = 0;
  while (p < count && codes[p] != code) ++p;
  if (p < count && p < limit) {
    // Moves the found code to the front and closes its gap: A B C with code C becomes C A B.
    for (i32 k = p; k > 0; --k) codes[k] = codes[k - 1];
    codes[0] = code;
    return 1;
  }
  if (force != 1) return 0;
  // A forced code pushes the list down by one place, and the last code drops out.
  for (i32 k = count - 1; k > 0; --k) codes[k] = codes[k - 1];
  codes[0] = code;
  return 1;
}

i32 HWX_WriteAnswer(HWXList* list, const HWXCandidate* cands, i32 n, u32 nCand) {
  list->kind = static_cast<u16>(HW_KIND_ONE_CHAR);
  list->count = 0;
  if (n <= 0) return 0;
  const u32 wanted = nCand < HW_MAX_CANDS ? nCand : HW_MAX_CANDS;
  for (u32 k = 0; k < wanted; ++k) list->entries[k] = 0;
  u16 taken = 0;
  for (u32 k = 0; k < wanted && k < static_cast<u32>(n); ++k) {
    const u16 code = HWCandCode(cands[k]);
    // A code of 32 or below is kept only as the first answer: 0x41, 0x20, 0x42 gives 0x41, 0x42
    // and a count of 2.
    if (code <= kLastControlCode && taken != 0) continue;
    if (HWX_IsCodeExcluded(code) != 0) continue;
    list->entries[taken++] = code;
  }
  list->count = taken;
  return taken;
}

u16* HWX_ShiftInkToFrame(u16* ink) {
  if (ink == nullptr) return nullptr;
  i16 box[4] = {0, 0, 0, 0};
  HWX_GetInkBox(ink, -1, box);
  i32 end = 0;
  while (!HWInkIsEnd(ink, end)) ++end;
  for (;;) {
    const i32 w = box[2] - box[0] + 1;
    const i32 h = box[3] - box[1] + 1;
    if ((w > h ? w : h) <= HW_FRAME_SIZE) break;
    for (i32 i = 0; i < end; ++i) {
      if (HWInkX(ink, i) == HW_PEN_UP) continue;
      // Both axes are halved together, which keeps the proportions; the box is then measured again
      // until its longer side fits.
      ink[2 * i] = static_cast<u16>(static_cast<i16>(ink[2 * i]) >> 1);
      ink[2 * i + 1] = static_cast<u16>(static_cast<i16>(ink[2 * i + 1]) >> 1);
    }
    HWX_GetInkBox(ink, end + 1, box);
  }
  for (i32 i = 0; i < end; ++i) {
    if (HWInkX(ink, i) == HW_PEN_UP) continue;
    ink[2 * i] = static_cast<u16>(static_cast<i16>(ink[2 * i]) - box[0] + 256);
    ink[2 * i + 1] = static_cast<u16>(static_cast<i16>(ink[2 * i + 1]) - box[1] + 256);
  }
  return ink + 2 * end;
}
