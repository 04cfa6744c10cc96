// The touching-character splitter on drawn touching letters, read by the
// trained English classifier: the dispatcher's choices, the shared cuts and
// the bound of the item list. The pinned pieces depend on how one set of
// tables reads each cut, so these tests read a frozen copy of them
// (tests/data/splitter-english) and a retraining leaves them be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "classify/eng_classifier.h"
#include "segment/seg_frame.h"
#include "segment/splitter.h"
#include "support/touching_text.h"
#include "support/turned_text.h"

namespace {

constexpr i32 kOriginX = 40;
constexpr i32 kOriginY = 7;
constexpr i32 kSlots = 30;  // more than the splitter may use, to catch a write past the last
constexpr u16 kCanary = 0xBEEF;

class Splitter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { card_ = CardWithEnglish(SPLITTER_ENGLISH_DIR); }

  // Puts the drawing into the patch and item `at` over it, as the re-cut
  // pass builds them; the slots before `at` hold earlier pieces. The patch
  // has a buffer of its own, exactly its size, so that the sanitizer shows
  // any read past its rows.
  void Prepare(const Drawing& d, i32 at = 0) {
    ASSERT_NE(card_, nullptr);
    ASSERT_GT(d.width, 0) << "the font (fonts-liberation2) is missing";
    buffer_.assign(kCharImageBytes / 2, 255);
    patch_ = d.pixels;
    *recog_ = CharRecogContext{card_, buffer_.data(), 0, 0, {}};
    for (CharCell& c : items_) c = CharCell{{kCanary, 0, 0, 0}, 0, 0, {0, 0, 0, 0}};
    const BoundBox box{static_cast<i16>(kOriginX), static_cast<i16>(kOriginX + d.width + 1), static_cast<i16>(kOriginY),
                       static_cast<i16>(kOriginY + d.height + 1)};
    for (i32 i = 0; i <= at; i++) items_[i] = CharCell{{'o', 0, 0, 0}, 60, 1, box};
    ctx_ = SplitContext{items_, d.width, kOriginX, kOriginY, at + 1, patch_.data(), recog_.get(), &recog_->record};
  }

  std::string Codes(i32 from = 0) const {
    std::string s;
    for (i32 i = from; i < ctx_.count; i++) s += static_cast<char>(items_[i].code[0]);
    return s;
  }

  // The pieces lie left to right inside the box, within the patch's rows,
  // and nothing was written past the last slot.
  void ExpectSoundList(i32 from = 0) const {
    ASSERT_GE(ctx_.count, 1);
    ASSERT_LE(ctx_.count, kSplitItemCapacity);
    const i32 rows = static_cast<i32>(patch_.size()) / ctx_.stride;
    for (i32 i = from; i < ctx_.count; i++) {
      EXPECT_LT(items_[i].box.left + 1, items_[i].box.right) << "piece " << i << " holds no column";
      EXPECT_GE(items_[i].box.top, kOriginY) << "piece " << i;
      EXPECT_LE(items_[i].box.bottom, kOriginY + rows + 1) << "piece " << i;
    }
    for (i32 i = kSplitItemCapacity; i < kSlots; i++) EXPECT_EQ(items_[i].code[0], kCanary) << "slot " << i;
    for (i32 i = from + 1; i < ctx_.count; i++)
      EXPECT_LE(items_[i - 1].box.left, items_[i].box.left) << "pieces " << i - 1 << " and " << i;
  }

  static TemplateCard* card_;
  std::vector<u8> buffer_;
  std::vector<u8> patch_;
  std::unique_ptr<CharRecogContext> recog_ = std::make_unique<CharRecogContext>();
  CharCell items_[kSlots] = {};
  SplitContext ctx_{};
};

TemplateCard* Splitter::card_ = nullptr;

TEST_F(Splitter, RereadingAPieceCopiesTheClassifiersAnswer) {
  Prepare(TouchingText("n", 30, 0));
  CharCell piece = items_[0];
  EngCharRecogSeg(&ctx_, &piece);
  EXPECT_EQ(piece.code[0], 'n');
  EXPECT_GT(piece.conf, 25);
  EXPECT_EQ(piece.nCand, recog_->record.nCand);
  EXPECT_EQ(piece.box.left, items_[0].box.left) << "the box is not changed";

  struct Case {
    const char* what;
    i16 dl, dr, dt, db;  // moves of left, right, top, bottom
  };
  const Case outside[] = {
      {"empty: right on left + 1", 0, static_cast<i16>(-ctx_.stride), 0, 0},
      {"left of the patch", -1, 0, 0, 0},
      {"below the patch's first row", 0, 0, -1, 0},
      {"right of the patch", 0, 1, 0, 0},
      {"taller than 192 rows", 0, 0, 0, 200},
  };
  for (const Case& c : outside) {
    CharCell p = items_[0];
    p.box.left = static_cast<i16>(p.box.left + c.dl);
    p.box.right = static_cast<i16>(p.box.right + c.dr);
    p.box.top = static_cast<i16>(p.box.top + c.dt);
    p.box.bottom = static_cast<i16>(p.box.bottom + c.db);
    EngCharRecogSeg(&ctx_, &p);
    EXPECT_EQ(p.code[0], 0) << c.what;
    EXPECT_EQ(p.conf, 0) << c.what;
    EXPECT_EQ(recog_->record.downCount + recog_->record.upCount, 0) << c.what;
  }
}

struct Dispatched {
  const char* text;
  int size;
  int overlap;
  const char* pieces;
  i32 code;
};

// The drawing with blank columns added on its left and right and blank rows
// under (row 0 side) and over it.
Drawing Pad(const Drawing& d, i32 left, i32 right, i32 below, i32 above) {
  Drawing p;
  p.width = d.width + left + right;
  p.height = d.height + below + above;
  p.pixels.assign(static_cast<size_t>(p.width) * p.height, 255);
  for (i32 y = 0; y < d.height; y++)
    std::memcpy(&p.pixels[static_cast<size_t>(y + below) * p.width + left], &d.pixels[static_cast<size_t>(y) * d.width],
                d.width);
  return p;
}

// The record a re-reading leaves counts columns and rows from the piece's own
// edges, as the rules cut: blank columns on its left and blank rows under it
// move every profile value and notch with the ink.
TEST_F(Splitter, RereadingMeasuresFromThePiecesEdges) {
  const Drawing ink = Pad(TouchingText("rn", 30, 2), 4, 4, 4, 4);
  Prepare(ink);
  EngCharRecogSeg(&ctx_, &items_[0]);
  const CharRecogRecord ref = recog_->record;
  const u16 code = items_[0].code[0];
  const i32 refH = ink.height;
  ASSERT_GT(ref.downCount, 0);
  ASSERT_EQ(ref.firstInkRow[0], refH) << "the margin's columns are empty";
  ASSERT_EQ(ref.lastInkCol[0], -1) << "and so are its rows";

  struct Case {
    const char* what;
    i32 left, below;
  };
  const Case cases[] = {{"seven blank columns on the left", 7, 0}, {"five blank rows below", 0, 5}, {"both", 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Drawing padded = Pad(ink, c.left, 0, c.below, 0);
    Prepare(padded);
    EngCharRecogSeg(&ctx_, &items_[0]);
    const CharRecogRecord& r = recog_->record;
    EXPECT_EQ(items_[0].code[0], code);
    ASSERT_EQ(r.downCount, ref.downCount);
    for (i32 k = 0; k < r.downCount; k++) EXPECT_EQ(r.downPos[k], ref.downPos[k] + c.left);
    ASSERT_EQ(r.upCount, ref.upCount);
    for (i32 k = 0; k < r.upCount; k++) EXPECT_EQ(r.upPos[k], ref.upPos[k] + c.left);
    ASSERT_EQ(r.leftCount, ref.leftCount);
    for (i32 k = 0; k < r.leftCount; k++) EXPECT_EQ(r.leftPos[k], ref.leftPos[k] + c.below);
    for (i32 x = 0; x < c.left; x++) EXPECT_EQ(r.firstInkRow[x], padded.height) << "column " << x;
    for (i32 x = 0; x < ink.width; x++) {
      const bool empty = ref.lastInkRow[x] < 0;
      EXPECT_EQ(r.firstInkRow[x + c.left], empty ? padded.height : ref.firstInkRow[x] + c.below) << "column " << x;
      EXPECT_EQ(r.lastInkRow[x + c.left], empty ? -1 : ref.lastInkRow[x] + c.below) << "column " << x;
    }
    for (i32 y = 0; y < ink.height; y++) {
      const bool empty = ref.lastInkCol[y] < 0;
      EXPECT_EQ(r.firstInkCol[y + c.below], empty ? padded.width : ref.firstInkCol[y] + c.left) << "row " << y;
    }
  }
}

// A box whose ink starts some columns into it is cut at the same place in
// its ink as one without them.
TEST_F(Splitter, BlankColumnsOnTheLeftMoveTheCutWithTheInk) {
  for (const Dispatched& row : {Dispatched{"tt", 40, 1, "tt", 1050}, Dispatched{"ab", 70, 1, "ab", 4240}}) {
    SCOPED_TRACE(row.text);
    const Drawing ink = Pad(TouchingText(row.text, row.size, row.overlap), 2, 2, 2, 2);
    Prepare(ink);
    SegmentEngChar(&ctx_, 0);
    ASSERT_EQ(Codes(), row.pieces);
    const i16 cut = items_[1].box.left;
    Prepare(Pad(ink, 9, 0, 0, 0));
    SegmentEngChar(&ctx_, 0);
    EXPECT_EQ(Codes(), row.pieces);
    EXPECT_EQ(items_[1].box.left, cut + 9);
  }
}

TEST_F(Splitter, DispatcherRefusesItemsItCannotCut) {
  Prepare(TouchingText("rn", 30, 2));
  EXPECT_EQ(SegmentEngChar(&ctx_, 1), -1) << "not the last item in use";
  ctx_.count = 24;
  EXPECT_EQ(SegmentEngChar(&ctx_, 23), -1) << "index above 22";
  ctx_.count = 1;
  SplitContext broken = ctx_;
  broken.image = nullptr;
  EXPECT_EQ(SegmentEngChar(&broken, 0), -1);
  EXPECT_EQ(SegmentEngChar(nullptr, 0), -1);
  EXPECT_EQ(ctx_.count, 1);
}

TEST_F(Splitter, TallBoxWithoutNotchesStaysWhole) {
  std::vector<std::string> bar(60, std::string(20, '.'));
  for (auto& row : bar) row.replace(6, 8, "########");
  Prepare(Draw(bar));
  EXPECT_EQ(SegmentEngChar(&ctx_, 0), 1);
  EXPECT_EQ(ctx_.count, 1);
}

TEST_F(Splitter, BreakInOnePosCutsOnlyInsideThePatchAndWithRoom) {
  Prepare(TouchingText("rn", 30, 2));
  BreakInOnePos(&ctx_, 0, kOriginX);
  BreakInOnePos(&ctx_, 0, kOriginX + ctx_.stride);
  EXPECT_EQ(ctx_.count, 1) << "a column on the patch's edge";
  ctx_.count = 24;
  items_[23] = items_[0];
  BreakInOnePos(&ctx_, 23, kOriginX + 10);
  EXPECT_EQ(ctx_.count, 24) << "a full list";
  EXPECT_EQ(items_[23].box.right, items_[0].box.right);
  EXPECT_EQ(items_[24].code[0], kCanary);

  Prepare(TouchingText("rn", 30, 2));
  const i32 x = kOriginX + 1 + TouchingText("r", 30, 0).width - 3;
  BreakInOnePos(&ctx_, 0, x);
  ASSERT_EQ(ctx_.count, 2);
  EXPECT_EQ(items_[0].box.right, x);
  EXPECT_EQ(items_[1].box.left, x);
  EXPECT_EQ(Codes(), "rn");
}

TEST_F(Splitter, BreakInTwoPosKeepsTheBetterCut) {
  Prepare(TouchingText("rn", 30, 2));
  const i32 good = kOriginX + 1 + TouchingText("r", 30, 0).width - 3;
  BreakInTwoPos(&ctx_, 0, good, good);
  ASSERT_EQ(ctx_.count, 2) << "equal columns never make three pieces";
  EXPECT_EQ(Codes(), "rn");

  Prepare(TouchingText("rn", 30, 2));
  BreakInTwoPos(&ctx_, 0, kOriginX + 2, good);
  EXPECT_EQ(ctx_.count, 2);
  EXPECT_EQ(Codes(), "rn") << "a sliver left of the first column reads nothing";
  ExpectSoundList();
}

TEST_F(Splitter, StoringNeverPassesTheLastSlot) {
  Prepare(TouchingText("rn", 30, 2), 22);
  EngCharRecogSeg(&ctx_, &items_[22]);
  const SegFrame f(&ctx_, 22);
  EXPECT_FALSE(f.Store({f.Piece(0, 5), f.Piece(5, 10), f.Piece(10, f.E)}));
  EXPECT_EQ(ctx_.count, 23);
  EXPECT_TRUE(f.Store({f.Piece(0, 5), f.Piece(5, f.E)}));
  EXPECT_EQ(ctx_.count, 24);
  ExpectSoundList();

  // Two touching "w" in the last slot: the pattern fits, the list does not.
  Prepare(TouchingText("ww", 40, 1), 23);
  EngCharRecogSeg(&ctx_, &items_[23]);
  EXPECT_EQ(SegmentW(&ctx_), -1);
  EXPECT_EQ(ctx_.count, 24);
  Prepare(TouchingText("ww", 40, 1), 22);
  EngCharRecogSeg(&ctx_, &items_[22]);
  EXPECT_EQ(SegmentW(&ctx_), 6910);
  EXPECT_EQ(ctx_.count, 24);
  EXPECT_EQ(Codes(22), "ww");
  ExpectSoundList(22);

  // Three touching "w" need three slots: they fit from slot 21, not from 22.
  Prepare(TouchingText("www", 30, 1), 21);
  EngCharRecogSeg(&ctx_, &items_[21]);
  EXPECT_EQ(SegmentW(&ctx_), 6930);
  EXPECT_EQ(Codes(21), "www");
  Prepare(TouchingText("www", 30, 1), 22);
  EngCharRecogSeg(&ctx_, &items_[22]);
  EXPECT_EQ(SegmentW(&ctx_), -1);
  EXPECT_EQ(ctx_.count, 23);
}

struct Word {
  const char* text;
  int size;
  int overlap;
};

// Touching pairs at every list position the dispatcher accepts, and at the
// last ones in particular: the list stays sound whatever the rules do.
TEST_F(Splitter, NoRuleWritesPastTheLastSlot) {
  const Word words[] = {{"rn", 30, 2}, {"nn", 30, 2}, {"mm", 30, 2}, {"HR", 40, 2}, {"ww", 30, 2},
                        {"ab", 30, 2}, {"rn", 70, 3}, {"HR", 70, 3}, {"mm", 70, 3}, {"www", 30, 2},
                        {"tt", 30, 1}, {"ri", 30, 1}, {"cl", 30, 1}, {"fi", 30, 1}, {"UN", 40, 2}};
  for (const Word& word : words) {
    for (i32 at : {0, 20, 21, 22}) {
      Prepare(TouchingText(word.text, word.size, word.overlap), at);
      SegmentEngChar(&ctx_, at);
      SCOPED_TRACE(std::string(word.text) + " at " + std::to_string(at));
      ExpectSoundList(at);
    }
  }
}

struct Expected {
  const char* text;
  int size;
  int overlap;
  i32 (*rule)(SplitContext*, i32);
  const char* pieces;
  i32 code;
  const char* font = nullptr;  // Liberation Sans when not named
};

constexpr const char* kSerif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Touching letters cut apart by one rule, right after the box was read as
// the dispatcher reads it. Each row: the drawn text, the font size and
// overlap, the rule, what the pieces read and the rule's trace code.
TEST_F(Splitter, RulesCutTouchingLettersApart) {
  const Expected rows[] = {
      {"xv", 34, 2, SegChar_Other_S, "XV", 7210},          // three notches down, none confident up to the third
      {"ww", 34, 2, SegChar_Other_S, "WW", 7045},          // a "W" up to the second upward notch
      {"mm", 70, 1, SegChar_Other_S, "mm", 7160},          // up to the third upward notch a whole "m"
      {"MN", 38, 1, SegChar_Other_S, "MN", 7130},          // up to the third downward notch an "M"
      {"rm", 32, 1, SegChar_Other_S, "rm", 7120},          // both pieces at the first downward notch sure
      {"IN", 38, 1, SegChar_LNS, "IN", 4790},              // read as "N": the piece at 5w/16 reads "N"
      {"ch", 30, 1, SegChar_SdS, "Ch", 4235},              // read as "d": the right half reads "h"
      {"ab", 40, 1, SegChar_SdS, "ab", 4205},              // read as "d", one upward notch: cut there
      {"ab", 70, 1, SegChar_SdL, "ab", 4240},              // large "d": the piece to the second upward notch
      {"ri", 40, 1, SegChar_SdS, "ri", 4225},              // read as "d": the left piece reads "r"
      {"ra", 70, 3, SegChar_SnS, "ra", 4510},              // read as "n": "r" then "a" at the first downward notch
      {"rm", 32, 1, SegChar_SmS, "rm", 1601},              // read as "m": "r" and a sure right piece
      {"rn", 70, 1, SegChar_SmS, "m", 1601},               // "r" then "n" is the "m" itself: kept whole
      {"ve", 30, 1, SegChar_22S, "Ve", 5645},              // notches on both sides: the sure left piece at d0
      {"45", 40, 1, SegChar_22S, "45", 5645},              // the same for touching digits
      {"ar", 26, 1, SegChar_22S, "ar", 5000},              // no downward notch: "a" then a sure right piece
      {"ec", 70, 2, SegChar_22S, "eC", 5635},              // the left piece at u0 reads "e"
      {"gy", 70, 1, SegChar_22L, "gy", 5320},              // large: a "y" in the d0 cut wins
      {"tf", 70, 1, SegChar_22L, "tf", 5340},              // large: the left piece at u0 reads "t"
      {"tt", 30, 2, SegChar_FirstRoundSmall, "tt", 1080},  // narrow: "t" up to u0, then "t"
      {"ri", 40, 1, SegChar_FirstRoundSmall, "ri", 1021},  // narrow: the right piece at d0 reads "i"
      {"rt", 40, 1, SegChar_FirstRoundSmall, "rt", 1060},  // narrow: "t" after "r"
      {"to", 70, 1, SegChar_FirstRoundSmall, "to", 1148},  // wide: a small letter, then a sure piece
      // Rules that no drawn card reaches, each on a pair it cuts right.
      {"RA", 24, 1, SegChar_LRL, "RA", 4910},  // capital "R" rules
      {"RI", 48, 1, SegChar_LRS, "RI", 4955},
      {"bh", 36, 1, SegChar_LHS, "bh", 4845},  // capital "H"
      {"ff", 50, 1, SegChar_LHL, "ff", 4810},  // the left piece at u0 reads "f"
      {"AI", 50, 1, SegChar_LNL, "AI", 4705},  // capital "N": an "A" up to u0
      {"IU", 50, 1, SegChar_LNL, "IU", 4710},  // a "U" from d0 on
      {"ry", 42, 1, SegChar_LUL, "ry", 4630},  // capital "U"
      {"UN", 38, 1, SegChar_LUS, "UN", 4665},
      {"RA", 24, 1, SegChar_LmL, "RA", 2040},  // capital "M"
      {"RA", 24, 1, SegChar_LmS, "RA", 2100},
      {"wv", 42, 1, SegChar_Sw, "WV", 3210},  // "W": a "W" then a "V"
      {"vw", 42, 1, SegChar_Lw, "VW", 3030},
      {"ao", 36, 1, SegChar_SnL, "ao", 4400},    // large "n"
      {"bh", 42, 1, SegChar_SbhkS, "bh", 4155},  // "b", "h" and "k"
      {"bh", 42, 1, SegChar_SbhkL, "bh", 4060},
      {"Nn", 42, 1, SegChar_SmL, "Nn", 1250},         // large "m"
      {"UN", 42, 1, SegChar_UpZero_S, "UN", 6000},    // no upward notch
      {"Nn", 56, 1, SegChar_DownZero_S, "Nn", 6250},  // no downward notch
      {"mm", 70, 1, SegChar_DownZero_L, "mm", 6210},
      // The further branches of the "M", "W", "b"/"h"/"k" and two-notch
      // rules, each reached by the pair that leads there.
      {"rH", 30, 1, SegChar_LmS, "rH", 2510},           // two notches down, one up: "r" at d0
      {"N7", 30, 1, SegChar_LmS, "N7", 2590},           // the piece up to d1 reads "N"
      {"3d", 30, 1, SegChar_LmS, "3d", 2230},           // one notch each side
      {"U4", 30, 1, SegChar_LmS, "U4", 2280, kDejaVu},  // two notches up: "U" up to u1
      {"bA", 70, 1, SegChar_LmL, "bA", 2160},           // large: the right piece at u1 reads "A"
      {"M9", 44, 1, SegChar_Sw, "M9", 3550},
      {"nV", 44, 1, SegChar_Sw, "nV", 3370},
      {"SH", 70, 1, SegChar_Sw, "SH", 3470, kSerif},
      {"7P", 44, 1, SegChar_Sw, "7P", 3160, kSerif},
      {"EP", 70, 1, SegChar_Sw, "EP", 3060},
      {"Ue", 70, 1, SegChar_Sw, "Ue", 3690, kSerif},
      {"ing", 30, 1, SegChar_Sw, "ing", 3970, kSerif},
      {"Ag", 70, 1, SegChar_Lw, "Ag", 3100},
      // d1 at or before u0 + 1 leaves no middle piece between them: two pieces
      {"p5", 44, 1, SegChar_Sw, "P5", 3430, kDejaVu},
      {"py", 70, 1, SegChar_Lw, "Py", 3100, kDejaVu},
      {"Im", 30, 1, SegChar_SbhkS, "Im", 4195, kSerif},
      {")h", 44, 1, SegChar_SbhkS, ")h", 4035},
      {"he", 70, 1, SegChar_SbhkL, "he", 4060},
      {"dy", 44, 1, SegChar_22S, "dy", 5135, kSerif},  // no downward notch
      {"TT", 30, 2, SegChar_22S, "TT", 5345},          // no upward notch
      {"jf", 30, 1, SegChar_22S, "jf", 5410},          // one notch each side, narrow
      {"qS", 44, 1, SegChar_22S, "qS", 5720},          // two on each side
      {")N", 44, 1, SegChar_22S, ")N", 5620},
      {"mP", 44, 1, SegChar_22S, "mP", 5515},
      {"g9", 44, 2, SegChar_22S, "g9", 5745, kSerif},
      {"rK", 70, 1, SegChar_22S, "rK", 5535, kSerif},
  };
  for (const Expected& row : rows) {
    Prepare(row.font == nullptr ? TouchingText(row.text, row.size, row.overlap)
                                : TouchingText(row.text, row.size, row.overlap, row.font));
    EngCharRecogSeg(&ctx_, &items_[0]);
    const i32 code = row.rule(&ctx_, 0);
    SCOPED_TRACE(std::string(row.text) + " at " + std::to_string(row.size));
    EXPECT_EQ(Codes(), row.pieces);
    EXPECT_EQ(code, row.code);
    ExpectSoundList();
  }
}

// Blobs of ink at random, in boxes of every size class and at every list
// position: whatever the readings, the splitter ends and the list stays
// within its slots.
TEST_F(Splitter, ArbitraryInkNeverBreaksTheList) {
  u32 seed = 12345;
  const auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  for (int round = 0; round < 60; round++) {
    const int w = 8 + static_cast<int>(next() % 120), h = 8 + static_cast<int>(next() % 70);
    std::vector<std::string> rows(h, std::string(w, '.'));
    for (int blob = 0; blob < 6; blob++) {
      const int x0 = static_cast<int>(next() % w), y0 = static_cast<int>(next() % h);
      const int bw = 1 + static_cast<int>(next() % 12), bh = 1 + static_cast<int>(next() % h);
      for (int y = y0; y < std::min(h, y0 + bh); y++)
        for (int x = x0; x < std::min(w, x0 + bw); x++) rows[y][x] = '#';
    }
    const i32 at = static_cast<i32>(next() % 23);
    Prepare(Draw(rows), at);
    SegmentEngChar(&ctx_, at);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_GE(ctx_.count, at + 1);
    ExpectSoundList(at);
  }
}

// The whole splitter as the re-cut pass calls it: it picks the rule by
// itself, and the pieces read as the letters drawn.
TEST_F(Splitter, DispatcherCutsTouchingLettersIntoTheLetters) {
  const Dispatched rows[] = {
      {"L", 30, 0, "L", 100},     // small, no notch, read "L": the "L" cut, which finds nothing here
      {"L", 70, 0, "L", 1},       // large without notches: left whole
      {"tr", 30, 1, "tr", 115},   // small without notches: halves reading "t" and "r"
      {"tt", 40, 1, "tt", 1050},  // small, few notches: the first-round rule
      {"rt", 40, 1, "rt", 1060},
      {"ab", 40, 1, "ab", 1240},
      {"to", 70, 1, "to", 1148},
      {"ww", 34, 2, "WW", 7045},  // three notches down, four up: the generic small rule
      {"mm", 70, 1, "mm", 7160},
      {"mw", 40, 1, "mW", 7140},
      {"AMA", 70, 1, "AMA", 7070},  // large, many notches: the generic large rule, left to right
      {"ab", 70, 1, "ab", 4240},    // large, read "d": the large "d" rule
      {"ni", 70, 1, "ni", 4220},
      {"IN", 70, 1, "N", 4715},   // large, read "N": its rule finds no pair and keeps the box
      {"45", 72, 1, "45", 5490},  // large digits, no letter rule: the generic two-notch rule
      {"ww", 40, 1, "ww", 6910},  // the notch patterns of touching "w", cut without reading
      {"www", 30, 1, "www", 6930},
      {"www", 70, 1, "www", 6920},
      {"/ww", 40, 1, "/ww", 6940},
      {"/www", 40, 1, "/www", 6950},
      {"TEL:", 30, 1, "TEL:", 1124},  // read as "m": the first round's cases at the first downward notch
      {"TN", 30, 1, "TN", 1129},
      {"Rt", 30, 1, "Rt", 1133},
      {"nA", 30, 1, "nA", 1143},
      {"ey", 30, 1, "ey", 1150},
      {"iA", 44, 1, "iA", 1194},
      {"IW", 30, 1, "IW", 1182},
      {"Ry", 70, 1, "Ry", 3100},  // large "W" whose d1 is its u0: no empty piece between
  };
  for (const Dispatched& row : rows) {
    Prepare(TouchingText(row.text, row.size, row.overlap));
    const i32 code = SegmentEngChar(&ctx_, 0);
    SCOPED_TRACE(std::string(row.text) + " at " + std::to_string(row.size));
    EXPECT_EQ(Codes(), row.pieces);
    EXPECT_EQ(code, row.code);
    ExpectSoundList();
    for (i32 i = 0; i < ctx_.count; i++) EXPECT_GT(items_[i].conf, 0) << "piece " << i;
  }
}

// The last resort for weak boxes: letters joined by a thin stroke come apart
// at the column whose pieces both read well, up to three from one box; a
// letter read as surely as its pieces would be stays whole.
TEST_F(Splitter, ConfidenceCutPartsWeakTouchingLetters) {
  const std::string serif = kSerif;
  struct Row {
    const char* text;
    int size;
    std::string font;
    const char* pieces;
  };
  const Row rows[] = {
      // joined by a cross-bar, an arch or a serif
      {"ti", 40, "", "ti"},
      {"ri", 30, "", "ri"},
      {"rt", 30, "", "rt"},
      {"ft", 30, "", "ft"},
      {"rri", 30, "", "rri"},
      {"rti", 40, "", "rti"},
      {"rti", 24, serif, "rti"},
      {"tr", 30, serif, "tr"},
      // single letters
      {"n", 30, "", "n"},
      {"h", 40, "", "h"},
      {"b", 30, "", "b"},
      {"a", 30, "", "a"},
      {"k", 24, "", "k"},
      {"d", 30, "", "d"},
      {"m", 40, "", "m"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " at " + std::to_string(row.size));
    Prepare(row.font.empty() ? TouchingText(row.text, row.size, 1) : TouchingText(row.text, row.size, 1, row.font));
    EngCharRecogSeg(&ctx_, &items_[0]);
    const i32 n = CutByConfidence(&ctx_, 0);
    EXPECT_EQ(Codes(), row.pieces);
    EXPECT_EQ(n, ctx_.count);
    ExpectSoundList();
  }
}

TEST_F(Splitter, ConfidenceCutKeepsTheListWhole) {
  // The item at the last slot of a full list, and items it cannot reach.
  Prepare(TouchingText("rt", 30, 1), kSplitItemCapacity - 1);
  for (i32 i = 0; i < ctx_.count; i++) EngCharRecogSeg(&ctx_, &items_[i]);
  EXPECT_EQ(CutByConfidence(&ctx_, kSplitItemCapacity - 1), 1);
  EXPECT_EQ(ctx_.count, kSplitItemCapacity);
  ExpectSoundList();
  EXPECT_EQ(CutByConfidence(&ctx_, ctx_.count), 1);
  EXPECT_EQ(CutByConfidence(&ctx_, -1), 1);
  EXPECT_EQ(CutByConfidence(nullptr, 0), 1);

  // A cut in the middle of the list moves the items after it up.
  Prepare(TouchingText("rt", 30, 1), 2);
  for (i32 i = 0; i < ctx_.count; i++) EngCharRecogSeg(&ctx_, &items_[i]);
  items_[0].code[0] = 'a';
  items_[2].code[0] = 'Z';
  EXPECT_EQ(CutByConfidence(&ctx_, 1), 2);
  EXPECT_EQ(Codes(), "artZ");
}

// The rules' pieces give way to the box's own cut only when their weakest
// piece reads less surely than its weakest.
TEST_F(Splitter, MendingPrefersTheSurerCut) {
  Prepare(TouchingText("rt", 30, 1));
  EngCharRecogSeg(&ctx_, &items_[0]);
  const CharCell whole = items_[0];
  const i32 bad = whole.box.left + ctx_.stride / 5;  // through the "r"
  BreakInOnePos(&ctx_, 0, bad);
  ASSERT_EQ(ctx_.count, 2);
  MendCuts(&ctx_, whole);
  EXPECT_EQ(Codes(), "rt");
  EXPECT_NE(items_[1].box.left, bad);
  ExpectSoundList();

  // Sure pieces of a rule stay, and so does a box with no good cut.
  Prepare(TouchingText("rt", 30, 1));
  EngCharRecogSeg(&ctx_, &items_[0]);
  items_[1] = items_[0];
  items_[0].box.right = static_cast<i16>(bad);
  items_[1].box.left = static_cast<i16>(bad);
  items_[0].code[0] = 'x';
  items_[1].code[0] = 'y';
  items_[0].conf = items_[1].conf = 100;
  ctx_.count = 2;
  MendCuts(&ctx_, whole);
  EXPECT_EQ(Codes(), "xy");
  Prepare(TouchingText("n", 30, 0));
  EngCharRecogSeg(&ctx_, &items_[0]);
  MendCuts(&ctx_, items_[0]);
  EXPECT_EQ(Codes(), "n");
}

}  // namespace
