/*
 * Draws a photographed card with known text positions. DrawCard renders the lines upright on a
 * canvas, turns that by a quarter if asked, and places it in a 1600 x 1200 frame at an angle. The
 * ink boxes go through the same placement and become the expected line corners. Shading, noise and
 * blur come last, so they change the picture but not the expected positions.
 */
#include "support/synthetic_card.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace {

constexpr i32 kW = 1600;
constexpr i32 kH = 1200;

// Decodes UTF-8: the lead byte tells how many bytes follow, and each adds six bits. E5 BC A0 goes
// 5, 0x17C, 0x5F20. A sequence cut off by the end of the string yields the bits read so far.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const u8 c = static_cast<u8>(s[i]);
    u32 cp = c;
    i32 extra = 0;
    if (c >= 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    }
    ++i;
    for (i32 k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 0x3F);
    out.push_back(cp);
  }
  return out;
}

// Starts inverted so the first ink pixel sets all four sides. The limits are inclusive, and a line
// that draws no ink keeps the inverted box.
struct InkBox {
  i32 minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

// Draws the text upright into the card canvas; returns the ink box.
InkBox RenderLine(FT_Face face, const CardLine& line, std::vector<u8>& card, i32 cw, i32 ch,
                  u8 paper, u8 ink) {
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(line.pixelSize));
  InkBox box;
  i32 pen = line.x;
  for (const char32_t cp : Decode(line.text)) {
    // A character that fails to load is skipped and takes no room, as the pen does not move.
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    for (u32 r = 0; r < bm.rows; ++r)
      for (u32 c = 0; c < bm.width; ++c) {
        const u8 a = bm.buffer[r * static_cast<u32>(bm.pitch) + c];
        if (a == 0) continue;
        const i32 x = pen + g->bitmap_left + static_cast<i32>(c);
        // The line's y is the baseline; bitmap_top counts upwards from it while rows count down.
        const i32 y = line.y - g->bitmap_top + static_cast<i32>(r);
        if (x < 0 || y < 0 || x >= cw || y >= ch) continue;
        u8& p = card[static_cast<size_t>(y) * cw + x];
        // Blends by coverage: paper 200 and ink 40 give 40 at full coverage and 120 at 128.
        const i32 v = paper - (paper - ink) * a / 255;
        // Keeps the darker value, so a glyph's soft edge cannot lighten a neighbour it overlaps.
        // This needs ink darker than paper.
        if (v < p) p = static_cast<u8>(v);
        // Faint edge pixels are drawn but do not widen the ink box.
        if (a > 96) {
          box.minX = std::min(box.minX, x);
          box.maxX = std::max(box.maxX, x);
          box.minY = std::min(box.minY, y);
          box.maxY = std::max(box.maxY, y);
        }
      }
    // The advance is in 1/64 pixel; the shift drops the fraction.
    pen += static_cast<i32>(g->advance.x >> 6);
  }
  return box;
}

}  // namespace

// Baselines advance by 9/5 of the text size, with one more pitch before the company line. At px =
// 30 the name sits at 120, the title at 228 and the company at 336.
std::vector<CardLine> BusinessLines(i32 px, bool chinese) {
  const i32 pitch = px * 9 / 5;
  std::vector<CardLine> lines;
  i32 y = 120;
  auto add = [&](const char* text, i32 size, i32 x) {
    lines.push_back({text, size, x, y});
    y += size * 9 / 5;
  };
  if (chinese) {
    add("\xE5\xBC\xA0\xE4\xBC\x9F\xE6\x98\x8E", px * 2, 90);  // a name
    add("\xE9\xAB\x98\xE7\xBA\xA7\xE5\xB7\xA5\xE7\xA8\x8B\xE5\xB8\x88 Senior Engineer", px, 90);
  } else {
    add("Jonathan Whitfield", px * 2, 90);
    add("Senior Engineer, Optical Systems", px, 90);
  }
  y += pitch;
  add("Halcyon Instruments Ltd.", px, 90);
  add("28 Harbour Road, Wan Chai, Hong Kong", px, 90);
  add("Tel: +852 2345 6789   Fax: +852 2345 6780", px, 90);
  add("jonathan.whitfield@halcyon.example.com", px, 90);
  return lines;
}

SyntheticCard DrawCard(const CardPlan& plan) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, plan.font, 0, &face) != 0)
    throw std::runtime_error("font");
  const i32 cw = plan.cardWidth;
  const i32 ch = plan.cardHeight;
  std::vector<u8> card(static_cast<size_t>(cw) * ch, plan.paper);
  std::vector<InkBox> inks;
  // One box per planned line, in order, so the expected line i belongs to plan line i.
  for (const CardLine& line : plan.lines)
    inks.push_back(RenderLine(face, line, card, cw, ch, plan.paper, plan.ink));
  FT_Done_Face(face);
  FT_Done_FreeType(lib);

  // A quarter-turned card: its upright canvas is drawn turned by 90 degrees
  // before it is placed, so the text runs up the picture.
  i32 pw = cw;
  i32 ph = ch;
  std::vector<u8> placed = card;
  if (plan.quarterTurn) {
    pw = ch;
    ph = cw;
    // Column x becomes row cw - 1 - x: with cw = 900 the left end of a text lands near row 899 and
    // its right end higher up.
    for (i32 y = 0; y < ch; ++y)
      for (i32 x = 0; x < cw; ++x) placed[static_cast<size_t>(cw - 1 - x) * pw + y] = card[y * cw + x];
  }
  auto canvasPoint = [&](double x, double y) {  // card canvas -> placed canvas
    return plan.quarterTurn ? Point{y, cw - 1 - x} : Point{x, y};
  };

  SyntheticCard out;
  out.angleDeg = plan.angleDeg;
  // Rows count downwards, so a positive angle turns the card clockwise on the picture.
  const double a = plan.angleDeg * 3.14159265358979 / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  const double hx = pw / 2.0;
  const double hy = ph / 2.0;
  // Placed canvas point (u, v) goes to the frame at the card's centre,
  // turned by the angle.
  auto toFrame = [&](Point p) {
    const double dx = p.x - hx;
    const double dy = p.y - hy;
    return Point{plan.centreX + dx * c - dy * s, plan.centreY + dx * s + dy * c};
  };
  const Point corners[4] = {{0, 0}, {static_cast<double>(pw), 0},
                            {static_cast<double>(pw), static_cast<double>(ph)},
                            {0, static_cast<double>(ph)}};
  for (i32 k = 0; k < 4; ++k) out.corner[k] = toFrame(corners[k]);
  for (const InkBox& b : inks) {
    LineTruth t{};
    // Adding 1 moves the inclusive right and bottom limits to the outer edge of the last ink
    // pixel.
    const Point p[4] = {canvasPoint(b.minX, b.minY), canvasPoint(b.maxX + 1, b.minY),
                        canvasPoint(b.maxX + 1, b.maxY + 1), canvasPoint(b.minX, b.maxY + 1)};
    t.minX = t.minY = 1e9;
    t.maxX = t.maxY = -1e9;
    for (i32 k = 0; k < 4; ++k) {
      t.corner[k] = toFrame(p[k]);
      t.minX = std::min(t.minX, t.corner[k].x);
      t.maxX = std::max(t.maxX, t.corner[k].x);
      t.minY = std::min(t.minY, t.corner[k].y);
      t.maxY = std::max(t.maxY, t.corner[k].y);
    }
    out.lines.push_back(t);
  }

  // A fixed seed makes the noise repeatable for the same plan.
  std::mt19937 rng(plan.seed);
  std::uniform_int_distribution<i32> noise(-plan.noise, plan.noise);
  std::vector<u8> frame(static_cast<size_t>(kW) * kH);
  // Goes from each frame pixel back to the canvas with the inverse turn, which leaves no holes as
  // drawing forwards could. The 0.5 takes the pixel's centre.
  for (i32 y = 0; y < kH; ++y)
    for (i32 x = 0; x < kW; ++x) {
      const double dx = x + 0.5 - plan.centreX;
      const double dy = y + 0.5 - plan.centreY;
      const double u = dx * c + dy * s + hx;
      const double v = -dx * s + dy * c + hy;
      i32 value = plan.background;
      if (u >= 0 && v >= 0 && u < pw && v < ph) {
        // Bilinear sampling keeps the turned strokes smooth.
        const double fu = u - 0.5 < 0 ? 0 : u - 0.5;
        const double fv = v - 0.5 < 0 ? 0 : v - 0.5;
        // Stops at the last column but one because the right neighbour is read as well; rows do
        // the same, so a canvas needs at least two of each.
        const i32 iu = std::min(static_cast<i32>(fu), pw - 2);
        const i32 iv = std::min(static_cast<i32>(fv), ph - 2);
        const double au = fu - iu, av = fv - iv;
        const u8* p0 = &placed[static_cast<size_t>(iv) * pw + iu];
        const u8* p1 = p0 + pw;
        value = static_cast<i32>((p0[0] * (1 - au) + p0[1] * au) * (1 - av) +
                                 (p1[0] * (1 - au) + p1[1] * au) * av + 0.5);
      }
      // Darkens towards the right: a gradient of 40 takes 20 off at x = 800. Clamping waits until
      // the noise is added, since either can leave the byte range.
      value -= plan.gradient * x / kW;
      if (plan.noise > 0) value += noise(rng);
      frame[static_cast<size_t>(y) * kW + x] = static_cast<u8>(std::clamp(value, 0, 255));
    }
  if (plan.blur) {
    // Averages from a copy so that pixels already blurred do not feed into the next ones. The
    // outermost pixels lack a full 3 x 3 neighbourhood and stay as they are.
    std::vector<u8> copy = frame;
    for (i32 y = 1; y < kH - 1; ++y)
      for (i32 x = 1; x < kW - 1; ++x) {
        i32 sum = 0;
        for (i32 dy = -1; dy <= 1; ++dy)
          for (i32 dx = -1; dx <= 1; ++dx) sum += copy[static_cast<size_t>(y + dy) * kW + x + dx];
        frame[static_cast<size_t>(y) * kW + x] = static_cast<u8>(sum / 9);
      }
  }
  out.gray = frame;
  out.color.resize(frame.size() * 3);
  for (size_t i = 0; i < frame.size(); ++i) {
    // Gives the channels a slight tint: gray 200 becomes 180, 200, 210.
    out.color[3 * i] = static_cast<u8>(frame[i] * 9 / 10);
    out.color[3 * i + 1] = frame[i];
    out.color[3 * i + 2] = static_cast<u8>(std::min(255, frame[i] + 10));
  }
  return out;
}
