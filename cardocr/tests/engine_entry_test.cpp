// The C interface: input checks, the progress rule, and a recognition run
// that stops in the front end.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "pipeline/proc_rate.h"
#include "support/card_fixtures.h"

namespace {

// Every test of this fixture starts with an EnginePara that has accepted the placeholder
// classifier data. The bytes stay in a member, so the pointer given to PrepareClassifier remains
// valid for the whole test.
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

// Each refusal logs its cause, naming the block or the size it refused.
TEST_F(EngineEntry, BadInputRecordsGiveMinusOneAndLeaveTheProgressAlone) {
  // spoil takes the result pointers by reference because it must change what is passed to the
  // call. message may be only the beginning of the logged line.
  struct Case {
    const char* what;
    void (*spoil)(CardInfo&, ResultText*&, ResultImage*&);
    const char* message;
  } cases[] = {
      {"no EnginePara", [](CardInfo& c, ResultText*&, ResultImage*&) { c.pPara = nullptr; },
       "ERROR! pInput->pPara is NULL pointer "},
      {"no work buffer", [](CardInfo& c, ResultText*&, ResultImage*&) { c.pDataBuffer = nullptr; },
       "ERROR! pInput->pDataBuffer is NULL pointer "},
      {"no colour picture", [](CardInfo& c, ResultText*&, ResultImage*&) { c.pColorImage = nullptr; },
       "ERROR! pInput->pColorImage is NULL pointer "},
      {"no result text", [](CardInfo&, ResultText*& t, ResultImage*&) { t = nullptr; },
       "ERROR! result is NULL pointer "},
      {"no result image", [](CardInfo&, ResultText*&, ResultImage*& i) { i = nullptr; },
       "ERROR! image is NULL pointer "},
      {"a narrower picture", [](CardInfo& c, ResultText*&, ResultImage*&) { c.width = 1599; },
       "ERROR! a picture of 1599 x 1200, where the engine reads 1600 x 1200 only"},
      {"a taller picture", [](CardInfo& c, ResultText*&, ResultImage*&) { c.height = 1201; },
       "ERROR! a picture of 1600 x 1201, where"},
      {"a turned picture", [](CardInfo& c, ResultText*&, ResultImage*&) { c.width = 1200, c.height = 1600; },
       "ERROR! a picture of 1200 x 1600, where"},
      // What a host gives for a picture it has no buffers for.
      {"a small picture without blocks",
       [](CardInfo& c, ResultText*&, ResultImage*&) {
         // Size and blocks are both bad, yet the size must be logged. This fixes the order of the
         // checks: with the null checks first, the log would name pInput->pDataBuffer.
         c.width = 300, c.height = 200, c.pDataBuffer = nullptr, c.pColorImage = nullptr;
       },
       "ERROR! a picture of 300 x 200, where"},
  };
  for (const Case& c : cases) {
    CardInfo card = host.Card();
    ResultText* text = host.text.get();
    ResultImage* image = host.image.get();
    c.spoil(card, text, image);
    // Gives a reading of 42; a call that reset the counter before its checks would turn it into 0.
    ResetProcessRate();
    AdvanceProcRate(42);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RecognizeOneImage(&card, text, image), -1) << c.what;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(GetProcessedRate(), 42) << c.what;
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(RecognizeOneImage(nullptr, host.text.get(), host.image.get()), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ERROR! pInput is NULL pointer "), std::string::npos) << err;
}

// The message goes to the log, never into the caller's standard output, and
// names the block that is misaligned.
TEST_F(EngineEntry, MisalignedBlocksGiveMinusTwoAndLogTheirName) {
  // Each case shifts one block by two bytes, and the other block's name must not be logged. The
  // cast to u8* matters: adding 2 to an EnginePara pointer would skip two whole records.
  struct Case {
    const char* what;
    void (*spoil)(CardInfo&);
    const char* message;
    const char* notMessage;
  } cases[] = {
      {"the work buffer", [](CardInfo& c) { c.pDataBuffer += 2; },
       "ERROR! pInput->pDataBuffer Memory Start pos Error (pInput->pDataBuffer = ", "pInput->pPara"},
      {"the EnginePara",
       [](CardInfo& c) { c.pPara = reinterpret_cast<EnginePara*>(reinterpret_cast<u8*>(c.pPara) + 2); },
       "ERROR! pInput->pPara Memory Start pos Error (pInput->pPara = ", "pInput->pDataBuffer"},
  };
  for (const Case& c : cases) {
    CardInfo card = host.Card();
    c.spoil(card);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RecognizeOneImage(&card, host.text.get(), host.image.get()), -2) << c.what;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.what;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(err.find(c.notMessage), std::string::npos) << c.what << ": " << err;
  }
}

// The number written right before `words` in `text`, 0 when there is none.
size_t NumberBefore(const std::string& text, const std::string& words) {
  const size_t at = text.find(words);
  if (at == std::string::npos) return 0;
  // For "at 16 on the device" and " on the device", at is 5 and from stops at 3, which gives 16.
  // The cast is needed because isdigit is undefined for negative char values.
  size_t from = at;
  while (from > 0 && std::isdigit(static_cast<unsigned char>(text[from - 1]))) --from;
  return from == at ? 0 : std::stoul(text.substr(from, at - from));
}

// The number written right after `words` in `text`, 0 when there is none.
size_t NumberAfter(const std::string& text, const std::string& words) {
  const size_t at = text.find(words);
  if (at == std::string::npos) return 0;
  const size_t from = at + words.size();
  size_t to = from;
  while (to < text.size() && std::isdigit(static_cast<unsigned char>(text[to]))) ++to;
  return to == from ? 0 : std::stoul(text.substr(from, to - from));
}

// The reference gives the start each block needs on this build; a block
// there is taken, one half as far is refused, logging the multiple it
// wants: EnginePara and the classifier data when prepared, the work buffer
// when a card is read.
TEST(EngineEntryAlignment, BlocksStartWhereTheReferenceSays) {
  std::ifstream in(REFERENCE_DIR "/interfaces.md");
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The leading line feed ties the match to the start of a table row. The search for the row's end
  // begins one further on, or it would find that same line feed. An unreadable page gives an empty
  // row, two zeros and failed asserts below.
  const size_t at = page.find("\n| -2 |");
  const std::string row = at == std::string::npos ? "" : page.substr(at, page.find('\n', at + 1) - at);
  const size_t pointer = NumberBefore(row, sizeof(void*) == 4 ? " on the device" : " on a 64-bit host");
  const size_t data = NumberAfter(row, "the classifier data at a multiple of ");
  // A start of 1 would make the half 0, an aligned place where no refusal could be provoked.
  ASSERT_GT(pointer, 1u) << "the -2 row of interfaces.md gives no start per build: " << row;
  ASSERT_GT(data, 1u) << "the -2 row of interfaces.md gives no start for the classifier data: " << row;
  // Both the alignment of every block and the least spare space behind it, so offsets up to 64
  // stay inside and alone decide the alignment.
  constexpr size_t kRoom = 64;
  // Memory from aligned_alloc must go back through free, not delete[].
  struct FreeDeleter {
    void operator()(u8* p) const { std::free(p); }
  };
  const auto block = [&](size_t bytes) {
    // Rounds up to a multiple of 64 and leaves at least 64 bytes over: 100 bytes become (100 +
    // 127) / 64 * 64 = 192.
    const size_t whole = (bytes + 2 * kRoom - 1) / kRoom * kRoom;
    return std::unique_ptr<u8[], FreeDeleter>(static_cast<u8*>(std::aligned_alloc(kRoom, whole)));
  };
  const std::vector<u8> file = WriteCardFile(PlaceholderInputs());
  auto para = block(KRD_ENGINE_PARA_SIZE);
  auto dataCopy = block(file.size());
  // Offsets count from a 64-byte boundary, so they test the multiple from both sides. If the page
  // said 8, an engine wanting 16 would refuse offset 8 and fail the first row, while one wanting
  // only 4 would accept offset 4 and fail the second.
  const struct {
    const char* what;
    size_t paraAt, dataAt;
    i32 code;
    std::string logged;
  } prepares[] = {
      {"EnginePara and data where the page says", pointer, data, 1, ""},
      {"EnginePara half as far", pointer / 2, 0, -2, "not a multiple of " + std::to_string(pointer)},
      {"data half as far", 0, data / 2, -2, "not a multiple of " + std::to_string(data)},
  };
  for (const auto& c : prepares) {
    std::memcpy(dataCopy.get() + c.dataAt, file.data(), file.size());
    ClassifierInfo info{reinterpret_cast<EnginePara*>(para.get() + c.paraAt), dataCopy.get() + c.dataAt,
                        static_cast<i32>(file.size())};
    testing::internal::CaptureStderr();
    EXPECT_EQ(PrepareClassifier(&info), c.code) << c.what;
    const std::string err = testing::internal::GetCapturedStderr();
    // A success must log nothing. The search below cannot tell, because an empty string is found
    // in every text.
    EXPECT_EQ(c.logged.empty(), err.empty()) << c.what << ": " << err;
    EXPECT_NE(err.find(c.logged), std::string::npos) << c.what << ": " << err;
  }
  // A black picture, so that a card taken ends early, refused as too dark.
  ClassifierInfo info{reinterpret_cast<EnginePara*>(para.get()), dataCopy.get(), static_cast<i32>(file.size())};
  // The last case left the data at data / 2, so it is laid down again at the aligned start.
  std::memcpy(dataCopy.get(), file.data(), file.size());
  ASSERT_EQ(PrepareClassifier(&info), 1);
  HostBlocks host;
  auto work = block(kWorkBufferBytes);
  // Clears the spare bytes too, since the picture begins at a different place for each offset and
  // must be black both times.
  std::memset(work.get(), 0, kWorkBufferBytes + kRoom);
  for (const size_t offset : {pointer, pointer / 2}) {
    CardInfo card{info.pPara, work.get() + offset, host.color.get(), KRD_IMAGE_WIDTH, KRD_IMAGE_HEIGHT};
    testing::internal::CaptureStderr();
    const i32 code = RecognizeOneImage(&card, host.text.get(), host.image.get());
    const std::string err = testing::internal::GetCapturedStderr();
    if (offset == pointer) {
      EXPECT_NE(code, -2) << err;
    } else {
      EXPECT_EQ(code, -2);
      EXPECT_NE(err.find("not a multiple of " + std::to_string(pointer)), std::string::npos) << err;
    }
  }
}

TEST(EngineEntryUnprepared, AnEngineWithoutClassifierDataDoesNotRecognise) {
  HostBlocks host;
  // Every byte becomes non-zero, so a check for zero or null alone would take this block as
  // prepared. The log is checked as well, because null pointers also give -1.
  std::memset(host.para.get(), 0xA5, KRD_ENGINE_PARA_SIZE);
  CardInfo card = host.Card();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RecognizeOneImage(&card, host.text.get(), host.image.get()), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("holds no classifier: PrepareClassifier has not succeeded on it"), std::string::npos) << err;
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
  // The layout must note the whole work buffer: the part before the gray picture plus one byte for
  // each of the 1920000 pixels.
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
    // Stored directly, because AdvanceProcRate cannot climb to 99 or 100. From 97 a step of 5 is
    // cut to 98, while a value already above 98 is neither raised nor pulled back.
    g_sProcRate.store(c.from);
    AdvanceProcRate(c.step);
    EXPECT_EQ(GetProcessedRate(), c.expected) << c.from << " + " << c.step;
  }
  // The counter itself can hold values out of range; the reading limits them to 0 to 100.
  g_sProcRate.store(-3);
  EXPECT_EQ(GetProcessedRate(), 0);
  g_sProcRate.store(250);
  EXPECT_EQ(GetProcessedRate(), 100);
  ResetProcessRate();
  EXPECT_EQ(GetProcessedRate(), 0);
}

}  // namespace
