/*
 * Runs the template matcher on hand-built tables whose points are the drawn ink's own features
 * moved by a known offset, so expected distances can be worked out by hand. Character turns ink
 * into stroke features, and Match packs the templates and searches the section for that stroke
 * count. Later tests cover validation, lookup and replacement of the tables themselves. The ranked
 * lists, the user character set and the installed tables are global, so a test that changes the
 * set or a table restores it before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/char_class.h"
#include "core/model_table.h"
#include "core/model_table_seam.h"
#include "core/resample.h"
#include "core/template_match.h"
#include "core/template_tables.h"
#include "core/top20.h"
#include "support/ink_fixture.h"
#include "support/table_builder.h"

namespace {

RCCONTEXT Mode(u32 rec, u16 nCand = 10) {
  RCCONTEXT c{};
  c.nCand = nCand;
  c.nRecMode = rec;
  return c;
}

// One character end to end: ZelInk -> InkC -> stroke buffer -> features.
struct Character {
  FetStroke f[6];
  int n = 0;
  explicit Character(const ZelInk& z, u32 mode = RM_DIGIT) {
    // These buffers are reused by each construction, so only f and n stay valid once another
    // Character is made.
    static InkC c;
    static CvtData d;
    const RCCONTEXT ctx = Mode(mode);
    EXPECT_EQ(Ink2InkC(&c, &z), 1);
    EXPECT_EQ(Ink2engData(&ctx, &c, &d), 1);
    GetFeature(&d, f);
    n = d.nStrokes;
  }
};

// Runs the matcher over one table's section for the character's stroke count,
// from an odd address so that nothing relies on alignment.
struct Match {
  RCRESULT out{};
  i32 rc = 0;
  // ch.n must be 1 to 6, as it picks the section. Builder and matcher must get the same wide: a
  // narrow record holds code and flags in one byte each, a wide one in two, which moves the stroke
  // blocks from offset 4 to 6.
  Match(const RCCONTEXT& ctx, const Character& ch, const std::vector<Template>& templates, bool wide) {
    const BuiltTable t = BuildTable(templates, wide);
    std::vector<u8> shifted(t.bytes.size() + 1);
    std::memcpy(shifted.data() + 1, t.bytes.data(), t.bytes.size());
    rc =
        newTestLetter(&ctx, 0, ch.f, ch.n, shifted.data() + 1 + t.Offset(ch.n), t.counts[ch.n - 1], &out, wide ? 1 : 0);
  }
};

const Character& Bar() {
  static const Character c(MakeZelInk({Line(100, 100, 100, 300, 30)}));
  return c;
}

// (dx^2 + dy^2) summed over 12 points, plus 6, divided by 12.
int Dist(int dx, int dy) { return (12 * (dx * dx + dy * dy) + 6) / 12; }

// Seven templates shrink to four entries, one per code, nearest first. The flags tell which
// template won: '1' must carry 2, not 4, and '4' must carry 5, not 3.
TEST(TemplateMatch, TopTwentyAndListInExactOrder) {
  const FetStroke& f = Bar().f[0];
  const std::vector<Template> t = {
      {'7', 1, {Shifted(f, 6, 8)}},      // 100
      {'1', 2, {Shifted(f, 1, 2)}},      // 5
      {'4', 3, {Shifted(f, 3, 4)}},      // 25
      {'1', 4, {Shifted(f, 2, 1)}},      // 5 again: the first one stays
      {'4', 5, {Shifted(f, 0, 3)}},      // 9: better, replaces the 25
      {'9', 6, {Shifted(f, 20, 0)}},     // 400
      {'9', 7, {Shifted(f, 20, 0, 0)}},  // preclass refused
  };
  for (bool wide : {false, true}) {
    const Match m(Mode(RM_DIGIT), Bar(), t, wide);
    ASSERT_EQ(m.rc, 1);
    ASSERT_EQ(m.out.nCand, 4);
    const u16 codes[] = {'1', '4', '7', '9'};
    const int dists[] = {Dist(1, 2), Dist(0, 3), Dist(6, 8), Dist(20, 0)};
    const u16 flags[] = {2, 5, 1, 6};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(m.out.cand[i].code, codes[i]);
      EXPECT_EQ(m.out.cand[i].distance, dists[i]);
      EXPECT_EQ(m.out.cand[i].flags, flags[i]);
      EXPECT_EQ(_ucMinModels[i], codes[i]);
      EXPECT_EQ(_unMinDist[i], dists[i]);
      EXPECT_EQ(_cModelInfo[i], flags[i]);
    }
    // Code 5 with distance 5000 marks an unused slot.
    EXPECT_EQ(_ucMinModels[4], 5);
    EXPECT_EQ(_unMinDist[4], 5000);
    EXPECT_EQ(m.out.cand[4].code, 5);
  }
}

// A character's distance is the sum over its strokes, and one refused stroke drops the whole
// template. 'x' would win with distance 0, but its second mask, 0x000F, has bits in only one of
// the four preclass groups.
TEST(TemplateMatch, TwoStrokeTemplatesReadEveryStrokeBlock) {
  const Character plus(MakeZelInk({Line(200, 100, 200, 300, 20), Line(100, 200, 300, 200, 20)}));
  ASSERT_EQ(plus.n, 2);
  const FetStroke* f = plus.f;
  const std::vector<Template> t = {
      {'+', 0x41, {Shifted(f[0], 0, 1), Shifted(f[1], 1, 0)}},          // 1 + 1
      {'t', 0x02, {Shifted(f[0], 0, 2), Shifted(f[1], 3, 0)}},          // 4 + 9
      {'x', 0x00, {Shifted(f[0], 0, 0), Shifted(f[1], 0, 0, 0x000F)}},  // second stroke refused
  };
  const Match m(Mode(RM_LOWER | RM_SYMBOL), plus, t, true);
  ASSERT_EQ(m.out.nCand, 2);
  EXPECT_EQ(m.out.cand[0].code, '+');
  EXPECT_EQ(m.out.cand[0].distance, 2);
  EXPECT_EQ(m.out.cand[0].flags, 0x41);
  EXPECT_EQ(m.out.cand[1].code, 't');
  EXPECT_EQ(m.out.cand[1].distance, 13);
}

// Before penalties the four lie at 576, 576, 1 and 4 (24 * 24 = 576), so 'b' and 'c' come first.
// 'a' and 'n' would tie but for the penalty, which lifts 'n' to 776.
TEST(TemplateMatch, CandidateCountAndPenalties) {
  const FetStroke& f = Bar().f[0];
  const std::vector<Template> t = {
      {'a', 0, {Shifted(f, 0, 24)}},
      {'n', 0, {Shifted(f, 0, 24)}},
      {'b', 0, {Shifted(f, 1, 0)}},
      {'c', 0, {Shifted(f, 2, 0)}},
  };
  // Asked for 2 of 4 codes.
  const Match two(Mode(RM_LOWER, 2), Bar(), t, false);
  EXPECT_EQ(two.out.nCand, 2);
  // Asked for 5, only 4 distinct codes.
  const Match all(Mode(RM_LOWER, 5), Bar(), t, false);
  ASSERT_EQ(all.out.nCand, 4);
  // A straight bar has no y turn: 'n' pays 200, 'a' does not.
  EXPECT_EQ(all.out.cand[2].code, 'a');
  EXPECT_EQ(all.out.cand[2].distance, 576);
  EXPECT_EQ(all.out.cand[3].code, 'n');
  EXPECT_EQ(all.out.cand[3].distance, 776);
}

TEST(TemplateMatch, CaseSharedTemplates) {
  const FetStroke& f = Bar().f[0];
  struct Case {
    const char* name;
    u32 mode;
    u16 code;
    u16 flags;
    // A want of 5 is the empty-slot code: the template gave no candidate.
    u16 want;
  } cases[] = {
      {"upper only maps x to X", RM_UPPER, 'x', 0x80, 'X'},
      {"digits only map O to 0", RM_DIGIT, 'O', 0x80, '0'},
      {"lower only maps 1 to l", RM_LOWER, '1', 0x80, 'l'},
      {"both cases map 0 to o", RM_UPPER | RM_LOWER, '0', 0x80, 'o'},
      {"not shared: skipped", RM_UPPER, 'x', 0x00, 5},
      {"digits only leave A unmapped", RM_DIGIT, 'A', 0x80, 5},
  };
  for (const auto& c : cases) {
    const Match m(Mode(c.mode), Bar(), {{c.code, c.flags, {Shifted(f, 0, 1)}}}, false);
    EXPECT_EQ(m.out.cand[0].code, c.want) << c.name;
  }
  u16 user[] = {'A', 'B'};
  _pwUserCharSet = user;
  _nUserCharSet = 2;
  const Match m(Mode(RM_UPPER), Bar(), {{'x', 0x80, {Shifted(f, 0, 1)}}}, false);
  EXPECT_EQ(m.out.nCand, 0) << "no case-shared mapping with a user set";
  // user is a local array, so the global pointer must be cleared before the test returns.
  _pwUserCharSet = nullptr;
  _nUserCharSet = 0;
}

// Offsets 1, 2 and 3 give distances 1, 4 and 9, which fix the order. RM_UNICODE decides whether
// 0x80 and 0x0A are translated; 0x1A becomes 0x221A either way.
TEST(TemplateMatch, InternalSymbolCodesLeaveAsUnicode) {
  const FetStroke& f = Bar().f[0];
  const std::vector<Template> t = {
      {0x80, 0, {Shifted(f, 0, 1)}}, {0x0A, 0, {Shifted(f, 0, 2)}}, {0x1A, 0, {Shifted(f, 0, 3)}}};
  const Match uni(Mode(RM_SYMBOL | RM_UNICODE), Bar(), t, false);
  ASSERT_EQ(uni.out.nCand, 3);
  EXPECT_EQ(uni.out.cand[0].code, 0x20AC);
  EXPECT_EQ(uni.out.cand[1].code, 0x20A9);
  EXPECT_EQ(uni.out.cand[2].code, 0x221A);
  EXPECT_EQ(_ucMinModels[0], 0x20AC);
  const Match raw(Mode(RM_SYMBOL), Bar(), t, false);
  EXPECT_EQ(raw.out.cand[0].code, 0x80);
  EXPECT_EQ(raw.out.cand[1].code, 0x0A);
  EXPECT_EQ(raw.out.cand[2].code, 0x221A);
}

TEST(TemplateMatch, RefusesStrokeCountsOutsideOneToSix) {
  RCRESULT out{};
  const RCCONTEXT ctx = Mode(RM_DIGIT);
  EXPECT_EQ(newTestLetter(&ctx, 0, Bar().f, 0, nullptr, 0, &out, 0), 0);
  EXPECT_EQ(newTestLetter(&ctx, 0, Bar().f, 7, nullptr, 0, &out, 0), 0);
  // out began zeroed, so 5 in its last slot shows that a refused call still fills the list with
  // empty marks.
  EXPECT_EQ(out.cand[19].code, 5);
}

TEST(TemplateMatch, DistancePieces) {
  FetStroke f[2] = {};
  f[0].nCoord = f[1].nCoord = 24;
  u8 coords[56] = {};
  for (int i = 0; i < 12; ++i) f[0].xy[i] = {3, 4};
  EXPECT_EQ(newGetPrimitiveDist(&f[0], coords, 24), 25);
  EXPECT_EQ(newEvalMatching(f, 0, coords, 24), 0);
  // A coordinate count that differs in any stroke costs the full 5000, not a partial sum. The same
  // 5000 caps a single stroke below, where 100 * 100 * 2 would give 20000.
  EXPECT_EQ(newEvalMatching(f, 2, coords, 22), 5000);
  f[1].nCoord = 22;
  EXPECT_EQ(newEvalMatching(f, 2, coords, 24), 5000);
  f[1].nCoord = 24;
  EXPECT_EQ(newEvalMatching(f, 2, coords, 24), 25);
  for (int i = 0; i < 12; ++i) f[0].xy[i] = {100, 100};
  EXPECT_EQ(newGetPrimitiveDist(&f[0], coords, 24), 5000);
  const u16 pre[2] = {0x8421, 0x4211};
  u8 block[56] = {};
  // The mask is stored low byte first at offset 2 of a 28-byte block, so 0x21, 0x84 reads as
  // 0x8421 and the second stroke's mask sits at 28 + 2 = 30.
  block[2] = 0x21;
  block[3] = 0x84;
  block[30] = 0x11;
  block[31] = 0x42;
  EXPECT_EQ(TestPreClass(pre, block, 2), 1);
  // The second mask becomes 0x4210 and shares no bit with 0x4211 in the lowest group. Matches in
  // the other three groups are not enough.
  block[30] = 0x10;
  EXPECT_EQ(TestPreClass(pre, block, 2), 0);
  EXPECT_EQ(TestPreClass(pre, block, 0), 1);
}

TEST(ModelTables, BuiltInTablesAreWellFormed) {
  for (i32 kind : {kKindAlnum, kKindLatinExA, kKindCyrillic, kKindVietTone, kKindKana, kKindKanaDak}) {
    ASSERT_NE(GetModelTable(kind), nullptr);
    EXPECT_TRUE(ModelTableValid(*GetModelTable(kind))) << kind;
  }
  EXPECT_TRUE(ModelTableValid(*GestureModelTable()));
  EXPECT_EQ(GetModelTable(2), nullptr);
}

TEST(ModelTables, ValidationFindsBrokenTables) {
  const FetStroke& f = Bar().f[0];
  // Each broken table below is a copy of this valid one with a single change, so a refusal points
  // to that change.
  BuiltTable t = BuildTable({{'1', 0, {Shifted(f, 0, 0)}}, {'2', 0, {Shifted(f, 0, 0), Shifted(f, 0, 0)}}}, true);
  EXPECT_TRUE(ModelTableValid(t.View()));
  BuiltTable shortTable = t;
  shortTable.bytes.resize(t.bytes.size() - 1);
  EXPECT_FALSE(ModelTableValid(shortTable.View()));
  BuiltTable badCount = t;
  badCount.counts[1] = 2;
  EXPECT_FALSE(ModelTableValid(badCount.View()));
  BuiltTable badBlock = t;
  badBlock.bytes[t.Offset(1) + 6] = 23;  // nBytes of the first stroke block
  EXPECT_FALSE(ModelTableValid(badBlock.View()));
  BuiltTable badBase = t;
  // Bases count 16-bit words, so this puts section six near byte 120000. The table is refused even
  // though that section has no templates.
  badBase.bases[5] = 60000;
  EXPECT_FALSE(ModelTableValid(badBase.View()));
}

TEST(ModelTables, CurrentModelInfoBySection) {
  const RCCONTEXT ctx = Mode(RM_DIGIT);
  const u8* table = nullptr;
  u32 offset = 99;
  u16 count = 99;
  EXPECT_EQ(GetCurModelInfo(kKindCyrillic, &ctx, &table, &offset, &count, 3), 1);
  EXPECT_EQ(table, _ucCyrillicModel);
  // The base is in 16-bit words, and the added one skips the word that opens the section; the
  // offset is in bytes.
  EXPECT_EQ(offset, 2u * (_unCyrillicModelbase[2] + 1u));
  EXPECT_EQ(count, _unCyrillicModels[2]);
  // Cleared because the lookup above left it on the Cyrillic table. The call returns 1 even for an
  // unknown kind, so a caller has to check the pointer.
  table = nullptr;
  EXPECT_EQ(GetCurModelInfo(5, &ctx, &table, &offset, &count, 1), 1);  // no such kind
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(GetCurModelInfo(kKindAlnum, &ctx, &table, &offset, &count, 7), 1);
  EXPECT_EQ(count, 0);
}

// The seam the table builders use: a valid table stands in for a built-in
// one until null puts the built-in one back; a broken one is refused.
TEST(ModelTables, AReplacementStandsInUntilTheBuiltInTableIsPutBack) {
  const FetStroke& f = Bar().f[0];
  const BuiltTable t = BuildTable({{'1', 0, {Shifted(f, 0, 0)}}, {'2', 0, {Shifted(f, 0, 0), Shifted(f, 0, 0)}}}, true);
  // The view points into t.bytes, and lookups hand back the view's own address, so both must live
  // as long as the view is installed.
  const ModelTable view = t.View();
  BuiltTable broken = t;
  broken.counts[1] = 2;
  const ModelTable brokenView = broken.View();
  // The built-in pointers are taken first because they name the table to replace, even while
  // another one stands in for it.
  const ModelTable* cyrillic = GetModelTable(kKindCyrillic);
  const ModelTable* gestures = GestureModelTable();
  const RCCONTEXT ctx = Mode(RM_DIGIT);
  const u8* table = nullptr;
  u32 offset = 0;
  u16 count = 0;

  EXPECT_FALSE(ReplaceModelTable(cyrillic, &brokenView));
  EXPECT_FALSE(ReplaceModelTable(&view, &view));  // not a built-in table
  EXPECT_EQ(GetModelTable(kKindCyrillic), cyrillic);

  ASSERT_TRUE(ReplaceModelTable(cyrillic, &view));
  EXPECT_EQ(GetModelTable(kKindCyrillic), &view);
  GetCurModelInfo(kKindCyrillic, &ctx, &table, &offset, &count, 2);
  EXPECT_EQ(table, t.bytes.data());
  EXPECT_EQ(offset, t.Offset(2));
  EXPECT_EQ(count, 1);
  // A refused replacement leaves the earlier one in place and does not fall back to the built-in
  // table.
  EXPECT_FALSE(ReplaceModelTable(cyrillic, &brokenView));
  EXPECT_EQ(GetModelTable(kKindCyrillic), &view);
  ASSERT_TRUE(ReplaceModelTable(cyrillic, nullptr));
  EXPECT_EQ(GetModelTable(kKindCyrillic), cyrillic);
  GetCurModelInfo(kKindCyrillic, &ctx, &table, &offset, &count, 2);
  EXPECT_EQ(table, _ucCyrillicModel);

  ASSERT_TRUE(ReplaceModelTable(gestures, &view));
  EXPECT_EQ(ValidGestureModelTable(), &view);
  ASSERT_TRUE(ReplaceModelTable(gestures, nullptr));
  EXPECT_EQ(ValidGestureModelTable(), gestures);
}

}  // namespace
