// Synthetic card pictures with known geometry: a light card with dark text
// lines on a darker background in a 1600 x 1200 frame, turned by a known
// angle. Text is rendered with FreeType from the Debian fonts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kCardPictureWidth = 1600;
inline constexpr int32_t kCardPictureHeight = 1200;

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
inline constexpr const char* kWqyMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// What the card lies on.
enum class Table { Plain, Wood, Ramp };

struct CardLine {
  std::string text;  // UTF-8
  int32_t pixelSize;
  int32_t x;                   // left of the pen, card pixels
  int32_t y;                   // baseline, card pixels
  const char* font = nullptr;  // the plan's font when null
};

struct CardPlan {
  double angleDeg = 0;  // turn of the card in the picture
  int32_t cardWidth = 1100;
  int32_t cardHeight = 640;
  int32_t centreX = 800;
  int32_t centreY = 600;
  uint8_t background = 40;
  uint8_t paper = 225;
  uint8_t ink = 30;
  const char* font = kDejaVuSans;
  std::vector<CardLine> lines;
  bool blur = false;
  int32_t noise = 0;           // amplitude of uniform noise
  int32_t gradient = 0;        // brightness falls by this much across the frame
  bool quarterTurn = false;    // the card is laid out portrait, its text sideways
  Table table = Table::Plain;  // Wood and Ramp vary around the background value
  int32_t shadow = 0;          // offset of the card's soft shadow on the table
  uint32_t seed = 1;
};

struct Point {
  double x;
  double y;
};

// Ink box of a line, in picture pixels: the four corners of its upright
// box in the card, carried into the frame.
struct LineTruth {
  Point corner[4];
  double minX, maxX, minY, maxY;
};

struct SyntheticCard {
  std::vector<uint8_t> gray;   // 1600 x 1200
  std::vector<uint8_t> color;  // 1600 x 1200 x 3, blue green red
  double angleDeg;
  Point corner[4];  // card corners: (left, top), (right, top), (right, bottom), (left, bottom)
  std::vector<LineTruth> lines;
};

// Throws std::runtime_error when the font cannot be opened.
SyntheticCard DrawCard(const CardPlan& plan);

// A 3 x 3 box blur of a 1600 x 1200 frame, its outer pixels kept.
void BoxBlur(std::vector<uint8_t>& frame);

// Lines of business-card text laid out from the card's top left.
std::vector<CardLine> BusinessLines(int32_t pixelSize, bool chinese);
