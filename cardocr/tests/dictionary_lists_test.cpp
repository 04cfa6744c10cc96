// The writer's readers of the packaged word lists: which entries become
// words, and which character pairs become bigrams.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "carddata_words.h"

namespace {

std::string WriteList(const char* name, const std::string& text) {
  const std::string path = testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

TEST(DictionaryLists, WordListKeepsPlainWordsLowered) {
  const std::string path = WriteList("words.txt", "London\nlondon\nAaron's\ncafé\nzebra\r\n# note\nCD\nx-ray\n");
  std::vector<std::string> words;
  std::string error;
  ASSERT_TRUE(carddata::LoadWordList(path, &words, &error)) << error;
  EXPECT_EQ(words, (std::vector<std::string>{"cd", "london", "zebra"}));
  EXPECT_FALSE(carddata::LoadWordList(testing::TempDir() + "missing.txt", &words, &error));
  EXPECT_FALSE(carddata::LoadWordList(WriteList("empty.txt", "# nothing\n"), &words, &error));
  // A second list adds its words: the dictionary is the lists' union, and a
  // list whose words are all there already still loads.
  ASSERT_TRUE(carddata::LoadWordList(WriteList("british.txt", "colour\nZebra\nLondon\n"), &words, &error)) << error;
  EXPECT_EQ(words, (std::vector<std::string>{"cd", "colour", "london", "zebra"}));
  ASSERT_TRUE(carddata::LoadWordList(WriteList("again.txt", "zebra\n"), &words, &error)) << error;
  EXPECT_EQ(words.size(), 4u);
  std::remove(path.c_str());
}

TEST(DictionaryLists, BigramsAreTheHeaviestPairsInsideWords) {
  // 公司 weighs 10 + 5 (two words), 有限 and 限公 5 each, 中国 7, 国家 3;
  // a Latin letter breaks a word's pairs.
  const std::string path =
      WriteList("freq.txt", "公司 10 n\n有限公司 5 nt\n中国 7 ns\n国家 3 n\nB超 9 n\n中a国 50 x\nbad\n");
  std::vector<std::pair<uint16_t, uint16_t>> pairs;
  std::string error;
  ASSERT_TRUE(carddata::LoadBigramList(path, 4, &pairs, &error)) << error;
  const std::vector<std::pair<uint16_t, uint16_t>> expected = {
      {u'公', u'司'}, {u'中', u'国'}, {u'有', u'限'}, {u'限', u'公'}};  // ties by code: 有 < 限
  EXPECT_EQ(pairs, expected);
  EXPECT_FALSE(carddata::LoadBigramList(path, 6, &pairs, &error));  // only 5 pairs there
  std::remove(path.c_str());
}

}  // namespace
