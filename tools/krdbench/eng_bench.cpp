// krd_eng_bench [ClassifierCard.dat]: reads the test fonts' characters with
// the English classifier and prints top-1 and top-4 accuracy per class
// group and the time per character.
#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

#include "classify/classifier_file.h"
#include "classify/eng_classifier.h"
#include "command_line.h"
#include "input_file.h"
#include "samples.h"

// Each sample goes through three steps: its pixels are copied in, RecogEng fills the context's
// record, and the record is scored against the code of the sample's class. An unreadable file or
// one GetTempCard rejects ends the run with 1 before any sample is read.
int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, "usage: krd_eng_bench [ClassifierCard.dat]\n");
  const std::vector<const char*>& operands = cli.Operands(0, 1);
  const char* path = operands.size() > 0 ? operands[0] : CARD_DATA_FILE;
  std::string bytes;
  if (const std::string error = ReadInputFile(path, kMaxToolInputBytes, &bytes); !error.empty()) {
    std::fprintf(stderr, "krd_eng_bench: %s\n", error.c_str());
    return 1;
  }
  const std::vector<u8> file(bytes.begin(), bytes.end());
  auto card = std::make_unique<TemplateCard>();
  if (GetTempCard(card.get(), file.data(), static_cast<i32>(file.size())) != 1) {
    std::fprintf(stderr, "krd_eng_bench: %s is not a classifier file\n", path);
    return 1;
  }
  const std::vector<cardtrain::Sample> samples = cardtrain::TestSamples();
  const char* groups[] = {"symbols", "digits", "capitals", "small letters"};
  // Class numbers below 6 are symbols and 6 to 15 digits. From 16 to 33 the code decides: class 20
  // with code 'K' counts as a capital, with 'k' as a small letter. From 34 on, a class counts as
  // small whatever its code.
  auto groupOf = [](int cls) {
    return cls < 6 ? 0 : cls < 16 ? 1 : cls < 34 && cardtrain::EnglishClasses()[cls].code < 'a' ? 2 : 3;
  };
  int total[4] = {}, top1[4] = {}, top4[4] = {};
  std::vector<u8> buffer(kCharImageBytes);
  auto context = std::make_unique<CharRecogContext>();
  double seconds = 0;
  for (const cardtrain::Sample& s : samples) {
    // The classifier gets a pointer to writable pixels, so it works on a copy and the sample stays
    // as drawn. The image must fit in kCharImageBytes, since the copy does not check.
    std::copy(s.image.pixels.begin(), s.image.pixels.end(), buffer.begin());
    *context = CharRecogContext{card.get(), buffer.data(), s.image.width, s.image.height, {}};
    // The clock starts after the copy and the reset of the context, so the time covers RecogEng
    // alone.
    const auto start = std::chrono::steady_clock::now();
    RecogEng(context.get(), &context->record);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const u16 want = cardtrain::EnglishClasses()[s.cls].code;
    const int g = groupOf(s.cls);
    total[g]++;
    top1[g] += context->record.code[0] == want;
    // At most four candidates count, fewer if the record holds fewer. The break counts a character
    // once even if its code is listed twice.
    for (int i = 0; i < context->record.nCand && i < 4; i++) {
      if (context->record.code[i] == want) {
        top4[g]++;
        break;
      }
    }
  }
  int all = 0, all1 = 0, all4 = 0;
  for (int g = 0; g < 4; g++) {
    // The divisor is at least 1, so a group without samples prints 0.0%; 7 right of 8 prints
    // 87.5%.
    std::printf("%-14s %5d characters  top-1 %5.1f%%  top-4 %5.1f%%\n", groups[g], total[g],
                100.0 * top1[g] / std::max(1, total[g]), 100.0 * top4[g] / std::max(1, total[g]));
    all += total[g], all1 += top1[g], all4 += top4[g];
  }
  std::printf("%-14s %5d characters  top-1 %5.1f%%  top-4 %5.1f%%\n", "all", all, 100.0 * all1 / std::max(1, all),
              100.0 * all4 / std::max(1, all));
  std::printf("%.1f microseconds per character\n", 1e6 * seconds / std::max<size_t>(1, samples.size()));
  return 0;
}
