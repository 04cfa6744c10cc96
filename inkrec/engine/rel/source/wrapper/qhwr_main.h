// The QHWR C interface of the handwriting library: engine life cycle, ink,
// attributes, recognition, dictionaries, parameters. One engine per process;
// the caller serialises its calls. A call made while another thread is inside
// the engine returns QHWR_BUSY at once and leaves that call's work intact.
#pragma once
#include "core/ink.h"
#include "core/qhwr_types.h"
#include "core/qlog.h"
#include "core/types.h"

// Result codes. The engine wrappers add their tag to the low code.
enum : u32 {
  QHWR_OK = 0,
  QHWR_NOT_RECOGNIZED = 1,  // also "not supported"
  QHWR_NULL_POINTER = 2,
  QHWR_OUT_OF_MEMORY = 3,
  QHWR_OUT_OF_RANGE = 4,
  QHWR_NO_INK = 5,
  QHWR_INVALID_ARGS = 6,
  QHWR_BAD_LANGMODEL = 8,
  QHWR_NOT_INITIALIZED = 9,
  QHWR_BUSY = 12,  // another thread is inside the engine; nothing was done
  QHWR_TAG_TAVIK = 0x10000000,
  QHWR_TAG_HW = 0x80000000,
};

// Engine type bits chosen at SetAttribute.
enum : u32 { ENGINE_TAVIK = 1, ENGINE_SEVERAL = 4, ENGINE_HW = 8 };

constexpr i32 INK_BUFF_POINTS = 2600;
constexpr i16 INK_END_X = -1;  // x of both markers; y 0 ends a stroke, y -1 ends the ink
constexpr i32 MAX_RESULT_CANDS = 30;
constexpr i32 MAX_RESULT_CHARS = 20;  // a type-1 string, without its terminator
constexpr u32 LANGMODEL_HEADER = 26;

using InkBuff = InkPoint[INK_BUFF_POINTS];

// Parameter 10 and 11 records.
struct QHWRLogBufferParam {
  QLogBuffer* block;
  i32 size;
};
struct QHWRWorkMemParam {
  void* buffer;
  i32 size;
};

// Placeholder records of the user-model and callback calls.
struct QHWRUserModel {
  u16 code;
  u16 reserved;
};
struct QHWRCallbacks {
  void* callback;
  void* alloc;
  void* free;
};

extern "C" {

u32 QHWRCreate();
u32 QHWRClose();
// The engine keeps the four pointers, reads them at every QHWRecognize and
// writes the delivered candidate count back through pCands: the caller keeps
// what they point at alive until the next QHWRSetAttribute or QHWRClose.
u32 QHWRSetAttribute(i32* ptype, QHWRMode* pMode, i32 nMode, i32* pCands);
u32 QHWRAddPoint(i16 x, i16 y);
u32 QHWREndStroke();
u32 QHWRInkClear();
u32 QHWRecognize(u16** pwResult);
u32 QHWRGetInkCount(i32* count);
u32 QHWRGetInkPoint(i32* x, i32* y, i32 index);
u32 QHWRSetInkBuff(const InkPoint* points, i32 n);
u32 QHWRSetWritingArea(i32 left, i32 top, i32 right, i32 bottom, i32 sizeRate);
u32 QHWRGetRevision(const char** text);
u32 QHWREngineType();
InkPoint* zelHwrGetInkBuff();
u32 QHWRGetResInfo(i32 type, const u16* buffer, i32* count);
u32 QHWRGetResultInfo();

u32 QHWRSetParam(i32 type, void* param);
u32 QHWRGetParam(i32 type, void* param);

// Blocks come with their length so that no reader passes their end.
u32 QHWRLoadDict(const u8* main, u32 mainSize, const u8* user);
i32 IsQDF(const u8* block, u32 size);
u32 QHWRCheckWordInDict(const u16* word);
u32 QHWRCheckLangModel(const u8* block, u32 size, u32* slot);
u32 QHWRLoadLangModel(const u8* block, u32 size);

u32 QHWRSetUserCharSet(const u16* codes, i32 n);
u32 QHWRFreeUserCharSet();
u32 QHWRSetUserVowelCharSet(const u16* codes, i32 n);
u32 QHWRFreeUserVowelCharSet();

u32 QHWRGetUserModelSize(u16* size);
u32 QHWRGetUserModelInkPointSize(u16 code, u32* size);
u32 QHWRGetUserModelInkBuff(u16 code, u16* outCode, u16* points);
u32 QHWRRegisterUserModel(const QHWRUserModel* record);
u32 QHWRUnregisterUserModel(u16 code);
u32 QHWRLoadUserModel(const void* block, u32 size);
u32 QHWRStoreUserModel(void** block, u32* size);
u32 QHWRClearUserModel();
u32 QHWRSaveUADB(void** block, u32* size);
u32 QHWRLoadUADB(const void* block);
u32 QHWRClearUAInfo();
u32 QHWRConfirmCand(i32 index);
u32 QHWRAdd3DPoint(i32 x, i32 y, i32 z, i32 t);
u32 QHWRSpellCheckWord(const u16* word, u16* answer, i32 length, i32 flags);
u32 QHWRSaveUserDict(void* block, u32* size);
u32 QHWRAddWordToUserDict(const u16* word);
u32 QHWRegisterCallback(const QHWRCallbacks* record);

}  // extern "C"
