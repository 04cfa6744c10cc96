// The log has no lock of its own: it belongs to the call inside the engine.
// Two threads that log only once the engine let them in write the line, the
// ring and reach the callback one at a time. inkrec_tsan_tests builds this
// file alone under ThreadSanitizer, which reports any of it unsynchronised.
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>
#include "core/qlog.h"
#include "engine/rel/source/wrapper/engine_call.h"

namespace {

std::atomic<i32> g_inCallback{0};
i32 g_overlaps = 0;
i32 g_texts = 0;  // no atomic: the engine's turn guards it

void count_text(const char*) {
  if (g_inCallback.fetch_add(1) != 0) ++g_overlaps;
  ++g_texts;
  {
    // A reading call the callback makes takes the turn it already holds.
    const EngineCall inner(EngineCall::Access::Reads);
    if (inner.busy()) ++g_overlaps;
    QLogPrintf("inner\n");
  }
  g_inCallback.fetch_sub(1);
}

TEST(QLogThreads, ThreadsLogOneAtATimeOnceTheEngineLetsThemIn) {
  QLogClear();
  std::vector<u8> block(QLOG_MIN_BUFFER + 7);
  auto* ring = reinterpret_cast<QLogBuffer*>(block.data());
  QLogSetBuffer(ring, static_cast<i32>(block.size()));
  QLogSetCallback(count_text);
  QLogSetLevel(QLOG_DEBUG);

  std::atomic<i32> entered{0};
  auto worker = [&](const char* who) {
    for (i32 i = 0; i < 2000; ++i) {
      const EngineCall call(EngineCall::Access::Changes);
      if (call.busy()) continue;
      ++entered;
      QLogSetLineInfo("tests/qlog_threads_test.cpp", static_cast<u32>(i), who, QLOG_INFO);
      QLog("%s %d\n", who, i);
      QLogPrintf("%d,", i);
    }
  };
  std::thread other(worker, "other");
  worker("main");
  other.join();
  QLogClear();

  EXPECT_EQ(g_overlaps, 0);
  EXPECT_EQ(g_texts, 2 * entered.load());
  EXPECT_EQ(ring->capacity, block.size() - sizeof(QLogBuffer));
  EXPECT_LT(ring->position, ring->capacity);
}

}  // namespace
