/*
 * Checks the built-in character model from its tables up to the public API. The first tests open
 * it and read settings, code ranges and script pairs straight from the tables. The next ones
 * damage a copy, or feed extreme ink, and look at the error codes and the result record of
 * HWRecognize. The last ones write whole characters through the QHWR calls, which keep their state
 * between calls: area and attributes are set, old ink is cleared, strokes are added, and then the
 * ink is recognised. Those tests close and recreate the engine around themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/rel/source/wrapper/qhwr_main.h"
#include "support/hw_ink_writer.h"
#include "template/hw_classify.h"
#include "template/hw_engine.h"

namespace {

constexpr u32 kTemplateBound = 2415296;

HWTemplateModel OpenBuiltin() {
  // EXPECT is used since a fatal assertion cannot leave a function that returns a value. After a
  // failed open the caller still gets a model and goes on with it.
  HWTemplateModel m{};
  EXPECT_EQ(HWX_OpenModel(_HWModel, HWX_DeclaredModelSize(_HWModel), &m), 0);
  return m;
}

// Damage is done to a copy, so the built-in model stays whole for the other tests.
std::vector<u8> BuiltinCopy() { return std::vector<u8>(_HWModel, _HWModel + HWX_DeclaredModelSize(_HWModel)); }

void Put32(std::vector<u8>& b, size_t at, u32 v) {
  // Lowest byte first, the byte order of the model's numbers. The four bytes must lie inside the
  // vector, as nothing is checked here.
  for (u32 k = 0; k < 4; ++k) b[at + k] = static_cast<u8>(v >> (8 * k));
}

TEST(BuiltinModel, CarriesTheFormatsFixedSettings) {
  const HWTemplateModel m = OpenBuiltin();
  EXPECT_LE(m.size, kTemplateBound);
  EXPECT_EQ(HWX_IsValidDic(&m), 1);
  EXPECT_EQ(m.featureType, 5);
  EXPECT_EQ(HWX_ConfigIsSegQuant(&m), 1);
  EXPECT_EQ(HWX_ConfigIsDistTable(&m), 1);
  EXPECT_EQ(HWX_ConfigProjRows(&m), 1);
  EXPECT_EQ(HWX_ConfigProjPlain(&m), 1);
  EXPECT_EQ(HWX_ConfigProjVariant(&m), 0);
  EXPECT_EQ(m.rawDims, 1284);
  EXPECT_EQ(m.dims, 160);
  EXPECT_EQ(m.modeMask, 0xFFFFFFFFu);
  EXPECT_EQ(m.nRangeC, 27);
  EXPECT_EQ(m.nSpecial, 17);
  EXPECT_EQ(m.minWorkSize, 12288u);
  // Entry 256 + d holds the cost of a difference d, so negative differences sit below 256. At 21
  // it is the square, 441; the further values fit a straight line, 441 + 42 * (|d| - 21), giving
  // 483 at -22 and 441 + 42 * 234 = 10269 at 255.
  const u8* dist = HWX_ModelTable(&m, HW_SLOT_DIST_TABLE);
  ASSERT_NE(dist, nullptr);
  EXPECT_EQ(HWX_TableU16(dist, 256), 0);
  EXPECT_EQ(HWX_TableU16(dist, 256 + 21), 441);
  EXPECT_EQ(HWX_TableU16(dist, 256 - 22), 483);
  EXPECT_EQ(HWX_TableU16(dist, 256 + 255), 10269);
}

// Which codes each code-range row's templates carry.
TEST(BuiltinModel, EachCodeRangeCarriesItsCharacters) {
  const HWTemplateModel m = OpenBuiltin();
  struct Row {
    u32 row, mask;
    u16 lowest, highest;
    u32 minCodes;  // distinct codes at least
  } rows[] = {
      {0, 0x1, 0x4E00, 0x9FFF, 3755},      {1, 0x2, 0x4E00, 0x9FFF, 3000},      {3, 0x4, 0x4E00, 0x9FFF, 2000},
      {8, 0x400000, 0x3400, 0x9FFF, 2000}, {9, 0x800000, 0x3400, 0x9FFF, 2000}, {10, 0x100, '0', '9', 10},
      {11, 0x200, 'A', 'Z', 26},           {12, 0x400, 'a', 'z', 26},           {17, 0x8000, 8, 32, 3},
      {20, 0x20000, 0x4E00, 0x9FFF, 2500}, {22, 0x40000, 0x3041, 0x3093, 83},   {23, 0x80000, 0x30A1, 0x30FC, 85},
  };
  // Masks, first templates and counts are parallel tables: the same row index reads all three. A
  // row owns the templates from first up to, but not including, first + count.
  const u8* masks = HWX_ModelTable(&m, HW_SLOT_RANGE_C);
  const u8* firsts = HWX_ModelTable(&m, HW_SLOT_RANGE_C + 2);
  const u8* counts = HWX_ModelTable(&m, HW_SLOT_RANGE_C + 3);
  const u8* codes = HWX_ModelTable(&m, HW_SLOT_TEMPLATE_CODE);
  for (const Row& r : rows) {
    EXPECT_EQ(HWX_TableU32(masks, r.row), r.mask) << r.row;
    const u32 first = HWX_TableU32(firsts, r.row);
    std::vector<u16> seen;
    for (u32 t = first; t < first + HWX_TableU32(counts, r.row); ++t) {
      const u16 c = HWX_TableU16(codes, t);
      EXPECT_TRUE(c >= r.lowest && c <= r.highest) << r.row << " carries " << c;
      // Only the previous code is compared, so several templates of one character count once as
      // long as they are neighbours. A code that came back later in the row would be counted
      // again.
      if (seen.empty() || seen.back() != c) seen.push_back(c);
    }
    EXPECT_GE(seen.size(), r.minCodes) << r.row;
  }
  // 0x100 is the mask of row 10 alone, so switching on just that bit must enable exactly the
  // templates of that row.
  EXPECT_EQ(HWX_CountEnabledTemplates(&m, 0x100, 0), HWX_TableU32(counts, 10)) << "digits alone";
}

TEST(BuiltinModel, SpecialCodesAndScriptPairs) {
  const HWTemplateModel m = OpenBuiltin();
  EXPECT_EQ(HWX_IsSpecialCodeOn(0x2000, 0, &m, '.'), 1);
  EXPECT_EQ(HWX_IsSpecialCodeOn(0x800, 0, &m, '.'), 0);
  // A code that is not in the special list stays off even with every mode bit set.
  EXPECT_EQ(HWX_IsSpecialCodeOn(0xFFFFFFFFu, 5, &m, 0x05D0), 0);
  EXPECT_EQ(HWX_IsLowerFoldOn(&m, 0x20000000, 5), 1);
  const u8* pairs = HWX_ModelTable(&m, HW_SLOT_TRAD_SIMP);
  ASSERT_NE(pairs, nullptr);
  const u32 n = HWX_TableU32(pairs, 0);
  // The table is a 32-bit count n, then n traditional codes, then the n simplified codes in the
  // same order, so entry i of both lists forms a pair.
  const u8* trad = pairs + 4;
  const u8* simp = pairs + 4 + 2 * n;
  bool han = false;
  for (u32 i = 0; i < n; ++i) {
    if (i > 0) {
      // Equal neighbours are allowed: the list is ascending, not strictly so.
      EXPECT_LE(HWX_TableU16(trad, i - 1), HWX_TableU16(trad, i)) << i;
    }
    han = han || (HWX_TableU16(trad, i) == 0x6F22 && HWX_TableU16(simp, i) == 0x6C49);
  }
  EXPECT_TRUE(han) << "漢 pairs with 汉";
}

// A damaged copy of the model is refused whole, before any table is read.
TEST(BuiltinModel, ADamagedCopyIsRefused) {
  const HWTemplateModel sound = OpenBuiltin();
  // Each case breaks one thing in a fresh copy. The offset of slot k is stored at byte 88 + 4 * k
  // and counts from the end of the header. The codes offset of size - 800 still points inside the
  // model, but leaves room for 400 codes at most, while row 0 alone needs thousands. A count of
  // 0x10000000 pairs would take a gigabyte.
  struct Case {
    const char* what;
    void (*damage)(std::vector<u8>&, const HWTemplateModel&);
    u32 cut;  // bytes left off the end
  } cases[] = {
      {"truncated", [](std::vector<u8>&, const HWTemplateModel&) {}, 1},
      {"version 2", [](std::vector<u8>& b, const HWTemplateModel&) { Put32(b, 4, 2); }, 0},
      {"projection offset past the end",
       [](std::vector<u8>& b, const HWTemplateModel& m) { Put32(b, 88 + 4 * HW_SLOT_PROJECTION, m.size); }, 0},
      {"template codes offset past the end",
       [](std::vector<u8>& b, const HWTemplateModel& m) { Put32(b, 88 + 4 * HW_SLOT_TEMPLATE_CODE, m.size - 800); }, 0},
      {"more range rows than stored",
       [](std::vector<u8>& b, const HWTemplateModel&) {
         b[618] = 0xFF;
         b[619] = 0x7F;
       },
       0},
      {"a range beyond the templates",
       [](std::vector<u8>& b, const HWTemplateModel& m) {
         Put32(b, HW_MODEL_HEADER_BYTES + m.offsets[HW_SLOT_RANGE_C + 3], m.nTemplate + 1);
       },
       0},
      {"a template naming a missing prototype",
       [](std::vector<u8>& b, const HWTemplateModel& m) {
         // Prototypes are numbered from 0, so nProto is the first number that names none.
         const size_t at = HW_MODEL_HEADER_BYTES + m.offsets[HW_SLOT_TEMPLATE_PROTO];
         b[at] = static_cast<u8>(m.nProto);
         b[at + 1] = static_cast<u8>(m.nProto >> 8);
       },
       0},
      {"more pairs than stored",
       [](std::vector<u8>& b, const HWTemplateModel& m) {
         Put32(b, HW_MODEL_HEADER_BYTES + m.offsets[HW_SLOT_TRAD_SIMP], 0x10000000);
       },
       0},
  };
  for (const Case& c : cases) {
    std::vector<u8> blob = BuiltinCopy();
    c.damage(blob, sound);
    HWTemplateModel m{};
    EXPECT_EQ(HWX_OpenModel(blob.data(), static_cast<u32>(blob.size()) - c.cut, &m), -3) << c.what;
    // A refused model must not be left half open: base stays null.
    EXPECT_EQ(m.base, nullptr) << c.what;
    // Truncation shows only in the length passed to HWX_OpenModel. HWRecognize gets just a
    // pointer, so that case ends here.
    if (c.cut != 0) continue;
    // The sizes are in bytes, and the vectors use wider elements so that the memory is aligned for
    // the engine's 32-bit and 16-bit values.
    std::vector<u32> ram(HW_WORK_ROW / 4, 0);
    std::vector<u16> record(HW_RESULT_ONE_CHAR_BYTES / 2, 0);
    attrib request{5, HW_KIND_ONE_CHAR, 0x3F, ram.data(), blob.data()};
    const std::vector<u16> ink = HWInkOf({HWLine(10, 50, 90, 50, 10)});
    EXPECT_EQ(HWRecognize(ink.data(), &request, record.data()), -3) << c.what;
    // The record was zeroed beforehand, so a 0 here means that no character was reported.
    EXPECT_EQ(record[0], 0) << c.what;
  }
}

TEST(BuiltinModel, InkEdgeCasesAnswerCleanly) {
  // 150 strokes of 40 points: more than the engine copies.
  const std::vector<u16> longInk = HWInkOf(std::vector<HWStroke>(150, HWLine(100, 100, 400, 380, 40)));
  // Empty ink is just the end mark, two 0xFFFF words. It gives -1 unless the mode also turns on
  // the dot, which is then the answer. The 16-bit extremes put neighbouring points 65535 apart, a
  // difference that no longer fits 16 bits.
  struct Case {
    const char* what;
    std::vector<u16> ink;
    u32 mode;
    i32 r;
    u16 first;  // 0: any code
  } cases[] = {
      {"empty ink", {0xFFFF, 0xFFFF}, 0x3F, -1, 0},
      {"empty ink where a dot is on", {0xFFFF, 0xFFFF}, 0x3F | 0x2000, 0, '.'},
      {"one point", HWInkOf({{{10, 10}}}), 0x3F, -1, 0},
      {"16-bit extremes", HWInkOf({{{32767, 32767}, {-32768, -32768}}, {{0, -32768}, {32766, 0}}}), 0x3F, 0, 0},
      {"more points than the work memory holds", longInk, 0x3F, 0, 0},
      {"every range at once", HWInkOf({HWLine(10, 50, 90, 50, 10)}), 0xFFFFFFFFu, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<u32> ram(HW_WORK_ROW / 4, 0);
    std::vector<u16> record(HW_RESULT_ONE_CHAR_BYTES / 2, 0);
    attrib request{30, HW_KIND_ONE_CHAR, c.mode, ram.data(), _HWModel};
    EXPECT_EQ(HWRecognize(c.ink.data(), &request, record.data()), c.r) << c.what;
    if (c.r != 0) continue;
    // The record starts with the number of characters, then the number of candidates, then the
    // candidate codes. The 30 in the request is the upper limit for the candidates.
    EXPECT_EQ(record[0], 1) << c.what;
    EXPECT_GE(record[1], 1) << c.what;
    EXPECT_LE(record[1], 30) << c.what;
    if (c.first != 0) {
      EXPECT_EQ(record[2], c.first) << c.what;
    }
  }
}

// Characters written on the API's default 100 x 100 area, as an
// application asks for them.
struct ApiCase {
  const char* what;
  // All modes of a case are switched on together, so the character also has to win against the
  // other scripts or letter cases they allow.
  std::vector<QHWRMode> langs;
  std::vector<HWStroke> strokes;
  u16 code;
};

std::vector<ApiCase> ApiCases() {
  return {
      {"hanzi ren", {{104, 0}}, {HWLine(50, 10, 15, 90, 12), HWLine(48, 40, 88, 90, 10)}, 0x4EBA},
      {"hanzi tian",
       {{104, 0}},
       {HWLine(16, 12, 16, 90, 10), HWPolyline({{16, 12}, {84, 12}, {84, 90}}, 10), HWLine(16, 50, 84, 50, 10),
        HWLine(50, 12, 50, 88, 10), HWLine(16, 88, 84, 88, 10)},
       0x7530},
      {"hanzi zhong",
       {{103, 0}},
       {HWLine(18, 30, 18, 70, 8), HWPolyline({{18, 30}, {82, 30}, {82, 70}}, 8), HWLine(18, 66, 82, 66, 10),
        HWLine(50, 6, 50, 96, 14)},
       0x4E2D},
      {"kanji hon",
       {{114, 0}},
       {HWLine(14, 32, 86, 30, 10), HWLine(50, 8, 50, 94, 12), HWLine(48, 34, 12, 80, 8), HWLine(52, 34, 90, 78, 8),
        HWLine(32, 70, 68, 69, 6)},
       0x672C},
      {"hiragana ku", {{112, 0}, {113, 0}}, {HWPolyline({{66, 8}, {28, 50}, {66, 92}}, 10)}, 0x304F},
      {"katakana ro",
       {{112, 0}, {113, 0}},
       {HWLine(16, 18, 16, 86, 10), HWPolyline({{16, 18}, {84, 18}, {84, 86}}, 10), HWLine(16, 84, 84, 84, 10)},
       0x30ED},
      {"digit two",
       {{106, 0}, {130, 0}, {0, 0xC}},
       {HWPolyline({{22, 30}, {40, 12}, {66, 12}, {78, 30}, {70, 50}, {22, 88}, {80, 88}}, 6)},
       '2'},
  };
}

// The first code read through the API, ink and writing area k times larger.
u16 ReadThroughApi(const ApiCase& c, double k) {
  // Adding 0.5 before the cut rounds to the nearest unit, which works because no coordinate is
  // negative: 15 at half size is 7.5 and becomes 8. The largest value, 505 at eight times, is 4040
  // and fits 16 bits.
  const auto scaled = [k](i32 v) { return static_cast<i16>(v * k + 0.5); };
  EXPECT_EQ(QHWRSetWritingArea(0, 0, scaled(100), scaled(100), 40), 0u);
  i32 type = 0, cands = 10;
  // A copy, because the call takes a pointer to modes it could change, and the case is const.
  std::vector<QHWRMode> langs = c.langs;
  EXPECT_EQ(QHWRSetAttribute(&type, langs.data(), static_cast<i32>(langs.size()), &cands), 0u) << c.what;
  // The engine keeps ink between calls, so without this the strokes of the previous character
  // would be read together with the new ones.
  QHWRInkClear();
  for (const HWStroke& s : c.strokes) {
    for (const HWPoint& p : s) EXPECT_EQ(QHWRAddPoint(scaled(p.x), scaled(p.y)), 0u);
    EXPECT_EQ(QHWREndStroke(), 0u);
  }
  u16* result = nullptr;
  // A failure is turned into code 0, which no case expects, so it shows up as a misreading in the
  // caller.
  if (QHWRecognize(&result) != 0 || result == nullptr) return 0;
  return result[0];
}

TEST(BuiltinModel, WrittenCharactersAreReadThroughTheApi) {
  // Drops an engine that an earlier test may have left open, so that the create below starts
  // afresh.
  QHWRClose();
  ASSERT_EQ(QHWRCreate(), 0u);
  for (const ApiCase& c : ApiCases()) {
    const u16 got = ReadThroughApi(c, 1);
    EXPECT_EQ(got, c.code) << c.what << " read as " << got;
  }
  QHWRClose();
}

// Writers' inks that read differently at twice, four or eight times their
// size while the engine measured them in whole ink units.
std::vector<ApiCase> WrittenInks() {
  // These points lie far outside the 100 x 100 writing area, up to about 500, and are still
  // accepted and read. The tian here is 0x5929, a different character from the 0x7530 of ApiCases.
  return {
      {"hanzi tian, written",
       {{104, 0}},
       {{{346, 323}, {351, 323}, {354, 323}, {358, 323}, {365, 322}, {369, 322}, {373, 322}, {377, 322}, {382, 322},
         {389, 321}, {396, 321}, {401, 321}, {407, 321}, {411, 321}, {416, 320}, {422, 320}, {428, 320}, {433, 320},
         {438, 319}, {442, 319}, {447, 319}, {453, 319}, {458, 319}, {463, 318}, {467, 318}},
        {{331, 387}, {338, 387}, {342, 387}, {348, 387}, {353, 387}, {358, 386}, {364, 386}, {368, 386},
         {374, 386}, {379, 386}, {385, 386}, {390, 386}, {395, 385}, {398, 385}, {403, 385}, {409, 385},
         {415, 385}, {420, 385}, {423, 385}, {428, 385}, {434, 384}, {439, 384}, {443, 384}, {450, 384},
         {454, 384}, {458, 384}, {465, 384}, {470, 383}, {476, 383}, {481, 383}},
        {{414, 319}, {412, 325}, {411, 328}, {410, 331}, {409, 335}, {409, 338}, {407, 345}, {406, 348}, {404, 353},
         {403, 359}, {401, 365}, {399, 370}, {398, 377}, {396, 381}, {395, 387}, {393, 393}, {392, 397}, {389, 403},
         {386, 406}, {382, 411}, {377, 415}, {374, 419}, {370, 423}, {366, 427}, {363, 430}, {359, 434}, {357, 436},
         {354, 440}, {350, 443}, {347, 447}, {344, 450}, {341, 453}, {337, 457}, {335, 459}, {330, 464}, {326, 468},
         {322, 472}, {319, 476}, {314, 480}, {312, 483}, {310, 485}},
        {{407, 398}, {409, 401}, {412, 405}, {415, 409}, {418, 413}, {421, 418}, {425, 423}, {428, 428}, {432, 433},
         {434, 437}, {438, 442}, {441, 447}, {444, 450}, {447, 455}, {450, 460}, {454, 465}, {456, 468}, {460, 473},
         {462, 477}, {464, 480}, {467, 484}, {469, 487}, {471, 490}, {473, 493}, {474, 493}}},
       0x5929},
      {"katakana he, written",
       {{112, 0}, {113, 0}},
       {{{311, 418}, {315, 412}, {318, 409}, {320, 406}, {325, 400}, {329, 394}, {334, 388}, {338, 384},
         {341, 380}, {343, 377}, {348, 371}, {351, 367}, {355, 363}, {358, 358}, {363, 353}, {367, 355},
         {370, 358}, {374, 360}, {379, 364}, {384, 367}, {390, 371}, {393, 373}, {398, 376}, {402, 379},
         {407, 382}, {412, 386}, {417, 389}, {422, 393}, {428, 397}, {433, 400}, {437, 403}, {441, 406},
         {444, 408}, {448, 410}, {452, 413}, {456, 416}, {462, 420}, {467, 423}, {470, 425}, {473, 427},
         {480, 432}, {485, 435}, {488, 437}, {493, 441}, {499, 445}, {503, 447}, {505, 449}}},
       0x30D8},
      {"letter C, written",
       {{106, 0}, {130, 0}, {0, 0xC}},
       {{{422, 374}, {418, 372}, {413, 369}, {407, 367}, {403, 367}, {397, 368}, {392, 370},
         {387, 373}, {384, 376}, {381, 381}, {378, 387}, {377, 392}, {376, 396}, {376, 400},
         {376, 403}, {377, 407}, {379, 412}, {381, 418}, {385, 423}, {389, 427}, {394, 430},
         {397, 432}, {402, 433}, {407, 433}, {413, 431}, {418, 429}, {422, 426}, {423, 425}}},
       'C'},
  };
}

// The same ink in a larger or smaller box, the writing area scaled alike,
// reads the same; exactly so at whole multiples of its size.
TEST(BuiltinModel, TheSameCharacterReadsTheSameAtEverySize) {
  QHWRClose();
  ASSERT_EQ(QHWRCreate(), 0u);
  std::vector<ApiCase> cases = ApiCases();
  for (ApiCase& c : WrittenInks()) cases.push_back(c);
  for (const ApiCase& c : cases) {
    const u16 base = ReadThroughApi(c, 1);
    EXPECT_EQ(base, c.code) << c.what;
    // At 2, 4 and 8 times each point lands exactly on a whole unit. At 0.5 and 1.25 it is rounded,
    // 15 becoming 8 or 19, so the shape shifts a little and the reading has to bear that.
    for (const double k : {0.5, 1.25, 2.0, 4.0, 8.0}) {
      const u16 got = ReadThroughApi(c, k);
      // Compared with the reading at normal size, not with the expected code, so a character
      // misread from the start is not reported again as a fault of scaling.
      EXPECT_EQ(got, base) << c.what << " at " << k << " times read as " << got;
    }
  }
  QHWRClose();
}

}  // namespace
