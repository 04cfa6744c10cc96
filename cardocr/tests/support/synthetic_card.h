// Synthetic card pictures with known geometry: a light card with dark text
// lines on a darker background in a 1600 x 1200 frame, turned by a known
// angle. Text is rendered with FreeType from the Debian fonts.
#pragma once

#include <string>
#include <vector>

#include "pipeline/image/img_types.h"

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
inline constexpr const char* kWqyMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct CardLine {
  std::string text;  // UTF-8
  i32 pixelSize;
  i32 x;  // left of the pen, card pixels
  i32 y;  // baseline, card pixels
};

struct CardPlan {
  double angleDeg = 0;  // turn of the card in the picture
  i32 cardWidth = 1100;
  i32 cardHeight = 640;
  i32 centreX = 800;
  i32 centreY = 600;
  u8 background = 40;
  u8 paper = 225;
  u8 ink = 30;
  const char* font = kDejaVuSans;
  std::vector<CardLine> lines;
  bool blur = false;
  i32 noise = 0;         // amplitude of uniform noise
  i32 gradient = 0;      // brightness falls by this much across the frame
  bool quarterTurn = false;  // the card is laid out portrait, its text sideways
  u32 seed = 1;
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
  std::vector<u8> gray;   // 1600 x 1200
  std::vector<u8> color;  // 1600 x 1200 x 3, blue green red
  double angleDeg;
  Point corner[4];  // card corners: (left, top), (right, top), (right, bottom), (left, bottom)
  std::vector<LineTruth> lines;
};

SyntheticCard DrawCard(const CardPlan& plan);

// Lines of business-card text laid out from the card's top left.
std::vector<CardLine> BusinessLines(i32 pixelSize, bool chinese);
