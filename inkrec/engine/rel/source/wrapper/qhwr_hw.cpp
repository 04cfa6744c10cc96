// Template-engine wrapper. Recognition answers "nothing recognised" until the
// template engine is linked in; mode word, work memory and user set are complete.
#include "engine/rel/source/wrapper/qhwr_hw.h"
#include <cstdlib>
#include "core/qlib.h"
#include "engine/rel/source/wrapper/qhwr_tavik.h"

namespace {

const char kSource[] = "wrapper/qhwr_hw.cpp";

u32 _nTransMode = 0;
u16* _pwHUserCharSet = nullptr;
i32 _nHUserCharSet = 0;

struct LangBits {
  i32 lang;
  u32 bits;
};
const LangBits kLangBits[] = {
    {103, 0x3},     {104, 0x1},     {105, 0x2},      {106, 0x80},     {107, 0xC},
    {108, 0x4},     {109, 0x8},     {111, 0x10},     {112, 0x40000},  {113, 0x80000},
    {114, 0x20000}, {127, 0x8000},  {130, 0x100},    {132, 0x7800},   {152, 0x100000},
    {153, 0x200000},
};

}  // namespace

void* _pRamBuff = nullptr;
u32 _nRamSize = 0;

u32 HCreateHWR() {
  std::free(_pRamBuff);
  _pRamBuff = std::malloc(HW_RAM_SIZE);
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
  _pRamBuff = nullptr;
  _nRamSize = 0;
}

u32 HSetRecogMode(const QHWRMode* pMode, i32 nMode) {
  if (pMode == nullptr) return QLOG_CODE(kSource, QHWR_TAG_HW | QHWR_NULL_POINTER);
  if (nMode == 0) return QLOG_CODE(kSource, QHWR_TAG_HW | QHWR_INVALID_ARGS);
  if (nMode < 0) {
    _recomode = 0;
    return QHWR_OK;
  }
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
  if (bits & 0xF) bits |= 0x3F;
  _recomode = bits;
  _nTransMode = trans;
  return QHWR_OK;
}

u32 HRecognize(u16* result, i32* ptype, i32* count) {
  if (result == nullptr) return QLOG_CODE(kSource, QHWR_TAG_HW | QHWR_NULL_POINTER);
  if (*count > MAX_RESULT_CANDS) *count = MAX_RESULT_CANDS;
  if (s_nPoints == 0) return QHWR_TAG_HW | QHWR_NO_INK;
  _pInkBuff[s_nPoints] = InkPoint{INK_END_X, -1};
  if (*ptype == 1 && *count < 1) {
    return QLogCode(kSource, __LINE__, "RecognizeMultiChars", QLOG_ERROR, QHWR_TAG_HW | QHWR_OUT_OF_RANGE);
  }
  if (*ptype != 0 && *ptype != 1) return QHWR_OK;
  *count = 0;
  return QHWR_TAG_HW | QHWR_NOT_RECOGNIZED;
}

u32 HSetUserCharSet(const u16* codes, i32 n) {
  if (n < 0 || n > MAX_USER_CHARSET) return QLOG_CODE(kSource, QHWR_OUT_OF_RANGE);
  if (codes == nullptr && n > 0) return QLOG_CODE(kSource, QHWR_NULL_POINTER);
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
