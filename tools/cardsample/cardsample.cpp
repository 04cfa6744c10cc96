// cardsample: draws the bundled business card photograph, 1600 x 1200 PPM:
// a card turned a little on a dark desk, with the name, title, company (in
// Chinese and English), address, telephone, fax, mobile, e-mail and web.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "command_line.h"
#include "output_file.h"
#include "synthetic_card.h"

namespace {

CardPlan SamplePlan() {
  CardPlan plan;
  plan.angleDeg = 1.5;
  plan.cardWidth = 1300;
  plan.cardHeight = 780;
  plan.paper = 228;
  plan.ink = 32;
  plan.background = 46;
  // A photograph: a little out of focus, sensor noise (from the plan's
  // fixed seed), and light falling off across the desk.
  plan.blur = true;
  plan.noise = 6;
  plan.gradient = 24;
  // A card's print sizes at this scale (about 14 pixels a millimetre):
  // body text about 7 points, the name about 13.
  plan.lines = {
      {"Jonathan Whitfield", 64, 90, 140},
      {"Senior Engineer, Optical Systems", 36, 90, 200},
      {"\u6d77\u8fb0\u4eea\u5668\u6709\u9650\u516c\u53f8", 44, 90, 300, kWqyMicroHei},
      {"Halcyon Instruments Ltd.", 42, 90, 360},
      {"28 Harbour Road, Wan Chai, Hong Kong", 34, 90, 420},
      {"Tel: +852 2345 6789", 34, 90, 500},
      {"Fax: +852 2345 6780", 34, 90, 550},
      {"Mobile: +852 9123 4567", 34, 90, 600},
      {"E-mail: jonathan.whitfield@halcyon.example.com", 34, 90, 660},
      {"Web: www.halcyon.example.com", 34, 90, 710},
  };
  return plan;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, "usage: cardsample OUT.ppm\n  draws the sample business card, 1600 x 1200 PPM\n");
  const std::vector<const char*>& operands = cli.Operands(1, 1);
  SyntheticCard card;
  try {
    card = DrawCard(SamplePlan());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cardsample: %s\n", e.what());
    return 1;
  }
  // The drawing is blue, green, red; PPM wants red first.
  for (size_t i = 0; i + 2 < card.color.size(); i += 3) std::swap(card.color[i], card.color[i + 2]);
  std::string ppm = "P6\n" + std::to_string(kCardPictureWidth) + " " + std::to_string(kCardPictureHeight) + "\n255\n";
  ppm.append(reinterpret_cast<const char*>(card.color.data()), card.color.size());
  if (const std::string error = WriteOutputFile(operands[0], ppm); !error.empty()) {
    std::fprintf(stderr, "cardsample: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
