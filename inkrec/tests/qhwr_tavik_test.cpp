/*
 * Pins the wrapper that turns API modes, ink and user sets into the stroke-model engine's own
 * structures and turns its candidates back into strings. The early tests call the conversions
 * directly, the later ones go through the M and QHWR calls. Much of the outcome lands in shared
 * globals such as _zelRC and _zelInk, so a check on them speaks for the latest call and has to
 * come before the next one. The tests that depend on whether an engine exists begin with
 * QHWRClose, since that state outlives a single test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "driver/entry_answers.h"
#include "driver/zel_entry.h"
#include "engine/rel/source/wrapper/extramodule.h"
#include "engine/rel/source/wrapper/qhwr_tavik.h"

namespace {

struct Words {
  u32 rec;
  u32 mix;
};

// Returns copies of both words, because the next conversion overwrites the globals. out and
// reserved1 start with junk, so the checks fail unless ConvertTavikMode writes the first and
// clears the second.
Words Convert(std::vector<QHWRMode> modes) {
  u32 out = 0xDEAD;
  _zelRC.reserved1 = 7;
  EXPECT_EQ(ConvertTavikMode(modes.data(), &out, static_cast<i32>(modes.size())), 0u);
  EXPECT_EQ(out, _zelRC.nRecMode);
  EXPECT_EQ(_zelRC.reserved1, 0u);
  return {_zelRC.nRecMode, _zelRC.nMixMode};
}

// Each row has bit 0x8 in rec, with language and type bits ORed onto it. Type 0x4 adds 0x40 and
// type 0x8 adds 0x80, so {0, 0xC} gives 0x8 | 0x40 | 0x80 = 0xC8. Some rows answer in mix instead,
// and for 131 the type decides: 0x40000 sets mix 0x2, type 0 sets rec 0x2000000.
TEST(TavikMode, EveryRowOfTheLanguageTable) {
  struct Case {
    i32 lang;
    i32 type;
    u32 rec;
    u32 mix;
  } cases[] = {
      {0, 0x4 | 0x8, 0xC8, 0},  {150, 0x4, 0x48, 0},          {0, 0, 0x8, 0},
      {101, 0x100, 0x28, 0},    {101, 0x200, 0x18, 0},        {101, 0x80000, 0x20000018, 0},
      {101, 0x400, 0x9, 0},     {101, 0x1000, 0x10000008, 0}, {101, 0x800, 0x1000008, 0},
      {101, 0x10, 0x400008, 0}, {101, 0x20, 0x800008, 0},     {101, 0x100 | 0x10, 0x400028, 0},
      {112, 0, 0x4000008, 0},   {113, 0, 0x80000008, 0},      {115, 0, 0x40008, 0},
      {116, 0, 0x200008, 0},    {117, 0, 0x80008, 0},         {118, 0, 0x4008, 0},
      {119, 0, 0x8008, 0},      {122, 0, 0x8, 0x4},           {127, 0, 0x408, 0},
      {129, 0, 0x20008, 0},     {130, 0, 0x108, 0},           {131, 0x40000, 0x8, 0x2},
      {131, 0, 0x2000008, 0},   {132, 0, 0x208, 0},           {133, 0, 0x808, 0},
      {134, 0, 0x8, 0x1},       {136, 0, 0x4308, 0},          {137, 0, 0x100008, 0},
      {138, 0, 0x10008, 0},     {151, 0, 0x8, 0x400},         {7, 0x8, 0x88, 0},
      {120, 0x4, 0x48, 0},      {104, 0xC, 0xC8, 0},
  };
  for (const auto& c : cases) {
    const Words w = Convert({{c.lang, c.type}});
    EXPECT_EQ(w.rec, c.rec) << c.lang << " " << std::hex << c.type;
    EXPECT_EQ(w.mix, c.mix) << c.lang << " " << std::hex << c.type;
  }
  // Several modes merge by OR: 0x108 | 0x208 | 0x48 = 0x348.
  const Words both = Convert({{130, 0}, {132, 0}, {0, 4}});
  EXPECT_EQ(both.rec, 0x348u);
  // A count of 0 is accepted even with a null array and replaces the 5 with 0, without the 0x8
  // that a mode brings. A null array with a count of 1 answers 3.
  u32 out = 5;
  EXPECT_EQ(ConvertTavikMode(nullptr, &out, 0), 0u);
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(ConvertTavikMode(nullptr, &out, 1), 3u);
}

// Language id k of the first mask sits on bit k - 1, so that Vietnamese
// (id 30) and the readers' bit 29 agree; id 16 takes bit 30, bit 15 is nobody's.
TEST(TavikMode, LanguageIdsOnMaskBits) {
  // The second mask starts over at id 32: 32 is bit 0 and 53 is bit 53 - 32 = 21. Ids 31 and 54
  // fill all 31 low bits of their mask, while 55 and 200 set nothing in either.
  struct Case {
    i32 id;
    u32 lang1;
    u32 lang2;
  } cases[] = {
      {1, 0x1, 0},         {15, 0x4000, 0},     {16, 0x40000000, 0}, {22, 1u << 21, 0}, {23, 1u << 22, 0},
      {29, 1u << 28, 0},   {30, 0x20000000, 0}, {31, 0x7FFFFFFF, 0}, {32, 0, 0x1},      {53, 0, 0x200000},
      {54, 0, 0x7FFFFFFF}, {55, 0, 0},          {200, 0, 0},
  };
  for (const auto& c : cases) {
    Convert({{c.id, 0}});
    EXPECT_EQ(_zelRC.nEuroLang1, c.lang1) << c.id;
    EXPECT_EQ(_zelRC.nEuroLang2, c.lang2) << c.id;
  }
  // Bits 0x40 and 0x80 come from types 0x4 and 0x8, so a mode of type 0 must leave both clear. The
  // next check reads the globals this call filled.
  EXPECT_EQ(Convert({{30, 0}}).rec & 0xC0, 0u);
  EXPECT_EQ(_zelRC.nEuroLang1 & kEuroLang1Vietnamese, kEuroLang1Vietnamese);
  // Each first-mask language has a bit of its own.
  u32 seen = 0;
  for (u32 id = 1; id <= 30; ++id) {
    EXPECT_EQ(seen & _EuroLang1Tbl[id - 1].bits, 0u) << id;
    seen |= _EuroLang1Tbl[id - 1].bits;
  }
  // Thirty ids and thirty set bits: 0 to 14 and 16 to 30.
  EXPECT_EQ(seen, 0x7FFF7FFFu);
}

// Builds a point list in the API's form: {-1, 0} ends a stroke and {-1, -1} ends the ink. Convert
// appends the ink's end to slots itself, so call it once, after the last point. The target is
// filled with 0x55 first, so that a field the conversion skips does not pass for a zero.
struct ApiInk {
  std::vector<InkPoint> slots;
  ApiInk& Points(std::initializer_list<InkPoint> p) {
    slots.insert(slots.end(), p);
    return *this;
  }
  ApiInk& End() { return Points({{-1, 0}}); }
  ZelInk Convert() {
    slots.push_back({-1, -1});
    static ZelInk z;
    std::memset(&z, 0x55, sizeof z);
    EXPECT_EQ(ConvertInkToZelInk(slots.data(), &z), 0u);
    return z;
  }
};

// Stroke ends take no place in points: (9, 9) sits in slot 5 of the input, behind one end, and
// lands at index 4. The points of the open last stroke are stored, yet nPoints stays at 3.
TEST(TavikInk, ApiInkToZelInk) {
  ZelInk z = ApiInk().Points({{1, 2}, {3, 4}, {5, 6}}).End().Points({{7, 8}, {9, 9}}).Convert();
  EXPECT_EQ(z.nStrokes, 1) << "an unterminated last stroke is not counted";
  EXPECT_EQ(z.nPoints, 3);
  EXPECT_EQ(z.strokeStart[1], 3);
  EXPECT_EQ(z.points[4].x, 9);
  z = ApiInk().End().Points({{1, 1}}).End().End().Convert();
  EXPECT_EQ(z.nStrokes, 2) << "slot 0's end is ignored, a double end makes an empty stroke";
  EXPECT_EQ(z.strokeStart[2], 1);
  // Too much ink is cut, not refused: 100 one-point strokes come out as 98 strokes with 98 points,
  // and the 2590 points further down as 2500, while the conversion still answers 0.
  ApiInk many;
  for (int s = 0; s < 100; ++s) many.Points({{static_cast<i16>(s), 0}}).End();
  z = many.Convert();
  EXPECT_EQ(z.nStrokes, 98);
  EXPECT_EQ(z.nPoints, 98);
  ApiInk full;
  for (int i = 0; i < 2590; ++i) full.Points({{1, 1}});
  z = full.End().Convert();
  EXPECT_EQ(z.nPoints, 2500);
  EXPECT_EQ(ConvertInkToZelInk(nullptr, &z), 2u);
  EXPECT_EQ(ConvertInkToZelInk(full.slots.data(), nullptr), 2u);
}

// String k takes candidate k of each position and ends with a 0, so the strings lie back to back
// in out. count goes in as the number asked for and comes back as the number written: 10 asked, 3
// given from positions with 5 and 3 candidates.
TEST(TavikResult, SentenceStringsTakeOneCandidatePerPosition) {
  static RCRESULT pos[3];
  std::memset(pos, 0, sizeof pos);
  pos[0].nCand = 5;
  pos[1].nCand = 3;
  for (int k = 0; k < 5; ++k) {
    pos[0].cand[k].code = static_cast<u16>('a' + k);
    pos[1].cand[k].code = static_cast<u16>('A' + k);
  }
  u16 out[64] = {};
  i32 count = 10;
  WriteSentenceStrings(pos, 2, out, &count);
  EXPECT_EQ(count, 3);
  const u16 want[] = {'a', 'A', 0, 'b', 'B', 0, 'c', 'C', 0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(out[i], want[i]) << i;
  // A code 0 ends its string early.
  pos[1].cand[0].code = 0;
  count = 1;
  WriteSentenceStrings(pos, 2, out, &count);
  EXPECT_EQ(out[0], 'a');
  EXPECT_EQ(out[1], 0);
  count = 4;
  WriteSentenceStrings(pos, 0, out, &count);
  EXPECT_EQ(count, 0);
}

// The strings WriteSentenceStrings writes from n positions, count asked.
std::vector<std::u16string> SentenceStrings(const RCRESULT* pos, i32 n, i32 count) {
  // Room for kMaxCands strings of kMaxCands codes and a terminator each, so neither n nor count
  // may exceed kMaxCands.
  u16 out[kMaxCands * (kMaxCands + 1)] = {};
  WriteSentenceStrings(pos, n, out, &count);
  std::vector<std::u16string> strings;
  const u16* p = out;
  // count now holds the number written. The inner loop stops on a terminator, and ++p steps over
  // it to the next string.
  for (i32 k = 0; k < count; ++k, ++p) {
    std::u16string s;
    while (*p != 0) s += static_cast<char16_t>(*p++);
    strings.push_back(s);
  }
  return strings;
}

// A run-on line's positions are 20 slots long, the places no reading filled
// holding the empty-slot code: a string through such a place is left out,
// and so is a string that repeats an earlier one; the strings after them
// still count.
TEST(TavikResult, LineReadingsLeaveOutEmptySlotsAndRepeats) {
  static RCRESULT pos[2];
  // Slot k gets the letter k places after 'a' or 'A', so a string shows which slot it came from.
  const auto fill = [](std::initializer_list<int> first, std::initializer_list<int> second) {
    std::memset(pos, 0, sizeof pos);
    for (RCRESULT& r : pos) {
      r.nCand = kMaxCands;
      for (CandEntry& c : r.cand) c = {kEmptyCode, kNoMatchDist, 0, {0, 0, 0, 0}};
    }
    for (int k : first) pos[0].cand[k].code = static_cast<u16>('a' + k);
    for (int k : second) pos[1].cand[k].code = static_cast<u16>('A' + k);
  };
  using Strings = std::vector<std::u16string>;
  // KeepLineReadings changes pos, so each case below fills the positions afresh.
  const auto kept = [](i32 n, i32 count) {
    const i32 strings = KeepLineReadings(pos, n);
    EXPECT_EQ(pos[0].nCand, strings);
    return SentenceStrings(pos, n, count);
  };
  // Slot 2 of the first position is empty, so cC drops out and dD moves up to third place.
  fill({0, 1, 3}, {0, 1, 2, 3});
  EXPECT_EQ(kept(2, 3), (Strings{u"aA", u"bB", u"dD"}));
  fill({0, 1, 3}, {0, 1, 2, 3});
  EXPECT_EQ(kept(2, 2), (Strings{u"aA", u"bB"}));
  fill({0, 1, 3}, {0, 1, 2, 3});
  EXPECT_EQ(kept(1, 20), (Strings{u"a", u"b", u"d"}));
  fill({}, {0, 1, 2, 3});
  EXPECT_EQ(kept(2, 5), Strings{});
  // Two cuts of the ink that read alike give one string, in the first one's place.
  fill({0, 1, 2, 3}, {0, 1, 2, 3});
  // Slot 2 now repeats aA and goes. Slot 3 reads b and then a code 0, which ends the string early
  // but is not the empty-slot code, so b stays as a reading distinct from bB.
  pos[0].cand[2].code = 'a';
  pos[1].cand[2].code = 'A';
  pos[0].cand[3].code = 'b';
  pos[1].cand[3].code = 0;
  EXPECT_EQ(kept(2, 20), (Strings{u"aA", u"bB", u"b"}));
}

// nCand is unsigned but judged as signed: -2 is stored as 0xFFFE and becomes 1, where an unsigned
// reading would give 20.
TEST(TavikResult, CandidateCountIsClampedAsASignedValue) {
  RCCONTEXT ctx{};
  struct Case {
    i32 requested;
    u16 want;
  } cases[] = {{-2, 1}, {0, 0}, {5, 5}, {20, 20}, {21, 20}, {0x7FFF, 20}};
  for (const auto& c : cases) {
    ctx.nCand = static_cast<u16>(c.requested & 0xFFFF);
    ClampCandCount(&ctx);
    EXPECT_EQ(ctx.nCand, c.want) << c.requested;
  }
}

// The character set is kept in Windows-1252 codes, so 0x20AC becomes 0x80 and 0x0178 becomes 0x9F,
// while the vowel set keeps 0x20AC as given.
TEST(TavikWrapper, UserSetsAndStates) {
  const u16 codes[] = {0x20AC, 'A', 0x0178};
  ASSERT_EQ(MSetUserCharSet(codes, 3), 0u);
  EXPECT_EQ(_nUserCharSet, 3);
  EXPECT_EQ(_pwUserCharSet[0], 0x80);
  EXPECT_EQ(_pwUserCharSet[1], 'A');
  EXPECT_EQ(_pwUserCharSet[2], 0x9F);
  u16 many[51] = {};
  EXPECT_EQ(MSetUserCharSet(many, 51), 4u);
  EXPECT_EQ(_nUserCharSet, 3) << "a refused set leaves the old one";
  EXPECT_EQ(MFreeUserCharSet(), 0u);
  EXPECT_EQ(_nUserCharSet, 0);
  ASSERT_EQ(MSetUserVowelCharSet(codes, 1), 0u);
  EXPECT_EQ(_pwUserVowelCharSet[0], 0x20AC);
  EXPECT_EQ(MFreeUserVowelCharSet(), 0u);
  u32 state = 77;
  EXPECT_EQ(MSetUnistrokeState(&state), 0u);
  // Cleared so that the 77 can only come from the Get call.
  state = 0;
  EXPECT_EQ(MGetUnistrokeState(&state), 0u);
  EXPECT_EQ(state, 77u);
  EXPECT_EQ(MSetUnistrokeState(nullptr), 0x10000002u);
  EXPECT_EQ(MSetRecogMode(nullptr, 1), 0x10000002u);
  // Zero modes are refused here, though ConvertTavikMode itself accepts them.
  const QHWRMode m{0, 0xC};
  EXPECT_EQ(MSetRecogMode(&m, 0), 0x10000006u);
  EXPECT_EQ(MSetRecogMode(&m, 1), 0u);
  EXPECT_EQ(_recomode, 0xC8u);
  i32 type = 0, count = 1;
  EXPECT_EQ(MRecognize(nullptr, &type, &count), 0x10000002u);
  u16 result[4] = {};
  // Both calls leave the second argument null; the missing count is what gets refused.
  EXPECT_EQ(PostSingleRecoByTavik(result, nullptr, nullptr, 1, &_zelInk), 0x10000002u);
  EXPECT_EQ(PostSingleRecoByTavik(result, nullptr, &count, 1, &_zelInk), 0u);
}

// The leak checker at exit catches a set that Create forgets without freeing.
TEST(TavikWrapper, SetsGivenWithoutAnEngineAreFreedByCreate) {
  // Closing first makes the sets arrive while no engine exists.
  QHWRClose();
  const u16 codes[] = {'a', 'b'};
  ASSERT_EQ(QHWRSetUserCharSet(codes, 2), 0u);
  ASSERT_EQ(QHWRSetUserVowelCharSet(codes, 2), 0u);
  ASSERT_EQ(QHWRCreate(), 0u);
  EXPECT_EQ(_pwUserCharSet, nullptr);
  EXPECT_EQ(_nUserCharSet, 0);
  EXPECT_EQ(_pwUserVowelCharSet, nullptr);
  EXPECT_EQ(_nUserVowelCharSet, 0);
  QHWRClose();
}

// The mode picks the engine: language 0 goes to the stroke-model engine and 104 to the template
// engine, both reading the same stored stroke.
TEST(TavikWrapper, ApiRequestsReachTheChosenEngine) {
  QHWRClose();
  ASSERT_EQ(QHWRCreate(), 0u);
  for (const InkPoint p : {InkPoint{10, 10}, InkPoint{20, 40}, InkPoint{30, 70}}) ASSERT_EQ(QHWRAddPoint(p.x, p.y), 0u);
  ASSERT_EQ(QHWREndStroke(), 0u);
  i32 type = 0, cands = 5;
  QHWRMode latin{0, 0xC};
  // Zeroed so that the stroke count of 1 proves this request converted the ink. The same step
  // before the second request makes its 0 mean untouched.
  std::memset(&_zelInk, 0, sizeof _zelInk);
  ASSERT_EQ(QHWRSetAttribute(&type, &latin, 1, &cands), 0u);
  EXPECT_EQ(_zelRC.nRecMode, 0xC8u);
  u16* result = nullptr;
  EXPECT_EQ(QHWRecognize(&result), 0u) << "the stroke-model engine reads the stroke";
  EXPECT_EQ(_zelInk.nStrokes, 1) << "the stroke-model wrapper converted the ink";
  EXPECT_EQ(_zelInk.points[2].y, 70);
  EXPECT_EQ(_zelRC.nCand, 5);
  QHWRMode chinese{104, 0};
  std::memset(&_zelInk, 0, sizeof _zelInk);
  ASSERT_EQ(QHWRSetAttribute(&type, &chinese, 1, &cands), 0u);
  EXPECT_EQ(QHWRecognize(&result), 0u) << "the template engine reads the stroke";
  EXPECT_EQ(_zelInk.nStrokes, 0) << "the template engine's request leaves the stroke-model ink alone";
  // Writing area 0..100 and size rate 40: 60 units of height are large.
  EXPECT_EQ(IsLargeInk(), 1);
  // Recognition has left the ink in place, so it is this call that turns the answer to 0.
  QHWRInkClear();
  EXPECT_EQ(IsLargeInk(), 0);
  QHWRClose();
}

}  // namespace
