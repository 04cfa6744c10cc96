// chstrain: renders the Chinese classes, builds the Chinese classifier's
// tables and writes them as inputs of the classifier-file writer.
#include <chrono>
#include <cstdio>

#include "chinese_classes.h"
#include "chinese_train.h"
#include "command_line.h"
#include "samples.h"

using namespace cardtrain;

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, "usage: chstrain WORD_FREQUENCIES OUTPUT_FOLDER (with a models/ folder inside)\n");
  const std::vector<const char*>& operands = cli.Operands(2, 2);
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  const std::vector<uint16_t> codes = ChineseClasses(operands[0], &error);
  if (codes.empty()) {
    std::fprintf(stderr, "chstrain: %s\n", error.c_str());
    return 1;
  }
  const std::vector<ChineseFeatures> samples = ChineseTrainingFeatures(codes);
  std::printf("chstrain: %zu training samples\n", samples.size());
  const ChineseModel model = TrainChinese(codes, samples);
  if (const std::string written = WriteChineseModel(model, operands[1]); !written.empty()) {
    std::fprintf(stderr, "chstrain: %s\n", written.c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("chstrain: tables written to %s in %.1f s\n", operands[1], seconds);
  // Fonts kept out of training: the card benchmark's Ming, sans and brush
  // (Kai) styles, and the held-out families.
  std::vector<std::string> unseen = {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
                                     "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                     "/usr/share/fonts/truetype/arphic/ukai.ttc"};
  for (const HeldOutFont& f : HeldOutFonts())
    if (f.group.rfind("cjk-", 0) == 0) unseen.push_back(f.path);
  // Each drawn as the face is, condensed to 4/5 of its width and slanted
  // as an oblique face is.
  const struct {
    const char* name;
    double width, slant;
  } shapes[] = {{"", 1, 0}, {" condensed", 0.8, 0}, {" slanted", 1, 0.2}};
  for (const std::string& font : unseen) {
    for (const auto& shape : shapes) {
      const ChineseScore test = ScoreChinese(model, font, shape.width, shape.slant);
      std::printf(
          "chstrain: %s%s common characters read %.1f%% first (%.1f%% sure), %.1f%% among four, %.1f%% sure and "
          "wrong\n",
          font.substr(font.rfind('/') + 1).c_str(), shape.name, 100 * test.top1, 100 * test.sure, 100 * test.top4,
          100 * test.sureWrong);
    }
  }
  return 0;
}
