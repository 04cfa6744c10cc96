// Dispatch of the digits.
#include <iterator>

#include "disambig/digits.h"
#include "disambig/dispatch_tables.h"
#include "disambig/pair_probe.h"
#include "disambig/top_access.h"

namespace {

void Row_0(const PairCall& c) {
  if (Bit(c.s, 0) && Cand(1) == '8' && Gap(1) < 400) {
    SetTop(PAIR_ASK(pair_0_from_8_2, c.f));
    // Leaving here means the '4' rule is not asked even when '0' was confirmed against '8'.
    return;
  }
  if (c.n == 1 && Bit(c.s, 1) && PAIR_ASK(pair_4_from_0_2, c.f) == '4') SetTop('4');
}

// The '3', '5' and '6' rules count only when they answer their own digit; otherwise '1' stays and
// the next rule is tried. The later rules set the top directly.
void Row_1_one(const PairCall& c) {
  if ((Bit(c.s, 1) || Bit(c.s, 5)) && PAIR_ASK(pair_3_from_1, c.f) == '3') {
    SetTop('3');
    return;
  }
  if (Bit(c.s, 0) && PAIR_ASK(pair_5_from_1_1, c.f) == '5') {
    SetTop('5');
    return;
  }
  if (Bit(c.s, 2) && PAIR_ASK(pair_1_from_6_2, c.f) == '6') {
    SetTop('6');
    return;
  }
  if (Bit(c.s, 5) && Gap(1) <= 49) {
    // The rule serves only as a veto. Any answer but '1' promotes the runner-up, so with '7' in
    // second place the result is '7', not '9'.
    if (PAIR_ASK(pair_1_from_9_1, c.f) != '1') SetTop(Cand(1));
    if (Top() != '1') return;
  }
  if (Bit(c.s, 3)) {
    SetTop(PAIR_ASK(pair_9_from_1_8, c.f));
    if (Top() != '1') return;
    // The '7' is examined only if '1' survived and the two are almost tied, at most 9 apart.
    if (Cand(1) == '7' && Gap(1) <= 9) {
      SetTop(PAIR_ASK(pair_1_from_7_8, c.f));
      if (Top() != '1') return;
    }
  }
  if (_unMinDist[0] < 500 && Bit(c.s, 4)) SetTop(PAIR_ASK(pair_9_from_1_10, c.f));
}

void Row_1_two(const PairCall& c) {
  if (Bit(c.s, 5)) SetTop(PAIR_ASK(pair_8_from_1_20, c.f));
}

void Row_2(const PairCall& c) {
  if (Bit(c.s, 0)) {
    // Zero in the low byte means the '2' is rejected, and as no other digit is named, the
    // runner-up takes its place.
    if ((PAIR_ASK(confirm_number_2, c.f) & 0xFF) == 0) SetTop(Cand(1));
    if (Top() != '2') return;
  }
  if (Bit(c.s, 1)) SetTop(PAIR_ASK(pair_1_from_2_2, c.f));
}

void Row_3(const PairCall& c) {
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(pair_9_from_3_1, c.f));
  if (Bit(c.s, 1)) {
    SetTop(PAIR_ASK(pair_3_from_1, c.f));
  } else if (Bit(c.s, 2) && Cand(1) == '1' && Gap(1) <= 9) {
    SetTop(PAIR_ASK(pair_3_from_1, c.f));
  }
}

void Row_4_one(const PairCall& c) {
  if (Bit(c.s, 0)) {
    SetTop(PAIR_ASK(pair_9_from_4_1, c.ink, c.f));
    if (Top() != '4') return;
  }
  if (Bit(c.s, 1)) SetTop(PAIR_ASK(pair_6_from_4_2, c.f));
}

void Row_4_two(const PairCall& c) {
  if (Bit(c.s, 2)) SetTop(PAIR_ASK(pair_8_from_4_4, c.f));
}

void Row_5_one(const PairCall& c) {
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(pair_37_from_5_1, c.f));
  if (Bit(c.s, 1)) SetTop(PAIR_ASK(pair_9_from_5_2, c.f));
}

void Row_5_two(const PairCall& c) {
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(pair_37_from_5_2, c.f));
}

void Row_6(const PairCall& c) {
  if (Bit(c.s, 0)) {
    SetTop(PAIR_ASK(pair_0_from_6_1, c.f));
  } else if (Bit(c.s, 1)) {
    SetTop(PAIR_ASK(pair_1_from_6_2, c.f));
  }
}

void Row_7(const PairCall& c) {
  // The first two rules both run when their bits are set, and the later answer stands. From there
  // on, each rule needs '7' still on top.
  if (Bit(c.s, 0)) SetTop(PAIR_ASK(pair_9_from_7_1, c.f));
  if (Bit(c.s, 1)) SetTop(PAIR_ASK(pair_3_from_7_2, c.f));
  if (Top() != '7') return;
  if (Bit(c.s, 2)) SetTop(PAIR_ASK(pair_1_from_7_4, c.f));
  if (Top() != '7') return;
  if (Bit(c.s, 3)) SetTop(PAIR_ASK(pair_1_from_7_8, c.f));
  if (Top() != '7') return;
  if (Bit(c.s, 4)) SetTop(PAIR_ASK(pair_1_from_7_10, c.f));
}

void Row_8(const PairCall& c) {
  if (Bit(c.s, 1)) {
    SetTop(PAIR_ASK(pair_0_from_8_2, c.f));
    // A fresh '0' is checked against '4' as in Row_0, and only a '4' is taken over.
    if (Top() == '0' && PAIR_ASK(pair_4_from_0_2, c.f) == '4') SetTop('4');
  } else if (Bit(c.s, 2)) {
    SetTop(PAIR_ASK(pair_0_from_8_4, c.f));
  } else {
    // Every '8' with neither bit 1 nor bit 2 set ends up here.
    SetTop(PAIR_ASK(confirm_numeric_8, c.f));
  }
}

void Row_9_one(const PairCall& c) {
  if (Bit(c.s, 0)) {
    SetTop(PAIR_ASK(pair_1_from_9_1, c.f));
    if (Top() == '1') {
      // A '1' ends the row, but if '3' was the runner-up the stroke gets one more test for its two
      // bows.
      if (Cand(1) == '3' && PAIR_ASK(pair_3_from_1, c.f) == '3') SetTop('3');
      return;
    }
  }
  if (Top() != '9') return;
  if (Bit(c.s, 1)) SetTop(PAIR_ASK(pair_5_from_9_2, c.f));
  if (Top() != '9') return;
  if (Bit(c.s, 2)) SetTop(PAIR_ASK(pair_4_from_9_1_4, c.f));
}

void Row_9_two(const PairCall& c) {
  if (Bit(c.s, 2)) SetTop(PAIR_ASK(pair_4_from_9_2_4, c.f));
}

// Every digit has a row. Those for 1, 4, 5 and 9 are split by stroke count, and 3, 6, 7 and 8 are
// examined only as one stroke.
constexpr DispatchRow kRows[] = {
    {'0', kAnyStrokes, Row_0},      {'1', StrokesOf(1), Row_1_one}, {'1', StrokesOf(2), Row_1_two},
    {'2', kAnyStrokes, Row_2},      {'3', StrokesOf(1), Row_3},     {'4', StrokesOf(1), Row_4_one},
    {'4', StrokesOf(2), Row_4_two}, {'5', StrokesOf(1), Row_5_one}, {'5', StrokesOf(2), Row_5_two},
    {'6', StrokesOf(1), Row_6},     {'7', StrokesOf(1), Row_7},     {'8', StrokesOf(1), Row_8},
    {'9', StrokesOf(1), Row_9_one}, {'9', StrokesOf(2), Row_9_two},
};

}  // namespace

const DispatchTable kNumTable = {kRows, static_cast<i32>(std::size(kRows)), false};

i32 PairRec4GeneralNum(const InkC* ink, FetStroke* f, i32 n, i32 s) {
  // Digits are dispatched without a context, so c.ctx is null in every row above and must not be
  // read there.
  return RunDispatch(kNumTable, {nullptr, ink, f, n, static_cast<u32>(s)});
}
