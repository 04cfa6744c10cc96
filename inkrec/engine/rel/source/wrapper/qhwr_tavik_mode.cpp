// The API's language list turned into the stroke-model engine's mode words
// and European language masks.
#include "engine/rel/source/wrapper/qhwr_tavik.h"

namespace {

const char kSource[] = "wrapper/qhwr_tavik.cpp";

// Id k sits on bit k - 1, so that the readers' bits agree: id 22 is bit 21,
// id 29 (dotless i) bit 28, Vietnamese (id 30) bit 29. Bit 15 is nobody's;
// id 16 takes bit 30, the one bit the letter tables use that no other id has.
constexpr std::array<EuroLangBit, 31> MakeLang1() {
  std::array<EuroLangBit, 31> t{};
  for (u32 id = 1; id <= 30; ++id) t[id - 1] = {id, 1u << (id - 1)};
  t[15] = {16, 0x40000000};
  t[30] = {31, 0x7FFFFFFF};
  return t;
}

constexpr std::array<EuroLangBit, 23> MakeLang2() {
  std::array<EuroLangBit, 23> t{};
  for (u32 id = 32; id <= 53; ++id) t[id - 32] = {id, 1u << (id - 32)};
  t[22] = {54, 0x7FFFFFFF};
  return t;
}

// Options of the Korean id: each bit may come with any other.
constexpr u32 kKoreanOptions[][2] = {
    {0x100, 0x20},        {0x200, 0x10},      {0x80000, 0x20000010}, {0x400, 0x1},
    {0x1000, 0x10000000}, {0x800, 0x1000000}, {0x10, 0x400000},      {0x20, 0x800000},
};

// Ids that add one fixed bit to the mode word.
constexpr u32 kRecModeBits[][2] = {
    {112, 0x4000000}, {113, 0x80000000}, {115, 0x40000}, {116, 0x200000}, {117, 0x80000},
    {118, 0x4000},    {119, 0x8000},     {127, 0x400},   {129, 0x20000},  {130, 0x100},
    {132, 0x200},     {133, 0x800},      {136, 0x4300},  {137, 0x100000}, {138, 0x10000},
};

constexpr u32 kMixModeBits[][2] = {{122, 0x4}, {134, 0x1}, {151, 0x400}};

u32 CaseBits(u32 type) { return ((type & 4) ? RM_UPPER : 0u) | ((type & 8) ? RM_LOWER : 0u); }

}  // namespace

const std::array<EuroLangBit, 31> _EuroLang1Tbl = MakeLang1();
const std::array<EuroLangBit, 23> _EuroLang2Tbl = MakeLang2();

void SetEuroLang(u32 id) {
  for (const EuroLangBit& row : _EuroLang1Tbl) {
    if (row.id == id) _zelRC.nEuroLang1 |= row.bits;
  }
  for (const EuroLangBit& row : _EuroLang2Tbl) {
    if (row.id == id) _zelRC.nEuroLang2 |= row.bits;
  }
}

u32 ConvertTavikMode(const QHWRMode* pMode, u32* out, i32 nMode) {
  if (nMode > 0 && pMode == nullptr) return QLOG_CODE(kSource, QHWR_OUT_OF_MEMORY);
  _zelRC.nEuroLang1 = 0;
  _zelRC.nEuroLang2 = 0;
  u32 rec = 0, mix = 0;
  for (i32 i = 0; i < nMode; ++i) {
    const i32 lang = pMode[i].lang;
    const u32 type = static_cast<u32>(pMode[i].type);
    rec |= RM_UNICODE;
    bool known = false;
    if (lang == 0 || lang == 150) {
      rec |= CaseBits(type);
      known = true;
    } else if (lang == 101) {
      for (const auto& o : kKoreanOptions) {
        if (type & o[0]) rec |= o[1];
      }
      known = true;
    } else if (lang == 131) {
      if (type & 0x40000)
        mix |= 0x2;
      else
        rec |= RM_EXTSYMBOL;
      known = true;
    }
    for (const auto& b : kRecModeBits) {
      if (static_cast<u32>(lang) == b[0]) {
        rec |= b[1];
        known = true;
      }
    }
    for (const auto& b : kMixModeBits) {
      if (static_cast<u32>(lang) == b[0]) {
        mix |= b[1];
        known = true;
      }
    }
    if (!known) {
      rec |= CaseBits(type);
      SetEuroLang(static_cast<u32>(lang));
    }
  }
  if (out) *out = rec;
  _zelRC.nRecMode = rec;
  _zelRC.nMixMode = mix;
  _zelRC.reserved1 = 0;
  _zelRC.reserved2 = 0;
  return QHWR_OK;
}
