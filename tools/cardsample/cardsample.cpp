// cardsample: draws the bundled business card photograph, 1600 x 1200 PPM:
// a card turned a little on a dark desk, with the name, title, company (in
// Chinese and English), address, telephone, fax, mobile, e-mail and web;
// with --scale, that photograph scaled about its centre onto the desk's
// colour, as a card further from the camera; with --turn and --quarter, the
// card turned otherwise on the desk; with --gray, in gray.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Source pixels and their shares of one picture pixel, along one axis, for
// the picture scaled by `scale` (at most 1) about `centre`; an index outside
// 0..size-1 is the desk.
struct Share {
  int32_t from;
  double weight;
};

std::vector<std::vector<Share>> AxisShares(int32_t size, double scale) {
  const double centre = size / 2.0;
  std::vector<std::vector<Share>> shares(static_cast<size_t>(size));
  for (int32_t x = 0; x < size; ++x) {
    const double a = centre + (x - centre) / scale, b = centre + (x + 1 - centre) / scale;
    for (int32_t k = static_cast<int32_t>(std::floor(a)); k < b; ++k) {
      const double w = std::min<double>(b, k + 1) - std::max<double>(a, k);
      if (w > 0) shares[static_cast<size_t>(x)].push_back({k, w * scale});
    }
  }
  return shares;
}

// The picture (three bytes a pixel) scaled about its centre by averaging
// the pixels each new one covers, the desk's colour around it.
std::vector<uint8_t> ScaledAboutCentre(const std::vector<uint8_t>& picture, double scale, uint8_t desk) {
  const int32_t w = kCardPictureWidth, h = kCardPictureHeight;
  const auto across = AxisShares(w, scale), down = AxisShares(h, scale);
  std::vector<double> rows(static_cast<size_t>(w) * h * 3);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      for (int32_t c = 0; c < 3; ++c) {
        double sum = 0;
        for (const Share& s : across[static_cast<size_t>(x)]) {
          const bool inside = s.from >= 0 && s.from < w;
          sum += s.weight * (inside ? picture[(static_cast<size_t>(y) * w + s.from) * 3 + c] : desk);
        }
        rows[(static_cast<size_t>(y) * w + x) * 3 + c] = sum;
      }
    }
  }
  std::vector<uint8_t> out(picture.size());
  for (int32_t y = 0; y < h; ++y) {
    for (size_t i = 0; i < static_cast<size_t>(w) * 3; ++i) {
      double sum = 0;
      for (const Share& s : down[static_cast<size_t>(y)]) {
        const bool inside = s.from >= 0 && s.from < h;
        sum += s.weight * (inside ? rows[static_cast<size_t>(s.from) * w * 3 + i] : desk);
      }
      out[static_cast<size_t>(y) * w * 3 + i] = static_cast<uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
    }
  }
  return out;
}

// The scale as a decimal from 0.1 to 1, or a usage error. Only plain
// digits with at most one point are taken, no blank, sign, exponent or hex
// (as the programs take their whole numbers), and the range is judged on
// the digits, so that a value just under 0.1 is not rounded into it.
double ScaleOf(const CommandLine& cli) {
  const std::string_view text = cli.Value("--scale", "1");
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view part = point == std::string_view::npos ? "" : text.substr(point + 1);
  const auto digits = [](std::string_view d) { return d.find_first_not_of("0123456789") == std::string_view::npos; };
  const auto zeros = [](std::string_view d) { return d.find_first_not_of('0') == std::string_view::npos; };
  const std::string_view units = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
  const bool plain = digits(whole) && digits(part) && whole.size() + part.size() > 0;
  const bool inRange = units == "1" ? zeros(part) : units.empty() && !part.empty() && part[0] != '0';
  if (!plain || !inRange) {
    cli.UsageError("--scale wants a decimal from 0.1 to 1, not \"" + std::string(text) + "\"");
  }
  return std::strtod(std::string(text).c_str(), nullptr);
}

const char kUsage[] =
    "usage: cardsample [--scale S] [--turn D] [--quarter] [--gray] OUT.ppm\n"
    "  draws the sample business card, 1600 x 1200 PPM\n"
    "  --scale S  the photograph scaled by S (0.1 to 1) about its centre onto the\n"
    "             desk's colour, as a card further from the camera\n"
    "  --turn D   the card turned by D whole degrees (-45 to 45; 1.5 without it)\n"
    "  --quarter  the card turned a quarter more, its lines running up the picture\n"
    "  --gray     the photograph in gray: each pixel's green in all three colours\n";

constexpr Option kOptions[] = {{"--scale", Option::kValue},
                               {"--turn", Option::kValue},
                               {"--quarter", Option::kNoValue},
                               {"--gray", Option::kNoValue}};

}  // namespace

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, kUsage, kOptions);
  const std::vector<const char*>& operands = cli.Operands(1, 1);
  const double scale = ScaleOf(cli);
  CardPlan plan = SamplePlan();
  if (cli.Has("--turn")) plan.angleDeg = cli.IntOption("--turn", -45, 45, 0);
  plan.quarterTurn = cli.Has("--quarter");
  SyntheticCard card;
  try {
    card = DrawCard(plan);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "cardsample: out of memory\n");
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cardsample: %s\n", e.what());
    return 1;
  }
  // The drawing is blue, green, red; PPM wants red first.
  for (size_t i = 0; i + 2 < card.color.size(); i += 3) std::swap(card.color[i], card.color[i + 2]);
  if (scale != 1) card.color = ScaledAboutCentre(card.color, scale, plan.background);
  if (cli.Has("--gray")) {
    for (size_t i = 0; i + 2 < card.color.size(); i += 3) card.color[i] = card.color[i + 2] = card.color[i + 1];
  }
  std::string ppm = "P6\n" + std::to_string(kCardPictureWidth) + " " + std::to_string(kCardPictureHeight) + "\n255\n";
  ppm.append(reinterpret_cast<const char*>(card.color.data()), card.color.size());
  if (const std::string error = WriteOutputFile(operands[0], ppm); !error.empty()) {
    std::fprintf(stderr, "cardsample: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
