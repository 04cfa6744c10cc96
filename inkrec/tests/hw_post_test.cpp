/*
 * Checks the rules that reorder, insert, drop and fold candidates after recognition, and the step
 * that scales ink into a frame. Tests write candidates as code and distance pairs; Pack turns them
 * into 32-bit values, the function under test changes them in place, and Unpack reads them back
 * for comparison. Post and Sized wrap the two rule sets that also look at ink, and build the
 * strokes and the model or writing area that each call needs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/hw_ink_writer.h"
#include "support/hw_model_writer.h"
#include "template/hw_post.h"
#include "template/hw_stages.h"

namespace {

constexpr u32 kAny = 0xFFFFFFFFu;
constexpr u32 kDotMode = 0x2000;
constexpr u32 kCommaMode = 0x800;

struct Entry {
  u16 code;
  u16 distance;
  bool operator==(const Entry&) const = default;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// Entry.
void PrintTo(const Entry& e, std::ostream* os) {
  *os << "{0x" << std::hex << e.code << std::dec << ", " << e.distance << "}";
}

std::vector<HWXCandidate> Pack(const std::vector<Entry>& entries) {
  std::vector<HWXCandidate> c;
  // The distance fills the high 16 bits and the code the low 16, so {'c', 9} becomes 0x00090063.
  // The cast comes first because a u16 is promoted to signed int, where a distance of 0x8000 or
  // more would reach the sign bit.
  for (const Entry& e : entries) c.push_back((static_cast<u32>(e.distance) << 16) | e.code);
  return c;
}

// Reads just the first n entries, since post-processing can return fewer than it was given; n must
// not exceed the size of c.
std::vector<Entry> Unpack(const std::vector<HWXCandidate>& c, i32 n) {
  std::vector<Entry> e;
  for (i32 i = 0; i < n; ++i)
    e.push_back({HWCandCode(c[static_cast<size_t>(i)]), HWCandDistance(c[static_cast<size_t>(i)])});
  return e;
}

// Codes listed with distances 10, 20, 30, ...
std::vector<Entry> Ranked(const std::vector<u16>& codes) {
  std::vector<Entry> e;
  for (size_t i = 0; i < codes.size(); ++i) e.push_back({codes[i], static_cast<u16>(10 * (i + 1))});
  return e;
}

// Runs post-processing on a model whose special rows tie '.' to kDotMode and ',' to kCommaMode, so
// a case switches either mark on through mode alone. The returned count decides how many entries
// come back, which makes removals visible.
std::vector<Entry> Post(const std::vector<HWStroke>& strokes, const std::vector<Entry>& entries, u32 mode) {
  HWModelWriter w;
  w.SpecialRows({{'.', kDotMode, kAny}, {',', kCommaMode, kAny}});
  const std::vector<u8> blob = w.Build();
  HWTemplateModel model{};
  EXPECT_EQ(HWX_OpenModel(blob.data(), static_cast<u32>(blob.size()), &model), 0);
  const std::vector<u16> ink = HWInkOf(strokes);
  std::vector<HWXCandidate> c = Pack(entries);
  // Allocated as u32 and passed as bytes, which gives the 256-byte work area four-byte alignment.
  std::vector<u32> scratch(64, 0);
  const i32 n = HWX_PostProcess(ink.data(), nullptr, c.data(), static_cast<i32>(c.size()), &model, mode, 0,
                                reinterpret_cast<u8*>(scratch.data()));
  return Unpack(c, n);
}

const HWStroke kSmallRound = HWPolyline({{100, 100}, {109, 100}, {109, 109}, {100, 109}, {100, 100}}, 3);
const HWStroke kTall = HWLine(100, 50, 100, 150, 11);

// A promoted code takes the distance just below the former first one, 10 - 1 = 9, and its old
// entry disappears: the full stop at 30 comes back at 9 while 0x8 keeps 40. A code that was absent
// goes in front and pushes the last entry off, so the length stays the same. The 'l' case differs:
// 'l' takes the first distance itself and 'i' keeps 10 as well.
TEST(HWPostRules, ReorderForFewStrokesAndOddSizes) {
  struct Case {
    const char* what;
    std::vector<HWStroke> strokes;
    std::vector<Entry> entries;
    u32 mode;
    std::vector<Entry> want;
  } cases[] = {
      {"a small round 'o' is the ideographic full stop",
       {kSmallRound},
       Ranked({'o', 'O', 0x3002, 0x8}),
       0,
       {{0x3002, 9}, {'o', 10}, {'O', 20}, {0x8, 40}}},
      {"a backspace first on ink twice as wide as tall goes",
       {HWLine(200, 100, 0, 200, 5)},
       Ranked({8, 'a', 'b'}),
       0,
       {{'a', 20}, {'b', 30}}},
      {"three times as wide it stays", {HWLine(299, 100, 0, 199, 5)}, Ranked({8, 'a'}), 0, Ranked({8, 'a'})},
      {"a space first on two strokes goes",
       {HWLine(0, 0, 60, 0, 3), HWLine(0, 20, 60, 20, 3)},
       Ranked({32, 'a'}),
       0,
       {{'a', 20}}},
      {"a tall 'i' lets 'l' come first with the former first distance",
       {kTall},
       Ranked({'i', 'j', 'l', 'k'}),
       0,
       {{'l', 10}, {'i', 10}, {'j', 20}, {'k', 40}}},
      {"a rare top gets its look-alike inserted",
       {kTall},
       Ranked({0x5345, 'a', 'b'}),
       0,
       {{0x5DDE, 9}, {0x5345, 10}, {'a', 20}}},
      {"a rare top whose look-alike is too far stays",
       {kTall},
       Ranked({0x8012, 'a', 'b', 0x6765}),
       0,
       Ranked({0x8012, 'a', 'b', 0x6765})},
      {"a wide '1' is a slash",
       {HWLine(0, 100, 100, 90, 5)},
       Ranked({'1', 'x', '/'}),
       0,
       {{'/', 9}, {'1', 10}, {'x', 20}}},
      {"a two-stroke comma is a semicolon",
       {HWLine(0, 0, 0, 5, 3), HWLine(0, 30, 0, 50, 3)},
       Ranked({',', ';', 0xFF1B}),
       0,
       {{0xFF1B, 9}, {',', 10}, {';', 20}}},
      {"a tiny stroke with '.' on is forced to the dot",
       {HWLine(0, 0, 5, 5, 3)},
       Ranked({'a', 'b', 'c'}),
       kDotMode,
       {{'.', 9}, {'a', 10}, {'b', 20}}},
      {"with '.' off the dot is only moved when present",
       {HWLine(0, 0, 5, 5, 3)},
       Ranked({'a', 'b', '.'}),
       0,
       {{'.', 9}, {'a', 10}, {'b', 20}}},
      {"a short slash with ',' on is forced to the comma",
       {HWLine(0, 0, 10, 25, 3)},
       Ranked({'/', 'a'}),
       kCommaMode,
       {{',', 9}, {'/', 10}}},
      {"a mark over a stroke four times its size is a question mark",
       {HWLine(0, 0, 0, 40, 5), HWLine(0, 50, 0, 52, 2)},
       Ranked({'7', 'a', '?'}),
       0,
       {{'?', 9}, {'7', 10}, {'a', 20}}},
      {"one candidate is left alone", {kSmallRound}, Ranked({'o'}), 0, Ranked({'o'})},
  };
  for (const Case& c : cases) EXPECT_EQ(Post(c.strokes, c.entries, c.mode), c.want) << c.what;
}

// After a move the first distance is one less than that of the entry now behind it, but not below
// zero. Moving 'c' before 'a' at 10 gives 9; with 'a' already first, the entry behind is 'b' at
// 20, so 'a' goes from 10 to 19.
TEST(HWPostRules, MovingACodeToTheFront) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    u16 code;
    // limit is how many places are searched: 'c' in the third place is found with 3 and missed
    // with 2. force inserts a code the search missed, and changed is the expected return value.
    i32 limit, force, changed;
    std::vector<Entry> want;
  } cases[] = {
      {"a present code takes the first place", Ranked({'a', 'b', 'c'}), 'c', 3, 0, 1, {{'c', 9}, {'a', 10}, {'b', 20}}},
      {"beyond the limit it stays", Ranked({'a', 'b', 'c'}), 'c', 2, 0, 0, Ranked({'a', 'b', 'c'})},
      {"forced on a full list the last falls off",
       Ranked({'a', 'b', 'c'}),
       'z',
       3,
       1,
       1,
       {{'z', 9}, {'a', 10}, {'b', 20}}},
      {"a zero distance behind keeps the first distance", {{'a', 0}, {'b', 0}}, 'b', 2, 0, 1, {{'b', 0}, {'a', 0}}},
      {"already first counts as a change", Ranked({'a', 'b'}), 'a', 2, 0, 1, {{'a', 19}, {'b', 20}}},
      {"a list of one is left alone", Ranked({'a'}), 'b', 2, 1, 0, Ranked({'a'})},
  };
  for (const Case& c : cases) {
    std::vector<HWXCandidate> e = Pack(c.entries);
    EXPECT_EQ(HWX_MoveToFront(e.data(), c.code, c.limit, static_cast<i32>(e.size()), c.force), c.changed) << c.what;
    EXPECT_EQ(Unpack(e, static_cast<i32>(e.size())), c.want) << c.what;
  }
  EXPECT_EQ(HWX_MoveToFront(nullptr, 'a', 3, 3, 1), 0);
}

TEST(HWPostRules, HebrewLettersWhenTheirCodeIsOn) {
  std::vector<HWXCandidate> e = Pack(Ranked({')', 'a', 0x05D3, 0x05D0}));
  EXPECT_EQ(HWX_ChangeHebrew(e.data(), 4, 1, 10, 10), 1);
  EXPECT_EQ(HWCandCode(e[0]), 0x05D3);
  e = Pack(Ranked({'7', 'a', 'b', 'c', 'd', 0x05E8}));
  EXPECT_EQ(HWX_ChangeHebrew(e.data(), 6, 1, 10, 10), 0) << "beyond the first five";
}

// Codes after the size rules for ink in the area box {0, 0, 100, 100}.
std::vector<u16> Sized(const std::vector<HWStroke>& strokes, const std::vector<u16>& codes, bool withArea = true) {
  i16 area[4] = {0, 0, 100, 100};
  const HWXContext context{0, 0, 10, 0, nullptr, nullptr, withArea ? area : nullptr};
  const std::vector<u16> ink = HWInkOf(strokes);
  std::vector<HWXCandidate> c = Pack(Ranked(codes));
  // Size rules may change the order but not the number of candidates.
  EXPECT_EQ(HWX_ApplySizeRules(&context, ink.data(), c.data(), static_cast<i32>(c.size())), static_cast<i32>(c.size()));
  std::vector<u16> out;
  for (const HWXCandidate e : c) out.push_back(HWCandCode(e));
  return out;
}

// Size and place are both judged against the 100 by 100 box. The same 10 by 10 stroke turns 'o'
// into 0x309C at y 10 to 20 but into 0x3002 at y 70 to 80. In the backslash case both alternatives
// end up before '.', in the order that two moves to the front would give, the backslash first and
// then 0x30FD.
TEST(HWSizeRules, TheWritingAreaDecidesBySizeAndPlace) {
  const HWStroke tall = HWLine(50, 10, 52, 60, 5);
  const std::vector<HWStroke> fiveStrokes(5, HWLine(10, 10, 12, 20, 2));
  struct Case {
    const char* what;
    std::vector<HWStroke> strokes;
    std::vector<u16> codes;
    std::vector<u16> want;
  } cases[] = {
      {"a tall full stop is an 'o'", {tall}, {0x3002, 'x', 'o'}, {'o', 0x3002, 'x'}},
      {"a small high 'o' is the handakuten", {HWLine(40, 10, 50, 20, 3)}, {'o', 'x', 0x309C}, {0x309C, 'o', 'x'}},
      {"a small low 'o' is the full stop", {HWLine(40, 70, 50, 80, 3)}, {'o', 0x3002}, {0x3002, 'o'}},
      {"a short 'C' is small", {HWLine(10, 40, 30, 60, 3)}, {'C', 'x', 'c'}, {'c', 'C', 'x'}},
      {"a tall 'c' is a capital", {tall}, {'c', 'C'}, {'C', 'c'}},
      {"a short high 'P' is small", {HWLine(10, 10, 12, 40, 3)}, {'P', 'p'}, {'p', 'P'}},
      {"a tall small katakana is its large form", {tall}, {0x30C3, 'x', 0x30C4}, {0x30C4, 0x30C3, 'x'}},
      {"a small large kana is its small form", {HWLine(10, 10, 20, 20, 3)}, {0x3064, 0x3063}, {0x3063, 0x3064}},
      {"a long middle dash is the ideograph one", {HWLine(10, 50, 80, 50, 5)}, {'-', 'x', 0x4E00}, {0x4E00, '-', 'x'}},
      {"a low dash is the underscore", {HWLine(10, 90, 30, 90, 5)}, {'-', '_'}, {'_', '-'}},
      {"a high comma is an apostrophe", {HWLine(10, 10, 12, 20, 3)}, {',', 'x', 0x27}, {0x27, ',', 'x'}},
      {"a tall dot is a backslash or ヽ", {tall}, {'.', '\\', 0x30FD}, {0x30FD, '\\', '.'}},
      {"a high short dot is the grave accent", {HWLine(10, 10, 11, 20, 2)}, {'.', 0x60}, {0x60, '.'}},
      {"more than four strokes are left alone", fiveStrokes, {0x3002, 'o'}, {0x3002, 'o'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Sized(c.strokes, c.codes), c.want) << c.what;
  EXPECT_EQ(Sized({tall}, {0x3002, 'o'}, false), (std::vector<u16>{0x3002, 'o'})) << "no writing area";
}

HWXContext FoldContext(const HWTemplateModel* model, u32 mode) {
  return HWXContext{0, mode, 10, 0, nullptr, model, nullptr};
}

// Folding rewrites codes in place, keeps equal results once and puts a zero behind a shortened
// list. With both case bits on, 'a' becomes 'A', the second 'A' is dropped, 'b' becomes 'B', and
// three codes remain. Full width turns '!' from 0x21 into 0xFF01 by adding 0xFEE0, and it merges
// with the one already listed; the space and 0xA5 have targets of their own.
TEST(HWFold, CaseAndWidthFoldingKeepEqualCodesOnce) {
  HWModelWriter w;
  w.SpecialRows({{0x63, 0x20000000, kAny}, {0x43, 0x40000000, kAny}, {0xFF26, 0x80000000, kAny}});
  const std::vector<u8> blob = w.Build();
  HWTemplateModel model{};
  ASSERT_EQ(HWX_OpenModel(blob.data(), static_cast<u32>(blob.size()), &model), 0);
  struct Case {
    const char* what;
    u32 mode;
    std::vector<u32> codes;
    std::vector<u32> want;
  } cases[] = {
      {"both case foldings on: capitals win and 'a' merges into 'A'",
       0x60000000,
       {'a', 'A', 'b', '1'},
       {'A', 'B', '1', 0}},
      {"small letters", 0x20000000, {'Q', 'q', 'x'}, {'q', 'x', 0}},
      {"full width", 0x80000000, {'!', ' ', 0xFF01, 0xA5, 0x4E00}, {0xFF01, 0x3000, 0xFFE5, 0x4E00, 0}},
      {"nothing on", 0x1, {'a', 'A'}, {'a', 'A'}},
  };
  for (const Case& c : cases) {
    std::vector<u32> e = c.codes;
    const HWXContext context = FoldContext(&model, c.mode);
    const i32 n = HWX_FoldCaseWidth(e.data(), static_cast<i32>(e.size()), &context);
    // A trailing zero in want is the terminator, not a code, so four slots ending in 0 mean an
    // expected count of three.
    EXPECT_EQ(n, static_cast<i32>(c.want.size()) - (c.want.back() == 0 ? 1 : 0)) << c.what;
    e.resize(c.want.size());
    EXPECT_EQ(e, c.want) << c.what;
  }
}

TEST(HWCopyInk, EveryInkIsScaledToSpanTheFrame) {
  const std::vector<u16> ink = HWInkOf({HWLine(1000, 1000, 1599, 1599, 4)});
  std::vector<u16> out(64, 0);
  // The centre of the frame is 127 and the longer side reaches 126 to either side of it. Each
  // output point takes two values, x then y, and the result counts points, marks included.
  const i32 n = HWX_CopyInkToFrame(out.data(), ink.data(), -1, 16, 255);
  EXPECT_EQ(n, 6) << "four points, the pen-up that closes them, the end point";
  EXPECT_EQ(out[0], 1);  // 127 - 126: the larger side spans 1..253
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[2], 85);  // 127 + 252 (2398 - 2599) / 1198
  // 127 + 252 (2798 - 2599) / 1198 is 127 + 41.86, cut to 168; the fraction is dropped towards
  // zero, as it is below the centre.
  EXPECT_EQ(out[4], 168);
  EXPECT_EQ(out[6], 253);
  EXPECT_EQ(out[8], 0xFFFF);
  EXPECT_EQ(out[10], 0xFFFF);
  EXPECT_EQ(out[11], 0xFFFF);

  const std::vector<u16> small = HWInkOf({HWLine(3, 4, 30, 40, 2)});
  EXPECT_EQ(HWX_CopyInkToFrame(out.data(), small.data(), -1, 16, 255), 4);
  // x runs from 3 to 30 and y from 4 to 40, so the height of 36 sets the scale for both: 127 + 252
  // (6 - 33) / 72 is 127 - 94.5, cut to 33.
  EXPECT_EQ(out[0], 33) << "small ink is scaled up, centred on the shorter side";
  EXPECT_EQ(out[1], 1);
  const std::vector<u16> copy(out.begin(), out.begin() + 8);
  for (const i32 k : {2, 7}) {
    const std::vector<u16> larger = HWInkOf({HWLine(3 * k, 4 * k, 30 * k, 40 * k, 2)});
    EXPECT_EQ(HWX_CopyInkToFrame(out.data(), larger.data(), -1, 16, 255), 4);
    EXPECT_EQ(std::vector<u16>(out.begin(), out.begin() + 8), copy) << "the same ink " << k << " times larger";
  }
  const std::vector<u16> many = HWInkOf({HWLine(0, 0, 100, 100, 40)});
  EXPECT_EQ(HWX_CopyInkToFrame(out.data(), many.data(), -1, 16, 255), 16) << "at most maxPoints, end included";
  // Of the 40 points 14 fit, as places 14 and 15 go to the pen-up and the end point.
  EXPECT_EQ(out[2 * 14], 0xFFFF);
  const std::vector<u16> none = {0xFFFF, 0, 0xFFFF, 0xFFFF};
  EXPECT_EQ(HWX_CopyInkToFrame(out.data(), none.data(), -1, 16, 255), 0);
}

}  // namespace
