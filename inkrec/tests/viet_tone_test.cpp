/*
 * Checks Vietnamese letter handling from the bottom up: table lookups first, then joining base and
 * tone lists, then decisions made from stroke geometry, and at the end the whole tone pass on
 * drawn ink. The early tests build candidate lists and feature records by hand, so they need no
 * conversion. The drawn tests go through Ink2engData and, where features are read, GetFeature, in
 * that order. The converted strokes and features live in the globals _cvtData and _pFet, which
 * hold just one letter at a time, so a test with several letters must convert each again right
 * before using it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/features.h"
#include "disambig/viet_mark.h"
#include "disambig/viet_table.h"
#include "disambig/viet_tone.h"
#include "support/drawn_letter.h"
#include "support/list_fixture.h"

namespace {

// This code is the one composed letter reached from two bases, 'I' and 'l', so splitting it cannot
// tell which of them it was built from.
constexpr u16 kIDotBelowCap = 0x1ECA;

// A zero answer covers three situations: the base has no row, the mark has no column, or both
// exist but their cell is empty, as for 'i' with the acute. The bar 'l' is a base of its own: with
// the acute it gives 0xED, the small letter, but with the dot below it gives the capital.
TEST(VietTable, LookupsJoinAndSplitLetters) {
  struct Case {
    const char* what;
    u16 base;
    u16 tone;
    u16 comp;
  } cases[] = {
      {"i takes no mark above", 'i', kToneAcute, 0},
      {"i takes the dot below", 'i', kToneDotBelow, 0x1ECB},
      {"the bar of i takes the acute", 'l', kToneAcute, 0xED},
      {"the bar of i with a dot below is the capital", 'l', kToneDotBelow, kIDotBelowCap},
      {"O horn with dot below", 0x1A0, kToneDotBelow, 0x1EE2},
      {"a with grave", 'a', kToneGrave, 0xE0},
      {"a letter outside the bases", 'b', kToneAcute, 0},
      {"a mark outside the tones", 'a', 0x302, 0},
      {"no mark", 'a', 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetVietCompCode(c.base, c.tone), c.comp) << c.what;
}

TEST(VietTable, EveryCellSplitsBackIntoItsRowAndColumn) {
  int cells = 0;
  for (int r = 0; r < kVietBases; ++r) {
    for (int c = 0; c < kVietTones; ++c) {
      const u16 code = _unVietCompTbl[r][c];
      if (code == 0) continue;
      ++cells;
      EXPECT_EQ(IsVietCompCode(code), 1);
      // The capital I with dot below stands in two rows; lookups find row I.
      const u16 base = code == kIDotBelowCap ? 'I' : _unVietBaseTbl[r];
      EXPECT_EQ(GetVietBaseCode(code), base) << std::hex << code;
      EXPECT_EQ(GetVietToneCode(code), _unVietToneTbl[c]) << std::hex << code;
    }
  }
  EXPECT_EQ(cells, 121);
  // A code that is not composed gives index -1, because 0 is a possible index, while the base and
  // tone lookups answer 0.
  EXPECT_EQ(GetVietCompCodeIdx(0), -1);
  EXPECT_EQ(GetVietCompCodeIdx('a'), -1);
  EXPECT_EQ(GetVietBaseCode('a'), 0);
  EXPECT_EQ(GetVietToneCode(kEmptyCode), 0);
}

// The sizes sit on both sides of each step: 6 still costs 150 and 7 costs 300, 13 still costs 300
// and 14 costs 600.
TEST(VietTable, ToneCandidateDistanceGrowsWithTheStroke) {
  struct Case {
    int size;
    u16 dist;
  } cases[] = {{1, 150}, {6, 150}, {7, 300}, {13, 300}, {14, 600}};
  for (const Case& c : cases) {
    // The list starts with two unrelated entries, so a count of 1 afterwards shows that the tone
    // replaces the list instead of joining it.
    RCRESULT r = ListOf({{'x', 9}, {'y', 9}});
    SetToneCand(&r, kToneGrave, c.size);
    EXPECT_EQ(r.nCand, 1);
    EXPECT_EQ(r.cand[0].code, kToneGrave);
    EXPECT_EQ(r.cand[0].distance, c.dist) << "size " << c.size;
  }
}

// In the first case 'i' with the acute has no letter and is skipped; the rest sort by sum: 100 +
// 80 = 180, 150 + 50 = 200, 150 + 80 = 230. In the second, 4900 + 100 = 5000 is still kept and
// 5001 is not, so the limit itself is allowed.
TEST(ComposeVietTone, PairsJoinAtTheSumOfTheirDistances) {
  struct Case {
    const char* what;
    RCRESULT bases;
    RCRESULT tones;
    std::vector<u16> codes;
  } cases[] = {
      {"i composes only with the dot below",
       ListOf({{'i', 100}, {'l', 150}}),
       ListOf({{kToneAcute, 50}, {kToneDotBelow, 80}}),
       {0x1ECB, 0xED, kIDotBelowCap}},
      {"pairs beyond the no-match distance are dropped",
       ListOf({{'a', 4900}}),
       ListOf({{kToneGrave, 100}, {kToneAcute, 101}}),
       {0xE0}},
      {"a letter reached twice keeps the better distance",
       ListOf({{'a', 300}, {'o', 310}}),
       ListOf({{kToneHook, 10}}),
       {0x1EA3, 0x1ECF}},
  };
  for (Case& c : cases) {
    RCRESULT out = ListOf({});
    ComposeVietTone(c.bases, c.tones, &out);
    EXPECT_EQ(Codes(out), c.codes) << c.what;
  }
  // Composing adds to the list it is given and does not clear it. The first call enters the letter
  // at 310, the second reaches the same letter at 210, and one entry with the smaller distance
  // remains.
  RCRESULT out = ListOf({});
  ComposeVietTone(ListOf({{'a', 300}}), ListOf({{kToneHook, 10}}), &out);
  ComposeVietTone(ListOf({{'a', 200}}), ListOf({{kToneHook, 10}}), &out);
  EXPECT_EQ(out.nCand, 1);
  EXPECT_EQ(out.cand[0].distance, 210);
}

// The full list runs from distance 100 to 119 with codes 0x100 to 0x113. A new letter at 50 + 10 =
// 60 goes to the front and pushes 0x113 out, leaving 0x112 last; one at 200 + 10 = 210 is worse
// than the last entry and changes nothing.
TEST(ComposeVietTone, AFullListTakesOnlyABetterLetter) {
  RCRESULT full = ListOf({});
  for (int k = 0; k < kMaxCands; ++k)
    full.cand[k] = CandEntry{static_cast<u16>(0x100 + k), static_cast<u16>(100 + k), 0, {}};
  full.nCand = kMaxCands;
  struct Case {
    const char* what;
    u16 baseDist;
    u16 last;
  } cases[] = {
      {"below entry 20 replaces it", 50, 0x112},
      {"above entry 20 is dropped", 200, 0x113},
  };
  for (const Case& c : cases) {
    RCRESULT out = full;
    ComposeVietTone(ListOf({{'a', c.baseDist}}), ListOf({{kToneGrave, 10}}), &out);
    EXPECT_EQ(out.nCand, kMaxCands) << c.what;
    EXPECT_EQ(out.cand[kMaxCands - 1].code, c.last) << c.what;
    EXPECT_EQ(Codes(out).front() == 0xE0, c.baseDist == 50) << c.what;
  }
}

// Feature record of a straight stroke from (x0, y0) to (x1, y1).
FetStroke LineFet(int x0, int y0, int x1, int y1) {
  FetStroke f{};
  f.nCoord = kFetPoints;
  for (int k = 0; k < kFetPoints; ++k) {
    // Multiplying before dividing by 11 puts point 11 exactly on the end point; the points between
    // are cut to whole units. From (80, 43) to (90, 37), point 5 is (84, 41). Coordinates must
    // stay within 0 to 255 to fit u8.
    f.xy[k] = {static_cast<u8>(x0 + (x1 - x0) * k / 11), static_cast<u8>(y0 + (y1 - y0) * k / 11)};
  }
  return f;
}

// Feature record of a ring around (cx, cy).
FetStroke RingFet(int cx, int cy, int r) {
  // Cosines in hundredths, at steps of 30 degrees.
  static const int kCos[12] = {100, 87, 50, 0, -50, -87, -100, -87, -50, 0, 50, 87};
  FetStroke f{};
  f.nCoord = kFetPoints;
  for (int k = 0; k < kFetPoints; ++k) {
    // The sine is read from the same table nine steps on, since cos(a + 270°) equals sin(a). It is
    // subtracted because y grows downward: point 0 is the rightmost, point 3 the top.
    f.xy[k] = {static_cast<u8>(cx + r * kCos[k] / 100), static_cast<u8>(cy - r * kCos[(k + 9) % 12] / 100)};
  }
  return f;
}

// The field top is the code that leads the list before the call, base and tone are the pair passed
// beside it, and answer is the code that must lead afterwards.
struct CompLatinCase {
  const char* what;
  FetStroke first;
  FetStroke second;
  u16 top;
  u16 base;
  u16 tone;
  u16 answer;
};

// The ring spans x 20 to 80 and y 30 to 90. A mark at x 80 to 90 lies beside its upper right and
// becomes a horn; one at x 45 to 55 lies over its middle and stays an acute. In the grave cases
// the second stroke starts at y 10: a first stroke ending at y 40 reaches 30 units into it and
// gives 'y', one ending at y 20 reaches only 10.
TEST(PairVietCompLatin, HornAndTwoStrokeLookAlikes) {
  const CompLatinCase cases[] = {
      {"a mark up and to the right of an o is a horn", RingFet(50, 60, 30), LineFet(80, 43, 90, 37), 0xF3, 'o',
       kToneAcute, 0x1A1},
      {"a mark straight above an o stays a tone", RingFet(50, 60, 30), LineFet(45, 12, 55, 6), 0xF3, 'o', kToneAcute,
       0xF3},
      {"a first stroke reaching far into the other makes grave-I a y", LineFet(30, 0, 50, 40), LineFet(70, 10, 40, 100),
       0xCC, 'I', kToneGrave, 'y'},
      {"a first stroke above the other keeps the grave", LineFet(30, 0, 50, 20), LineFet(70, 10, 40, 100), 0xCC, 'I',
       kToneGrave, 0xEC},
      {"nothing without a tone", RingFet(50, 60, 30), LineFet(80, 43, 90, 37), 0xF3, 'o', 0, 0xF3},
  };
  for (const CompLatinCase& c : cases) {
    FetStroke f[kMaxCvtStrokes] = {c.first, c.second};
    CvtData* d = &_cvtData;
    // The record is global, so what an earlier case or test left in it is wiped before the stroke
    // count is set.
    std::memset(d, 0, sizeof *d);
    d->nStrokes = 2;
    _pcvtData = d;
    RCCONTEXT ctx = ModeOf(RM_LETTERS);
    RCRESULT list = ListOf({{c.top, 100}, {'o', 120}, {'y', 130}});
    PairVietComp_Latin(&ctx, f, d, &list, c.base, c.tone);
    EXPECT_EQ(list.cand[0].code, c.answer) << c.what;
    // The new code takes over the leader's distance: 'y' stands in the list at 130, yet leads at
    // 100.
    EXPECT_EQ(list.cand[0].distance, 100) << c.what;
  }
}

// Only a leading tilde or hook is changed to a grave, and only when bit 1 of the flags is set. The
// grave then leads at the old leader's 100, not at its own 140.
TEST(VietTonePairwise, ShallowStrokesAreGraves) {
  // Drawn down to the right, without a bow.
  const FetStroke down = LineFet(20, 20, 80, 60);
  struct Case {
    const char* what;
    u16 top;
    u16 flags;
    u16 answer;
  } cases[] = {
      {"a flat tilde drawn downward is a grave", kToneTilde, 1, kToneGrave},
      {"a shallow hook is a grave", kToneHook, 1, kToneGrave},
      {"without the selector bit the match stands", kToneTilde, 0, kToneTilde},
      {"an acute is never re-decided", kToneAcute, 1, kToneAcute},
  };
  for (const Case& c : cases) {
    RCRESULT tones = ListOf({{c.top, 100}, {kToneGrave, 140}, {kToneAcute, 150}});
    // The common list would hold the acute twice in this case, so it gets a list of its own.
    if (c.top == kToneAcute) tones = ListOf({{kToneAcute, 100}, {kToneGrave, 140}});
    VietTonePairwiseRecognition(&down, nullptr, &tones, c.flags);
    EXPECT_EQ(tones.cand[0].code, c.answer) << c.what;
    EXPECT_EQ(tones.cand[0].distance, 100) << c.what;
  }
}

TEST(VietMark, StraightStrokeHasNoShape) {
  const FetStroke f = LineFet(10, 50, 90, 40);
  EXPECT_EQ(GetVietMarkShape(&f), 10);
}

// Converts drawn strokes into the engine's buffers the way the recogniser
// does before it calls the tone pass.
struct Converted {
  DrawnLetter letter;
  RCCONTEXT ctx;
};

Converted Convert(std::initializer_list<Corners> strokes) {
  Converted c{Draw(strokes), LetterContext()};
  c.ctx.nEuroLang1 = kEuroLang1Vietnamese;
  _pcvtData = &_cvtData;
  Ink2engData(&c.ctx, &c.letter.ink, &_cvtData);
  GetFeature(&_cvtData, _pFet);
  return c;
}

// Only the mode changes here; the converted strokes stay as they were, so the caller converts
// again with the new context.
Converted LowerOnly(Converted c) {
  c.ctx.nRecMode = RM_LOWER;
  return c;
}

TEST(VietStrokeClass, MarksAreFoundByTheirPlace) {
  struct Case {
    const char* what;
    Converted ink;
    int cls[3];
  } cases[] = {
      {"grave above an a",
       Convert({{{70, 60}, {40, 45}, {15, 70}, {25, 100}, {55, 95}, {70, 75}, {70, 100}}, {{30, 0}, {45, 20}}}),
       {kVietBody, kVietMarkAbove, kVietBody}},
      {"dot below an i with its dot",
       Convert({{{50, 30}, {50, 90}}, {{50, 5}, {51, 7}}, {{50, 110}, {51, 112}}}),
       {kVietBody, kVietMarkAbove, kVietMarkBelow}},
  };
  for (Case& c : cases) {
    int cls[kMaxCvtStrokes] = {};
    // Building the case table ran Convert for every case, which left the last one's strokes in
    // _cvtData.
    Ink2engData(&c.ink.ctx, &c.ink.letter.ink, &_cvtData);
    EXPECT_EQ(ClassifyVietStrokes(&_cvtData, cls), 1) << c.what;
    for (int k = 0; k < _cvtData.nStrokes; ++k) EXPECT_EQ(cls[k], c.cls[k]) << c.what << " stroke " << k;
  }
}

// The list and both codes are filled beforehand to show what a refusal touches: the list is
// emptied, while base keeps its 7.
TEST(RecoIncludingToneMark, SingleStrokeIsNeverComposed) {
  Converted c = Convert({{{70, 60}, {40, 45}, {15, 70}, {25, 100}, {55, 95}, {70, 75}, {70, 100}}});
  RCRESULT out = ListOf({{'a', 10}});
  u16 base = 7;
  u16 tone = 7;
  EXPECT_EQ(RecoIncludingToneMark(&c.ctx, &c.letter.ink, &_cvtData, _pFet, &out, &base, &tone), 0);
  EXPECT_EQ(out.nCand, 0);
  EXPECT_EQ(base, 7);
}

// The same bar and acute are read twice: with both cases asked the base is 'I' and the letter
// 0xCD, with lower case asked the base is 'l' and the letter 0xED.
TEST(RecoIncludingToneMark, DrawnLettersComposeBaseAndTone) {
  struct Case {
    const char* what;
    Converted ink;
    u16 top;
    u16 base;
    u16 tone;
  } cases[] = {
      {"a grave above an a",
       Convert({{{70, 55}, {50, 45}, {25, 55}, {15, 80}, {25, 100}, {50, 100}, {70, 80}, {70, 55}, {70, 95}, {78, 100}},
                {{30, 0}, {45, 20}}}),
       0xE0, 'a', kToneGrave},
      {"an acute above a bar, both cases asked", Convert({{{50, 30}, {50, 100}}, {{45, 15}, {60, 0}}}), 0xCD, 'I',
       kToneAcute},
      {"an acute above a bar, lower case asked", LowerOnly(Convert({{{50, 30}, {50, 100}}, {{45, 15}, {60, 0}}})), 0xED,
       'l', kToneAcute},
      {"a dot below an i with its dot",
       LowerOnly(Convert({{{50, 30}, {50, 90}}, {{50, 5}, {51, 7}}, {{50, 110}, {51, 112}}})), 0x1ECB, 'i',
       kToneDotBelow},
  };
  for (Case& c : cases) {
    Ink2engData(&c.ink.ctx, &c.ink.letter.ink, &_cvtData);
    GetFeature(&_cvtData, _pFet);
    // Taken right before the call, so the byte comparison below covers just what the tone pass
    // does to the ink.
    const InkC before = c.ink.letter.ink;
    RCRESULT out;
    u16 base = 0;
    u16 tone = 0;
    // A failed pass ends the test here, because the checks below read the leading candidate.
    ASSERT_EQ(RecoIncludingToneMark(&c.ink.ctx, &c.ink.letter.ink, &_cvtData, _pFet, &out, &base, &tone), 1) << c.what;
    std::string codes;
    for (int k = 0; k < out.nCand; ++k) codes += std::to_string(out.cand[k].code) + " ";
    EXPECT_EQ(out.cand[0].code, c.top) << c.what << "\n" << Describe(c.ink.letter) << codes;
    EXPECT_EQ(base, c.base) << c.what;
    EXPECT_EQ(tone, c.tone) << c.what;
    EXPECT_EQ(std::memcmp(&before, &c.ink.letter.ink, sizeof before), 0) << c.what << ": the ink is whole again";
    EXPECT_EQ(_cvtData.nStrokes, before.nStrokes) << c.what;
  }
}

}  // namespace
