// cardtrain: renders the training characters, builds the English tables and
// writes them as inputs of the classifier-file writer.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>

#include "command_line.h"
#include "records/template_card.h"
#include "samples.h"
#include "train.h"

using namespace cardtrain;

namespace {

// Samples that Extract rejects are dropped, so positions in the result need not match those in the
// input; the label and character travel with each entry for that reason. One scratch card serves
// all the calls.
std::vector<Features> FeaturesOf(const std::vector<Sample>& samples, TemplateCard* scratch) {
  std::vector<Features> out;
  for (const Sample& s : samples) {
    Features f{};
    f.cls = s.cls;
    f.character = s.character;
    if (Extract(s.image, scratch, &f)) out.push_back(f);
  }
  return out;
}

// How the new tables read the held-out families, per group: the share
// read right first, drawn and photographed.
void ReportHeldOut(const EnglishModel& model, TemplateCard* scratch) {
  // The card built from the new model does the reading, while scratch is used just for extracting
  // features.
  const std::unique_ptr<TemplateCard> card = CardFor(model);
  for (const HeldOutGroup& g : HeldOutSamples()) {
    int read[2] = {}, right[2] = {};
    for (const Sample& s : g.samples) {
      Features f{};
      if (!Extract(s.image, scratch, &f)) continue;
      // The flag picks the slot, 0 for drawn and 1 for photographed. Samples without features were
      // skipped above, so the percentages cover only those that could be read, and an empty slot
      // prints 0.0 because its divisor is raised to 1.
      read[s.photographed]++;
      right[s.photographed] += ReadClass(card.get(), f) == s.cls;
    }
    std::printf("cardtrain: held-out %-15s right first %5.1f%% drawn, %5.1f%% photographed\n", g.group.c_str(),
                100.0 * right[0] / std::max(1, read[0]), 100.0 * right[1] / std::max(1, read[1]));
  }
}

}  // namespace

// Renders and extracts the sets, trains, writes, and only then scores the held-out groups. A
// failed write ends with exit code 1 before any score is printed.
int main(int argc, char** argv) {
  constexpr Option kOptions[] = {{"--seed", Option::kValue}};
  const CommandLine cli(argc, argv, "usage: cardtrain [--seed S] OUTPUT_FOLDER (with a models/ folder inside)\n",
                        kOptions);
  // Another seed draws the same training set with other edge noise: a
  // change of the set is judged over several draws.
  const auto seed = static_cast<uint32_t>(cli.IntOption("--seed", 1, INT32_MAX, kTrainingSeed));
  if (cli.Operands().size() != 1) cli.UsageError("one output folder expected");
  const char* folder = cli.Operands()[0];
  const auto start = std::chrono::steady_clock::now();
  auto scratch = std::make_unique<TemplateCard>();
  const std::vector<Sample> samples = TrainingSamples(seed);
  const std::vector<Features> features = FeaturesOf(samples, scratch.get());
  std::printf("cardtrain: %zu samples rendered, %zu with features\n", samples.size(), features.size());
  // Three special sets are pooled into one list but kept apart from the ordinary features, because
  // Train takes them as a separate argument, as it does the touching pairs.
  std::vector<Features> extra = FeaturesOf(PlainCrossT(), scratch.get());
  for (const Features& f : FeaturesOf(TouchingPieces(), scratch.get())) extra.push_back(f);
  for (const Features& f : FeaturesOf(ThinBarE(), scratch.get())) extra.push_back(f);
  std::printf("cardtrain: %zu plain-cross t, thin-bar e and cut-off pieces with features\n", extra.size());
  const std::vector<Features> touching = FeaturesOf(TouchingPairs(), scratch.get());
  std::printf("cardtrain: %zu touching pairs with features\n", touching.size());
  const EnglishModel model = Train(features, extra, touching);
  if (const std::string error = WriteModel(model, folder); !error.empty()) {
    std::fprintf(stderr, "cardtrain: %s\n", error.c_str());
    return 1;
  }
  ReportHeldOut(model, scratch.get());
  // The time includes the held-out report as well as training and writing.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("cardtrain: tables written to %s in %.1f s\n", folder, seconds);
  return 0;
}
