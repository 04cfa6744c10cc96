/* A caller of the installed package, in plain C: reads one ink file through
 * libinkrec and one card picture through libKRD, and prints what each read.
 * usage: consumer INK.ink CARD.ppm ClassifierCard.dat */
#include <errno.h>
#include <inkrec/qhwr_api.h>
#include <krd/krd_api.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The whole file, or NULL after saying on standard error why not. */
static unsigned char* read_file(const char* path, size_t* size) {
  FILE* f = fopen(path, "rb");
  unsigned char* bytes = NULL;
  long n = 0;
  if (f == NULL) return fprintf(stderr, "cannot read %s: %s\n", path, strerror(errno)), NULL;
  /* Cleared so that the message below can tell a system error from an empty or short file, which
     may leave errno at 0. */
  errno = 0;
  if (fseek(f, 0, SEEK_END) == 0 && (n = ftell(f)) > 0 && fseek(f, 0, SEEK_SET) == 0) {
    /* The extra byte takes the zero set below, which lets strtok and sscanf read the contents as a
       C string. */
    bytes = malloc((size_t)n + 1);
    if (bytes != NULL && fread(bytes, 1, (size_t)n, f) != (size_t)n) {
      free(bytes);
      bytes = NULL;
    }
    if (bytes != NULL) bytes[n] = 0;
    *size = (size_t)n;
  }
  if (bytes == NULL) fprintf(stderr, "cannot read %s: %s\n", path, errno != 0 ? strerror(errno) : "empty or cut short");
  fclose(f);
  return bytes;
}

/* The ink file: one stroke per line of "x,y" points; '#' lines are comments. */
static int feed_ink(char* text) {
  /* strtok writes zeros into the text and skips empty lines, so the caller's buffer is changed. */
  char* line = strtok(text, "\n");
  for (; line != NULL; line = strtok(NULL, "\n")) {
    char* p = line;
    int points = 0, x, y, used;
    if (*p == '#') continue;
    /* %n stores the characters consumed and is not counted in the result, so 2 means both numbers
       were read. For "10,20 30,40" used is 5 and the next pass starts at the blank. The first text
       that is no pair ends the line. */
    while (sscanf(p, " %d,%d%n", &x, &y, &used) == 2) {
      if (QHWRAddPoint((int16_t)x, (int16_t)y) != QHWR_OK) return -1;
      p += used;
      points++;
    }
    /* A line that gave no point ends no stroke. */
    if (points > 0 && QHWREndStroke() != QHWR_OK) return -1;
  }
  return 0;
}

static int read_ink(const char* path) {
  size_t size = 0;
  char* text = (char*)read_file(path, &size);
  /* Kept by the engine until the next QHWRSetAttribute: static storage. */
  static int32_t type = QHWR_TYPE_CHAR, cands = 5;
  static QHWRMode modes[1] = {{130, 0}};
  uint16_t* result = NULL;
  uint32_t r;
  int32_t i;
  if (text == NULL) return 1;
  /* The order matters: the engine is created, given its attributes and then fed, and the first
     failure skips the rest. */
  if (QHWRCreate() != QHWR_OK || QHWRSetAttribute(&type, modes, 1, &cands) != QHWR_OK || feed_ink(text) != 0) {
    free(text);
    return fprintf(stderr, "the engine refused the ink\n"), 1;
  }
  /* The points were passed by value, so the text can go before recognition. */
  free(text);
  r = QHWRecognize(&result);
  /* After a failure cands holds the number asked, and no candidate is there. */
  if (r != QHWR_OK) {
    printf("ink: result 0x%08x, no candidate\n", (unsigned)r);
  } else {
    printf("ink: result 0x%08x, %d candidates:", (unsigned)r, (int)cands);
    /* Candidate i is read from element 2 * i; anything outside ASCII prints as '?'. */
    for (i = 0; i < cands; i++) printf(" %c", result[2 * i] < 128 ? (char)result[2 * i] : '?');
    printf("\n");
  }
  QHWRClose();
  return QHWR_CODE(r) != QHWR_OK;
}

/* Binary PPM of the engine's size: the header's numbers, then the pixels. */
static unsigned char* ppm_pixels(unsigned char* bytes, size_t size) {
  /* Gives a pointer into bytes, not a new block, so the caller frees only the file's buffer. After
     "255" used stands on the one whitespace byte that ends the header, hence the + 1. The size
     test refuses a picture whose pixels are cut short. */
  int w = 0, h = 0, max = 0, used = 0;
  if (sscanf((char*)bytes, "P6 %d %d %d%n", &w, &h, &max, &used) != 3 || w != KRD_IMAGE_WIDTH ||
      h != KRD_IMAGE_HEIGHT || max != 255 || (size_t)used + 1 + (size_t)w * h * 3 > size)
    return NULL;
  return bytes + used + 1;
}

/* Everything is allocated up front and tested together, so that one exit can free it all; free
   accepts the null ones. Gives 0 only when recognition returned 1. */
static int read_card(const char* picture, const char* dataPath) {
  const size_t w = KRD_IMAGE_WIDTH, h = KRD_IMAGE_HEIGHT;
  size_t pictureSize = 0, dataSize = 0, y, x;
  unsigned char* ppm = read_file(picture, &pictureSize);
  unsigned char* data = read_file(dataPath, &dataSize);
  unsigned char* rgb = ppm != NULL ? ppm_pixels(ppm, pictureSize) : NULL;
  struct EnginePara* para = malloc(KRD_ENGINE_PARA_SIZE);
  uint8_t* work = malloc(w * h + KRD_WORK_GRAY_OFFSET);
  uint8_t* color = malloc(w * h * 3);
  ResultText* text = calloc(1, sizeof *text);
  ResultImage* image = calloc(1, sizeof *image);
  /* Stays -1 unless recognition runs, which makes every earlier failure count as one. */
  int code = -1, prepared = 0, i;
  if (ppm != NULL && rgb == NULL) {
    fprintf(stderr, "%s: not a binary PPM (P6) of %d x %d with maximum 255\n", picture, KRD_IMAGE_WIDTH,
            KRD_IMAGE_HEIGHT);
  }
  if (para == NULL || work == NULL || color == NULL || text == NULL || image == NULL)
    fprintf(stderr, "out of memory\n");
  if (rgb != NULL && data != NULL && para != NULL && work != NULL && color != NULL && text && image) {
    ClassifierInfo classifier;
    CardInfo card;
    classifier.pPara = para;
    classifier.pClassifierData = data;
    classifier.classifierDataSize = (int32_t)dataSize;
    /* Both pictures go in bottom row first; the colour one as BGR. */
    for (y = 0; y < h; y++) {
      /* Row y is taken from the far end: y = 0 reads the picture's last row. */
      const unsigned char* row = rgb + (h - 1 - y) * w * 3;
      for (x = 0; x < w; x++) {
        const unsigned char* p = row + 3 * x;
        /* The weights add up to 1000 and the 500 rounds to nearest: pure red gives (76245 + 500) /
           1000 = 76, and white gives 255, so the result fits a byte. */
        work[KRD_WORK_GRAY_OFFSET + y * w + x] = (uint8_t)((299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
        color[3 * (y * w + x)] = p[2];
        color[3 * (y * w + x) + 1] = p[1];
        color[3 * (y * w + x) + 2] = p[0];
      }
    }
    card.pPara = para;
    card.pDataBuffer = work;
    card.pColorImage = color;
    card.width = (int32_t)w;
    card.height = (int32_t)h;
    /* Comes before recognition, which runs only when this gives exactly 1. */
    prepared = PrepareClassifier(&classifier);
    if (prepared == 1) {
      ResetProcessRate();
      code = RecognizeOneImage(&card, text, image);
      printf("card: result %d, %d lines\n", code, code == 1 ? (int)text->lineNum : 0);
    } else {
      fprintf(stderr, "%s: the engine refused it as classifier data (result %d)\n", dataPath, prepared);
    }
  }
  /* Testing code first also keeps a null text from being read, since code is then still -1. */
  for (i = 0; code == 1 && i < text->lineNum; i++) {
    const uint16_t* u = text->itemText[i];
    printf("  field %d: ", (int)text->itemType[i]);
    for (; *u != 0; u++) putchar(*u < 128 ? (char)*u : '?');
    putchar('\n');
  }
  /* The classifier was given pointers to data and para, so they are freed only after recognition
     is done. */
  free(ppm);
  free(data);
  free(para);
  free(work);
  free(color);
  free(text);
  free(image);
  return code != 1;
}

int main(int argc, char** argv) {
  int failed;
  if (argc != 4) return fprintf(stderr, "usage: consumer INK.ink CARD.ppm ClassifierCard.dat\n"), 2;
  failed = read_ink(argv[1]);
  /* Runs even when the ink failed, so both libraries are tried; the exit code is 0 only if both
     succeeded. */
  failed |= read_card(argv[2], argv[3]);
  return failed;
}
