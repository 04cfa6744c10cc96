// Stroke-model wrapper. Recognition answers "nothing recognised" until the
// stroke-model engine is linked in; the user sets and states are complete.
#include "engine/rel/source/wrapper/qhwr_tavik.h"
#include <cstdlib>
#include "core/qlib.h"

namespace {

const char kSource[] = "wrapper/qhwr_tavik.cpp";

u16* _pwUserCharSet = nullptr;
i32 _nUserCharSet = 0;
u16* _pwUserVowelCharSet = nullptr;
i32 _nUserVowelCharSet = 0;
u32 g_nUnistrokeStateM = 0;

void free_set(u16*& set, i32& count) {
  std::free(set);
  set = nullptr;
  count = 0;
}

// Replaces the set with a copy of codes; the old set is gone even on failure.
u32 copy_set(u16*& set, i32& count, const u16* codes, i32 n, const char* function) {
  if (n < 1 || n > MAX_USER_CHARSET) return QLogCode(kSource, __LINE__, function, QLOG_ERROR, QHWR_OUT_OF_RANGE);
  if (codes == nullptr) return QLogCode(kSource, __LINE__, function, QLOG_ERROR, QHWR_NULL_POINTER);
  free_set(set, count);
  set = static_cast<u16*>(std::malloc(static_cast<size_t>(n) * sizeof(u16)));
  if (set == nullptr) return QLogCode(kSource, __LINE__, function, QLOG_ERROR, QHWR_OUT_OF_MEMORY);
  QLIB_memcpy(set, codes, static_cast<u32>(n) * sizeof(u16));
  count = n;
  return QHWR_OK;
}

}  // namespace

u32 _recomode = 0;

const u16 _latin1Symbol[32] = {
    0x20AC, 0x203B, 0x00B8, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x20B4, 0x2116, 0x0020, 0x0020, 0x201B, 0x2032, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0020, 0x0020, 0x0178,
};

u32 MCreateHWR() {
  // Forgets (does not free) the sets: Close has released them already.
  _pwUserCharSet = nullptr;
  _nUserCharSet = 0;
  _pwUserVowelCharSet = nullptr;
  _nUserVowelCharSet = 0;
  return QHWR_OK;
}

u32 MCloseHWR() { return QHWR_OK; }

u32 MSetRecogMode(const QHWRMode* pMode, i32 nMode) {
  if (pMode == nullptr) return QLOG_CODE(kSource, QHWR_TAG_TAVIK | QHWR_NULL_POINTER);
  if (nMode <= 0) return QLOG_CODE(kSource, QHWR_TAG_TAVIK | QHWR_INVALID_ARGS);
  _recomode = 0;
  return QHWR_OK;
}

u32 MRecognize(u16* result, i32* ptype, i32* count) {
  if (result == nullptr) return QLOG_CODE(kSource, QHWR_TAG_TAVIK | QHWR_NULL_POINTER);
  if (s_nPoints == 0) return QHWR_TAG_TAVIK | QHWR_NO_INK;
  _pInkBuff[s_nPoints] = InkPoint{INK_END_X, -1};
  if (*ptype == 0) return QHWR_TAG_TAVIK | QHWR_NOT_RECOGNIZED;
  if (*ptype != 1) return QHWR_OK;
  if (*count < 1) {
    QLogCode(kSource, __LINE__, "RecognizeSentence", QLOG_ERROR, QHWR_OUT_OF_RANGE);
    return QHWR_TAG_TAVIK | (*count == 0 ? QHWR_NOT_RECOGNIZED : QHWR_OUT_OF_RANGE);
  }
  *count = 0;
  return QHWR_TAG_TAVIK | QHWR_NOT_RECOGNIZED;
}

u32 MInkClear() { return QHWR_OK; }
u32 MAddPoint() { return QHWR_OK; }
u32 MEndStroke() { return QHWR_OK; }
u32 MLoadLangModel(u16, const u8*, u32) { return QHWR_OK; }
u32 MGetParam() { return QHWR_OK; }
u32 MSetParam(void*, i32) { return QHWR_OK; }
InkPoint* MGetInkBuff() { return _pInkBuff; }
i32 MGetInkPoints() { return s_nPoints; }

u32 MCheckWordInDict(const u16*) { return QHWR_TAG_TAVIK | QHWR_NOT_RECOGNIZED; }

u32 MSetUserCharSet(const u16* codes, i32 n) {
  const u32 r = copy_set(_pwUserCharSet, _nUserCharSet, codes, n, "MSetUserCharSet");
  if (r != QHWR_OK) return r;
  // Symbols the engine knows by an internal code are stored as that code.
  for (i32 i = 0; i < n; ++i) {
    for (u16 k = 0; k < 32; ++k) {
      if (_pwUserCharSet[i] == _latin1Symbol[k]) {
        _pwUserCharSet[i] = static_cast<u16>(0x80 + k);
        break;
      }
    }
  }
  return QHWR_OK;
}

u32 MFreeUserCharSet() {
  free_set(_pwUserCharSet, _nUserCharSet);
  return QHWR_OK;
}

u32 MSetUserVowelCharSet(const u16* codes, i32 n) {
  return copy_set(_pwUserVowelCharSet, _nUserVowelCharSet, codes, n, "MSetUserVowelCharSet");
}

u32 MFreeUserVowelCharSet() {
  free_set(_pwUserVowelCharSet, _nUserVowelCharSet);
  return QHWR_OK;
}

u32 MSetUnistrokeState(const u32* state) {
  if (state == nullptr) return QLOG_CODE(kSource, QHWR_TAG_TAVIK | QHWR_NULL_POINTER);
  g_nUnistrokeStateM = *state;
  return QHWR_OK;
}

u32 MGetUnistrokeState(u32* state) {
  if (state == nullptr) return QLOG_CODE(kSource, QHWR_TAG_TAVIK | QHWR_NULL_POINTER);
  *state = g_nUnistrokeStateM;
  return QHWR_OK;
}
