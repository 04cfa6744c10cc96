// Runs the programs of the build as a user would: --help, an unknown
// option, an option's value, the data a program finds in its package, and
// the memory it may have. Each row says what happens as a sentence.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cli_convention.h"

namespace cli_convention {
namespace {

TEST_F(Programs, EveryProgramAnswersHelpAndRefusesAnUnknownOption) {
  for (const auto& p : kPrograms) {
    const fs::path help = FreshDir();
    const Outcome h = RunIn(help, {p.path, "--help"});
    EXPECT_EQ(h.exitCode, 0) << p.name << " --help exits 0";
    EXPECT_EQ(h.out.rfind("usage: ", 0), 0u) << p.name << " --help prints its usage to standard output: " << h.out;
    EXPECT_EQ(h.err, "") << p.name << " --help writes nothing to standard error";
    EXPECT_TRUE(fs::is_empty(help)) << p.name << " --help writes no file";

    Setting full;
    full.output = Setting::kToFullDisk;
    const Outcome lost = RunIn(FreshDir(), {p.path, "--help"}, full);
    EXPECT_EQ(lost.exitCode, kFileError) << p.name << " --help onto a full disk is a file error";
    EXPECT_NE(lost.err.find("standard output: cannot write: No space left on device"), std::string::npos)
        << p.name << " --help onto a full disk says so: " << lost.err;

    const fs::path bad = FreshDir();
    const Outcome u = RunIn(bad, {p.path, "--no-such-option", "x", "y"});
    EXPECT_EQ(u.exitCode, 2) << p.name << " --no-such-option is a usage error, exit 2";
    EXPECT_NE(u.err.find("usage: "), std::string::npos) << p.name << " shows its usage on standard error: " << u.err;
    EXPECT_EQ(u.out, "") << p.name << " writes nothing to standard output on a usage error";
    EXPECT_TRUE(fs::is_empty(bad)) << p.name << " writes no file on a usage error";
  }
}

// The programs a user runs explain each option of their usage line, on a
// line of its own, and their exit codes.
TEST_F(Programs, TheUsersProgramsExplainEveryOptionInTheirHelp) {
  for (const char* program : {"inkrec-cli", "krd-cli", "qdf-write"}) {
    const Outcome h = RunIn(FreshDir(), {Path(program), "--help"});
    ASSERT_EQ(h.exitCode, 0) << program;
    const std::string usage = h.out.substr(0, h.out.find("\n  "));
    int options = 0;
    for (size_t at = usage.find("[--"); at != std::string::npos; at = usage.find("[--", at + 1)) {
      const std::string option = usage.substr(at + 1, usage.find_first_of(" ]", at) - at - 1);
      if (option == "--") continue;
      ++options;
      EXPECT_NE(h.out.find("\n  " + option + " "), std::string::npos) << program << " --help explains " << option;
    }
    EXPECT_GT(options, 0) << program;
    EXPECT_NE(h.out.find("Exits 0 "), std::string::npos) << program << " --help gives the exit codes";
  }
}

// After "--", qdf-write takes names that start with '-' as its list and its dictionary.
TEST_F(Programs, QdfWriteTakesDashedNamesAfterTheOptionsEnd) {
  const fs::path dir = FreshDir();
  fs::copy_file(root_ / "words.txt", dir / "-words.txt");
  const Outcome refused = RunIn(dir, {Path("qdf-write"), "-words.txt", "-out.qdf"});
  EXPECT_EQ(refused.exitCode, 2) << refused.err;
  const Outcome r = RunIn(dir, {Path("qdf-write"), "--", "-words.txt", "-out.qdf"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(dir / "-out.qdf"));
}

// An option that takes a value takes the next word, whatever it is: a word
// that looks like help is a value it cannot use (exit 2), and help is asked
// for only by an option of its own.
TEST_F(Programs, AnOptionsValueIsNeverARequestForHelp) {
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char* error;  // "" where help is asked for
  } rows[] = {
      {"inkrec-cli", {"--dict", "--help", "{ink}"}, "--dict wants a file name, not \"--help\""},
      {"inkrec-cli", {"--dict", "-h", "{ink}"}, "--dict wants a file name, not \"-h\""},
      {"inkrec-cli", {"--lang", "--help", "{ink}"}, "--lang wants ID[:FLAGS]"},
      {"inkrec-cli", {"--cands", "-h", "{ink}"}, "--cands wants an integer from 1 to 30, not \"-h\""},
      {"inkrec-cli", {"--area", "--help", "{ink}"}, "--area wants L,T,R,B"},
      {"inkrec-cli", {"--dict", "", "{ink}"}, "--dict wants a file name, not an empty word"},
      {"krd-cli", {"--crop", "-h", "{black.ppm}"}, "--crop wants a file name, not \"-h\""},
      {"krd-cli", {"--crop", "--help", "{black.ppm}"}, "--crop wants a file name, not \"--help\""},
      {"krd-cli", {"--crop", "--", "--help"}, "--crop wants a file name, not \"--\""},
      {"krd-cli", {"--data", "--help", "{black.ppm}"}, "--data wants a file name, not \"--help\""},
      {"krd-cli", {"--gray", "-h", "{black.ppm}"}, "--gray wants a file name, not \"-h\""},
      {"qdf-write", {"--bytes", "--help", "{words.txt}", "out.qdf"}, "--bytes wants an integer from 1 to 2"},
      {"carddata", {"--words", "--help", "{placeholder}", "out.dat"}, "--words wants a file name"},
      {"carddata", {"--chinese", "-h", "{placeholder}", "out.dat"}, "--chinese wants a file name"},
      {"cardtrain", {"--seed", "--help", "out"}, "--seed wants an integer"},
      {"hangul_bench", {"{a_directory}", "--syllables", "--help"}, "--syllables wants an integer"},
      {"hangul_bench", {"{a_directory}", "--per-way", "-h"}, "--per-way wants an integer"},
      {"krd_card_bench", {"--cards", "--help"}, "--cards wants an integer"},
      {"krd_card_bench", {"--families", "-h"}, "--families wants a file name"},
      {"krd_card_bench", {"--dump", "--help"}, "--dump wants a file name"},
      {"hwmodel_bench", {"{a_directory}", "{a_directory}", "--model", "--help"}, "--model wants a file name"},
      {"inkrec_word_bench", {"--words", "--help", "{words.txt}", "{words.txt}"}, "--words wants an integer"},
      {"inkrec_word_bench", {"--seed", "-h", "{words.txt}", "{words.txt}"}, "--seed wants an integer"},
      {"hangul_jaso_bench", {"--ways", "-h", "{words.txt}"}, "--ways wants a file name, not \"-h\""},
      {"krd-cli", {"--crop", "crop.ppm", "--help", "{black.ppm}"}, ""},
      {"inkrec-cli", {"--dict", "{words.txt}", "-h", "{ink}"}, ""},
      {"qdf-write", {"--bytes", "2", "--help"}, ""},
      {"carddata", {"--words", "{words.txt}", "--help"}, ""},
      {"krd_card_bench", {"--cards", "1", "--help"}, ""},
  };
  for (const auto& row : rows) {
    if (!Built(row.program)) continue;
    std::vector<std::string> argv = Expand(row.args);
    argv.insert(argv.begin(), Path(row.program));
    const std::string sentence = testing::PrintToString(argv);
    const fs::path dir = FreshDir();
    const Outcome r = RunIn(dir, argv);
    EXPECT_TRUE(fs::is_empty(dir)) << sentence << ": nothing is written";
    if (*row.error == '\0') {
      EXPECT_EQ(r.exitCode, 0) << sentence << " asks for help\n" << r.err;
      EXPECT_EQ(r.out.rfind("usage: ", 0), 0u) << sentence << ": " << r.out;
      EXPECT_EQ(r.err, "") << sentence;
      continue;
    }
    EXPECT_EQ(r.exitCode, 2) << sentence << " is a usage error\n" << r.err;
    EXPECT_NE(r.err.find(std::string(row.program) + ": " + row.error), std::string::npos) << sentence << ": " << r.err;
    EXPECT_NE(r.err.find("usage: "), std::string::npos) << sentence << ": " << r.err;
    EXPECT_EQ(r.out, "") << sentence;
  }
}

// Every program reads its words by one rule: an option may stand after the
// operands and be given once (--lang and carddata's --words are lists), "-"
// is a file name as any other word, and no argument may be empty.
TEST_F(Programs, EveryProgramReadsItsWordsByOneRule) {
  for (const auto& p : kPrograms) {
    const fs::path dir = FreshDir();
    const Outcome r = RunIn(dir, {p.path, "x", ""});
    EXPECT_EQ(r.exitCode, 2) << p.name << " refuses an empty argument\n" << r.err;
    EXPECT_EQ(r.err.rfind(std::string(p.name) + ": an argument is empty\nusage: ", 0), 0u) << p.name << ": " << r.err;
    EXPECT_TRUE(fs::is_empty(dir)) << p.name;
  }
  const struct {
    const char* program;
    std::vector<std::string> args;
    int exitCode;
    const char* error;
  } rows[] = {
      {"qdf-write", {"--bytes", "2", "--bytes", "1", "{words.txt}", "out.qdf"}, 2, "--bytes given twice"},
      {"krd-cli", {"--crop", "a.ppm", "{black.ppm}", "--crop", "b.ppm"}, 2, "--crop given twice"},
      {"inkrec-cli", {"--cands", "3", "{ink}", "--cands", "4"}, 2, "--cands given twice"},
      {"inkrec-cli", {"--sentence", "--sentence", "{ink}"}, 2, "--sentence given twice"},
      {"qdf-write", {"-", "out.qdf"}, 1, "-: cannot open: No such file or directory"},
      {"inkrec-cli", {"-"}, kFileError, "-: cannot open: No such file or directory"},
      {"krd-cli", {"-"}, kFileError, "-: cannot open: No such file or directory"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> argv = Expand(row.args);
    argv.insert(argv.begin(), Path(row.program));
    const std::string sentence = testing::PrintToString(argv);
    const fs::path dir = FreshDir();
    const Outcome r = RunIn(dir, argv);
    EXPECT_EQ(r.exitCode, row.exitCode) << sentence << "\n" << r.err;
    EXPECT_EQ(r.err.rfind(std::string(row.program) + ": " + row.error + "\n", 0), 0u) << sentence << ": " << r.err;
    EXPECT_EQ(r.out, "") << sentence;
    EXPECT_TRUE(fs::is_empty(dir)) << sentence;
  }
  // The width given after the names is the width written.
  const fs::path after = FreshDir(), before = FreshDir();
  const std::string words = (root_ / "words.txt").string();
  EXPECT_EQ(RunIn(after, {Path("qdf-write"), words, "out.qdf", "--bytes", "2"}).exitCode, 0);
  EXPECT_EQ(RunIn(before, {Path("qdf-write"), "--bytes", "2", words, "out.qdf"}).exitCode, 0);
  EXPECT_EQ(Slurp(after / "out.qdf"), Slurp(before / "out.qdf"));
  EXPECT_NE(Slurp(after / "out.qdf"), Dictionary()) << "two bytes a character, not one";
}

// Memory that runs out ends the recognisers with a message and exit 1. The
// allocator of AddressSanitizer reports instead of throwing, and an emulator
// needs address space of its own: the test runs where neither is.
TEST_F(Programs, TheRecognisersSayWhenMemoryRunsOut) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator does not throw std::bad_alloc";
#endif
  if (*kEmulator) GTEST_SKIP() << "the emulator reserves the address space it runs in";
  // Room for the program, not for its picture or the 60 MB dictionary.
  constexpr rlim_t kKrdMemory = 15'000'000, kInkrecMemory = 30'000'000;
  const struct {
    const char* sentence;
    std::vector<std::string> args;
    rlim_t addressSpace;
    const char* error;
  } rows[] = {
      {"krd-cli with too little memory for its picture",
       {Path("krd-cli"), "--data", kClassifierData, kCardSample},
       kKrdMemory,
       "krd-cli: out of memory\n"},
      {"inkrec-cli with too little memory for its dictionary",
       {Path("inkrec-cli"), "--dict", (root_ / "huge.qdf").string(), kInkSample},
       kInkrecMemory,
       "inkrec-cli: out of memory\n"},
  };
  for (const auto& row : rows) {
    Setting setting;
    setting.addressSpace = row.addressSpace;
    const Outcome r = RunIn(FreshDir(), row.args, setting);
    EXPECT_EQ(r.exitCode, 1) << row.sentence << "\n" << r.err;
    EXPECT_EQ(r.err, row.error) << row.sentence;
    EXPECT_EQ(r.out, "") << row.sentence;
  }
}

// Every address-space limit, from the smallest at which a program starts
// up to a megabyte and a half above it (where the runtime's own start-up
// allocations are the first to fail), ends the program either as usual or
// with "out of memory" and exit 1; never by an abort.
TEST_F(Programs, EveryTightMemoryLimitEndsWithOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator does not throw std::bad_alloc";
#endif
  if (*kEmulator) GTEST_SKIP() << "the emulator reserves the address space it runs in";
  constexpr rlim_t kStep = 4 << 10, kCoarse = 256 << 10, kAbove = 1536 << 10;
  const struct {
    const char* program;
    std::vector<std::string> args;
  } rows[] = {
      {"inkrec-cli", {Path("inkrec-cli"), kInkSample}},
      {"krd-cli", {Path("krd-cli"), "--data", kClassifierData, kCardSample}},
      {"qdf-write", {Path("qdf-write"), (root_ / "words.txt").string(), "out.qdf"}},
  };
  for (const auto& row : rows) {
    // Far below the program's own size the kernel cannot start it (SIGSEGV);
    // nearer, the loader cannot (127). The scan starts among the latter.
    Setting setting;
    auto run = [&](rlim_t limit) {
      setting.addressSpace = limit;
      return RunIn(FreshDir(), row.args, setting);
    };
    rlim_t start = kCoarse;
    for (int code; start < (64u << 20) && ((code = run(start).exitCode) == 127 || code == 128 + SIGSEGV);) {
      start += kCoarse;
    }
    int outOfMemory = 0, usual = 0;
    for (rlim_t limit = start - kCoarse; limit < start + kAbove; limit += kStep) {
      const Outcome r = run(limit);
      if (r.exitCode == 127) continue;
      const std::string message = std::string(row.program) + ": out of memory\n";
      if (r.exitCode == 1 && r.err == message) {
        ++outOfMemory;
        continue;
      }
      ++usual;
      EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1)
          << row.program << " under ulimit -v " << (limit >> 10) << ": exit " << r.exitCode << "\n"
          << r.err;
      EXPECT_EQ(r.err.find("terminate called"), std::string::npos) << row.program << ": " << r.err;
    }
    EXPECT_GT(outOfMemory, 0) << row.program << ": memory ran out at some limit";
    std::printf("%s: %d limits out of memory, %d as usual, from %lu KiB\n", row.program, outOfMemory, usual,
                static_cast<unsigned long>((start - kCoarse) >> 10));
  }
}

// cardsample, whose fonts FreeType reads, says "out of memory" too, and not
// that it cannot open a font, at every limit up to where it draws the card.
TEST_F(Programs, CardsampleSaysOutOfMemoryUntilItDrawsTheCard) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator does not fail an allocation";
#endif
  if (*kEmulator) GTEST_SKIP() << "the emulator reserves the address space it runs in";
  constexpr rlim_t kStep = 100 << 10, kMost = 256 << 20;
  Setting setting;
  int outOfMemory = 0;
  for (rlim_t limit = kStep; limit < kMost; limit += kStep) {
    setting.addressSpace = limit;
    const fs::path dir = FreshDir();
    const Outcome r = RunIn(dir, {Path("cardsample"), "card.ppm"}, setting);
    if (r.exitCode == 127 || r.exitCode == 128 + SIGSEGV) continue;  // the loader, or the kernel, cannot start it
    if (r.exitCode == 0) {
      EXPECT_EQ(Slurp(dir / "card.ppm"), Slurp(kCardSample)) << "under ulimit -v " << (limit >> 10);
      break;
    }
    ++outOfMemory;
    EXPECT_EQ(r.err, "cardsample: out of memory\n") << "under ulimit -v " << (limit >> 10) << ": exit " << r.exitCode;
  }
  EXPECT_GT(outOfMemory, 0) << "memory ran out at some limit";
}

// The program copied into a package's bin/ finds the classifier file in the
// package's share/halcyon/, and names --data when it finds none.
TEST_F(Programs, KrdCliFindsTheClassifierFileOfItsPackage) {
  const fs::path prefix = root_ / "prefix";
  fs::create_directories(prefix / "bin");
  fs::copy_file(Path("krd-cli"), prefix / "bin" / "krd-cli");

  const Outcome none = RunIn(FreshDir(), {(prefix / "bin" / "krd-cli").string(), (root_ / "black.ppm").string()});
  EXPECT_EQ(none.exitCode, kFileError) << none.err;
  EXPECT_NE(none.err.find((prefix / "share/halcyon/ClassifierCard.dat").string()), std::string::npos) << none.err;
  EXPECT_NE(none.err.find("/system/etc/ClassifierCard.dat"), std::string::npos) << none.err;
  EXPECT_NE(none.err.find("--data FILE"), std::string::npos) << none.err;
  EXPECT_EQ(none.out, "");

  fs::create_directories(prefix / "share/halcyon");
  fs::copy_file(kClassifierData, prefix / "share/halcyon/ClassifierCard.dat");
  const Outcome found = RunIn(FreshDir(), {(prefix / "bin" / "krd-cli").string(), (root_ / "black.ppm").string()});
  EXPECT_EQ(found.exitCode, 1) << "the black picture holds no card\n" << found.err;
  EXPECT_EQ(found.out.rfind("{\"result\": -", 0), 0u) << found.out << found.err;

  std::ofstream(prefix / "share/halcyon/ClassifierCard.dat", std::ios::trunc) << "not a classifier file";
  const Outcome bad = RunIn(FreshDir(), {(prefix / "bin" / "krd-cli").string(), (root_ / "black.ppm").string()});
  EXPECT_EQ(bad.exitCode, kFileError) << bad.err;
  EXPECT_NE(bad.err.find("ClassifierCard.dat: too short (21 bytes; a classifier data file has exactly 1702872); name "
                         "another with --data FILE"),
            std::string::npos)
      << bad.err;
}

}  // namespace
}  // namespace cli_convention
