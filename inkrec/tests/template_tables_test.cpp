#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/features.h"
#include "core/le_read.h"
#include "core/model_table.h"
#include "core/template_match.h"
#include "disambig/viet_tone.h"
#include "support/ink_fixture.h"

namespace {

struct Record {
  u16 serial;
  u16 code;
  u16 flags;
  u32 strokes;
  const u8* blocks;
};

// Every record of a table, section by section.
std::vector<Record> Records(const ModelTable& t) {
  std::vector<Record> out;
  for (u32 n = 1; n <= 6; ++n) {
    const u8* rec = t.data + 2u * (t.bases[n - 1] + 1u);
    for (u32 r = 0; r < t.counts[n - 1]; ++r, rec += ModelRecordSize(t.wide, n)) {
      const u16 code = t.wide ? ReadU16LE(rec + 2) : rec[2];
      const u16 flags = t.wide ? ReadU16LE(rec + 4) : rec[3];
      out.push_back({ReadU16LE(rec), code, flags, n, rec + (t.wide ? 6 : 4)});
    }
  }
  return out;
}

struct TableCase {
  const char* name;
  const ModelTable* table;
  u16 counts[6];
  size_t codes;
  u16 lowest;
  u16 highest;
};

const TableCase kTables[] = {
    {"alnum", GetModelTable(kKindAlnum), {647, 730, 405, 199, 36, 26}, 205, 0x0A, 0xFF},
    {"Latin Extended-A", GetModelTable(kKindLatinExA), {29, 854, 366, 186, 31, 0}, 87, 0x100, 0x1B0},
    {"Cyrillic", GetModelTable(kKindCyrillic), {661, 587, 443, 142, 45, 3}, 108, 0x401, 0x4E8},
    {"Vietnamese tones", GetModelTable(kKindVietTone), {15, 0, 0, 0, 0, 0}, 4, 0x300, 0x309},
    {"gestures", GestureModelTable(), {63, 0, 0, 0, 0, 0}, 16, 1, 32},
    {"kana", GetModelTable(kKindKana), {198, 479, 288, 68, 1, 0}, 99, 0x3042, 0x30FD},
    {"voiced marks", GetModelTable(kKindKanaDak), {27, 31, 0, 0, 0, 0}, 2, 0x309B, 0x309C},
};

TEST(TemplateTables, EachTableHasItsCountsCodesAndValidLayout) {
  for (const TableCase& c : kTables) {
    SCOPED_TRACE(c.name);
    const ModelTable& t = *c.table;
    ASSERT_TRUE(ModelTableValid(t));
    for (int n = 0; n < 6; ++n) EXPECT_EQ(t.counts[n], c.counts[n]) << "strokes " << n + 1;
    // Sections follow one another with nothing in between, up to the end.
    u32 words = 0;
    for (u32 n = 1; n <= 6; ++n) {
      EXPECT_EQ(t.bases[n - 1], words);
      words += 1 + ModelRecordSize(t.wide, n) * t.counts[n - 1] / 2;
    }
    EXPECT_EQ(2 * words, t.size);
    std::set<u16> codes;
    for (const Record& r : Records(t)) codes.insert(r.code);
    EXPECT_EQ(codes.size(), c.codes);
    EXPECT_EQ(*codes.begin(), c.lowest);
    EXPECT_EQ(*codes.rbegin(), c.highest);
  }
}

TEST(TemplateTables, EveryTemplateCanMatchSomeInput) {
  // A preMask needs a bit in each of its four preclass groups, or no stroke
  // passes the preclass test; points stay on the grid.
  for (const TableCase& c : kTables) {
    SCOPED_TRACE(c.name);
    u16 serial = 0;
    for (const Record& r : Records(*c.table)) {
      EXPECT_EQ(r.serial, serial++);
      for (u32 s = 0; s < r.strokes; ++s) {
        const u8* block = r.blocks + s * kStrokeBlockBytes;
        const u16 mask = ReadU16LE(block + 2);
        for (int g = 0; g < 4; ++g) EXPECT_NE(mask & (0xF000 >> (4 * g)), 0) << "code " << r.code;
        for (int i = 0; i < 24; ++i) EXPECT_LE(block[4 + i], 102) << "code " << r.code;
      }
    }
  }
}

TEST(TemplateTables, AlnumLeavesOutTheCodesItDoesNotHold) {
  std::set<u16> codes;
  for (const Record& r : Records(*GetModelTable(kKindAlnum))) codes.insert(r.code);
  for (u16 absent : {u16{0x2E}, u16{0x56}, u16{0x5F}, u16{0x8F}, u16{0x90}})
    EXPECT_FALSE(codes.count(absent)) << absent;
  for (u16 present : {u16{'0'}, u16{'A'}, u16{'z'}, u16{'~'}, u16{0x0A}, u16{0x1A}, u16{0x80}, u16{0xC0}, u16{0xFF}}) {
    EXPECT_TRUE(codes.count(present)) << present;
  }
}

TEST(TemplateTables, GestureCodesHaveTheirTemplateNumbersAndEnterFlags) {
  const std::map<u16, int> expected = {{1, 1},  {3, 3},  {4, 9},   {5, 5},  {6, 4},  {7, 3},  {8, 2},  {9, 4},
                                       {10, 1}, {11, 1}, {12, 13}, {13, 5}, {14, 2}, {15, 5}, {31, 3}, {32, 2}};
  std::map<u16, int> got;
  for (const Record& r : Records(*GestureModelTable())) {
    ++got[r.code];
    // Bit 0 asks for the vertical-Enter test and means nothing elsewhere.
    if (r.code != 13) {
      EXPECT_EQ(r.flags & 1, 0) << r.code;
    }
  }
  EXPECT_EQ(got, expected);
}

TEST(TemplateTables, CaseSharedBitOnlyOnSharedShapes) {
  // The matcher maps a bit-7 template to the other case (or digit), so the
  // bit belongs only on codes that mapping knows.
  const std::set<u16> shared = {'0', '1', 'I', 'l', 'o', 'O', 'c', 'k', 'p', 's',  'v', 'w',
                                'x', 'z', 'C', 'K', 'P', 'S', 'W', 'X', 'Z', 0xC7, 0xE7};
  for (const Record& r : Records(*GetModelTable(kKindAlnum))) {
    if (!(r.flags & 0x80)) continue;
    bool accented = (r.code >= 0xD2 && r.code <= 0xD6) || (r.code >= 0xD9 && r.code <= 0xDC) ||
                    (r.code >= 0xF2 && r.code <= 0xF6) || (r.code >= 0xF9 && r.code <= 0xFC);
    EXPECT_TRUE(shared.count(r.code) || accented) << r.code;
  }
}

struct WrittenCase {
  const char* what;
  InkC ink;
  u16 expected;
};

// One table's candidates for an ink.
RCRESULT MatchTable(i32 kind, const RCCONTEXT& ctx, const InkC& ink) {
  RCRESULT out{};
  CvtData d;
  FetStroke f[kMaxCvtStrokes];
  if (Ink2engData(&ctx, &ink, &d) != 1) {
    ADD_FAILURE() << "the ink gives no engine data";
    return out;
  }
  GetFeature(&d, f);
  const u8* table = nullptr;
  u32 offset = 0;
  u16 count = 0;
  GetCurModelInfo(kind, &ctx, &table, &offset, &count, d.nStrokes);
  const i32 wide = GetModelTable(kind)->wide ? 1 : 0;
  EXPECT_EQ(newTestLetter(&ctx, kind, f, d.nStrokes, table + offset, count, &out, wide), 1);
  return out;
}

RCRESULT MatchAlnum(const RCCONTEXT& ctx, const InkC& ink) { return MatchTable(kKindAlnum, ctx, ink); }

// Plain pen strokes of a few characters, as a tablet would report them.
TEST(TemplateTables, PlainlyWrittenCharactersComeFirst) {
  const WrittenCase cases[] = {
      {"7 as one stroke", MakeInkC({Concat(Line(0, 0, 60, 0, 12), Line(60, 0, 20, 100, 20))}), '7'},
      {"L as one stroke", MakeInkC({Concat(Line(0, 0, 0, 100, 20), Line(0, 100, 60, 100, 12))}), 'L'},
      {"Z as one stroke",
       MakeInkC({Concat(Concat(Line(0, 0, 70, 0, 14), Line(70, 0, 0, 100, 24)), Line(0, 100, 70, 100, 14))}), 'Z'},
      {"T bar then stem", MakeInkC({Line(0, 0, 70, 0, 14), Line(35, 0, 35, 100, 20)}), 'T'},
      {"H in three strokes", MakeInkC({Line(0, 0, 0, 100, 20), Line(60, 0, 60, 100, 20), Line(0, 50, 60, 50, 12)}),
       'H'},
      {"+ across then down", MakeInkC({Line(0, 50, 80, 50, 16), Line(40, 10, 40, 90, 16)}), '+'},
  };
  RCCONTEXT ctx{};
  ctx.nCand = 5;
  ctx.nRecMode = RM_UPPER | RM_DIGIT | RM_SYMBOL;
  for (const WrittenCase& c : cases) {
    SCOPED_TRACE(c.what);
    const RCRESULT out = MatchAlnum(ctx, c.ink);
    ASSERT_GT(out.nCand, 0);
    EXPECT_EQ(out.cand[0].code, c.expected);
  }
}

// The tone table's candidates for one lone stroke, prepared as a mark read
// apart from its letter is.
RCRESULT MatchTone(const InkC& ink) {
  RCCONTEXT ctx{};
  ctx.nCand = 5;
  ctx.nRecMode = RM_LETTERS;
  ctx.nEuroLang1 = kEuroLang1Vietnamese;
  RCRESULT out{};
  CvtData d;
  FetStroke f[kMaxCvtStrokes];
  if (Ink2engData(&ctx, &ink, &d) != 1 || d.nStrokes != 1) {
    ADD_FAILURE() << "the ink gives no one-stroke engine data";
    return out;
  }
  GetFeature(&d, f);
  FetStroke r = f[0];
  PrepareToneStroke(&r);
  const u8* table = nullptr;
  u32 offset = 0;
  u16 count = 0;
  GetCurModelInfo(kKindVietTone, &ctx, &table, &offset, &count, 1);
  EXPECT_EQ(newTestLetter(&ctx, kKindVietTone, &r, 1, table + offset, count, &out, 1), 1);
  return out;
}

// With every European language asked, the mark over a letter is also read
// as a Vietnamese tone, and a straight bar (a macron, the bar of a T) is
// nearest the tilde. Half the tone's distance is what the composed letter
// pays for its mark, so a bar must lie well away from the tilde for the
// whole letter's templates (Ē, T) to win, while a drawn tilde stays close.
TEST(TemplateTables, AStraightBarLiesWellApartFromTheToneTilde) {
  const InkC tilde = MakeInkC({Concat(
      Concat(Concat(Line(0, 22, 22, 0, 6), Line(22, 0, 42, 16, 6)), Line(42, 16, 62, 26, 6)), Line(62, 26, 84, 6, 6))});
  const InkC bar = MakeInkC({Line(0, 20, 100, 20, 20)});
  const RCRESULT wave = MatchTone(tilde);
  const RCRESULT flat = MatchTone(bar);
  ASSERT_GT(wave.nCand, 0);
  ASSERT_GT(flat.nCand, 0);
  EXPECT_EQ(wave.cand[0].code, 0x303);
  EXPECT_LE(wave.cand[0].distance, 60);
  EXPECT_EQ(flat.cand[0].code, 0x303);
  EXPECT_GE(flat.cand[0].distance, 120);
}

// Asked for five digits, a plainly written one gets five: a template of
// another digit that the stroke's direction and ends shut out would leave
// the list short.
TEST(TemplateTables, APlainDigitGetsAFullListOfDigits) {
  const WrittenCase cases[] = {
      {"0 as a closed loop",
       MakeInkC({Concat(Concat(Line(30, 0, 0, 50, 12), Line(0, 50, 30, 100, 12)),
                        Concat(Line(30, 100, 60, 50, 12), Line(60, 50, 30, 0, 12)))}),
       '0'},
      {"1 as a bar", MakeInkC({Line(40, 0, 40, 100, 20)}), '1'},
      {"4 in two strokes",
       MakeInkC({Concat(Line(40, 0, 0, 70, 14), Line(0, 70, 70, 70, 14)), Line(50, 30, 50, 100, 14)}), '4'},
  };
  RCCONTEXT ctx{};
  ctx.nCand = 5;
  ctx.nRecMode = RM_DIGIT;
  for (const WrittenCase& c : cases) {
    SCOPED_TRACE(c.what);
    const RCRESULT out = MatchAlnum(ctx, c.ink);
    EXPECT_EQ(out.nCand, 5);
    EXPECT_EQ(out.cand[0].code, c.expected);
  }
}

}  // namespace
