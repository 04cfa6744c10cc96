// The answer rules name each answer that breaks a promise of the language
// tables, and let pass the answers the lists may give.
#include <gtest/gtest.h>

#include "cli/answer_rules.h"
#include "cli/options.h"

namespace {

std::vector<QHWRMode> List(const std::vector<std::string>& ids) {
  std::vector<std::string> args;
  for (const std::string& id : ids) args.insert(args.end(), {"--lang", id});
  args.push_back("x.ink");
  return ParseOptions(args).options.modes;
}

std::string Joined(const std::vector<std::string>& rules) {
  std::string s;
  for (const std::string& r : rules) s += r + "\n";
  return s;
}

TEST(AnswerRules, NameEachBrokenPromise) {
  const struct {
    std::vector<std::string> list;
    i32 type;
    u32 result;
    std::vector<std::u16string> cands;
    std::string broken;  // "" when the answer keeps every rule
  } cases[] = {
      // Success delivers a candidate.
      {{"127"}, 0, 0, {}, "result 0 delivers no candidate\n"},
      {{"127"}, 0, 0x10000001, {}, ""},
      // Gesture codes only from a gesture list, and from the template
      // engine only its four.
      {{"127"}, 0, 0, {u"\u0005", u" "}, ""},
      {{"0:0xC", "127"}, 1, 0, {u"\u000d"}, ""},
      {{"0:0xC"},
       0,
       0,
       {u"a", u"\u0005"},
       "candidate 2 \"\\u0005\" holds U+0005, a gesture code, which the list does not read\n"},
      {{"112", "127"}, 0, 0, {u"\u0008", u"\u0009"}, ""},
      {{"112", "127"},
       0,
       0,
       {u"\u0005"},
       "candidate 1 \"\\u0005\" holds U+0005, a gesture code, which the list does not read\n"},
      {{"101:0x100"}, 0, 0, {u"\u0001"}, "candidate 1 \"\\u0001\" holds U+0001, a code no list reads\n"},
      // Hangul by class: a line cuts a syllable into jamo pieces, one
      // character does not; a list without a class reads none.
      {{"101:0x110"}, 1, 0, {u"우리 나라", u"ㅏㄸㅃ"}, ""},
      {{"101:0x100"},
       0,
       0,
       {u"ㅏ"},
       "candidate 1 \"ㅏ\" holds U+314F, a lone Hangul vowel, which the list does not read\n"},
      {{"101:0x400"},
       1,
       0,
       {u"ㄹㄱ", u"ㄹㅏ"},
       "candidate 2 \"ㄹㅏ\" holds U+314F, a lone Hangul vowel, which the list does not read\n"},
      {{"0:0xC"},
       1,
       0,
       {u"ㅏㄸㅃ"},
       "candidate 1 \"ㅏㄸㅃ\" holds U+314F, a lone Hangul vowel, which the list does not read\n"},
      {{"101:0x100"}, 1, 0, {u"가 나"}, "candidate 1 \"가 나\" holds U+0020, a space, which the list does not read\n"},
      {{"104", "101:0x100"},
       0,
       0,
       {u"가"},
       "candidate 1 \"가\" holds U+AC00, a Hangul syllable, which the list does not read\n"},
      // Letters by case and language.
      {{"0:0x8"},
       0,
       0,
       {u"a", u"A"},
       "candidate 2 \"A\" holds U+0041, an upper-case Latin letter, which the list does not read\n"},
      {{"1:0xC"}, 0, 0, {u"é", u"Ç"}, ""},
      {{"0:0xC"},
       0,
       0,
       {u"é"},
       "candidate 1 \"é\" holds U+00E9, a lower-case accented letter, which the list does not read\n"},
      {{"38:0x4"},
       0,
       0,
       {u"Ж", u"ж"},
       "candidate 2 \"ж\" holds U+0436, a lower-case Cyrillic letter, which the list does not read\n"},
      {{"30:0xC"}, 0, 0, {u"ơ", u"Ư"}, ""},
      // Case as Unicode has it, in Latin Extended-B too, whose pairs do not
      // alternate; of it only the European and Vietnamese letters are read.
      {{"30:0x8"}, 0, 0, {u"ư", u"ơ", u"ẹ"}, ""},
      {{"30:0x4"},
       0,
       0,
       {u"Ư", u"ư"},
       "candidate 2 \"ư\" holds U+01B0, a lower-case accented letter, which the list does not read\n"},
      {{"30:0x4"},
       0,
       0,
       {u"Ẹ", u"ẹ"},
       "candidate 2 \"ẹ\" holds U+1EB9, a lower-case accented letter, which the list does not read\n"},
      {{"1:0xC"}, 0, 0, {u"ƀ"}, "candidate 1 \"ƀ\" holds U+0180, a code no list reads\n"},
      {{"30:0xC"}, 1, 0, {u"a"}, "a line read with id 30 or 31 is recognised\n"},
      // Digits, symbols and the full stop every stroke-model list reads.
      {{"130"}, 1, 0, {u"1.1"}, ""},
      {{"130"},
       0,
       0,
       {u"7", u"l"},
       "candidate 2 \"l\" holds U+006C, a lower-case Latin letter, which the list does not read\n"},
      {{"131", "132"}, 0, 0, {u"?"}, ""},
      {{"131", "0:0xC"}, 1, 0, {u"a!"}, ""},
      {{"131"}, 0, 0, {u"?"}, "candidate 1 \"?\" holds U+003F, a symbol, which the list does not read\n"},
      {{"104"}, 0, 0, {u"."}, "candidate 1 \".\" holds U+002E, a full stop, which the list does not read\n"},
      // Hangul and gesture lists read no full stop; beside letters, digits
      // or symbols they do.
      {{"0:0x8"}, 0, 0, {u"."}, ""},
      {{"132"}, 1, 0, {u"?."}, ""},
      {{"101:0x110"}, 1, 0, {u"가."}, "candidate 1 \"가.\" holds U+002E, a full stop, which the list does not read\n"},
      {{"127"}, 0, 0, {u"."}, "candidate 1 \".\" holds U+002E, a full stop, which the list does not read\n"},
      {{"101:0x110", "130"}, 1, 0, {u"가 1."}, ""},
      // Lone jamo asked for Hangul lines, with no letter, digit or symbol id:
      // a line reads nothing, one character as 101 alone.
      {{"131:0x40000", "101:0x110"},
       1,
       0,
       {u"가"},
       "a Hangul line read with 131:0x40000 and no letter, digit or symbol id is recognised\n"},
      {{"131:0x40000", "101:0x110"}, 1, 0x10000001, {}, ""},
      {{"131:0x40000", "101:0x110"}, 0, 0, {u"가"}, ""},
      {{"131:0x40000", "101:0x110", "130"}, 1, 0, {u"가1"}, ""},
      // The template engine's scripts.
      {{"112", "113", "114"}, 1, 0, {u"さくら", u"サクラ", u"本"}, ""},
      {{"112"}, 0, 0, {u"ア"}, "candidate 1 \"ア\" holds U+30A2, a katakana, which the list does not read\n"},
      // No candidate empty or given twice; one character is one.
      {{"0:0xC"}, 0, 0, {u""}, "candidate 1 is empty\n"},
      {{"0:0xC", "130"}, 1, 0, {u"Hello", u"HeIIO", u"Hello"}, "candidate 3 \"Hello\" repeats candidate 1\n"},
      {{"0:0xC"}, 0, 0, {u"ab"}, "candidate 1 \"ab\" is not one character\n"},
      // No list reads Arabic.
      {{"136"}, 0, 0, {u"\u0627"}, "candidate 1 \"\u0627\" holds U+0627, a code no list reads\n"},
  };
  for (const auto& c : cases) {
    const Answer answer{c.result, c.cands};
    EXPECT_EQ(Joined(BrokenRules(List(c.list), c.type, answer)), c.broken)
        << c.list[0] << (c.list.size() > 1 ? " ..." : "") << (c.type == 0 ? " char" : " line");
  }
}

TEST(AnswerRules, ASmallerCountAnswersTheFirstOfTwenty) {
  const struct {
    std::vector<std::string> list;
    i32 type;
    i32 asked;
    Answer fewer;
    Answer most;
    std::string broken;  // "" when the answer keeps the rule
  } cases[] = {
      // One character: the first candidates of 20, as many as asked.
      {{"132"}, 0, 1, {0, {u"|"}}, {0, {u"|", u"'"}}, ""},
      {{"132"}, 0, 1, {0, {u"'"}}, {0, {u"|", u"'"}}, "candidates [\"'\"] are not the first 1 of [\"|\", \"'\"]\n"},
      {{"132"}, 0, 10, {0, {u"|"}}, {0, {u"|", u"'"}}, "candidates [\"|\"] are not the first 2 of [\"|\", \"'\"]\n"},
      {{"136"}, 0, 1, {0x10000001, {}}, {0, {u"1"}}, "result 0x10000001, where 20 asked answer result 0 and [\"1\"]\n"},
      // A line: the first string of 20.
      {{"130"}, 1, 1, {0, {u"17"}}, {0, {u"17", u"77"}}, ""},
      {{"130"},
       1,
       1,
       {0, {u"77"}},
       {0, {u"17", u"77"}},
       "first string \"77\", where 20 asked answer result 0 and [\"17\", \"77\"]\n"},
      {{"131", "132"},
       1,
       1,
       {0, {u"'|"}},
       {0, {u"||", u"'|"}},
       "first string \"'|\", where 20 asked answer result 0 and [\"||\", \"'|\"]\n"},
      // The template engine weighs what is asked.
      {{"104"}, 0, 1, {0, {u"1"}}, {0, {u"\u4E36", u"1"}}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Joined(BrokenCountRules(List(c.list), c.type, c.asked, c.fewer, c.most)), c.broken)
        << c.list[0] << (c.type == 0 ? " char, " : " line, ") << c.asked << " asked";
  }
}

}  // namespace
