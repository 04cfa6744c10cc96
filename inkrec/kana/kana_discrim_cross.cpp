// つ or フ, し or レ: a kana bows where its katakana look-alike runs straight.
#include "kana/kana_discrim.h"
#include "kana/kana_measure.h"

using namespace kana;

KANA_DISCRIMINATOR(pair_3064_from_30d5) {
  (void)ink, (void)cvt, (void)code;
  const FetStroke& f = fet[0];
  const i32 a = E(f, 0, 2, 90, false), b = E(f, 2, 9, 135, true), c = E(f, 9, 11, 0, false);
  return Depth(L(f, a, b)) + Depth(L(f, b, c)) <= 9 ? 0x30D5 : 0x3064;
}

KANA_DISCRIMINATOR(pair_3057_from_30ec) {
  (void)ink, (void)cvt, (void)code;
  const FetStroke& f = fet[0];
  const i32 a = E(f, 0, 2, 0, true), b = E(f, 2, 9, 135, false), c = E(f, 9, 11, 90, true);
  return Depth(R(f, a, b)) + Depth(R(f, b, c)) <= 9 ? 0x30EC : 0x3057;
}
