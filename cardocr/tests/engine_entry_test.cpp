// The C interface: input checks, the progress rule, and a recognition run
// that stops in the front end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pipeline/proc_rate.h"
#include "support/card_fixtures.h"

namespace {

class EngineEntry : public testing::Test {
 protected:
  void SetUp() override {
    file = WriteCardFile(PlaceholderInputs());
    ClassifierInfo info{host.Para(), file.data(), static_cast<i32>(file.size())};
    ASSERT_EQ(PrepareClassifier(&info), 1);
  }

  HostBlocks host;
  std::vector<u8> file;
};

TEST_F(EngineEntry, BadInputRecordsGiveMinusOneAndLeaveTheProgressAlone) {
  struct Case {
    const char* what;
    void (*spoil)(CardInfo&, ResultText*&, ResultImage*&);
  } cases[] = {
      {"no EnginePara", [](CardInfo& c, ResultText*&, ResultImage*&) { c.pPara = nullptr; }},
      {"no work buffer", [](CardInfo& c, ResultText*&, ResultImage*&) { c.pDataBuffer = nullptr; }},
      {"no colour picture", [](CardInfo& c, ResultText*&, ResultImage*&) { c.pColorImage = nullptr; }},
      {"no result text", [](CardInfo&, ResultText*& t, ResultImage*&) { t = nullptr; }},
      {"no result image", [](CardInfo&, ResultText*&, ResultImage*& i) { i = nullptr; }},
      {"a narrower picture", [](CardInfo& c, ResultText*&, ResultImage*&) { c.width = 1599; }},
      {"a taller picture", [](CardInfo& c, ResultText*&, ResultImage*&) { c.height = 1201; }},
      {"a turned picture", [](CardInfo& c, ResultText*&, ResultImage*&) { c.width = 1200, c.height = 1600; }},
  };
  for (const Case& c : cases) {
    CardInfo card = host.Card();
    ResultText* text = host.text.get();
    ResultImage* image = host.image.get();
    c.spoil(card, text, image);
    ResetProcessRate();
    AdvanceProcRate(42);
    EXPECT_EQ(RecognizeOneImage(&card, text, image), -1) << c.what;
    EXPECT_EQ(GetProcessedRate(), 42) << c.what;
  }
  EXPECT_EQ(RecognizeOneImage(nullptr, host.text.get(), host.image.get()), -1);
}

// The message goes to the log, never into the caller's standard output.
TEST_F(EngineEntry, MisalignedWorkBufferGivesMinusTwoAndLogsItsMessage) {
  CardInfo card = host.Card();
  card.pDataBuffer += 2;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RecognizeOneImage(&card, host.text.get(), host.image.get()), -2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_NE(err.find("ERROR! pInput->pPara Memory Start pos Error "), std::string::npos) << err;
}

TEST(EngineEntryUnprepared, AnEngineWithoutClassifierDataDoesNotRecognise) {
  HostBlocks host;
  std::memset(host.para.get(), 0xA5, KRD_ENGINE_PARA_SIZE);
  CardInfo card = host.Card();
  EXPECT_EQ(RecognizeOneImage(&card, host.text.get(), host.image.get()), -1);
}

TEST_F(EngineEntry, ARecognitionPresetsTheResultAndStopsWhereNoTextAreaIsFound) {
  host.text->lineNum = 5;
  host.text->itemType[31] = 3;
  host.text->itemText[7][0] = 'x';
  CardInfo card = host.Card();
  // A light card with nothing written on it: no text to find.
  for (i32 y = 200; y < 1000; ++y)
    std::memset(host.work.get() + KRD_WORK_GRAY_OFFSET + y * KRD_IMAGE_WIDTH + 200, 220, 1200);
  EXPECT_EQ(RecognizeOneImage(&card, host.text.get(), host.image.get()), -6);
  EXPECT_EQ(host.text->lineNum, 0);
  EXPECT_EQ(host.text->itemType[31], FIELD_OTHER);
  EXPECT_EQ(host.text->itemText[7][0], 0);
  EXPECT_EQ(host.Para()->layout.workBuffer, host.work.get());
  EXPECT_EQ(host.Para()->layout.workBufferSize, KRD_IMAGE_WIDTH * KRD_IMAGE_HEIGHT + KRD_WORK_GRAY_OFFSET);
  // Down-sampling (8 x 3), edge map (2) and skew (5) steps.
  EXPECT_EQ(GetProcessedRate(), 31);
}

TEST(Progress, StageStepsStopAt98AndTheReadingIsClamped) {
  struct Case {
    i16 from;
    i32 step;
    i32 expected;
  } cases[] = {{0, 5, 5}, {95, 2, 97}, {97, 5, 98}, {98, 1, 98}, {99, 1, 99}, {100, 3, 100}};
  for (const Case& c : cases) {
    g_sProcRate.store(c.from);
    AdvanceProcRate(c.step);
    EXPECT_EQ(GetProcessedRate(), c.expected) << c.from << " + " << c.step;
  }
  g_sProcRate.store(-3);
  EXPECT_EQ(GetProcessedRate(), 0);
  g_sProcRate.store(250);
  EXPECT_EQ(GetProcessedRate(), 100);
  ResetProcessRate();
  EXPECT_EQ(GetProcessedRate(), 0);
}

}  // namespace
