/*
 * Pins down how the command line tool reads its input and words its messages: ink text goes
 * through ParseInk, argument lists through ParseOptions, and results out through ResultJson. The
 * hint tests join these pieces: OptionsOf parses arguments as a user would type them, small
 * builders draw the strokes, and a hint function turns both into advice or an empty string. Where
 * a hint depends on what the ink read as, the test hands in that outcome or a small reader of its
 * own. Most tests are tables whose rows pair an input with the expected text, often only the start
 * of it, so rewording a message means changing its rows here.
 */
#include <gtest/gtest.h>
#include <array>
#include "cli/ink_file.h"
#include "cli/json_out.h"
#include "cli/options.h"

namespace {

TEST(InkFile, StrokesArePointListsOnePerLine) {
  const InkParse ink = ParseInk("# a comment\n\n10,20 30,40\r\n  \n5,6\n");
  ASSERT_EQ(ink.error, "");
  // The count is asserted, not just expected, because the lines below index into the strokes and
  // would run past the end of a shorter list.
  ASSERT_EQ(ink.strokes.size(), 2u);
  EXPECT_EQ(ink.strokes[0].size(), 2u);
  EXPECT_EQ(ink.strokes[0][1].x, 30);
  EXPECT_EQ(ink.strokes[0][1].y, 40);
  EXPECT_EQ(ink.strokes[1][0].y, 6);
}

// The same two strokes, 1,2 3,4 and 5,6, as editors write them.
TEST(InkFile, BlankLinesAndLineEndsOfAnyEditorReadAlike) {
  const struct {
    const char* why;
    const char* text;
  } cases[] = {
      {"LF", "1,2 3,4\n5,6\n"},
      {"CR LF", "1,2 3,4\r\n5,6\r\n"},
      {"CR CR LF, and a blank line so ended first", "\r\r\n1,2 3,4\r\r\n5,6\r\r\n"},
      {"CR alone", "1,2 3,4\r5,6\r"},
      {"LF, CR LF and CR mixed, with blank lines", "1,2 3,4\r\n\n\r5,6\n"},
      {"no line end after the last stroke", "1,2 3,4\n5,6"},
      {"a line of spaces and tabs", "1,2 3,4\n \t \n5,6\n"},
      {"a line of a vertical tab", "1,2 3,4\n\v\n5,6\n"},
      {"a line of a form feed", "1,2 3,4\n\f\n5,6\n"},
      {"lines of every blank in any mix", " \t\v\f\r\n1,2 3,4\n\f \v\t\r\n5,6\n\v\r\r\n"},
      {"points separated and framed by any blanks", "\v1,2\t\f3,4 \n\f5,6\v\n"},
      {"comments ended by CR", "# one\r1,2 3,4\r# two\r\n5,6"},
  };
  // A failed ASSERT leaves the whole test, so the rows after it do not run. The `why` text is what
  // tells which row failed, since the line ends in the texts are hard to tell apart in a log.
  for (const auto& c : cases) {
    const InkParse ink = ParseInk(c.text);
    EXPECT_EQ(ink.error, "") << c.why;
    ASSERT_EQ(ink.strokes.size(), 2u) << c.why;
    ASSERT_EQ(ink.strokes[0].size(), 2u) << c.why;
    ASSERT_EQ(ink.strokes[1].size(), 1u) << c.why;
    EXPECT_EQ(ink.strokes[0][1].x, 3) << c.why;
    EXPECT_EQ(ink.strokes[1][0].y, 6) << c.why;
  }
}

// A line is counted once whatever ends it, so an error names the line an
// editor shows.
TEST(InkFile, LineNumbersCountLinesAsEditorsShowThem) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"1,2\r\r\nx\r\r\n", "line 2: "}, {"1,2\r\n\r\nx", "line 3: "}, {"1,2\rx\r", "line 2: "},
      {"1,2\r\rx", "line 3: "},         {"\v\n\f\nx", "line 3: "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseInk(c.text).error.rfind(c.error, 0), 0u) << ParseInk(c.text).error;
  }
}

// A word that is no point is shown only as far as it is printable.
TEST(InkFile, ErrorsShowNoRawBytes) {
  // Only the bytes that do not print are written as \x and two hex digits; "[2J," between them
  // stays as it is. Raw, the escape byte would reach the user's terminal and could act as a
  // control sequence.
  EXPECT_EQ(ParseInk("1,2\n\x1b[2J,\xff\n").error,
            "line 2: \"\\x1b[2J,\\xff\" is not a point x,y with integers from 0 to 32767");
  // A long word is cut to its first 24 characters and "...", here 24 of 200 digits, so that one
  // bad word cannot flood the message.
  EXPECT_EQ(ParseInk(std::string(200, '7')).error,
            "line 1: \"" + std::string(24, '7') + "...\" is not a point x,y with integers from 0 to 32767");
}

// The mark has to open the comment, with or without blanks after the #; in the middle of a comment
// it is plain text, as the third row shows. Blanks around the options, and a CR at the end, are
// trimmed. Where two such lines stand in an ink, as in the second row, the first is the one kept.
TEST(InkFile, TheOptionsLineIsKept) {
  const struct {
    const char* text;
    const char* options;
  } cases[] = {
      {"# A digit.\n# inkrec-cli: --lang 130 --cands 3\r\n1,2\n", "--lang 130 --cands 3"},
      {"#inkrec-cli:\t--sentence \n1,2\n# inkrec-cli: --lang 101\n", "--sentence"},
      {"# made by inkrec-cli: no options\n1,2\n", ""},
      {"1,2\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInk(c.text).options, c.options) << c.text;
}

// One bad word refuses the whole ink: in the first row "1,2" is a good stroke, yet the strokes
// come back empty along with the error, so a caller never gets half an ink. 32768 is one past the
// largest coordinate. Text with no point line at all is an error too, not an empty ink.
TEST(InkFile, MalformedInkNamesTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"1,2\n3;4\n", "line 2: \"3;4\""},
      {"1,2 x,4\n", "line 1: \"x,4\""},
      {"-1,2\n", "line 1"},
      {"1,32768\n", "line 1"},
      {"1,2,3\n", "line 1"},
      {"1,\n", "line 1"},
      {"# only a comment\n", "no stroke"},
      {"", "no stroke"},
  };
  for (const Case& c : cases) {
    const InkParse ink = ParseInk(c.text);
    EXPECT_NE(ink.error.find(c.error), std::string::npos) << c.text << " -> " << ink.error;
    EXPECT_TRUE(ink.strokes.empty());
  }
}

// Strict means that a value is taken whole or refused: "5x" is not read as 5, and "1:" is not read
// as 1 without flags.
TEST(Options, ValuesAreParsedStrictly) {
  const CliParse ok = ParseOptions({"--lang", "101:0x110", "--lang", "130", "--sentence", "--cands", "30", "--area",
                                    "0,0,640,480", "--dict", "en.qdf", "a.ink"});
  ASSERT_EQ(ok.error, "");
  // --lang may be repeated, and its entries keep the order given. An entry without a colon has
  // flags 0, as 130 does here; that differs from giving no --lang at all, which yields one entry
  // with flags 0xC, checked below.
  ASSERT_EQ(ok.options.modes.size(), 2u);
  EXPECT_EQ(ok.options.modes[0].lang, 101);
  EXPECT_EQ(ok.options.modes[0].type, 0x110);
  EXPECT_EQ(ok.options.modes[1].type, 0);
  EXPECT_EQ(ok.options.type, 1);
  EXPECT_EQ(ok.options.cands, 30);
  EXPECT_EQ(ok.options.area[2], 640);
  EXPECT_EQ(ok.options.dictPath, "en.qdf");
  EXPECT_EQ(ok.options.inkPath, "a.ink");
  EXPECT_EQ(ParseOptions({"a.ink"}).options.modes[0].type, 0xC);

  // Ids 55 to 100 read Latin letters as id 0 does.
  for (const char* id : {"0", "54", "55", "100", "153"}) {
    // The id is kept as given, so 55 stays 55 even though it reads as 0 does. The failed-error
    // check above does not stop the test, so at(0) is used: on an empty list it throws, where []
    // would read past the end.
    const CliParse lang = ParseOptions({"--lang", id, "a.ink"});
    EXPECT_EQ(lang.error, "") << id;
    EXPECT_EQ(lang.options.modes.at(0).lang, std::stoi(id));
  }

  // Many rows sit just outside a limit: 0 and 31 around the 1 to 30 of --cands, and 154 right
  // after the accepted 153. Id 120 is refused with flags as well as without, so flags do not make
  // an unknown id good. An area needs four numbers, its third not below its first. The last rows
  // lack a value, know no such option, name two inks or name none.
  const std::vector<std::vector<std::string>> bad = {
      {"--lang", "x", "a.ink"},
      {"--lang", "1:", "a.ink"},
      {"--lang", "-1", "a.ink"},
      {"--lang", "9999", "a.ink"},
      {"--lang", "120", "a.ink"},
      {"--lang", "149", "a.ink"},
      {"--lang", "154", "a.ink"},
      {"--lang", "120:0xC", "a.ink"},
      {"--cands", "0", "a.ink"},
      {"--cands", "31", "a.ink"},
      {"--cands", "5x", "a.ink"},
      {"--area", "0,0,10", "a.ink"},
      {"--area", "10,0,0,10", "a.ink"},
      {"--area", "0,0,40000,10", "a.ink"},
      {"--cands"},
      {"--bogus", "a.ink"},
      {"a.ink", "b.ink"},
      {"a.ink", "--dict"},
      {},
  };
  // Only the presence of an error is checked here; the wording of some of them is pinned in the
  // next tests.
  for (const auto& args : bad) EXPECT_NE(ParseOptions(args).error, "") << ::testing::PrintToString(args);
}

// An option takes the word after it as its value, whatever it looks like:
// a word of help is no request for help, and a dictionary's name that looks
// like an option is refused; a negative area is a value.
TEST(Options, AValueIsTheNextWordWhateverItLooksLike) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--dict", "--help", "a.ink"},
       "--dict wants a file name, not \"--help\" (a file whose name starts with '-' is ./--help)"},
      {{"--dict", "-h", "a.ink"}, "--dict wants a file name, not \"-h\" (a file whose name starts with '-' is ./-h)"},
      {{"--dict", "", "a.ink"}, "--dict wants a file name, not an empty word"},
      {{"--cands", "--help", "a.ink"}, "--cands wants an integer from 1 to 30, not \"--help\""},
      {{"--dict", "./-h", "a.ink"}, ""},
      {{"--area", "-50,-40,100,100", "a.ink"}, ""},
  };
  // The help flag is checked on rows with an error too: "--dict --help" must come out as a wrong
  // file name, not as a request for help that would hide the mistake.
  for (const auto& c : cases) {
    const CliParse parse = ParseOptions(c.args);
    EXPECT_EQ(parse.error, c.error) << ::testing::PrintToString(c.args);
    EXPECT_FALSE(parse.help) << ::testing::PrintToString(c.args);
  }
}

// "--" ends the options: what follows is the ink's name, whatever it looks like.
TEST(Options, DoubleDashEndsTheOptions) {
  const struct {
    std::vector<std::string> args;
    const char* ink;
    const char* error;
  } cases[] = {
      {{"--", "a.ink"}, "a.ink", ""},    {{"--sentence", "--", "--lang.ink"}, "--lang.ink", ""},
      {{"--", "--"}, "--", ""},          {{"--", "-h"}, "-h", ""},
      {{"--"}, "", "no ink file given"}, {{"--", "a.ink", "b.ink"}, "a.ink", "one ink file only"},
  };
  // Only the first "--" ends the options, so a second one is the name of the ink. The ink path is
  // compared on the failing rows as well: with two names the first stays in place, and with none
  // the path is empty.
  for (const auto& c : cases) {
    const CliParse parse = ParseOptions(c.args);
    EXPECT_EQ(parse.error, c.error) << ::testing::PrintToString(c.args);
    EXPECT_EQ(parse.options.inkPath, c.ink) << ::testing::PrintToString(c.args);
    EXPECT_FALSE(parse.help) << ::testing::PrintToString(c.args);
  }
}

// Strokes of the given numbers of points, each a short line of its own.
std::vector<Stroke> StrokesOf(const std::vector<int>& points) {
  std::vector<Stroke> strokes;
  for (int n : points) {
    Stroke s;
    // Points run in rows of 50, so point 120 lies at x 10 + 20 = 30 and y 10 + 2 = 12, and even
    // 2000 points stay small enough for an i16. Every stroke starts again at 10,10, so strokes lie
    // on top of one another and leave no gap across; the cut line test below relies on that.
    for (int i = 0; i < n; ++i) s.push_back(InkPoint{static_cast<i16>(10 + i % 50), static_cast<i16>(10 + i / 50)});
    strokes.push_back(s);
  }
  return strokes;
}

// Adds an ink name, since arguments without one are an error; callers must therefore not give a
// name themselves. The error is expected to be empty so that a mistyped row shows up here instead
// of as a puzzling hint.
CliOptions OptionsOf(std::vector<std::string> args) {
  args.push_back("a.ink");
  const CliParse parse = ParseOptions(args);
  EXPECT_EQ(parse.error, "");
  return parse.options;
}

// The most points a character can have is the one of the list's most
// generous class: a syllable 500, a lone jamo 499, every other class 498;
// ink past a smaller class's limit is named when it read nothing. An ink
// holds 98 strokes and 2,500 points at most, a character 21 strokes; a
// character of a line one point less than alone, 499 at most.
TEST(Hints, TooMuchInkNamesTheCountAndTheLimit) {
  // A limit passed for the whole list is named even if something was read, as with 600 points
  // against 498. A limit passed for only some classes is named only if nothing was read: 499
  // points with a syllable and a Latin class give a hint in one row and none in the other. With
  // --sentence the point limit of a character applies to one stroke: 300, 300 and 498 pass, and of
  // 30, 499 and 600 the first stroke too long is named, counted from 1. Five strokes of 498 make
  // 2490 points and pass; 2501 do not.
  const struct {
    std::vector<std::string> args;
    std::vector<Stroke> ink;
    bool readNothing;
    const char* hint;
  } cases[] = {
      {{}, StrokesOf({498}), true, ""},
      {{}, StrokesOf({499}), true, "the ink holds 499 points, more than the 498 one character can have: "},
      {{}, StrokesOf({300, 300}), false, "the ink holds 600 points, more than the 498 one character can have: "},
      {{"--lang", "130"}, StrokesOf({600}), true, "the ink holds 600 points, more than the 498 "},
      {{"--lang", "101:0x100"}, StrokesOf({500}), true, ""},
      {{"--lang", "101:0x200"}, StrokesOf({501}), true, "the ink holds 501 points, more than the 500 "},
      {{"--lang", "101:0x400"}, StrokesOf({499}), true, ""},
      {{"--lang", "101:0x1000"}, StrokesOf({500}), true, "the ink holds 500 points, more than the 499 "},
      {{"--lang", "101:0x400", "--lang", "101:0x100"}, StrokesOf({500}), false, ""},
      {{"--lang", "101:0x500"},
       StrokesOf({500}),
       true,
       "the ink holds 500 points, more than the 499 a lone jamo can have (a Hangul syllable may have 500): "},
      {{"--lang", "101:0x100", "--lang", "0:0xC"},
       StrokesOf({499}),
       true,
       "the ink holds 499 points, more than the 498 a character other than Hangul can have (a Hangul syllable may "
       "have 500): "},
      {{"--lang", "101:0x100", "--lang", "0:0xC"}, StrokesOf({499}), false, ""},
      {{},
       StrokesOf(std::vector<int>(22, 3)),
       true,
       "the ink holds 22 strokes, more than the 21 one character can have"},
      {{"--sentence"}, StrokesOf({300, 300, 498}), true, ""},
      {{"--sentence"},
       StrokesOf({30, 499, 600}),
       true,
       "stroke 2 holds 499 points, more than the 498 one character of a line can have: "},
      {{"--sentence", "--lang", "101:0x110"}, StrokesOf({30, 499}), true, ""},
      {{"--sentence", "--lang", "101:0x110"},
       StrokesOf({30, 500}),
       true,
       "stroke 2 holds 500 points, more than the 499 "},
      {{"--sentence"}, StrokesOf(std::vector<int>(98, 3)), true, ""},
      {{"--sentence"},
       StrokesOf(std::vector<int>(99, 3)),
       true,
       "the ink holds 99 strokes, more than the 98 the engine reads in one ink: read the line in parts"},
      {{"--sentence"}, StrokesOf(std::vector<int>(5, 498)), true, ""},
      {{"--sentence"},
       StrokesOf({400, 400, 400, 400, 400, 400, 101}),
       true,
       "the ink holds 2501 points, more than the 2500 the engine reads in one ink: drop each point"},
  };
  for (const auto& c : cases) {
    // The table gives only the start of most hints, so the hint is cut to that length before
    // comparing. An empty expected start would match any hint, which is why emptiness is compared
    // separately.
    const std::string hint = TooMuchInkHint(OptionsOf(c.args), c.ink, c.readNothing);
    EXPECT_EQ(hint.substr(0, std::string(c.hint).size()), c.hint) << ::testing::PrintToString(c.args);
    EXPECT_EQ(hint.empty(), std::string(c.hint).empty()) << hint;
  }
}

// Ink that overflows the engine's buffer of 2,599 slots for points and
// stroke ends is named with both counts.
TEST(Hints, AnInkPastTheBufferNamesItsSlotsAndTheRoom) {
  // Each stroke adds one slot to its points: 2000 + 650 + 2 = 2652. Both numbers of the message
  // are needed, as the points alone would not explain the count of slots.
  EXPECT_EQ(InkBufferOverflow(StrokesOf({2000, 650})),
            "more ink than the engine holds: 2650 points and 2 stroke ends take 2652 slots, and the ink buffer has "
            "2599 (the last ends the ink)");
}

// A line's answer holds 20 characters at most: one that fills them has lost
// the rest of the line where the line, read in two halves, holds more.
TEST(Hints, ALineCutAtTheLongestAnswerSaysSo) {
  // `count` letters in a row, each a stroke apart from the next.
  const auto letters = [](i16 count) {
    std::vector<Stroke> row;
    for (i16 k = 0; k < count; ++k) {
      // Letter k covers x from 10k + 3 to 10k + 8, which leaves a gap of 5 before the next. Its
      // first x modulo 20 is 3 or 13, never 0 or 8, so the reader below cannot take it for a piece
      // of a syllable.
      row.push_back({{static_cast<i16>(10 * k + 3), 0}, {static_cast<i16>(10 * k + 8), 8}});
    }
    return row;
  };
  // `count` syllables in a row, each a consonant and a vowel apart.
  const auto syllables = [](i16 count) {
    std::vector<Stroke> row;
    for (i16 k = 0; k < count; ++k) {
      // The consonant starts at 20k and ends at 20k + 5, and the vowel is an upright stroke at 20k
      // + 8. The gap inside a syllable is thus 3 and the gap to the next one 12, and 20 syllables
      // make 40 strokes in 40 separate groups.
      row.push_back({{static_cast<i16>(20 * k), 0}, {static_cast<i16>(20 * k + 5), 8}});
      row.push_back({{static_cast<i16>(20 * k + 8), 0}, {static_cast<i16>(20 * k + 8), 8}});
    }
    return row;
  };
  // A reader of both: a letter each, a syllable a whole pair, a piece alone;
  // as the engine, it answers 20 characters at most.
  const LineReader read = [](const std::vector<Stroke>& part) {
    // Tells the pieces apart by the first x of each stroke modulo 20: 0 is a consonant, 8 a vowel,
    // and the rest are letters. A consonant directly followed by its own vowel becomes one
    // syllable, and the extra step of k skips that vowel. Halving a line inside a pair therefore
    // shows: 19 strokes read as 9 syllables and a consonant, the other 21 as a vowel and 10
    // syllables, 21 characters instead of 20.
    std::u16string s;
    for (size_t k = 0; k < part.size(); ++k) {
      const bool vowel = part[k][0].x % 20 == 8, consonant = part[k][0].x % 20 == 0;
      if (consonant && k + 1 < part.size() && part[k + 1][0].x == part[k][0].x + 8) {
        s += u'가';
        ++k;
      } else {
        s += vowel ? u'ㅏ' : consonant ? u'ㄱ' : u'a';
      }
    }
    // The same limit holds for the halves, which is why a long line can only be said to hold "at
    // least 40 characters": the halves of 60 letters have 30 each, but answer 20 each.
    return s.substr(0, MAX_RESULT_CHARS);
  };
  const std::u16string twenty(20, u'a');
  const std::u16string twentySyllables(20, u'가');
  const std::string cut =
      "the answer holds 20 characters, the most one answer can: the rest of a longer line (its two "
      "halves read apart hold ";
  // The answer in `found` has to fill all 20 places before a cut is considered, and a space takes
  // a place: 10 + 1 + 9 fills it with only 19 characters. The halves then have to hold more
  // characters than the answer does: 25 letters give 25 against 20, a cut, while 20 letters give
  // 20 against 20, none. With 41 letters one half is itself full, so the count is a lower bound. A
  // short second candidate, as "b" in the first row, does not prevent the hint.
  const struct {
    const char* sentence;
    std::vector<Stroke> ink;
    std::vector<std::u16string> found;
    std::string hint;
  } rows[] = {
      {"25 letters read as 20 are cut",
       letters(25),
       {twenty, u"b"},
       cut + "25 characters) is cut off; read it in parts of at most 20"},
      {"21 letters read as 20 are cut", letters(21), {twenty}, cut + "21 characters) is cut off"},
      {"60 letters read as 20 are cut, and so is each half of 30",
       letters(60),
       {twenty},
       cut + "at least 40 characters) is cut off"},
      {"41 letters read as 20 are cut, and so is the second half of 21",
       letters(41),
       {twenty},
       cut + "at least 40 characters) is cut off"},
      {"20 letters read as 20 are whole", letters(20), {twenty}, ""},
      {"20 syllables of two groups each are whole", syllables(20), {twentySyllables}, ""},
      {"21 syllables read as 20 are cut", syllables(21), {twentySyllables}, cut + "21 characters) is cut off"},
      {"20 syllables read with a space between words lose the last, counted as the halves count",
       syllables(20),
       {std::u16string(10, u'가') + u" " + std::u16string(9, u'가')},
       "the answer holds 19 characters and a space, the most one answer can: the rest of a longer line (its two "
       "halves read apart hold 20 characters) is cut off"},
      {"20 syllables read as three words lose the last two",
       syllables(20),
       {std::u16string(7, u'가') + u" " + std::u16string(6, u'가') + u" " + std::u16string(5, u'가')},
       "the answer holds 18 characters and 2 spaces, the most one answer can: the rest of a longer line (its two "
       "halves read apart hold 20 characters) is cut off"},
      {"joined writing read as 20 shows no cut", StrokesOf({5, 5}), {twenty}, ""},
      {"19 characters are no full answer", letters(25), {std::u16string(19, u'a')}, ""},
      {"no answer is no full answer", letters(25), {}, ""},
  };
  for (const auto& row : rows) {
    const std::string hint = CutLineHint(OptionsOf({"--sentence"}), row.ink, row.found, read);
    EXPECT_EQ(hint.substr(0, row.hint.size()), row.hint) << row.sentence;
    EXPECT_EQ(hint.empty(), row.hint.empty()) << row.sentence << ": " << hint;
  }
}

// A class flag is named only where one helps: not for ids the template
// engine passes over, not for a line that ids 30 and 31 keep from reading.
TEST(Hints, AMissingClassFlagIsNamedWhereOneHelps) {
  // The two hints do not overlap in these rows: where an id keeps the list from reading a line,
  // only that is said, even if another entry lacks its flags, because adding them would not help.
  // Flags that name no class count as missing, as 0x10 for Korean. The engine is given by hand in
  // each row: with the template engine, Korean and Russian need no flag, but Latin still does.
  const struct {
    const char* why;
    std::vector<std::string> args;
    bool templateEngine;
    const char* flags;
    const char* oneCharacter;
  } cases[] = {
      {"Latin without case",
       {"--lang", "0"},
       false,
       "--lang 0 reads nothing without a class flag: try --lang 0:0xC",
       ""},
      {"Russian without case",
       {"--lang", "38"},
       false,
       "--lang 38 reads nothing without a class flag: try --lang 38:0xC",
       ""},
      {"Korean without a class",
       {"--lang", "101:0x10"},
       false,
       "--lang 101 reads nothing without a class flag: try --lang 101:0x100",
       ""},
      {"Latin with its flags", {"--lang", "0:0xC"}, false, "", ""},
      {"Korean beside kana, which the template engine reads", {"--lang", "112", "--lang", "101"}, true, "", ""},
      {"Russian beside kana", {"--lang", "112", "--lang", "38"}, true, "", ""},
      {"Latin without case beside kana",
       {"--lang", "112", "--lang", "0"},
       true,
       "--lang 0 reads nothing without a class flag",
       ""},
      {"every European language, a line",
       {"--lang", "31", "--sentence"},
       false,
       "",
       "--lang 31 reads no line, whatever its flags: it holds Vietnamese (30), which reads one character at a time; "
       "for a line, list the languages' own ids (1 to 29)"},
      {"every European language with flags, a line",
       {"--lang", "31:0xC", "--sentence"},
       false,
       "",
       "--lang 31 reads no line"},
      {"Vietnamese, a line, beside Latin without case",
       {"--lang", "0", "--lang", "30:0xC", "--sentence"},
       false,
       "",
       "--lang 30 reads no line, whatever its flags: Vietnamese (30) reads one character at a time, without "
       "--sentence"},
      {"every European language, one character",
       {"--lang", "31"},
       false,
       "--lang 31 reads nothing without a class flag: try --lang 31:0xC",
       ""},
      {"Vietnamese beside kana, a line", {"--lang", "112", "--lang", "30", "--sentence"}, true, "", ""},
  };
  for (const auto& c : cases) {
    // Both hints are taken from the same options, so a row also fails if the hint it does not
    // expect turns up.
    const CliOptions o = OptionsOf(c.args);
    const std::string flags = MissingClassFlags(o, c.templateEngine), one = OneCharacterIdHint(o, c.templateEngine);
    EXPECT_EQ(flags.substr(0, std::string(c.flags).size()), c.flags) << c.why;
    EXPECT_EQ(flags.empty(), std::string(c.flags).empty()) << c.why << ": " << flags;
    EXPECT_EQ(one.substr(0, std::string(c.oneCharacter).size()), c.oneCharacter) << c.why;
    EXPECT_EQ(one.empty(), std::string(c.oneCharacter).empty()) << c.why << ": " << one;
  }
}

// A list that can read nothing, whatever the ink, is named as such.
TEST(Hints, AListThatReadsNothingAloneIsNamed) {
  // These are pieces from the hints, looked for anywhere in the text, so the rows do not fix what
  // stands around them.
  const char* kNone = "has no characters of its own: list it beside";
  const char* kJamo = "--lang 131:0x40000 beside Korean with no letter, digit or symbol id reads no line";
  const char* kTemplate = "--lang 102 chooses the template engine, and the list names none of the classes";
  // The rows come in near pairs that show what makes a list readable. 131 alone has nothing to
  // read, but beside 132 it does. 101:0x110 with 131:0x40000 fails only for a line, and adding 130
  // mends that. 102 is helped by 104 or 130, but not by 131.
  const struct {
    std::vector<std::string> args;
    bool templateEngine;
    const char* hint;
  } cases[] = {
      {{"--lang", "131"}, false, kNone},
      {{"--lang", "131:0x40000", "--sentence"}, false, kNone},
      {{"--lang", "122"}, false, kNone},
      {{"--lang", "115", "--lang", "151"}, false, kNone},
      {{"--lang", "101:0x110", "--lang", "131:0x40000", "--sentence"}, false, kJamo},
      {{"--lang", "102"}, true, kTemplate},
      {{"--lang", "102", "--lang", "131"}, true, kTemplate},
      // Lists that read: beside a class, or lone jamo asked for one character.
      {{"--lang", "131", "--lang", "132"}, false, ""},
      {{"--lang", "122", "--lang", "0:0xC"}, false, ""},
      {{"--lang", "101:0x110", "--lang", "131:0x40000"}, false, ""},
      {{"--lang", "101:0x110", "--lang", "131:0x40000", "--lang", "130", "--sentence"}, false, ""},
      {{"--lang", "102", "--lang", "104"}, true, ""},
      {{"--lang", "102", "--lang", "130"}, true, ""},
  };
  for (const auto& c : cases) {
    const std::string hint = NoCharacterListHint(OptionsOf(c.args), c.templateEngine);
    const std::string at = ::testing::PrintToString(c.args);
    EXPECT_EQ(hint.empty(), std::string(c.hint).empty()) << at << ": " << hint;
    // Looking for an empty string finds it at 0, so this check passes by itself on rows without a
    // hint; the one above decides those.
    EXPECT_NE(hint.find(c.hint), std::string::npos) << at << ": " << hint;
  }
}

// Boxes drawn as strokes: {left, top, right, bottom} each.
std::vector<Stroke> Boxes(std::initializer_list<std::array<i16, 4>> boxes) {
  std::vector<Stroke> strokes;
  // Four corners, clockwise from the top left, without a point to close the box. The extent of the
  // stroke is still the full box, and these tests are about how the extents lie.
  for (const auto& b : boxes) strokes.push_back({{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}});
  return strokes;
}

TEST(Hints, ARowOfSeparateCharactersAsksForSentence) {
  // Strokes that overlap across count as one group: 0 to 20 and 5 to 25 join, and with 40 to 60
  // that makes 2 groups, not 3. A gap alone is not enough, as the two parts in a 60 by 60 square
  // get no hint, and neither is width alone, as a single stroke 90 wide gets none. With --sentence
  // already given there is nothing to advise.
  const struct {
    const char* why;
    std::vector<std::string> args;
    std::vector<Stroke> ink;
    const char* hint;
  } cases[] = {
      {"three letters in a row",
       {},
       Boxes({{0, 0, 20, 30}, {30, 0, 50, 30}, {60, 0, 80, 30}}),
       "the ink lies as a row of 3 separate groups of strokes: a line of several characters is read with "
       "--sentence"},
      {"two letters, one of two strokes",
       {},
       Boxes({{0, 0, 20, 30}, {5, 10, 25, 30}, {40, 0, 60, 30}}),
       "the ink lies as a row of 2 separate groups"},
      {"the same row read with --sentence",
       {"--sentence"},
       Boxes({{0, 0, 20, 30}, {30, 0, 50, 30}, {60, 0, 80, 30}}),
       ""},
      {"two parts side by side in a square, as a Hangul syllable", {}, Boxes({{0, 0, 20, 60}, {30, 0, 60, 60}}), ""},
      {"strokes that overlap across", {}, Boxes({{0, 0, 50, 20}, {40, 0, 90, 20}}), ""},
      {"one wide stroke", {}, Boxes({{0, 0, 90, 10}}), ""},
  };
  for (const auto& c : cases) {
    const std::string hint = SentenceHint(OptionsOf(c.args), c.ink);
    EXPECT_EQ(hint.substr(0, std::string(c.hint).size()), c.hint) << c.why;
    EXPECT_EQ(hint.empty(), std::string(c.hint).empty()) << c.why << ": " << hint;
  }
}

// The options that change what is read count: the list, --sentence, the
// area and the dictionary's file name; not the number of candidates.
TEST(Hints, TheInksOwnOptionsLineIsNamedWhenOthersAreGiven) {
  const char* const kLine = "--lang 0:0xC --sentence --cands 3 --area 0,0,260,120 --dict build/english.qdf";
  const std::string kHint = std::string("the ink's own \"# inkrec-cli:\" line asks for other options: ") + kLine;
  // Rows without --lang still match the 0:0xC of the line, because that is the list used when none
  // is given. Dictionaries in different folders match as long as the file name is english.qdf.
  const struct {
    const char* why;
    std::vector<std::string> given;
    std::string hint;
  } cases[] = {
      {"the same options", {"--lang", "0:0xC", "--sentence", "--area", "0,0,260,120", "--dict", "en/english.qdf"}, ""},
      {"other candidates",
       {"--sentence", "--cands", "5", "--area", "0,0,260,120", "--dict", "/usr/share/halcyon/english.qdf"},
       ""},
      {"none", {}, kHint},
      {"without --sentence", {"--area", "0,0,260,120", "--dict", "english.qdf"}, kHint},
      {"without the dictionary", {"--sentence", "--area", "0,0,260,120"}, kHint},
      {"another dictionary", {"--sentence", "--area", "0,0,260,120", "--dict", "french.qdf"}, kHint},
      {"another area", {"--sentence", "--area", "0,0,100,100", "--dict", "english.qdf"}, kHint},
      {"another list", {"--lang", "0:0x8", "--sentence", "--area", "0,0,260,120", "--dict", "english.qdf"}, kHint},
  };
  // The hint is compared whole here: it repeats the ink's line as written, including the --cands
  // that plays no part in the comparison.
  for (const auto& c : cases) EXPECT_EQ(OptionsLineHint(OptionsOf(c.given), kLine), c.hint) << c.why;

  // The languages are a set: their order and repeats change nothing.
  const char* const kKana = "--lang 112 --lang 113 --lang 114";
  // An entry is its id together with its flags, so 114:0x4 is not the same as 114, while a second
  // 113 adds nothing to the set.
  const struct {
    const char* why;
    std::vector<std::string> given;
    bool hint;
  } lists[] = {
      {"the same order", {"--lang", "112", "--lang", "113", "--lang", "114"}, false},
      {"another order", {"--lang", "113", "--lang", "112", "--lang", "114"}, false},
      {"one repeated", {"--lang", "112", "--lang", "113", "--lang", "114", "--lang", "113"}, false},
      {"one left out", {"--lang", "112", "--lang", "113"}, true},
      {"one with other flags", {"--lang", "112", "--lang", "113", "--lang", "114:0x4"}, true},
  };
  for (const auto& c : lists) EXPECT_EQ(OptionsLineHint(OptionsOf(c.given), kKana).empty(), !c.hint) << c.why;

  // Spelling out the default list and an area of 0,0,100,100 asks for the same as giving no
  // options, so the comparison is of parsed values, not of words.
  EXPECT_EQ(OptionsLineHint(OptionsOf({}), "--lang 0:0xC --area 0,0,100,100"), "");
  // An ink without an options line asks for nothing, and a line that does not parse is passed over
  // without a hint, as there are no options to compare.
  EXPECT_EQ(OptionsLineHint(OptionsOf({}), ""), "");
  EXPECT_EQ(OptionsLineHint(OptionsOf({}), "--bogus"), "");
  // The line comes from the ink file, so bytes that do not print are escaped before it is shown,
  // as in the errors of ParseInk.
  EXPECT_EQ(OptionsLineHint(OptionsOf({}), "--dict \x1b[2J.qdf"),
            "the ink's own \"# inkrec-cli:\" line asks for other options: --dict \\x1b[2J.qdf");
}

// The result code is written as a decimal number, and no candidates give an empty array, not a
// missing field.
TEST(Json, CandidatesAreEscapedUtf8) {
  EXPECT_EQ(ResultJson(268435457, {}), "{\"result\": 268435457, \"candidates\": []}");
  EXPECT_EQ(ResultJson(0, {u"A\"\\", u"\uAC00", u"\U0001F600", std::u16string(1, u'\xD800'), u"\n"}),
            "{\"result\": 0, \"candidates\": [\"A\\\"\\\\\", \"\xEA\xB0\x80\", \"\xF0\x9F\x98\x80\", "
            "\"\xEF\xBF\xBD\", \"\\u000a\"]}");
}

}  // namespace
