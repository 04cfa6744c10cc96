// One allocation that fails, and no other, ends a reading either with the
// answer it gives without the failure or with "out of memory": never with
// another answer, a crash or a block left behind. Each reading is run once
// to count its allocation calls, then once for each call failed in turn
// (a spread of them where there are many), through the preloaded
// fail_nth_alloc library.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_convention.h"

namespace cli_convention {
namespace {

// The preloaded library, as the build made it.
constexpr char kFailNthAlloc[] = FAIL_NTH_ALLOC;

struct Reading {
  const char* what;
  std::vector<std::string> argv;
  // The size of the first block the engine allocates, whose failure it
  // logs: what the log keeps for the process (the C library's time zone)
  // is no block left behind.
  const char* loggedBlock = nullptr;
};

struct Ending {
  Outcome outcome;
  std::string crop;  // the crop a krd-cli reading wrote
  unsigned long calls = 0;
  long live = -1;
  bool unwound = false;  // ended by exit, every block of the program's given back
};

// Standard error without the card engine's log (its lines start "libKRD ").
std::string WithoutEngineLog(const std::string& err) {
  std::string kept;
  for (size_t at = 0; at < err.size();) {
    const size_t end = std::min(err.find('\n', at), err.size() - 1) + 1;
    if (err.compare(at, 7, "libKRD ") != 0) kept += err.substr(at, end - at);
    at = end;
  }
  return kept;
}

// Whether standard output holds the answer a reading gives when memory
// runs out in the engine: its result, and no candidate or field.
bool OutOfMemoryAnswer(const std::string& program, const std::string& out) {
  if (program == "krd-cli") return out.rfind("{\"result\": -1, ", 0) == 0 && out.find('\n') + 1 == out.size();
  unsigned long result = 0;
  constexpr unsigned long kOutOfMemory = 3;  // the recogniser's code, under its flags
  return std::sscanf(out.c_str(), "{\"result\": %lu, ", &result) == 1 && (result & 0x0FFFFFFFu) == kOutOfMemory &&
         out == "{\"result\": " + std::to_string(result) + ", \"candidates\": []}\n";
}

// Every call up to this many is failed; of more, this many spread evenly.
constexpr unsigned long kMostRuns = 1000;

std::vector<unsigned long> CallsToFail(unsigned long calls) {
  std::vector<unsigned long> at;
  const unsigned long runs = std::min(calls, kMostRuns);
  for (unsigned long k = 0; k < runs; ++k) at.push_back(1 + k * calls / runs);
  return at;
}

class AllocationSweep : public Programs {
 protected:
  void SetUp() override {
    Programs::SetUp();
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator is not replaced by a preloaded one";
#endif
    if (*kEmulator) GTEST_SKIP() << "the emulator does not pass LD_PRELOAD to the program";
  }

  // The reading with call `failAt` refused (0: none), of the calls for
  // `size` bytes alone when given.
  Ending RunFailing(const Reading& reading, unsigned long failAt, const char* size = nullptr) {
    const fs::path dir = FreshDir();
    const fs::path report = dir.string() + ".allocations";
    std::vector<std::string> argv = {"/usr/bin/env", "LD_PRELOAD=" + std::string(kFailNthAlloc),
                                     "FAIL_ALLOC_AT=" + std::to_string(failAt), "FAIL_ALLOC_REPORT=" + report.string()};
    if (size != nullptr) argv.push_back("FAIL_ALLOC_SIZE=" + std::string(size));
    for (const std::string& arg : reading.argv) argv.push_back(arg);
    Ending run;
    run.outcome = RunIn(dir, argv);
    if (fs::exists(dir / "crop.ppm")) run.crop = Slurp(dir / "crop.ppm");
    char end[8] = "";
    std::sscanf(Slurp(report).c_str(), "calls %lu live %ld by %7s", &run.calls, &run.live, end);
    run.unwound = std::string(end) == "exit";
    return run;
  }

  // Fails each call of the reading in turn; `program` names the
  // out-of-memory message.
  void Sweep(const std::string& program, const std::vector<Reading>& readings) {
    for (const Reading& reading : readings) {
      const Ending usual = RunFailing(reading, 0);
      ASSERT_TRUE(usual.calls > 0 && usual.unwound) << reading.what << ": the allocations were not counted\n"
                                                    << usual.outcome.err;
      long kept = usual.live;
      if (reading.loggedBlock != nullptr) kept = std::max(kept, RunFailing(reading, 1, reading.loggedBlock).live);
      int same = 0, outOfMemory = 0;
      for (const unsigned long n : CallsToFail(usual.calls)) {
        const Ending r = RunFailing(reading, n);
        const Outcome& o = r.outcome;
        const std::string sentence = std::string(reading.what) + " with allocation " + std::to_string(n) + " of " +
                                     std::to_string(usual.calls) + " failed";
        // A run that ends by exit has given back what it took, but for
        // what the runtime keeps: a failure it takes in its stride (its
        // reserve for exceptions, a buffer of standard output) keeps less.
        // One that ends at once where memory ran out still holds its blocks.
        if (r.unwound) {
          EXPECT_LE(r.live, kept) << sentence << ": blocks left at the end";
        }
        if (o.exitCode == usual.outcome.exitCode && o.out == usual.outcome.out && o.err == usual.outcome.err &&
            r.crop == usual.crop) {
          ++same;
          continue;
        }
        // After what it printed so far, the program says no more than
        // that (and the engine's log); it writes no crop. On standard
        // output: nothing, the whole answer (memory ran out after it), or
        // the engine's answer that memory ran out.
        ++outOfMemory;
        EXPECT_TRUE(o.exitCode == 1 && WithoutEngineLog(o.err) == program + ": out of memory\n" && r.crop.empty())
            << sentence << ": exit " << o.exitCode << ", answered\n"
            << o.out << o.err;
        EXPECT_TRUE(o.out.empty() || o.out == usual.outcome.out || OutOfMemoryAnswer(program, o.out))
            << sentence << ": standard output holds\n"
            << o.out;
      }
      std::printf("%s: %lu allocations, %d failed: %d answered as usual, %d out of memory\n", reading.what, usual.calls,
                  same + outOfMemory, same, outOfMemory);
    }
  }
};

TEST_F(AllocationSweep, InkrecCliLinesAnswerAsUsualOrOutOfMemory) {
  const std::string ink = fs::path(kInkSample).parent_path().string() + "/";
  const std::string cli = Path("inkrec-cli");
  Sweep("inkrec-cli",
        {
            {"a Hangul line", {cli, "--lang", "101:0x110", "--sentence", "--cands", "3", ink + "hangul_line.ink"}},
            {"Hangul and digits",
             {cli, "--lang", "101:0x110", "--lang", "130", "--sentence", "--cands", "3", ink + "hangul_digits.ink"}},
            {"a word with the dictionary",
             {cli, "--lang", "0:0xC", "--sentence", "--cands", "3", "--area", "0,0,406,200", "--dict",
              kEnglishDictionary, ink + "word_heart.ink"}},
            {"a word without a dictionary",
             {cli, "--lang", "0:0xC", "--sentence", "--cands", "3", "--area", "0,0,406,200", ink + "word_heart.ink"}},
            {"symbols",
             {cli, "--lang", "136", "--sentence", "--cands", "5", "--area", "0,0,200,100", ink + "word_hi.ink"}},
        });
}

TEST_F(AllocationSweep, InkrecCliCharactersAnswerAsUsualOrOutOfMemory) {
  const std::string ink = fs::path(kInkSample).parent_path().string() + "/";
  const std::string cli = Path("inkrec-cli");
  Sweep("inkrec-cli",
        {
            {"a digit", {cli, "--lang", "130", "--cands", "3", ink + "digit_7.ink"}},
            {"a letter", {cli, "--lang", "0:0xC", "--cands", "5", ink + "letter_a.ink"}},
            {"a Hangul syllable", {cli, "--lang", "101:0x100", "--cands", "5", ink + "hangul_han.ink"}},
            {"kana by the template engine",
             {cli, "--lang", "112", "--lang", "113", "--lang", "114", "--cands", "5", ink + "kana_a.ink"}},
            {"a line by the template engine",
             {cli, "--lang", "104", "--sentence", "--cands", "3", "--area", "0,0,250,120", ink + "row_zhongwen.ink"}},
        });
}

TEST_F(AllocationSweep, KrdCliCardsAnswerAsUsualOrOutOfMemory) {
  // The sample card further off, turned by a half turn (its pixels in
  // reverse order), and in gray (its green).
  for (const char* scale : {"0.8", "0.6"}) {
    const std::string far = (root_ / (std::string("far") + scale + ".ppm")).string();
    ASSERT_EQ(RunIn(FreshDir(), {Path("cardsample"), "--scale", scale, far}).exitCode, 0);
  }
  std::string card = Slurp(kCardSample);
  const size_t pixels = card.size() - size_t{1600} * 1200 * 3;
  std::string gray = "P5\n1600 1200\n255\n";
  for (size_t i = pixels; i < card.size(); i += 3) gray += card[i + 1];
  Write("gray.pgm", gray);
  for (size_t i = pixels, j = card.size() - 3; i < j; i += 3, j -= 3)
    for (size_t c = 0; c < 3; ++c) std::swap(card[i + c], card[j + c]);
  Write("turned.ppm", card);
  const std::string cli = Path("krd-cli");
  const char* const buffer = "20000000";  // the card buffer
  Sweep(
      "krd-cli",
      {
          {"the sample card", {cli, "--data", kClassifierData, kCardSample}, buffer},
          {"the sample card and its crop", {cli, "--data", kClassifierData, "--crop", "crop.ppm", kCardSample}, buffer},
          {"the card a little further off", {cli, "--data", kClassifierData, (root_ / "far0.8.ppm").string()}, buffer},
          {"the card further off", {cli, "--data", kClassifierData, (root_ / "far0.6.ppm").string()}, buffer},
          {"the card in gray", {cli, "--data", kClassifierData, (root_ / "gray.pgm").string()}, buffer},
          {"the card upside down", {cli, "--data", kClassifierData, (root_ / "turned.ppm").string()}, buffer},
      });
}

}  // namespace
}  // namespace cli_convention
