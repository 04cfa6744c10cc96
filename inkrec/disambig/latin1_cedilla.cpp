// Letters with a cedilla or an ogonek against their plain and other hooked
// relatives: in one stroke the hook is read on the whole letter, in more the
// bottom stroke is the mark and the rest the body.
#include <initializer_list>

#include "core/shape_measures.h"
#include "disambig/latin1_letter_rules.h"
#include "disambig/latin1_rules.h"
#include "disambig/lower_an.h"
#include "disambig/lower_oz.h"
#include "disambig/pair_probe.h"
#include "disambig/top_access.h"
#include "disambig/upper_letters.h"

namespace {

// LatinCedillaPair checks its input, reads the top code t and the rule flags F, and sends a single
// stroke to DecideOneStroke. With more strokes, ExtractLetterBody first prepares the body and
// DecideWithMark judges it. Both deciders only return a code, which is t when no rule applies, and
// ReplaceLatinTop does the storing. The bits of F choose which rules run, and the same bit stands
// for different rules from letter to letter.
constexpr u16 kCedillaCapC = 0xC7;
constexpr u16 kCedillaC = 0xE7;
constexpr u16 kOgonekA = 0x105;
constexpr u16 kCedillaCapG = 0x122;
constexpr u16 kOgonekCapI = 0x12E;
constexpr u16 kOgonekI = 0x12F;
constexpr u16 kCedillaCapK = 0x136;
constexpr u16 kCedillaK = 0x137;
constexpr u16 kCedillaCapL = 0x13B;
constexpr u16 kCedillaL = 0x13C;
constexpr u16 kCedillaN = 0x146;
constexpr u16 kCedillaCapR = 0x156;
constexpr u16 kCedillaR = 0x157;
constexpr u16 kCedillaS = 0x15F;
constexpr u16 kCedillaCapT = 0x162;
constexpr u16 kCedillaT = 0x163;
constexpr u16 kOgonekCapU = 0x172;
constexpr u16 kOgonekU = 0x173;

bool OneOf(u16 c, std::initializer_list<u16> set) {
  for (u16 s : set) {
    if (c == s) return true;
  }
  return false;
}

// One stroke: the hook is part of the letter's only stroke.
i32 DecideOneStroke(FetStroke* f, u16 t, u16 F) {
  i32 r = t;
  if (t == kCedillaL) {
    // Bit 2 is looked at before bit 1, so an s ends the decision before the hook is measured.
    if ((F & 2) && PAIR_ASK(pair_s_from_13c_1, f) == 's') return 's';
    if (F & 1) {
      r = PAIR_ASK(pair_l_from_13c_1, f);
      // The hook is found, and now its side is asked. A depth of 8 passes the first rule, which
      // needs 7, but not this one, which needs 10, so the letter stays kCedillaL.
      if (r == kCedillaL) return PAIR_ASK(pair_13c_from_12e_1, f, kCedillaL);
      if (r == 'l') return 'l';
    }
    return t;
  }
  if (t == kOgonekA) {
    if (F & 1) {
      r = PAIR_ASK(pair_a_from_105_1, f);
      // Without its hook the letter is open again, so the plain body is also tried as a u.
      if (r == 'a') r = PAIR_ASK(pair_u_from_a_1, f);
      if (r != kOgonekA) return r;
    }
    return (F & 2) ? PAIR_ASK(pair_173_from_105_1, f) : t;
  }
  if (t == kOgonekCapI) {
    if (!(F & 1)) return t;
    r = PAIR_ASK(pair_l_from_12e_1, f);
    if (r == 'l') return 'l';
    // The rule before this one accepts only depths of 11 and more on the same chord, so the limit
    // of 10 is met here and the side always decides.
    return r == kOgonekCapI ? PAIR_ASK(pair_13c_from_12e_1, f, kOgonekCapI) : t;
  }
  if (t == kOgonekCapU || t == kOgonekU) {
    if (F & 1) {
      r = PAIR_ASK(pair_u_from_173_1, f);
      if (r == 'u') r = PAIR_ASK(pair_u_from_a_1, f);
      // Both cases count as a hook found, because pair_u_from_173_1 answers the small code
      // whatever the case of t.
      if (r != kOgonekCapU && r != kOgonekU) return r;
    }
    return (F & 2) ? PAIR_ASK(pair_173_from_105_1, f) : r;
  }
  return t;
}

// Two or three strokes: b is the letter without its bottom stroke.
i32 DecideWithMark(const RCCONTEXT* ctx, const CvtData* d, FetStroke* f, FetStroke* b, i32 n, u16 t, u16 F) {
  // With three strokes the body still has two, which is what the rules ending in _2 read from b.
  if (n == 3) {
    if (OneOf(t, {kCedillaCapK, kCedillaK})) {
      return (F & 2) && PAIR_ASK(pair_K_from_R_2, b) == 'R' ? kCedillaCapR : t;
    }
    if (t == kCedillaN && (F & 1)) return PAIR_ASK(pair_R_from_n_2, b, 'n') == 'R' ? kCedillaCapR : t;
    if (t == kCedillaCapR && (F & 1)) return PAIR_ASK(pair_R_from_n_2, b, 'R') == 'n' ? kCedillaN : t;
    return t;
  }
  // Four or more strokes have no rule and keep t.
  if (n != 2) return t;
  i32 r = t;
  // Rules given b answer a bare letter, which is mapped back to a hooked code here: a body of
  // kCedillaCapL read as c becomes kCedillaCapC. Rules given f also see the mark.
  switch (t) {
    case kCedillaCapL: return (F & 1) && PAIR_ASK(pair_L_from_C_1, b, 'L') == 'c' ? kCedillaCapC : t;
    case kCedillaCapG: return (F & 1) && PAIR_ASK(pair_a_from_G_1, b) == 'a' ? kOgonekA : t;
    case kCedillaCapC:
    case kCedillaC: return (F & 1) && PAIR_ASK(pair_c_from_a_1, b) == 'a' ? kOgonekA : t;
    case kOgonekA:
      if ((F & 2) && PAIR_ASK(pair_a_from_u_1, b) == 'u') {
        r = PAIR_ASK(pair_u_from_n_1, ctx, b, 'u') == 'n' ? kCedillaN : kOgonekU;
      }
      return (F & 4) ? PAIR_ASK(pair_a_from_105_2, f) : r;
    case kOgonekI: return (F & 1) ? PAIR_ASK(pair_i_from_12f_2, f) : t;
    case kOgonekCapI:
      if (F & 2) {
        r = PAIR_ASK(pair_t_from_12e_2, f);
        if (r != kOgonekCapI) return r;
      }
      if ((F & 4) && PAIR_ASK(pair_13c_from_12e_2, f) == kCedillaL) return kCedillaL;
      return (F & 8) ? PAIR_ASK(pair_I_from_12e_2, f) : t;
    case kCedillaR: return (F & 1) && PAIR_ASK(pair_r_from_n_1, b) == 'n' ? kCedillaN : t;
    case kCedillaN:
      if ((F & 2) && PAIR_ASK(pair_u_from_n_1, ctx, b, 'n') == 'u') return kOgonekU;
      return (F & 1) && PAIR_ASK(pair_R_from_n_1, b, 'n') == 'R' ? kCedillaCapR : t;
    case kCedillaCapR: return (F & 1) && PAIR_ASK(pair_R_from_n_1, b, 'R') == 'n' ? kCedillaN : t;
    case kCedillaL:
      if ((F & 1) && PAIR_ASK(pair_s_from_l_1, b) == 's') return kCedillaS;
      return (F & 2) ? PAIR_ASK(pair_13c_from_12e_2, f) : t;
    case kCedillaT: return (F & 1) ? PAIR_ASK(pair_t_from_163_2, d, f) : t;
    case kCedillaCapT: return (F & 1) ? PAIR_ASK(pair_T_from_162_2, f) : t;
    case kOgonekCapU:
    case kOgonekU:
      if (!(F & 1)) return t;
      // The n is asked before the a, so a body that would pass both ends as kCedillaN.
      if (PAIR_ASK(pair_u_from_n_1, ctx, b, 'u') == 'n') return kCedillaN;
      return PAIR_ASK(pair_a_from_u_1, b) == 'a' ? kOgonekA : t;
    default: return t;
  }
}

}  // namespace

// Some codes listed here, such as 0x118 and 0x15E, have no rule above and come back unchanged.
i32 HasLatinCedilla(u16 code) {
  return OneOf(code, {0xC7,  0xE7,  0x104, 0x105, 0x118, 0x119, 0x12E, 0x12F, 0x136, 0x137, 0x13B, 0x13C,
                      0x145, 0x146, 0x156, 0x157, 0x15E, 0x15F, 0x162, 0x163, 0x172, 0x173, 0x122})
             ? 1
             : 0;
}

void LatinCedillaPair(const CvtData* d, FetStroke* f, const RCCONTEXT* ctx) {
  // The upper bound on nStrokes also protects the fixed body array below.
  if (d == nullptr || f == nullptr || ctx == nullptr || d->nStrokes < 1 || d->nStrokes > kMaxCvtStrokes) return;
  const u16 t = Top();
  const u16 F = _cModelInfo[0];
  const i32 n = d->nStrokes;
  i32 r;
  if (n < 2) {
    r = DecideOneStroke(f, t, F);
  } else {
    FetStroke body[kMaxCvtStrokes];
    const i32 bot = GetBotStrokeIdx(f);
    // The mark is a single stroke, so bot is both the first and the last index.
    ExtractLetterBody(f, n, body, bot, bot);
    r = DecideWithMark(ctx, d, f, body, n, t, F);
  }
  ReplaceLatinTop(ctx, r, false);
}
