// Stroke-model wrapper: ink conversion, recognition into the API's result
// buffer, and the sets and states the API keeps in this engine.
#include "engine/rel/source/wrapper/qhwr_tavik.h"

#include <cstdlib>
#include <cstring>

#include "core/cand_list.h"
#include "core/engine_state.h"
#include "core/qlib.h"
#include "core/work_memory.h"
#include "core/zel_dict.h"
#include "driver/zel_entry.h"
#include "engine/rel/source/wrapper/engine_call.h"

namespace {

const char kSource[] = "wrapper/qhwr_tavik.cpp";

constexpr u16 kGestureOut = 16;
constexpr i32 kSentencePositions = 20;
constexpr i32 kMaxZelStrokes = 98;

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

bool IsMarker(InkPoint p, i16 y) { return p.x == INK_END_X && p.y == y; }

// True when the ink's ended strokes hold more than the engine's ink takes
// (98 strokes, 2,500 points): read without the rest, a line would pass for
// read whole.
bool InkOverflows(const InkPoint* ink, i32 slots) {
  i32 strokes = 0;
  i32 points = 0;
  i32 ended = 0;
  for (i32 i = 0; i < slots; ++i) {
    if (!IsMarker(ink[i], 0)) {
      ++points;
    } else if (i > 0) {
      ++strokes;
      ended = points;
    }
  }
  return strokes > kMaxZelStrokes || ended > kZelMaxPoints;
}

// Writes the list's first candidates, at most *count, as {code, 0} pairs;
// *count becomes the number written. The engine hands out no empty slot.
u32 DeliverChars(const RCRESULT& list, u16* result, i32* count) {
  const i32 k = ListCount(&list) < *count ? ListCount(&list) : *count;
  *count = k > 0 ? k : 0;
  for (i32 i = 0; i < *count; ++i) {
    result[2 * i] = list.cand[i].code;
    result[2 * i + 1] = 0;
  }
  return *count > 0 ? QHWR_OK : (QHWR_TAG_TAVIK | QHWR_NOT_RECOGNIZED);
}

// One character read as 20 candidates are, whatever the count asked: the
// first ones asked are handed over, so the first answer is the same for
// every count, as on the mixed lines.
i32 RecognizeOneChar(const ZelInk* ink, RCRESULT* list) {
  const WeighEveryCandidate every(&_zelRC);
  return zelRecognizeOneChar(&_zelRC, ink, list);
}

u32 RecognizeChar(u16* result, i32* count) {
  if (!RecognizeOneChar(&_zelInk, &_zelRes)) return QHWR_TAG_TAVIK | QHWR_NOT_RECOGNIZED;
  if (_zelRes.nCand > kMaxCands) _zelRes.nCand = kMaxCands;
  if ((_recomode & RM_GESTURE) && _zelRes.cand[0].code == 1) _zelRes.cand[0].code = kGestureOut;
  return DeliverChars(_zelRes, result, count);
}

u32 RecognizeSentence(u16* result, i32* count) {
  if (*count < 1) {
    QLogCode(kSource, __LINE__, "RecognizeSentence", QLOG_ERROR, QHWR_OUT_OF_RANGE);
    return QHWR_TAG_TAVIK | (*count == 0 ? QHWR_NOT_RECOGNIZED : QHWR_OUT_OF_RANGE);
  }
  // Strings are not recognised with Vietnamese.
  if (_zelRC.nEuroLang1 & kEuroLang1Vietnamese) return QHWR_TAG_TAVIK | QHWR_NOT_RECOGNIZED;
  if (*count > kSentencePositions) *count = kSentencePositions;
  // Language id 23 is read as id 22 in strings.
  if (_zelRC.nEuroLang1 & (1u << 22)) _zelRC.nEuroLang1 = (_zelRC.nEuroLang1 & ~(1u << 22)) | (1u << 21);
  auto* pos = static_cast<RCRESULT*>(std::calloc(kSentencePositions, sizeof(RCRESULT)));
  if (pos == nullptr)
    return QLogCode(kSource, __LINE__, "RecognizeSentence", QLOG_ERROR, QHWR_TAG_TAVIK | QHWR_OUT_OF_MEMORY);
  i32 n = static_cast<u16>(zelRecognizeSentence(&_zelRC, &_zelInk, pos, kSentencePositions));
  if (n > kSentencePositions) n = kSentencePositions;
  if (n > 0 && (_recomode & RM_GESTURE) && pos[0].cand[0].code == 1) {
    std::memset(&pos[0], 0, sizeof pos[0]);
    pos[0].nCand = 1;
    pos[0].cand[0].code = kGestureOut;
  }
  WriteSentenceStrings(pos, n, result, count);
  std::free(pos);
  return *count == 0 ? (QHWR_TAG_TAVIK | QHWR_NOT_RECOGNIZED) : QHWR_OK;
}

}  // namespace

void WriteSentenceStrings(const RCRESULT* pos, i32 n, u16* result, i32* count) {
  if (n <= 0) {
    *count = 0;
    return;
  }
  // Every string takes one candidate of each position, so there are as many
  // strings as the shortest list has candidates.
  i32 m = *count;
  for (i32 p = 0; p < n; ++p) {
    if (ListCount(&pos[p]) < m) m = ListCount(&pos[p]);
  }
  *count = m;
  u16* out = result;
  for (i32 k = 0; k < m; ++k) {
    for (i32 p = 0; p < n && pos[p].cand[k].code != 0; ++p) *out++ = pos[p].cand[k].code;
    *out++ = 0;
  }
}

RCCONTEXT _zelRC;
ZelInk _zelInk;
RCRESULT _zelRes;
u32 _recomode = 0;
u32 g_nUnistrokeStateM = 0;

u32 ConvertInkToZelInk(const InkPoint* ink, ZelInk* z) {
  if (ink == nullptr || z == nullptr) return QHWR_NULL_POINTER;
  z->nStrokes = 0;
  z->nPoints = 0;
  z->strokeStart[0] = 0;
  i32 p = 0;
  // The API buffer holds INK_BUFF_POINTS slots; a missing end marker stops there.
  for (i32 i = 0; i < INK_BUFF_POINTS; ++i) {
    const InkPoint slot = ink[i];
    if (IsMarker(slot, -1)) break;
    if (IsMarker(slot, 0)) {
      if (i > 0 && z->nStrokes < kMaxZelStrokes) {
        z->strokeStart[z->nStrokes + 1] = static_cast<u16>(p);
        z->nPoints = static_cast<u16>(p);
        ++z->nStrokes;
      }
      continue;
    }
    if (p < kZelMaxPoints) {
      z->points[p] = {static_cast<u16>(slot.x), static_cast<u16>(slot.y)};
      ++p;
    }
  }
  return QHWR_OK;
}

u32 MCreateHWR() {
  // A set given while no engine existed is dropped here, not leaked.
  free_set(_pwUserCharSet, _nUserCharSet);
  free_set(_pwUserVowelCharSet, _nUserVowelCharSet);
  return QHWR_OK;
}

u32 MCloseHWR() { return static_cast<u32>(zelCloseAllDict()); }

u32 MSetRecogMode(const QHWRMode* pMode, i32 nMode) {
  if (pMode == nullptr) return QLOG_CODE(kSource, QHWR_TAG_TAVIK | QHWR_NULL_POINTER);
  if (nMode == 0) return QLOG_CODE(kSource, QHWR_TAG_TAVIK | QHWR_INVALID_ARGS);
  if (ConvertTavikMode(pMode, &_recomode, nMode) == QHWR_OUT_OF_MEMORY) {
    return QLOG_CODE(kSource, QHWR_TAG_TAVIK | QHWR_OUT_OF_MEMORY);
  }
  return QHWR_OK;
}

u32 MRecognize(u16* result, i32* ptype, i32* count) {
  if (result == nullptr || ptype == nullptr || count == nullptr) {
    return QLOG_CODE(kSource, QHWR_TAG_TAVIK | QHWR_NULL_POINTER);
  }
  if (s_nPoints == 0) return QHWR_TAG_TAVIK | QHWR_NO_INK;
  if (_pInkBuff == nullptr || s_nPoints < 0 || s_nPoints >= INK_BUFF_POINTS)
    return QLOG_CODE(kSource, QHWR_TAG_TAVIK | QHWR_OUT_OF_RANGE);
  _pInkBuff[s_nPoints] = InkPoint{INK_END_X, -1};
  _zelRC.nCand = static_cast<u16>(*count & 0xFFFF);
  std::memset(&_zelInk, 0, sizeof _zelInk);
  ConvertInkToZelInk(_pInkBuff, &_zelInk);
  zelSetRecogMode(_recomode);
  if ((*ptype == 0 || *ptype == 1) && InkOverflows(_pInkBuff, s_nPoints)) {
    // As an unread string does, no string is delivered.
    if (*ptype == 1) *count = 0;
    return QHWR_TAG_TAVIK | QHWR_NOT_RECOGNIZED;
  }
  if (*ptype != 0 && *ptype != 1) return QHWR_OK;
  ZEL_ClearNoMemory();
  const u32 r = *ptype == 0 ? RecognizeChar(result, count) : RecognizeSentence(result, count);
  // A recogniser that went on without memory it asked for read less than
  // the ink holds: its answer is no reading.
  if (ZEL_RanOutOfMemory()) return QLOG_CODE(kSource, QHWR_TAG_TAVIK | QHWR_OUT_OF_MEMORY);
  return r;
}

u32 MInkClear() {
  std::memset(&_zelRes, 0, sizeof _zelRes);
  return QHWR_OK;
}

u32 MAddPoint() { return QHWR_OK; }
u32 MEndStroke() { return QHWR_OK; }
u32 MLoadLangModel(u16, const u8*, u32) { return QHWR_OK; }
u32 MGetParam() { return QHWR_OK; }
u32 MSetParam(void*, i32) { return QHWR_OK; }
InkPoint* MGetInkBuff() { return _pInkBuff; }
i32 MGetInkPoints() { return s_nPoints; }

u32 MCheckWordInDict(const u16* word) {
  return zelCheckWordInDict(&_zelRC, word) ? QHWR_OK : (QHWR_TAG_TAVIK | QHWR_NOT_RECOGNIZED);
}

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

u32 PostSingleRecoByTavik(u16* result, void*, i32* count, i32 nStrokes, const ZelInk* ink) try {
  // It runs the recogniser, whose working state a running call may be using.
  QHWR_ENTER();
  if (result == nullptr || count == nullptr || ink == nullptr) {
    return QLOG_CODE(kSource, QHWR_TAG_TAVIK | QHWR_NULL_POINTER);
  }
  RCRESULT local;
  std::memset(&local, 0, sizeof local);
  ZEL_ClearNoMemory();
  const i32 read = RecognizeOneChar(ink, &local);
  if (ZEL_RanOutOfMemory()) return QLOG_CODE(kSource, QHWR_TAG_TAVIK | QHWR_OUT_OF_MEMORY);
  if (!read || ListCount(&local) == 0) return QHWR_OK;
  const CandEntry& top = local.cand[0];
  const bool shortInk = top.distance < 400 && (nStrokes == 2 || nStrokes == 3) && top.code != 'm';
  const bool loneDot = ListCount(&local) == 1 && top.code == '.';
  if (!shortInk && nStrokes != 1 && !loneDot) return QHWR_OK;
  if (*count > 0) std::memset(result, 0, static_cast<size_t>(*count) * 4);
  DeliverChars(local, result, count);
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_TAG_TAVIK | QHWR_OUT_OF_MEMORY);
}
