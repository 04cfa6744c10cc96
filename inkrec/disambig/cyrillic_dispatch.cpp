// Picks the Cyrillic rules for a top letter by its code, its stroke count and
// the selector bits of its template, then promotes the decided letter from
// the candidates in whichever case the list holds it.
#include <cstdlib>

#include "core/char_class.h"
#include "core/resample.h"
#include "disambig/cyrillic_pair.h"
#include "disambig/stroke_points.h"
#include "disambig/top_access.h"

namespace {

// Everything a row's rules need, gathered once before any rule runs. The selector bits and the top
// code are copies, so a later promotion cannot change which steps are chosen.
struct Row {
  RCCONTEXT* ctx;
  InkC* ink;
  FetStroke* f;
  i32 top;
  u32 s;
  i32 n;
  bool bit(i32 k) const { return Bit(s, k); }
  // The buffer then stays at 24 points a stroke for everything after us.
  // Without ink the buffer keeps what it holds.
  void resample() const {
    if (ink != nullptr) ResampleInk(ctx, ink, &_cvtData, 24);
  }
  // The rules that refine the first stroke on its ink, with their default.
  i32 zhe_te(i32 def) const { return pair_0442_from_0436(ink, &_cvtData, f, def); }
  i32 sha_te(i32 def) const { return pair_0448_from_0442(ink, &_cvtData, f, def); }
  i32 sha_zhe(i32 def) const { return pair_0448_from_0436(ink, &_cvtData, f, def); }
  i32 de_u(i32 def) const { return pair_0434_from_0443_1(ink, &_cvtData, def); }
  // Unlike its neighbours this one takes no default: it answers 0 when the first stroke's ink
  // cannot be loaded, which callers read as no decision yet.
  i32 ze_de() const { return pair_0437_from_0434(ink, &_cvtData, f); }
};

// Whether a step guarded by "the letter itself or no decision yet" runs.
bool Open(i32 d, i32 lower) { return d == 0 || d == lower || d == ToUpper(to_u16(lower)); }
bool IsI(i32 d) { return d == 0x0438 || d == 0x0418; }

bool Straight(const FetStroke* f, i32 tol) { return zelIsStraightLine(f, tol) != 0; }

// How far stroke 1 bows below its own chord.
i32 SagOf(const FetStroke& f) {
  const Found b = Bow(f.xy, 0, 11, 0);
  return b.ok ? b.dist : 0;
}

// Љ: the second stroke must hang off where the first ends (two strokes) or
// begins (three strokes); the letter keeps its code either way.
void LjePenalty(const Row& r) {
  const FetStroke* f = r.f;
  // Fills the minX, maxX, minY and maxY fields that the tests below read, so it has to come first.
  GetMinMaxValue(r.f, r.n);
  if (r.n == 2) {
    if (r.bit(0)) {
      // The x difference is signed: overlap of whatever size passes and only a gap to the right
      // counts against the letter. If stroke 0 ends at (60,70), a start at (68,85) is joined,
      // while (75,85) leaves a gap of 15 and costs 500.
      const bool joined = f[1].xy[0].x - f[0].xy[11].x <= 10 && std::abs(f[1].xy[0].y - f[0].xy[11].y) <= 20;
      if (!joined) AddTopDist(500);
    } else if (r.bit(1)) {
      if (f[1].xy[0].x - f[0].maxX > 13) {
        AddTopDist(1000);
      } else if (f[1].minY < f[0].minY + 10) {
        AddTopDist(500);
      }
    }
  } else if (r.n == 3 && r.bit(0)) {
    const bool joined = f[1].xy[0].x - f[0].xy[0].x <= 10 && std::abs(f[1].xy[0].y - f[0].xy[0].y) <= 10 &&
                        f[2].xy[0].x - f[1].maxX <= 10 && f[1].maxY <= f[0].maxY - 10;
    if (!joined) AddTopDist(1000);
  }
}

// Њ: the bowl and the bar must sit where the letter has them.
void NjePenalty(const Row& r) {
  const FetStroke* f = r.f;
  GetMinMaxValue(r.f, r.n);
  if (r.n == 2 && r.bit(0)) {
    const bool fits = f[1].xy[0].x - (f[0].minX + f[0].maxX) / 2 <= 10 && f[1].xy[0].y <= 85 && IsLineLike(r.f) != 0;
    if (!fits) AddTopDist(500);
  } else if (r.n == 2 && r.bit(1)) {
    if (f[1].minX - f[0].xy[11].x > 10 || f[0].xy[11].y > 85) AddTopDist(500);
  } else if (r.n == 3 && r.bit(0)) {
    const bool fits = f[1].xy[0].x - f[0].maxX <= 10 && f[1].maxY <= f[0].maxY - 10 && f[2].minX - f[1].maxX <= 10 &&
                      IsLineLike(r.f) != 0;
    if (!fits) AddTopDist(500);
  } else if (r.n == 4 && r.bit(0)) {
    const i32 w = _cvtData.box.w;
    const i32 h = _cvtData.box.h;
    // A box more than two and a half times as wide as it is high gets the largest penalty: w 80
    // and h 30 give 150 < 160. The branches are exclusive, so four strokes are charged once, for
    // the first test that fails.
    if (5 * h < 2 * w) {
      AddTopDist(2000);
    } else if (IsLineLike(r.f) == 0) {
      AddTopDist(500);
    } else if (!Straight(&r.f[2], 20)) {
      AddTopDist(1500);
    } else {
      const bool fits = f[1].xy[0].x - f[0].maxX <= 10 && f[1].maxY <= f[0].maxY - 10 && f[2].minX - f[1].maxX <= 10 &&
                        f[3].minX - f[2].maxX <= 10;
      if (!fits) AddTopDist(500);
    }
  }
}

// The two selector bits are tested independently, so a template carrying both can collect 500
// twice. No code is returned; only the top's distance changes.
void EmPenalty(const Row& r) {
  const FetStroke* f = r.f;
  GetMinMaxValue(r.f, 2);
  if (r.bit(0)) {
    const bool joined = f[1].xy[0].x - f[0].xy[11].x <= 5 && std::abs(f[1].xy[0].y - f[0].xy[11].y) <= 20;
    if (!joined) AddTopDist(500);
  }
  if (r.bit(1)) {
    if (f[1].xy[0].x - f[0].xy[0].x > 10 || std::abs(f[1].xy[0].y - f[0].xy[0].y) > 20 || SagOf(f[0]) > 15) {
      AddTopDist(500);
    }
  }
}

void ShaPenalty(const Row& r) {
  const FetStroke* f = r.f;
  GetMinMaxValue(r.f, r.n);
  if (r.n == 2) {
    // Two conditions have to hold here: the second stroke begins no more than 8 beyond the first
    // one's right edge, and its left edge lies more than 9 to the right of where the first stroke
    // starts.
    if (r.bit(0) && !(f[1].minX - f[0].maxX <= 8 && f[1].minX - f[0].xy[0].x > 9)) AddTopDist(500);
    if (r.bit(1) && f[1].minX - f[0].xy[11].x > 5) AddTopDist(500);
  } else if (r.n == 3 && r.bit(0)) {
    if (!(f[1].minX - f[0].maxX <= 6 && f[2].minX - f[1].maxX <= 6)) AddTopDist(500);
  }
}

void SmallAPenalty(const Row& r) {
  const FetStroke* f = r.f;
  if (!r.bit(0)) return;
  GetMinMaxValue(r.f, 2);
  // A first stroke that hardly bows costs more than a misplaced second one, and the two are not
  // added together.
  if (SagOf(f[0]) <= 15) {
    AddTopDist(1000);
  } else if (f[1].xy[0].x - f[0].xy[0].x > 25) {
    AddTopDist(500);
  }
}

// А and Н of three strokes: an 'А' found by the legs is final.
i32 ThreeLegs(const Row& r) {
  i32 d = 0;
  if (r.bit(0)) {
    d = pair_041d_from_0410(r.f);
    if (d == 0x0410) return d;
  }
  // This overwrites whatever the first rule answered, which is why an А has to return before it.
  if (r.bit(1)) d = pair_041f_from_041d(r.f);
  return d;
}

// Ђ, Ћ, Б, ђ, ћ: a П found by its bar is final.
i32 DjeGroup(const Row& r) {
  // Bit 0 switches the whole group off for the template, whatever its stroke count.
  if (r.bit(0)) return 0;
  if (r.n == 2) return pair_0402_from_040b_2(r.f, r.top);
  if (r.n != 3) return 0;
  if (r.bit(1) && pair_041f_from_045b(r.f) == 0x041F) return 0x041F;
  return pair_0402_from_040b_3(r.f, r.top);
}

i32 LetterGe(const Row& r) {
  if (!r.bit(0)) return 0;
  // pair_0433_from_0427_1 reads the buffer, so the stroke is resampled first. Its Ч answer is then
  // tried against У, which works on the feature points instead.
  r.resample();
  const i32 d = pair_0433_from_0427_1(&_cvtData);
  return d == 0x0427 ? pair_0443_from_0447(r.f) : d;
}

i32 LetterZhe(const Row& r) {
  i32 d = 0;
  if (r.bit(0)) {
    d = r.zhe_te(0x0436);
    // A т is not accepted at once: it is checked against ш, with ш as the default when the rule
    // cannot decide. If т or ш remains, Open fails below and the bit 1 step is skipped.
    if (d == 0x0442) d = r.sha_te(0x0448);
  }
  if (r.bit(1) && Open(d, 0x0436)) d = r.sha_zhe(0x0436);
  return d;
}

i32 LetterZe(const Row& r) {
  i32 d = 0;
  // The steps run in the order of bits 1, 2, 0. Each later one runs only while the answer is still
  // з, З or 0, so an earlier switch to another letter is kept.
  if (r.bit(1)) {
    d = r.ze_de();
    if (d == 0x0434) d = r.de_u(0x0437);
  }
  if (r.bit(2) && Open(d, 0x0437)) d = pair_0423_from_0437(r.f);
  if (r.bit(0) && Open(d, 0x0437)) d = pair_0408_from_0417(r.f, r.n, r.top);
  return d;
}

// и, н, п, к or ы from the arches of the resampled stroke.
i32 Arches(const Row& r) {
  r.resample();
  return confirm_044b_1(&_cvtData) ? 0x044B : confirm_0438_043d_043f_044b_1(r.f, &_cvtData);
}

i32 LetterI(const Row& r) {
  i32 d = 0;
  bool other = false;
  if (r.bit(0)) {
    r.resample();
    d = pair_0418_from_0426(&_cvtData);
    other = !Open(d, 0x0438);
  }
  // Arches replaces d even when the first rule confirmed и; only a different letter from that rule
  // blocks it. The two steps after it then refine a result that is still и.
  if (!other) d = Arches(r);
  if (r.bit(1) && Open(d, 0x0438)) d = pair_0447_from_0438(r.f);
  if (r.bit(2) && Open(d, 0x0438)) d = pair_0430_from_0438(r.f);
  return d;
}

// К of one stroke: an н is final; a к may still be a Қ by its hooked tail.
i32 LetterKa(const Row& r) {
  i32 d = 0x043A;
  // A confirmed к skips the whole chain. Otherwise the chain goes from н against п to и against п,
  // and an и is finally tried against ц.
  if (!confirm_043a_1(r.f)) {
    r.resample();
    d = pair_043f_from_043d_1(&_cvtData);
    if (d == 0x043D) return d;
    d = pair_0438_from_043f_1(&_cvtData);
    if (d == 0x0438) d = pair_0418_from_0426(&_cvtData);
  }
  if (d == 0x043A && r.bit(0)) {
    // The confirmed path has not resampled yet, and IsTwist reads the last stroke from the buffer,
    // so it is done here as well.
    r.resample();
    if (IsTwist(&_cvtData)) d = 0x049A;
  }
  return d;
}

i32 LetterEnPeYeru(const Row& r) {
  const i32 d = Arches(r);
  // Only an и is questioned further, against а; the other answers of Arches pass through
  // unchanged.
  return d == 0x0438 ? pair_0430_from_0438(r.f) : d;
}

i32 LetterTe(const Row& r) {
  i32 d = 0;
  if (r.bit(1)) {
    d = r.zhe_te(0x0442);
    if (d == 0x0436) d = r.sha_zhe(0x0436);
  }
  // Reached with a т, a Т or no decision. A ж or ш from the bit 1 step fails Open and is returned
  // as it is.
  if (r.bit(0) && Open(d, 0x0442)) d = pair_0433_from_0442_1(r.f);
  if (r.bit(2) && Open(d, 0x0442)) d = r.sha_te(0x0448);
  return d;
}

i32 LetterU(const Row& r) {
  i32 d = 0;
  if (r.bit(0)) {
    d = r.de_u(0x0443);
    // A д is confirmed by the з against д rule, so the answer can become з, or 0 when that rule
    // has no ink. A 0 leaves the following steps open.
    if (d == 0x0434) d = r.ze_de();
  }
  if (r.bit(1) && Open(d, 0x0443)) d = pair_0443_from_0446(r.f, 0x0443);
  if (r.bit(2) && Open(d, 0x0443)) d = pair_0443_from_0447(r.f);
  return d;
}

i32 LetterTse(const Row& r) {
  i32 d = 0;
  if (r.bit(2)) {
    d = pair_0443_from_0446(r.f, 0x0446);
    // An у that won against ц must also win against ч, so this bit can end in ц, у or ч.
    if (d == 0x0443) d = pair_0443_from_0447(r.f);
  }
  if (r.bit(1) && Open(d, 0x0446) && confirm_043a_1(r.f)) d = 0x043A;
  // One resampling serves both buffer steps below and is skipped once another letter has been
  // settled.
  if ((r.bit(0) || r.bit(3)) && Open(d, 0x0446)) r.resample();
  if (r.bit(0) && Open(d, 0x0446)) {
    d = pair_0418_from_0426(&_cvtData);
    // Each test runs only while the answer is still и: first against ч, then а, then н, and last
    // п. The first one to name another letter ends the chain.
    if (IsI(d)) d = pair_0447_from_0438(r.f);
    if (IsI(d)) d = pair_0430_from_0438(r.f);
    if (IsI(d)) d = pair_043f_from_043d_1(&_cvtData) == 0x043D ? 0x043D : pair_0438_from_043f_1(&_cvtData);
  }
  if (r.bit(3) && Open(d, 0x0446)) d = pair_0446_from_0447(&_cvtData);
  return d;
}

i32 LetterChe(const Row& r) {
  i32 d = 0;
  // The rules behind bits 0, 1 and 4 read the buffer, so it is refreshed once before the first of
  // them.
  if (r.bit(0) || r.bit(1) || r.bit(4)) r.resample();
  if (r.bit(0)) d = pair_0433_from_0427_1(&_cvtData);
  if (r.bit(1) && Open(d, 0x0447)) d = pair_0446_from_0447(&_cvtData);
  if (r.bit(2) && Open(d, 0x0447)) {
    d = pair_0447_from_0438(r.f);
    if (d == 0x0438) d = pair_0418_from_0426(&_cvtData);
  }
  if (r.bit(3) && Open(d, 0x0447)) {
    d = pair_0443_from_0447(r.f);
    // Here ч is the default, so a tied vote between у and ц falls back to the top's own letter.
    if (d == 0x0443) d = pair_0443_from_0446(r.f, 0x0447);
  }
  if (r.bit(4) && Open(d, 0x0447)) d = pair_0446_from_0447(&_cvtData);
  return d;
}

i32 LetterSha(const Row& r) {
  i32 d = 0;
  if (r.bit(0)) {
    d = r.sha_te(0x0448);
    if (d == 0x0442) d = r.zhe_te(0x0442);
  }
  if (r.bit(1) && Open(d, 0x0448)) d = r.sha_zhe(0x0448);
  return d;
}

i32 SmallA(const Row& r) {
  if (!r.bit(0)) return 0;
  const i32 d = pair_0430_from_0438(r.f);
  // Only an и goes on to the п test; an а is returned at once and spares the resampling.
  if (d != 0x0438) return d;
  r.resample();
  return pair_0438_from_043f_1(&_cvtData);
}

i32 SmallDe(const Row& r) {
  i32 d = 0;
  if (r.bit(1)) {
    d = r.ze_de();
    if (d == 0x0437) d = pair_0423_from_0437(r.f);
  }
  if (r.bit(0) && (d == 0 || d == 0x0434)) {
    d = r.de_u(0x0434);
    // The default is ц, so an у that ties in the vote against ц comes out as ц.
    if (d == 0x0443) d = pair_0443_from_0446(r.f, 0x0446);
  }
  return d;
}

// С of one stroke: an open curve unless a bar, a loop or a bowl shows.
i32 LetterEs(const Row& r) {
  i32 d = 0;
  // Captures d by reference, so each call sees the latest decision. Both cases of the letter and 0
  // count as open.
  const auto open = [&d] { return d == 0 || d == 0x0421 || d == 0x0441; };
  if (r.bit(1)) d = pair_0435_from_0441(r.f);
  if (r.bit(2) && open()) d = pair_0415_from_0421(r.f);
  if (r.bit(3) && open()) d = pair_0430_from_0441(r.f, r.n, r.top);
  // Tested last on purpose: a straight stroke is penalised only if no earlier step has already
  // chosen another letter.
  if (r.bit(0) && open() && Straight(r.f, 15)) AddTopDist(500);
  return d;
}

// The decision of the row of the top, 0 for none.
i32 RunRow(const Row& r) {
  // Capital and small codes share a row unless their shapes need different rules, as with Е and е
  // or А and а. Some rows only add to the top's distance and return 0, which leaves the top code
  // in place.
  const i32 t = r.top;
  const i32 n = r.n;
  i32 d = 0;
  switch (t) {
    case 0x0401:
    case 0x0407:
    case 0x0451:
    case 0x0457: return r.bit(0) ? pair_0407_from_0401(r.f, n, t) : 0;
    case 0x0403:
    case 0x0453: return pair_0490_from_0403(r.f, n, t);
    case 0x0404:
    case 0x0454: return r.bit(0) ? pair_0415_from_0404(r.f, n, t) : 0;
    case 0x0415:
      if (n == 1) {
        if (r.bit(0) && Straight(r.f, 15)) AddTopDist(500);
        if (r.bit(1)) d = pair_0415_from_0421(r.f);
      } else if (n == 2 && r.bit(0)) {
        d = pair_0415_from_0404(r.f, n, t);
      }
      return d;
    case 0x0406:
    case 0x0408:
    case 0x0456:
    case 0x0458:
      if (r.bit(0)) d = pair_0417_from_0408_0406(r.f, n, t);
      if (r.bit(1)) d = pair_0406_from_0408(r.f, n, t);
      return d;
    case 0x0409:
    case 0x0459: LjePenalty(r); return 0;
    case 0x040A:
    case 0x045A:
      d = pair_0409_from_040a(r.f, n, t);
      // Runs whatever the rule above decided, so the distance may grow even when another letter is
      // then promoted.
      NjePenalty(r);
      return d;
    case 0x0402:
    case 0x040B:
    case 0x0411:
    case 0x0452:
    case 0x045B: return DjeGroup(r);
    case 0x0413:
    case 0x0433: return n == 1 ? LetterGe(r) : 0;
    case 0x0416:
    case 0x0436: return n == 1 ? LetterZhe(r) : 0;
    case 0x0417:
    case 0x0437: return n == 1 ? LetterZe(r) : 0;
    case 0x0418:
    case 0x0438: return n == 1 ? LetterI(r) : 0;
    case 0x0410: return n == 3 ? ThreeLegs(r) : 0;
    case 0x041D:
    case 0x043D:
      if (n == 1) return LetterEnPeYeru(r);
      return n == 3 ? ThreeLegs(r) : 0;
    case 0x042B:
    case 0x044B: return n == 1 ? LetterEnPeYeru(r) : 0;
    case 0x041A:
    case 0x043A:
      if (n == 1) return LetterKa(r);
      if (n != 2) return 0;
      d = pair_0445_from_043a_2(r.f);
      if (d == 0x043A && r.bit(0)) {
        r.resample();
        if (IsTwist(&_cvtData)) d = 0x049A;
      }
      return d;
    case 0x041B:
    case 0x042F:
    case 0x043B:
    case 0x044F: return n == 1 ? pair_043b_from_044f_1(r.f) : 0;
    case 0x041C:
    case 0x043C:
      if (n == 1) return pair_044f_from_043c_1(r.f);
      if (n == 2) EmPenalty(r);
      return 0;
    case 0x041F:
    case 0x043F:
      if (n == 1) return LetterEnPeYeru(r);
      if (n != 2) return 0;
      d = pair_043f_from_0440_2(r.f, t);
      // Both cases of Р are accepted because the rule is handed the top code t. Only a Р answer is
      // taken on to the Г test.
      if ((d == 0x0420 || d == 0x0440) && r.bit(0)) d = pair_0433_from_0440_2(r.f, t);
      return d;
    case 0x0420:
    case 0x0440:
      if (n == 2) {
        d = pair_043f_from_0440_2(r.f, t);
        if ((d == 0x0420 || d == 0x0440) && r.bit(0)) d = pair_0433_from_0440_2(r.f, t);
      } else if (n == 1) {
        d = pair_043f_from_0440_1(r.f);
        if (d == 0x0440 && r.bit(0)) d = pair_0433_from_0440_1(r.f, t);
      }
      return d;
    case 0x0421:
    case 0x0441: return n == 1 ? LetterEs(r) : 0;
    case 0x0435: return n == 1 && r.bit(0) ? pair_0435_from_0441(r.f) : 0;
    case 0x0423:
    case 0x0443:
      if (n == 1) return LetterU(r);
      if (n != 2 || !r.bit(0)) return 0;
      r.resample();
      return confirm_04ae(&_cvtData) ? 0x04AE : 0;
    case 0x0422:
    case 0x0442:
      if (n == 1) return LetterTe(r);
      return n == 2 && r.bit(0) ? pair_0413_from_0422(r.f, t) : 0;
    case 0x0426:
    case 0x0446: return n == 1 ? LetterTse(r) : 0;
    case 0x0427:
    case 0x0447: return n == 1 ? LetterChe(r) : 0;
    case 0x0425:
    case 0x0445:
      if (n != 2) return 0;
      d = pair_043a_from_0445_2(r.f);
      if ((d == 0x0445 || d == 0x0425) && r.bit(0)) d = pair_0423_from_0425(r.f);
      return d;
    case 0x0428:
    case 0x0448:
      if (n == 1) return LetterSha(r);
      if (n == 2 || n == 3) ShaPenalty(r);
      return 0;
    case 0x0429:
    case 0x0449: return n == 1 ? confirm_0436_0442_0448_0449_1(r.f, t) : 0;
    case 0x042C:
    case 0x044A: return (n == 1 || n == 2) && r.bit(0) ? pair_042c_from_044a_1(r.f) : 0;
    case 0x0430:
      if (n == 1) return SmallA(r);
      if (n == 2) SmallAPenalty(r);
      return 0;
    case 0x0434: return n == 1 ? SmallDe(r) : 0;
    case 0x0455:
    case 0x0490:
    case 0x0491:
      if (n == 1 && r.bit(0) && Straight(r.f, 15)) AddTopDist(500);
      return 0;
    case 0x049A:
    case 0x049B:
      if (n != 2 || !r.bit(0)) return 0;
      r.resample();
      // The reverse of the К row: here the top already claims the hooked tail, so finding it
      // returns 0 and its absence asks for К.
      return IsTwist(&_cvtData) ? 0 : 0x041A;
    case 0x04A2:
    case 0x04A3:
      if (n != 3) return 0;
      r.resample();
      return r.bit(0) && !IsTwist(&_cvtData) ? 0x041D : 0;
    case 0x04AE:
    case 0x04AF: r.resample(); return r.bit(0) && !confirm_04ae(&_cvtData) ? 0x0423 : 0;
    case 0x04D8:
    case 0x04D9:
      if (n != 1) return 0;
      r.resample();
      return r.bit(0) && IsZigzag(&_cvtData) ? 0x0417 : 0;
    default: return 0;
  }
}

// The decided letter replaces the top only when it stands among the
// candidates, in the case form found first; its distance stays the top's.
void Promote(i32 d) {
  // Without a decision, or when it equals the top, the list stays untouched.
  if (d == 0 || d == Top()) return;
  const u16 code = to_u16(d);
  const u16 lower = ToLower(code);
  const u16 upper = ToUpper(code);
  for (i32 k = 0; k < 20; ++k) {
    const u16 c = _ucMinModels[k];
    // Slot 0 can match only as a case variant, which keeps a top that is already the decided
    // letter: top 0x0416 with decision 0x0436 stays 0x0416. With candidates 0x0427, 0x0423, 0x0443
    // and decision 0x0443, slot 1 matches as the capital, so 0x0423 is promoted.
    if ((k >= 1 && c == code) || c == lower || c == upper) {
      _ucMinModels[0] = c;
      // The template info moves with the code so that slot 0 stays consistent. This is a copy, not
      // a swap: the old top is dropped from slot 0 and the promoted entry also remains at k.
      _cModelInfo[0] = _cModelInfo[k];
      return;
    }
  }
}

}  // namespace

// Returns 1 on every path, so the result does not tell whether the top changed; callers have to
// look at the candidate list for that.
i32 CyrillicPairWiseRecognition(RCCONTEXT* ctx, InkC* ink, FetStroke* f) {
  const i32 top = Top();
  if (top < 0x0401 || top > 0x04D9 || f == nullptr) return 1;
  const i32 n = _pcvtData != nullptr ? _pcvtData->nStrokes : 0;
  // Only the low seven bits of the template info are selectors. The row is built before Promote,
  // which may overwrite that entry.
  const Row r{ctx, ink, f, top, static_cast<u32>(_cModelInfo[0] & 0x7F), n};
  Promote(RunRow(r));
  return 1;
}
