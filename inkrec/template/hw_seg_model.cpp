// Loading the segment model: the header, its tables, the template offsets
// and codes, and every template record checked against the declared size.
#include <cstring>

#include "core/le_read.h"
#include "template/hw_seg_model.h"

namespace {

using namespace hwseg;

// Checks a binary segment model and fills a view of pointers into it. Nothing is copied, so the
// model's bytes must outlive the view. HWX_FindSegTemplate then searches the code table by
// halving, which relies on the order that HWX_LoadSegModel enforced.
constexpr char kMagicText[6] = {'H', 'W', 'Z', 'S', 'e', 'g'};

// A record is a variant count, then for each variant a length byte and that many symbols. The room
// left is compared by subtraction, which cannot wrap once p < size: size 900 and p 895 leave 4
// symbols.
bool TemplateSound(const u8* model, u32 at, u32 size) {
  if (at >= size) return false;
  const u32 variants = model[at];
  u32 p = at + 1;
  if (variants == 0) return false;
  for (u32 v = 0; v < variants; ++v) {
    if (p >= size) return false;
    const u32 length = model[p];
    if (length == 0 || size - p - 1 < length) return false;
    p += 1 + length;
  }
  return true;
}

}  // namespace

u32 HWX_SegHeaderSize() { return kHeaderBytes; }

i32 HWX_LoadSegModel(const u8* model, HWSegModel* out) {
  if (model == nullptr || out == nullptr) return 13;
  std::memset(out, 0, sizeof *out);
  StickyLeReader head{LeReader(model, 4)};
  const u32 size = head.U32(kSize);
  if (size < kTemplateOffsets || std::memcmp(model + kMagic, kMagicText, sizeof kMagicText) != 0) return 13;
  StickyLeReader r{LeReader(model, size)};
  const u32 count = r.U32(kTemplateCount);
  // A template takes a 4-byte offset and a 2-byte code; the product is 64-bit so that a huge count
  // cannot wrap past the check.
  if (static_cast<u64>(count) * 6 > size - kTemplateOffsets) return 13;
  const u32 codes = kTemplateOffsets + 4 * count;
  for (u32 i = 0; i < count; ++i) {
    // Strictly ascending, so duplicate codes are refused too.
    if (i > 0 && r.U16(codes + 2 * i) <= r.U16(codes + 2 * (i - 1))) return 13;
    if (!r.ok || !TemplateSound(model, r.U32(kTemplateOffsets + 4 * i), size)) return 13;
  }
  if (!r.ok) return 13;
  *out = HWSegModel{model,
                    size,
                    count,
                    model + kTemplateOffsets,
                    model + codes,
                    model + kArctangent,
                    model + kAngleThresholds,
                    model + kLengthThresholds};
  return 0;
}

i32 HWX_FindSegTemplate(const HWSegModel* model, u16 code) {
  i32 lo = 0;
  i32 hi = static_cast<i32>(model->count) - 1;
  while (lo <= hi) {
    const i32 mid = lo + (hi - lo) / 2;
    const u16 at = ReadU16LE(model->codes + 2 * mid);
    if (at == code) return mid;
    if (at < code) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return -1;
}
