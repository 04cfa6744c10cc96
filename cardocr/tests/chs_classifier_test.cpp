/*
 * Tests the partial sort of distances and the reading of single Chinese characters. The sort tests
 * run on plain arrays. The reading tests share one classifier card, built once from the trained
 * tables, and pass it glyph images, rendered from fonts or filled by hand, through a context that
 * is rebuilt before a read. The recogniser leaves its candidates in the context's record and its
 * working features in the shared card, where the last test picks them up to recompute the scores.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "classify/chs_classifier.h"
#include "classify/chs_fast_sort.h"
#include "classify/classifier_file.h"
#include "render.h"
#include "support/card_fixtures.h"

namespace {

// `wanted` is how many of the smallest distances are asked for, `ordered` how many the sort
// reports as being in place. The two can differ: three distances with ten wanted give 3, so a
// caller has to go by the returned count.
struct SortCase {
  const char* what;
  std::vector<u16> dists;
  i32 wanted;
  i32 ordered;
};

TEST(FastSort, BringsTheSmallestToTheFrontInOrder) {
  std::vector<u16> spread;
  // 7919 shares no factor with 1000, so the 500 values (0, 919, 838 and so on) are distinct and no
  // tie can hide a class that moved wrongly.
  for (i32 i = 0; i < 500; i++) spread.push_back(static_cast<u16>((i * 7919) % 1000));
  const SortCase cases[] = {
      {"a few out of many", spread, 10, 10},
      {"many out of many", spread, 99, 99},
      {"more wanted than there are", {5, 3, 9}, 10, 3},
      {"296 ties keep 99", std::vector<u16>(296, 40), 99, 99},
      {"297 ties are all dropped", std::vector<u16>(297, 40), 99, 0},
  };
  for (const SortCase& c : cases) {
    std::vector<u16> d = c.dists;
    std::vector<u16> cls(d.size());
    // Classes start as their own index, which lets the check below look up the original distance
    // of whatever class ends up at place i.
    for (size_t i = 0; i < cls.size(); i++) cls[i] = static_cast<u16>(i);
    // The bounds are inclusive, hence size - 1 for the last element.
    const i32 r = FastSort(d.data(), cls.data(), 0, static_cast<i32>(d.size()) - 1, c.wanted);
    EXPECT_EQ(r, c.ordered) << c.what;
    std::vector<u16> sorted = c.dists;
    std::sort(sorted.begin(), sorted.end());
    // Just the first r places are checked; the order of the remaining ones is left open.
    for (i32 i = 0; i < r; i++) {
      EXPECT_EQ(d[i], sorted[i]) << c.what << " at " << i;
      EXPECT_EQ(c.dists[cls[i]], d[i]) << c.what << ": classes move with their distances";
    }
  }
}

// The classifier file with the trained Chinese tables.
class ChineseTables : public ::testing::Test {
 protected:
  // The file bytes are kept in file_ for as long as the card exists, and the tear-down deletes the
  // card before them.
  static void SetUpTestSuite() {
    carddata::Inputs inputs = PlaceholderInputs();
    std::string error;
    ASSERT_TRUE(carddata::LoadChinese(CARDTRAIN_CHINESE_DIR, &inputs, &error)) << error;
    file_ = new std::vector<u8>(WriteCardFile(inputs));
    card_ = new TemplateCard();
    ASSERT_EQ(GetTempCard(card_, file_->data(), static_cast<i32>(file_->size())), 1);
  }
  static void TearDownTestSuite() {
    delete card_;
    delete file_;
  }

  // The pixels are copied, so the caller's image stays as it was, and the context is replaced
  // whole, so no candidate of an earlier read remains. The returned reference points into context_
  // and the next Read overwrites it; check one result before reading the next image.
  CharRecogRecord& Read(const cardtrain::CharImage& image) {
    buffer_.assign(image.pixels.begin(), image.pixels.end());
    *context_ = CharRecogContext{card_, buffer_.data(), image.width, image.height, {}};
    RecogChs(context_.get(), &context_->record);
    return context_->record;
  }

  static std::vector<u8>* file_;
  static TemplateCard* card_;
  std::vector<u8> buffer_;
  std::unique_ptr<CharRecogContext> context_ = std::make_unique<CharRecogContext>();
};

std::vector<u8>* ChineseTables::file_ = nullptr;
TemplateCard* ChineseTables::card_ = nullptr;

struct UntrainedFont {
  const char* path;
  const char* package;
  int rightPercent;  // read as the character first
  int surePercent;   // and with a confidence the line reader trusts (above 25)
};

// Card words in fonts the tables were not trained on: a sans and a Ming
// (Song) style.
TEST_F(ChineseTables, ReadsUntrainedFonts) {
  const std::u16string words = u"公司有限地址电话传真手机经理总部北京上海广州深圳技术科学发展市场销售";
  const UntrainedFont fonts[] = {
      {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", "fonts-wqy-zenhei", 90, 85},
      {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", "fonts-noto-cjk", 90, 85},
  };
  for (const UntrainedFont& font : fonts) {
    cardtrain::GlyphRenderer renderer;
    ASSERT_TRUE(renderer.Open(font.path)) << font.package << " is missing";
    int right = 0;
    int sure = 0;
    std::u16string wrong;
    for (char16_t c : words) {
      cardtrain::GlyphStyle style;
      style.pixelSize = 36;
      cardtrain::CharImage image;
      ASSERT_TRUE(renderer.Render(c, style, &image));
      const CharRecogRecord& r = Read(image);
      EXPECT_EQ(r.nCand, 4);
      // The comma joins both counts under the if, so a character counts as sure only when it is
      // also right.
      if (r.code[0] == c)
        right++, sure += r.conf > 25 ? 1 : 0;
      else
        wrong += c;
    }
    const int n = static_cast<int>(words.size());
    // Whole-number products avoid rounding. For the 34 characters, 90 percent needs 31 right (3100
    // against 3060); 30 would fail.
    EXPECT_GE(right * 100, n * font.rightPercent)
        << font.package << " misread: " << std::string(wrong.begin(), wrong.end());
    // In the same way 85 percent of 34 needs 29 sure readings, 2900 against 2890.
    EXPECT_GE(sure * 100, n * font.surePercent) << font.package;
  }
}

TEST_F(ChineseTables, AFlatStrokeIsOneAndBadImagesReadNothing) {
  // Pixel value 0 is ink and 255 is paper, so this is a solid bar three times as wide as high.
  cardtrain::CharImage flat{30, 10, std::vector<u8>(300, 0)};
  const CharRecogRecord& one = Read(flat);
  EXPECT_EQ(one.code[0], 0x4E00);
  EXPECT_EQ(one.conf, 100);
  EXPECT_EQ(one.nCand, 1);

  // In spite of its name this image is full of ink and as flat as the bar above; the width of 300
  // is what gets it refused.
  cardtrain::CharImage empty{300, 10, std::vector<u8>(3000, 0)};
  const CharRecogRecord& wide = Read(empty);
  EXPECT_EQ(wide.code[0], 0) << "a side of 256 or more is refused";
  EXPECT_EQ(wide.conf, 0);

  cardtrain::CharImage blank{20, 20, std::vector<u8>(400, 255)};
  EXPECT_EQ(Read(blank).code[0], 0) << "no ink, no feature";
}

TEST_F(ChineseTables, ReadsAmongGivenClassesOnly) {
  cardtrain::GlyphRenderer renderer;
  ASSERT_TRUE(renderer.Open("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"));
  cardtrain::GlyphStyle style;
  cardtrain::CharImage image;
  ASSERT_TRUE(renderer.Render(u'电', style, &image));
  i32 classes[3] = {-1, -1, -1};
  const u16 codes[3] = {u'电', u'由', u'甲'};
  // The recogniser takes class numbers, not character codes, so the codes are first looked up in
  // the card's class table. -1 marks a code that was not found.
  for (i32 i = 0; i < kChsClassCount; i++) {
    for (int k = 0; k < 3; k++) {
      if (card_->chsCodes[i] == codes[k]) classes[k] = i;
    }
  }
  ASSERT_TRUE(classes[0] >= 0 && classes[1] >= 0 && classes[2] >= 0);
  // The right class stands second, so an answer that simply took the first entry would fail.
  const u16 list[] = {static_cast<u16>(classes[1]), static_cast<u16>(classes[0]), static_cast<u16>(classes[2])};
  buffer_.assign(image.pixels.begin(), image.pixels.end());
  *context_ = CharRecogContext{card_, buffer_.data(), image.width, image.height, {}};
  EXPECT_EQ(RecogChsList(context_.get(), &context_->record, list, 3), u'电');
  // With the true class left out, the reading must still come from the list.
  const u16 others[] = {static_cast<u16>(classes[1]), static_cast<u16>(classes[2])};
  buffer_.assign(image.pixels.begin(), image.pixels.end());
  *context_ = CharRecogContext{card_, buffer_.data(), image.width, image.height, {}};
  const u16 other = RecogChsList(context_.get(), &context_->record, others, 2);
  EXPECT_TRUE(other == u'由' || other == u'甲');
  const u16 outOfRange[] = {65000};
  EXPECT_EQ(RecogChsList(context_.get(), &context_->record, outOfRange, 1), 0);
}

// The common characters come first, so that a rare look-alike needs a
// clearly nearer shape to win over them.
TEST_F(ChineseTables, RareClassesNeedANearerShape) {
  EXPECT_EQ(card_->chsCodes[kChsCommonClasses - 1], u'坐') << "the last of GB2312's first level but a label";
  EXPECT_EQ(card_->chsCodes[kChsCommonClasses], u'亍') << "the first of its second level";

  cardtrain::GlyphRenderer renderer;
  ASSERT_TRUE(renderer.Open("/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc"));
  cardtrain::GlyphStyle style;
  cardtrain::CharImage image;
  ASSERT_TRUE(renderer.Render(u'桥', style, &image));
  // Read is called for its side effect: the projected features it leaves in the card are the input
  // of CalcChsSndDis and of the distances computed below.
  Read(image);
  // The first and last class of the common range and of the rare range, so both sides of the
  // border are covered.
  const u16 classes[] = {0, static_cast<u16>(kChsCommonClasses - 1), static_cast<u16>(kChsCommonClasses),
                         static_cast<u16>(kChsClassCount - 1)};
  for (i32 i = 0; i < 4; i++) card_->candClasses[i] = classes[i];
  CalcChsSndDis(card_, 4);
  for (i32 i = 0; i < 4; i++) {
    u16 raw = 65535;
    // A class is as near as its nearest prototype. The prototypes of one class lie together, so
    // prototype p of class c is number kChsProtos * c + p.
    for (i32 p = 0; p < kChsProtos; p++) {
      const u8* proto = card_->chsSecondProtos + (kChsProtos * classes[i] + p) * kChsSecondProtoBytes;
      raw = std::min(raw, ChsSndDis(card_->chsProjFea, proto, &card_->codebook2[0][0], kChsProjected));
    }
    // Rare classes have their distance enlarged in 128ths, cut to a whole number. With a penalty
    // of 16, for example, 800 would become 800 * 144 / 128 = 900, while a common class keeps 800.
    const u32 want = classes[i] < kChsCommonClasses ? raw : raw * (128u + kChsRarePenalty) / 128u;
    EXPECT_EQ(card_->candScores[i], want) << "class " << classes[i];
  }
}

}  // namespace
