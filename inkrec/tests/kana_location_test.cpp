/*
 * Pins how a kana's reading changes with the size and place of its ink in the writing area. The
 * tests build a fresh candidate list, pass it with an ink box and an area box to one of two
 * post-processing calls, and check which code ends up first. Boxes list top, left, right, bottom,
 * so {70, 10, 20, 80} lies low in a 100-high area and is 10 by 10.
 */
#include <gtest/gtest.h>

#include "core/kana_tables.h"
#include "kana/kana_recog.h"
#include "support/list_fixture.h"

namespace {

TEST(KanaSmallBySize, SmallAgainstTheWritingArea) {
  struct Case {
    const char* what;
    InkRect ink;
    InkRect area;
    u32 rate;
    u16 first;
  } cases[] = {
      {"39 of 100 at rate 40 is small", {0, 0, 30, 39}, {0, 0, 200, 100}, 40, 0x3063},
      {"40 of 100 is not", {0, 0, 30, 40}, {0, 0, 200, 100}, 40, 0x3064},
      {"190 of 400 is not, however tall the area", {0, 0, 200, 190}, {0, 0, 1000, 400}, 40, 0x3064},
      {"150 of 400 is", {0, 0, 200, 150}, {0, 0, 1000, 400}, 40, 0x3063},
      {"a rate above 100 asks nothing", {0, 0, 3, 3}, {0, 0, 200, 100}, 101, 0x3064},
  };
  // The rows compare heights as a percentage: 150 of 400 is 37.5, under the rate of 40, while 190
  // of 400 is 47.5. Exactly 40 already counts as full size.
  for (const Case& c : cases) {
    RCRESULT list = ListOf({{0x3064, 100}, {'A', 200}});
    InkRect ink = c.ink, area = c.area;
    zelInsertSmallKanaBySize(&list, &ink, &area, c.rate);
    EXPECT_EQ(list.cand[0].code, c.first) << c.what;
  }
  zelInsertSmallKanaBySize(nullptr, nullptr, nullptr, 40);
}

TEST(KanaByLocation, SmallStrokesHighOrLowArePunctuation) {
  RCCONTEXT rc = ModeOf(RM_HIRAGANA | RM_SYMBOL);
  InkRect area{0, 0, 400, 100};
  struct Case {
    const char* what;
    u16 first;
    InkRect ink;
    u16 want;
  } cases[] = {
      {"つ small in the upper half", 0x3064, {10, 10, 20, 20}, 0x27},
      {"つ small in the lower half", 0x3064, {70, 10, 20, 80}, ','},
      {"つ of full size", 0x3064, {10, 10, 60, 90}, 0x3064},
      {"ー below the lower third line", 0x30FC, {80, 10, 60, 82}, '_'},
  };
  for (const Case& c : cases) {
    RCRESULT list = ListOf({{c.first, 100}, {0x30CE, 200}});
    InkRect ink = c.ink;
    zelPostKanaByLocation(&rc, &list, &ink, &area);
    EXPECT_EQ(list.cand[0].code, c.want) << c.what;
  }
  // A single comma that is too tall falls back by 6 and stays first.
  RCRESULT comma = ListOf({{',', 100}});
  InkRect tall{10, 10, 20, 90};
  zelPostKanaByLocation(&rc, &comma, &tall, &area);
  EXPECT_EQ(comma.cand[0].code, ',');
  EXPECT_EQ(comma.cand[0].distance, 106);
  // The mode decides whether punctuation may be promoted at all.
  RCCONTEXT kanaOnly = ModeOf(RM_HIRAGANA);
  // The same box turned つ into 0x27 in the first row; here the mode lacks RM_SYMBOL and つ stays.
  RCRESULT list = ListOf({{0x3064, 100}});
  InkRect high{10, 10, 20, 20};
  zelPostKanaByLocation(&kanaOnly, &list, &high, &area);
  EXPECT_EQ(list.cand[0].code, 0x3064);
}

}  // namespace
