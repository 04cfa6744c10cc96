// The barrier at the libraries' entry points answers for whatever a body
// throws, and lets a thread that ends inside it end.
#include "halcyon/guarded.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

struct Case {
  const char* sentence;
  std::function<int()> body;
  int answer;
  const char* what;  // what onOther was told, "" when it was not called
};

// Guarded takes three callables: the first answers for std::bad_alloc, the second is told the text
// of another exception, the third is the body. `told` starts empty for each case, so "" shows that
// the second was not called.
TEST(Guarded, AnswersForWhatTheBodyThrows) {
  const Case cases[] = {
      {"a body that returns answers its own answer", [] { return 7; }, 7, ""},
      {"memory that runs out is answered as no memory", []() -> int { throw std::bad_alloc(); }, -12, ""},
      {"a standard exception is answered as another failure, with its text",
       []() -> int { throw std::length_error("too long"); }, -1, "too long"},
      {"a thread that cannot be made is another failure",
       []() -> int {
         // what() joins the text given and the code's message with ": ", hence the expected
         // string; the message is worded by the C library.
         throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread");
       },
       -1, "thread: Resource temporarily unavailable"},
      {"an exception of no standard type is another failure", []() -> int { throw 3; }, -1,
       "an exception of no standard type"},
  };
  for (const Case& c : cases) {
    std::string told;
    const int answer = halcyon::Guarded([] { return -12; },
                                        [&told](const char* what) {
                                          told = what;
                                          return -1;
                                        },
                                        c.body);
    EXPECT_EQ(answer, c.answer) << c.sentence;
    EXPECT_EQ(told, c.what) << c.sentence;
  }
}

// In glibc pthread_exit unwinds the stack much as an exception does, so a catch (...) sees it and
// must let it go on. Both handlers and the line after Guarded set `answered`, which stays false
// only if the unwinding passed straight through. It is static so that lambdas without captures, as
// pthread_create needs, can reach it.
TEST(Guarded, LetsAThreadThatEndsInsideItEnd) {
  static bool answered = false;
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, nullptr,
                [](void*) -> void* {
                  halcyon::Guarded([] { return answered = true; }, [](const char*) { return answered = true; },
                                   []() -> bool { pthread_exit(nullptr); });
                  answered = true;
                  return nullptr;
                },
                nullptr),
            0);
  // Not null to begin with, so that a null afterwards was stored by pthread_join.
  void* result = &answered;
  ASSERT_EQ(pthread_join(thread, &result), 0);
  EXPECT_EQ(result, nullptr);
  EXPECT_FALSE(answered) << "the thread's end was answered as a failure";
}

}  // namespace
