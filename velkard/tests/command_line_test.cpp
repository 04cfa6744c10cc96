// The daemon's command line: --help answers, and any other word is refused,
// without starting anything.
#include "tests/support/daemon_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkard_test {
namespace {

struct CommandLineCase {
  std::vector<std::string> arguments;
  int exit_code;
  bool usage_on_stdout;    // else on stderr
  const char* first_line;  // before the usage, or ""
};

const CommandLineCase kCommandLineCases[] = {
    {{"--help"}, 0, true, ""},
    {{"--bogus"}, 2, false, "velkard: unknown option --bogus\n"},
    {{"-x"}, 2, false, "velkard: unknown option -x\n"},
    {{"help"}, 2, false, "velkard: unknown argument help\n"},
    {{"stop", "--help"}, 2, false, "velkard: unknown argument stop\n"},
    {{"--help", "extra"}, 2, false, "velkard: unknown argument extra\n"},
    {{"--help", "--bogus"}, 2, false, "velkard: unknown option --bogus\n"},
    {{"--help", "--help"}, 2, false, "velkard: --help takes no other word\n"},
    {{""}, 2, false, "velkard: an argument is empty\n"},
    {{"--help", ""}, 2, false, "velkard: an argument is empty\n"},
};

TEST(CommandLine, HelpAndUnknownWordsAnswerWithoutStarting) {
  for (const CommandLineCase& c : kCommandLineCases) {
    std::string command = "velkard";
    for (const std::string& argument : c.arguments) command += " '" + argument + "'";
    SCOPED_TRACE(command);
    reset_root();
    ProgramRun run = run_daemon_to_exit(c.arguments);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exit_code, c.exit_code);
    const std::string& usage = c.usage_on_stdout ? run.out : run.err;
    const std::string& other = c.usage_on_stdout ? run.err : run.out;
    // An unknown word is named, then the usage follows.
    const std::string first_line = c.first_line;
    EXPECT_EQ(usage.substr(0, first_line.size()), first_line) << usage;
    EXPECT_EQ(usage.find("usage: velkard", 0), first_line.size()) << usage;
    EXPECT_EQ(other, "");
    // The theme reset, the first thing the daemon does, never ran.
    EXPECT_FALSE(path_exists("/cache/enable_theme"));
  }
}

// A help that cannot be written is said so, as every program of the build
// says it, and the daemon does not start.
TEST(CommandLine, AHelpThatCannotBeWrittenIsAFileError) {
  reset_root();
  ProgramRun run = run_daemon_to_exit({"--help"}, "/dev/full");
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.err, "velkard: standard output: cannot write: No space left on device\n");
  EXPECT_FALSE(path_exists("/cache/enable_theme"));
}

}  // namespace
}  // namespace velkard_test
