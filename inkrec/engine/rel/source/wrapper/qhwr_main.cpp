// The QHWR API: life cycle, ink buffer, attributes, recognition dispatch,
// dictionaries, language models and parameters.
#include "engine/rel/source/wrapper/qhwr_main.h"
#include <cstdlib>
#include "core/engine_state.h"
#include "core/le_read.h"
#include "core/qlib.h"
#include "engine/rel/source/wrapper/engine_call.h"
#include "engine/rel/source/wrapper/extramodule.h"
#include "engine/rel/source/wrapper/qhwr_hw.h"
#include "engine/rel/source/wrapper/qhwr_tavik.h"

namespace {

const char kSource[] = "wrapper/qhwr_main.cpp";
const char kRevision[] = "QHWR ver3.31.2495";

// Create sets this as its last step and Close clears it; QHWRecognize and QHWRCheckWordInDict
// refuse to work while it is 0. The ink calls test _pInkBuff instead.
i16 _bInitiallizedEngine = 0;
// Owned here and only lent to the caller through pwResult: the next QHWRecognize that passes its
// first checks, or QHWRClose, frees it.
u16* _pResultBuff = nullptr;
u32 _nResultUnits = 0;  // size of the result buffer in UTF-16 units
u16 s_wRotation = 0;    // parameter 7; recognition does not read it

#define TRACE(...) QLOG_AT(kSource, QLOG_INFO, __VA_ARGS__)
#define FAIL(code) QLOG_CODE(kSource, (code))

// The size goes to 0 together with the pointer, because trace_result trusts _nResultUnits as its
// bound.
void release_result() {
  std::free(_pResultBuff);
  _pResultBuff = nullptr;
  _nResultUnits = 0;
}

// The block belongs to the caller, so its pointer is dropped and not freed.
void forget_dict() {
  _pMainDict = nullptr;
  _nMainDictSize = 0;
  _bIsQDF = 0;
}

// Logs every candidate of the fresh result, never reading past its buffer.
void trace_result(i32 count) {
  // p is the start of the current candidate in units. One-character answers are {code, 0} pairs,
  // so p runs 0, 2, 4; row strings are packed end to end, so a three-code string moves p by 4.
  u32 p = 0;
  for (i32 i = 0; i < count && p < _nResultUnits; ++i) {
    const u16* cand = _pResultBuff + p;
    TRACE("pResult[%d]: 0x%08x\n", i, QLogAddr(cand));
    u32 len = 0;
    while (p + len < _nResultUnits && cand[len] != 0) ++len;
    // A run of more than 20 codes is no candidate, so the walk stops there.
    if (len > static_cast<u32>(MAX_RESULT_CHARS)) return;
    QLogPrintf("\t");
    for (u32 k = 0; k < len; ++k) QLogPrintf("0x%04x, ", static_cast<u32>(cand[k]));
    QLogPrintf("\n");
    p += len + 1;
  }
}

}  // namespace

extern "C" {

u32 QHWRCreate() try {
  QHWR_ENTER();
  TRACE("Create, Version:%s\n", kRevision);
  // The ink buffer marks a living engine: a second Create changes nothing and keeps the ink,
  // attributes and result.
  if (_pInkBuff != nullptr) return QHWR_OK;
  s_nPoints = 0;
  _pInkBuff = static_cast<InkPoint*>(std::calloc(INK_BUFF_POINTS, sizeof(InkPoint)));
  if (_pInkBuff == nullptr) {
    return QLogCode(kSource, __LINE__, "InitInternalVariable", QLOG_ERROR, QHWR_OUT_OF_MEMORY);
  }
  _sizeRate = 40;
  _rtWritingArea = InkRect{0, 0, 100, 100};
  _attribute = QHWRAttribute{};
  // The single | makes both creators run even if the first reports an error. MCreateHWR also drops
  // user sets given before Create, so sets have to be given after it.
  const u32 result = MCreateHWR() | HCreateHWR();
  if (result != QHWR_OK) {
    // A half-made engine is undone, so that a later Create can try again.
    HCloseHWR();
    std::free(_pInkBuff);
    _pInkBuff = nullptr;
    return QHWR_OUT_OF_MEMORY;
  }
  _bInitiallizedEngine = 1;
  return result;
} catch (...) {
  // An exception must not cross the C interface, so the function-level try turns it into a return
  // value.
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// Works without a living engine too, since each release copes with null. Pointers got from
// QHWRecognize or zelHwrGetInkBuff are dead afterwards.
u32 QHWRClose() try {
  QHWR_ENTER();
  TRACE("Close\n");
  release_result();
  // This call frees by the current _nEngineType alone, which is why the two direct calls below
  // follow it.
  QHWRFreeUserCharSet();
  QHWRFreeUserVowelCharSet();
  // The engine type may have changed since a set was made: free both.
  MFreeUserCharSet();
  HFreeUserCharSet();
  TRACE("Close Tavik\n");
  MCloseHWR();
  forget_dict();
  TRACE("Close HW\n");
  HCloseHWR();
  if (_pInkBuff != nullptr) {
    TRACE("Close Ink\n");
    std::free(_pInkBuff);
    _pInkBuff = nullptr;
  }
  s_nPoints = 0;
  // Lets go of the caller's variables. After a new Create, QHWRecognize answers QHWR_NULL_POINTER
  // until attributes are set again.
  _attribute = QHWRAttribute{};
  _bInitiallizedEngine = 0;
  TRACE("End of Close\n");
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRSetAttribute(i32* ptype, QHWRMode* pMode, i32 nMode, i32* pCands) try {
  QHWR_ENTER();
  TRACE("SetAttribute\n");
  // A refused list leaves the attributes in force.
  if (nMode < 1) return FAIL(QHWR_INVALID_ARGS);
  if (ptype == nullptr || pMode == nullptr || pCands == nullptr) return FAIL(QHWR_NULL_POINTER);
  TRACE("ptype: %d, pMode:0x%08x, nMode:%d, pCands:%d\n", *ptype, QLogAddr(pMode), nMode, *pCands);
  // Reads all nMode entries, so the array must really be that long.
  for (i32 i = 0; i < nMode; ++i) {
    TRACE("pMode[%d] lang:%d, type:0x%08x\n", i, pMode[i].lang, static_cast<u32>(pMode[i].type));
  }
  // Keeps the addresses and not the values: QHWRecognize reads *ptype and *pCands afresh at each
  // call.
  _attribute = QHWRAttribute{ptype, pMode, nMode, pCands};
  // The engines are chosen here once. A later change of *ptype is seen by QHWRecognize but does
  // not choose again.
  _nEngineType = GetEngineType(ptype, pMode, nMode);
  u32 result = QHWR_OK;
  // From here a failure is reported but not rolled back: _attribute and _nEngineType already hold
  // the new choice. With neither engine bit set, no mode is passed on and the answer is QHWR_OK.
  if (_nEngineType & ENGINE_TAVIK) result = MSetRecogMode(pMode, nMode);
  if (_nEngineType & ENGINE_HW) result |= HSetRecogMode(pMode, nMode);
  return result;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRAddPoint(i16 x, i16 y) try {
  QHWR_ENTER();
  TRACE("%d, %d\n", static_cast<i32>(x), static_cast<i32>(y));
  if (_pInkBuff == nullptr) return FAIL(QHWR_OUT_OF_MEMORY);
  // Two slots stay free behind each point, for the stroke end and the ink end. With 2,600 slots
  // the last point is taken at count 2597 and makes it 2598; the stroke end then fills slot 2598,
  // and MRecognize puts its ink-end marker in slot 2599. Negative values are refused because x -1
  // marks an end.
  if (s_nPoints > INK_BUFF_POINTS - 3 || x < 0 || y < 0) return FAIL(QHWR_OUT_OF_RANGE);
  _pInkBuff[s_nPoints++] = InkPoint{x, y};
  return MAddPoint();
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWREndStroke() try {
  QHWR_ENTER();
  TRACE("-1, 0\n");
  if (s_nPoints > INK_BUFF_POINTS - 2) return FAIL(QHWR_OUT_OF_RANGE);
  // A stroke end cannot open the ink; this case is answered without a log entry.
  if (s_nPoints == 0 || _pInkBuff == nullptr) return QHWR_NO_INK;
  _pInkBuff[s_nPoints++] = InkPoint{INK_END_X, 0};
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRInkClear() try {
  QHWR_ENTER();
  TRACE("Clear\n");
  // The count is reset before the buffer is checked, so it is 0 even when the call reports a null
  // pointer.
  s_nPoints = 0;
  if (_pInkBuff == nullptr) return FAIL(QHWR_NULL_POINTER);
  QLIB_memset(_pInkBuff, 0, sizeof(InkBuff));
  return MInkClear();
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRecognize(u16** pwResult) try {
  QHWR_ENTER();
  if (!_bInitiallizedEngine) {
    QLOG_AT(kSource, QLOG_ERROR, "not Initiallized\n");
    return QHWR_NOT_INITIALIZED;
  }
  if (pwResult == nullptr) return FAIL(QHWR_NULL_POINTER);
  TRACE("pwResult:0x%08x\n", QLogAddr(pwResult));
  if (_pResultBuff != nullptr) {
    // The caller's variable is read here, so it must be initialised. If it still holds the old
    // buffer it is nulled first, so that an early return below leaves no dangling pointer in it.
    if (*pwResult == _pResultBuff) *pwResult = nullptr;
    release_result();
  }
  if (_attribute.ptype == nullptr || _attribute.pMode == nullptr || _attribute.pCands == nullptr) {
    return FAIL(QHWR_NULL_POINTER);
  }
  if (_attribute.nMode < 1) return FAIL(QHWR_INVALID_ARGS);
  // The type lives in the caller's variable and may have changed since QHWRSetAttribute, so it is
  // checked at each call.
  const i32 type = *_attribute.ptype;
  if (type != 0 && type != 1) return FAIL(QHWR_INVALID_ARGS);

  // The wanted count is clamped, so the buffer size is small and exact.
  i32 n = *_attribute.pCands;
  // The delivered count is written back to this same variable. If 10 were asked and 3 delivered,
  // the next call asks for 3 unless the caller sets it again; a 0 left there becomes 1.
  if (n < 1) n = 1;
  if (n > MAX_RESULT_CANDS) n = MAX_RESULT_CANDS;
  // A one-character candidate takes a code and a 0, a row takes up to 20 codes and a 0: 30
  // candidates need 60 or 630 units.
  const u32 units = static_cast<u32>(n) * (type == 0 ? 2u : static_cast<u32>(MAX_RESULT_CHARS + 1));
  _pResultBuff = static_cast<u16*>(std::calloc(units, sizeof(u16)));
  if (_pResultBuff == nullptr) return FAIL(QHWR_OUT_OF_MEMORY);
  _nResultUnits = units;

  // Clears the stroke engine's last candidate list, not the ink.
  MInkClear();
  i32 count = n;
  u32 result = QHWR_OK;
  if (_nEngineType & ENGINE_TAVIK) result = MRecognize(_pResultBuff, _attribute.ptype, &count);
  if (_nEngineType & ENGINE_HW) {
    // The first engine may have lowered the count, so the second is again offered the full n. It
    // gets the same buffer, which has room for exactly n candidates.
    if (count < n) count = n;
    // The tags keep the engines apart in the joined status, but low codes merge: 1 and 2 would
    // read as 3.
    result |= HRecognize(_pResultBuff, _attribute.ptype, &count);
  }
  *_attribute.pCands = count;
  *pwResult = _pResultBuff;
  TRACE("result: 0x%08x, _attribute.pCands:%d\n", result, count);
  trace_result(count);
  return result;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// Stroke ends count as points: three points and QHWREndStroke give 4. The ink-end marker is not
// counted.
u32 QHWRGetInkCount(i32* count) try {
  QHWR_ENTER_READ();
  TRACE("inkcount:0x%08x\n", QLogAddr(count));
  if (count == nullptr) return FAIL(QHWR_NULL_POINTER);
  *count = s_nPoints;
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRGetInkPoint(i32* x, i32* y, i32 index) try {
  QHWR_ENTER_READ();
  TRACE("x:0x%08x, y:0x%08x, index:%d\n", QLogAddr(x), QLogAddr(y), index);
  if (x == nullptr || y == nullptr) return FAIL(QHWR_NULL_POINTER);
  // A stroke end is a valid index and comes back as x -1, y 0.
  if (index < 0 || index >= s_nPoints || _pInkBuff == nullptr) return FAIL(QHWR_OUT_OF_RANGE);
  *x = _pInkBuff[index].x;
  *y = _pInkBuff[index].y;
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// The caller's slots must carry their own {-1, 0} after each stroke, since ConvertInkToZelInk
// counts a stroke only when it meets that marker.
u32 QHWRSetInkBuff(const InkPoint* points, i32 n) try {
  QHWR_ENTER();
  TRACE("pInkBuff:0x%08x, nPoints:%d\n", QLogAddr(points), n);
  if (points == nullptr) return FAIL(QHWR_NULL_POINTER);
  if (_pInkBuff == nullptr) return FAIL(QHWR_OUT_OF_MEMORY);
  // The last slot stays free for the ink-end marker.
  if (n < 0 || n > INK_BUFF_POINTS - 1) return FAIL(QHWR_OUT_OF_RANGE);
  // The buffer is wiped before the copy, so points must not lie in the buffer that
  // zelHwrGetInkBuff hands out.
  QLIB_memset(_pInkBuff, 0, sizeof(InkBuff));
  QLIB_memcpy(_pInkBuff, points, static_cast<u32>(n) * sizeof(InkPoint));
  s_nPoints = n;
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRSetWritingArea(i32 left, i32 top, i32 right, i32 bottom, i32 sizeRate) try {
  QHWR_ENTER();
  TRACE("left:%d, top:%d, right:%d, bottom:%d, sizeRate:%d\n", left, top, right, bottom, sizeRate);
  // A refused size rate leaves the old area in force too.
  if (sizeRate < 1 || sizeRate > 99) return FAIL(QHWR_OUT_OF_RANGE);
  _rtWritingArea =
      InkRect{static_cast<i16>(top), static_cast<i16>(left), static_cast<i16>(right), static_cast<i16>(bottom)};
  _sizeRate = sizeRate;
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// Hands out a pointer to a constant string, which the caller must not free or change.
u32 QHWRGetRevision(const char** text) try {
  QHWR_ENTER_READ();
  if (text == nullptr) return FAIL(QHWR_NULL_POINTER);
  *text = kRevision;
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// 0 is no engine's type: the answer to another thread while a call runs.
u32 QHWREngineType() try {
  QHWR_ENTER_READ_OR(0u);
  return _nEngineType;
} catch (...) {
  return QHWRFailed<u32>(0u);
}

InkPoint* zelHwrGetInkBuff() try {
  // A null answer can mean that no engine exists or that another thread is inside it.
  QHWR_ENTER_READ_OR(nullptr);
  return _pInkBuff;
} catch (...) {
  return QHWRFailed<InkPoint*>(nullptr);
}

// Counts the codes from slot 2 up to a 0 or through slot 19, so the answer is 0 to 18: with the
// first 0 in slot 5 it is 3. Unless a 0 comes sooner, the buffer must hold 20 units. Other types
// leave *count untouched.
u32 QHWRGetResInfo(i32 type, const u16* buffer, i32* count) try {
  QHWR_ENTER_READ();
  if (type != 0) return QHWR_OK;
  if (buffer == nullptr || count == nullptr) return FAIL(QHWR_NULL_POINTER);
  i32 n = 0;
  while (2 + n <= 19 && buffer[2 + n] != 0) ++n;
  *count = n;
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRGetResultInfo() try {
  QHWR_ENTER_READ();
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRSetParam(i32 type, void* param) try {
  QHWR_ENTER();
  TRACE("type:%d, pParam:0x%08x\n", type, QLogAddr(param));
  // Unknown types are accepted with QHWR_OK, as is a null param for 7, 8, 10 and 11, which then
  // change nothing.
  switch (type) {
    case 7:
      if (param != nullptr) s_wRotation = *static_cast<const u16*>(param);
      return QHWR_OK;
    case 8:
      if (param != nullptr) {
        const u32 level = *static_cast<const u32*>(param);
        // Set before the trace, so the new level already governs that line.
        QLogSetLevel(level);
        TRACE("log:%d\n", static_cast<i32>(level));
      }
      return QHWR_OK;
    // Here param is the callback itself and not a pointer to a value, so null is passed on too.
    case 9: QLogSetCallback(reinterpret_cast<QLogCallback>(param)); return QHWR_OK;
    case 10:
      if (param != nullptr) {
        const auto* p = static_cast<const QHWRLogBufferParam*>(param);
        QLogSetBuffer(p->block, p->size);
      }
      return QHWR_OK;
    case 11:
      if (param != nullptr) {
        const auto* p = static_cast<const QHWRWorkMemParam*>(param);
        TRACE("pBuffer:0x%08x, size:%d\n", QLogAddr(p->buffer), p->size);
        // The values are only logged: MSetParam ignores both.
        MSetParam(p->buffer, p->size);
      }
      return QHWR_OK;
    case 27:
      // Without the Tavik bit the state is dropped and QHWR_OK returned, so attributes have to be
      // set first.
      if (_nEngineType & ENGINE_TAVIK) return MSetUnistrokeState(static_cast<const u32*>(param));
      return QHWR_OK;
    default: return QHWR_OK;
  }
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRGetParam(i32 type, void* param) try {
  QHWR_ENTER_READ();
  TRACE("type:%d, pParam:0x%08x\n", type, QLogAddr(param));
  if (type == 7) return MGetParam();
  // When the Tavik bit is missing, param stays unwritten although the answer is QHWR_OK.
  if (type == 27 && (_nEngineType & ENGINE_TAVIK)) return MGetUnistrokeState(static_cast<u32*>(param));
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// Reads the caller's block alone, so it needs no turn in the engine.
i32 IsQDF(const u8* block, u32 size) try {
  // The length is tested before the four tag bytes are read, so a shorter block is never read past
  // its end.
  return block != nullptr && size >= 4 && QLIB_strncmp(block, reinterpret_cast<const u8*>("QDWR"), 4) == 0;
} catch (...) {
  return QHWRFailed<i32>(0);
}

// Keeps the caller's pointer without copying, so the block must stay alive until another is loaded
// or QHWRClose runs. The user block is only logged.
u32 QHWRLoadDict(const u8* main, u32 mainSize, const u8* user) try {
  QHWR_ENTER();
  TRACE("pMain:0x%08x, pUser:0x%08x\n", QLogAddr(main), QLogAddr(user));
  if (main == nullptr) return FAIL(QHWR_NULL_POINTER);
  // A block without the tag is still kept and answered with QHWR_OK; the difference shows when
  // QHWRCheckWordInDict finds no word.
  _bIsQDF = static_cast<i16>(IsQDF(main, mainSize));
  TRACE("Is tavik dict = %d", static_cast<i32>(_bIsQDF));
  _pMainDict = main;
  _nMainDictSize = mainSize;
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRCheckWordInDict(const u16* word) try {
  QHWR_ENTER();
  if (!_bInitiallizedEngine) return QHWR_NOT_INITIALIZED;
  TRACE("word:0x%08x\n", QLogAddr(word));
  TRACE("Is current tavik dict = %d", static_cast<i32>(_bIsQDF));
  if (word == nullptr) return FAIL(QHWR_NULL_POINTER);
  // A block that is no dictionary holds no word.
  if (!_bIsQDF || _pMainDict == nullptr) return QHWR_TAG_TAVIK | QHWR_NOT_RECOGNIZED;
  return MCheckWordInDict(word);
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRCheckLangModel(const u8* block, u32 size, u32* slot) try {
  QHWR_ENTER_READ();
  if (block == nullptr || slot == nullptr) return FAIL(QHWR_NULL_POINTER);
  // The 26 header bytes cover the slot number at bytes 22 and 23. The slot is written before the
  // tag is compared, so it is set even when the tag is refused.
  if (size < LANGMODEL_HEADER) return QHWR_BAD_LANGMODEL;
  *slot = ReadU16LE(block + 22);
  return QLIB_strncmp(block, reinterpret_cast<const u8*>("QHWR"), 4) == 0 ? QHWR_OK : QHWR_BAD_LANGMODEL;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRLoadLangModel(const u8* block, u32 size) try {
  QHWR_ENTER();
  TRACE("pModel:0x%08x\n", QLogAddr(block));
  u32 slot = 0;
  // Enters the engine a second time on the same thread, so the entry guard must let its holder
  // back in.
  const u32 r = QHWRCheckLangModel(block, size, &slot);
  if (r != QHWR_OK) return r;
  // Passes the block on without its header; a block of exactly 26 bytes leaves length 0.
  return MLoadLangModel(static_cast<u16>(slot), block + LANGMODEL_HEADER, size - LANGMODEL_HEADER);
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRSetUserCharSet(const u16* codes, i32 n) try {
  QHWR_ENTER();
  TRACE("pwCodeSet:0x%08x, nCodeCount:%d\n", QLogAddr(codes), n);
  u32 result = QHWR_OK;
  // The set goes only to the engines chosen at this moment; with neither bit set it is stored
  // nowhere and the answer is still QHWR_OK.
  if (_nEngineType & ENGINE_TAVIK) result = MSetUserCharSet(codes, n);
  if (_nEngineType & ENGINE_HW) result |= HSetUserCharSet(codes, n);
  return result;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRFreeUserCharSet() try {
  QHWR_ENTER();
  TRACE("FreeUserCharSet\n");
  u32 result = QHWR_OK;
  if (_nEngineType & ENGINE_TAVIK) result = MFreeUserCharSet();
  if (_nEngineType & ENGINE_HW) result |= HFreeUserCharSet();
  return result;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// Goes to the stroke engine whatever the engine type. A refused count or a null pointer leaves the
// old set in force.
u32 QHWRSetUserVowelCharSet(const u16* codes, i32 n) try {
  QHWR_ENTER();
  TRACE("pwCodeSet:0x%08x, nCodeCount:%d\n", QLogAddr(codes), n);
  return MSetUserVowelCharSet(codes, n);
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRFreeUserVowelCharSet() try {
  QHWR_ENTER();
  TRACE("FreeUserVowelCharSet\n");
  return MFreeUserVowelCharSet();
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

}  // extern "C"
