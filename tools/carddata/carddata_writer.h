// Builds ClassifierCard.dat from its inputs: every section, count, pad,
// alignment and magic in place, at the file's fixed size.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace carddata {

inline constexpr size_t kFileSize = 1702872;
inline constexpr int kEngClasses = 60;
inline constexpr int kChsClasses = 6417;
inline constexpr int kPinyinCount = 403;

// Trained tables, raw as they stand in the file; an empty one is written as
// a placeholder (zeros, or index tables that cover every prototype once).
struct Models {
  std::vector<uint8_t> engFirst;   // 14,400 bytes
  std::vector<uint8_t> engSecond;  // 15,360 bytes
  std::vector<uint8_t> engLda;     // 1,792 bytes
  std::vector<uint8_t> chsPre;     // coarse, fineId, fine centres, padded members
  std::vector<uint8_t> chsLda;     // 28,160 bytes
  std::vector<uint8_t> codebooks;  // codebook4 then codebook2: 1,536 bytes
  std::vector<uint8_t> chsFirst;   // 205,344 bytes
  std::vector<uint8_t> chsSecond;  // 821,376 bytes
  std::vector<uint8_t> chsRadius;  // 12,834 bytes
  std::vector<uint8_t> engPre;     // centres, padded members
};

struct Inputs {
  std::vector<std::string> words;                        // lower-case letters
  std::vector<std::string> pinyin;                       // at most 403 syllables of 1 to 6 letters
  std::vector<std::pair<uint16_t, uint16_t>> bigrams;    // first, second
  std::vector<std::pair<uint16_t, uint16_t>> tradPairs;  // traditional, simplified
  std::array<std::string, kEngClasses> confusion;        // at most 12 letters each
  std::array<uint16_t, kEngClasses> engCodes{};
  std::vector<uint16_t> chsCodes;  // 6417; empty: U+4E00 onwards
  // Per class: min/max up, min/max down, min/max left, min/max right
  // notch counts, 0 to 9 each.
  std::array<std::array<uint8_t, 8>, kEngClasses> notch{};
  Models models;
};

// Start offsets of the sections and of a few fields, by name, so that a test
// can find and spoil a particular count.
using Layout = std::map<std::string, size_t>;

// False, with a message, when the inputs do not fit the file.
bool Write(const Inputs& in, std::vector<uint8_t>* out, Layout* layout, std::string* error);

// Reads the text inputs of a folder (words.txt, pinyin.txt, bigrams.txt,
// trad.txt, confusion.txt, eng_classes.txt, notch.txt; chs_classes.txt
// optional) and the model files of models/ when present.
bool LoadInputs(const std::string& folder, Inputs* in, std::string* error);
// Replaces the English inputs (eng_classes.txt, confusion.txt, notch.txt
// and models/eng_*.bin) with those of another folder: the trained tables.
bool LoadEnglish(const std::string& folder, Inputs* in, std::string* error);
// Replaces the Chinese class codes and reads the Chinese model tables of
// another folder: the trained tables.
bool LoadChinese(const std::string& folder, Inputs* in, std::string* error);
// Pairs of characters, one pair a line, in place of those read before.
bool LoadCharPairs(const std::string& path, std::vector<std::pair<uint16_t, uint16_t>>* pairs, std::string* error);

}  // namespace carddata
