// Template-engine wrapper: mode word, work memory, the engine's request and
// result records, and the template engine's user character set.
#include "engine/rel/source/wrapper/qhwr_hw.h"
#include <cstdlib>
#include "core/engine_state.h"
#include "core/qlib.h"
#include "engine/rel/source/wrapper/engine_call.h"
#include "engine/rel/source/wrapper/extramodule.h"
#include "engine/rel/source/wrapper/qhwr_tavik.h"
#include "template/hw_row.h"

// The row road reads the whole ink buffer in the work memory.
static_assert(HW_RAM_SIZE == HW_WORK_ROW && HW_SEG_POINTS >= INK_BUFF_POINTS);

namespace {

const char kSource[] = "wrapper/qhwr_hw.cpp";

// Outlives a call of HSetRecogMode: it changes only when an option word of 4, 8 or 256 replaces
// it.
u32 _nTransMode = 0;
// Owned copy, paired with _nHUserCharSet: when this is null the count is 0, which keeps the loop
// in HIsUserSetSymbol off a null pointer.
u16* _pwHUserCharSet = nullptr;
i32 _nHUserCharSet = 0;

struct LangBits {
  i32 lang;
  u32 bits;
};
// Rows are OR-ed together, and some cover others: 103 gives 0x3, the bits of 104 (0x1) and 105
// (0x2).
const LangBits kLangBits[] = {
    {103, 0x3},   {104, 0x1},    {105, 0x2},      {106, 0x80},     {107, 0xC},     {108, 0x4},
    {109, 0x8},   {111, 0x10},   {112, 0x40000},  {113, 0x80000},  {114, 0x20000}, {127, 0x8000},
    {130, 0x100}, {132, 0x7800}, {152, 0x100000}, {153, 0x200000},
};

// The small kana; the large form of each is the next code point.
const u16 JSmallLetter[] = {
    0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E,
    0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE,
};
// Promote touches codes[0] to codes[9], so a list handed to ChangeKanaCase must have room for ten
// units.
constexpr i32 kKanaCaseSpan = 10;

// A record of the engine's answer, zero-filled as the engine expects.
struct Record {
  u16* units = nullptr;
  u32 size = 0;  // in units
  // size stays 0 when the allocation fails; callers test units before use.
  explicit Record(u32 bytes) : units(static_cast<u16*>(std::calloc(bytes, 1))), size(units ? bytes / 2 : 0) {}
  ~Record() { std::free(units); }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
};

attrib MakeRequest(i32 n, u32 kind) {
  // A count below 1 goes to the engine as 0, which it refuses.
  return attrib{n > 0 ? static_cast<u32>(n) : 0u, kind, _recomode, _pRamBuff, _HWModel};
}

u32 NothingRecognized(i32* count) {
  *count = 0;
  // The count is zeroed with the code, so a caller looping over candidates reads none.
  return QHWR_TAG_HW | QHWR_NOT_RECOGNIZED;
}

// result gets {code, 0} per candidate.
u32 RecognizeSingleChar(const u16* ink, u16* result, i32* count) {
  const i32 n = *count;
  attrib request = MakeRequest(n, HW_KIND_ONE_CHAR);
  Record record(HW_RESULT_ONE_CHAR_BYTES);
  if (record.units == nullptr) {
    *count = 0;
    return QLogCode(kSource, __LINE__, "RecognizeSingleChar", QLOG_ERROR, QHWR_TAG_HW | QHWR_OUT_OF_MEMORY);
  }
  // Unit 0 holds the kind, unit 1 the number of candidates, and the codes start at unit 2.
  u16* codes = record.units + 2;
  // The kana case is settled in the record, before the copy below, so a promoted code also
  // survives a count of 1.
  if (_pfnHWRecognize(ink, &request, record.units) == 0) ChangeKanaCase(codes);
  u32 code = QHWR_OK;
  if (record.units[0] != HW_KIND_ONE_CHAR) {
    code = NothingRecognized(count);
  } else {
    // The smaller of found and wanted: 3 found for a count of 5 gives 3. A negative count gives a
    // negative k, which skips the loop and ends as nothing recognized.
    const i32 k = record.units[1] < n ? record.units[1] : n;
    *count = k;
    for (i32 i = 0; i < k; ++i) {
      result[2 * i] = codes[i];
      result[2 * i + 1] = 0;
    }
    if (k <= 0) code = NothingRecognized(count);
  }
  HWTransCands(result, _recomode, _nTransMode);
  return code;
}

// result gets one string per candidate rank: that candidate of every
// character of the row, then 0.
u32 RecognizeMultiChars(const u16* ink, u16* result, i32* count) {
  const i32 n = *count;
  // Checked first, since k below is capped by n and must be at least 1.
  if (n < 1) {
    *count = 0;
    return QLogCode(kSource, __LINE__, "RecognizeMultiChars", QLOG_ERROR, QHWR_TAG_HW | QHWR_OUT_OF_RANGE);
  }
  attrib request = MakeRequest(n, HW_KIND_ROW);
  Record record(HW_RESULT_ROW_BYTES);
  if (record.units == nullptr) {
    *count = 0;
    return QLogCode(kSource, __LINE__, "RecognizeMultiChars", QLOG_ERROR, QHWR_TAG_HW | QHWR_OUT_OF_MEMORY);
  }
  // Its value adds nothing: the record tells.
  _pfnHWRecognize(ink, &request, record.units);
  // Unit 1 is the number of characters (b), unit 2 the candidates per character (c); the matrix
  // follows the header, one character's candidates after another's.
  const u16* rec = record.units;
  const u32 b = rec[1];
  const u32 c = rec[2];
  // The matrix must lie inside the record and the row fit a result string.
  const bool whole =
      rec[0] == HW_KIND_ROW && b >= 1 && b <= HW_MAX_ROW_CHARS && c >= 1 && HW_ROW_HEADER_UNITS + b * c <= record.size;
  // A zero in the first cell means the first character has no best candidate, so the row counts as
  // empty.
  if (!whole || rec[HW_ROW_HEADER_UNITS] == 0) return NothingRecognized(count);
  const i32 k = static_cast<i32>(c) < n ? static_cast<i32>(c) : n;
  *count = k;
  u32 pos = 0;
  for (i32 cand = 0; cand < k; ++cand) {
    // Reads across characters: with b = 2 and c = 3, candidate 1 takes cells 1 and 4. Each string
    // fills b + 1 units with its 0.
    for (u32 j = 0; j < b; ++j) result[pos++] = rec[HW_ROW_HEADER_UNITS + j * c + static_cast<u32>(cand)];
    result[pos++] = 0;
  }
  return QHWR_OK;
}

// Puts want first: swapped with its place among the first ten, or pushed in.
void Promote(u16* codes, u16 want) {
  const u16 first = codes[0];
  for (i32 i = 1; i < kKanaCaseSpan; ++i) {
    if (codes[i] == want) {
      codes[i] = first;
      codes[0] = want;
      return;
    }
  }
  // Moves from the end so no code is overwritten before it is copied; the tenth one drops out.
  for (i32 i = kKanaCaseSpan - 1; i > 0; --i) codes[i] = codes[i - 1];
  codes[0] = want;
}

}  // namespace

void* _pRamBuff = nullptr;
u32 _nRamSize = 0;
// Both recognizers call the engine through this pointer without a null test, so it must point to a
// function.
HWRecognizeFn _pfnHWRecognize = HWRecognize;

u32 HCreateHWR() {
  // A repeated create drops the earlier work memory instead of leaking it.
  std::free(_pRamBuff);
  _pRamBuff = std::malloc(HW_RAM_SIZE);
  // Only the reference is cleared, the block is not freed here. This happens even if the
  // allocation failed, so a dictionary set earlier is no longer in force.
  _pMainDict = nullptr;
  _nMainDictSize = 0;
  if (_pRamBuff == nullptr) {
    _nRamSize = 0;
    return QLOG_CODE(kSource, QHWR_OUT_OF_MEMORY);
  }
  _nRamSize = HW_RAM_SIZE;
  return QHWR_OK;
}

void HCloseHWR() {
  std::free(_pRamBuff);
  // Nulling the pointer makes a second close, or a create after it, free nothing twice.
  _pRamBuff = nullptr;
  _nRamSize = 0;
}

u32 HSetRecogMode(const QHWRMode* pMode, i32 nMode) {
  if (pMode == nullptr) return QLOG_CODE(kSource, QHWR_TAG_HW | QHWR_NULL_POINTER);
  if (nMode == 0) return QLOG_CODE(kSource, QHWR_TAG_HW | QHWR_INVALID_ARGS);
  // A negative count clears the mode word but leaves _nTransMode as it was.
  if (nMode < 0) {
    _recomode = 0;
    return QHWR_OK;
  }
  // Both words are built in locals and stored after the loop. Bits add up over the modes, while
  // for trans the last matching mode wins.
  u32 bits = 0;
  u32 trans = _nTransMode;
  for (i32 i = 0; i < nMode; ++i) {
    const QHWRMode& m = pMode[i];
    if (m.lang == 0 || m.lang == 150) {
      if (m.type & 4) bits |= 0x200;
      if (m.type & 8) bits |= 0x400;
    }
    for (const LangBits& row : kLangBits) {
      if (row.lang == m.lang) bits |= row.bits;
    }
    // The option word is read as a whole value, not as bits.
    switch (m.type) {
      case 0x10000: bits |= 0x40; break;
      case 0x20000: bits |= 0x20; break;
      case 256: trans = 3; break;
      case 4: trans = 1; break;
      case 8: trans = 2; break;
      default: break;
    }
  }
  // Any of the four low bits widens to all six: language 104 alone gives 0x1, which becomes 0x3F.
  if (bits & 0xF) bits |= 0x3F;
  _recomode = bits;
  _nTransMode = trans;
  return QHWR_OK;
}

u32 HRecognize(u16* result, i32* ptype, i32* count) {
  if (result == nullptr || ptype == nullptr || count == nullptr) {
    return QLOG_CODE(kSource, QHWR_TAG_HW | QHWR_NULL_POINTER);
  }
  if (*count > MAX_RESULT_CANDS) *count = MAX_RESULT_CANDS;
  if (s_nPoints == 0) return QHWR_TAG_HW | QHWR_NO_INK;
  if (_pInkBuff == nullptr) return QLOG_CODE(kSource, QHWR_TAG_HW | QHWR_NULL_POINTER);
  // s_nPoints must stay below the buffer size, because the end marker is written at that index.
  if (s_nPoints < 0 || s_nPoints >= INK_BUFF_POINTS) return QLOG_CODE(kSource, QHWR_TAG_HW | QHWR_OUT_OF_RANGE);
  // Closes the ink for the engine without raising s_nPoints, so the marker is not counted as a
  // point.
  _pInkBuff[s_nPoints] = InkPoint{INK_END_X, -1};
  // The engine reads the API points as unsigned pairs; the markers become 0xFFFF.
  const u16* ink = reinterpret_cast<const u16*>(_pInkBuff);
  if (*ptype == 0) return RecognizeSingleChar(ink, result, count);
  if (*ptype == 1) return RecognizeMultiChars(ink, result, count);
  return QHWR_OK;
}

u32 HSetUserCharSet(const u16* codes, i32 n) {
  if (n < 0 || n > MAX_USER_CHARSET) return QLOG_CODE(kSource, QHWR_OUT_OF_RANGE);
  if (codes == nullptr && n > 0) return QLOG_CODE(kSource, QHWR_NULL_POINTER);
  // Runs after the checks, so refused arguments keep the old set, while a failed allocation below
  // leaves no set. codes must not point into the old set, which is freed here.
  HFreeUserCharSet();
  if (n == 0) return QHWR_OK;
  _pwHUserCharSet = static_cast<u16*>(std::malloc(static_cast<size_t>(n) * sizeof(u16)));
  if (_pwHUserCharSet == nullptr) return QLOG_CODE(kSource, QHWR_OUT_OF_MEMORY);
  QLIB_memcpy(_pwHUserCharSet, codes, static_cast<u32>(n) * sizeof(u16));
  _nHUserCharSet = n;
  return QHWR_OK;
}

u32 HFreeUserCharSet() {
  std::free(_pwHUserCharSet);
  _pwHUserCharSet = nullptr;
  _nHUserCharSet = 0;
  return QHWR_OK;
}

// Ranges include both ends. Digits (48 to 57) and 'A' (65) fall between them and give 0, while
// full-width letters such as 0xFF21 give 1.
i32 IsHSymbol(u16 code) {
  struct Range {
    u16 first;
    u16 last;
  };
  static const Range kSymbols[] = {
      {33, 47},   {58, 64},   {91, 96},         {123, 126},       {128, 140},       {143, 157},       {161, 191},
      {215, 215}, {247, 247}, {0x2010, 0x205E}, {0x20A0, 0x20B8}, {0x3001, 0x303F}, {0xFF01, 0xFFEE},
  };
  for (const Range& r : kSymbols) {
    if (code >= r.first && code <= r.last) return 1;
  }
  return 0;
}

i32 HIsUserSetSymbol(u16 code) try {
  QHWR_ENTER_READ_OR(-1);
  // Only symbols need the set: 'A' gives 1 at once, '+' (43) gives 1 only if the set holds it.
  // Busy gives -1, so test for 1 rather than for nonzero.
  if (!IsHSymbol(code)) return 1;
  for (i32 i = 0; i < _nHUserCharSet; ++i) {
    if (_pwHUserCharSet[i] == code) return 1;
  }
  return 0;
} catch (...) {
  return QHWRFailed<i32>(-1);
}

void ChangeKanaCase(u16* codes) {
  if (codes == nullptr) return;
  const u16 c = codes[0];
  // Only the best candidate decides, and the ink is measured only once it matches a kana of the
  // table. Tall ink led by 0x3063 promotes 0x3064; low ink led by 0x3064 promotes 0x3063.
  for (const u16 s : JSmallLetter) {
    if (c == s) {
      if (IsLargeInk()) Promote(codes, static_cast<u16>(s + 1));
      return;
    }
    if (c == s + 1) {
      if (!IsLargeInk()) Promote(codes, s);
      return;
    }
  }
}

u32 HWTransCands(u16*, u32, u32) { return QHWR_OK; }

u32 HLoadLangModel() { return QHWR_OK; }
