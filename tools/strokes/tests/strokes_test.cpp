#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/cand_list.h"
#include "core/model_table.h"
#include "core/template_match.h"
#include "distort.h"
#include "engine_ink.h"
#include "flag_words.h"
#include "source_data.h"
#include "table_names.h"
#include "table_writer.h"
#include "template_builder.h"

namespace strokes {
namespace {

namespace fs = std::filesystem;

// A throw-away data directory with the given files.
class DataDir {
 public:
  explicit DataDir(const std::vector<std::pair<std::string, std::string>>& files) {
    path_ =
        fs::temp_directory_path() / ("strokes_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    fs::create_directories(path_);
    for (const auto& [name, text] : files) std::ofstream(path_ / name) << text;
  }
  ~DataDir() { fs::remove_all(path_); }
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
  static inline int counter_ = 0;
};

const char* kTables =
    "library letters shapes.txt\n"
    "table alnum narrow letters 3 2 0 0 0 0\n"
    "codes - | +\n";
const char* kShapes =
    "- 0,50 100,50\n"
    "| 50,0 50,100\n"
    "+ 0,50 100,50 / 50,0 50,100\n"
    "+ 50,0 50,100 / 0,50 100,50\n";

TEST(SourceData, CodesAreCharactersOrHex) {
  struct Case {
    const char* token;
    uint16_t code;
  } cases[] = {{"A", 'A'}, {"0", '0'}, {"é", 0xE9}, {"Ж", 0x416}, {"U+0410", 0x410}, {"0x0A", 0x0A}};
  for (const Case& c : cases) EXPECT_EQ(ParseCode(c.token), c.code) << c.token;
  for (const char* bad : {"AB", "U+XYZ", "0x", "U+12345"}) {
    EXPECT_THROW(ParseCode(bad), std::runtime_error) << bad;
  }
}

TEST(SourceData, AccentIsPlacedOnItsAnchorAfterEveryBaseShape) {
  DataDir dir({{"tables.txt", "library letters shapes.txt\n"},
               {"flags.txt", ""},
               {"shapes.txt",
                "L 0,0 0,100 50,100\n"
                "L 0,0 0,100 / 0,100 50,100\n"
                "@acute top 5,-20 -5,-10\n"
                "Ĺ = L + acute\n"}});
  SourceData data = LoadSourceData(dir.path());
  const auto& shapes = data.libraries["letters"].at(0x139);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].size(), 2u);
  EXPECT_EQ(shapes[1].size(), 3u);
  // The top anchor of the L's box is (25, 0).
  const Stroke& accent = shapes[0].back();
  EXPECT_DOUBLE_EQ(accent[0].x, 30);
  EXPECT_DOUBLE_EQ(accent[0].y, -20);
  EXPECT_DOUBLE_EQ(accent[1].x, 20);
  EXPECT_DOUBLE_EQ(accent[1].y, -10);
}

TEST(SourceData, ArcRunsFromItsFirstAngleToItsLast) {
  DataDir dir({{"tables.txt", "library letters shapes.txt\n"},
               {"flags.txt", ""},
               {"shapes.txt", "c arc(50,50,40,20,90,270)\n"}});
  SourceData data = LoadSourceData(dir.path());
  const Stroke& s = data.libraries["letters"].at('c')[0][0];
  EXPECT_NEAR(s.front().x, 50, 1e-9);
  EXPECT_NEAR(s.front().y, 30, 1e-9);  // north is up the page
  EXPECT_NEAR(s.back().x, 50, 1e-9);
  EXPECT_NEAR(s.back().y, 70, 1e-9);
  EXPECT_GE(s.size(), 13u);  // at most 15 degrees apart
}

TEST(SourceData, FaultsNameTheFileAndLine) {
  struct Case {
    const char* shapes;
    const char* where;
  } cases[] = {
      {"A 0,0 10,10\nB 0,0 x,10\n", "shapes.txt:2"},
      {"A 0,0 10,10\n\nÁ = A + nosuch\n", "shapes.txt:3"},
      {"Á = A + acute\n", "shapes.txt:1"},
      {"A 0,0 / \n", "shapes.txt:1"},
  };
  for (const Case& c : cases) {
    DataDir dir({{"tables.txt", "library letters shapes.txt\n"}, {"flags.txt", ""}, {"shapes.txt", c.shapes}});
    try {
      LoadSourceData(dir.path());
      ADD_FAILURE() << "no fault found in: " << c.shapes;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
  }
}

TEST(Distort, SameSeedSameInkOtherSeedOtherInk) {
  Shape plus = {{{0, 50}, {100, 50}}, {{50, 0}, {50, 100}}};
  auto draw = [&](uint64_t seed) {
    Rng rng(seed);
    return Distort(plus, rng, kHeldOutDistortion);
  };
  auto flat = [](const Ink& ink) {
    std::vector<int> v;
    for (const InkStroke& s : ink) {
      for (const InkPoint& p : s) v.insert(v.end(), {p.x, p.y});
      v.push_back(-1);
    }
    return v;
  };
  EXPECT_EQ(flat(draw(7)), flat(draw(7)));
  EXPECT_NE(flat(draw(7)), flat(draw(8)));
  EXPECT_EQ(draw(7).size(), 2u);
}

// A hand's tremor leaves a ruled bar wavy by a few hundredths of its size,
// no more; without it the bar stays ruled.
TEST(Distort, TremorMakesAStraightBarWavyByAFewUnits) {
  const Shape bar = {{{0, 50}, {100, 50}}};
  const Distortion ruled = {100, 100, 0, 0, 0, 0, 0, 0, 0, 3, 3};
  Distortion shaking = ruled;
  shaking.tremor = 0.04;
  const auto spread = [&](const Distortion& d) {
    Rng rng(11);
    const InkStroke s = Distort(bar, rng, d).at(0);
    int lo = s[0].y, hi = s[0].y;
    for (const InkPoint& p : s) lo = std::min<int>(lo, p.y), hi = std::max<int>(hi, p.y);
    return hi - lo;
  };
  EXPECT_EQ(spread(ruled), 0);
  EXPECT_GE(spread(shaking), 2);
  EXPECT_LE(spread(shaking), 8);
}

TEST(BuildTable, FillsExactCountsWithEveryCodeAndIsRepeatable) {
  DataDir dir({{"tables.txt", kTables}, {"flags.txt", ""}, {"shapes.txt", kShapes}});
  SourceData data = LoadSourceData(dir.path());
  BuildOptions opt;
  opt.variantsPerShape = 8;
  opt.maskVariantsPerShape = 8;
  BuiltTable a = BuildTable(data.tables[0], data.libraries["letters"], opt);
  BuiltTable b = BuildTable(data.tables[0], data.libraries["letters"], opt);
  TableBytes bytes = LayOut(a);
  EXPECT_EQ(bytes.counts, (std::array<uint16_t, 6>{3, 2, 0, 0, 0, 0}));
  EXPECT_EQ(bytes.bytes, LayOut(b).bytes);
  std::map<uint16_t, int> perCode;
  for (const Template& t : a.templates) {
    ++perCode[t.code];
    for (uint16_t m : t.preMask) {
      for (int g = 0; g < 4; ++g) EXPECT_NE(m & (0xF000 >> (4 * g)), 0);
    }
  }
  // Two one-stroke codes share three slots; the two '+' orders get one each.
  EXPECT_EQ(perCode['-'] + perCode['|'], 3);
  EXPECT_EQ(perCode['+'], 2);
  // A horizontal stroke's template starts at the left edge, halfway down.
  for (const Template& t : a.templates) {
    if (t.code != '-') continue;
    EXPECT_LT(t.xy[0][0], 15);
    EXPECT_NEAR(t.xy[0][1], 50, 8);
  }
}

// Writers swap strokes that are not neighbours too: the first and last
// stroke written plainly the other way round must pass a template's masks.
TEST(BuildTable, FarSwappedStrokeOrderPassesThePreclassMasks) {
  DataDir dir({{"tables.txt",
                "library letters shapes.txt\n"
                "table alnum narrow letters 0 0 2 0 0 0\n"
                "codes *\n"},
               {"flags.txt", ""},
               {"shapes.txt", "* 0,0 100,0 / 100,0 100,100 / 100,100 0,100\n"}});
  SourceData data = LoadSourceData(dir.path());
  BuildOptions opt;
  opt.variantsPerShape = 16;
  opt.maskVariantsPerShape = 16;
  BuiltTable t = BuildTable(data.tables[0], data.libraries["letters"], opt);
  Shape swapped = data.libraries["letters"]['*'][0];
  std::swap(swapped[0], swapped[2]);
  const Distortion plain = {100, 100, 0, 0, 0, 0, 0, 0, 0, 3, 3};
  Rng rng(5);
  std::vector<FetStroke> f;
  ASSERT_TRUE(InkFeatures(Distort(swapped, rng, plain), &f));
  bool passes = false;
  for (const Template& m : t.templates) {
    bool all = true;
    for (int s = 0; s < 3; ++s) all = all && (f[s].preclass & m.preMask[s]) == f[s].preclass;
    passes = passes || all;
  }
  EXPECT_TRUE(passes);
}

// A small letter written as its capital's shape sits on the x-height band
// in a box: as wide as the capital, lower.
TEST(BuildTable, SmallLetterOfTheCapitalsShapeAlsoLearnsItAtXHeight) {
  DataDir dir({{"tables.txt",
                "library letters shapes.txt\n"
                "table alnum narrow letters 0 8 0 0 0 0\n"
                "derive\n"
                "codes X x\n"},
               {"flags.txt", ""},
               {"shapes.txt", "X 0,0 70,100 / 70,0 0,100\nx = X\n"}});
  SourceData data = LoadSourceData(dir.path());
  BuildOptions opt;
  opt.variantsPerShape = 24;
  opt.maskVariantsPerShape = 8;
  BuiltTable t = BuildTable(data.tables[0], data.libraries["letters"], opt);
  // Width over height of a template, on the grid both share.
  auto aspect = [](const Template& m) {
    int minX = 255, maxX = 0, minY = 255, maxY = 0;
    for (const auto& stroke : m.xy) {
      for (int i = 0; i < 24; i += 2) {
        minX = std::min<int>(minX, stroke[i]);
        maxX = std::max<int>(maxX, stroke[i]);
        minY = std::min<int>(minY, stroke[i + 1]);
        maxY = std::max<int>(maxY, stroke[i + 1]);
      }
    }
    return static_cast<double>(maxX - minX) / std::max(maxY - minY, 1);
  };
  // The largest cluster of each code comes first.
  std::map<uint16_t, double> leading;
  for (const Template& m : t.templates) leading.emplace(m.code, aspect(m));
  EXPECT_LT(leading['X'], 0.75);
  EXPECT_GT(leading['x'], leading['X'] + 0.1);
}

TEST(FlagWords, BitsFollowTheRulesAndTheLookalikeDistance) {
  DataDir dir({{"tables.txt", kTables},
               {"flags.txt",
                "threshold 1000\n"
                "shared 1 |\n"
                "penalty 2 +\n"
                "sel - 1 0:| 1:* 2:+\n"
                "sel + 2 3:|\n"},
               {"shapes.txt", kShapes}});
  SourceData data = LoadSourceData(dir.path());
  BuildOptions opt;
  opt.variantsPerShape = 8;
  opt.maskVariantsPerShape = 8;
  std::vector<BuiltTable> tables{BuildTable(data.tables[0], data.libraries["letters"], opt)};
  SetFlagWords(data.flags, &tables);
  for (const Template& t : tables[0].templates) {
    SCOPED_TRACE(t.code);
    switch (t.code) {
      case '-':
        // '|' lies far from '-' (a quarter turn); '+' has no one-stroke
        // template, so its rule stays on.
        EXPECT_EQ(t.flags, 0x02 | 0x04);
        break;
      case '|': EXPECT_EQ(t.flags, 0x80); break;
      case '+': EXPECT_EQ(t.flags, 0x40 | 0x08); break;
    }
  }
}

TEST(TrainingLibrary, LearnsTheHandsNotHeldOutExceptShapesThatMakeTies) {
  SourceData data;
  const Shape bar = {{{30, 0}, {30, 100}}};
  const Shape vee = {{{0, 0}, {35, 100}, {70, 0}}};
  data.libraries["letters"][U'l'] = {bar};
  data.libraries["letters"][U'v'] = {vee};
  data.hands["sans"][U'I'] = {{{{10, 0}, {11, 100}}}};          // the source's l
  data.hands["sans"][U'V'] = {{{{0, 0}, {40, 100}, {80, 0}}}};  // its own case's shape
  data.hands["sans"][U'x'] = {{{{0, 0}, {60, 60}}, {{60, 0}, {0, 60}}}};
  data.hands["kept"][U'x'] = {{{{0, 0}, {50, 60}}, {{50, 0}, {0, 60}}}};
  data.hands["italic"][U'l'] = {{{{20, 0}, {5, 95}, {15, 100}}}};
  data.heldOut = {"kept"};
  // One-stroke l and I share their shapes; any stroke count of V and v.
  data.flags.shared = {{{'I', 'l'}, {1}}, {{'V', 'v'}, {}}};
  TableSpec spec;
  spec.library = "letters";
  spec.codes = {'I', 'V', 'l', 'v', 'x'};
  EXPECT_EQ(TrainingLibrary(data, spec).count('I'), 0u) << "a table without the corpus";
  spec.corpus = true;
  const ShapeLibrary lib = TrainingLibrary(data, spec);
  EXPECT_EQ(lib.count('I'), 0u) << "a bar is the source's l: a tie";
  ASSERT_EQ(lib.count('V'), 1u) << "a capital written as its small letter teaches the capital";
  ASSERT_EQ(lib.at('x').size(), 1u) << "the held-out hand stays out";
  // A writer's hook tells an l from an I in words.
  EXPECT_EQ(lib.at('l').size(), 2u) << "a shared code still learns the hands' shapes";
}

// The corpus writes an accented letter as its hand writes the base letter,
// then the accent in strokes of its own, above the letter for these.
TEST(HandsCorpus, AccentedLettersAreTheBaseLetterThenTheAccentAbove) {
  const SourceData data = LoadSourceData(STROKES_DATA_DIR);
  const std::pair<char16_t, char16_t> accented[] = {{u'Ā', 'A'}, {u'č', 'c'}, {u'ė', 'e'}, {u'Ő', 'O'},
                                                    {u'ž', 'z'}, {u'Ś', 'S'}, {u'ů', 'u'}, {u'Ÿ', 'Y'}};
  for (const auto& [code, base] : accented) {
    int hands = 0;
    for (const auto& [name, hand] : data.hands) {
      if (!hand.count(code)) continue;
      ++hands;
      SCOPED_TRACE(name + " " + std::to_string(code));
      const Shape& letter = hand.at(base).front();
      const Shape& shape = hand.at(code).front();
      ASSERT_GT(shape.size(), letter.size()) << "the accent is a stroke of its own";
      EXPECT_TRUE(SameShape(Shape(shape.begin(), shape.begin() + letter.size()), letter)) << "the letter first";
      const double top = BoundsOf(letter).minY;
      for (size_t i = letter.size(); i < shape.size(); ++i) EXPECT_LT(BoundsOf({shape[i]}).maxY, top + 3);
    }
    EXPECT_GE(hands, 8) << "hands that carry " << std::to_string(code);
  }
}

// Every way our own data writes a capital, drawn plainly in a box, lies
// near a template of its letter in the built-in table. A template midway
// between two ways of writing (a stem drawn up and drawn down average to a
// blot) serves neither, and the writer's letter goes to a look-alike.
TEST(BuiltInTables, EveryWayOfWritingACapitalHasATemplateNearIt) {
  const SourceData data = LoadSourceData(STROKES_DATA_DIR);
  const ModelTable* table = EngineTable("alnum");
  ASSERT_NE(table, nullptr);
  const Distortion plain = {100, 100, 0, 0, 0, 0, 0, 0, 0, 2, 2};
  const BoxPlacement box = {50, 40, 1.0, 0, 0};
  Rng rng(1);
  RCCONTEXT capitals{};
  capitals.nRecMode = RM_UPPER;
  capitals.nCand = 20;
  const ShapeLibrary& letters = data.libraries.at("letters");
  for (uint16_t code = 'A'; code <= 'Z'; ++code) {
    if (!letters.count(code)) continue;  // written as its small letter (V)
    for (const Shape& shape : letters.at(code)) {
      const size_t n = shape.size();
      if (n > 6) continue;
      std::vector<FetStroke> f;
      ASSERT_TRUE(InkFeatures(Distort(shape, rng, plain, &box), &f));
      ASSERT_EQ(f.size(), n);
      // The matcher's nearest template of each capital, masks applied.
      RCRESULT out{};
      newTestLetter(&capitals, kKindAlnum, f.data(), static_cast<i32>(n), table->data + 2u * (table->bases[n - 1] + 1u),
                    table->counts[n - 1], &out, table->wide ? 1 : 0);
      u16 nearest = kNoMatchDist;
      for (i32 i = 0; i < out.nCand; ++i) {
        if (out.cand[i].code == code) nearest = out.cand[i].distance;
      }
      // Plain writing lies within about 900 of a template of its own way; a
      // template averaged over two ways lay past 1300.
      EXPECT_LT(nearest, 1000) << static_cast<char>(code) << " in " << n << " strokes";
    }
  }
}

}  // namespace
}  // namespace strokes
