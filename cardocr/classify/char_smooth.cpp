// Smoothing of a binary character image: corners, then the border, then the
// interior. Isolated pixels and spurs of up to three pixels go; anything
// with two equal neighbours or a longer stroke stays.
#include "classify/char_preprocess.h"

namespace {

inline void Invert(u8* p) { *p = static_cast<u8>(255 - *p); }

// A view of the box from one of its corners or borders: (i, j) is i steps
// along the first axis and j along the second, both toward the inside.
struct Walk {
  u8* image;
  i32 width;
  i32 row0, col0;  // the origin pixel
  i32 drI, dcI;    // one step along i
  i32 drJ, dcJ;    // one step along j
  u8* At(i32 i, i32 j) const { return image + (row0 + i * drI + j * drJ) * width + (col0 + i * dcI + j * dcJ); }
};

void SmoothOneCorner(const Walk& P, i32 W, i32 H) {
  const u8 c = *P.At(0, 0);
  if (*P.At(0, 1) == c) {
    if (*P.At(1, 0) == c) return;
    if (*P.At(1, 1) == c) {
      Invert(P.At(0, 0));
    } else if (W < 3 || *P.At(0, 2) != c || *P.At(1, 2) == c) {
      Invert(P.At(0, 0)), Invert(P.At(0, 1));
    } else if (W == 3 || *P.At(0, 3) != c || *P.At(1, 3) == c) {
      Invert(P.At(0, 0)), Invert(P.At(0, 1)), Invert(P.At(0, 2));
    }
    return;
  }
  if (*P.At(1, 0) == c && *P.At(1, 1) != c) {
    if (H < 3 || *P.At(2, 0) != c || *P.At(2, 1) == c) {
      Invert(P.At(0, 0)), Invert(P.At(1, 0));
    } else if (H == 3 || *P.At(3, 0) != c || *P.At(3, 1) == c) {
      Invert(P.At(0, 0)), Invert(P.At(1, 0)), Invert(P.At(2, 0));
    }
    return;
  }
  Invert(P.At(0, 0));
}

// One border pixel. A(k) = At(k, 0) runs toward higher numbers along the
// border, I(k, m) = At(k, m) m steps inside; n is the border's length from
// the origin, D the box's depth across it.
void SmoothBorderPixel(const Walk& P, i32 pos, i32 n, i32 D, bool rowSweep) {
  auto has = [&](i32 k) { return pos + k >= 0 && pos + k < n; };
  auto A = [&](i32 k) { return P.At(pos + k, 0); };
  auto I = [&](i32 k, i32 m) { return P.At(pos + k, m); };
  const u8 c = *A(0);
  const bool up = *A(1) == c;
  const bool down = *A(-1) == c;
  if (up) {
    if (down || *I(0, 1) == c) return;
    if (*I(1, 1) == c) {
      Invert(A(0));
    } else if (!has(2) || *A(2) != c || *I(2, 1) == c) {
      Invert(A(0)), Invert(A(1));
    } else if (!has(3) || *A(3) != c) {
      Invert(A(0)), Invert(A(1)), Invert(A(2));
    }
    return;
  }
  if (down) {
    if (*I(0, 1) == c) return;
    if (*I(-1, 1) == c) {
      Invert(A(0));
    } else if (has(-2) && *A(-2) == c) {
      if (*I(-2, 1) == c) {
        Invert(A(0)), Invert(A(-1));
      } else if (!(has(-3) && *A(-3) == c)) {
        Invert(A(0)), Invert(A(-1)), Invert(A(-2));
      }
    } else if (rowSweep) {
      Invert(A(0)), Invert(A(-1));
    } else {
      Invert(A(0));
    }
    return;
  }
  if (*I(0, 1) != c) {
    Invert(A(0));
  } else if (*I(1, 1) == c || *I(-1, 1) == c) {
    Invert(A(0));
  } else if (D < 3 || *I(0, 2) != c) {
    Invert(A(0)), Invert(I(0, 1));
  } else if (*I(1, 2) == c || *I(-1, 2) == c) {
    Invert(A(0)), Invert(I(0, 1));
  } else if (D == 3 || *I(0, 3) != c) {
    Invert(A(0)), Invert(I(0, 1)), Invert(I(0, 2));
  }
}

void SmoothInterior(const BoundBox& box, u8* image, i32 width) {
  auto px = [&](i32 r, i32 x) { return image + r * width + x; };
  auto inBox = [&](i32 r, i32 x) { return r >= box.top && r < box.bottom && x >= box.left && x < box.right; };
  constexpr i32 kDr[4] = {0, 0, -1, 1};
  constexpr i32 kDc[4] = {-1, 1, 0, 0};
  for (i32 r = box.bottom - 2; r > box.top; r--) {
    for (i32 x = box.right - 2; x > box.left; x--) {
      const u8 c = *px(r, x);
      i32 same = 0, dir = 0;
      for (i32 d = 0; d < 4; d++) {
        if (*px(r + kDr[d], x + kDc[d]) == c) same++, dir = d;
      }
      if (same >= 2) continue;
      if (same == 0) {
        Invert(px(r, x));
        continue;
      }
      // q(k) is k steps along the one equal neighbour; supported when
      // a pixel beside it (across the direction) has the same value.
      auto q = [&](i32 k) { return px(r + k * kDr[dir], x + k * kDc[dir]); };
      auto qIn = [&](i32 k) { return inBox(r + k * kDr[dir], x + k * kDc[dir]); };
      auto supported = [&](i32 k) {
        const i32 qr = r + k * kDr[dir], qc = x + k * kDc[dir];
        const i32 sr = kDc[dir], sc = kDr[dir];
        return *px(qr + sr, qc + sc) == c || *px(qr - sr, qc - sc) == c;
      };
      if (supported(1)) {
        Invert(q(0));
      } else if (qIn(2) && *q(2) == c) {
        if (supported(2)) {
          Invert(q(0)), Invert(q(1));
        } else if (qIn(3) && *q(3) == c) {
          if (supported(3)) Invert(q(0)), Invert(q(1)), Invert(q(2));
        } else {
          Invert(q(0)), Invert(q(1)), Invert(q(2));
        }
      } else {
        Invert(q(0)), Invert(q(1));
      }
    }
  }
}

}  // namespace

void SmoothCorner(BoundBox* box, u8* image, i32 width) {
  const i32 W = box->right - box->left, H = box->bottom - box->top;
  const i32 first = box->top, last = box->bottom - 1;
  const i32 lo = box->left, hi = box->right - 1;
  SmoothOneCorner(Walk{image, width, last, lo, -1, 0, 0, 1}, W, H);
  SmoothOneCorner(Walk{image, width, last, hi, -1, 0, 0, -1}, W, H);
  SmoothOneCorner(Walk{image, width, first, lo, 1, 0, 0, 1}, W, H);
  SmoothOneCorner(Walk{image, width, first, hi, 1, 0, 0, -1}, W, H);
}

void SmoothBoundary(BoundBox* box, u8* image, i32 width) {
  const i32 W = box->right - box->left, H = box->bottom - box->top;
  // Columns: i runs up the rows, the inside is toward the box's middle.
  const Walk leftCol{image, width, box->top, box->left, 1, 0, 0, 1};
  const Walk rightCol{image, width, box->top, box->right - 1, 1, 0, 0, -1};
  for (i32 pos = H - 2; pos >= 1; pos--) SmoothBorderPixel(leftCol, pos, H, W, false);
  for (i32 pos = H - 2; pos >= 1; pos--) SmoothBorderPixel(rightCol, pos, H, W, false);
  const Walk topRow{image, width, box->top, box->left, 0, 1, 1, 0};
  const Walk bottomRow{image, width, box->bottom - 1, box->left, 0, 1, -1, 0};
  for (i32 pos = W - 2; pos >= 1; pos--) SmoothBorderPixel(topRow, pos, W, H, true);
  for (i32 pos = W - 2; pos >= 1; pos--) SmoothBorderPixel(bottomRow, pos, W, H, true);
}

void SmoothInsideBox(u8* image, i32 width, i32 height, BoundBox box) {
  const i32 W = box.right - box.left, H = box.bottom - box.top;
  if (image == nullptr || W <= 1 || H <= 1 || W > width || H > height) return;
  // A box reaching outside the image is refused as well.
  if (box.left < 0 || box.top < 0 || box.right > width || box.bottom > height) return;
  SmoothCorner(&box, image, width);
  SmoothBoundary(&box, image, width);
  SmoothInterior(box, image, width);
}
