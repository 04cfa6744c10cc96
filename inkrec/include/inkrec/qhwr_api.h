/* The QHWR C interface of libinkrec: engine life cycle, ink, attributes,
 * recognition, dictionaries, parameters. Plain C99; it includes nothing but
 * <stdint.h>, and the engine's own code takes its declarations from here.
 *
 * The reference (language ids, class flags, result codes, limits, the ink
 * file of inkrec-cli) is share/doc/halcyon/interfaces.md of the installed
 * package (docs/ of the source tree), with limits.md beside it.
 *
 * Threads: one engine per process, all state process-global. The caller
 * serialises its calls; a call made from another thread while one is
 * running does nothing, logs nothing and answers at once: QHWR_BUSY from
 * every call that answers a code, and from the three that answer a value
 * QHWREngineType 0, zelHwrGetInkBuff NULL and HIsUserSetSymbol -1. IsQDF
 * reads only the block it is given and answers from any thread.
 * The log callback runs on the calling thread, inside the call that logs,
 * and may make the reading calls alone: QHWRGetInkCount, QHWRGetInkPoint,
 * QHWRGetParam, QHWRGetRevision, QHWREngineType, zelHwrGetInkBuff,
 * QHWRGetResInfo, QHWRGetResultInfo, IsQDF, QHWRCheckLangModel,
 * HIsUserSetSymbol and the three QHWRGetUserModel calls. Every other call
 * made from the callback returns QHWR_BUSY and does nothing, since the call
 * that logs may be using what it would change. The texts that reading calls
 * log meanwhile go to the ring alone, not to the callback again.
 * The callback must return normally. An exception it throws is caught and
 * dropped with its text, and the call goes on; no exception leaves a call
 * (one that arises inside a call ends it: logged, it answers
 * QHWR_OUT_OF_MEMORY, or a call's neutral value). Never leave the callback
 * by longjmp: the engine then stays held for good. Every later call from
 * another thread answers QHWR_BUSY; the thread that jumped
 * still counts as inside the callback (reading calls only, its texts to the
 * ring alone).
 *
 * Pointers the library keeps (the caller keeps the memory alive and
 * unchanged for as long as stated):
 *   - QHWRSetAttribute keeps ptype, pMode and pCands themselves, not copies,
 *     until the next QHWRSetAttribute or QHWRClose. QHWRecognize reads
 *     *ptype and *pCands again and writes the number of candidates it
 *     delivered into *pCands; the mode list is read by QHWRSetAttribute
 *     alone, so a change made to it in place waits for the next one.
 *   - QHWRLoadDict keeps the main dictionary block and reads it at every
 *     word lookup, until the next QHWRLoadDict or QHWRClose. A QHWRCreate
 *     on a created engine changes nothing and keeps it; only a block loaded
 *     before the engine was created is forgotten by QHWRCreate.
 *   - The log callback (parameter 9) and the ring block (parameter 10) stay
 *     in use until replaced; the library never frees them.
 * Pointers the library hands out: the result buffer of QHWRecognize belongs
 * to the library and is valid until the next QHWRecognize or QHWRClose; the
 * ink buffer of zelHwrGetInkBuff until QHWRClose; the revision text of
 * QHWRGetRevision is static. Every other pointer argument
 * is read or written during the call only. */
#ifndef INKREC_QHWR_API_H
#define INKREC_QHWR_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. The engine wrappers add their tag to the low code: a code
 * from the stroke-model engine carries QHWR_TAG_TAVIK, one from the template
 * engine QHWR_TAG_HW, so 0x10000001 is "nothing recognised" from the
 * stroke-model engine. Test the low bits with QHWR_CODE(). */
enum {
  QHWR_OK = 0,
  QHWR_NOT_RECOGNIZED = 1, /* also "not supported" */
  QHWR_NULL_POINTER = 2,
  QHWR_OUT_OF_MEMORY = 3, /* also "no ink buffer": QHWRAddPoint before QHWRCreate */
  QHWR_OUT_OF_RANGE = 4,
  QHWR_NO_INK = 5,
  QHWR_INVALID_ARGS = 6,
  QHWR_BAD_LANGMODEL = 8,
  QHWR_NOT_INITIALIZED = 9,
  QHWR_BUSY = 12, /* another thread is inside the engine, or a log callback
                     made a call that changes something; nothing was done */
  QHWR_TAG_TAVIK = 0x10000000,
};
/* Outside the enum: C keeps enumerators within int. */
#define QHWR_TAG_HW 0x80000000u
#define QHWR_CODE(result) ((uint32_t)(result)&0x0FFFFFFFu)

/* Engine type bits, chosen at QHWRSetAttribute (QHWREngineType). */
enum { QHWR_ENGINE_TAVIK = 1, QHWR_ENGINE_SEVERAL = 4, QHWR_ENGINE_HW = 8 };

/* Recognition types (*ptype of QHWRSetAttribute). */
enum { QHWR_TYPE_CHAR = 0, QHWR_TYPE_STRING = 1 };

enum {
  QHWR_INK_BUFF_POINTS = 2600, /* slots of the ink buffer, markers included */
  QHWR_MAX_RESULT_CANDS = 30,
  QHWR_MAX_RESULT_CHARS = 20, /* a type-1 string, without its terminator */
  QHWR_LANGMODEL_HEADER = 26
};
/* x of both ink markers: y 0 ends a stroke, y -1 ends the ink. */
#define QHWR_INK_END_X (-1)

/* One slot of the ink buffer: a pen point, 0 <= x, y <= 32767, or a marker. */
typedef struct InkPoint {
  int16_t x;
  int16_t y;
} InkPoint;
typedef InkPoint InkBuff[QHWR_INK_BUFF_POINTS];

/* One entry of the request list: a language or class id and its option
 * flags (share/doc/halcyon/interfaces.md lists both). */
typedef struct QHWRMode {
  int32_t lang;
  int32_t type;
} QHWRMode;

/* Parameters of QHWRSetParam / QHWRGetParam. */
enum {
  QHWR_PARAM_ROTATION = 7,     /* uint16_t*: stored, not used by recognition */
  QHWR_PARAM_LOG_LEVEL = 8,    /* uint32_t*: 0 silent .. 4 debug; above 4 ignored */
  QHWR_PARAM_LOG_CALLBACK = 9, /* the QLogCallback itself; NULL ignored */
  QHWR_PARAM_LOG_BUFFER = 10,  /* QHWRLogBufferParam*; NULL ignored */
  QHWR_PARAM_WORK_MEMORY = 11, /* QHWRWorkMemParam*: logged, nothing kept */
  QHWR_PARAM_UNISTROKE = 27    /* uint32_t*: stored and reported */
};

/* Receives every log text, NUL-terminated, at most 255 characters. */
typedef void (*QLogCallback)(const char* text);

/* A caller-owned log ring: this header, then capacity text bytes in the same
 * block (capacity = block size - 12). Texts are stored without terminators. */
typedef struct QLogBuffer {
  uint32_t position;
  uint32_t capacity;
  uint32_t flag;
} QLogBuffer;

/* Parameter 10: a ring block of at least 268 bytes (a smaller one is ignored). */
typedef struct QHWRLogBufferParam {
  QLogBuffer* block;
  int32_t size;
} QHWRLogBufferParam;
/* Parameter 11. */
typedef struct QHWRWorkMemParam {
  void* buffer;
  int32_t size;
} QHWRWorkMemParam;

/* Placeholder records of the user-model and callback calls. */
typedef struct QHWRUserModel {
  uint16_t code;
  uint16_t reserved;
} QHWRUserModel;
typedef struct QHWRCallbacks {
  void* callback;
  void* alloc;
  void* free;
} QHWRCallbacks;

/* Life cycle. Create on a created engine changes nothing: attributes, ink,
 * result and dictionary stay. */
uint32_t QHWRCreate(void);
uint32_t QHWRClose(void);

/* Keeps the four pointers (see above). nMode < 1: 6; a null pointer: 2. A
 * refused call leaves the attributes in force. */
uint32_t QHWRSetAttribute(int32_t* ptype, QHWRMode* pMode, int32_t nMode, int32_t* pCands);

/* Ink. Without an engine AddPoint and SetInkBuff answer 3, EndStroke 5,
 * GetInkPoint 4 and InkClear 2: each the code of what it finds missing. */
uint32_t QHWRAddPoint(int16_t x, int16_t y);
uint32_t QHWREndStroke(void);
uint32_t QHWRInkClear(void);
uint32_t QHWRGetInkCount(int32_t* count);
uint32_t QHWRGetInkPoint(int32_t* x, int32_t* y, int32_t index);
uint32_t QHWRSetInkBuff(const InkPoint* points, int32_t n);
/* A size rate outside 1..99: 4, and the area and rate stay as they were. */
uint32_t QHWRSetWritingArea(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t sizeRate);

/* Recognises the ink (which stays) with the attributes. *pwResult receives
 * the library's result buffer: type 0, *pCands slots {code, 0}; type 1,
 * *pCands strings of UTF-16 units, each followed by a 0. Without an engine: 9.
 * Once past that check a call releases the previous result even when it then
 * fails (no attributes, a type other than 0 and 1), and sets *pwResult to
 * NULL when it pointed there: an old result never passes for a new one. */
uint32_t QHWRecognize(uint16_t** pwResult);

uint32_t QHWRGetRevision(const char** text);
uint32_t QHWREngineType(void);
/* The engine's own ink buffer (QHWR_INK_BUFF_POINTS slots), for reading
 * between calls or from the log callback; NULL before QHWRCreate. QHWRClose
 * frees it: a kept pointer dangles after it, so ask again after QHWRCreate. */
InkPoint* zelHwrGetInkBuff(void);
uint32_t QHWRGetResInfo(int32_t type, const uint16_t* buffer, int32_t* count);
uint32_t QHWRGetResultInfo(void);

uint32_t QHWRSetParam(int32_t type, void* param);
uint32_t QHWRGetParam(int32_t type, void* param);

/* Blocks come with their length so that no reader passes their end. */
uint32_t QHWRLoadDict(const uint8_t* main, uint32_t mainSize, const uint8_t* user);
int32_t IsQDF(const uint8_t* block, uint32_t size);
uint32_t QHWRCheckWordInDict(const uint16_t* word);
uint32_t QHWRCheckLangModel(const uint8_t* block, uint32_t size, uint32_t* slot);
uint32_t QHWRLoadLangModel(const uint8_t* block, uint32_t size);

uint32_t QHWRSetUserCharSet(const uint16_t* codes, int32_t n);
uint32_t QHWRFreeUserCharSet(void);
uint32_t QHWRSetUserVowelCharSet(const uint16_t* codes, int32_t n);
uint32_t QHWRFreeUserVowelCharSet(void);

/* Placeholders: they keep no data. */
uint32_t QHWRGetUserModelSize(uint16_t* size);
uint32_t QHWRGetUserModelInkPointSize(uint16_t code, uint32_t* size);
uint32_t QHWRGetUserModelInkBuff(uint16_t code, uint16_t* outCode, uint16_t* points);
uint32_t QHWRRegisterUserModel(const QHWRUserModel* record);
uint32_t QHWRUnregisterUserModel(uint16_t code);
uint32_t QHWRLoadUserModel(const void* block, uint32_t size);
uint32_t QHWRStoreUserModel(void** block, uint32_t* size);
uint32_t QHWRClearUserModel(void);
uint32_t QHWRSaveUADB(void** block, uint32_t* size);
uint32_t QHWRLoadUADB(const void* block);
uint32_t QHWRClearUAInfo(void);
uint32_t QHWRConfirmCand(int32_t index);
uint32_t QHWRAdd3DPoint(int32_t x, int32_t y, int32_t z, int32_t t);
uint32_t QHWRSpellCheckWord(const uint16_t* word, uint16_t* answer, int32_t length, int32_t flags);
uint32_t QHWRSaveUserDict(void* block, uint32_t* size);
uint32_t QHWRAddWordToUserDict(const uint16_t* word);
uint32_t QHWRegisterCallback(const QHWRCallbacks* record);

/* Exported operations the library itself does not call: the one-character
 * re-read of a short ink (ink is the stroke-model engine's own ink record,
 * whose layout this interface does not give) and the template engine's
 * test of its user character set (1 allowed, 0 a symbol outside the set,
 * -1 from another thread while a call runs). */
struct ZelInk;
uint32_t PostSingleRecoByTavik(uint16_t* result, void* unused, int32_t* count, int32_t nStrokes,
                               const struct ZelInk* ink);
int32_t HIsUserSetSymbol(uint16_t code);

#ifdef __cplusplus
}
#endif

#endif
