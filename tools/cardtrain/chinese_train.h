// Builds the Chinese classifier's tables from characters rendered with
// Debian's free CJK fonts, through the engine's own feature code: a
// discriminant projection 440 -> 64, four prototypes per class, the two
// codebooks that code them, the two-level pre-classifier and the radii.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cardtrain {

struct ChineseModel {
  std::vector<uint16_t> codes;     // class codes
  std::vector<uint8_t> pre;        // coarse and fine centres, fineId, padded members
  std::vector<uint8_t> lda;        // 64 x 440 i8
  std::vector<uint8_t> codebooks;  // codebook4 (256 x 4 i8), codebook2 (256 x 2 i8)
  std::vector<uint8_t> first;      // 6417 x 4 x 8 codebook4 indices
  std::vector<uint8_t> second;     // 6417 x 4 x 32 codebook2 indices
  std::vector<uint8_t> radius;     // 6417 u16
};

struct ChineseFeatures {
  int cls;
  bool varied;  // a rounded, photographed or slanted rendering
  uint8_t dir[440];
};

// Features of every training variant of the classes (fonts, sizes, weights,
// blur); the same on every run.
std::vector<ChineseFeatures> ChineseTrainingFeatures(const std::vector<uint16_t>& codes);

ChineseModel TrainChinese(const std::vector<uint16_t>& codes, const std::vector<ChineseFeatures>& samples);

// How the engine's classifier reads every common class (the characters most
// text is made of) rendered from a font at two sizes, sharp and blurred: shares read right first, right among the four
// candidates, right with a confidence above 25 (what the line reader trusts)
// and wrong with such a confidence. `width` scales the characters across
// (below 1 condensed) and `slant` shears them, as condensed and oblique
// faces draw them.
struct ChineseScore {
  double top1 = 0;
  double top4 = 0;
  double sure = 0;
  double sureWrong = 0;
};
ChineseScore ScoreChinese(const ChineseModel& model, const std::string& font, double width = 1, double slant = 0);

// Writes chs_classes.txt and models/chs_*.bin, models/codebooks.bin, each
// whole or not at all; "" or the message of the first that fails.
std::string WriteChineseModel(const ChineseModel& model, const std::string& folder);

}  // namespace cardtrain
