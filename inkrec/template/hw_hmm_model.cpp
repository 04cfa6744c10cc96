// Loading the HMM model: every table, component record and character record
// is checked against the model's declared size once, so that the features
// and the Viterbi read it without checks.
#include <cstring>

#include "core/le_read.h"
#include "template/hw_hmm.h"
#include "template/hw_hmm_local_shape.h"

namespace {

using namespace hwhmm;

constexpr char kMagicText[6] = {'H', 'W', 'D', 'H', 'M', 'M'};

enum Table : u32 { T0, T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13, T14 };

using Reader = StickyLeReader;

// Bytes of a variant of n components under the record layout.
u32 VariantBytes(u32 n, u32 layout) {
  // A variant is two header bytes, n two-byte ids and, by layout, a tail. For n = 5 that is 20
  // bytes under layout 3, 16 under layouts 1 and 2, and 12 otherwise. The validator and
  // HWX_NextHmmVariant both step by this size, so they must go on sharing it.
  if (layout == 3) return 2 + 2 * (n + (n & 0xFEu));
  if (layout == 1 || layout == 2) return 2 + 2 * (n + n / 2);
  return 2 + 2 * n;
}

// The first frame byte is the code of the lowest feature kind switched on;
// pen-up frames are recoded to 28..35, and a raw value's first byte may be
// anything. Answers the emission length that every such symbol needs, or 0
// when the frames cannot be computed as asked.
u32 SymbolBound(Reader& r, u32 bits, u32 frameBytes) {
  const bool raw = (bits & kRawMode) != 0;
  u32 kinds = 0;
  for (u32 k = 0; k < 6; ++k) kinds += (bits >> k) & 1u;
  const u32 need = kinds * (raw ? 4 : 1);
  // Each kind takes one byte when coded and four when raw, so three kinds need 3 or 12 bytes per
  // frame. The last test keeps the longest frame string inside the frame area.
  if (kinds == 0 || frameBytes < need || frameBytes * (HW_HMM_MAX_RESAMPLED - 2) > HW_HMM_FRAME_AREA) return 0;
  u32 bound = kSymbols;
  // Kind 0 takes its symbol from the angle map, so the largest entry counts: an entry c needs an
  // emission row of at least c + 1.
  if ((bits & 0x1u) != 0) {
    for (u32 k = 0; k <= 128; ++k) {
      if (r.U8(kArctangent + k) > 45) return 0;
    }
    for (u32 a = 0; a < 360; ++a) {
      const u32 code = r.U8(kAngleMap + a);
      if (code + 1 > bound) bound = code + 1;
    }
  } else if ((bits & 0x2u) == 0 && (bits & 0xCu) != 0) {
    bound = kCodebookEntries;  // curvature or local-shape codes
  }
  return raw ? 256 : bound;
}

// A coded local shape needs its codebook and scales that keep the measures
// inside the codebook's range.
bool ShapeCodebookSound(Reader& r, u32 bits, u32 offset, u32 size) {
  if ((bits & kRawMode) != 0 || (bits & 0x8u) == 0) return true;
  for (u32 k = 0; k < kShapeMeasures; ++k) {
    const u32 scale = r.U32(kShapeScales + 4 * k);
    // The lower limit matters too: with a scale of 0 the length ratio would be clamped to an upper
    // end of -1.
    if (scale < 1 || scale > kMaxShapeScale) return false;
  }
  return offset >= kHeaderBytes && offset <= size && size - offset >= kShapeCodebookBytes;
}

// Pairs explicit range tests with a sticky reader, so the checks below can read many fields in a
// row and ask Ok() once at the end of a pass.
class Check {
 public:
  Check(const u8* model, u32 size) : size_(size), r_{LeReader(model, size)} {}

  // The offset is compared before the subtraction, which therefore cannot wrap. n is 64 bits wide
  // so that callers can pass count times size without overflow.
  bool Fits(u32 offset, u64 n) const { return offset <= size_ && size_ - offset >= n; }
  u32 U32(u32 at) { return r_.U32(at); }
  u16 U16(u32 at) { return r_.U16(at); }
  u8 U8(u32 at) { return r_.U8(at); }
  bool Ok() const { return r_.ok; }
  Reader& reader() { return r_; }

 private:
  u32 size_;
  Reader r_;
};

// Walks the component offsets in pairs: each record runs from its own offset to the next one, and
// must hold its header plus one emission row per state. HWX_HmmComponent and HWX_HmmChainStateList
// later rely on this without testing.
bool ComponentsSound(Check& c, const u32* t, u32 count, u32 emission) {
  // There is one offset more than there are components, the last one closing the final record.
  if (!c.Fits(t[T2], 4ull * (count + 1ull))) return false;
  u32 previous = c.U32(t[T2]);
  for (u32 i = 0; i < count; ++i) {
    const u32 next = c.U32(t[T2] + 4 * (i + 1));
    if (next < previous) return false;
    const u64 at = static_cast<u64>(t[T1]) + previous;
    // Five bytes have to fit first because the state count sits at byte 4; the full record length
    // is known only after reading it.
    if (at > 0xFFFFFFFFull || !c.Fits(static_cast<u32>(at), 5)) return false;
    const u32 states = c.U8(static_cast<u32>(at) + 4);
    if (states < 1 || states > kMaxComponentStates) return false;
    const u64 bytes = kComponentHeaderBytes + static_cast<u64>(states) * emission;
    if (next - previous < bytes || !c.Fits(static_cast<u32>(at), bytes)) return false;
    previous = next;
  }
  return c.Ok();
}

bool CharactersSound(Check& c, const u32* t, u32 chars, u32 components, u32 layout) {
  if (!c.Fits(t[T5], 4ull * (chars + 1ull)) || !c.Fits(t[T6], 2ull * chars)) return false;
  u32 lastCode = 0;
  for (u32 i = 0; i < chars; ++i) {
    const u32 code = c.U16(t[T6] + 2 * i);
    // Codes must rise strictly, without duplicates, because HWX_FindHmmChar searches them by
    // halving.
    if (i > 0 && code <= lastCode) return false;
    lastCode = code;
    const u32 from = c.U32(t[T5] + 4 * i);
    const u32 to = c.U32(t[T5] + 4 * (i + 1));
    const u64 start = static_cast<u64>(t[T7]) + from;
    if (to < from || start > 0xFFFFFFFFull || !c.Fits(static_cast<u32>(start), to - from)) return false;
    // Byte 1 of a record is its variant count, so even a character without variants needs two
    // bytes.
    if (to - from < 2) return false;
    u32 at = static_cast<u32>(start);
    const u32 end = at + (to - from);
    const u32 variants = c.U8(at + 1);
    at += 2;
    for (u32 v = 0; v < variants; ++v) {
      if (end - at < 2) return false;
      const u32 n = c.U8(at + 1);
      const u32 bytes = VariantBytes(n, layout);
      // A variant needs at least one component: the state count with connectors adds n - 1, which
      // would wrap at zero.
      if (n < 1 || end - at < bytes) return false;
      for (u32 k = 0; k < n; ++k) {
        // The ids index the component offsets directly when a chain is built, so this is where
        // they are bounded.
        if (c.U16(at + 2 + 2 * k) >= components) return false;
      }
      at += bytes;
    }
  }
  return c.Ok();
}

}  // namespace

u32 HWX_HmmTableOffset() { return kTableOffsets; }

// Answers 0, or 6 when an argument is null or a check fails. The tables are zeroed first and
// filled only after the last check, so a rejected model leaves no pointers behind. On success they
// point into the model's own bytes, which must outlive them.
i32 HWX_LoadHmmModel(const u8* model, HWHmmTables* tables) {
  if (model == nullptr || tables == nullptr) return 6;
  std::memset(tables, 0, sizeof *tables);
  // The declared size is not known yet, so this first reader covers just the bytes up to the end
  // of the size field.
  Reader head{LeReader(model, kSize + 4)};
  const u32 size = head.U32(kSize);
  if (size < kHeaderBytes || std::memcmp(model + kMagic, kMagicText, sizeof kMagicText) != 0) return 6;
  Check c(model, size);
  u32 t[kTableCount];
  for (u32 k = 0; k < kTableCount; ++k) t[k] = c.U32(kTableOffsets + 4 * k);
  const u32 components = c.U32(kComponentCount);
  const u32 chars = c.U32(kCharCount);
  const u32 emission = c.U32(kEmissionLength);
  const u32 connector = c.U32(kConnectorEmissionLength);
  const u32 layout = c.U32(kVariantLayout);
  const u32 hasConnectors = c.U32(kHasConnectors);
  const u32 verifyBits = c.U32(kVerifyBits);
  const u32 componentBits = c.U32(kComponentBits);
  // Raw values are switched for both feature words by the component word.
  const u32 verifyMode = (verifyBits & ~kRawMode) | (componentBits & kRawMode);
  const u32 bound = SymbolBound(c.reader(), verifyMode, c.U32(kVerifyFrameBytes));
  const u32 componentBound = SymbolBound(c.reader(), componentBits, c.U32(kComponentFrameBytes));
  if (!c.Ok() || bound == 0 || componentBound == 0) return 6;
  const u32 bothModes = verifyMode | componentBits;
  const bool coded = (bothModes & kRawMode) == 0;
  const u32 shapeAt = t[kShapeCodebookTable];
  if (!ShapeCodebookSound(c.reader(), bothModes, shapeAt, size)) return 6;
  // Frames made under either feature word index the same emission rows, so the longer requirement
  // holds for both. Connector rows are indexed by the same symbols and must be as long. More than
  // 256 entries could not be reached by a one-byte symbol.
  const u32 need = bound > componentBound ? bound : componentBound;
  if (emission < need || emission > 256 || connector < need || connector > 256) return 6;
  // Connectors need n - 1 bytes behind the ids, and only these layouts have a tail: for n = 5,
  // layouts 1 and 2 leave 4 bytes and layout 3 leaves 8.
  if (hasConnectors != 0 && layout != 1 && layout != 2 && layout != 3) return 6;
  for (u32 k = 0; k < kTableCount; ++k) {
    if (t[k] > size) return 6;
  }
  // Offset 0 marks the first table as absent, which is allowed unless kind 1 or 2 is coded.
  if (coded && (bothModes & 0x6u) != 0 && t[T0] < kHeaderBytes) return 6;
  if (t[T0] != 0 && !c.Fits(t[T0], 4ull * kCodebookEntries)) return 6;
  if (t[T1] < kHeaderBytes || t[T3] < kHeaderBytes || t[T4] < kHeaderBytes) return 6;
  if (!c.Fits(t[T3], static_cast<u64>(kConnectorTables) * connector) || !c.Fits(t[T4], 2ull * kTransitionPairs)) {
    return 6;
  }
  if (!ComponentsSound(c, t, components, emission)) return 6;
  // Without characters their tables go unchecked and their pointers stay null, which
  // HWX_FindHmmChar takes as nothing to find.
  if (chars != 0 && !CharactersSound(c, t, chars, components, layout)) return 6;
  const bool sites = c.U8(kHasSites) == 1;
  const bool radicals = c.U8(kHasRadicals) == 1;
  if (sites && !c.Fits(t[T8], kSiteTableBytes)) return 6;
  if (!c.Ok()) return 6;

  tables->model = model;
  tables->components = model + t[T1];
  tables->componentOffsets = model + t[T2];
  if (chars != 0) {
    tables->charOffsets = model + t[T5];
    tables->charCodes = model + t[T6];
    tables->charRecords = model + t[T7];
  }
  tables->codebook = t[T0] != 0 ? model + t[T0] : nullptr;
  tables->sites = sites ? model + t[T8] : nullptr;
  for (u32 k = 0; k < 4 && radicals; ++k) tables->radicals[k] = model + t[T9 + k];
  tables->connectors = model + t[T3];
  tables->transitions = model + t[T4];
  tables->size = size;
  tables->componentCount = components;
  tables->charCount = chars;
  tables->emissionLength = emission;
  tables->connectorEmissionLength = connector;
  tables->variantLayout = layout;
  tables->hasConnectors = hasConnectors;
  tables->shapeCodebook = coded && (bothModes & 0x8u) != 0 ? model + shapeAt : nullptr;
  return 0;
}

// Halving search over the ascending codes. Answers the character's index and sets its record, or
// answers -1 with a null record.
i32 HWX_FindHmmChar(const HWHmmTables* tables, u16 code, const u8** record) {
  *record = nullptr;
  if (tables->charCodes == nullptr) return -1;
  i32 lo = 0;
  i32 hi = static_cast<i32>(tables->charCount) - 1;
  while (lo <= hi) {
    const i32 mid = lo + (hi - lo) / 2;
    const u16 at = ReadU16LE(tables->charCodes + 2 * mid);
    if (at == code) {
      const u8* p = tables->charOffsets + 4 * mid;
      const u32 offset = ReadU32LE(p);
      *record = tables->charRecords + offset;
      return mid;
    }
    if (at < code) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return -1;
}

// Steps by the component count in byte 1. Nothing marks the last variant, so the caller must count
// them against the record's variant count.
const u8* HWX_NextHmmVariant(const u8* variant, const HWHmmTables* tables) {
  return variant + VariantBytes(variant[1], tables->variantLayout);
}

const u8* HWX_HmmConnectors(const u8* variant) { return variant + 2 + 2 * variant[1]; }

i32 HWX_HmmHasConnectors(const HWHmmTables* tables) { return tables->hasConnectors != 0 ? 1 : 0; }

// Byte 0 holds the states of the components alone. With connectors, one state joins each
// neighbouring pair: 9 states in 3 components make 11.
u32 HWX_HmmVariantStates(const u8* variant, const HWHmmTables* tables) {
  const u32 total = variant[0];
  return HWX_HmmHasConnectors(tables) != 0 ? total + variant[1] - 1 : total;
}

// The id is not tested here; it must be below the component count, as the loader ensures for ids
// in character records.
const u8* HWX_HmmComponent(const u8* componentRecords, u32 id, const u8* componentOffsets) {
  const u8* p = componentOffsets + 4 * static_cast<size_t>(id);
  const u32 offset = ReadU32LE(p);
  return componentRecords + offset;
}

// Sums the state counts held in the component records themselves; connector states are not
// included.
u32 HWX_HmmChainStates(const HWHmmTables* tables, const u8* ids, u32 n) {
  u32 total = 0;
  for (u32 k = 0; k < n; ++k) {
    total += HWX_HmmComponent(tables->components, ReadU16LE(ids + 2 * k), tables->componentOffsets)[4];
  }
  return total;
}
