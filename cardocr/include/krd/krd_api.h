/* The card engine's C interface: what a host (the JNI bridge, krd-cli) needs
 * to prepare the classifier and recognise one card. Plain C (C99) so that any
 * host can include it; installed as <krd/krd_api.h>. The reference is
 * share/doc/halcyon/interfaces.md of the installed package (docs/ of the
 * source tree); card-results.md beside it gives every ResultText and
 * ResultImage field, its frame and order.
 *
 * Ownership: every block named here is allocated, owned and freed by the
 * caller. The engine keeps pointers into the classifier data (and the
 * EnginePara) from PrepareClassifier until the caller stops using the
 * engine; everything else is used during the call only, except that the
 * ResultImage entries point into the work buffer. Threads: see below. */
#ifndef KRD_API_H
#define KRD_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The engine workspace: the host allocates KRD_ENGINE_PARA_SIZE bytes (no
 * need to clear them) and never looks inside. */
struct EnginePara;

enum {
  KRD_ENGINE_PARA_SIZE = 120000,
  KRD_CLASSIFIER_DATA_SIZE = 1702872,
  KRD_IMAGE_WIDTH = 1600,
  KRD_IMAGE_HEIGHT = 1200,
  /* The gray picture sits this far into the work buffer; the bytes before
   * it are the engine's scratch. */
  KRD_WORK_GRAY_OFFSET = 512000,
  KRD_RESULT_LINES = 32,
  KRD_RESULT_LINE_UNITS = 240,
  KRD_RESULT_ALT_TYPES = 17,
  KRD_RESULT_BLOCKS = 32
};

/* Field types of a result line. */
enum FieldType {
  FIELD_NAME = 0,
  FIELD_GIVEN_NAME = 1,
  FIELD_FAMILY_NAME = 2,
  FIELD_TELEPHONE = 3,
  FIELD_HOME_TELEPHONE = 4,
  FIELD_FAX = 5,
  FIELD_MOBILE = 6,
  FIELD_EMAIL = 7,
  FIELD_WEB = 8,
  FIELD_TITLE = 9,
  FIELD_COMPANY = 10,
  FIELD_ADDRESS = 11,
  FIELD_POSTCODE = 12,
  FIELD_OTHER = 13,
  FIELD_QQ = 14,
  FIELD_MSN = 15
};

/* Input of RecognizeOneImage. Both pictures come upside down (the card's
 * bottom row first). pDataBuffer: width x height + 512,000 bytes with the
 * gray picture at byte 512,000. pColorImage: width x height x 3 bytes; on
 * return it holds the cropped upright card. */
typedef struct CardInfo {
  struct EnginePara* pPara;
  uint8_t* pDataBuffer;
  uint8_t* pColorImage;
  int32_t width;
  int32_t height;
} CardInfo;

/* Input of PrepareClassifier. The data must stay in place, unchanged, for
 * as long as the engine is used: the engine keeps pointers into it. */
typedef struct ClassifierInfo {
  struct EnginePara* pPara;
  const uint8_t* pClassifierData;
  int32_t classifierDataSize;
} ClassifierInfo;

typedef struct ResultText {
  int32_t lineNum;
  int32_t itemType[KRD_RESULT_LINES];
  uint16_t itemText[KRD_RESULT_LINES][KRD_RESULT_LINE_UNITS];
  int32_t itemPos[KRD_RESULT_LINES][4];
  int32_t itemAltTypes[KRD_RESULT_LINES][KRD_RESULT_ALT_TYPES];
  uint8_t blockOfLine[KRD_RESULT_LINES];
  int32_t imageRoiWidth;
  int32_t imageRoiHeight;
  int32_t roiCornerX[4];
  int32_t roiCornerY[4];
  int32_t flgROI;
} ResultText;

typedef struct ResultImageBlock {
  int32_t x;
  int32_t y;
  int32_t w;
  int32_t h;
  uint8_t* pixels;
} ResultImageBlock;

/* The binarized text blocks; entries point into the work buffer. */
typedef struct ResultImage {
  int32_t width;
  int32_t maxBottom;
  int32_t count;
  ResultImageBlock blocks[KRD_RESULT_BLOCKS];
} ResultImage;

/* Threads: PrepareClassifier and RecognizeOneImage may be called from any
 * thread; the library runs one of them at a time, and a call made while
 * another runs waits for it to finish. Each thread gets the answers it would
 * get alone. One classifier data block may serve several engines, since the
 * engine only reads it. The blocks of one call (EnginePara, work buffer,
 * colour picture, ResultText, ResultImage) belong to that call until it
 * returns and must not be handed to a call that may run at the same time;
 * the ResultImage pixels stay valid only until the work buffer is reused.
 * The progress is one for the process: with several callers it tells the
 * running call's progress, and ResetProcessRate resets it for all.
 *
 * Messages go to the Android log (standard error off the device), never to
 * standard output. */

/* Result codes: 1 success; -1 a bad argument (a null pointer, data that is
 * not a classifier file, a picture other than 1600 x 1200), no memory (errno
 * ENOMEM), or a refused card; -2 a misaligned buffer; -3 no usable edges; -4
 * a picture too dark; -6 a skew too large or no recognisable layout. No C++
 * exception leaves a call: memory that runs out in any step answers -1 with
 * ENOMEM, any other failure inside -1, each logged. */

/* 1 on success; -1 null pointer or refused data; -2 misaligned pointer:
 * EnginePara and the work buffer start at a multiple of a pointer's size (4
 * on the device, 8 on a 64-bit host), the classifier data at one of 4. */
int PrepareClassifier(ClassifierInfo* pInput);
int ResetProcessRate(void);
/* The progress of the running recognition, 0 to 100; safe from any thread. */
int GetProcessedRate(void);
/* 1 on success; -1, -2, -3, -4 or -6 on failure. */
int RecognizeOneImage(CardInfo* pInput, ResultText* result, ResultImage* image);

#ifdef __cplusplus
}
#endif

#endif
