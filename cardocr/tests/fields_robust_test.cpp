// Field categorization and clean-up on arbitrary card texts: whatever the
// lines hold, the result stays inside its slots and rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "fields/fields.h"
#include "support/field_card.h"

namespace {

// Builds a word of up to 14 units from an alphabet weighted towards what the finders look for:
// digits, number punctuation, letters of labels and web names, and Chinese characters from
// company, address, title and name words.
std::u16string RandomWord(std::mt19937& rng) {
  static const std::u16string alphabet =
      u"0123456789013-()+/:.,@_&pPxXlLtTdDOoIiNnCcwWhHmMgqbZz 有限公司郁艮号楼室座大厦广场传真博士经理部总王张欧阳區";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(1, 14);
  std::u16string word;
  for (int n = length(rng); n > 0; n--) {
    const char16_t c = alphabet[pick(rng)];
    // Blanks are skipped because RandomBlock alone decides where words part. A word drawn entirely
    // from blanks would be empty, which is why the return falls back to "a".
    if (c != u' ') word += c;
  }
  return word.empty() ? u"a" : word;
}

FieldBlock RandomBlock(std::mt19937& rng, i32 lines) {
  std::uniform_int_distribution<int> words(0, 6);
  std::uniform_int_distribution<int> tag(0, 16);
  std::uniform_int_distribution<int> height(10, 80);
  std::uniform_int_distribution<int> coord(0, 1500);
  FieldBlock block;
  for (i32 l = 0; l < lines; l++) {
    FieldLine line;
    // Zero words is a possible draw and leaves the line's text empty, so cards with empty lines
    // are covered too.
    for (int w = words(rng); w > 0; w--) {
      if (!line.text.empty()) line.text += u' ';
      line.text += RandomWord(rng);
    }
    line.tag = tag(rng);
    line.height = height(rng);
    // Drawn without regard to the text, so Latin lines marked Chinese, and the reverse, turn up as
    // well.
    line.chinese = rng() % 3 == 0;
    const i16 left = static_cast<i16>(coord(rng));
    const i16 top = static_cast<i16>(coord(rng));
    // Widths run from 1 to 501 and the bottom follows from the height, so no box is empty or
    // inverted. The largest side is 2001, which fits an i16.
    line.box = {left, static_cast<i16>(left + coord(rng) / 3 + 1), top, static_cast<i16>(top + line.height)};
    block.lines.push_back(line);
  }
  return block;
}

TEST(FieldsRobust, ArbitraryCardsStayInsideTheResult) {
  // A fixed seed repeats the same cards with the same standard library, so a round number in a
  // failure message can be run again.
  std::mt19937 rng(20261214);
  for (int round = 0; round < 300; round++) {
    std::vector<FieldBlock> blocks;
    std::uniform_int_distribution<int> blockCount(1, 6);
    std::uniform_int_distribution<int> lineCount(1, 6);
    i32 total = 0;
    for (int b = blockCount(rng); b > 0; b--) {
      blocks.push_back(RandomBlock(rng, lineCount(rng)));
      // Lines are numbered through the whole card, not per block, so this total is the range over
      // which lineStart is checked below.
      total += static_cast<i32>(blocks.back().lines.size());
    }
    FieldCard card(blocks, round % 2 == 0);
    const i32 rc = card.Run();
    ASSERT_GE(rc, 0) << round;
    const ResultText& r = card.Result();
    ASSERT_GE(r.lineNum, 0) << round;
    ASSERT_LE(r.lineNum, KRD_RESULT_LINES) << round;
    for (i32 i = 0; i < KRD_RESULT_LINES; i++) {
      const u16* text = r.itemText[i];
      ASSERT_NE(std::find(text, text + KRD_RESULT_LINE_UNITS, 0), text + KRD_RESULT_LINE_UNITS) << round;
      // Entry 0 stands in the same row as the types it counts, so it must stay one below the row's
      // length.
      ASSERT_LE(r.itemAltTypes[i][0], KRD_RESULT_ALT_TYPES - 1) << round;
    }
    // Line structure survives: every line still ends with its line feed.
    const LayoutContext& c = card.Context();
    for (i32 l = 0; l < total; l++) {
      // An empty line starts where the next one does and has no last unit; without this test the
      // index would fall on the line before, or on -1 for the first.
      if (c.lineStart[l + 1] > c.lineStart[l]) {
        ASSERT_EQ(c.cardText[c.lineStart[l + 1] - 1], u'\n') << round;
      }
    }
  }
}

TEST(FieldsRobust, CrowdedCardOfManyShortBlocks) {
  std::mt19937 rng(7);
  std::vector<FieldBlock> blocks;
  for (int b = 0; b < 45; b++) blocks.push_back(RandomBlock(rng, 2));
  for (FieldBlock& block : blocks) {
    // Ninety lines of at most 8 units make 720 before line endings. Full-length lines would soon
    // pass the text limit, where a line start of 901 is refused and nothing would be categorized.
    for (FieldLine& line : block.lines) line.text = line.text.substr(0, 8);
  }
  FieldCard card(blocks);
  ASSERT_GE(card.Run(), 0);
  EXPECT_LE(card.Result().lineNum, KRD_RESULT_LINES);
}

TEST(FieldsRobust, CleanUpOfFullRowsWithoutTerminator) {
  const std::u16string patterns[] = {u"王", u"a", u"1", u" ", u"號", u"-1", u"@.", u"www.", u"(1 ", u"O9"};
  for (const std::u16string& pattern : patterns) {
    // Few lines leave the clean-up room to add more; 31 and 32 put it at the end of the slots,
    // where a split has little or no room.
    for (const i32 lines : {4, 31, 32}) {
      auto r = std::make_unique<ResultText>();
      *r = ResultText{};
      r->lineNum = lines;
      for (i32 i = 0; i < KRD_RESULT_LINES; i++) {
        r->itemType[i] = i % 16;
        // The pattern runs through to the last unit, so no row has a terminating zero and the
        // clean-up must stop at the row's length by itself.
        for (i32 k = 0; k < KRD_RESULT_LINE_UNITS; k++) r->itemText[i][k] = pattern[k % pattern.size()];
      }
      auto ctx = std::make_unique<LayoutContext>();
      TemplateCard card{};
      // The context holds raw pointers to the record and the table, so both must outlive the
      // clean-up call. No card text is set up, as nothing is categorized here.
      ctx->resultText = r.get();
      ctx->templateCard = &card;
      ctx->chineseCard = 1;
      ExaminateResultText(ctx.get());
      EXPECT_LE(r->lineNum, KRD_RESULT_LINES);
    }
  }
}

}  // namespace
