// Calls of the interface that keep no data: user models, the user dictionary,
// UADB and a few others. They check their pointers and answer fixed codes.
#include "core/engine_state.h"
#include "engine/rel/source/wrapper/engine_call.h"
#include "engine/rel/source/wrapper/qhwr_main.h"

namespace {

const char kSource[] = "wrapper/qhwr_placeholders.cpp";

#define TRACE(...) QLOG_AT(kSource, QLOG_INFO, __VA_ARGS__)
#define FAIL(code) QLOG_CODE(kSource, (code))

}  // namespace

extern "C" {

// A null size is accepted; otherwise the answer is always 0.
u32 QHWRGetUserModelSize(u16* size) try {
  QHWR_ENTER_READ();
  if (size != nullptr) *size = 0;
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// Answers QHWR_OK without writing the size, so a caller that reads it must set it beforehand.
u32 QHWRGetUserModelInkPointSize(u16, u32*) try {
  QHWR_ENTER_READ();
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// Neither output is written, as with the size call above.
u32 QHWRGetUserModelInkBuff(u16, u16*, u16*) try {
  QHWR_ENTER_READ();
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// The record is not read, so null is accepted as well.
u32 QHWRRegisterUserModel(const QHWRUserModel*) try {
  QHWR_ENTER();
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// Registering keeps nothing, so there is no model to remove and each code is refused.
u32 QHWRUnregisterUserModel(u16) try {
  QHWR_ENTER();
  return QHWR_INVALID_ARGS;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// The block is neither read nor kept.
u32 QHWRLoadUserModel(const void*, u32) try {
  QHWR_ENTER();
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// Success hands back a null block of size 0, so the caller has nothing to free. Both pointers are
// needed, and neither output is touched if one is null.
u32 QHWRStoreUserModel(void** block, u32* size) try {
  QHWR_ENTER();
  if (block == nullptr || size == nullptr) return FAIL(QHWR_NULL_POINTER);
  *block = nullptr;
  *size = 0;
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRClearUserModel() try {
  QHWR_ENTER();
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// Gives the same empty answer as QHWRStoreUserModel.
u32 QHWRSaveUADB(void** block, u32* size) try {
  QHWR_ENTER();
  if (block == nullptr || size == nullptr) return FAIL(QHWR_NULL_POINTER);
  TRACE("QHWRSaveUADB");
  *size = 0;
  *block = nullptr;
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRLoadUADB(const void* block) try {
  QHWR_ENTER();
  if (block == nullptr) return FAIL(QHWR_NULL_POINTER);
  TRACE("pDb:0x%08x\n", QLogAddr(block));
  // Here the code means "not supported": a valid pointer is refused too, and the block is not
  // read.
  return QHWR_NOT_RECOGNIZED;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRClearUAInfo() try {
  QHWR_ENTER();
  TRACE("cleared");
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// The index is only logged, so each value gets the same refusal.
u32 QHWRConfirmCand(i32 index) try {
  QHWR_ENTER();
  TRACE("candIndex:%d\n", index);
  return QHWR_NOT_RECOGNIZED;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// The point does not reach the ink buffer: QHWRGetInkCount stays as it was and recognition does
// not see it.
u32 QHWRAdd3DPoint(i32 x, i32 y, i32 z, i32 t) try {
  QHWR_ENTER();
  TRACE("%d, %d, %d, %d\n", x, y, z, t);
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// No check is made and answer stays unwritten, so QHWR_OK says nothing about the word.
u32 QHWRSpellCheckWord(const u16* word, u16* answer, i32 length, i32 flags) try {
  QHWR_ENTER();
  TRACE("word:0x%08x, answ:0x%08x, buf_len:%d, flags:%d\n", QLogAddr(word), QLogAddr(answer), length, flags);
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRSaveUserDict(void* block, u32* size) try {
  QHWR_ENTER();
  if (size == nullptr) return FAIL(QHWR_NULL_POINTER);
  TRACE("Is current tavik dict = %d", static_cast<i32>(_bIsQDF));
  // Reads *size for the log, so the caller must initialise it; it is not updated, and block is not
  // written.
  TRACE("pstore:0x%08x, plen:%d\n", QLogAddr(block), static_cast<i32>(*size));
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

// Only the address is logged, so null passes and a later lookup will not find the word through
// this call.
u32 QHWRAddWordToUserDict(const u16* word) try {
  QHWR_ENTER();
  TRACE("word:0x%08x\n", QLogAddr(word));
  TRACE("Is current tavik dict = %d", static_cast<i32>(_bIsQDF));
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

u32 QHWRegisterCallback(const QHWRCallbacks* record) try {
  QHWR_ENTER();
  // The record is read just for the log and not kept, so it may go away after the call.
  if (record == nullptr) return FAIL(QHWR_NULL_POINTER);
  TRACE("pCallback:%x, alloc:%x, free:%x\n", QLogAddr(record), QLogAddr(record->callback), QLogAddr(record->alloc));
  return QHWR_OK;
} catch (...) {
  return QHWRFailed<u32>(QHWR_OUT_OF_MEMORY);
}

}  // extern "C"
