// Memory that runs out ends inkrec-cli with "out of memory" and exit 1,
// wherever it runs out: in the program itself, or in the engine, whose
// calls answer code 3 (QHWR_OUT_OF_MEMORY, tagged or not) then.
#include <csignal>
#include <string>
#include <vector>

#include "cli_convention.h"

namespace cli_convention {
namespace {

// Every address-space limit from where the loader starts the program to a
// megabyte and a half above it ends each reading either as usual or with
// "out of memory" alone. The allocator of AddressSanitizer reports instead
// of failing, and an emulator needs address space of its own: the test runs
// where neither is.
TEST_F(Programs, InkrecCliSaysOutOfMemoryWhereverItRunsOut) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator does not fail an allocation";
#endif
  if (*kEmulator) GTEST_SKIP() << "the emulator reserves the address space it runs in";
  const std::string samples = fs::path(kInkSample).parent_path().string();
  const struct {
    const char* reading;
    std::vector<std::string> args;
    const char* answer;  // how standard output starts as usual
  } rows[] = {
      {"a digit", {"--lang", "130", samples + "/digit_7.ink"}, "{\"result\": 0, \"candidates\": [\"7\""},
      {"a word",
       {"--lang", "0:0xC", "--sentence", "--area", "0,0,260,120", samples + "/word_hello.ink"},
       "{\"result\": 0, \"candidates\": [\"Hello\""},
      {"kana",
       {"--lang", "112", "--lang", "113", "--lang", "114", samples + "/kana_a.ink"},
       "{\"result\": 0, \"candidates\": [\""},
  };
  constexpr rlim_t kStep = 16 << 10, kCoarse = 256 << 10, kAbove = 1536 << 10;
  for (const auto& row : rows) {
    std::vector<std::string> argv = {Path("inkrec-cli")};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    Setting setting;
    auto run = [&](rlim_t limit) {
      setting.addressSpace = limit;
      return RunIn(FreshDir(), argv, setting);
    };
    // Far below the program's own size the kernel cannot start it (SIGSEGV);
    // nearer, the loader cannot (127). Only below the first limit it starts
    // at is either excused: above, a SIGSEGV is the program's own crash.
    rlim_t start = kCoarse;
    for (int code; start < (64u << 20) && ((code = run(start).exitCode) == 127 || code == 128 + SIGSEGV);) {
      start += kCoarse;
    }
    int outOfMemory = 0;
    for (rlim_t limit = start - kCoarse; limit < start + kAbove; limit += kStep) {
      const Outcome r = run(limit);
      if (limit < start && (r.exitCode == 127 || r.exitCode == 128 + SIGSEGV)) continue;
      const std::string sentence = std::string(row.reading) + " under ulimit -v " + std::to_string(limit >> 10);
      if (r.exitCode == 1) {
        ++outOfMemory;
        EXPECT_EQ(r.err, "inkrec-cli: out of memory\n") << sentence;
      } else {
        EXPECT_EQ(r.exitCode, 0) << sentence << "\n" << r.err;
        EXPECT_EQ(r.out.rfind(row.answer, 0), 0u) << sentence << ": " << r.out;
      }
    }
    EXPECT_GT(outOfMemory, 0) << row.reading << ": memory ran out at some limit";
  }
}

}  // namespace
}  // namespace cli_convention
