#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/list_fixture.h"
#include "word/bar_case.h"

namespace {

// One position per character: the top code with the distance given, then
// the other bar (for I and l) at the distance given, or a lone candidate.
struct Position {
  u16 code;
  u16 other = 0;
  u16 otherDistance = 0;
};

std::u16string Decide(const std::vector<Position>& word, u32 asked = RM_LETTERS) {
  std::vector<RCRESULT> r;
  for (const Position& p : word) {
    r.push_back(p.other != 0 ? ListOf({{p.code, 10}, {p.other, p.otherDistance}, {'J', 400}}) : ListOf({{p.code, 10}}));
  }
  WORD_BarCaseByWord(asked, r.data(), static_cast<i32>(r.size()), 5);
  std::u16string top;
  for (const RCRESULT& p : r) top += static_cast<char16_t>(p.cand[0].code);
  return top;
}

TEST(BarCase, ATiedBarTakesTheCaseOfTheWordsOtherLetters) {
  const Position I{'I', 'l', 10};
  const Position l{'l', 'I', 10};
  const struct {
    std::vector<Position> word;
    const char16_t* expected;
  } cases[] = {
      {{{'H'}, {'e'}, I, I, {'o'}}, u"Hello"},  // the capital first letter does not count
      {{{'T'}, {'e'}, I}, u"Tel"},
      {{{'H'}, {'E'}, l, l, {'O'}}, u"HEIIO"},  // o and O share a shape and do not count
      {{{'H'}, {'E'}, l, l}, u"HEII"},
      {{I, {'t'}}, u"It"},                              // a first letter keeps its reading
      {{{'a'}, I, {'B'}}, u"aIB"},                      // as many of each case: no change
      {{{'a'}, I, {' '}, {'T'}, {'E'}, l}, u"aI TEI"},  // each word alone
      {{{'a'}, {'b'}, I, {' '}, {'T'}, {'E'}, l}, u"abl TEI"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Decide(c.word) == c.expected)
        << std::string(c.expected, c.expected + std::char_traits<char16_t>::length(c.expected));
  }
}

TEST(BarCase, OnlyATieIsDecided) {
  EXPECT_TRUE(Decide({{'h'}, {'e'}, {'I', 'l', 61}}) == u"heI") << "l reads clearly worse";
  EXPECT_TRUE(Decide({{'h'}, {'e'}, {'I', 'l', 60}}) == u"hel");
  EXPECT_TRUE(Decide({{'h'}, {'e'}, {'I', 'J', 10}}) == u"heI") << "no l in the list";
  EXPECT_TRUE(Decide({{'h'}, {'e'}, {'I', 'l', 10}}, RM_UPPER) == u"heI") << "the asked case's bar stays";
}

TEST(BarCase, WithOneCaseAskedATiedBarIsTheAskedCasesBar) {
  const struct {
    std::vector<Position> word;
    u32 asked;
    const char16_t* expected;
  } cases[] = {
      {{{'h'}, {'e'}, {'I', 'l', 10}, {'I', 'l', 60}}, RM_LOWER, u"hell"},  // not I, which becomes i
      {{{'I', 'l', 10}, {'o'}}, RM_LOWER, u"lo"},                           // the first letter too
      {{{'h'}, {'e'}, {'I', 'l', 61}}, RM_LOWER, u"heI"},                   // l reads clearly worse
      {{{'h'}, {'e'}, {'I', 'J', 10}}, RM_LOWER, u"heI"},                   // no l in the list
      {{{'H'}, {'E'}, {'l', 'I', 10}}, RM_UPPER, u"HEI"},
      {{{'H'}, {'E'}, {'I', 'l', 10}}, RM_UPPER, u"HEI"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Decide(c.word, c.asked) == c.expected)
        << std::string(c.expected, c.expected + std::char_traits<char16_t>::length(c.expected));
  }
}

}  // namespace
