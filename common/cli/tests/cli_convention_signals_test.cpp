// Runs the programs of the build and ends them by a signal while they write
// an output: what a signal leaves behind, in a plain process and in process
// 1 of a PID namespace.
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_convention.h"

namespace cli_convention {
namespace {

// A signal whose default action ends the program, sent while an output is
// written: the part file goes, and the program ends by that signal (those
// that dump core too, an abort among them); one it was started ignoring
// changes nothing. The program is held still the moment the part file
// appears, and the signal sent then.
class SignalDuringAWrite : public Programs {
 protected:
  enum Program { kQdfWrite, kKrdCli };
  struct Row {
    Program program;
    int signal;
    bool ignored;
  };

  void Check(const Row& row, const Setting& start) {
    const std::string sentence = std::string(row.program == kKrdCli ? "krd-cli --crop" : "qdf-write") + " given " +
                                 strsignal(row.signal) + (row.ignored ? ", which it ignores," : "") +
                                 " while it writes" + (start.init ? ", as process 1 of its namespace" : "");
    const fs::path dir = FreshDir();
    const std::string output = row.program == kKrdCli ? "crop.ppm" : "out.qdf";
    Setting setting = start;
    if (row.ignored) setting.ignoredSignals = {row.signal};
    setting.traced = true;
    bool sent = false;
    setting.whileRunning = [&](pid_t pid) {
      sent = ActOnceAFileIsMade(pid, dir, output, [&] { return kill(pid, row.signal) == 0; });
    };
    const std::vector<std::string> args =
        row.program == kKrdCli
            ? std::vector<std::string>{Path("krd-cli"), "--data", kClassifierData, "--crop", output, kCardSample}
            : std::vector<std::string>{Path("qdf-write"), LongList(), output};
    const Outcome r = RunIn(dir, args, setting);
    EXPECT_TRUE(sent) << sentence;
    EXPECT_EQ(r.exitCode, row.ignored ? 0 : 128 + row.signal) << sentence << "\n" << r.err;
    EXPECT_FALSE(HoldsAnotherFile(dir, output)) << sentence << ": no part file is left";
    if (row.ignored) {
      const std::string bytes = Slurp(dir / output);
      EXPECT_EQ(bytes.substr(0, 3), row.program == kKrdCli ? "P6\n" : "QDW") << sentence;
      EXPECT_GT(bytes.size(), size_t{1000000}) << sentence << ": the output is whole";
    } else {
      EXPECT_FALSE(fs::exists(dir / output)) << sentence << ": the signal came before the output was whole";
    }
  }

 private:
  // A word list whose dictionary takes over a megabyte: every three
  // letters with each of a dozen endings (a third of what four letters
  // cost to build).
  std::string LongList() {
    const fs::path path = root_ / "long_list.txt";
    if (fs::exists(path)) return path.string();
    std::string list;
    for (const char* ending : {"ing", "ed", "er", "est", "ly", "ness", "ful", "less", "able", "ous", "ish", "ment"}) {
      for (int i = 0; i < 26 * 26 * 26; ++i) {
        for (int k = 0, v = i; k < 3; ++k, v /= 26) list += static_cast<char>('a' + v % 26);
        list += std::string(ending) + "\n";
      }
    }
    Write("long_list.txt", list);
    return path.string();
  }
};

TEST_F(SignalDuringAWrite, LeavesNoPartFile) {
  if (*kEmulator) GTEST_SKIP() << "the emulator takes the signals in place of the program";
  const Row rows[] = {
      {kKrdCli, SIGINT, false},    {kKrdCli, SIGTERM, false},  {kKrdCli, SIGHUP, false},    {kQdfWrite, SIGINT, false},
      {kQdfWrite, SIGTERM, false}, {kQdfWrite, SIGHUP, false}, {kKrdCli, SIGHUP, true},     {kQdfWrite, SIGINT, true},
      {kKrdCli, SIGQUIT, false},   {kKrdCli, SIGUSR1, false},  {kKrdCli, SIGUSR2, false},   {kKrdCli, SIGALRM, false},
      {kKrdCli, SIGVTALRM, false}, {kKrdCli, SIGPROF, false},  {kKrdCli, SIGPIPE, false},   {kKrdCli, SIGXCPU, false},
      {kKrdCli, SIGABRT, false},   {kKrdCli, SIGRTMIN, false}, {kQdfWrite, SIGQUIT, false}, {kQdfWrite, SIGPIPE, false},
      {kQdfWrite, SIGUSR1, false}, {kKrdCli, SIGQUIT, true},   {kKrdCli, SIGPIPE, true},
  };
  for (const Row& row : rows) Check(row, Setting{});
}

// Process 1 of a PID namespace (a container's entry program without an
// init) is not ended by a signal it sends itself with its default action:
// the program ends itself as the signal would have.
TEST_F(SignalDuringAWrite, LeavesNoPartFileInProcess1OfItsNamespace) {
  if (*kEmulator) GTEST_SKIP() << "the emulator takes the signals in place of the program";
  if (!CanForkAsInit()) GTEST_SKIP() << "no PID namespace can be made here";
  Setting init;
  init.init = true;
  const Row rows[] = {{kQdfWrite, SIGTERM, false}, {kQdfWrite, SIGABRT, false}, {kKrdCli, SIGHUP, false}};
  for (const Row& row : rows) Check(row, init);
}

}  // namespace
}  // namespace cli_convention
