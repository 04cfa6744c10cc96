/*
 * Draws a synthetic photograph of a printed card and returns it with the true positions of the
 * card and its text lines. The text is first rendered upright on a card canvas through FreeType,
 * and the canvas is turned a quarter if asked. Each frame pixel then looks back through the
 * inverse rotation to find card or table, after which light falloff, noise and blur are applied.
 * The corner truth uses the forward rotation with the same centre and angle, so the two mappings
 * must stay inverses of each other.
 */
#include "synthetic_card.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <string>

namespace {

constexpr int32_t kW = kCardPictureWidth;
constexpr int32_t kH = kCardPictureHeight;

// Turns UTF-8 into code points without validating it: the lead byte gives its low bits and the
// number of bytes to follow, each adding six bits. E6 B5 B7 becomes U+6D77. A sequence cut off by
// the end of the text yields what was gathered so far.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const uint8_t c = static_cast<uint8_t>(s[i]);
    uint32_t cp = c;
    int32_t extra = 0;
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
    for (int32_t k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 0x3F);
    out.push_back(cp);
  }
  return out;
}

// FreeType answers memory that runs out with an error code of its own: it
// is no missing glyph or font, and the card is not drawn without it.
FT_Error NoMemoryThrows(FT_Error error) {
  if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
  return error;
}

// A font file that FreeType reads through its descriptor as it needs it:
// opening the file itself, it maps it whole and names a mapping that memory
// refuses as a font it cannot open. FreeType closes the descriptor.
struct FontFile {
  // FreeType works through a pointer to this record, so the object must stay in place and outlive
  // the face opened from it.
  FT_StreamRec stream{};

  explicit FontFile(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // An empty file is refused as well. The descriptor is closed here because FreeType has not yet
    // been given the stream that would close it.
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size <= 0) {
      if (fd >= 0) close(fd);
      throw std::runtime_error(std::string("cannot open the font ") + path);
    }
    stream.size = static_cast<unsigned long>(st.st_size);
    stream.descriptor.value = fd;
    stream.read = [](FT_Stream s, unsigned long offset, unsigned char* buffer, unsigned long count) -> unsigned long {
      // A count of 0 asks for a seek, which succeeds within the file.
      if (count == 0) return offset <= s->size ? 0 : 1;
      // pread takes its own offset, so no file position has to be kept between calls. An error is
      // reported as 0 bytes read.
      const ssize_t n = pread(static_cast<int>(s->descriptor.value), buffer, count, static_cast<off_t>(offset));
      return n > 0 ? static_cast<unsigned long>(n) : 0;
    };
    stream.close = [](FT_Stream s) { close(static_cast<int>(s->descriptor.value)); };
  }
};

// Starts inside out, with the minimum above the maximum, so the first inked pixel sets all four
// sides. The sides are inclusive pixel numbers.
struct InkBox {
  int32_t minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

// Draws the text upright into the card canvas; returns the ink box.
InkBox RenderLine(FT_Face face, const CardLine& line, std::vector<uint8_t>& card, int32_t cw, int32_t ch, uint8_t paper,
                  uint8_t ink) {
  NoMemoryThrows(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(line.pixelSize)));
  InkBox box;
  int32_t pen = line.x;
  for (const char32_t cp : Decode(line.text)) {
    // A glyph that fails to load is left out and does not move the pen; running out of memory ends
    // the drawing instead.
    if (NoMemoryThrows(FT_Load_Char(face, cp, FT_LOAD_RENDER)) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    for (uint32_t r = 0; r < bm.rows; ++r)
      for (uint32_t c = 0; c < bm.width; ++c) {
        const uint8_t a = bm.buffer[r * static_cast<uint32_t>(bm.pitch) + c];
        if (a == 0) continue;
        const int32_t x = pen + g->bitmap_left + static_cast<int32_t>(c);
        // line.y is the baseline: bitmap_top counts upwards from it, while canvas rows count
        // downwards.
        const int32_t y = line.y - g->bitmap_top + static_cast<int32_t>(r);
        if (x < 0 || y < 0 || x >= cw || y >= ch) continue;
        uint8_t& p = card[static_cast<size_t>(y) * cw + x];
        // Blends by coverage: paper 228, ink 32 and a = 128 give 228 - 98 = 130. The pixel is only
        // ever darkened, so overlapping glyph edges keep the darker value; ink must therefore be
        // darker than paper to show.
        const int32_t v = paper - (paper - ink) * a / 255;
        if (v < p) p = static_cast<uint8_t>(v);
        // Faint edge pixels are drawn but do not widen the box, which follows the clearly visible
        // strokes.
        if (a > 96) {
          box.minX = std::min(box.minX, x);
          box.maxX = std::max(box.maxX, x);
          box.minY = std::min(box.minY, y);
          box.maxY = std::max(box.maxY, y);
        }
      }
    // The advance is in 64ths of a pixel; the shift drops the fraction, so 1250 moves the pen by
    // 19.
    pen += static_cast<int32_t>(g->advance.x >> 6);
  }
  return box;
}

// The table at a frame pixel: wood has grain running down the frame, a ramp
// brightens from left to right.
int32_t TableValue(Table table, int32_t base, int32_t x, int32_t y) {
  switch (table) {
    case Table::Wood:
      // The two waves add up to at most 21 levels either side of the base. The slow sine of y
      // bends the broad grain so that it is not perfectly straight.
      return base + static_cast<int32_t>(14 * std::sin(x * 0.021 + 2.5 * std::sin(y * 0.004)) +
                                         7 * std::sin(x * 0.17 + y * 0.011));
    // Runs from base - 50 at the left edge through base in the middle to just under base + 50 at
    // the right.
    case Table::Ramp: return base - 50 + 100 * x / kW;
    case Table::Plain: break;
  }
  return base;
}

}  // namespace

// Baselines advance by 9/5 of each line's own size, with an extra blank line after the title. With
// px = 30 the name stands at 120, the title at 228 and the company at 336.
std::vector<CardLine> BusinessLines(int32_t px, bool chinese) {
  const int32_t pitch = px * 9 / 5;
  std::vector<CardLine> lines;
  int32_t y = 120;
  auto add = [&](const char* text, int32_t size, int32_t x) {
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

// Averages 3 x 3 pixels from a copy, so that already blurred neighbours do not feed into later
// ones. The outermost rows and columns keep their values; the vector must hold a full frame.
void BoxBlur(std::vector<uint8_t>& frame) {
  const std::vector<uint8_t> copy = frame;
  for (int32_t y = 1; y < kH - 1; ++y)
    for (int32_t x = 1; x < kW - 1; ++x) {
      int32_t sum = 0;
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) sum += copy[static_cast<size_t>(y + dy) * kW + x + dx];
      frame[static_cast<size_t>(y) * kW + x] = static_cast<uint8_t>(sum / 9);
    }
}

// The same plan and fonts give the same picture, since the noise comes from the plan's seed.
// Throws std::bad_alloc when memory runs out and std::runtime_error when FreeType or a font does
// not open.
SyntheticCard DrawCard(const CardPlan& plan) {
  FT_Library library = nullptr;
  if (NoMemoryThrows(FT_Init_FreeType(&library)) != 0) throw std::runtime_error("FreeType does not start");
  std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> lib(library, FT_Done_FreeType);
  const int32_t cw = plan.cardWidth;
  const int32_t ch = plan.cardHeight;
  std::vector<uint8_t> card(static_cast<size_t>(cw) * ch, plan.paper);
  std::vector<InkBox> inks;
  for (const CardLine& line : plan.lines) {
    const char* font = line.font != nullptr ? line.font : plan.font;
    FontFile file(font);
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &file.stream;
    FT_Face face = nullptr;
    if (NoMemoryThrows(FT_Open_Face(lib.get(), &args, 0, &face)) != 0)
      throw std::runtime_error(std::string("cannot open the font ") + font);
    // Declared after `file`, so the face is released first, while its stream still exists.
    const std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> held(face, FT_Done_Face);
    inks.push_back(RenderLine(face, line, card, cw, ch, plan.paper, plan.ink));
  }
  // Each face was released at the end of its turn of the loop, so the library can go now, before
  // the large frame buffers are made.
  lib.reset();

  // A quarter-turned card: its upright canvas is drawn turned by 90 degrees
  // before it is placed, so the text runs up the picture.
  int32_t pw = cw;
  int32_t ph = ch;
  std::vector<uint8_t> placed = card;
  if (plan.quarterTurn) {
    pw = ch;
    ph = cw;
    // Canvas column x becomes row cw - 1 - x: with cw = 1300 the left edge lands in the bottom
    // row, 1299, and row y becomes column y.
    for (int32_t y = 0; y < ch; ++y)
      for (int32_t x = 0; x < cw; ++x) placed[static_cast<size_t>(cw - 1 - x) * pw + y] = card[y * cw + x];
  }
  auto canvasPoint = [&](double x, double y) {  // card canvas -> placed canvas
    return plan.quarterTurn ? Point{y, cw - 1 - x} : Point{x, y};
  };

  SyntheticCard out;
  out.angleDeg = plan.angleDeg;
  // Frame rows count downwards, so a positive angle turns the card clockwise as seen.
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
  const Point corners[4] = {{0, 0},
                            {static_cast<double>(pw), 0},
                            {static_cast<double>(pw), static_cast<double>(ph)},
                            {0, static_cast<double>(ph)}};
  for (int32_t k = 0; k < 4; ++k) out.corner[k] = toFrame(corners[k]);
  for (const InkBox& b : inks) {
    LineTruth t{};
    const Point p[4] = {canvasPoint(b.minX, b.minY), canvasPoint(b.maxX + 1, b.minY),
                        canvasPoint(b.maxX + 1, b.maxY + 1), canvasPoint(b.minX, b.maxY + 1)};
    // Besides the four turned corners, each line gets the upright box around them, gathered from
    // these out-of-range starts.
    t.minX = t.minY = 1e9;
    t.maxX = t.maxY = -1e9;
    for (int32_t k = 0; k < 4; ++k) {
      t.corner[k] = toFrame(p[k]);
      t.minX = std::min(t.minX, t.corner[k].x);
      t.maxX = std::max(t.maxX, t.corner[k].x);
      t.minY = std::min(t.minY, t.corner[k].y);
      t.maxY = std::max(t.maxY, t.corner[k].y);
    }
    out.lines.push_back(t);
  }

  std::mt19937 rng(plan.seed);
  // The range needs plan.noise to be zero or more. One number is drawn per pixel in row order, so
  // changing the loop order changes the picture for a given seed.
  std::uniform_int_distribution<int32_t> noise(-plan.noise, plan.noise);
  std::vector<uint8_t> frame(static_cast<size_t>(kW) * kH);
  // The inverse of toFrame: the rotation with the sign of its sine swapped. It fills u and v even
  // when the point lies off the card.
  auto onCard = [&](double fx, double fy, double* u, double* v) {
    const double dx = fx - plan.centreX;
    const double dy = fy - plan.centreY;
    *u = dx * c + dy * s + hx;
    *v = -dx * s + dy * c + hy;
    return *u >= 0 && *v >= 0 && *u < pw && *v < ph;
  };
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      double u = 0;
      double v = 0;
      int32_t value = TableValue(plan.table, plan.background, x, y);
      if (plan.shadow > 0) {
        // A soft shadow: darker the deeper the shifted point lies in the card.
        double su = 0;
        double sv = 0;
        if (onCard(x + 0.5 - plan.shadow, y + 0.5 - plan.shadow, &su, &sv)) {
          // Depth rises from 0 at the shadow's edge to 1 at twice the shift inside. With a shift
          // of 10, a point 5 deep gets 0.25, and a table value of 46 drops by 4. Card pixels
          // overwrite the result below, so the shadow shows on the table only.
          const double depth = std::min({su, sv, pw - su, ph - sv, 2.0 * plan.shadow}) / (2.0 * plan.shadow);
          value -= static_cast<int32_t>(value * 0.35 * depth);
        }
      }
      if (onCard(x + 0.5, y + 0.5, &u, &v)) {
        // Bilinear sampling keeps the turned strokes smooth.
        const double fu = u - 0.5 < 0 ? 0 : u - 0.5;
        const double fv = v - 0.5 < 0 ? 0 : v - 0.5;
        // Stops one short of the last column, since the right and lower neighbours are read too;
        // the placed canvas must be at least two pixels each way.
        const int32_t iu = std::min(static_cast<int32_t>(fu), pw - 2);
        const int32_t iv = std::min(static_cast<int32_t>(fv), ph - 2);
        const double au = fu - iu, av = fv - iv;
        const uint8_t* p0 = &placed[static_cast<size_t>(iv) * pw + iu];
        const uint8_t* p1 = p0 + pw;
        value = static_cast<int32_t>((p0[0] * (1 - au) + p0[1] * au) * (1 - av) + (p1[0] * (1 - au) + p1[1] * au) * av +
                                     0.5);
      }
      // Darkens card and table alike, from nothing at the left edge to nearly plan.gradient at the
      // right. This and the noise can leave the byte range, hence the clamp after both.
      value -= plan.gradient * x / kW;
      if (plan.noise > 0) value += noise(rng);
      frame[static_cast<size_t>(y) * kW + x] = static_cast<uint8_t>(std::clamp(value, 0, 255));
    }
  // Comes after the noise, which it softens too, and before the copies, so gray and colour show
  // the same picture.
  if (plan.blur) BoxBlur(frame);
  out.gray = frame;
  out.color.resize(frame.size() * 3);
  for (size_t i = 0; i < frame.size(); ++i) {
    // Gives the gray a warm tint in blue, green, red order: 200 becomes 180, 200, 210. Green
    // equals the gray value exactly.
    out.color[3 * i] = static_cast<uint8_t>(frame[i] * 9 / 10);
    out.color[3 * i + 1] = frame[i];
    out.color[3 * i + 2] = static_cast<uint8_t>(std::min(255, frame[i] + 10));
  }
  return out;
}
