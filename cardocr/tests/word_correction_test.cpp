// Correction of English words against a small trie: the preparation of the
// word, each kind of edit on the examples it is meant for, and the edit
// distance.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "classify/word_correction.h"
#include "support/dictionary_card.h"

namespace {

// The longest length still corrected. kLong + "x" is listed as well, so the 32-letter case is
// refused for its length and not because the dictionary lacks the word.
const std::string kLong = "abcdefghijklmnopqrstuvwxyzabcde";  // 31 letters

MappedCard CorrectionCard() {
  carddata::Inputs in = DictionaryInputs({"company", "modern", "backup", "address", "street", "home", "telephone",
                                          "the", "manager", "arrange", "summer", "comment", kLong, kLong + "x"});
  // Whole strings: g++ 12 warns falsely (-Wrestrict) on a literal assigned here.
  in.confusion[5] = std::string("s");    // "5"
  // Of the two letters only o turns "hcme" into a listed word; e would give "heme".
  in.confusion[12] = std::string("eo");  // "C"
  return MapCard(in);
}

struct Glyph {
  size_t at;
  u16 conf;
  const char16_t* others = u"";
};

// Cells read at confidence 80 but for the listed glyphs.
std::vector<CharCell> ReadGlyphs(const std::u16string& read, const std::vector<Glyph>& glyphs) {
  std::vector<CharCell> cells = ReadCells(read, 80);
  for (const Glyph& g : glyphs) {
    CharCell& cell = cells[g.at];
    cell.conf = g.conf;
    // Candidates go behind the one read, so code[0] stays what the word shows; four is the limit
    // even when others holds more.
    for (const char16_t* o = g.others; *o != 0 && cell.nCand < 4; o++) cell.code[cell.nCand++] = *o;
  }
  return cells;
}

struct Case {
  const char* what;
  std::u16string read;  // every glyph at confidence 80 unless listed
  std::vector<Glyph> glyphs;
  // 1 for a corrected word, -1 for a word kept. The output is written either way: in the -1 cases
  // out equals read.
  i32 result;
  std::u16string out;
};

// Index 10 of kLong is k, so Long(10, u'k') gives the listed word back and u'x' gives it with one
// wrong letter.
std::u16string Long(size_t at, char16_t c) {
  std::u16string s(kLong.begin(), kLong.end());
  s[at] = c;
  return s;
}

// Some edits change the length. "modem" grows from 5 to 6 letters when m becomes rn, "suiimer"
// shrinks from 7 to 6 when ii becomes m, and in "baclcup" the l and the second c join into k.
const Case kCases[] = {
    {"a zero reads as o", u"c0mpany", {}, 1, u"company"},
    {"an eight reads as b and is written B", u"8ackup", {{0, 60}}, 1, u"Backup"},
    {"three letters are never corrected", u"tbe", {{1, 30, u"h"}}, -1, u"tbe"},
    {"31 letters may be", Long(10, u'x'), {{10, 30, u"k"}}, 1, Long(10, u'k')},
    {"32 letters are not", Long(10, u'x') + u"x", {{10, 30, u"k"}}, -1, Long(10, u'x') + u"x"},
    {"a sure 7 makes a number", u"manag7r", {{5, 90}}, -1, u"manag7r"},
    {"an unsure 5 takes a confusion letter", u"5treet", {{0, 40}}, 1, u"street"},
    {"another candidate replaces a weak letter", u"addxess", {{3, 40, u"r"}}, 1, u"address"},
    {"a confusion letter replaces a weak letter", u"hcme", {{1, 40}}, 1, u"home"},
    {"any letter replaces a weak inner letter", u"telepbone", {{5, 40}}, 1, u"telephone"},
    {"two weak letters are replaced together", u"stxeat", {{2, 30, u"r"}, {4, 40, u"e"}}, 1, u"street"},
    {"m is read as rn", u"modem", {}, 1, u"modern"},
    {"rn is read as m", u"cornpany", {}, 1, u"company"},
    {"a slim glyph and c are read as k", u"baclcup", {}, 1, u"backup"},
    {"f and a slim glyph are read as r, written R", u"arfiange", {}, 1, u"arRange"},
    {"two slim glyphs are read as m", u"suiimer", {}, 1, u"summer"},
    {"three slim glyphs are read as m", u"comIIIent", {}, 1, u"comment"},
    {"sure punctuation is trimmed and kept", u",c0mpany.", {{0, 90}, {8, 90}}, 1, u",company."},
    {"punctuation inside keeps the word", u"com-pany", {{3, 50}}, -1, u"com-pany"},
    {"a Chinese character keeps the word", u"ab中d", {}, -1, u"ab中d"},
    {"a wide glyph read with no confidence drops out", u"homex", {{4, 0}}, 1, u"home"},
    {"an unknown word stays", u"qwzrtp", {{2, 30, u"a"}}, -1, u"qwzrtp"},
};

TEST(WordCorrection, WordsAreCorrectedByTheirDoubts) {
  MappedCard card = CorrectionCard();
  for (const Case& c : kCases) {
    // Cells are built anew for each case because DictSearch also changes them: it lowers
    // confidences and moves empty cells.
    std::vector<CharCell> cells = ReadGlyphs(c.read, c.glyphs);
    // Room for one letter more than was read and the closing 0, as "modem" needs 5 + 2 units for
    // "modern". The 0xFFFF filling makes a missing 0 show in the comparison.
    std::vector<u16> out(c.read.size() + 2, 0xFFFF);
    EXPECT_EQ(DictSearch(card.card.get(), 0, static_cast<i32>(cells.size()), out.data(), cells.data()), c.result)
        << c.what;
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out.data())), c.out) << c.what;
  }
}

TEST(WordCorrection, CellsAreAdjustedAndNoiseMovesToTheEnd) {
  MappedCard card = CorrectionCard();
  std::vector<CharCell> cells = ReadCells(u"5treet", 80);
  cells[0].conf = 40;
  cells[2].conf = 80;
  u16 out[8];
  DictSearch(card.card.get(), 0, 6, out, cells.data());
  EXPECT_EQ(cells[0].conf, 15);  // an unsure 5 loses 25

  cells = ReadCells(u"comxpany", 80);
  cells[3].code[0] = 0;
  // A ninth cell stands behind the eight passed in, with its own confidence of 90, so that a move
  // running past the word's end would be seen.
  cells.push_back(ReadCells(u"l", 90)[0]);
  u16 longer[11];
  ASSERT_EQ(DictSearch(card.card.get(), 0, 8, longer, cells.data()), 1);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(longer)), u"company");
  EXPECT_EQ(cells[7].code[0], 0);  // the empty cell now ends the word
  EXPECT_EQ(cells[8].conf, 90);    // cells past the word are not touched
  EXPECT_EQ(DictSearch(card.card.get(), 0, -1, longer, cells.data()), -1);
}

// Names such as silverline and oakridge are absent as whole words, only their halves are listed,
// so they must be found as two words. stamping and stomping differ in one letter to give
// "stxmping" two equal readings.
MappedCard MendCard() {
  carddata::Inputs in = DictionaryInputs({"silver", "line", "oak", "ridge", "consulting", "executive", "summit",
                                          "technologies", "hard", "our", "stamping", "stomping", "west", "bury"});
  // With d for b, "harbour" could become "hardour", that is hard and our; the case expects it to
  // stay, so confusion letters must not count in a name of two words.
  in.confusion[37] = std::string("d");  // "b"
  return MapCard(in);
}

struct MendCase {
  const char* what;
  std::u16string read;  // every glyph at confidence 80 unless listed
  std::vector<Glyph> glyphs;
  std::u16string out;  // empty: left as it was
};

// Touching letters are worked out by splitting one glyph: "consuldng" with d as ti gives
// consulting, and "execudve" gives executive the same way. A digit is not enough by itself to
// refuse a word: 1 stands for l in "si1verline", while the 2 in "silver2line" leaves the word
// alone.
const MendCase kMendCases[] = {
    {"a weak letter's own candidate makes a name of two words", u"sifverline", {{2, 40, u"l"}}, u"silverline"},
    {"a weak narrow letter may be another narrow letter", u"Oakrtdge", {{4, 40}}, u"Oakridge"},
    {"a digit among letters reads as its letter", u"si1verline", {}, u"silverline"},
    {"a glyph read as noise may be two touching letters", u"consuldng", {{6, 0}}, u"consulting"},
    {"or nothing, as the correction drops it", u"oakxridge", {{3, 0}}, u"oakridge"},
    {"a very weak glyph may be two touching letters", u"execudve", {{5, 15}}, u"executive"},
    {"a shaped capital inside a word begins a second word", u"SummitTechnologies", {}, u"Summit Technologies"},
    {"a capital a small letter is read as begins none", u"silverLine", {}, u"silverline"},
    {"a sure capital among small letters may be a narrow letter", u"consultLng", {}, u"consulting"},
    {"punctuation around the word stays", u"(si1verline,", {{0, 90}, {11, 90}}, u"(silverline,"},
    {"a confusion letter makes no name of two words", u"harbour", {{3, 40}}, u""},
    {"a sure letter is not changed", u"wostbury", {{1, 90, u"e"}}, u""},
    {"two readings as good as each other leave the word", u"stxmping", {{2, 0}}, u""},
    {"a word of five letters is left alone", u"oakrt", {{4, 0}}, u""},
    {"a word with a sure digit is left alone", u"silver2line", {}, u""},
    {"a word that is one as read is the correction's", u"consuLting", {}, u""},
};

TEST(WordCorrection, MendTakesTheOneBestReadingOfALeftWord) {
  MappedCard card = MendCard();
  for (const MendCase& c : kMendCases) {
    std::vector<CharCell> cells = ReadGlyphs(c.read, c.glyphs);
    std::vector<u16> out(42, 0xFFFF);
    // A word left alone must leave out[0] as it is, so this 0 makes the untouched buffer compare
    // equal to the empty expected text.
    out[0] = 0;
    const bool mended = MendWord(card.card.get(), cells.data(), static_cast<i32>(cells.size()), out.data(), 42);
    EXPECT_EQ(mended, !c.out.empty()) << c.what;
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out.data())), c.out) << c.what;
  }
}

TEST(WordCorrection, MendRefusesWhatItCannotRead) {
  MappedCard card = MendCard();
  std::vector<CharCell> cells = ReadCells(u"sifverline", 80);
  u16 out[12] = {};
  EXPECT_FALSE(MendWord(nullptr, cells.data(), 10, out, 12));
  EXPECT_FALSE(MendWord(card.card.get(), cells.data(), 10, out, 10));  // no room for the word and its 0
  EXPECT_FALSE(MendWord(card.card.get(), cells.data(), -1, out, 12));
  EXPECT_EQ(out[0], 0);
}

TEST(EditDistance, ShortAndSimilarWordsGetTheirDistance) {
  const struct {
    const char* a;
    const char* b;
    i32 distance;
  } cases[] = {
      {"a", "a", 1},  // 1 >= 3 * 1 / 2 stops at the longer length
      {"", "", 0},
      {"home", "homo", 1},
      {"abc", "abcd", 4},  // 3 * 3 / 2 = 4 <= 4
      {"kitten", "sitting", 3},
      {"abcdefghijklmnop", "abcdefghijklmnoq", 16},  // longer than 15
      {"abcdefghijklmno", "abcdefghijklmnp", 1},
  };
  // The longer length is returned without counting edits when it is at least 3 * shorter / 2 in
  // integer division. For "home" the limit is 6, above 4, so the edit is counted and gives 1; for
  // "kitten" it is 9, above 7, giving 3.
  for (const auto& c : cases) {
    // -1 is no distance, so even the 0 for two empty words proves that d was written.
    i32 d = -1;
    GetEditDis(c.a, static_cast<i32>(std::strlen(c.a)), c.b, static_cast<i32>(std::strlen(c.b)), &d);
    EXPECT_EQ(d, c.distance) << c.a << " " << c.b;
  }
}

}  // namespace
