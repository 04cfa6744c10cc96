// A log callback left by longjmp skips the clean-up of the call that logged:
// that call still holds the engine, and its thread still counts as inside the
// callback. So that thread's reading calls answer as from the callback, its
// other calls answer QHWR_BUSY, and every call from another thread answers
// QHWR_BUSY, for the rest of the process. The test runs in a process of its
// own, which it leaves so.
#include <gtest/gtest.h>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "support/qhwr_calls.h"

namespace {

std::jmp_buf g_out;
i32 g_texts = 0;
void jumping(const char*) {
  ++g_texts;
  std::longjmp(g_out, 1);
}

// The calls that answer otherwise than they do to a thread turned away. IsQDF
// answers the same from anywhere, so it tells nothing and is left out.
std::vector<std::string> served(bool reads) {
  std::vector<std::string> names;
  for (const QhwrCall& call : QhwrCalls()) {
    if (call.reads == reads && std::string(call.name) != "IsQDF" && call.call() != call.busy)
      names.push_back(call.name);
  }
  return names;
}

std::vector<std::string> readingCalls() {
  std::vector<std::string> names;
  for (const QhwrCall& call : QhwrCalls()) {
    if (call.reads && std::string(call.name) != "IsQDF") names.push_back(call.name);
  }
  return names;
}

// Jumps out of the callback of QHWRInkClear and reports what differs from
// the documented answers afterwards; exits 0 when nothing does.
[[noreturn]] void jumpAndCheck() {
  std::string faults;
  QHWRClose();  // an engine the tests before left open
  QHWRCreate();
  u32 level = 3;
  QHWRSetParam(QHWR_PARAM_LOG_LEVEL, &level);
  QHWRSetParam(QHWR_PARAM_LOG_CALLBACK, reinterpret_cast<void*>(&jumping));
  if (setjmp(g_out) == 0) {
    QHWRInkClear();
    faults += "the callback was not called\n";
  }
  const i32 texts = g_texts;
  if (served(true) != readingCalls()) faults += "a reading call on the thread that jumped is turned away\n";
  if (!served(false).empty()) faults += "a changing call on the thread that jumped is served\n";
  if (g_texts != texts) faults += "the callback of the thread that jumped is called again\n";
  std::vector<std::string> other = {"not run"};
  std::thread([&] {
    other = served(true);
    for (const std::string& name : served(false)) other.push_back(name);
  }).join();
  if (!other.empty()) faults += "another thread is served: " + other.front() + "\n";
  std::fputs(faults.c_str(), stderr);
  std::_Exit(faults.empty() ? 0 : 1);
}

TEST(QhwrCallbackJump, TheThreadThatJumpedStillReadsAndEveryOtherCallIsBusy) {
  // Forked, not run again from its start: an emulator cannot exec the test's own file.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(jumpAndCheck(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
