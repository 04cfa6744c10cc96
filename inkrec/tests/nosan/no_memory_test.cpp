// A recognition whose memory runs out answers no memory, and the next
// recognition reads as usual. The program's own allocator fails one call of
// a recognition at a time, through the C interface, as a caller without a
// new handler meets it: inkrec-cli's handler ends the program at a failed
// operator new, so its sweeps never see the recognisers' nothrow
// allocations come back null. Built without the sanitizers, whose
// allocator this one would replace.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ink_file.h"
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "engine/rel/source/wrapper/qhwr_tavik.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
}

namespace {

// Counts the calls while armed; the failAt-th answers no memory.
unsigned long g_calls = 0;
unsigned long g_failAt = 0;
bool g_armed = false;

bool Refuse() { return g_armed && ++g_calls == g_failAt; }

}  // namespace

extern "C" void* malloc(size_t n) {
  if (Refuse()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(n);
}

extern "C" void* calloc(size_t count, size_t size) {
  if (Refuse()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_calloc(count, size);
}

extern "C" void* realloc(void* p, size_t n) {
  if (Refuse()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_realloc(p, n);
}

namespace {

constexpr u32 kNoMemory = QHWR_TAG_TAVIK | QHWR_OUT_OF_MEMORY;

struct Reading {
  const char* name;
  const char* ink;
  std::vector<QHWRMode> modes;
  i32 type;
  i32 cands;
  i16 right, bottom;  // the writing area from 0, 0
};

struct Answer {
  u32 code;
  std::vector<u16> units;  // the delivered candidates, as the buffer holds them
  bool operator==(const Answer&) const = default;
};

std::vector<Stroke> Ink(const char* name) {
  std::ifstream in(std::string(SAMPLE_INK_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  InkParse parsed = ParseInk(text.str());
  EXPECT_EQ(parsed.error, "") << name;
  return parsed.strokes;
}

// An engine set up for the reading, its ink added: everything before the
// recognition, which is what the allocator fails in.
void Prepare(const Reading& r, const std::vector<Stroke>& ink, i32* type, i32* cands, std::vector<QHWRMode>* modes) {
  ASSERT_EQ(QHWRCreate(), QHWR_OK);
  ASSERT_EQ(QHWRSetWritingArea(0, 0, r.right, r.bottom, 40), QHWR_OK);
  *type = r.type;
  *cands = r.cands;
  *modes = r.modes;
  ASSERT_EQ(QHWRSetAttribute(type, modes->data(), static_cast<i32>(modes->size()), cands), QHWR_OK);
  for (const Stroke& s : ink) {
    for (const InkPoint& p : s) ASSERT_EQ(QHWRAddPoint(p.x, p.y), QHWR_OK);
    ASSERT_EQ(QHWREndStroke(), QHWR_OK);
  }
}

void Arm(unsigned long failAt) {
  g_calls = 0;
  g_failAt = failAt;
  g_armed = true;
}

// Recognises with the failAt-th allocation of the call failing (0: none);
// *calls is how many the call made.
Answer Recognize(const Reading& r, const i32* type, i32* cands, unsigned long failAt = 0,
                 unsigned long* calls = nullptr) {
  // A call that fails leaves in the count what the engine counted.
  *cands = r.cands;
  u16* result = nullptr;
  Arm(failAt);
  Answer a{QHWRecognize(&result), {}};
  g_armed = false;
  if (calls != nullptr) *calls = g_calls;
  if (a.code == QHWR_OK && result != nullptr) {
    const i32 per = *type == 0 ? 2 : MAX_RESULT_CHARS + 1;
    a.units.assign(result, result + per * *cands);
  }
  return a;
}

const Reading kReadings[] = {
    {"a Hangul line", "hangul_line.ink", {{101, 0x110}}, 1, 3, 100, 100},
    {"a line of Hangul and digits", "hangul_digits.ink", {{101, 0x110}, {130, 0}}, 1, 3, 100, 100},
    {"a word of letters", "word_heart.ink", {{0, 0xC}}, 1, 3, 406, 200},
    {"a word of letters and symbols", "word_hi.ink", {{0, 0xC}, {132, 0}}, 1, 5, 200, 100},
    {"a line of digits and symbols", "word_hi.ink", {{136, 0}}, 1, 5, 200, 100},
    {"a Hangul syllable", "hangul_han.ink", {{101, 0x110}}, 0, 5, 100, 100},
};

TEST(NoMemory, EveryFailedAllocationOfARecognitionAnswersNoMemoryAndTheNextCallReadsAsUsual) {
  for (const Reading& r : kReadings) {
    SCOPED_TRACE(r.name);
    const std::vector<Stroke> ink = Ink(r.ink);
    i32 type = 0;
    i32 cands = 0;
    std::vector<QHWRMode> modes;
    Prepare(r, ink, &type, &cands, &modes);
    unsigned long calls = 0;
    const Answer usual = Recognize(r, &type, &cands, 0, &calls);
    ASSERT_EQ(usual.code, QHWR_OK);
    // The first is the interface's result buffer; the recognisers' follow.
    for (unsigned long n = 1; n <= calls; ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(Recognize(r, &type, &cands, n).code, n == 1 ? static_cast<u32>(QHWR_OUT_OF_MEMORY) : kNoMemory);
      EXPECT_TRUE(Recognize(r, &type, &cands) == usual);
    }
    QHWRClose();
  }
}

// The exported post-pass, no road of inkrec-cli, reads the ink as one
// character; without memory for it the result stays as it was.
TEST(NoMemory, PostSingleRecoByTavikWithoutMemoryLeavesTheResult) {
  const Reading r{"a Hangul syllable", "hangul_han.ink", {{101, 0x110}}, 0, 5, 100, 100};
  i32 type = 0;
  i32 cands = 0;
  std::vector<QHWRMode> modes;
  Prepare(r, Ink(r.ink), &type, &cands, &modes);
  ASSERT_EQ(Recognize(r, &type, &cands).code, QHWR_OK);
  ZelInk ink{};
  ASSERT_EQ(ConvertInkToZelInk(MGetInkBuff(), &ink), QHWR_OK);
  const std::vector<u16> before(2 * 5, 0xBEEF);
  std::vector<u16> result = before;
  i32 count = 5;
  Arm(0);
  ASSERT_EQ(PostSingleRecoByTavik(result.data(), nullptr, &count, 1, &ink), QHWR_OK);
  g_armed = false;
  ASSERT_NE(result, before);
  const unsigned long calls = g_calls;
  ASSERT_GE(calls, 1u);
  for (unsigned long n = 1; n <= calls; ++n) {
    SCOPED_TRACE(n);
    result = before;
    count = 5;
    Arm(n);
    EXPECT_EQ(PostSingleRecoByTavik(result.data(), nullptr, &count, 1, &ink), kNoMemory);
    g_armed = false;
    EXPECT_EQ(result, before);
    EXPECT_EQ(count, 5);
  }
  QHWRClose();
}

}  // namespace
