// The English classifier: its arithmetic pieces, the shape rules for
// punctuation, the confidence check, and the trained tables reading
// characters of fonts they were never trained on.
#include <gtest/gtest.h>

#include <memory>

#include "classify/char_preprocess.h"
#include "classify/classifier_file.h"
#include "classify/eng_classifier.h"
#include "samples.h"
#include "support/card_fixtures.h"
#include "support/char_drawing.h"

namespace {

// The sign is set aside, 128 is added to the magnitude and the sum is divided by 256 and cut, so
// positive and negative sums round alike: 127 and -127 both give 0, 128 and -128 give 1 and -1.
TEST(LdaTransForm, RoundsAndSaturatesEachOutput) {
  struct Case {
    i8 weight;
    u8 input;
    i8 out;
  };
  // s = weight * input.
  const Case cases[] = {
      {1, 127, 0},                         // 127 + 128 < 256
      {1, 128, 1},                         // (128 + 128) / 256
      {-1, 127, 0},                        // -((128 + 127) / 256)
      {-1, 128, -1},                       // -((128 + 128) / 256)
      {127, 254, 126},                     // 32,258
      {-127, 254, -126}, {127, 255, 127},  // 32,385: saturated
      {-127, 255, -127},
  };
  for (const Case& c : cases) {
    i8 out = 0;
    LdaTransForm(&c.input, &c.weight, &out, 1, 1);
    EXPECT_EQ(out, c.out) << int(c.weight) << " x " << int(c.input);
  }
  // The products are summed before the rounding: 255 x 127 + 2 x 1 = 32,387, and (32,387 + 128) /
  // 256 is cut to 127.
  const u8 in[2] = {255, 2};
  const i8 up[2] = {127, 1};     // 32,385 + 2
  const i8 down[2] = {-127, 0};  // -32,385
  i8 out = 0;
  LdaTransForm(in, up, &out, 2, 1);
  EXPECT_EQ(out, 127);
  LdaTransForm(in, down, &out, 2, 1);
  EXPECT_EQ(out, -127);
}

// The squared distance is multiplied by 2048 before the root is taken, which spreads small
// distances over the 16-bit range: a single difference of 1 already gives 45.
TEST(EngSndDisChar, IsTheScaledRootOfTheSquaredDistance) {
  const i8 zero[28] = {};
  i8 a[28] = {};
  EXPECT_EQ(EngSndDisChar(zero, zero, 28), 0);
  a[0] = 1;
  EXPECT_EQ(EngSndDisChar(a, zero, 28), 45) << "root of 2048, rounded up";
  i8 far[40];
  for (i8& v : far) v = 127;
  i8 near[40];
  for (i8& v : near) v = -127;
  // Each difference is 254, so 28 of them give 28 x 64,516 = 1,806,448, and the root of 2048 times
  // that is 60,824. Forty give 2,580,640, whose scaled root would no longer fit 16 bits, so the
  // result stops at 65535.
  EXPECT_EQ(EngSndDisChar(far, near, 28), 60824) << "28 values never pass 2,097,088";
  EXPECT_EQ(EngSndDisChar(far, near, 40), 65535) << "above 2,097,088";
  const u8 p[17] = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
  const u8 q[17] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200};
  // Both vectors hold 16 zones and then the aspect byte. EngPreDis sums the zones only, 10, while
  // EngFstDis adds the aspect difference of 195 and reaches 205.
  EXPECT_EQ(EngPreDis(p, q), 10) << "the aspect byte is not a zone";
  EXPECT_EQ(EngFstDis(p, q), 205);
}

struct GapCase {
  const char* what;
  i32 count;
  u16 s0, s1;
  bool digitsOnly;
  i32 conf;
};

// The gap factor agrees with 100 x s1 / s0 - 50, at most 100: scores 100 and 149 give 99. Above
// half the radius it shrinks in proportion to what is left of the band: 501 gives 50 x (1500 -
// 501) / 1000, cut to 49, and for digits 1500 gives 100 x (2000 - 1500) / 1500, cut to 33.
TEST(FirstConfidence, ComesFromTheScoreGapAndTheRadius) {
  // Radius 1000: scores up to 500 keep the gap factor, above 1500 (2000
  // for digits) give 0.
  const GapCase cases[] = {
      {"a single candidate has gap factor 100", 1, 100, 0, false, 100},
      {"equal scores give 50", 2, 100, 100, false, 50},
      {"a second score just below 1.5 times the first gives 99", 2, 100, 149, false, 99},
      {"a second score of 1.5 times the first gives 100", 2, 100, 150, false, 100},
      {"a score of half the radius keeps the gap factor", 2, 500, 500, false, 50},
      {"a score just above half the radius scales it", 2, 501, 501, false, 49},
      {"a score of 2R - R/2 gives 0", 1, 1500, 0, false, 0},
      {"digits: the band reaches 2R", 1, 1500, 0, true, 33},
      {"digits: beyond 2R gives 0", 1, 2001, 0, true, 0},
  };
  // The radius stands in the first two bytes of the prototype, low byte first: 0x03E8 is 1000.
  // With bestProto 0 it is read from the start of the array.
  u8 protos[32] = {0xE8, 0x03, 0, 0};
  for (const GapCase& c : cases) {
    auto card = std::make_unique<TemplateCard>();
    card->engSecondProtos = protos;
    card->bestProto = 0;
    card->candCount = c.count;
    card->candScores[0] = c.s0;
    card->candScores[1] = c.s1;
    EXPECT_EQ(FirstConfidence(card.get(), c.digitsOnly), c.conf) << c.what;
  }
}

struct SymbolCase {
  const char* what;
  std::vector<std::string> image;
  u16 code;
};

TEST(SymbRecog, ReadsPunctuationByShape) {
  const SymbolCase cases[] = {
      {"twice as wide as high is a dash", {"####", "####"}, '-'},
      {"a square is a dot", {"###", "###", "###"}, '.'},
      {"a tall mark with an empty band is a colon", {"##", "##", "..", "..", "..", "##", "##", "##"}, ':'},
      {"a tall solid mark is a comma", {"#.", "##", "##", "##", "##", "##"}, ','},
      {"a mark three rows high, wider than two thirds, is a comma", {"##", "##", "#."}, ','},
  };
  for (const SymbolCase& c : cases) {
    // The context only points at the pixels, so the drawing has to live until SymbRecog has
    // returned.
    Drawing d = Draw(c.image);
    auto context = std::make_unique<CharRecogContext>();
    *context = CharRecogContext{nullptr, d.pixels.data(), d.width, d.height, {}};
    EXPECT_EQ(SymbRecog(context.get(), &context->record), c.code) << c.what;
    EXPECT_EQ(context->record.conf, 100) << c.what;
    EXPECT_EQ(context->record.nCand, 1) << c.what;
  }
  auto context = std::make_unique<CharRecogContext>();
  // The pointer is valid and only the width is 0, so the size alone must make the reader answer
  // code 0 with confidence 0.
  u8 pixel = 0;
  *context = CharRecogContext{nullptr, &pixel, 0, 1, {}};
  EXPECT_EQ(SymbRecog(context.get(), &context->record), 0);
  EXPECT_EQ(context->record.conf, 0);
}

struct ConfCase {
  const char* what;
  u16 conf;
  u8 up, down, left, right;
  bool emptyColumn;
  u16 after;
};

// Up and down share one factor, while left and right each bring their own. Two notches too many up
// and down therefore halve 60 once, to 30, but left and right together halve it twice, to 15.
TEST(AdjustConf, LowersReadingsWhoseNotchesDoNotFitTheClass) {
  // Class 13 expects 0 or 1 notch up, down and right, and exactly 1 left.
  const ConfCase cases[] = {
      {"counts in range keep the confidence", 60, 1, 0, 1, 1, false, 60},
      {"one notch down above the range halves it", 60, 0, 2, 1, 0, false, 30},
      {"the larger of the down and up factors counts", 60, 2, 2, 1, 0, false, 30},
      {"a missing left notch halves it", 60, 0, 0, 0, 0, false, 30},
      {"left and right factors multiply", 60, 0, 0, 2, 2, false, 15},
      {"three notches up is no such character", 60, 3, 0, 1, 0, false, 0},
      {"three notches right is no such character", 60, 0, 0, 1, 3, false, 0},
      {"an empty column halves a weak reading", 40, 0, 0, 1, 0, true, 20},
      {"an empty column leaves a fair reading", 60, 0, 0, 1, 0, true, 60},
  };
  for (const ConfCase& c : cases) {
    auto card = std::make_unique<TemplateCard>();
    card->candCodes[0] = '7';
    card->candClasses[0] = 13;
    // Even rows hold the smallest allowed count and odd rows the largest, so row % 2 allows 0 to 1
    // in each direction. Row 4 is then raised to 1, which makes the left notch compulsory.
    for (int row = 0; row < 8; row++) card->notchRange[row][13] = row % 2;
    card->notchRange[4][13] = 1;  // left: at least one
    auto record = std::make_unique<CharRecogRecord>();
    for (int x = 0; x < 10; x++) record->firstInkRow[x] = 0, record->lastInkRow[x] = 9;
    // A column without ink has its first row past the image and its last row before it, here 10
    // and -1 for a height of 10.
    if (c.emptyColumn) record->firstInkRow[4] = 10, record->lastInkRow[4] = -1;
    record->conf = c.conf;
    record->upCount = c.up, record->downCount = c.down, record->leftCount = c.left, record->rightCount = c.right;
    AdjustConf(card.get(), record.get(), 10, 10);
    EXPECT_EQ(record->conf, c.after) << c.what;
  }
}

// Drawn with row 0 as the printed lower edge: an "n" has its arch in the
// last rows, a "u" its bowl in the first.
TEST(AdjustConf, LetterRulesCheckTheShapeOfTheBestCode) {
  struct Case {
    const char* what;
    u16 code;
    std::vector<std::string> image;
    u16 after;
  };
  const std::vector<std::string> n = {"##......##", "##......##", "##......##", "##......##", "##......##",
                                      "##......##", "##......##", "##......##", "##########", "##########"};
  // Reversing the rows turns the n into a u: the two solid rows move from the end of the drawing
  // to its start.
  const std::vector<std::string> u(n.rbegin(), n.rend());
  const Case cases[] = {
      {"an n with its arch on top keeps its confidence", 'n', n, 60},
      {"an n without an arch on top is halved", 'n', u, 30},
      {"a U with its bowl below keeps its confidence", 'U', u, 60},
      {"a U with its bowl on top is halved", 'U', n, 30},
  };
  for (const Case& c : cases) {
    Drawing d = Draw(c.image);
    auto context = std::make_unique<CharRecogContext>();
    *context = CharRecogContext{nullptr, d.pixels.data(), d.width, d.height, {}};
    // AdjustConf is handed the record and the size but no pixels, so the drawing must be measured
    // into the record first.
    FindExtremePoint(context.get(), &context->record);
    auto card = std::make_unique<TemplateCard>();
    // The upper limits are opened to 9 and the lower ones stay 0, so that the notch counts of the
    // drawings cost nothing and only the letter rules can change the 60.
    for (int row = 1; row < 8; row += 2) card->notchRange[row][20] = 9;
    card->candCodes[0] = c.code;
    card->candClasses[0] = 20;
    context->record.conf = 60;
    AdjustConf(card.get(), &context->record, d.width, d.height);
    EXPECT_EQ(context->record.conf, c.after) << c.what;
  }
}

// The classifier file with the trained English tables.
class TrainedTables : public ::testing::Test {
 protected:
  // The tables are loaded once for all tests of the suite. The order matters: the English tables
  // go into the inputs, the inputs become a file in memory, and the card is set up from that file,
  // which must stay alive as long as the card is used.
  static void SetUpTestSuite() {
    carddata::Inputs inputs = PlaceholderInputs();
    std::string error;
    ASSERT_TRUE(carddata::LoadEnglish(CARDTRAIN_ENGLISH_DIR, &inputs, &error)) << error;
    file_ = new std::vector<u8>(WriteCardFile(inputs));
    card_ = new TemplateCard();
    ASSERT_EQ(GetTempCard(card_, file_->data(), static_cast<i32>(file_->size())), 1);
    samples_ = new std::vector<cardtrain::Sample>(cardtrain::TestSamples());
    ASSERT_GT(samples_->size(), 2000u) << "the test fonts (fonts-freefont-ttf) are missing";
  }
  // The card goes before the file it was set up from. If the setup stopped early, pointers that
  // were never set are still null, and deleting null does nothing.
  static void TearDownTestSuite() {
    delete samples_;
    delete card_;
    delete file_;
  }

  // Reads a sample with reader; the context keeps the result.
  CharRecogContext& Read(const cardtrain::Sample& s, void (*reader)(CharRecogContext*, CharRecogRecord*)) {
    // The sample is const, so the reader gets a copy of its pixels, kept in the fixture while the
    // context points at it. The next call overwrites both the copy and the result, so a returned
    // reference is good only until then.
    buffer_.assign(s.image.pixels.begin(), s.image.pixels.end());
    *context_ = CharRecogContext{card_, buffer_.data(), s.image.width, s.image.height, {}};
    reader(context_.get(), &context_->record);
    return *context_;
  }

  static std::vector<u8>* file_;
  static TemplateCard* card_;
  static std::vector<cardtrain::Sample>* samples_;
  std::vector<u8> buffer_;
  std::unique_ptr<CharRecogContext> context_ = std::make_unique<CharRecogContext>();
};

std::vector<u8>* TrainedTables::file_ = nullptr;
TemplateCard* TrainedTables::card_ = nullptr;
std::vector<cardtrain::Sample>* TrainedTables::samples_ = nullptr;

TEST_F(TrainedTables, ReadMostCharactersOfUnseenFonts) {
  // Floors far below what the tables reach (about 87% top-1): they catch
  // a broken model or feature, not a slightly worse one.
  const char* groups[] = {"symbols", "digits", "letters"};
  int total[3] = {}, top1[3] = {}, top4[3] = {};
  for (const cardtrain::Sample& s : *samples_) {
    const CharRecogContext& c = Read(s, RecogEng);
    const u16 want = cardtrain::EnglishClasses()[s.cls].code;
    // Classes 0 to 5 are symbols, 6 to 15 the ten digits, and the rest letters. The groups are
    // counted apart, so that many good letters cannot hide broken digits.
    const int g = s.cls < 6 ? 0 : s.cls < 16 ? 1 : 2;
    total[g]++;
    top1[g] += c.record.code[0] == want;
    for (int i = 0; i < c.record.nCand && i < 4; i++) top4[g] += c.record.code[i] == want;
    EXPECT_LE(c.record.conf, 100);
    EXPECT_LE(c.record.nCand, 4);
  }
  for (int g = 0; g < 3; g++) {
    // Multiplying both sides avoids a division that would cut the rate: of 200 samples at least
    // 130 must be right at first place, and 160 among the four candidates.
    EXPECT_GE(top1[g] * 100, 65 * total[g]) << groups[g] << ": " << top1[g] << " of " << total[g];
    EXPECT_GE(top4[g] * 100, 80 * total[g]) << groups[g] << ": " << top4[g] << " of " << total[g];
  }
}

TEST_F(TrainedTables, ConfidenceRanksRightReadingsAboveWrongOnes) {
  long rightSum = 0, wrongSum = 0;
  int right = 0, wrong = 0;
  for (const cardtrain::Sample& s : *samples_) {
    const CharRecogContext& c = Read(s, RecogEng);
    if (c.record.code[0] == cardtrain::EnglishClasses()[s.cls].code)
      rightSum += c.record.conf, right++;
    else
      wrongSum += c.record.conf, wrong++;
  }
  // Both counts are divisors below, so an empty group has to end the test here.
  ASSERT_GT(right, 0);
  ASSERT_GT(wrong, 0);
  // The averages are whole numbers and the margin is strict: if wrong readings average 50, right
  // ones must average at least 61.
  EXPECT_GT(rightSum / right, wrongSum / wrong + 10);
}

// Letters and symbols are read too, and even for them each candidate offered must be a digit. Only
// the samples that really are digits count towards the 70 percent.
TEST_F(TrainedTables, DigitsOnlyReadingAnswersDigits) {
  int digits = 0, read = 0;
  for (const cardtrain::Sample& s : *samples_) {
    const CharRecogContext& c = Read(s, RecogNum);
    for (int i = 0; i < c.record.nCand; i++)
      ASSERT_TRUE(c.record.code[i] >= '0' && c.record.code[i] <= '9') << "read " << s.character;
    if (s.cls >= 6 && s.cls < 16) digits++, read += c.record.code[0] == s.character;
  }
  EXPECT_GE(read * 100, 70 * digits) << read << " of " << digits;
}

TEST_F(TrainedTables, FlatAndColonShapesTakeTheShapeRules) {
  struct Case {
    const char* what;
    std::vector<std::string> image;
    u16 code;
  };
  std::vector<std::string> dash(20, std::string(15, '.'));
  // Two inked rows in a box 20 high are well under half its height, and 15 columns against 2 rows
  // make the mark wide.
  dash[9] = dash[10] = std::string(15, '#');
  std::vector<std::string> dot(20, std::string(6, '.'));
  dot[9] = dot[10] = dot[11] = "..###.";
  std::vector<std::string> colon(30, std::string(8, '.'));
  // Rows 13 to 16 stay empty, which leaves two blobs of 13 rows each in a box only 8 wide.
  for (int r = 0; r < 30; r++)
    if (r <= 12 || r >= 17) colon[r] = "########";
  const Case cases[] = {
      {"ink under half the box height, wide: a dash", dash, '-'},
      {"ink under half the box height, narrow: the punctuation rule", dot, '.'},
      {"two blobs over an empty band, narrow: a colon", colon, ':'},
  };
  for (const Case& c : cases) {
    // The class and the character are fillers, since Read uses only the image.
    cardtrain::Sample s{0, ' ', {}};
    const Drawing d = Draw(c.image);
    s.image = {d.width, d.height, d.pixels};
    const CharRecogContext& r = Read(s, RecogEng);
    EXPECT_EQ(r.record.code[0], c.code) << c.what;
    EXPECT_EQ(r.record.conf, 100) << c.what;
    EXPECT_EQ(r.record.nCand, 1) << c.what;
  }
}

TEST_F(TrainedTables, ImagesOutsideTheLimitsAreNotRead) {
  // 256 x 4 pixels are enough for each size tried below, also for 4 x 256, so the buffer always
  // covers the stated image.
  std::vector<u8> ink(256 * 4, 0);
  const std::pair<i32, i32> sizes[] = {{0, 4}, {4, 0}, {256, 4}, {4, 256}};
  for (const auto& [w, h] : sizes) {
    for (auto reader : {RecogEng, RecogNum}) {
      *context_ = CharRecogContext{card_, ink.data(), w, h, {}};
      // Old values are planted in the record, so the zeros checked below prove that a refusing
      // reader clears them and does not leave an earlier reading behind.
      context_->record.code[0] = 'x';
      context_->record.conf = 9;
      context_->record.nCand = 9;
      reader(context_.get(), &context_->record);
      EXPECT_EQ(context_->record.code[0], 0) << w << " x " << h;
      EXPECT_EQ(context_->record.conf, 0);
      EXPECT_EQ(context_->record.nCand, 0);
    }
  }
  *context_ = CharRecogContext{card_, nullptr, 10, 10, {}};
  // Here the size is within the limits and only the image is missing.
  RecogEng(context_.get(), &context_->record);
  EXPECT_EQ(context_->record.nCand, 0);
}

}  // namespace
