/*
 * Builds classifier files in memory from small made-up inputs, and patches single fields in them
 * so that tests can alter a written file.
 */
#include "support/card_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

#include "krd/krd_api.h"

carddata::Inputs PlaceholderInputs() {
  carddata::Inputs in;
  in.words = {"home", "homes", "manager", "man", "phone", "senior", "zebra"};
  in.pinyin = {"zhang", "san", "xian", "li"};
  in.bigrams = {{u'中', u'国'}, {u'公', u'司'}, {u'有', u'限'}, {u'中', u'文'}};
  in.tradPairs = {{u'國', u'国'}, {u'東', u'东'}, {u'經', u'经'}};
  for (int c = 0; c < carddata::kEngClasses; c++) in.engCodes[c] = static_cast<u16>('0' + c);
  in.confusion[3] = "il";
  in.confusion[59] = "abcdefghijkl";
  for (auto& row : in.notch) row = {1, 2, 3, 4, 5, 6, 7, 8};
  return in;
}

// The caller's layout is filled only when one is passed; otherwise a local one takes the offsets.
std::vector<u8> WriteCardFile(const carddata::Inputs& inputs, carddata::Layout* layout) {
  std::vector<u8> file;
  carddata::Layout local;
  std::string error;
  EXPECT_TRUE(carddata::Write(inputs, &file, layout ? layout : &local, &error)) << error;
  return file;
}

// Low byte first. The at() calls throw on an offset past the end instead of writing outside the
// file.
void PutU16(std::vector<u8>& file, size_t at, u16 v) {
  file.at(at) = static_cast<u8>(v);
  file.at(at + 1) = static_cast<u8>(v >> 8);
}

void PutU32(std::vector<u8>& file, size_t at, u32 v) {
  PutU16(file, at, static_cast<u16>(v));
  PutU16(file, at + 2, static_cast<u16>(v >> 16));
}
