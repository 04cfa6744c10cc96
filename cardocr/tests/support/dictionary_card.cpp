/*
 * Builds a classifier file in memory from a word list, maps it into a card, and makes recognised
 * cells to look words up with.
 */
#include "support/dictionary_card.h"

#include <gtest/gtest.h>

#include "classify/classifier_file.h"
#include "support/card_fixtures.h"

carddata::Inputs DictionaryInputs(const std::vector<std::string>& words) {
  carddata::Inputs in = PlaceholderInputs();
  in.words = words;
  const std::u16string classes = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabdefghijklmnqrty()-.,/&";
  // A class number is a position in this string: class 10 reads 'A' and class 36 'a'.
  for (int c = 0; c < carddata::kEngClasses; c++) in.engCodes[c] = classes[c];
  in.confusion = {};
  return in;
}

MappedCard MapCard(const carddata::Inputs& inputs) {
  MappedCard mapped{WriteCardFile(inputs), std::make_unique<TemplateCard>()};
  EXPECT_EQ(GetTempCard(mapped.card.get(), mapped.file.data(), static_cast<i32>(mapped.file.size())), 1);
  return mapped;
}

std::vector<CharCell> ReadCells(const std::u16string& text, u16 conf) {
  std::vector<CharCell> cells;
  for (size_t i = 0; i < text.size(); i++) {
    const auto left = static_cast<i16>(12 * i);
    // Cell 2 runs from 24 to 35 and cell 3 starts at 36, so neighbours do not overlap.
    cells.push_back(CharCell{{text[i], 0, 0, 0}, conf, 1, BoundBox{left, static_cast<i16>(left + 11), 0, 21}});
  }
  return cells;
}
