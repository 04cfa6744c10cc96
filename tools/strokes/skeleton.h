// Strokes from a rendered glyph: the ink is thinned to a one-pixel
// skeleton, the skeleton traced into lines between its ends and forks, and
// the lines joined where a pen would go straight on. The strokes then get
// the order and direction a writer gives them.
#pragma once
#include <cstdint>
#include <vector>

#include "source_data.h"

namespace strokes {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> ink;  // 1 for ink, row by row

  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && ink[y * width + x] != 0; }
};

// Thins the ink to lines one pixel wide that keep its connections, with no
// redundant corner pixels (every line pixel has two neighbours).
void Thin(Bitmap* bm);

// The strokes of a thinned bitmap in pixel coordinates, in no particular
// order or direction: lines meet at forks and go on through a fork where
// the pen goes nearly straight; spurs shorter than minSpur pixels (thinning
// noise at corners) are dropped, and so are knots smaller than half of
// that which touch another stroke (a dot standing apart stays). In a face
// with serifs (maxSerif > 0), two lines shorter than maxSerif that run
// across another line's end, one to either side, are its serif and go too,
// and spurs up to maxSerif / 2 go (a serif with one arm).
std::vector<Stroke> TraceStrokes(const Bitmap& skeleton, double minSpur, double maxSerif = 0);

// Douglas-Peucker with the given tolerance.
Stroke Simplify(const Stroke& stroke, double tolerance);

// The horizontal shift, within reach pixels, that best lays a base letter
// placed at (dx, dy) over the ink of its accented glyph (where the font
// sets the letter further right to make room for a bar or a caron); 0 on a
// tie.
int BaseShift(const Bitmap& accented, const Bitmap& base, int dx, int dy, int reach);

// The ink of an accented glyph that lies more than gap pixels from every
// ink pixel of its base letter, the base's pixel (x, y) falling on the
// accented glyph's (x + dx, y + dy): the accent alone, to be written after
// the letter. Empty when the accented glyph does not hold the base whole
// (the font draws that letter otherwise).
Bitmap AccentInk(const Bitmap& accented, const Bitmap& base, int dx, int dy, int gap);

// Accent strokes whose nearest ends the ink joins (a bar through a stem, or
// a slash through an O, cut where it crosses the letter) become one stroke.
std::vector<Stroke> JoinAcrossLetter(std::vector<Stroke> strokes, const Bitmap& ink);

// The order and direction writers give strokes: a closed stroke begins at
// its top and runs counter-clockwise; an open one from its upper end, or
// from its left end when it lies flat; strokes by their top, then by where
// they begin, left first, and short marks (dots, ticks) last.
Shape NaturalOrder(std::vector<Stroke> strokes);

}  // namespace strokes
