/*
 * Pins down the contents of the keyword table that SetKeyWord fills: the length of each list,
 * chosen words at fixed indices, and the form of the English words. The first test compares single
 * places, and the second walks the English lists by the counts stored in the table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "linerec/keyword_words.h"

namespace {

TEST(KeywordTable, CountsAndWordsAtFixedPlaces) {
  auto table = std::make_unique<KeywordTable>();
  // Filling the table with a nonzero pattern first means that the counts, and the zeros that end
  // the words, can only come from SetKeyWord.
  std::memset(table.get(), 0x5A, sizeof(KeywordTable));
  EXPECT_EQ(SetKeyWord(table.get()), 1);
  // These counts agree with the last places checked below: 94 with index 93, 49 with 48, 5 with 4
  // and 33 with 32.
  EXPECT_EQ(table->chsTitleNum, 94);
  EXPECT_EQ(table->engTitleNum, 49);
  EXPECT_EQ(table->engCompanyNum, 5);
  EXPECT_EQ(table->engLabelNum, 33);

  const struct {
    i32 index;
    u16 units[3];
  } chinese[] = {
      {0, {0x7ECF, 0x7406, 0}},        // the first two-character word
      {82, {0x6559, 0x5BFC, 0x5458}},  // the first three-character word
      {85, {0x5DE5, 0x7A0B, 0}},       // a two-character word among three-character ones
      {93, {0x5408, 0x4F19, 0x4EBA}},  // the last word
  };
  for (const auto& word : chinese) {
    // The third unit is compared for two-character words too, where it must be 0.
    for (i32 k = 0; k < 3; k++) EXPECT_EQ(table->chsTitle[word.index][k], word.units[k]) << word.index;
  }

  const struct {
    const char (*list)[16];
    i32 index;
    const char* word;
  } english[] = {
      {table->engTitle, 0, "manager"},   {table->engTitle, 7, "administrator"},
      {table->engTitle, 26, "gm"},       {table->engTitle, 48, "department"},
      {table->engCompany, 0, "limited"}, {table->engCompany, 4, "corporation"},
      {table->engLabel, 1, "telephone"}, {table->engLabel, 3, "telephone"},
      {table->engLabel, 9, "e_mail"},    {table->engLabel, 25, "siegesocial"},
      {table->engLabel, 32, "rifax"},
  };
  for (const auto& word : english) EXPECT_STREQ(word.list[word.index], word.word) << word.index;
}

TEST(KeywordTable, EveryWordIsLowerCaseAndTerminated) {
  auto table = std::make_unique<KeywordTable>();
  SetKeyWord(table.get());
  const struct {
    const char (*list)[16];
    i32 count;
  } lists[] = {{table->engTitle, table->engTitleNum},
               {table->engCompany, table->engCompanyNum},
               {table->engLabel, table->engLabelNum}};
  for (const auto& list : lists) {
    for (i32 i = 0; i < list.count; i++) {
      const char* word = list.list[i];
      // Finding the terminator within the 16 bytes of the row comes first, and stops the test if
      // it fails, because the next loop runs until it meets a 0.
      ASSERT_LT(strnlen(word, 16), 16u) << i;
      for (const char* c = word; *c != 0; c++) EXPECT_FALSE(*c >= 'A' && *c <= 'Z') << word;
    }
  }
  EXPECT_EQ(SetKeyWord(nullptr), -1);
}

}  // namespace
