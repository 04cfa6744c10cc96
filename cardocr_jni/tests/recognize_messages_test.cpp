/*
 * Checks the text chosen for a failed recognition: a table pairs result codes with the exact
 * message expected, or with null, and one loop runs every pair.
 */
#include "recognize_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MessageCase {
  int result;
  const char* message;  // null: only the two general lines are logged
};

TEST(RecognizeFailureMessage, NamesTheCausesTheUserCanAct) {
  const MessageCase cases[] = {
      {-2, "Mistake memory alignment"},
      {-4, "Image too dark, possibly because of weak light during image capture process"},
      {-6, "This is not a recognizable image"},
      {-1, nullptr},
      {-3, nullptr},
      {-5, nullptr},
  };
  for (const MessageCase& c : cases) {
    // Can be null where a message is expected, so the comparison below substitutes a text first.
    const char* got = RecognizeFailureMessage(c.result);
    if (c.message == nullptr)
      EXPECT_EQ(got, nullptr) << "result " << c.result;
    else
      EXPECT_EQ(std::string(got ? got : "(none)"), c.message) << "result " << c.result;
  }
}

}  // namespace
