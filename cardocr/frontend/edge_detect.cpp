/*
 * Turns a grey picture into an edge map in the same buffer, using two 16-bit derivative arrays
 * stored right behind the pixels. DetectEdge clears those arrays, has them filled, derives two
 * thresholds from the strongest central gradient, then has the edges thinned and linked. That last
 * stage can overwrite the pixels because it reads just the derivatives. A picture with weak
 * gradients is turned down before it, with its pixels unchanged.
 */
#include "frontend/edge_map.h"
#include "halcyon/int_math.h"

namespace {

i16* DerivX(const u8* image, i32 width, i32 height) {
  return reinterpret_cast<i16*>(const_cast<u8*>(image) + width * height);
}
// Starts at 3 x width x height: one byte a pixel for the picture, then two for the x derivatives.
i16* DerivY(const u8* image, i32 width, i32 height) {
  return reinterpret_cast<i16*>(const_cast<u8*>(image) + 3 * width * height);
}

constexpr u8 kPossible = 1;

}  // namespace

// Fills the interior with central differences and leaves the outer ring alone, so the caller has
// to zero that first. The threshold comes from the strongest |gx| + |gy| in four bands across the
// middle half of the rows.
void derrivative_x_y(const u8* image, i32 width, i32 height, i32* threshold) {
  i16* gx = DerivX(image, width, height);
  i16* gy = DerivY(image, width, height);
  for (i32 y = 1; y < height - 1; ++y)
    for (i32 x = 1; x < width - 1; ++x) {
      const i32 i = y * width + x;
      gx[i] = static_cast<i16>(image[i + 1] - image[i - 1]);
      gy[i] = static_cast<i16>(image[i + width] - image[i - width]);
    }
  auto bandMax = [&](i32 y0, i32 y1) {
    i32 best = 0;
    for (i32 y = y0 < 0 ? 0 : y0; y <= y1 && y < height; ++y)
      for (i32 x = width / 8; x <= 7 * width / 8 && x < width; ++x) {
        const i32 i = y * width + x;
        const i32 m = Abs(gx[i]) + Abs(gy[i]);
        if (m > best) best = m;
      }
    return best;
  };
  const i32 bands[4] = {bandMax(5 * height / 8 + 1, 3 * height / 4), bandMax(height / 2 + 1, 5 * height / 8),
                        bandMax(3 * height / 8, height / 2), bandMax(height / 4, 3 * height / 8)};
  i32 e = 0;
  for (const i32 b : bands)
    if (b > e) e = b;
  bool lower = false;
  // A band that is clearly weaker but not faint lowers the threshold: with e = 400 and a band of
  // 200, 200 > 80, 200 > 100 and 400 > 300 all hold, giving 300.
  for (const i32 b : bands) lower = lower || (b > 80 && b > e / 4 && e > 3 * b / 2);
  *threshold = lower ? 3 * e / 4 : e;
}

void NonMaxSupp(u8* image, i32 width, i32 height, i32 low, i32 high) {
  const i16* gx = DerivX(image, width, height);
  const i16* gy = DerivY(image, width, height);
  auto mag = [&](i32 i) { return Abs(gx[i]) + Abs(gy[i]); };
  for (i32 i = 0; i < width * height; ++i) image[i] = 255;
  const i32 w = width;
  // Staying two pixels inside keeps the neighbours' derivatives within the computed interior, and
  // lets the linking below read all eight neighbours without a bounds test.
  for (i32 y = 2; y <= height - 3; ++y)
    for (i32 x = 2; x <= width - 3; ++x) {
      const i32 i = y * w + x;
      const i32 m = mag(i);
      if (m <= low) continue;
      const i32 dx = gx[i];
      const i32 dy = gy[i];
      // Gradient direction in 16.16, with x negated. A low of 0 or more ensures that m is not 0
      // here.
      const i64 p = (-static_cast<i64>(dx) * 65536) / m;
      const i64 q = (static_cast<i64>(dy) * 65536) / m;
      // z1 is the 4-neighbour and z2 the diagonal one on each side along
      // the gradient; `form` combines them as the sector asks.
      i32 n1;
      i32 d1n;
      i32 n2;
      i32 d2n;
      i32 form;
      if (dx >= 0 && dy >= 0) {
        if (dx >= dy) {
          n1 = -1;
          d1n = -w - 1;
          n2 = 1;
          d2n = w + 1;
          form = 0;
        } else {
          n1 = -w;
          d1n = -w - 1;
          n2 = w;
          d2n = w + 1;
          form = 1;
        }
      } else if (dx >= 0) {
        if (dx >= -dy) {
          n1 = -1;
          d1n = w - 1;
          n2 = 1;
          d2n = -w + 1;
          form = 2;
        } else {
          n1 = w;
          d1n = w - 1;
          n2 = -w;
          d2n = -w + 1;
          form = 3;
        }
      } else if (dy >= 0) {
        if (-dx >= dy) {
          n1 = 1;
          d1n = -w + 1;
          n2 = -1;
          d2n = w - 1;
          form = 4;
        } else {
          n1 = -w;
          d1n = -w + 1;
          n2 = w;
          d2n = w - 1;
          form = 5;
        }
      } else {
        if (-dx > -dy) {
          n1 = 1;
          d1n = w + 1;
          n2 = -1;
          d2n = -w - 1;
          form = 6;
        } else {
          n1 = w;
          d1n = w + 1;
          n2 = -w;
          d2n = -w - 1;
          form = 7;
        }
      }
      // Has the sign of the interpolated neighbour minus m, so negative means the centre is
      // stronger. For dx = 100, dy = 50, m = 150, z1 = 120 and z2 = 90, form 0 gives 30 * -43690 -
      // 30 * 21845 = -1966050; the neighbour interpolates to 105.
      auto diff = [&](i64 z1, i64 z2) -> i64 {
        const i64 mm = m;
        switch (form) {
          case 0: return (mm - z1) * p + (z2 - z1) * q;
          case 1: return (z1 - z2) * p + (z1 - mm) * q;
          case 2: return (mm - z1) * p + (z1 - z2) * q;
          case 3: return (z1 - z2) * p + (mm - z1) * q;
          case 4: return (z1 - mm) * p + (z2 - z1) * q;
          case 5: return (z2 - z1) * p + (z1 - mm) * q;
          case 6: return (z1 - mm) * p + (z1 - z2) * q;
          default: return (z2 - z1) * p + (mm - z1) * q;
        }
      };
      const i64 d1 = diff(mag(i + n1), mag(i + d1n));
      const i64 d2 = diff(mag(i + n2), mag(i + d2n));
      // A tie is accepted on the first side only, so two equal pixels with the same gradient
      // direction do not both survive.
      if (d1 <= 0 && d2 < 0) image[i] = m >= high ? 0 : kPossible;
    }
  // Grow the strong edges over touching possible ones until nothing
  // changes; the closure is the same as following each edge in turn.
  for (bool changed = true; changed;) {
    changed = false;
    // The backward pass lets a chain leading up or left grow in one sweep instead of one pixel a
    // round.
    for (int pass = 0; pass < 2; ++pass)
      for (i32 k = 0; k < width * height; ++k) {
        const i32 i = pass == 0 ? k : width * height - 1 - k;
        if (image[i] != kPossible) continue;
        const i32 y = i / w;
        const i32 x = i % w;
        bool touch = false;
        for (i32 yy = y - 1; yy <= y + 1 && !touch; ++yy)
          for (i32 xx = x - 1; xx <= x + 1; ++xx)
            if (image[yy * w + xx] == 0) touch = true;
        if (touch) {
          image[i] = 0;
          changed = true;
        }
      }
  }
  for (i32 i = 0; i < width * height; ++i)
    if (image[i] == kPossible) image[i] = 255;
}

i32 DetectEdge(u8* image, float a, float b, i32 width, i32 height) {
  if (image == nullptr) return -1;
  if (width % 4 != 0 || height % 4 != 0 || width < 4 || height < 4) return -6;
  i16* gx = DerivX(image, width, height);
  i16* gy = DerivY(image, width, height);
  // The outer ring is never computed, yet the threshold bands can reach it on small sizes: at
  // width 8 they read columns 1 to 7.
  for (i32 i = 0; i < width * height; ++i) gx[i] = gy[i] = 0;
  i32 reference = 0;
  derrivative_x_y(image, width, height, &reference);
  if (reference <= 80) return -3;
  const i32 high = static_cast<i32>(static_cast<float>(reference) * a);
  const i32 low = static_cast<i32>(static_cast<double>(static_cast<float>(high) * b) + 0.5);
  NonMaxSupp(image, width, height, low, high);
  return 1;
}

// Blanks a frame n pixels wide to background; nothing changes when two margins would cover a whole
// side.
void FillImageBound(u8* image, i32 n, const ImageSizeInfo* info) {
  const i32 w = info->downWidth;
  const i32 h = info->downHeight;
  if (2 * n >= w || 2 * n >= h) return;
  for (i32 y = 0; y < h; ++y)
    for (i32 x = 0; x < w; ++x)
      if (y < n || y >= h - n || x < n || x >= w - n) image[y * w + x] = 255;
}
