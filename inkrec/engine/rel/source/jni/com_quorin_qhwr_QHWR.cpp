// JNI bridge of com.quorin.lexamor.qhwr.b2c.kor.QHWR. Natives are bound by
// name. Every argument is checked before the native touches any state: Java
// arrays for null and for the length the call reads or writes, Java ints for
// the range of the 16-bit value the API takes. A refused call changes nothing,
// and so does a call the engine turns away: its arrays keep what they held.
// A native that touches the bridge's own state holds the engine for its whole
// call, so a second thread gets QHWR_BUSY instead of a freed mode list or
// result.
#include <android/log.h>
#include <jni.h>
#include <cstdint>
#include <cstdlib>
#include "core/engine_state.h"
#include "core/qlib.h"
#include "engine/rel/source/jni/log_lines.h"
#include "engine/rel/source/jni/result_pack.h"
#include "engine/rel/source/wrapper/engine_call.h"
#include "engine/rel/source/wrapper/qhwr_main.h"

#define QHWR_JNI(name) JNIEXPORT jint JNICALL Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_##name

namespace {

constexpr i32 LANG_MODEL_SLOTS = 25;
constexpr i32 REVISION_UNITS = 50;

u16* s_pResult = nullptr;
i32 s_nCount = 0;
i32 s_nType = 0;
QHWRMode* s_pMode = nullptr;
jintArray s_countRef = nullptr;
i32 s_nLogLevel = 0;
u8* s_pUADB = nullptr;
u8* s_pMainDict = nullptr;
u8* s_pUserDict = nullptr;
u8* s_langModels[LANG_MODEL_SLOTS] = {};

LogLines s_logLines;

void write_log_line(const char* line) { __android_log_write(ANDROID_LOG_INFO, "QHWR", line); }

void QHWRLog(const char* text) {
  if (s_nLogLevel > 2) s_logLines.Add(text, write_log_line);
}

void release_lang_models() {
  for (u8*& slot : s_langModels) {
    std::free(slot);
    slot = nullptr;
  }
}

// A bridge-owned copy of a byte array; null when memory is short.
u8* copy_bytes(JNIEnv* env, jbyteArray array, jsize length) {
  auto* block = static_cast<u8*>(std::malloc(length > 0 ? static_cast<size_t>(length) : 1));
  if (block != nullptr && length > 0) env->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(block));
  return block;
}

// Bytes a parameter type reads from its array.
jsize param_bytes(jint type) {
  switch (type) {
    case 7: return 2;
    case 8:
    case 27: return 4;
    case 11: return 8;  // the device's {32-bit address, 32-bit size}
    default: return 1;
  }
}

bool too_short(JNIEnv* env, jarray array, jsize need) { return env->GetArrayLength(array) < need; }

// Another call held the engine: the API did nothing and wrote nothing, so
// the native writes nothing either.
bool turned_away(u32 r) { return r == QHWR_BUSY; }

// The API takes coordinates and edges as i16 and character codes as u16; a
// Java int outside them is refused with the API's code for a point off the
// pad rather than cut to its low 16 bits.
bool fits_i16(jint v) { return v >= INT16_MIN && v <= INT16_MAX; }
bool fits_u16(jint v) { return v >= 0 && v <= UINT16_MAX; }

u32 read_le(const u8* p, int bytes) {
  u32 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

void write_le(u8* p, u32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

// The store calls: the API tells a block and its length; the Java side either
// asks for the length (null data) or takes exactly that many bytes.
template <typename Api>
jint two_step(JNIEnv* env, jbyteArray data, jintArray size, Api api) {
  if (size == nullptr) return QHWR_NULL_POINTER;
  if (too_short(env, size, 1)) return QHWR_INVALID_ARGS;
  void* block = nullptr;
  u32 n = 0;
  const u32 r = api(&block, &n);
  if (r != QHWR_OK) return static_cast<jint>(r);
  if (data == nullptr) {
    const jint len = static_cast<jint>(n);
    env->SetIntArrayRegion(size, 0, 1, &len);
    return QHWR_OK;
  }
  if (env->GetArrayLength(data) != static_cast<jsize>(n)) return QHWR_INVALID_ARGS;
  if (n > 0 && block != nullptr) {
    env->SetByteArrayRegion(data, 0, static_cast<jsize>(n), static_cast<const jbyte*>(block));
  }
  return static_cast<jint>(r);
}

// Hands a 0-terminated word of a char array to one of the dictionary calls.
jint with_word(JNIEnv* env, jcharArray word, u32 (*api)(const u16*)) {
  if (word == nullptr) return QHWR_NULL_POINTER;
  const jsize length = env->GetArrayLength(word);
  jchar* units = env->GetCharArrayElements(word, nullptr);
  if (units == nullptr) return QHWR_OUT_OF_MEMORY;
  jint r = QHWR_INVALID_ARGS;  // a word without its terminator
  for (jsize i = 0; i < length; ++i) {
    if (units[i] == 0) {
      r = static_cast<jint>(api(units));
      break;
    }
  }
  env->ReleaseCharArrayElements(word, units, JNI_ABORT);
  return r;
}

// Hands the first n codes of a char array to one of the user-set calls.
jint set_codes(JNIEnv* env, jcharArray codes, jint n, u32 (*api)(const u16*, i32)) {
  if (codes == nullptr) return QHWR_NULL_POINTER;
  if (too_short(env, codes, n)) return QHWR_INVALID_ARGS;
  jchar* units = env->GetCharArrayElements(codes, nullptr);
  if (units == nullptr) return QHWR_OUT_OF_MEMORY;
  const u32 r = api(units, n);
  env->ReleaseCharArrayElements(codes, units, JNI_ABORT);
  return static_cast<jint>(r);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_4; }

QHWR_JNI(Create)(JNIEnv*, jobject) try {
  QHWR_ENTER();
  release_lang_models();
  s_nCount = 0;
  s_nType = 0;
  QHWRSetParam(9, reinterpret_cast<void*>(&QHWRLog));
  return static_cast<jint>(QHWRCreate());
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(Close)(JNIEnv* env, jobject) try {
  QHWR_ENTER();
  std::free(s_pMode);
  s_pMode = nullptr;
  if (s_countRef != nullptr) env->DeleteGlobalRef(s_countRef);
  s_countRef = nullptr;
  const u32 r = QHWRClose();
  s_pResult = nullptr;
  std::free(s_pUADB);
  s_pUADB = nullptr;
  std::free(s_pMainDict);
  s_pMainDict = nullptr;
  std::free(s_pUserDict);
  s_pUserDict = nullptr;
  release_lang_models();
  return static_cast<jint>(r);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(SetAttribute)(JNIEnv* env, jobject, jint type, jobjectArray modes, jint nMode, jintArray cands) try {
  QHWR_ENTER();
  // The engine reads the type through its pointer, so it is stored only
  // together with a mode list the engine takes.
  if (nMode < 1) return static_cast<jint>(QHWRSetAttribute(&s_nType, s_pMode, nMode, &s_nCount));
  if (modes == nullptr || cands == nullptr) return QHWR_NULL_POINTER;
  if (too_short(env, modes, nMode) || too_short(env, cands, 1)) return QHWR_INVALID_ARGS;
  // The new list is built aside, so a bad entry leaves the old one in force.
  auto* list = static_cast<QHWRMode*>(std::malloc(static_cast<size_t>(nMode) * sizeof(QHWRMode)));
  if (list == nullptr) return QHWR_OUT_OF_MEMORY;
  for (jint i = 0; i < nMode; ++i) {
    auto entry = static_cast<jintArray>(env->GetObjectArrayElement(modes, i));
    jint code = QHWR_OK;
    if (entry == nullptr) {
      code = QHWR_NULL_POINTER;
    } else if (too_short(env, entry, 2)) {
      code = QHWR_INVALID_ARGS;
    } else {
      jint pair[2];
      env->GetIntArrayRegion(entry, 0, 2, pair);
      list[i] = QHWRMode{pair[0], pair[1]};
    }
    if (entry != nullptr) env->DeleteLocalRef(entry);
    if (code != QHWR_OK) {
      std::free(list);
      return code;
    }
  }
  jintArray ref = static_cast<jintArray>(env->NewGlobalRef(cands));
  if (ref == nullptr) {
    std::free(list);
    return QHWR_OUT_OF_MEMORY;
  }
  s_nType = type;
  std::free(s_pMode);
  s_pMode = list;
  if (s_countRef != nullptr) env->DeleteGlobalRef(s_countRef);
  s_countRef = ref;
  env->GetIntArrayRegion(cands, 0, 1, &s_nCount);
  return static_cast<jint>(QHWRSetAttribute(&s_nType, s_pMode, nMode, &s_nCount));
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(AddPoint)(JNIEnv*, jobject, jint x, jint y) try {
  if (!fits_i16(x) || !fits_i16(y)) return QHWR_OUT_OF_RANGE;
  return static_cast<jint>(QHWRAddPoint(static_cast<i16>(x), static_cast<i16>(y)));
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(EndStroke)(JNIEnv*, jobject) try { return static_cast<jint>(QHWREndStroke()); } catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(InkClear)(JNIEnv*, jobject) try { return static_cast<jint>(QHWRInkClear()); } catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(Recognize)(JNIEnv* env, jobject, jcharArray result) try {
  QHWR_ENTER();
  // Checked before the recognition: it replaces the result and the count.
  if (result == nullptr) return QHWR_NULL_POINTER;
  const jsize length = env->GetArrayLength(result);
  if (length < 2) return QHWR_INVALID_ARGS;
  const u32 r = QHWRecognize(&s_pResult);
  jchar* out = env->GetCharArrayElements(result, nullptr);
  if (out == nullptr) return QHWR_OUT_OF_MEMORY;
  const i32 c = s_nCount;
  if (r != QHWR_OK || c == 0 || s_pResult == nullptr) {
    out[0] = 0;
    out[1] = 0;
  } else if (c < 0) {
    out[0] = 0;
  } else {
    // The buffer holds at least c candidates of their type's size.
    const u32 per = s_nType == 0 ? 2u : static_cast<u32>(MAX_RESULT_CHARS + 1);
    PackCandidates(s_pResult, per * static_cast<u32>(c), c, out, length);
  }
  env->ReleaseCharArrayElements(result, out, 0);
  if (s_countRef != nullptr) env->SetIntArrayRegion(s_countRef, 0, 1, &s_nCount);
  return static_cast<jint>(r);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(GetInkCount)(JNIEnv* env, jobject, jintArray count) try {
  if (count == nullptr) return QHWR_NULL_POINTER;
  if (too_short(env, count, 1)) return QHWR_INVALID_ARGS;
  i32 n = 0;
  const u32 r = QHWRGetInkCount(&n);
  if (!turned_away(r)) env->SetIntArrayRegion(count, 0, 1, &n);
  return static_cast<jint>(r);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(GetInkPoint)(JNIEnv* env, jobject, jintArray x, jintArray y, jint index) try {
  if (x == nullptr || y == nullptr) return QHWR_NULL_POINTER;
  if (too_short(env, x, 1) || too_short(env, y, 1)) return QHWR_INVALID_ARGS;
  i32 px = 0;
  i32 py = 0;
  const u32 r = QHWRGetInkPoint(&px, &py, index);
  if (turned_away(r)) return static_cast<jint>(r);
  // A refused index reads as the point 0, 0.
  if (r != QHWR_OK) px = py = 0;
  env->SetIntArrayRegion(x, 0, 1, &px);
  env->SetIntArrayRegion(y, 0, 1, &py);
  return static_cast<jint>(r);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

// Ink reaches the engine only point by point.
QHWR_JNI(SetInkBuff)(JNIEnv*, jobject, jshortArray, jint) try { return QHWR_NOT_RECOGNIZED; } catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(SetWritingArea)(JNIEnv*, jobject, jint left, jint top, jint right, jint bottom, jint sizeRate) try {
  if (!fits_i16(left) || !fits_i16(top) || !fits_i16(right) || !fits_i16(bottom)) return QHWR_OUT_OF_RANGE;
  return static_cast<jint>(QHWRSetWritingArea(left, top, right, bottom, sizeRate));
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(LoadDict)(JNIEnv* env, jobject, jbyteArray main, jbyteArray user) try {
  QHWR_ENTER();
  if (main == nullptr) return QHWR_NULL_POINTER;
  const jsize mainLen = env->GetArrayLength(main);
  u8* mainCopy = copy_bytes(env, main, mainLen);
  u8* userCopy = user != nullptr ? copy_bytes(env, user, env->GetArrayLength(user)) : nullptr;
  if (mainCopy == nullptr || (user != nullptr && userCopy == nullptr)) {
    std::free(mainCopy);
    std::free(userCopy);
    return QHWR_OUT_OF_MEMORY;
  }
  std::free(s_pMainDict);
  std::free(s_pUserDict);
  s_pMainDict = mainCopy;
  s_pUserDict = userCopy;
  return static_cast<jint>(QHWRLoadDict(s_pMainDict, static_cast<u32>(mainLen), s_pUserDict));
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(CheckWordInDict)(JNIEnv* env, jobject, jcharArray word) try {
  return with_word(env, word, QHWRCheckWordInDict);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(AddWordToUserDict)(JNIEnv* env, jobject, jcharArray word) try {
  return with_word(env, word, QHWRAddWordToUserDict);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(SaveUserDict)(JNIEnv* env, jobject, jbyteArray store, jintArray size) try {
  return two_step(env, store, size, [](void** block, u32* n) {
    *block = nullptr;
    return QHWRSaveUserDict(nullptr, n);
  });
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(LoadLangModel)(JNIEnv* env, jobject, jbyteArray model) try {
  QHWR_ENTER();
  if (model == nullptr) return QHWR_NULL_POINTER;
  const jsize length = env->GetArrayLength(model);
  u8* block = copy_bytes(env, model, length);
  if (block == nullptr) return QHWR_OUT_OF_MEMORY;
  u32 slot = 0;
  if (QHWRCheckLangModel(block, static_cast<u32>(length), &slot) != QHWR_OK) {
    std::free(block);
    return QHWR_BAD_LANGMODEL;
  }
  if (slot >= static_cast<u32>(LANG_MODEL_SLOTS)) {
    std::free(block);
    return QHWR_OUT_OF_RANGE;
  }
  // A newer model for the same slot replaces the older one.
  std::free(s_langModels[slot]);
  s_langModels[slot] = block;
  return static_cast<jint>(QHWRLoadLangModel(block, static_cast<u32>(length)));
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(GetRevision)(JNIEnv* env, jobject, jcharArray revision) try {
  // Its failure logs, and the log belongs to the call inside the engine.
  QHWR_ENTER_READ();
  if (revision == nullptr) return QHWR_NULL_POINTER;
  if (too_short(env, revision, REVISION_UNITS)) return QHWR_INVALID_ARGS;
  auto* units = static_cast<jchar*>(std::calloc(REVISION_UNITS, sizeof(jchar)));
  if (units == nullptr) {
    return static_cast<jint>(QLogCode("jni/com_quorin_qhwr_QHWR.cpp", __LINE__,
                                      "Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_GetRevision", QLOG_ERROR,
                                      QHWR_OUT_OF_MEMORY));
  }
  const char* text = nullptr;
  const u32 r = QHWRGetRevision(&text);
  for (i32 i = 0; text != nullptr && i < REVISION_UNITS && text[i] != 0; ++i) {
    units[i] = static_cast<u8>(text[i]);
  }
  env->SetCharArrayRegion(revision, 0, REVISION_UNITS, units);
  std::free(units);
  return static_cast<jint>(r);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(SetUserCharSet)(JNIEnv* env, jobject, jcharArray codes, jint n) try {
  return set_codes(env, codes, n, QHWRSetUserCharSet);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(FreeUserCharSet)(JNIEnv*, jobject) try { return static_cast<jint>(QHWRFreeUserCharSet()); } catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(SetUserVowelCharSet)(JNIEnv* env, jobject, jcharArray codes, jint n) try {
  return set_codes(env, codes, n, QHWRSetUserVowelCharSet);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(FreeUserVowelCharSet)(JNIEnv*, jobject) try {
  return static_cast<jint>(QHWRFreeUserVowelCharSet());
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(SetParam)(JNIEnv* env, jobject, jint type, jbyteArray param) try {
  QHWR_ENTER();
  if (param == nullptr) return QHWR_NULL_POINTER;
  const jsize length = env->GetArrayLength(param);
  if (length < 1) return QHWR_INVALID_ARGS;
  // A callback or a ring block is a native address no Java array can give.
  if (type == 9 || type == 10) return QHWR_INVALID_ARGS;
  if (length < param_bytes(type)) return QHWR_INVALID_ARGS;
  u8* block = copy_bytes(env, param, length);
  if (block == nullptr) return QHWR_OUT_OF_MEMORY;
  u32 r;
  if (type == 7) {
    u16 rotation = static_cast<u16>(read_le(block, 2));
    r = QHWRSetParam(type, &rotation);
  } else if (type == 8 || type == 27) {
    u32 value = read_le(block, 4);
    r = QHWRSetParam(type, &value);
    if (type == 8) s_nLogLevel = block[0];
  } else if (type == 11) {
    // The device's record, a 32-bit address and a 32-bit size, read field by
    // field: on the 32-bit device that gives the record byte for byte, while
    // an x86_64 build widens the address.
    QHWRWorkMemParam work = {reinterpret_cast<void*>(static_cast<uintptr_t>(read_le(block, 4))),
                             static_cast<i32>(read_le(block + 4, 4))};
    r = QHWRSetParam(type, &work);
  } else {
    r = QHWRSetParam(type, block);
  }
  std::free(block);
  return static_cast<jint>(r);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(GetParam)(JNIEnv* env, jobject, jint type, jbyteArray param) try {
  if (param == nullptr) return QHWR_NULL_POINTER;
  const jsize length = env->GetArrayLength(param);
  if (type == 27 && length < 4) return QHWR_INVALID_ARGS;
  u8 bytes[4] = {};
  if (length >= 4) env->GetByteArrayRegion(param, 0, 4, reinterpret_cast<jbyte*>(bytes));
  u32 value = read_le(bytes, 4);
  const u32 r = QHWRGetParam(type, &value);
  if (type == 27 && !turned_away(r)) {
    write_le(bytes, value);
    env->SetByteArrayRegion(param, 0, 4, reinterpret_cast<const jbyte*>(bytes));
  }
  return static_cast<jint>(r);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(SaveUADB)(JNIEnv* env, jobject, jbyteArray db, jintArray size) try {
  return two_step(env, db, size, [](void** block, u32* n) { return QHWRSaveUADB(block, n); });
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(LoadUADB)(JNIEnv* env, jobject, jbyteArray db) try {
  QHWR_ENTER();
  if (db == nullptr) return QHWR_NULL_POINTER;
  u8* copy = copy_bytes(env, db, env->GetArrayLength(db));
  if (copy == nullptr) return QHWR_OUT_OF_MEMORY;
  std::free(s_pUADB);
  s_pUADB = copy;
  return static_cast<jint>(QHWRLoadUADB(s_pUADB));
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(ClearUAInfo)(JNIEnv*, jobject) try { return static_cast<jint>(QHWRClearUAInfo()); } catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(ConfirmCand)(JNIEnv*, jobject, jint index) try {
  return static_cast<jint>(QHWRConfirmCand(index));
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(QHWRClearUserModel)(JNIEnv*, jobject) try { return static_cast<jint>(QHWRClearUserModel()); } catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(QHWRStoreUserModel)(JNIEnv* env, jobject, jbyteArray model, jintArray size) try {
  return two_step(env, model, size, [](void** block, u32* n) { return QHWRStoreUserModel(block, n); });
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(QHWRLoadUserModel)(JNIEnv* env, jobject, jbyteArray model, jint size) try {
  if (model == nullptr) return QHWR_NULL_POINTER;
  if (size < 0) return QHWR_OUT_OF_RANGE;
  if (too_short(env, model, size)) return QHWR_INVALID_ARGS;
  jbyte* bytes = env->GetByteArrayElements(model, nullptr);
  if (bytes == nullptr) return QHWR_OUT_OF_MEMORY;
  const u32 r = QHWRLoadUserModel(bytes, static_cast<u32>(size));
  env->ReleaseByteArrayElements(model, bytes, JNI_ABORT);
  return static_cast<jint>(r);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(QHWRUnregisterUserModel)(JNIEnv*, jobject, jint code) try {
  if (!fits_u16(code)) return QHWR_OUT_OF_RANGE;
  return static_cast<jint>(QHWRUnregisterUserModel(static_cast<u16>(code)));
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(QHWRRegisterUserModel)(JNIEnv*, jobject, jint code) try {
  if (!fits_u16(code)) return QHWR_OUT_OF_RANGE;
  const QHWRUserModel record = {static_cast<u16>(code), 0};
  return static_cast<jint>(QHWRRegisterUserModel(&record));
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(QHWRGetUserModelInkBuff)(JNIEnv* env, jobject, jint n, jint code, jcharArray outCode, jintArray points) try {
  if (n < 0 || !fits_u16(code)) return QHWR_OUT_OF_RANGE;
  if (outCode == nullptr || points == nullptr) return QHWR_NULL_POINTER;
  if (too_short(env, outCode, 1) || too_short(env, points, n)) return QHWR_INVALID_ARGS;
  auto* units = static_cast<u16*>(std::calloc(n > 0 ? static_cast<size_t>(n) : 1, sizeof(u16)));
  if (units == nullptr) return QHWR_OUT_OF_MEMORY;
  u16 local = 0;
  const u32 r = QHWRGetUserModelInkBuff(static_cast<u16>(code), &local, units);
  if (r == QHWR_OK) {
    for (jint i = 0; i < n; ++i) {
      const jint v = units[i];
      env->SetIntArrayRegion(points, i, 1, &v);
    }
    const jchar c = local;
    env->SetCharArrayRegion(outCode, 0, 1, &c);
  }
  std::free(units);
  return static_cast<jint>(r);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(QHWRGetUserModelInkPointSize)(JNIEnv* env, jobject, jint code, jintArray size) try {
  if (!fits_u16(code)) return QHWR_OUT_OF_RANGE;
  if (size == nullptr) return QHWR_NULL_POINTER;
  if (too_short(env, size, 1)) return QHWR_INVALID_ARGS;
  u32 local = 0;
  const u32 r = QHWRGetUserModelInkPointSize(static_cast<u16>(code), &local);
  const jint v = static_cast<jint>(local);
  if (!turned_away(r)) env->SetIntArrayRegion(size, 0, 1, &v);
  return static_cast<jint>(r);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

QHWR_JNI(QHWRGetUserModelSize)(JNIEnv* env, jobject, jintArray size) try {
  if (size == nullptr) return QHWR_NULL_POINTER;
  if (too_short(env, size, 1)) return QHWR_INVALID_ARGS;
  u16 local = 0;
  const u32 r = QHWRGetUserModelSize(&local);
  const jint v = local;
  if (!turned_away(r)) env->SetIntArrayRegion(size, 0, 1, &v);
  return static_cast<jint>(r);
} catch (...) {
  return QHWRFailed<jint>(QHWR_OUT_OF_MEMORY);
}

}  // extern "C"
