// A TemplateCard mapped from a classifier file written with the writer, for
// tests of the dictionaries and the word correction.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "carddata_writer.h"
#include "records/card_records.h"

struct MappedCard {
  std::vector<u8> file;  // the card points into it
  std::unique_ptr<TemplateCard> card;
  TemplateCard* operator->() { return card.get(); }
};

// Placeholder inputs with these words, and the 60 English classes of the
// classifier (digits, capitals, the small letters not shaped like their
// capitals, then symbols).
carddata::Inputs DictionaryInputs(const std::vector<std::string>& words);
// Writes and maps the inputs; fails the test when either step refuses.
MappedCard MapCard(const carddata::Inputs& inputs);

// Cells of a word read with one confidence, boxes side by side.
std::vector<CharCell> ReadCells(const std::u16string& text, u16 conf);
