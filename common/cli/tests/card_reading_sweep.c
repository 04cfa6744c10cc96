/* A C caller of libKRD, as firmware calls it, that fails each allocation of
 * a card's reading in turn (through the window of the preloaded
 * fail_nth_alloc) and reads the card again at once in the same process.
 * Each failing reading answers as the reading without a failure, or -1 with
 * errno ENOMEM, and keeps no block; each next reading answers as the one
 * without a failure; no reading ends the program.
 * usage: card_reading_sweep ClassifierCard.dat CARD.ppm
 * It prints one line of counts and exits 0, or names each wrong answer and
 * exits 1. */
#include <dlfcn.h>
#include <errno.h>
#include <krd/krd_api.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

enum { W = KRD_IMAGE_WIDTH, H = KRD_IMAGE_HEIGHT };

static void (*arm)(unsigned long);
static unsigned long (*disarm)(void);

struct Reading {
  int code;
  int error;
  ResultText text;
  ResultImage image;
  uint8_t* crop; /* the colour buffer after the reading */
};

struct Card {
  struct EnginePara* para;
  uint8_t* work;
  uint8_t* gray;  /* the card's gray picture, bottom row first */
  uint8_t* color; /* and its colour one, BGR */
};

static unsigned char* read_file(const char* path, size_t* size) {
  FILE* f = fopen(path, "rb");
  unsigned char* bytes = NULL;
  long n = -1;
  if (f != NULL && fseek(f, 0, SEEK_END) == 0 && (n = ftell(f)) > 0 && fseek(f, 0, SEEK_SET) == 0) {
    bytes = malloc((size_t)n + 1);
    if (bytes != NULL && fread(bytes, 1, (size_t)n, f) != (size_t)n) {
      free(bytes);
      bytes = NULL;
    }
    if (bytes != NULL) bytes[n] = 0;
    *size = (size_t)n;
  }
  if (f != NULL) fclose(f);
  if (bytes == NULL) fprintf(stderr, "card_reading_sweep: cannot read %s\n", path);
  return bytes;
}

/* The PPM's pixels as the engine takes them; 0 for another picture. */
static int load_card(const char* path, struct Card* card) {
  size_t size = 0;
  int w = 0, h = 0, max = 0, used = 0;
  size_t x, y;
  unsigned char* ppm = read_file(path, &size);
  const unsigned char* rgb;
  if (ppm == NULL) return 0;
  if (sscanf((char*)ppm, "P6 %d %d %d%n", &w, &h, &max, &used) != 3 || w != W || h != H || max != 255 ||
      (size_t)used + 1 + (size_t)W * H * 3 > size) {
    fprintf(stderr, "card_reading_sweep: %s is no binary PPM of %d x %d\n", path, W, H);
    free(ppm);
    return 0;
  }
  rgb = ppm + used + 1;
  for (y = 0; y < H; y++) {
    const unsigned char* row = rgb + (H - 1 - y) * W * 3;
    for (x = 0; x < W; x++) {
      const unsigned char* p = row + 3 * x;
      uint8_t* bgr = card->color + 3 * (y * W + x);
      card->gray[y * W + x] = (uint8_t)((299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
      bgr[0] = p[2];
      bgr[1] = p[1];
      bgr[2] = p[0];
    }
  }
  free(ppm);
  return 1;
}

/* One reading of the card, its allocation call `failAt` failed (none for
 * 0); answers the allocation calls it made. */
static unsigned long read_card(const struct Card* card, unsigned long failAt, struct Reading* r) {
  CardInfo in;
  unsigned long calls;
  memcpy(card->work + KRD_WORK_GRAY_OFFSET, card->gray, (size_t)W * H);
  memcpy(r->crop, card->color, (size_t)W * H * 3);
  memset(&r->text, 0, sizeof r->text);
  memset(&r->image, 0, sizeof r->image);
  in.pPara = card->para;
  in.pDataBuffer = card->work;
  in.pColorImage = r->crop;
  in.width = W;
  in.height = H;
  errno = 0;
  arm(failAt);
  r->code = RecognizeOneImage(&in, &r->text, &r->image);
  r->error = errno;
  calls = disarm();
  return calls;
}

static int same(const struct Reading* a, const struct Reading* b) {
  return a->code == b->code && memcmp(&a->text, &b->text, sizeof a->text) == 0 &&
         memcmp(&a->image, &b->image, sizeof a->image) == 0 && memcmp(a->crop, b->crop, (size_t)W * H * 3) == 0;
}

int main(int argc, char** argv) {
  struct Card card;
  struct Reading usual, failing, next;
  ClassifierInfo classifier;
  size_t dataSize = 0;
  unsigned char* data;
  unsigned long calls, k;
  size_t held;
  int asUsual = 0, noMemory = 0, wrong = 0;
  if (argc != 3) {
    fprintf(stderr, "usage: card_reading_sweep ClassifierCard.dat CARD.ppm\n");
    return 2;
  }
  *(void**)&arm = dlsym(RTLD_DEFAULT, "FailAllocArm");
  *(void**)&disarm = dlsym(RTLD_DEFAULT, "FailAllocDisarm");
  if (arm == NULL || disarm == NULL) {
    fprintf(stderr, "card_reading_sweep: run it with fail_nth_alloc preloaded\n");
    return 1;
  }
  data = read_file(argv[1], &dataSize);
  card.para = malloc(KRD_ENGINE_PARA_SIZE);
  card.work = malloc((size_t)W * H + KRD_WORK_GRAY_OFFSET);
  card.gray = malloc((size_t)W * H);
  card.color = malloc((size_t)W * H * 3);
  usual.crop = malloc((size_t)W * H * 3);
  failing.crop = malloc((size_t)W * H * 3);
  next.crop = malloc((size_t)W * H * 3);
  if (data == NULL || !card.para || !card.work || !card.gray || !card.color || !usual.crop || !failing.crop ||
      !next.crop || !load_card(argv[2], &card))
    return 1;
  classifier.pPara = card.para;
  classifier.pClassifierData = data;
  classifier.classifierDataSize = (int32_t)dataSize;
  if (PrepareClassifier(&classifier) != 1) {
    fprintf(stderr, "card_reading_sweep: the engine refused %s\n", argv[1]);
    return 1;
  }

  calls = read_card(&card, 0, &usual);
  for (k = 1; k <= calls; k++) {
    read_card(&card, k, &failing);
    read_card(&card, 0, &next);
    if (same(&failing, &usual)) {
      asUsual++;
    } else if (failing.code == -1 && failing.error == ENOMEM) {
      noMemory++;
    } else {
      wrong++;
      fprintf(stderr, "%s, allocation %lu of %lu failed: answered %d (errno %d) where %d is usual\n", argv[2], k, calls,
              failing.code, failing.error, usual.code);
    }
    if (!same(&next, &usual)) {
      wrong++;
      fprintf(stderr, "%s, the reading after allocation %lu failed: answered %d where %d is usual\n", argv[2], k,
              next.code, usual.code);
    }
  }
  /* Again, now that the process holds what it keeps once made (the log's
   * time zone, the C++ runtime's cache of its first exception): no failing
   * reading may keep a block. */
  held = mallinfo2().uordblks;
  for (k = 1; k <= calls; k++) {
    read_card(&card, k, &failing);
    if (mallinfo2().uordblks != held) {
      wrong++;
      fprintf(stderr, "%s, allocation %lu of %lu failed: %zd bytes kept after the reading\n", argv[2], k, calls,
              (ssize_t)(mallinfo2().uordblks - held));
    }
  }
  printf("%s: answered %d; %lu allocations failed in turn: %d answered as usual, %d no memory, %d wrong\n", argv[2],
         usual.code, calls, asUsual, noMemory, wrong);
  return wrong == 0 ? 0 : 1;
}
