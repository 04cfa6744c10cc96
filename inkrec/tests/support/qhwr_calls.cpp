/*
 * Keeps a table of captureless lambdas, so that a test can fire any interface call without
 * preparing arguments. The arguments are statics with the life of the program, which keeps a
 * pointer valid even if a call holds on to it after returning. Rows share these variables, so an
 * output slot tells nothing about which call filled it. The reading calls come first, then the
 * others. The busy answer is QHWR_BUSY except in four reading rows, which return a plain value
 * rather than a status.
 */
#include "qhwr_calls.h"

namespace {

i32 s_type = 0, s_modeCount = 1, s_cands = 3, s_x = 0, s_y = 0;
// One entry, matching s_modeCount = 1 above; the two have to grow together.
QHWRMode s_modes[] = {{130, 0}};
u16* s_result = nullptr;
// Serves both as an output slot and as the value that the log level and unistroke SetParam rows
// pass in, so those rows hand over whatever it holds at that moment.
u32 s_u32 = 0;
u16 s_u16 = 0;
const char* s_text = nullptr;
// StoreUserModel and SaveUADB get the address of this pointer, while SaveUserDict gets the pointer
// itself, which is null until something has been stored here.
void* s_block = nullptr;
// One point and one entry with the end mark as its x. The SetInkBuff row passes the count 2 as a
// literal, so it must follow any change here.
const InkPoint s_ink[] = {{5, 5}, {QHWR_INK_END_X, 0}};
const u16 s_codes[] = {'1'};
// Ends in a zero because the calls that take a word get no length for it.
const u16 s_word[] = {'o', 'n', 0};
// Four letters, then zeros up to four bytes past a language model header. The dictionary, user
// model and UADB loaders are given the same bytes.
const u8 s_bytes[QHWR_LANGMODEL_HEADER + 4] = {'Q', 'H', 'W', 'R'};
// The IsQDF row expects 1, so these four bytes must remain something IsQDF accepts.
const u8 s_qdf[] = {'Q', 'D', 'W', 'R'};
// The SpellCheckWord row repeats this size as a literal 20; shrinking the array alone would let
// that call write past its end.
u16 s_units[20] = {};
QHWRLogBufferParam s_ring = {nullptr, 0};
QHWRUserModel s_model = {'a', 0};
QHWRCallbacks s_callbacks = {};
ZelInk s_zelInk = {};
// A log callback that calls nothing, so installing it cannot lead back into the interface.
void quiet(const char*) {}

// IsQDF reads the caller's block alone: it answers truly from anywhere.
const std::vector<QhwrCall> kCalls = {
    {"GetInkCount", [] { return QHWRGetInkCount(&s_x); }, true, QHWR_BUSY},
    {"GetInkPoint", [] { return QHWRGetInkPoint(&s_x, &s_y, 0); }, true, QHWR_BUSY},
    {"GetParamUnistroke", [] { return QHWRGetParam(QHWR_PARAM_UNISTROKE, &s_u32); }, true, QHWR_BUSY},
    {"GetParamRotation", [] { return QHWRGetParam(QHWR_PARAM_ROTATION, &s_u32); }, true, QHWR_BUSY},
    {"GetRevision", [] { return QHWRGetRevision(&s_text); }, true, QHWR_BUSY},
    {"GetRevisionNull", [] { return QHWRGetRevision(nullptr); }, true, QHWR_BUSY},
    {"EngineType", [] { return QHWREngineType(); }, true, 0},
    {"GetInkBuff", [] { return static_cast<u32>(zelHwrGetInkBuff() != nullptr); }, true, 0},
    {"GetResInfo", [] { return QHWRGetResInfo(0, s_units, &s_x); }, true, QHWR_BUSY},
    {"GetResInfoNull", [] { return QHWRGetResInfo(0, nullptr, &s_x); }, true, QHWR_BUSY},
    {"GetResultInfo", [] { return QHWRGetResultInfo(); }, true, QHWR_BUSY},
    {"IsQDF", [] { return static_cast<u32>(IsQDF(s_qdf, sizeof s_qdf)); }, true, 1},
    {"CheckLangModel", [] { return QHWRCheckLangModel(s_bytes, sizeof s_bytes, &s_u32); }, true, QHWR_BUSY},
    {"HIsUserSetSymbol", [] { return static_cast<u32>(HIsUserSetSymbol('1')); }, true, static_cast<u32>(-1)},
    {"GetUserModelSize", [] { return QHWRGetUserModelSize(&s_u16); }, true, QHWR_BUSY},
    {"GetUserModelInkPointSize", [] { return QHWRGetUserModelInkPointSize('a', &s_u32); }, true, QHWR_BUSY},
    {"GetUserModelInkBuff", [] { return QHWRGetUserModelInkBuff('a', &s_u16, s_units); }, true, QHWR_BUSY},
    {"Create", [] { return QHWRCreate(); }, false, QHWR_BUSY},
    {"Close", [] { return QHWRClose(); }, false, QHWR_BUSY},
    {"SetAttribute", [] { return QHWRSetAttribute(&s_type, s_modes, s_modeCount, &s_cands); }, false, QHWR_BUSY},
    {"AddPoint", [] { return QHWRAddPoint(5, 5); }, false, QHWR_BUSY},
    {"EndStroke", [] { return QHWREndStroke(); }, false, QHWR_BUSY},
    {"InkClear", [] { return QHWRInkClear(); }, false, QHWR_BUSY},
    {"Recognize", [] { return QHWRecognize(&s_result); }, false, QHWR_BUSY},
    {"SetInkBuff", [] { return QHWRSetInkBuff(s_ink, 2); }, false, QHWR_BUSY},
    {"SetWritingArea", [] { return QHWRSetWritingArea(0, 0, 10, 10, 90); }, false, QHWR_BUSY},
    {"SetParamRotation", [] { return QHWRSetParam(QHWR_PARAM_ROTATION, &s_u16); }, false, QHWR_BUSY},
    {"SetParamLevel", [] { return QHWRSetParam(QHWR_PARAM_LOG_LEVEL, &s_u32); }, false, QHWR_BUSY},
    {"SetParamCallback", [] { return QHWRSetParam(QHWR_PARAM_LOG_CALLBACK, reinterpret_cast<void*>(&quiet)); }, false,
     QHWR_BUSY},
    {"SetParamRing", [] { return QHWRSetParam(QHWR_PARAM_LOG_BUFFER, &s_ring); }, false, QHWR_BUSY},
    {"SetParamUnistroke", [] { return QHWRSetParam(QHWR_PARAM_UNISTROKE, &s_u32); }, false, QHWR_BUSY},
    {"LoadDict", [] { return QHWRLoadDict(s_bytes, sizeof s_bytes, nullptr); }, false, QHWR_BUSY},
    {"CheckWordInDict", [] { return QHWRCheckWordInDict(s_word); }, false, QHWR_BUSY},
    {"LoadLangModel", [] { return QHWRLoadLangModel(s_bytes, sizeof s_bytes); }, false, QHWR_BUSY},
    {"SetUserCharSet", [] { return QHWRSetUserCharSet(s_codes, 1); }, false, QHWR_BUSY},
    {"FreeUserCharSet", [] { return QHWRFreeUserCharSet(); }, false, QHWR_BUSY},
    {"SetUserVowelCharSet", [] { return QHWRSetUserVowelCharSet(s_codes, 1); }, false, QHWR_BUSY},
    {"FreeUserVowelCharSet", [] { return QHWRFreeUserVowelCharSet(); }, false, QHWR_BUSY},
    {"RegisterUserModel", [] { return QHWRRegisterUserModel(&s_model); }, false, QHWR_BUSY},
    {"UnregisterUserModel", [] { return QHWRUnregisterUserModel('a'); }, false, QHWR_BUSY},
    {"LoadUserModel", [] { return QHWRLoadUserModel(s_bytes, sizeof s_bytes); }, false, QHWR_BUSY},
    {"StoreUserModel", [] { return QHWRStoreUserModel(&s_block, &s_u32); }, false, QHWR_BUSY},
    {"ClearUserModel", [] { return QHWRClearUserModel(); }, false, QHWR_BUSY},
    {"SaveUADB", [] { return QHWRSaveUADB(&s_block, &s_u32); }, false, QHWR_BUSY},
    {"LoadUADB", [] { return QHWRLoadUADB(s_bytes); }, false, QHWR_BUSY},
    {"ClearUAInfo", [] { return QHWRClearUAInfo(); }, false, QHWR_BUSY},
    {"ConfirmCand", [] { return QHWRConfirmCand(0); }, false, QHWR_BUSY},
    {"Add3DPoint", [] { return QHWRAdd3DPoint(1, 2, 3, 4); }, false, QHWR_BUSY},
    {"SpellCheckWord", [] { return QHWRSpellCheckWord(s_word, s_units, 20, 0); }, false, QHWR_BUSY},
    {"SaveUserDict", [] { return QHWRSaveUserDict(s_block, &s_u32); }, false, QHWR_BUSY},
    {"AddWordToUserDict", [] { return QHWRAddWordToUserDict(s_word); }, false, QHWR_BUSY},
    {"RegisterCallback", [] { return QHWRegisterCallback(&s_callbacks); }, false, QHWR_BUSY},
    {"PostSingleRecoByTavik", [] { return PostSingleRecoByTavik(s_units, nullptr, &s_x, 1, &s_zelInk); }, false,
     QHWR_BUSY},
};

}  // namespace

// The vector is filled during static initialisation, so another file's static initialiser must not
// rely on it being ready.
const std::vector<QhwrCall>& QhwrCalls() { return kCalls; }
